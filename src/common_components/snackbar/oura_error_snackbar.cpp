#include "common_components/snackbar/oura_error_snackbar.h"

#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::ui::components {

bool handleOuraError(const QWidget* context, const QString& code, const QString& userText) {
  if (code != QLatin1String("integrationNotActive") && code != QLatin1String("integrationTokenExpired") &&
      code != QLatin1String("integrationForbidden")) {
    return false;
  }
  ui::VadavuvToaster* toaster = ui::VadavuvToaster::of(context);
  if (!toaster) return false;
  // This notice stays 4 seconds; the toaster's own length comes back for the next one.
  const int previous = toaster->durationMs();
  toaster->setDurationMs(4000);
  toaster->show(QStringLiteral("Oura Sync Error"), userText, ui::SnackbarType::error);
  toaster->setDurationMs(previous);
  return true;
}

}  // namespace vadavuv::ui::components
