/*
 * Runs the backup service against real files in the fixture's folders and checks what lies on disk
 * and what listBackups() returns. A test puts a value into the stores with write(), backs up, and
 * moves clock_ by hand. The clock gives each backup its time and its file names, to the second, so
 * it has to move between two backups for them to stay apart. Several tests make three backups, the
 * smallest number at which retention, which keeps two, has one to delete.
 */
#include "backup/database_backup_utils.h"
#include "backup_fixture.h"
#include "vadavuv_logger/log_manager.h"

#include <mutex>

namespace vadavuv::backup::testing {
namespace {

using Backup = BackupFixture;

TEST_F(Backup, WritesBothCopiesWithTheirChecksumsAndKeepsTheNewestTwo) {
  // The runs fall at 14:25:09, 15:25:09 and 16:25:09; the third pushes out the first, which leaves
  // six files, three for each backup kept.
  for (int i = 0; i < 3; ++i) {
    write(QStringLiteral("run %1").arg(i));
    ASSERT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
    clock_ = clock_.plusSeconds(3600);
  }
  EXPECT_EQ(backupFiles(), (QStringList{"vadavuv_backup_2025-03-07_152509.duckdb", "vadavuv_backup_2025-03-07_152509.meta.json",
                                        "vadavuv_backup_2025-03-07_152509.sqlite", "vadavuv_backup_2025-03-07_162509.duckdb",
                                        "vadavuv_backup_2025-03-07_162509.meta.json", "vadavuv_backup_2025-03-07_162509.sqlite"}));
  const auto list = service_->listBackups();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].timestamp.isAfter(list[1].timestamp));
  const QDir backups(backupsDir());
  const QString base = backupFileName(list[0].timestamp);
  EXPECT_EQ(list[0].dbChecksum, FileVerificationUtils::sha256(backups.filePath(base)));
  EXPECT_EQ(list[0].dbSizeBytes, QFileInfo(backups.filePath(base)).size());
  EXPECT_TRUE(list[0].hasDuckDB);
  EXPECT_EQ(list[0].duckDbChecksum, FileVerificationUtils::sha256(backups.filePath(analyticalFileName(base))));
  EXPECT_EQ(list[0].deviceId, "device-1");
  EXPECT_EQ(list[0].schemaVersion, kBackupSchemaVersion);
  // The copy is a whole database holding the last value.
  db::SqliteConnection copy(backups.filePath(base), db::SqliteConnection::Mode::readOnly);
  // A checksum only shows that the file matches its metadata; reading the value back shows that
  // the copy opens as a database and has the last write.
  EXPECT_EQ(db::sqlValueToString(copy.query("SELECT v FROM probe").front().values().front()), "run 2");
  // No temporary copy stays behind.
  EXPECT_TRUE(QDir(dir_.filePath("tmp")).entryList(QDir::Files).isEmpty());
}

// A backup written by a device whose clock ran years ahead is never applied: it neither counts
// as one of the two kept nor pushes the real ones out.
TEST_F(Backup, ABackupDatedInTheFutureDoesNotTakeTheRoomOfTheRealOnes) {
  const DateTime today = clock_;
  // 3 * 365 days is 1095, and 2028 has a 29 February before this date, so the stamp lands on
  // 2028-03-06 and not on the 7th.
  clock_ = clock_.plusSeconds(3 * 365 * 24 * 3600);
  write(QStringLiteral("wrong clock"));
  ASSERT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
  clock_ = today;
  for (int i = 0; i < 3; ++i) {
    write(QStringLiteral("run %1").arg(i));
    ASSERT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
    clock_ = clock_.plusSeconds(3600);
  }
  // Three remain: the two latest real backups, and the one dated ahead, which is neither counted
  // nor deleted.
  EXPECT_EQ(backupFiles().filter(".meta.json"),
            (QStringList{"vadavuv_backup_2025-03-07_152509.meta.json", "vadavuv_backup_2025-03-07_162509.meta.json",
                         "vadavuv_backup_2028-03-06_142509.meta.json"}));
}

TEST_F(Backup, TheTemporaryCopiesWaitInTheApplicationFolder) {
  const QString shared = QDir::temp().filePath(QStringLiteral("vadavuv-backup"));
  // Leftovers of an earlier run would make the check below fail, so the folder goes first.
  QDir(shared).removeRecursively();
  BackupServiceOptions o = options();
  // With no folder given, the service falls back to backup_temp in the application folder; the
  // folder stays after the backup, but empty.
  o.temporaryFolder.clear();
  ICloudBackupService service(o);
  write(QStringLiteral("private"));
  ASSERT_TRUE(service.backupDatabaseToICloud()) << service.lastError().toStdString();
  EXPECT_FALSE(QFileInfo::exists(shared)) << "a copy went to the shared temporary folder";
  const QDir own(QDir(appDir()).filePath(QStringLiteral("backup_temp")));
  EXPECT_TRUE(own.exists());
  EXPECT_TRUE(own.entryList(QDir::Files).isEmpty());
}

TEST_F(Backup, WithoutTheAnalyticalStoreOnlyTheRelationalCopyIsWritten) {
  analytical_->close();
  analytical_.reset();
  // Registers the relational store alone, so the service finds no analytical store to copy.
  stores_->setOpened(database_, nullptr);
  ASSERT_TRUE(service_->backupDatabaseToICloud());
  const auto list = service_->listBackups();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0].hasDuckDB);
  EXPECT_FALSE(list[0].toJsonString().contains("duckDb"));
  EXPECT_EQ(backupFiles().filter(".duckdb").size(), 0);
}

TEST_F(Backup, NothingIsWrittenWhenTheCloudDriveIsMissingOrTheDatabaseIsGone) {
  locator_->setPath(std::nullopt);
  EXPECT_FALSE(service_->backupDatabaseToICloud());
  EXPECT_TRUE(service_->listBackups().empty());
  // The drive is back before the database closes, so the second refusal can only come from the
  // closed database.
  locator_->setPath(cloudDir());
  database_->close();
  EXPECT_FALSE(service_->backupDatabaseToICloud());
  EXPECT_TRUE(backupFiles().isEmpty());
}

TEST_F(Backup, UnreadableMetadataIsSkippedAndNeverPruned) {
  QDir().mkpath(backupsDir());
  // Dated years before the real backups, so a retention that went by file names would delete these
  // first.
  const QStringList strays{"vadavuv_backup_2020-01-01_000000.meta.json", "vadavuv_backup_2020-01-02_000000.meta.json"};
  {
    QFile bad(QDir(backupsDir()).filePath(strays[0]));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{not json");
    QFile lacking(QDir(backupsDir()).filePath(strays[1]));
    ASSERT_TRUE(lacking.open(QIODevice::WriteOnly));
    // Valid JSON, but without dbSizeBytes, which is required; the other stray is not JSON at all.
    lacking.write(R"({"deviceId":"d","timestamp":"2020-01-02T00:00:00.000","dbChecksum":"c","schemaVersion":36})");
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(service_->backupDatabaseToICloud());
    clock_ = clock_.plusSeconds(60);
  }
  EXPECT_EQ(service_->listBackups().size(), 2u);
  for (const QString& stray : strays) EXPECT_TRUE(backupFiles().contains(stray)) << stray.toStdString();
}

// Every warning, whatever the build type's console would show.
class WarningLog : public Logger {
 public:
  void log(LogLevel level, const QString& message, const QString&, const QString&) override {
    std::lock_guard lock(mutex_);
    // Relies on the log levels being ordered by severity. The lock lets one thread read lines()
    // while another is logging.
    if (level >= LogLevel::warning) lines_ << message;
  }
  QStringList lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  QStringList lines_;
};

// A backup folder flooded with files under the backups' names (metadata of no backup, junk) and
// others: a listing reads a bounded number, says what it skipped once, and retention deletes
// only whole backups.
TEST_F(Backup, AFolderOfThousandsOfFilesCostsABoundedListingAndLosesNothingButOldBackups) {
  QDir().mkpath(backupsDir());
  const QDir backups(backupsDir());
  const QDateTime first(QDate(2024, 1, 1), QTime(0, 0));
  // Steps of one minute give 1000 different names, from 00:00 to 16:39 on one day.
  for (int i = 0; i < 1000; ++i) {
    const QDateTime when = first.addSecs(i * 60);
    ICloudBackupMetadata m;
    m.deviceId = QStringLiteral("elsewhere");
    m.timestamp = DateTime::fromQDateTime(when);
    m.dbChecksum = QString(64, QLatin1Char('0'));
    m.dbSizeBytes = 4096;
    m.schemaVersion = kBackupSchemaVersion;
    const QString base = backupFileName(m.timestamp);
    // Each round plants readable metadata with no database beside it, junk under a backup's name
    // moved to 2023, and a file whose name is not a backup's: 3000 files in all.
    for (const auto& [name, content] :
         {std::pair{metadataFileName(base), m.toJsonString().toUtf8()},
          std::pair{metadataFileName(base).replace("2024-", "2023-"), QByteArray("{not json")},
          std::pair{QStringLiteral("notes_%1.meta.json").arg(i), QByteArray("{}")}}) {
      QFile f(backups.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(content);
    }
  }
  const QStringList planted = backupFiles();
  ASSERT_EQ(planted.size(), 3000);

  auto log = std::make_unique<WarningLog>();
  // Taken before the move, since ownership passes to the manager. The pointer must not be used
  // after resetForTesting(), which is why the lines are copied out first.
  WarningLog* warnings = log.get();
  LogManager::installForTesting(std::move(log));
  QStringList kept;
  for (int i = 0; i < 3; ++i) {
    write(QStringLiteral("run %1").arg(i));
    ASSERT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
    // Noted before the clock moves on, while clock_ still gives this backup's name.
    kept << backupFileName(clock_);
    clock_ = clock_.plusSeconds(3600);
  }
  const auto list = service_->listBackups();
  const QStringList lines = warnings->lines();
  LogManager::resetForTesting();

  // The two newest real backups lead the list; the first one's files are gone, nothing else.
  ASSERT_GE(list.size(), 2u);
  // Planted metadata may fill the rest of the list, so its length is held to a range and only the
  // first two places are exact.
  EXPECT_LE(list.size(), static_cast<std::size_t>(kMostListedBackups));
  EXPECT_EQ(backupFileName(list[0]), kept[2]);
  EXPECT_EQ(backupFileName(list[1]), kept[1]);
  // All 3000 planted files must survive, with three more for each of the two backups kept: 3006.
  // The files of kept[0] are left out because retention removed them.
  QStringList expected = planted;
  for (const QString& base : {kept[1], kept[2]}) expected << base << analyticalFileName(base) << metadataFileName(base);
  expected.sort();
  EXPECT_EQ(backupFiles(), expected);
  // Four listings (three backups, one list): a few lines each, not one per file.
  EXPECT_LE(lines.size(), 4 * 2) << lines.join("\n").left(2000).toStdString();
}

TEST_F(Backup, LegacyFolderMovesOnceIntoBackups) {
  ASSERT_TRUE(service_->backupDatabaseToICloud());
  // An older build kept its backups in the old place.
  const QDir legacy(QDir(cloudDir()).filePath("Vadavuv/Backups"));
  // The folder has to exist before the renames below, as QFile::rename() creates no directories.
  QDir().mkpath(legacy.path());
  // Set back to false so that the new service looks in the old place again; it must be true once
  // the move is done.
  preferences_->setBool(kMigratedPreference, false);
  for (const QString& name : backupFiles()) QFile::rename(QDir(backupsDir()).filePath(name), legacy.filePath(name));
  ICloudBackupService fresh(options());
  const auto list = fresh.listBackups();
  EXPECT_EQ(list.size(), 1u);
  EXPECT_FALSE(legacy.exists());
  // The backup's database, analytical copy and metadata all came across.
  EXPECT_EQ(backupFiles().size(), 3);
  EXPECT_EQ(preferences_->getBool(kMigratedPreference), std::optional<bool>(true));
}

}  // namespace
}  // namespace vadavuv::backup::testing
