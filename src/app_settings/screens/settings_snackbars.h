#pragma once

class QWidget;

namespace vadavuv::settings {

class SettingsNotifier;

// Shows the notifier's toasts with the UI kit's snack bars over `context` for as long as
// `context` lives.
void showSettingsSnackbars(SettingsNotifier& notifier, QWidget* context);

}  // namespace vadavuv::settings
