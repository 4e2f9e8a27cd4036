#include "backup/backup_restore_helper.h"

#include "backup_fixture.h"

namespace vadavuv::backup::testing {
namespace {

TEST(UnifiedBackupMetadata, SizesAtTheUnitBorders) {
  const std::pair<qint64, const char*> cases[] = {
      {1023, "1023 B"}, {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048575, "1024.0 KB"}, {1048576, "1.0 MB"}};
  for (const auto& [bytes, text] : cases) {
    UnifiedBackupMetadata m;
    m.sizeBytes = bytes;
    EXPECT_EQ(m.formattedSize(), text) << bytes;
  }
}

using Helper = BackupFixture;

TEST_F(Helper, TheNewestIsOfferedAndTheShownDeviceIsTheOneStaged) {
  ASSERT_TRUE(service_->backupDatabaseToICloud());
  // A second backup with the same time from another machine.
  auto list = service_->listBackups();
  ASSERT_EQ(list.size(), 1u);
  ICloudBackupMetadata other = list.front();
  other.deviceId = "device-2";
  const QString base = backupFileName(other.timestamp);
  QFile meta(QDir(backupsDir()).filePath("copy-" + metadataFileName(base)));
  ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
  meta.write(other.toJsonString().toUtf8());
  meta.close();

  BackupRestoreHelper helper(std::shared_ptr<ICloudBackupService>(service_.get(), [](ICloudBackupService*) {}));
  EXPECT_TRUE(helper.getBackups(RestoreLocation::hostedCloud).empty());
  auto latest = helper.getLatestBackup(RestoreLocation::iCloud);
  ASSERT_TRUE(latest);
  UnifiedBackupMetadata shown = *latest;
  shown.deviceId = "device-2";
  EXPECT_TRUE(helper.restoreBackup(shown));
  QFile staged(QDir(service_->stagingFolder()).filePath("restore.meta.json"));
  ASSERT_TRUE(staged.open(QIODevice::ReadOnly));
  EXPECT_EQ(ICloudBackupMetadata::fromJsonText(staged.readAll())->deviceId, "device-2");

  UnifiedBackupMetadata gone = shown;
  gone.id = "1999-01-01T00:00:00.000";
  EXPECT_THROW(helper.restoreBackup(gone), std::runtime_error);
}

}  // namespace
}  // namespace vadavuv::backup::testing
