#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace vadavuv::ui {
enum class LucideIcon : char16_t;
}

namespace vadavuv::navigation {

// One row of a phone sheet: an icon, a label and what a tap does once the sheet has closed.
struct SheetAction {
  ui::LucideIcon icon;
  QString label;
  std::function<void()> onTap;
  QString objectName;
};

// A bottom sheet of full-width rows; a tap closes the sheet, then runs the row's action.
void showSheetActions(QWidget* context, QWidget* header, const std::vector<SheetAction>& actions);

// The phone "+" sheet: "Add widget" above "Add dashboard"; each callback gets `context`.
void showMobileAddSheet(QWidget* context, std::function<void(QWidget*)> addDashboard,
                        std::function<void(QWidget*)> addWidget);

}  // namespace vadavuv::navigation
