/*
 * Shows import messages as info, success or error snackbars on whichever widget context() yields
 * at that moment. A success message can also carry a button that runs a callback.
 */
#include "features/training/usecases/manual_import_training_session/snackbar_import_notices.h"

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QApplication>

namespace vadavuv::training {

SnackbarImportNotices::SnackbarImportNotices(ContextProvider context) : context_(std::move(context)) {}

// Evaluated anew for each message, so no widget pointer is kept between them. Without a provider,
// Qt's active window is used, which is null when no window of the application has focus.
QWidget* SnackbarImportNotices::context() const {
  return context_ ? context_() : QApplication::activeWindow();
}

void SnackbarImportNotices::showInfo(const QString& title, const QString& message) {
  ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::info);
}

void SnackbarImportNotices::showSuccess(const QString& title, const QString& message, const QString& actionLabel,
                                        std::function<void()> view) {
  if (!view) {
    ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::success);
    return;
  }
  auto* button = new ui::VadavuvTextButton(actionLabel);
  // The lambda owns a copy of the callback, and the connection ends with the button.
  QObject::connect(button, &QAbstractButton::clicked, button, [view] { view(); });
  ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::success, button);  // takes the button
}

void SnackbarImportNotices::showError(const QString& title, const QString& message) {
  ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::error);
}

}  // namespace vadavuv::training
