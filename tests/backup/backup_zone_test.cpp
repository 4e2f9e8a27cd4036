// A backup's time read on a device in another zone, or after this device's zone changed: the
// instant decides, not the wall clock the file names show.
#include "backup_fixture.h"
#include "support/local_time.h"

namespace vadavuv::backup::testing {
namespace {

class BackupZones : public BackupFixture {
 protected:
  // A backup of "in the cloud" made under `zone`; the stores then move on to "local" and close.
  void backUpIn(const char* zone) {
    ScopedTimeZone writer(zone);
    write(QStringLiteral("in the cloud"));
    ASSERT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
    write(QStringLiteral("local"));
    closeStores();
  }
  void liveFileWrittenAt(const DateTime& when) {
    QFile::remove(relationalPath() + "-wal");
    setModified(relationalPath(), when.toQDateTime());
  }
};

TEST_F(BackupZones, ABackupFromAnotherZoneIsNotDatedAfterNow) {
  const DateTime made = clock_;
  backUpIn("Asia/Tokyo");
  ScopedTimeZone reader("Europe/London");
  liveFileWrittenAt(made.plusSeconds(-3600));
  clock_ = made.plusSeconds(60);
  const auto list = service_->listBackups();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list.front().timestamp.isAtSameMomentAs(made));
  EXPECT_TRUE(service_->restoreFromICloudIfNewer()) << service_->lastError().toStdString();
  EXPECT_EQ(relationalValue(), "in the cloud");
}

TEST_F(BackupZones, AfterAZoneChangeAnOlderBackupIsNotTakenForANewerOne) {
  const DateTime made = clock_;
  backUpIn("Europe/Helsinki");
  // Work done on this device an hour after the backup, then a move two hours west.
  liveFileWrittenAt(made.plusSeconds(3600));
  ScopedTimeZone reader("Europe/London");
  clock_ = made.plusSeconds(3 * 3600);
  EXPECT_FALSE(service_->restoreFromICloudIfNewer());
  EXPECT_EQ(relationalValue(), "local");
}

// Retention finds the files of backups written under another zone by the names they were given.
TEST_F(BackupZones, RetentionAcrossAZoneChangeDeletesWholeBackups) {
  for (const char* zone : {"Asia/Tokyo", "Asia/Tokyo", "Europe/London"}) {
    ScopedTimeZone writer(zone);
    write(QString::fromLatin1(zone));
    ASSERT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
    clock_ = clock_.plusSeconds(3600);
  }
  EXPECT_EQ(backupFiles().size(), 6) << backupFiles().join(", ").toStdString();
  EXPECT_EQ(service_->listBackups().size(), 2u);
}

}  // namespace
}  // namespace vadavuv::backup::testing
