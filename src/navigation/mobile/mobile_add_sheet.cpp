/*
 * Builds a sheet with one button per action and runs the chosen action after the sheet has
 * returned its result. A button closes the sheet with its index, and that index is looked up in
 * the same action list afterwards. The add sheet is such a list with two entries.
 */
#include "navigation/mobile/mobile_add_sheet.h"

#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::navigation {

namespace {
ui::VadavuvPageSheetOptions sheetOptions() {
  ui::VadavuvPageSheetOptions o;
  o.initialHeightRatio = 0.45;
  o.minHeightRatio = 0.3;
  return o;
}
}  // namespace

void showSheetActions(QWidget* context, QWidget* header, const std::vector<SheetAction>& actions) {
  const auto chosen = ui::VadavuvDialog::showPageSheet(context, [&](QDialog* sheet, QScrollArea*) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sheetActions"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 8, 16, 20);
    column->setSpacing(10);
    if (header) {
      // The header now belongs to the sheet's content and is destroyed with it, so a caller must
      // not reuse it.
      header->setParent(box);
      column->addWidget(header);
      column->addSpacing(14);
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
      auto* row = new ui::VadavuvButton(actions[i].label, box);
      if (!actions[i].objectName.isEmpty()) row->setObjectName(actions[i].objectName);
      row->setIcon(actions[i].icon);
      // The press comes after this builder has returned, so the handler keeps its own copy of the
      // index and a weak pointer to the sheet.
      QPointer<QDialog> at(sheet);
      const int index = static_cast<int>(i);
      row->setOnPressed([at, index] {
        if (at) ui::VadavuvDialog::closeSheetWith(at, index);
      });
      column->addWidget(row);
    }
    column->addStretch(1);
    return box;
  }, sheetOptions());
  // Closing the sheet without choosing a row leaves no index, and nothing runs.
  if (!chosen || !chosen->canConvert<int>()) return;
  const int index = chosen->toInt();
  if (index >= 0 && index < static_cast<int>(actions.size()) && actions[static_cast<std::size_t>(index)].onTap) {
    actions[static_cast<std::size_t>(index)].onTap();
  }
}

void showMobileAddSheet(QWidget* context, std::function<void(QWidget*)> addDashboard,
                        std::function<void(QWidget*)> addWidget) {
  // The context may be destroyed while the sheet is open; the chosen callback is then skipped.
  QPointer<QWidget> at(context);
  showSheetActions(context, nullptr,
                   {{ui::LucideIcon::plus, l10n::uiText(l10n::HomeText::homeAddWidget),
                     [at, addWidget] {
                       if (at && addWidget) addWidget(at);
                     },
                     QStringLiteral("addSheetWidget")},
                    {ui::LucideIcon::layoutDashboard, l10n::uiText(l10n::HomeText::homeAddDashboard),
                     [at, addDashboard] {
                       if (at && addDashboard) addDashboard(at);
                     },
                     QStringLiteral("addSheetDashboard")}});
}

}  // namespace vadavuv::navigation
