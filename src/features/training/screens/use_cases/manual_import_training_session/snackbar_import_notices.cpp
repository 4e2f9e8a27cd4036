#include "features/training/screens/use_cases/manual_import_training_session/snackbar_import_notices.h"

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::training {

SnackbarImportNotices::SnackbarImportNotices(ContextProvider context) : context_(std::move(context)) {}

QWidget* SnackbarImportNotices::context() const {
  // No context: the toaster of whichever application window can show it, focused or not.
  return context_ ? context_() : nullptr;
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
  QObject::connect(button, &QAbstractButton::clicked, button, [view] { view(); });
  ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::success, button);  // takes the button
}

void SnackbarImportNotices::showError(const QString& title, const QString& message) {
  ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::error);
}

}  // namespace vadavuv::training
