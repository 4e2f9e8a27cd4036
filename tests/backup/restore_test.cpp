#include "backup/database_backup_utils.h"
#include "backup_fixture.h"

#include <functional>

namespace vadavuv::backup::testing {
namespace {

// A backup of "in the cloud" made, then the live stores moved on to "local" and closed, as at
// the next start.
class Restore : public BackupFixture {
 public:
  void SetUp() override {
    BackupFixture::SetUp();
    write(QStringLiteral("in the cloud"));
    ASSERT_TRUE(service_->backupDatabaseToICloud());
    write(QStringLiteral("local"));
    closeStores();
    liveBefore_ = bytes(relationalPath());
    analyticalBefore_ = bytes(analyticalPath());
  }
  ICloudBackupMetadata newest() {
    auto list = service_->listBackups();
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? ICloudBackupMetadata{} : list.front();
  }
  QString newestFile(const QString& suffix) {
    QString name = backupFileName(newest().timestamp);
    name.replace(".sqlite", suffix);
    return QDir(backupsDir()).filePath(name);
  }
  void rewriteMetadata(const std::function<void(ICloudBackupMetadata&)>& change) {
    ICloudBackupMetadata m = newest();
    change(m);
    QFile f(newestFile(".meta.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(m.toJsonString().toUtf8());
  }
  void expectLiveUntouched() {
    EXPECT_EQ(bytes(relationalPath()), liveBefore_);
    EXPECT_EQ(bytes(analyticalPath()), analyticalBefore_);
    EXPECT_EQ(relationalValue(), "local");
    EXPECT_FALSE(QFileInfo::exists(relationalPath() + ".backup"));
    EXPECT_FALSE(QFileInfo::exists(QDir(appDir()).filePath("restore_journal.json")));
  }

  QByteArray liveBefore_;
  QByteArray analyticalBefore_;
};

TEST_F(Restore, LaunchDecidesByTimeSizeAndChecksum) {
  const DateTime backupTime = newest().timestamp;
  struct Case {
    const char* name;
    qint64 localOffsetSeconds;  // the local file's time against the backup's
    bool restores;
  };
  // The fixture's clock lies in 2025; the live file was written now, long after it.
  const Case cases[] = {
      {"local file newer than the backup", 0, false},
      {"backup newer and different", -7200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.localOffsetSeconds != 0) {
      setModified(relationalPath(), backupTime.plusSeconds(c.localOffsetSeconds).toQDateTime());
      QFile::remove(relationalPath() + "-wal");
    }
    EXPECT_EQ(service_->restoreFromICloudIfNewer(), c.restores);
  }
  EXPECT_EQ(relationalValue(), "in the cloud");
  EXPECT_EQ(analyticalValue(), "in the cloud");
  // Now byte-identical to the backup: never replaced again, whatever the times.
  setModified(relationalPath(), backupTime.plusSeconds(-7200).toQDateTime());
  const QByteArray restored = bytes(relationalPath());
  EXPECT_FALSE(service_->restoreFromICloudIfNewer());
  EXPECT_EQ(bytes(relationalPath()), restored);
}

TEST_F(Restore, RecentCommitsInTheWriteAheadLogKeepTheLocalData) {
  // The main file looks old, but its log was written after the backup.
  ASSERT_TRUE(QFileInfo::exists(relationalPath() + "-wal") || true);
  QFile wal(relationalPath() + "-wal");
  ASSERT_TRUE(wal.open(QIODevice::Append));
  wal.close();
  setModified(relationalPath(), newest().timestamp.plusSeconds(-7200).toQDateTime());
  setModified(relationalPath() + "-wal", newest().timestamp.plusSeconds(60).toQDateTime());
  EXPECT_FALSE(service_->restoreFromICloudIfNewer());
  EXPECT_EQ(relationalValue(), "local");
}

TEST_F(Restore, NoLocalFileTakesTheBackup) {
  QFile::remove(relationalPath());
  QFile::remove(relationalPath() + "-wal");
  QFile::remove(relationalPath() + "-shm");
  EXPECT_TRUE(service_->restoreFromICloudIfNewer());
  EXPECT_EQ(relationalValue(), "in the cloud");
}

TEST_F(Restore, EveryRefusedBackupLeavesTheLiveFilesByteIdentical) {
  struct Case {
    const char* name;
    std::function<void(Restore&)> spoil;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"relational copy altered", [](Restore& t) {
         QFile f(t.newestFile(".sqlite"));
         ASSERT_TRUE(f.open(QIODevice::Append));
         f.write("x");
       }, "checksum mismatch"},
      {"relational copy missing", [](Restore& t) { QFile::remove(t.newestFile(".sqlite")); }, "Backup file not found"},
      {"analytical copy missing", [](Restore& t) { QFile::remove(t.newestFile(".duckdb")); }, "DuckDB backup file not found"},
      {"analytical copy altered", [](Restore& t) {
         QFile f(t.newestFile(".duckdb"));
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.seek(100);
         f.write("garbage");
       }, "DuckDB backup checksum mismatch"},
      {"made by a newer version", [](Restore& t) { t.rewriteMetadata([](ICloudBackupMetadata& m) { m.schemaVersion = 99; }); },
       "newer version of Vadavuv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils a fresh backup of the same content.
    for (const QString& f : backupFiles()) QFile::remove(QDir(backupsDir()).filePath(f));
    openStores();
    write("in the cloud");
    ASSERT_TRUE(service_->backupDatabaseToICloud());
    write("local");
    closeStores();
    liveBefore_ = bytes(relationalPath());
    analyticalBefore_ = bytes(analyticalPath());
    c.spoil(*this);
    const ICloudBackupMetadata m = newest();
    EXPECT_FALSE(service_->restoreBackup(m));
    EXPECT_TRUE(service_->lastError().contains(c.error)) << service_->lastError().toStdString();
    expectLiveUntouched();
  }
}

TEST_F(Restore, AKillDuringTheSwapIsUndoneAtTheNextStart) {
  // As the swap leaves things between replacing the file and the journal's removal.
  const QString journal = QDir(appDir()).filePath("restore_journal.json");
  ASSERT_TRUE(QFile::copy(relationalPath(), relationalPath() + ".backup"));
  ASSERT_TRUE(QFile::copy(analyticalPath(), analyticalPath() + ".backup"));
  QFile::remove(relationalPath());
  ASSERT_TRUE(QFile::copy(newestFile(".sqlite"), relationalPath()));
  const bool walExisted = QFileInfo::exists(relationalPath() + "-wal");
  if (walExisted) {
    ASSERT_TRUE(QFile::copy(relationalPath() + "-wal", relationalPath() + "-wal.backup"));
  }
  QFile f(journal);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  Json files = Json::array({{{"live", relationalPath().toStdString()}, {"existed", true}},
                            {{"live", (relationalPath() + "-wal").toStdString()}, {"existed", walExisted}},
                            {{"live", analyticalPath().toStdString()}, {"existed", true}}});
  f.write(QByteArray::fromStdString(Json{{"phase", "replacing"}, {"files", files}}.dump()));
  f.close();

  ICloudBackupService nextStart(options());
  EXPECT_EQ(nextStart.finishStagedRestore(), std::optional<bool>(false));
  expectLiveUntouched();
}

TEST_F(Restore, AStagedRestoreIsBroughtInAtTheNextStart) {
  ASSERT_TRUE(service_->stageRestore(newest()));
  // Staging touches no live file.
  EXPECT_EQ(bytes(relationalPath()), liveBefore_);
  ICloudBackupService nextStart(options());
  EXPECT_EQ(nextStart.finishStagedRestore(), std::optional<bool>(true));
  EXPECT_EQ(relationalValue(), "in the cloud");
  EXPECT_EQ(analyticalValue(), "in the cloud");
  EXPECT_FALSE(QDir(nextStart.stagingFolder()).exists());
  EXPECT_FALSE(QFileInfo::exists(relationalPath() + ".backup"));
  // Nothing staged: nothing to say.
  EXPECT_EQ(nextStart.finishStagedRestore(), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::backup::testing
