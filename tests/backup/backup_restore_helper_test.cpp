#include "backup/backup_restore_helper.h"

#include "backup_fixture.h"
#include "backup/icloud_backup_service.h"
#include "l10n/app_localizations.h"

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

// In Finnish the sizes take the decimal comma and Finnish units, a backup's time its Finnish form,
// and the service's refusals (made in English for the log) read Finnish with their times; other
// reasons stay as they are. English is unchanged.
TEST(UnifiedBackupMetadata, SizesTimesAndRefusalsInFinnish) {
  const DateTime at = DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 27), QTime(9, 5)));
  const QString refusal =
      QStringLiteral("This backup is dated 2026-12-28 09:05, after this device's clock (2026-12-27 09:05); it is not restored");
  EXPECT_EQ(shownBackupDateText(at), "2026-12-27 09:05");
  EXPECT_EQ(shownRestoreError(refusal), refusal);
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  UnifiedBackupMetadata m;
  m.sizeBytes = 1536;
  EXPECT_EQ(m.formattedSize(), "1,5 kt");
  m.sizeBytes = 3 * 1048576 / 2;
  EXPECT_EQ(m.formattedSize(), "1,5 Mt");
  m.timestamp = at;
  EXPECT_EQ(m.formattedTimestamp(), "27.12.2026 klo 9.05");
  EXPECT_EQ(shownRestoreError(refusal),
            "Tämän varmuuskopion aika on 28.12.2026 klo 9.05, myöhemmin kuin tämän laitteen kello (27.12.2026 klo 9.05); "
            "sitä ei palauteta");
  EXPECT_EQ(shownRestoreError(kNewerBackupRefusal), "Tämä varmuuskopio on tehty Vadavuvin uudemmalla versiolla");
  EXPECT_EQ(shownRestoreError("cannot read /x"), "cannot read /x");
  l10n::AppLocalizations::clearCurrent();
}

using Helper = BackupFixture;

TEST_F(Helper, TheNewestIsOfferedAndTheShownDeviceIsTheOneStaged) {
  ASSERT_TRUE(service_->backupDatabaseToICloud());
  // A second backup with the same time from another machine.
  auto list = service_->listBackups();
  ASSERT_EQ(list.size(), 1u);
  ICloudBackupMetadata other = list.front();
  other.deviceId = "device-2";
  // Under a name of its own (the listing reads backups' names only), its time unchanged.
  const QString base = backupFileName(other.timestamp.plusSeconds(1));
  QFile meta(QDir(backupsDir()).filePath(metadataFileName(base)));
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
