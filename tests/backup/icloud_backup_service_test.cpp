#include "backup/database_backup_utils.h"
#include "backup_fixture.h"

namespace vadavuv::backup::testing {
namespace {

using Backup = BackupFixture;

TEST_F(Backup, WritesBothCopiesWithTheirChecksumsAndKeepsTheNewestTwo) {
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
  EXPECT_EQ(db::sqlValueToString(copy.query("SELECT v FROM probe").front().values().front()), "run 2");
  // No temporary copy stays behind.
  EXPECT_TRUE(QDir(dir_.filePath("tmp")).entryList(QDir::Files).isEmpty());
}

// A backup written by a device whose clock ran years ahead is never applied: it neither counts
// as one of the two kept nor pushes the real ones out.
TEST_F(Backup, ABackupDatedInTheFutureDoesNotTakeTheRoomOfTheRealOnes) {
  const DateTime today = clock_;
  clock_ = clock_.plusSeconds(3 * 365 * 24 * 3600);
  write(QStringLiteral("wrong clock"));
  ASSERT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
  clock_ = today;
  for (int i = 0; i < 3; ++i) {
    write(QStringLiteral("run %1").arg(i));
    ASSERT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
    clock_ = clock_.plusSeconds(3600);
  }
  EXPECT_EQ(backupFiles().filter(".meta.json"),
            (QStringList{"vadavuv_backup_2025-03-07_152509.meta.json", "vadavuv_backup_2025-03-07_162509.meta.json",
                         "vadavuv_backup_2028-03-06_142509.meta.json"}));
}

TEST_F(Backup, TheTemporaryCopiesWaitInTheApplicationFolder) {
  const QString shared = QDir::temp().filePath(QStringLiteral("vadavuv-backup"));
  QDir(shared).removeRecursively();
  BackupServiceOptions o = options();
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
  locator_->setPath(cloudDir());
  database_->close();
  EXPECT_FALSE(service_->backupDatabaseToICloud());
  EXPECT_TRUE(backupFiles().isEmpty());
}

TEST_F(Backup, UnreadableMetadataIsSkippedAndNeverPruned) {
  QDir().mkpath(backupsDir());
  const QStringList strays{"vadavuv_backup_2020-01-01_000000.meta.json", "vadavuv_backup_2020-01-02_000000.meta.json"};
  {
    QFile bad(QDir(backupsDir()).filePath(strays[0]));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{not json");
    QFile lacking(QDir(backupsDir()).filePath(strays[1]));
    ASSERT_TRUE(lacking.open(QIODevice::WriteOnly));
    lacking.write(R"({"deviceId":"d","timestamp":"2020-01-02T00:00:00.000","dbChecksum":"c","schemaVersion":36})");
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(service_->backupDatabaseToICloud());
    clock_ = clock_.plusSeconds(60);
  }
  EXPECT_EQ(service_->listBackups().size(), 2u);
  for (const QString& stray : strays) EXPECT_TRUE(backupFiles().contains(stray)) << stray.toStdString();
}

TEST_F(Backup, LegacyFolderMovesOnceIntoBackups) {
  ASSERT_TRUE(service_->backupDatabaseToICloud());
  // An older build kept its backups in the old place.
  const QDir legacy(QDir(cloudDir()).filePath("Vadavuv/Backups"));
  QDir().mkpath(legacy.path());
  preferences_->setBool(kMigratedPreference, false);
  for (const QString& name : backupFiles()) QFile::rename(QDir(backupsDir()).filePath(name), legacy.filePath(name));
  ICloudBackupService fresh(options());
  const auto list = fresh.listBackups();
  EXPECT_EQ(list.size(), 1u);
  EXPECT_FALSE(legacy.exists());
  EXPECT_EQ(backupFiles().size(), 3);
  EXPECT_EQ(preferences_->getBool(kMigratedPreference), std::optional<bool>(true));
}

}  // namespace
}  // namespace vadavuv::backup::testing
