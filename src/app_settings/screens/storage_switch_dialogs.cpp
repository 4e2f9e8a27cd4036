/*
 * Links the notifier's storage switch to its dialogs: the choice of transition and the restore of
 * backups are both shown over the stored context widget.
 */
#include "app_settings/screens/storage_switch_dialogs.h"

#include <QWidget>

#include "app_settings/screens/storage_transition_dialog.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "app_settings/storage_transition/storage_switch_services.h"

namespace vadavuv::settings {
namespace {

// Measures the top-level window, not the widget itself: a width of 849 counts as a phone, 850 does
// not, and a null context gives false.
bool isPhoneSized(const QWidget* context) { return context && context->window() && context->window()->width() < 850; }

}  // namespace

StorageTransitionAction StorageSwitchDialogs::chooseTransition(const StorageTransitionAnalysis& analysis) {
  return StorageTransitionDialog::show(analysis, context_);
}

bool StorageSwitchDialogs::restore(StorageSwitchBackups& backups) {
  return backups.showRestore(context_, isPhoneSized(context_));
}

void useICloudDriveOver(SettingsNotifier& notifier, QWidget* context) {
  StorageSwitchDialogs dialogs(context);
  notifier.useICloudDrive(dialogs);
}

}  // namespace vadavuv::settings
