/*
 * Holds a removal by workout id that just logs a warning and reports failure, and the notifier's
 * construction and teardown.
 */
#include "integrations/apple_workout_kit/apple_workout_kit_notifier.h"
#include "integrations/apple_workout_kit/apple_workout_scheduler_client.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

bool AppleWorkoutSchedulerClient::remove(const QString&) const {
  getLogger().warning(QStringLiteral("remove(workoutId) is deprecated and will always return false. Use "
                                     "removeByScheduledDate(DateTime) instead."));
  return false;
}

AppleWorkoutKitNotifier::AppleWorkoutKitNotifier(std::shared_ptr<SyncWorkoutToAppleWatchUseCase> sync,
                                                 std::shared_ptr<ScheduleWorkoutForAppleWatchUseCase> schedule,
                                                 QObject* parent)
    : QObject(parent), sync_(std::move(sync)), schedule_(std::move(schedule)) {}

// State is cleared while listeners are still connected. The disconnect then ends connections from
// this object's signals, not those where it is the receiver.
void AppleWorkoutKitNotifier::dispose() {
  syncStatus_.clear();
  uiState_.clear();
  disconnect(this, nullptr, nullptr, nullptr);
}

}  // namespace vadavuv::integrations
