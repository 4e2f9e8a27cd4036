#include "backup/database_backup_utils.h"
#include "backup_fixture.h"

#include <sys/stat.h>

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
  // Moves the newest backup's files to the name of a time `seconds` later, as a device whose
  // clock is that far ahead would have named them.
  void redate(qint64 seconds) {
    const ICloudBackupMetadata m = newest();
    ICloudBackupMetadata moved = m;
    moved.timestamp = m.timestamp.plusSeconds(seconds);
    const QDir dir(backupsDir());
    const QString from = backupFileName(m.timestamp);
    const QString to = backupFileName(moved.timestamp);
    ASSERT_TRUE(QFile::rename(dir.filePath(from), dir.filePath(to)));
    ASSERT_TRUE(QFile::rename(dir.filePath(analyticalFileName(from)), dir.filePath(analyticalFileName(to))));
    ASSERT_TRUE(QFile::remove(dir.filePath(metadataFileName(from))));
    QFile f(dir.filePath(metadataFileName(to)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(moved.toJsonString().toUtf8());
  }
  // The live file looks older than the backup, as after a day away from this machine.
  void ageLiveFile() {
    QFile::remove(relationalPath() + "-wal");
    setModified(relationalPath(), newest().timestamp.plusSeconds(-7200).toQDateTime());
  }
  // `path` replaced by a FIFO nobody writes to.
  static void makeFifo(const QString& path) {
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  }
  void expectLiveUntouched() {
    EXPECT_EQ(bytes(relationalPath()), liveBefore_);
    EXPECT_EQ(bytes(analyticalPath()), analyticalBefore_);
    EXPECT_EQ(relationalValue(), "local");
    EXPECT_FALSE(QFileInfo::exists(relationalPath() + ".backup"));
    EXPECT_FALSE(QFileInfo::exists(QDir(appDir()).filePath("restore_journal.json")));
  }

  QString elsewhere(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  static void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(content), content.size());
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
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.seek(f.size() / 2);
         f.write("garbage");
       }, "checksum mismatch"},
      {"relational copy grown", [](Restore& t) {
         QFile f(t.newestFile(".sqlite"));
         ASSERT_TRUE(f.open(QIODevice::Append));
         f.write("x");
       }, "its metadata says"},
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
      {"dated a day after now", [](Restore& t) { t.redate(24 * 3600); }, "after this device's clock"},
      // A FIFO would block a plain copy for ever.
      {"relational copy is a FIFO", [](Restore& t) { makeFifo(t.newestFile(".sqlite")); }, "is not a regular file"},
      {"analytical copy is a FIFO", [](Restore& t) { makeFifo(t.newestFile(".duckdb")); }, "is not a regular file"},
      {"relational copy is a link to a FIFO", [](Restore& t) {
         const QString fifo = t.elsewhere("elsewhere.fifo");
         makeFifo(fifo);
         QFile::remove(t.newestFile(".sqlite"));
         ASSERT_TRUE(QFile::link(fifo, t.newestFile(".sqlite")));
       }, "is a link"},
      {"relational copy is a link to a good copy", [](Restore& t) {
         const QString real = t.elsewhere("elsewhere.sqlite");
         QFile::remove(real);
         ASSERT_TRUE(QFile::rename(t.newestFile(".sqlite"), real));
         ASSERT_TRUE(QFile::link(real, t.newestFile(".sqlite")));
       }, "is a link"},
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

TEST_F(Restore, ABackupDatedAfterNowIsNeverBroughtInAtLaunch) {
  ageLiveFile();
  redate(24 * 3600);
  EXPECT_FALSE(service_->restoreFromICloudIfNewer());
  expectLiveUntouched();
  // Within the tolerance of two clocks a little apart it is.
  redate(-24 * 3600 + 4 * 60);
  ageLiveFile();
  EXPECT_TRUE(service_->restoreFromICloudIfNewer());
  EXPECT_EQ(relationalValue(), "in the cloud");
}

TEST_F(Restore, ALaunchRestoreAsksFirstAndNeverBringsTheSameBackupInTwice) {
  std::vector<QString> asked;
  bool answer = false;
  const auto launchWithQuestion = [&] {
    BackupServiceOptions o = options();
    o.confirmLaunchRestore = [&](const ICloudBackupMetadata& m) {
      asked.push_back(backupIdentity(m));
      return answer;
    };
    return ICloudBackupService(o).restoreFromICloudIfNewer();
  };
  ageLiveFile();
  // Kept: the stores stay, and the same backup is not put to the user again.
  EXPECT_FALSE(launchWithQuestion());
  EXPECT_EQ(asked, std::vector<QString>{backupIdentity(newest())});
  expectLiveUntouched();
  EXPECT_FALSE(launchWithQuestion());
  EXPECT_EQ(asked.size(), 1u);

  // A newer backup, made on another device (with preferences of its own), is asked about;
  // brought in once, it stays brought in.
  openStores();
  write("in the cloud, later");
  clock_ = clock_.plusSeconds(3600);
  for (const QString& f : backupFiles()) QFile::remove(QDir(backupsDir()).filePath(f));
  BackupServiceOptions elsewhere = options();
  elsewhere.deviceId = QStringLiteral("device-2");
  elsewhere.preferences = std::make_shared<platform::InMemoryPreferencesStore>();
  ASSERT_TRUE(ICloudBackupService(elsewhere).backupDatabaseToICloud());
  write("local");
  closeStores();
  ageLiveFile();
  answer = true;
  EXPECT_TRUE(launchWithQuestion());
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(relationalValue(), "in the cloud, later");
  // The user works on; the file looks older than the backup again (a clock set back).
  openStores();
  write("written since the restore");
  closeStores();
  ageLiveFile();
  EXPECT_FALSE(launchWithQuestion());
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(relationalValue(), "written since the restore");
}

// The backup this device made of its own stores, which the next start finds untouched or moved
// on since (the backup's copy differs in its bytes and is dated after the last write), is not a
// newer database to offer; once the local file is replaced by an older one, it is.
TEST_F(Restore, TheNextStartDoesNotOfferTheBackupItMadeOfItsOwnStores) {
  openStores();
  write("saved before the backup");
  closeStores();
  openStores();
  // File times stand for the clock the backup is dated by: the last write a minute before it.
  clock_ = clock_.plusSeconds(3600);
  const QDateTime lastWrite = clock_.plusSeconds(-60).toQDateTime();
  setModified(relationalPath(), lastWrite);
  for (const QString& f : backupFiles()) QFile::remove(QDir(backupsDir()).filePath(f));
  ASSERT_TRUE(service_->backupDatabaseToICloud());
  // The run ends without writing after the backup, as a quit that backs up last.
  closeStores();
  QFile::remove(relationalPath() + "-wal");
  setModified(relationalPath(), lastWrite);
  const QByteArray live = bytes(relationalPath());
  std::vector<QString> asked;
  BackupServiceOptions o = options();
  o.confirmLaunchRestore = [&](const ICloudBackupMetadata& m) {
    asked.push_back(backupIdentity(m));
    return false;
  };
  EXPECT_FALSE(ICloudBackupService(o).restoreFromICloudIfNewer());
  EXPECT_TRUE(asked.empty()) << "the start offered the backup it had just made";
  EXPECT_EQ(bytes(relationalPath()), live);
  EXPECT_EQ(relationalValue(), "saved before the backup");

  // An older file put in its place: the backup is newer than what is there now.
  QFile::remove(relationalPath() + "-wal");
  setModified(relationalPath(), newest().timestamp.plusSeconds(-7200).toQDateTime());
  EXPECT_FALSE(ICloudBackupService(o).restoreFromICloudIfNewer());
  EXPECT_EQ(asked.size(), 1u) << "a local file older than the one backed up";
}

TEST_F(Restore, AMetadataFileThatIsAFifoOrALinkIsPassedOver) {
  const QString meta = newestFile(".meta.json");
  const QString fifo = QDir(backupsDir()).filePath("vadavuv_backup_2030-01-01_000000.meta.json");
  makeFifo(fifo);
  const QString link = QDir(backupsDir()).filePath("vadavuv_backup_2031-01-01_000000.meta.json");
  ASSERT_TRUE(QFile::link(meta, link));
  const auto list = service_->listBackups();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(backupFileName(list.front().timestamp), QFileInfo(newestFile(".sqlite")).fileName());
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
  // As the swap writes it: the safety copies' sizes and what was put in place.
  Json files = Json::array({{{"live", relationalPath().toStdString()},
                             {"existed", true},
                             {"savedSize", liveBefore_.size()},
                             {"placedSize", newest().dbSizeBytes},
                             {"placedChecksum", newest().dbChecksum.toStdString()}},
                            {{"live", (relationalPath() + "-wal").toStdString()}, {"existed", walExisted}},
                            {{"live", analyticalPath().toStdString()},
                             {"existed", true},
                             {"savedSize", analyticalBefore_.size()},
                             {"placedSize", newest().duckDbSizeBytes.value_or(0)}}});
  if (walExisted) files[1]["savedSize"] = QFileInfo(relationalPath() + "-wal").size();
  f.write(QByteArray::fromStdString(Json{{"phase", "replacing"}, {"files", files}}.dump()));
  f.close();

  ICloudBackupService nextStart(options());
  EXPECT_EQ(nextStart.finishStagedRestore(), std::optional<bool>(false));
  expectLiveUntouched();
}

// Journals the swap did not leave, or left before the restored database was used: the next start
// keeps every live file as it is and sets the journal aside.
TEST_F(Restore, AStaleOrForeignRestoreJournalKeepsTheLiveFiles) {
  const QString journal = QDir(appDir()).filePath("restore_journal.json");
  const QString wal = relationalPath() + "-wal";
  struct Case {
    const char* name;
    std::function<Json()> plant;
  };
  const auto entry = [](const QString& live, bool existed) { return Json{{"live", live.toStdString()}, {"existed", existed}}; };
  const auto putBackupInPlace = [&] {
    QFile::remove(relationalPath());
    QFile::remove(wal);
    EXPECT_TRUE(QFile::copy(newestFile(".sqlite"), relationalPath()));
  };
  const auto provenEntry = [&] {
    Json e = entry(relationalPath(), true);
    e["savedSize"] = liveBefore_.size();
    e["placedSize"] = newest().dbSizeBytes;
    e["placedChecksum"] = newest().dbChecksum.toStdString();
    return e;
  };
  const std::vector<Case> cases{
      {"the stores said never to have existed",
       [&] { return Json::array({entry(relationalPath(), false), entry(wal, false), entry(analyticalPath(), false)}); }},
      {"safety copies planted, nothing recorded of them",
       [&] {
         writeFile(relationalPath() + ".backup", "planted");
         writeFile(analyticalPath() + ".backup", "planted");
         return Json::array({entry(relationalPath(), true), entry(analyticalPath(), true)});
       }},
      {"the restored database written since",
       [&] {
         putBackupInPlace();
         QFile::remove(relationalPath() + ".backup");
         EXPECT_TRUE(QFile::copy(elsewhere("saved.sqlite"), relationalPath() + ".backup"));
         writeFile(wal, "commits made after the restore");
         return Json::array({provenEntry(), entry(wal, false)});
       }},
      {"a safety copy cut short",
       [&] {
         putBackupInPlace();
         writeFile(relationalPath() + ".backup", liveBefore_.left(4096));
         return Json::array({provenEntry()});
       }},
  };
  ASSERT_TRUE(QFile::copy(relationalPath(), elsewhere("saved.sqlite")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json files = c.plant();
    writeFile(journal, QByteArray::fromStdString(Json{{"phase", "replacing"}, {"files", files}}.dump()));
    const QByteArray relational = bytes(relationalPath());
    const QByteArray log = bytes(wal);
    const bool walThere = QFileInfo::exists(wal);

    ICloudBackupService nextStart(options());
    EXPECT_EQ(nextStart.finishStagedRestore(), std::optional<bool>(false));
    EXPECT_EQ(bytes(relationalPath()), relational);
    EXPECT_EQ(QFileInfo::exists(wal), walThere);
    EXPECT_EQ(bytes(wal), log);
    EXPECT_EQ(bytes(analyticalPath()), analyticalBefore_);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_TRUE(QFileInfo::exists(QDir(appDir()).filePath("restore_journal.set-aside.json")));
    EXPECT_TRUE(nextStart.lastError().contains("set aside")) << nextStart.lastError().toStdString();
    // The next start has nothing more to do.
    EXPECT_EQ(ICloudBackupService(options()).finishStagedRestore(), std::nullopt);
    EXPECT_EQ(bytes(relationalPath()), relational);
  }
}

TEST_F(Restore, AStagedRestoreIsBroughtInAtTheNextStart) {
  ASSERT_TRUE(service_->stageRestore(newest(), /*switchesStorage=*/true));
  // Staging touches no live file.
  EXPECT_EQ(bytes(relationalPath()), liveBefore_);
  ICloudBackupService nextStart(options());
  EXPECT_EQ(nextStart.finishStagedRestore(), std::optional<bool>(true));
  EXPECT_TRUE(nextStart.stagedStorageSwitch());
  ASSERT_TRUE(nextStart.lastRestored().has_value());
  EXPECT_EQ(backupIdentity(*nextStart.lastRestored()), backupIdentity(newest()));
  EXPECT_EQ(relationalValue(), "in the cloud");
  EXPECT_EQ(analyticalValue(), "in the cloud");
  EXPECT_FALSE(QDir(nextStart.stagingFolder()).exists());
  EXPECT_FALSE(QFileInfo::exists(relationalPath() + ".backup"));
  // Nothing staged: nothing to say.
  EXPECT_EQ(nextStart.finishStagedRestore(), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::backup::testing
