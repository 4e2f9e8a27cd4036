#pragma once

#include "features/dashboard/data/dashboard.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QStackedWidget;

namespace vadavuv::l10n {
class AppLocalizations;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
}

namespace vadavuv::home {

class PremadeTemplatePicker;
class SegmentedChoice;

// Creates nothing itself: the opener stores the dashboard (name, the template's widgets or none,
// the layout).
using CreateDashboardCallback = std::function<void(const QString& name,
                                                   const std::optional<std::vector<ui::VadavuvWidgetSpecV2>>& widgets,
                                                   dashboard::DashboardLayoutType layout)>;

// "Manual" (a name and, on wide windows, the layout) or "Pre-made" (a template for two
// integrations). Enter confirms like "Add".
class AddDashboardDialogContent : public QWidget {
  Q_OBJECT

 public:
  AddDashboardDialogContent(const l10n::AppLocalizations* texts, bool phone, CreateDashboardCallback onCreate,
                            QWidget* parent = nullptr);

  void selectTab(int index);
  dashboard::DashboardLayoutType layoutType() const { return layout_; }
  void setLayoutType(dashboard::DashboardLayoutType layout);
  ui::VadavuvDenseTextField* nameField() const { return name_; }
  PremadeTemplatePicker* picker() const { return picker_; }

  // "Add": hands the dashboard to the callback and closes the dialog (true), or shows why not.
  bool createDashboard();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void setNameError(const QString& text);
  void setPremadeError(bool on);

  const l10n::AppLocalizations* texts_;
  CreateDashboardCallback onCreate_;
  int tab_ = 0;
  dashboard::DashboardLayoutType layout_ = dashboard::DashboardLayoutType::grid;
  QStackedWidget* tabs_;
  ui::VadavuvDenseTextField* name_;
  QButtonGroup* layoutGroup_ = nullptr;
  PremadeTemplatePicker* picker_;
};

// "New Dashboard" with "Cancel" and "Add" (a full-window form on phone-sized windows).
void showAddDashboardDialog(QWidget* parent, CreateDashboardCallback onCreate);

}  // namespace vadavuv::home
