#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "utils/date_time.h"

namespace vadavuv::settings {

// The configuration kinds compared when storage moves, in the order they are handled and shown.
enum class StorageTransitionConfigType {
  dashboards,
  customMetrics,
  filters,
  customScripts,
  trainingTemplates,
  plannedSessions,
  savedViews,
  athleteSettings,
  planningSettings,
};

const std::vector<StorageTransitionConfigType>& allStorageTransitionConfigTypes();
// "StorageTransitionConfigType.dashboards" and the like.
QString toString(StorageTransitionConfigType type);

struct StorageTransitionConfigConflictSummary {
  StorageTransitionConfigType type = StorageTransitionConfigType::dashboards;
  // Records on both sides whose content differs.
  int conflictCount = 0;
};

struct StorageTransitionConfigMergeResult {
  std::vector<StorageTransitionConfigConflictSummary> summaries;
  int totalConflictCount() const;
};

enum class StorageTransitionRecommendation { restoreFromICloud, useLocalAndUpload };
enum class StorageTransitionAction { useLocalAndUpload, restoreFromICloud, decideLater };
// "StorageTransitionRecommendation.useLocalAndUpload", "StorageTransitionAction.decideLater".
QString toString(StorageTransitionRecommendation value);
QString toString(StorageTransitionAction value);

// One database copy as the transition sees it: the live file or a backup's metadata.
struct TransitionDatabaseMetadata {
  QString deviceId;
  std::optional<QString> deviceName;
  DateTime timestamp;
  QString dbChecksum;
  qint64 dbSizeBytes = 0;
  std::optional<qint64> duckDbSizeBytes;
};

struct StorageTransitionAnalysis {
  std::optional<TransitionDatabaseMetadata> localDatabase;
  std::optional<TransitionDatabaseMetadata> latestICloudBackup;
  bool isICloudBackupNewer = false;
  StorageTransitionRecommendation recommendation = StorageTransitionRecommendation::useLocalAndUpload;
  std::vector<StorageTransitionConfigConflictSummary> configConflicts;
  int totalConflictCount() const;
};

// No backup: false; a backup and no local database: true; otherwise a later backup with another
// checksum made by another device.
bool isLatestICloudBackupNewerThanLocal(const std::optional<TransitionDatabaseMetadata>& local,
                                        const std::optional<TransitionDatabaseMetadata>& backup);

}  // namespace vadavuv::settings
