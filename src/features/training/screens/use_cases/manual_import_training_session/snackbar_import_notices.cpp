/*
 * Shows the notices of an import as snackbars over the widget that context() yields. Info, success
 * and error are single notices, while progress is a lasting toast that showProgress() opens,
 * updateProgress() rewrites and endProgress() takes down. These three share the toaster and the
 * toast through QPointers, which turn null when the widget is destroyed.
 */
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
  // With nothing to open, the toast gets no button and actionLabel goes unused.
  if (!view) {
    ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::success);
    return;
  }
  auto* button = new ui::VadavuvTextButton(actionLabel);
  // The handler keeps its own copy of view, so a click does not depend on the caller's function
  // object still being there.
  QObject::connect(button, &QAbstractButton::clicked, button, [view] { view(); });
  ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::success, button);  // takes the button
}

void SnackbarImportNotices::showProgress(const QString& title, const QString& message) {
  progressToaster_ = ui::VadavuvToaster::of(context());
  if (!progressToaster_) {
    ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::info);  // logs that none is there
    return;
  }
  progress_ = progressToaster_->showLasting(title, message, ui::SnackbarType::info);
}

void SnackbarImportNotices::updateProgress(const QString& title, const QString& message) {
  // Another notice took its place (a sync's): the run's notice comes back with its count.
  if (progressToaster_ && progressToaster_->updateLasting(progress_, message)) return;
  // Also reached when the toaster has been destroyed or none was found before, so it is looked up
  // afresh.
  showProgress(title, message);
}

void SnackbarImportNotices::endProgress() {
  if (progressToaster_) progressToaster_->endLasting(progress_);
  progress_ = nullptr;
}

void SnackbarImportNotices::showError(const QString& title, const QString& message) {
  ui::showVadavuvSnackbar(context(), title, message, ui::SnackbarType::error);
}

}  // namespace vadavuv::training
