#pragma once

#include "app_settings/storage_transition/storage_transition_models.h"

namespace vadavuv::settings {

class StorageSwitchBackups;

// What the storage switch asks the user, over the screen that started it; the dialogs that ask
// are the screens' (`app_settings/screens/storage_switch_dialogs.h`).
class StorageSwitchPrompts {
 public:
  virtual ~StorageSwitchPrompts() = default;
  // The user's choice before storage moves to iCloud Drive.
  virtual StorageTransitionAction chooseTransition(const StorageTransitionAnalysis& analysis) = 0;
  // The restore flow for the iCloud location over `backups`; true only after a backup was
  // restored.
  virtual bool restore(StorageSwitchBackups& backups) = 0;
};

// Whether the active localisation is the Finnish one.
bool storageTextsInFinnish();

}  // namespace vadavuv::settings
