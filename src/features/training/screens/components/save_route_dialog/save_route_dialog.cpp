/*
 * Asks for a route name in a modal dialog and saves from within the dialog's own validator, so
 * that a failure can leave it open with the typed name intact. The Save button and the field's
 * submit signal both lead to that validator. The outcome comes back through savedName, which is
 * read once run() returns.
 */
#include "features/training/screens/components/save_route_dialog/save_route_dialog.h"

#include "features/training/model/session_model.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

#include <QAbstractButton>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/route_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

QString defaultRouteName(const TrainingSession& session, const QString& formattedDate) {
  // The sport as the app names it in the language in effect ("Juoksu - …" in Finnish).
  return ui::sportDisplayName(session.type) + QStringLiteral(" - ") + formattedDate;
}

void showSaveAsRouteDialog(QWidget* context, const TrainingSession& session, SessionRouteSaver save,
                           std::function<void()> onSaved) {
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 16, 0, 0);
  ui::TextFieldOptions options;
  options.hint = l10n::uiText(l10n::RouteText::routeName);
  options.maxLines = 1;
  options.autofocus = true;
  auto* field = new ui::VadavuvTextField(options, content);
  field->setObjectName(QStringLiteral("routeNameField"));
  field->setText(defaultRouteName(session, ui::DateFormatHelper::formatDate(context, session.startTime.toQDateTime())));
  layout->addWidget(field);

  ui::VadavuvDialogConfig config;
  config.title = l10n::uiText(l10n::SessionText::detailsSaveAsMyRoute);
  config.message = l10n::uiText(l10n::RouteText::routeNameMessage);
  config.maxWidth = 400;
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{
      {l10n::uiText(l10n::CommonText::cancelLabel), ui::VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::RouteText::routeSave), ui::VadavuvDialogActionStyle::primary}};
  ui::VadavuvDialog dialog(context, content, config);
  // The page may be destroyed while the dialog is running; this pointer then turns null and the
  // toasts meant for the page are skipped.
  QPointer<QWidget> toastContext(context);

  bool saving = false;
  // Stays empty unless a save succeeded. A blank name is refused earlier, so empty can only mean
  // that nothing was saved.
  QString savedName;
  auto setButtonsEnabled = [&](bool enabled) {
    for (QAbstractButton* b : dialog.actionButtons()) b->setEnabled(enabled);
  };
  // Index 0 is Cancel and 1 is Save, following the order of config.actions; reordering those means
  // changing the index here and in the submitted handler. Returning false keeps the dialog open.
  dialog.setActionValidator([&](int index) {
    if (index != 1) return true;
    // Stops a second save from starting if events are processed while the first is still running.
    // Only a failure resets the flag.
    if (saving) return false;
    const QString name = field->text().trimmed();
    if (name.isEmpty()) return false;
    saving = true;
    setButtonsEnabled(false);
    try {
      // A missing save function takes the same path as a failed save, so the user sees an error
      // toast.
      if (!save) throw std::runtime_error("saving routes is not available");
      save(session, name);
      savedName = name;
      return true;
    } catch (const std::exception& e) {
      saving = false;
      setButtonsEnabled(true);
      const QString message = l10n::uiText(l10n::RouteText::routeSaveFailed) + QString::fromUtf8(e.what());
      // Over the dialog when it hosts toasts, else over the page.
      if (!ui::showVadavuvSnackbar(&dialog, l10n::uiText(l10n::CommonText::errorTitle), message, ui::SnackbarType::error) && toastContext)
        ui::showVadavuvSnackbar(toastContext, l10n::uiText(l10n::CommonText::errorTitle), message, ui::SnackbarType::error);
      return false;
    }
  });
  QObject::connect(field, &ui::VadavuvTextField::submitted, &dialog, [&] {
    if (!saving) dialog.chooseAction(1);
  });

  dialog.run();
  if (savedName.isEmpty()) return;
  if (toastContext) {
    ui::showVadavuvSnackbar(toastContext, l10n::uiText(l10n::RouteText::routeSaved),
                            l10n::uiText(l10n::RouteText::routeSavedNamed).arg(savedName), ui::SnackbarType::success);
  }
  // Runs even when the page has gone, so the callback must not assume that context still exists.
  if (onSaved) onSaved();
}

}  // namespace vadavuv::training
