#pragma once

#include "app_settings/storage_transition/storage_switch_prompts.h"

class QWidget;

namespace vadavuv::settings {

class SettingsNotifier;

// The storage switch's questions over `context`: the transition dialog, and the restore flow in
// its phone form when the window is narrower than 850 px.
class StorageSwitchDialogs : public StorageSwitchPrompts {
 public:
  explicit StorageSwitchDialogs(QWidget* context) : context_(context) {}

  StorageTransitionAction chooseTransition(const StorageTransitionAnalysis& analysis) override;
  bool restore(StorageSwitchBackups& backups) override;

 private:
  QWidget* context_;
};

// The switch to iCloud Drive, asking over `context`.
void useICloudDriveOver(SettingsNotifier& notifier, QWidget* context);

}  // namespace vadavuv::settings
