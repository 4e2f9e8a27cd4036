#pragma once

#include <functional>
#include <optional>

#include "utils/date_time.h"

namespace vadavuv::backup {

// The daily backup: on each return to the foreground, one backup when the settings ask for a
// daily one and none was made in the last 24 hours.
class BackupLifecycleObserver {
 public:
  enum class Location { none, iCloud, hostedCloud };
  enum class Frequency { afterSync, onAppClose, manual, daily };
  struct Settings {
    Location location = Location::none;
    Frequency frequency = Frequency::afterSync;
    std::optional<DateTime> lastICloudBackup;
    std::optional<DateTime> lastCloudBackup;
  };
  struct Hooks {
    // None while there are no settings to read yet.
    std::function<std::optional<Settings>()> settings;
    // Runs the backup of the location and reports its result (possibly later).
    std::function<void(Location, std::function<void(bool)>)> backup;
    // A successful daily backup's start time, for the settings in memory.
    std::function<void(Location, DateTime)> recordBackup;
    std::function<DateTime()> now;
  };

  explicit BackupLifecycleObserver(Hooks hooks);

  void resumed();
  void backgrounded();
  bool isBusy() const { return busy_; }
  std::optional<DateTime> lastDailyBackup() const { return lastDailyBackup_; }

 private:
  Hooks hooks_;
  std::optional<DateTime> lastDailyBackup_;
  bool busy_ = false;
};

}  // namespace vadavuv::backup
