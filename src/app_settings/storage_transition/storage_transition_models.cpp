/*
 * Supplies the fixed list of configuration kinds, the log names of the enums, the conflict totals
 * and the rule that decides whether a cloud backup counts as newer than the local database. The
 * functions keep no changing state.
 */
#include "app_settings/storage_transition/storage_transition_models.h"

namespace vadavuv::settings {

const std::vector<StorageTransitionConfigType>& allStorageTransitionConfigTypes() {
  // Built once and returned by reference, so callers may hold on to it. The order sets the order
  // of merging and of the summaries.
  static const std::vector<StorageTransitionConfigType> types{
      StorageTransitionConfigType::dashboards,        StorageTransitionConfigType::customMetrics,
      StorageTransitionConfigType::filters,           StorageTransitionConfigType::customScripts,
      StorageTransitionConfigType::trainingTemplates, StorageTransitionConfigType::plannedSessions,
      StorageTransitionConfigType::savedViews,        StorageTransitionConfigType::athleteSettings,
      StorageTransitionConfigType::planningSettings};
  return types;
}

QString toString(StorageTransitionConfigType type) {
  // Indexed by the enum's numeric value, so the names must follow the declaration order:
  // plannedSessions is 5 and finds the sixth name. A kind added to the enum needs its name at the
  // same place.
  static const char* const names[] = {"dashboards",        "customMetrics",   "filters",
                                      "customScripts",     "trainingTemplates", "plannedSessions",
                                      "savedViews",        "athleteSettings", "planningSettings"};
  return QStringLiteral("StorageTransitionConfigType.") + QString::fromLatin1(names[static_cast<int>(type)]);
}

QString toString(StorageTransitionRecommendation value) {
  return value == StorageTransitionRecommendation::restoreFromICloud
             ? QStringLiteral("StorageTransitionRecommendation.restoreFromICloud")
             : QStringLiteral("StorageTransitionRecommendation.useLocalAndUpload");
}

QString toString(StorageTransitionAction value) {
  switch (value) {
    case StorageTransitionAction::useLocalAndUpload: return QStringLiteral("StorageTransitionAction.useLocalAndUpload");
    case StorageTransitionAction::restoreFromICloud: return QStringLiteral("StorageTransitionAction.restoreFromICloud");
    // Leaves the switch for the return below it, so the function has a result on every path.
    case StorageTransitionAction::decideLater: break;
  }
  return QStringLiteral("StorageTransitionAction.decideLater");
}

namespace {
int sum(const std::vector<StorageTransitionConfigConflictSummary>& summaries) {
  int total = 0;
  for (const auto& s : summaries) total += s.conflictCount;
  return total;
}
}  // namespace

int StorageTransitionConfigMergeResult::totalConflictCount() const { return sum(summaries); }
int StorageTransitionAnalysis::totalConflictCount() const { return sum(configConflicts); }

bool isLatestICloudBackupNewerThanLocal(const std::optional<TransitionDatabaseMetadata>& local,
                                        const std::optional<TransitionDatabaseMetadata>& backup) {
  // The two presence checks must come first, as the comparison below reads both values.
  if (!backup) return false;
  if (!local) return true;
  // All three conditions must hold. A backup from 12:00 by device B against a local copy from
  // 11:00 by device A is newer if the checksums differ; the same backup made by device A is not,
  // however late it is.
  return backup->timestamp.isAfter(local->timestamp) && backup->dbChecksum != local->dbChecksum &&
         backup->deviceId != local->deviceId;
}

}  // namespace vadavuv::settings
