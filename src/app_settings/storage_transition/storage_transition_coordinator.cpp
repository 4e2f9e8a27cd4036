/*
 * Prepares a move of the settings between the local folder and iCloud Drive. Each public operation
 * first resolves a pair of folders through the supplied settingsDirectory function, then runs the
 * configuration merge service on them, either to compare or to write. The analysis also gathers
 * metadata of the local database and the latest backup, and turns the two into a recommendation.
 * Exceptions from the folder check or the merge pass through to the caller.
 */
#include "app_settings/storage_transition/storage_transition_coordinator.h"

#include <QDir>

#include <stdexcept>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::settings {

SettingsModel StorageTransitionCoordinator::iCloudSettingsOf(const SettingsModel& settings) {
  SettingsChanges c;
  c.storageLocation = StorageLocation::iCloudDrive;
  c.backupLocation = BackupLocation::iCloud;
  return settings.copyWith(c);
}

std::pair<QString, QString> StorageTransitionCoordinator::folders(const SettingsModel& from,
                                                                  const SettingsModel& to) const {
  const QString source = sources_.settingsDirectory(from);
  const QString target = sources_.settingsDirectory(to);
  if (source.isEmpty() || target.isEmpty()) throw std::runtime_error("the settings folder is not available");
  // Cleaned paths are compared, so "/a/b/" and "/a/./b" count as one folder. Without this check a
  // folder would be merged into itself and rewritten while nothing moved.
  if (QDir::cleanPath(source) == QDir::cleanPath(target)) {
    throw std::runtime_error("both storage locations resolve to the same folder " + target.toStdString());
  }
  return {source, target};
}

StorageTransitionAnalysis StorageTransitionCoordinator::analyzeSwitchToICloud(const SettingsModel& settings) const {
  StorageTransitionAnalysis analysis;
  // The two metadata functions may be left unset, which reads as "no database" or "no backup".
  // settingsDirectory has no such check and must be set.
  if (sources_.localDatabaseMetadata) analysis.localDatabase = sources_.localDatabaseMetadata();
  if (sources_.latestBackupMetadata) analysis.latestICloudBackup = sources_.latestBackupMetadata();
  const auto [local, cloud] = folders(settings, iCloudSettingsOf(settings));
  // The merge service takes the target first, the reverse of the pair's source and target order;
  // swapping them would compare in the wrong direction.
  analysis.configConflicts = merge_.analyze(cloud, local).summaries;
  analysis.isICloudBackupNewer = isLatestICloudBackupNewerThanLocal(analysis.localDatabase, analysis.latestICloudBackup);
  // The database comparison alone decides; configuration conflicts are reported but do not change
  // the recommendation.
  analysis.recommendation = analysis.isICloudBackupNewer ? StorageTransitionRecommendation::restoreFromICloud
                                                         : StorageTransitionRecommendation::useLocalAndUpload;
  const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
  getLogger().info(QStringLiteral("Storage transition analysis complete: localDb=") + flag(analysis.localDatabase.has_value()) +
                   QStringLiteral(", iCloudBackup=") + flag(analysis.latestICloudBackup.has_value()) +
                   QStringLiteral(", backupNewer=") + flag(analysis.isICloudBackupNewer) +
                   QStringLiteral(", configConflicts=") + QString::number(analysis.totalConflictCount()) +
                   QStringLiteral(", recommendation=") + toString(analysis.recommendation));
  return analysis;
}

StorageTransitionConfigMergeResult StorageTransitionCoordinator::mergeLocalConfigIntoICloud(
    const SettingsModel& settings) const {
  const auto [local, cloud] = folders(settings, iCloudSettingsOf(settings));
  const auto result = merge_.mergeLocalIntoICloud(cloud, local);
  getLogger().info(QStringLiteral("Merged local config into iCloud settings directory: conflicts=") +
                   QString::number(result.totalConflictCount()));
  return result;
}

StorageTransitionConfigMergeResult StorageTransitionCoordinator::mergeICloudConfigIntoLocal(
    const SettingsModel& current, const SettingsModel& local) const {
  // Here the drive is the source and the local folder the target, so the drive's records win ties,
  // although the merge method's name speaks of the other direction.
  const auto [cloud, target] = folders(current, local);
  const auto result = merge_.mergeLocalIntoICloud(target, cloud);
  getLogger().info(QStringLiteral("Merged iCloud config into the local settings directory: conflicts=") +
                   QString::number(result.totalConflictCount()));
  return result;
}

}  // namespace vadavuv::settings
