/*
 * Starts a daily backup when the application returns to the foreground, working through the hooks
 * it was given. The settings decide whether one is due, the backup hook does the work, and its
 * callback records the outcome. busy_ lasts from the start to that callback, so a second return in
 * between does nothing. Going to the background starts no backup.
 */
#include "backup/backup_lifecycle_observer.h"

#include <exception>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::backup {

namespace {
// Whole hours from `earlier` to `now`, the remainder dropped; a time in the future gives a
// negative count, which blocks like a recent one.
qint64 wholeHours(const DateTime& earlier, const DateTime& now) {
  return (now.microseconds() - earlier.microseconds()) / 3'600'000'000LL;
}
}  // namespace

BackupLifecycleObserver::BackupLifecycleObserver(Hooks hooks) : hooks_(std::move(hooks)) {}

void BackupLifecycleObserver::resumed() {
  if (busy_) return;
  try {
    const auto settings = hooks_.settings ? hooks_.settings() : std::nullopt;
    if (!settings || settings->location == Location::none || settings->frequency != Frequency::daily) return;
    const DateTime now = hooks_.now ? hooks_.now() : DateTime::now();
    const auto persisted =
        settings->location == Location::iCloud ? settings->lastICloudBackup : settings->lastCloudBackup;
    // The time kept in memory is checked before the persisted one, which may lag behind it. 23 h
    // 59 min counts as 23 and blocks; exactly 24 h passes.
    if (lastDailyBackup_ && wholeHours(*lastDailyBackup_, now) < 24) return;
    if (persisted && wholeHours(*persisted, now) < 24) {
      lastDailyBackup_ = persisted;
      return;
    }
    if (!hooks_.backup) return;
    // Set before the hook runs, because the callback may come before the hook returns and has to
    // be the one that clears it.
    busy_ = true;
    const Location location = settings->location;
    getLogger().info(location == Location::iCloud ? QStringLiteral("Triggering daily iCloud backup...")
                                                  : QStringLiteral("Triggering daily cloud backup..."));
    // The callback captures this, so the observer must outlive a running backup.
    hooks_.backup(location, [this, location, now](bool ok) {
      if (ok) {
        getLogger().info(location == Location::iCloud ? QStringLiteral("Daily iCloud backup completed")
                                                      : QStringLiteral("Daily cloud backup completed"));
        // The start time counts, not the finish. A failure leaves it untouched, so a later return
        // can try again.
        lastDailyBackup_ = now;
        if (hooks_.recordBackup) hooks_.recordBackup(location, now);
      } else {
        getLogger().warning(location == Location::iCloud ? QStringLiteral("Daily iCloud backup failed")
                                                         : QStringLiteral("Daily cloud backup failed"));
      }
      busy_ = false;
    });
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error performing daily backup"), QString::fromUtf8(e.what()));
    busy_ = false;
  }
}

void BackupLifecycleObserver::backgrounded() {
  if (busy_) return;
  const auto settings = hooks_.settings ? hooks_.settings() : std::nullopt;
  if (!settings || settings->location == Location::none || settings->frequency != Frequency::onAppClose) return;
  getLogger().debug(QStringLiteral("onAppClose backup frequency is deprecated, skipping backup"));
}

}  // namespace vadavuv::backup
