/*
 * Checks when a resume starts a daily backup and what the observer remembers between resumes. Each
 * test sets the settings and clock in a Rig, calls resumed() and counts the backups asked for. The
 * backup hook copies nothing: it keeps the completion callback, so a run stays open until the test
 * calls answer(). Time moves only when a test changes `now`.
 */
#include "backup/backup_lifecycle_observer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vadavuv::backup {
namespace {

using Observer = BackupLifecycleObserver;

// The observer over settings and a backup the test answers by hand.
struct Rig {
  Observer::Settings settings;
  DateTime now = DateTime::fromQDateTime(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
  int backups = 0;
  std::vector<std::function<void(bool)>> pending;
  std::vector<DateTime> recorded;
  // The hooks capture this and use the fields above, so a Rig must stay where it was made: the
  // hooks of a copy would still point at the first one.
  Observer observer{Observer::Hooks{
      [this] { return std::optional<Observer::Settings>(settings); },
      [this](Observer::Location, std::function<void(bool)> done) {
        ++backups;
        pending.push_back(std::move(done));
      },
      [this](Observer::Location, DateTime when) { recorded.push_back(when); },
      [this] { return now; },
  }};
  void answer(bool ok) {
    // Needs a run in flight, since back() on an empty vector is undefined.
    auto done = pending.back();
    pending.pop_back();
    done(ok);
  }
};

TEST(BackupLifecycleObserver, RunsOnlyForADailyFrequencyAfterTwentyFourWholeHours) {
  struct Case {
    const char* name;
    Observer::Location location;
    Observer::Frequency frequency;
    std::optional<qint64> lastBackupMinutesAgo;
    bool runs;
  };
  const Case cases[] = {
      {"never backed up", Observer::Location::iCloud, Observer::Frequency::daily, std::nullopt, true},
      {"23 hours ago", Observer::Location::iCloud, Observer::Frequency::daily, 23 * 60, false},
      {"23 h 59 min ago", Observer::Location::iCloud, Observer::Frequency::daily, 24 * 60 - 1, false},
      {"24 h 1 min ago", Observer::Location::iCloud, Observer::Frequency::daily, 24 * 60 + 1, true},
      {"in the future", Observer::Location::iCloud, Observer::Frequency::daily, -60, false},
      {"after syncs", Observer::Location::iCloud, Observer::Frequency::afterSync, std::nullopt, false},
      {"manual", Observer::Location::iCloud, Observer::Frequency::manual, std::nullopt, false},
      {"no location", Observer::Location::none, Observer::Frequency::daily, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.settings.location = c.location;
    rig.settings.frequency = c.frequency;
    // 1439 minutes puts the last backup 86340 s before now, 60 s short of a day; -60 minutes turns
    // into +3600 s, an hour ahead of the clock.
    if (c.lastBackupMinutesAgo) rig.settings.lastICloudBackup = rig.now.plusSeconds(-60 * *c.lastBackupMinutesAgo);
    rig.observer.resumed();
    EXPECT_EQ(rig.backups, c.runs ? 1 : 0);
  }
}

TEST(BackupLifecycleObserver, OneRunAtATimeAndAFailureTriesAgainOnTheNextResume) {
  Rig rig;
  rig.settings.location = Observer::Location::iCloud;
  rig.settings.frequency = Observer::Frequency::daily;
  rig.observer.resumed();
  rig.observer.resumed();  // while the first still runs
  EXPECT_EQ(rig.backups, 1);
  rig.answer(false);
  EXPECT_TRUE(rig.recorded.empty());
  rig.observer.resumed();
  EXPECT_EQ(rig.backups, 2);
  rig.answer(true);
  EXPECT_EQ(rig.recorded, std::vector<DateTime>{rig.now});
  // The hook wrote only to `recorded`, so the settings still hold no last backup: an hour later it
  // is the observer's own memory that holds the run back.
  rig.now = rig.now.plusSeconds(3600);
  rig.observer.resumed();
  EXPECT_EQ(rig.backups, 2);
}

TEST(BackupLifecycleObserver, AdoptsARecentStoredTimeAndRunsOnceItIsADayOld) {
  Rig rig;
  rig.settings.location = Observer::Location::iCloud;
  rig.settings.frequency = Observer::Frequency::daily;
  rig.settings.lastICloudBackup = rig.now.plusSeconds(-23 * 3600);
  rig.observer.resumed();
  EXPECT_EQ(rig.observer.lastDailyBackup(), rig.settings.lastICloudBackup);
  // 23 h + 2 h makes the stored time 25 h old, past the limit.
  rig.now = rig.now.plusSeconds(2 * 3600);
  rig.observer.resumed();
  EXPECT_EQ(rig.backups, 1);
}

}  // namespace
}  // namespace vadavuv::backup
