// Which backup is the newest when the clocks cannot say: a clock set back between two backups,
// and a backup of an earlier build whose time carries no zone.
#include "backup/database_backup_utils.h"
#include "backup_fixture.h"
#include "support/local_time.h"

namespace vadavuv::backup::testing {
namespace {

class BackupOrder : public BackupFixture {
 protected:
  void addSession(const QString& id, const QString& start) {
    database_->execute(QStringLiteral("INSERT OR IGNORE INTO devices(id, serial_number, manufacturer, product, device_type) "
                                      "VALUES (1, '1', 'garmin', 'edge', 'bike_computer')"));
    database_->execute(QStringLiteral("INSERT INTO training_sessions(id, type, integration, start_time, device_id) "
                                      "VALUES (?, 'ride', 'fit', ?, 1)"),
                       {id, start});
  }
  ICloudBackupMetadata backUp() {
    EXPECT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
    const auto list = service_->listBackups();
    const auto made = std::find_if(list.begin(), list.end(), [&](const auto& m) { return m.timestamp.isAtSameMomentAs(clock_); });
    return made == list.end() ? ICloudBackupMetadata{} : *made;
  }
  // A new device: nothing local yet.
  void removeLiveFiles() {
    closeStores();
    for (const QString& f : QDir(appDir()).entryList(QDir::Files)) QFile::remove(QDir(appDir()).filePath(f));
  }
  QString sessionsIn(const QString& path) {
    db::SqliteConnection c(path, db::SqliteConnection::Mode::readOnly);
    QStringList ids;
    for (const auto& row : c.query(QStringLiteral("SELECT id FROM training_sessions ORDER BY id"))) {
      ids << db::sqlValueToString(row.values().front());
    }
    return ids.join(',');
  }
  // The metadata as an earlier build wrote it: the wall time alone.
  void dropTheInstant(const ICloudBackupMetadata& m) {
    const QString path = QDir(backupsDir()).filePath(metadataFileName(backupFileName(m)));
    Json json = m.toJson();
    json.erase("timestampUtc");
    json.erase("sequence");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::fromStdString(json.dump()));
  }
};

// The second ride's backup was made after the clock went back an hour: stamped earlier than the
// first, it is the later one by the writers' count. A new device asks which to restore.
TEST_F(BackupOrder, AClockSetBackBetweenTwoBackupsOffersTheChoice) {
  const DateTime start = clock_;
  addSession("ride-1", "2025-03-07T08:00:00.000");
  const ICloudBackupMetadata first = backUp();
  clock_ = start.plusSeconds(-3600);
  addSession("ride-2", "2025-03-07T12:00:00.000");
  const ICloudBackupMetadata second = backUp();
  ASSERT_TRUE(first.timestamp.isAfter(second.timestamp));
  ASSERT_TRUE(second.sequence && first.sequence && *second.sequence > *first.sequence);
  clock_ = start.plusSeconds(600);

  struct Case {
    const char* name;
    std::optional<std::size_t> answer;
    QString sessions;  // empty: nothing restored
  };
  for (const Case& c : {Case{"the one made later", 0, "ride-1,ride-2"}, Case{"the one stamped later", 1, "ride-1"},
                        Case{"neither", std::nullopt, ""}}) {
    SCOPED_TRACE(c.name);
    removeLiveFiles();
    preferences_->remove(kAppliedBackupPreference);
    preferences_->remove(kDeclinedBackupPreference);
    std::vector<LaunchQuestion> asked;
    BackupServiceOptions o = options();
    o.askLaunchRestore = [&](const LaunchQuestion& q) {
      asked.push_back(q);
      return c.answer;
    };
    ICloudBackupService newDevice(o);
    EXPECT_EQ(newDevice.restoreFromICloudIfNewer(), c.answer.has_value()) << newDevice.lastError().toStdString();
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].backups.size(), 2u);
    EXPECT_EQ(backupIdentity(asked[0].backups[0]), backupIdentity(second));
    EXPECT_EQ(backupIdentity(asked[0].backups[1]), backupIdentity(first));
    if (c.sessions.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(relationalPath()));
    } else {
      EXPECT_EQ(sessionsIn(relationalPath()), c.sessions);
    }
    // Settled either way: the next launch does not ask again.
    ICloudBackupService nextLaunch(o);
    EXPECT_FALSE(nextLaunch.restoreFromICloudIfNewer());
    EXPECT_EQ(asked.size(), 1u);
  }
  // With no one to ask, neither is taken for the newest.
  removeLiveFiles();
  preferences_->remove(kDeclinedBackupPreference);
  ICloudBackupService unattended(options());
  EXPECT_FALSE(unattended.restoreFromICloudIfNewer());
  EXPECT_FALSE(QFileInfo::exists(relationalPath()));
}

// The backup made after the clock went back is younger than the one before it, whatever its
// stamp: the next backup's retention keeps it.
TEST_F(BackupOrder, RetentionKeepsTheTwoBackupsMadeLast) {
  const DateTime start = clock_;
  const ICloudBackupMetadata first = backUp();
  clock_ = start.plusSeconds(-3600);
  const ICloudBackupMetadata second = backUp();
  clock_ = start.plusSeconds(3600);
  const ICloudBackupMetadata third = backUp();
  const auto list = service_->listBackups();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(backupIdentity(list[0]), backupIdentity(third));
  EXPECT_EQ(backupIdentity(list[1]), backupIdentity(second));
  EXPECT_FALSE(QFileInfo::exists(QDir(backupsDir()).filePath(backupFileName(first))));
}

TEST_F(BackupOrder, TheWritersCountGoesOnAcrossDevicesAndAnEmptiedFolder) {
  const ICloudBackupMetadata first = backUp();
  // Another device, which has made no backup, writes the next one.
  BackupServiceOptions other = options();
  other.preferences = std::make_shared<platform::InMemoryPreferencesStore>();
  other.deviceId = "device-2";
  clock_ = clock_.plusSeconds(60);
  ICloudBackupService otherDevice(other);
  ASSERT_TRUE(otherDevice.backupDatabaseToICloud()) << otherDevice.lastError().toStdString();
  const auto list = service_->listBackups();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].sequence, first.sequence.value_or(0) + 1);
  // The folder emptied: this device goes on from its own last number.
  for (const QString& f : backupFiles()) QFile::remove(QDir(backupsDir()).filePath(f));
  clock_ = clock_.plusSeconds(60);
  EXPECT_EQ(backUp().sequence, first.sequence.value_or(0) + 1);
}

// A backup of an earlier build, read after this device moved three zones west: its wall time now
// reads hours later than this device's last work. What the two hold decides.
TEST_F(BackupOrder, AZonelessBackupIsComparedByWhatItHolds) {
  addSession("ride-1", "2025-03-01T08:00:00.000");
  ICloudBackupMetadata made;
  {
    ScopedTimeZone writer("Europe/Helsinki");
    made = backUp();
  }
  dropTheInstant(made);

  struct Case {
    const char* name;
    std::function<void()> localWork;
    bool asked;
    qint64 backupSessions, localSessions;
  };
  const std::vector<Case> cases{
      {"this device rode since", [&] { addSession("ride-2", "2025-03-06T08:00:00.000"); }, false, 1, 2},
      {"this device lost the ride", [&] { database_->execute(QStringLiteral("DELETE FROM training_sessions")); }, true, 1, 0},
  };
  const QByteArray backupBytes = bytes(QDir(backupsDir()).filePath(backupFileName(made)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!database_) openStores();
    database_->execute(QStringLiteral("DELETE FROM training_sessions"));
    addSession("ride-1", "2025-03-01T08:00:00.000");
    c.localWork();
    closeStores();
    QFile::remove(relationalPath() + "-wal");
    ScopedTimeZone reader("Atlantic/Azores");
    // Work done half an hour after the backup; the backup's wall time now reads three hours late.
    setModified(relationalPath(), made.timestamp.plusSeconds(1800).toQDateTime());
    clock_ = made.timestamp.plusSeconds(4 * 3600);
    const QByteArray live = bytes(relationalPath());

    std::vector<LaunchQuestion> asked;
    BackupServiceOptions o = options();
    o.askLaunchRestore = [&](const LaunchQuestion& q) {
      asked.push_back(q);
      return std::optional<std::size_t>();
    };
    ICloudBackupService launch(o);
    ASSERT_EQ(launch.listBackups().size(), 1u);
    ASSERT_TRUE(launch.listBackups().front().zoneless);
    EXPECT_FALSE(launch.restoreFromICloudIfNewer());
    EXPECT_EQ(bytes(relationalPath()), live);
    ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      ASSERT_TRUE(asked[0].byContent.has_value());
      const ContentComparison& by = *asked[0].byContent;
      EXPECT_TRUE(by.readable);
      EXPECT_EQ(by.backupSessions, c.backupSessions);
      EXPECT_EQ(by.localSessions, c.localSessions);
      EXPECT_TRUE(by.backupHoldsLater());
    }
    preferences_->remove(kDeclinedBackupPreference);
  }
  EXPECT_EQ(bytes(QDir(backupsDir()).filePath(backupFileName(made))), backupBytes);
}

}  // namespace
}  // namespace vadavuv::backup::testing
