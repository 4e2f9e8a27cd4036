#pragma once

#include <optional>

#include "app_settings/storage_transition/storage_transition_models.h"

class QWidget;

namespace vadavuv::settings {

// What the storage switch needs of the backup subsystem; the application fills it.
class StorageSwitchBackups {
 public:
  virtual ~StorageSwitchBackups() = default;
  virtual bool isICloudAvailable() = 0;
  virtual std::optional<TransitionDatabaseMetadata> localDatabaseMetadata() = 0;
  virtual std::optional<TransitionDatabaseMetadata> latestBackupMetadata() = 0;
  // The restore flow for the iCloud location over `context`, in its phone form when `phone`.
  // True only after a backup was restored (the process then ends).
  virtual bool showRestore(QWidget* context, bool phone) = 0;
};

class AbstractSettingsRepository;

// At start, after a restore staged by the storage switch was brought in: the switch to the cloud
// drive is stored now if the last run was cut before it stored it (with the restore's time and
// the configuration merge to finish). Throws when the settings cannot be saved.
void applyStagedStorageSwitch(AbstractSettingsRepository& repository);

// A switch's configuration merge is done once more at the next start, before any store reads the
// new folder: what was changed in the old folder after the switch, until the restart, moves too.
void recordPendingStorageMerge(const QString& fromDirectory, const QString& toDirectory);
void clearPendingStorageMerge();
// At start: merges a recorded switch again and forgets it; false when that merge failed (it
// stays recorded for the next start).
bool finishPendingStorageMerge();

}  // namespace vadavuv::settings
