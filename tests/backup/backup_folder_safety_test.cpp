// What lies in the backup folder and the journals comes from other devices or hands: a link is
// never written through, a journal is obeyed only for our own files, a copy is checked against
// its metadata before its bytes are read.
#include "backup/database_backup_utils.h"
#include "backup_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vadavuv::backup::testing {
namespace {

class BackupFolderSafety : public BackupFixture {
 protected:
  QString outside(const QString& name) const { return dir_.filePath(name); }
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  // `path` grown (or shrunk) to `size` bytes without writing them.
  static bool truncateTo(const QString& path, qint64 size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return ok;
  }
  ICloudBackupMetadata backUp(const QString& value) {
    write(value);
    EXPECT_TRUE(service_->backupDatabaseToICloud()) << service_->lastError().toStdString();
    const auto list = service_->listBackups();
    return list.empty() ? ICloudBackupMetadata{} : list.front();
  }
  QString inBackups(const QString& name) const { return QDir(backupsDir()).filePath(name); }
};

TEST_F(BackupFolderSafety, ALinkPlantedInBackupsIsReplacedNotWrittenThrough) {
  const QString victim = outside("notes.txt");
  writeFile(victim, "the user's own file");
  QDir().mkpath(backupsDir());
  const QString base = backupFileName(clock_);
  for (const QString& name : {metadataFileName(base), base, analyticalFileName(base)}) {
    ASSERT_TRUE(QFile::link(victim, inBackups(name))) << name.toStdString();
  }
  const ICloudBackupMetadata made = backUp("backed up");
  EXPECT_EQ(bytes(victim), "the user's own file");
  for (const QString& name : {metadataFileName(base), base, analyticalFileName(base)}) {
    EXPECT_FALSE(QFileInfo(inBackups(name)).isSymLink()) << name.toStdString();
  }
  // The backup said to be made lists and restores.
  EXPECT_EQ(backupFileName(made), base);
  closeStores();
  EXPECT_TRUE(service_->restoreBackup(made)) << service_->lastError().toStdString();
  EXPECT_EQ(relationalValue(), "backed up");
}

TEST_F(BackupFolderSafety, JournalsNamingOtherPathsAreNotObeyed) {
  const QString kept = outside("kept.txt");
  const QString overwritten = outside("overwritten.txt");
  writeFile(kept, "keep me");
  writeFile(overwritten, "mine");
  writeFile(overwritten + ".backup", "planted");
  QDir().mkpath(backupsDir());
  // A backup journal naming a file outside the folder, and one inside that is no backup's.
  const QString stranger = inBackups("readme.txt");
  writeFile(stranger, "not a backup");
  Json planned = Json::array({kept.toStdString(), stranger.toStdString()});
  writeFile(QDir(appDir()).filePath("backup_journal.json"), QByteArray::fromStdString(Json{{"files", planned}}.dump()));
  // A restore journal, cut while replacing, naming paths that are not the live databases.
  Json entries = Json::array({{{"live", kept.toStdString()}, {"existed", false}},
                              {{"live", overwritten.toStdString()}, {"existed", true}}});
  writeFile(QDir(appDir()).filePath("restore_journal.json"),
            QByteArray::fromStdString(Json{{"phase", "replacing"}, {"files", entries}}.dump()));
  closeStores();

  ICloudBackupService nextStart(options());
  nextStart.removeLeftovers();
  nextStart.finishStagedRestore();
  EXPECT_EQ(bytes(kept), "keep me");
  EXPECT_EQ(bytes(overwritten), "mine");
  EXPECT_EQ(bytes(stranger), "not a backup");
}

// The application's own work folders, planted as links to a folder of the user's (or made by
// another user): the next start and the next backup never empty or write into what they point to.
TEST_F(BackupFolderSafety, AFolderPlantedInPlaceOfTheAppsOwnIsNeverEmptied) {
  struct Case {
    const char* name;
    bool link;
  };
  for (const Case& c : {Case{"backup_temp", true}, Case{"restore_pending", true}, Case{"backup_temp", false},
                        Case{"restore_pending", false}}) {
    SCOPED_TRACE(std::string(c.name) + (c.link ? " as a link" : " of another user"));
    const QString victim = outside(QStringLiteral("victim_%1_%2").arg(c.name).arg(c.link));
    const QString planted = QDir(appDir()).filePath(c.name);
    QDir(planted).removeRecursively();
    QFile::remove(planted);
    if (c.link) {
      ASSERT_TRUE(QDir().mkpath(victim + "/rides"));
      writeFile(victim + "/rides/morning.fit", "a ride");
      // What a staged restore holds, so that nothing but the folder's nature stops it.
      writeFile(victim + "/restore.meta.json", "{}");
      ASSERT_TRUE(QFile::link(victim, planted));
    } else {
      ASSERT_TRUE(QDir().mkpath(planted));
      writeFile(planted + "/theirs.txt", "another user's");
      if (::chown(QFile::encodeName(planted).constData(), 65534, 65534) != 0) continue;
    }
    BackupServiceOptions o = options();
    o.temporaryFolder.clear();
    ICloudBackupService nextStart(o);
    nextStart.removeLeftovers();
    EXPECT_EQ(nextStart.finishStagedRestore(), std::nullopt);
    if (c.link) {
      EXPECT_EQ(bytes(victim + "/rides/morning.fit"), "a ride");
      EXPECT_TRUE(QFileInfo::exists(victim + "/restore.meta.json"));
      EXPECT_FALSE(QFileInfo(planted).isSymLink());
      // A backup made after a link was planted again writes nothing through it.
      if (QString(c.name) == "backup_temp") {
        ASSERT_TRUE(QFile::link(victim, planted));
        EXPECT_TRUE(nextStart.backupDatabaseToICloud()) << nextStart.lastError().toStdString();
        EXPECT_EQ(QDir(victim).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"restore.meta.json"});
        EXPECT_FALSE(QFileInfo(planted).isSymLink());
      }
    } else {
      EXPECT_EQ(bytes(planted + "/theirs.txt"), "another user's");
    }
  }
}

TEST_F(BackupFolderSafety, ACopyLargerThanItsMetadataSaysIsRefusedBeforeItIsCopied) {
  const ICloudBackupMetadata made = backUp("backed up");
  closeStores();
  const QByteArray live = bytes(relationalPath());
  // Sparse: 3 GiB long, next to nothing on the disk.
  ASSERT_TRUE(truncateTo(inBackups(backupFileName(made)), qint64(3) << 30));
  EXPECT_FALSE(service_->restoreBackup(made));
  EXPECT_TRUE(service_->lastError().contains("its metadata says")) << service_->lastError().toStdString();
  EXPECT_EQ(bytes(relationalPath()), live);
}

// The free space is the test's: no reading of this machine's disks decides, and the largest file
// here is small enough that no failure could fill one.
TEST_F(BackupFolderSafety, ABackupLargerThanTheFreeSpaceIsRefusedBeforeItIsCopied) {
  ICloudBackupMetadata made = backUp("backed up");
  closeStores();
  const QString relational = inBackups(backupFileName(made));
  const ICloudBackupMetadata small = made;
  // Sparse: 80 MiB long, next to nothing on the disk; its metadata says as much.
  ICloudBackupMetadata large = made;
  large.dbSizeBytes = qint64(80) << 20;
  struct Case {
    const char* name;
    const ICloudBackupMetadata* backup;
    std::optional<qint64> free;
    const char* refusal;  // none: restored
  };
  const std::vector<Case> cases{
      {"larger than the free space", &large, qint64(1) << 20, "not enough free space"},
      {"large where the free space cannot be read", &large, std::nullopt, "cannot be read"},
      {"small where the free space cannot be read", &small, std::nullopt, nullptr},
      {"room enough", &small, qint64(1) << 40, nullptr},
  };
  const QByteArray whole = bytes(relational);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(truncateTo(relational, c.backup->dbSizeBytes));
    if (c.backup == &small) writeFile(relational, whole);
    writeFile(inBackups(metadataFileName(backupFileName(made))), c.backup->toJsonString().toUtf8());
    BackupServiceOptions o = options();
    QStringList asked;
    o.freeSpace = [&](const QString& folder) {
      asked << folder;
      return c.free;
    };
    ICloudBackupService service(o);
    const QByteArray live = bytes(relationalPath());
    const bool restored = service.restoreBackup(*c.backup);
    if (c.refusal) {
      EXPECT_FALSE(restored);
      EXPECT_TRUE(service.lastError().contains(c.refusal)) << service.lastError().toStdString();
      EXPECT_EQ(bytes(relationalPath()), live);
    } else {
      EXPECT_TRUE(restored) << service.lastError().toStdString();
      EXPECT_EQ(relationalValue(), "backed up");
    }
    // Asked where the copies go: the restore's work folder.
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.first().startsWith(o.temporaryFolder)) << asked.first().toStdString();
  }
}

// A sync client still writing the backup after its size was checked: the copy stops at the size
// the metadata names.
TEST_F(BackupFolderSafety, ABackupStillGrowingWhileItIsCopiedIsRefused) {
  const ICloudBackupMetadata made = backUp("backed up");
  closeStores();
  const QString relational = inBackups(backupFileName(made));
  BackupServiceOptions o = options();
  // Read between the size check and the copy: the file grows there.
  o.freeSpace = [&](const QString&) -> std::optional<qint64> {
    EXPECT_TRUE(truncateTo(relational, made.dbSizeBytes + (qint64(64) << 20)));
    return qint64(1) << 40;
  };
  ICloudBackupService service(o);
  const QByteArray live = bytes(relationalPath());
  EXPECT_FALSE(service.restoreBackup(made));
  EXPECT_TRUE(service.lastError().contains("grew past the")) << service.lastError().toStdString();
  EXPECT_EQ(bytes(relationalPath()), live);
}

TEST(BackupFreeSpace, IsReadOnTheFileSystemWhereTheFileGoes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The work folder is not made yet when its room is asked for.
  const auto free = FileVerificationUtils::freeSpace(dir.filePath("not/made/yet"));
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0);
}

// A name in the work folder taken by something else than a regular file is never written to,
// nor removed when the copy fails.
TEST(BackupCopy, IsNeverWrittenOntoADeviceOrThroughALink) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = dir.filePath("backup.sqlite");
  const QString elsewhere = dir.filePath("notes.txt");
  for (const auto& [path, content] : {std::pair{source, QByteArray(4096, 'x')}, std::pair{elsewhere, QByteArray("mine")}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(content), content.size());
  }
  const QString link = dir.filePath("candidate-link.sqlite");
  ASSERT_TRUE(QFile::link(elsewhere, link));
  QStringList targets{link};
  // A device like /dev/null, made where it can be (as root).
  const QString device = dir.filePath("candidate-device.sqlite");
  if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) targets << device;
  for (const QString& target : targets) {
    SCOPED_TRACE(target.toStdString());
    EXPECT_THROW(FileVerificationUtils::copyRegularFile(source, target, std::chrono::seconds(10), 4096), std::runtime_error);
    QFileInfo info(target);
    EXPECT_TRUE(info.isSymLink() || info.exists());
  }
  QFile f(elsewhere);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "mine");
}

// Killed after the third backup's metadata was written: its files are whole, its journal still
// lies in the application folder and retention never ran. The next start trims to two.
TEST_F(BackupFolderSafety, ABackupCutAfterItsMetadataIsTrimmedAtTheNextStart) {
  backUp("first");
  clock_ = clock_.plusSeconds(3600);
  const ICloudBackupMetadata second = backUp("second");
  clock_ = clock_.plusSeconds(3600);
  ICloudBackupMetadata third = second;
  third.timestamp = clock_;
  third.wallTimestamp.clear();
  const QString from = backupFileName(second);
  const QString base = backupFileName(third);
  ASSERT_TRUE(QFile::copy(inBackups(from), inBackups(base)));
  ASSERT_TRUE(QFile::copy(inBackups(analyticalFileName(from)), inBackups(analyticalFileName(base))));
  Json planned = Json::array();
  for (const QString& name : {base, analyticalFileName(base), metadataFileName(base)}) {
    planned.push_back(inBackups(name).toStdString());
  }
  writeFile(QDir(appDir()).filePath("backup_journal.json"), QByteArray::fromStdString(Json{{"files", planned}}.dump()));
  writeFile(inBackups(metadataFileName(base)), third.toJsonString().toUtf8());
  ASSERT_EQ(backupFiles().filter(".meta.json").size(), 3);

  ICloudBackupService nextStart(options());
  nextStart.removeLeftovers();
  EXPECT_EQ(backupFiles().filter(".meta.json"), (QStringList{metadataFileName(from), metadataFileName(base)}));
  EXPECT_EQ(backupFiles().size(), 6);
  EXPECT_FALSE(QFileInfo::exists(QDir(appDir()).filePath("backup_journal.json")));
}

}  // namespace
}  // namespace vadavuv::backup::testing
