/*
 * Shows the rename and delete dialogs of a dashboard and reports the user's decision through a
 * callback. Each show waits for the dialog's answer and treats a dialog closed without a choice
 * like a refusal. The rename text also passes through renamedDashboardName, so unusable input ends
 * without a callback.
 */
#include "features/dashboard/screens/dialogs/dashboard_dialogs.h"

#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QVBoxLayout>

namespace vadavuv::dashboard {

std::optional<QString> renamedDashboardName(const QString& current, const QString& typed) {
  const QString name = typed.trimmed();
  // With the current name "Run", typing " Run " trims to "Run" and gives nothing. A current name
  // stored as " Run" and left untouched gives "Run", because only the typed side is trimmed.
  if (name.isEmpty() || name == current) return std::nullopt;
  return name;
}

void DashboardRenameDialog::show(QWidget* parent, const QString& current, std::function<void(QString)> onRename) {
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  // 440 wide where the dialog has room for it; on a phone the field takes the dialog's width
  // inside the margins the phone's dialog leaves to its content.
  const bool phone = ui::isMobileSize(parent);
  layout->setContentsMargins(phone ? 16 : 0, 0, phone ? 16 : 0, phone ? 8 : 0);
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::HomeText::dashboardRenameField);
  if (!phone) options.width = 440;
  auto* field = new ui::VadavuvDenseTextField(options, content);
  field->setObjectName(QStringLiteral("dashboardNameField"));
  field->setText(current);
  layout->addWidget(field);

  ui::VadavuvDialogOptions<bool> dialog;
  dialog.title = l10n::uiText(l10n::HomeText::dashboardRenameTitle);
  dialog.actions = std::vector<ui::VadavuvDialogAction<bool>>{
      {l10n::uiText(l10n::HomeText::dashboardRenameCancel), false, ui::VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::HomeText::dashboardRenameAction), true, ui::VadavuvDialogActionStyle::primary}};
  // Starts as the current name, so pressing the rename button without editing compares equal and
  // renames nothing. The handler below writes to this local by reference, which works because show
  // returns only after the dialog has been answered; the result is then read here and not from the
  // field.
  QString typed = current;
  QObject::connect(field, &ui::OutlinedTextFieldBase::textChanged, field, [&typed](const QString& t) { typed = t; });
  const std::optional<bool> choice = ui::VadavuvDialog::show<bool>(parent, content, std::move(dialog));
  if (choice.value_or(false) && onRename) {
    if (const auto name = renamedDashboardName(current, typed)) onRename(*name);
  }
}

void DashboardDeleteDialog::show(QWidget* parent, std::function<void()> onDelete) {
  const std::optional<bool> choice = ui::VadavuvDialog::confirmDestructive(
      parent, l10n::uiText(l10n::HomeText::dashboardDeleteQuestion), l10n::uiText(l10n::HomeText::dashboardDeleteTitle));
  if (choice.value_or(false) && onDelete) onDelete();
}

}  // namespace vadavuv::dashboard
