/*
 * Shows the service's backups in the form the restore screens use and hands a chosen one back to
 * the service for staging. A listed entry does not carry the full metadata, so restoring lists the
 * backups again and finds the original by its time text and device. Without a service the list is
 * empty, while a restore throws.
 */
#include "backup/backup_restore_helper.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>

#include "backup/icloud_backup_service.h"
#include "l10n/number_format.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::backup {

UnifiedBackupMetadata UnifiedBackupMetadata::fromICloud(const ICloudBackupMetadata& m) {
  UnifiedBackupMetadata u;
  // This text is the key restoreBackup searches by, so both places must format the time in the
  // same way. Two devices can share it, which is why deviceId is kept too.
  u.id = m.timestamp.toIso8601String();
  u.timestamp = m.timestamp;
  // The size shown covers both databases; a backup without an analytical copy adds nothing for it.
  u.sizeBytes = m.dbSizeBytes + m.duckDbSizeBytes.value_or(0);
  u.deviceName = m.deviceName;
  u.location = RestoreLocation::iCloud;
  u.deviceId = m.deviceId;
  return u;
}

QString UnifiedBackupMetadata::formattedSize() const {
  using l10n::SettingsText;
  // Each limit belongs to the larger unit: 1023 stays in bytes, 1536 shows as 1.5 kilobytes, and
  // 1048576 is the first size shown in megabytes.
  if (sizeBytes < 1024) return l10n::uiText(SettingsText::backupSizeBytes).arg(sizeBytes);
  if (sizeBytes < 1024 * 1024) {
    return l10n::uiText(SettingsText::backupSizeKilobytes).arg(l10n::formatFixed(static_cast<double>(sizeBytes) / 1024.0, 1));
  }
  return l10n::uiText(SettingsText::backupSizeMegabytes).arg(l10n::formatFixed(static_cast<double>(sizeBytes) / (1024.0 * 1024.0), 1));
}

QString UnifiedBackupMetadata::formattedTimestamp() const { return shownBackupDateText(timestamp); }

BackupRestoreHelper::BackupRestoreHelper(std::shared_ptr<ICloudBackupService> service) : service_(std::move(service)) {}

std::vector<UnifiedBackupMetadata> BackupRestoreHelper::getBackups(RestoreLocation location) const {
  std::vector<UnifiedBackupMetadata> list;
  if (location != RestoreLocation::iCloud || !service_) return list;
  for (const auto& m : service_->listBackups()) list.push_back(UnifiedBackupMetadata::fromICloud(m));
  // Newest first, which getLatestBackup relies on when it takes the front. Backups with equal
  // times keep the service's order.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.timestamp.isAfter(b.timestamp); });
  return list;
}

std::optional<UnifiedBackupMetadata> BackupRestoreHelper::getLatestBackup(RestoreLocation location) const {
  auto list = getBackups(location);
  if (list.empty()) return std::nullopt;
  return list.front();
}

bool BackupRestoreHelper::restoreBackup(const UnifiedBackupMetadata& backup, bool switchesStorage) const {
  if (!service_) throw std::runtime_error("No iCloud backups available");
  const auto list = service_->listBackups();
  if (list.empty()) {
    getLogger().error(QStringLiteral("No iCloud backups found when attempting restore"));
    throw std::runtime_error("No iCloud backups available");
  }
  const auto sameTime = [&](const ICloudBackupMetadata& m) { return m.timestamp.toIso8601String() == backup.id; };
  // Time and device together are tried first, so that of two devices' backups made at the same
  // moment the chosen one is restored.
  auto picked = std::find_if(list.begin(), list.end(),
                             [&](const auto& m) { return sameTime(m) && m.deviceId == backup.deviceId; });
  if (picked == list.end()) {
    // With no match on the device the time alone decides. One match is taken quietly, several are
    // logged and the first in the service's order wins, and none means the backup has left the
    // list.
    const auto matches = std::count_if(list.begin(), list.end(), sameTime);
    if (matches == 0) {
      throw std::runtime_error(
          ("Backup not found: timestamp " + backup.id + " not found in available backups").toStdString());
    }
    if (matches > 1) {
      getLogger().warning(QStringLiteral("Multiple backups found with same timestamp ") + backup.id +
                          QStringLiteral(", using first match"));
    }
    picked = std::find_if(list.begin(), list.end(), sameTime);
  }
  getLogger().info(QStringLiteral("Restoring iCloud backup: ") + backup.id + QStringLiteral(" from device ") + picked->deviceId);
  return service_->stageRestore(*picked, switchesStorage);
}

QString BackupRestoreHelper::lastError() const { return service_ ? service_->lastError() : QString(); }

}  // namespace vadavuv::backup
