/*
 * Turns the notifier's snackbar signal into a UI kit snack bar; a kind other than error or success
 * shows as info.
 */
#include "app_settings/screens/settings_snackbars.h"

#include <QWidget>

#include "app_settings/settings_provider/settings_notifier.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::settings {

void showSettingsSnackbars(SettingsNotifier& notifier, QWidget* context) {
  // With context as the receiver, Qt drops the connection when that widget is destroyed, so the
  // captured raw pointer is not used afterwards. A second call with the same pair would show each
  // message twice.
  QObject::connect(&notifier, &SettingsNotifier::snackbarRequested, context,
                   [context](const QString& title, const QString& message, SnackbarKind kind) {
                     const auto type = kind == SnackbarKind::error     ? ui::SnackbarType::error
                                       : kind == SnackbarKind::success ? ui::SnackbarType::success
                                                                       : ui::SnackbarType::info;
                     ui::showVadavuvSnackbar(context, title, message, type);
                   });
}

}  // namespace vadavuv::settings
