#pragma once

// The Apple Watch side of planning: the watch cannot be reached from this system yet, so these
// pieces are registered but send nothing. Callers treat the watch as unavailable and skip it.
#include <QObject>
#include <QString>

#include <map>
#include <memory>

namespace vadavuv::integrations {

class ScheduleWorkoutForAppleWatchUseCase;
class SyncWorkoutToAppleWatchUseCase;

struct WorkoutSyncStatus {};
struct WorkoutSyncUiState {};

// The per-workout watch state, empty until the watch can be reached.
class AppleWorkoutKitNotifier : public QObject {
  Q_OBJECT

 public:
  AppleWorkoutKitNotifier(std::shared_ptr<SyncWorkoutToAppleWatchUseCase> sync,
                          std::shared_ptr<ScheduleWorkoutForAppleWatchUseCase> schedule, QObject* parent = nullptr);

  const std::map<QString, WorkoutSyncStatus>& syncStatus() const { return syncStatus_; }

  // Clears both maps, then lets go of every listener.
  void dispose();

 Q_SIGNALS:
  void changed();

 private:
  std::shared_ptr<SyncWorkoutToAppleWatchUseCase> sync_;
  std::shared_ptr<ScheduleWorkoutForAppleWatchUseCase> schedule_;
  std::map<QString, WorkoutSyncStatus> syncStatus_;
  std::map<QString, WorkoutSyncUiState> uiState_;
};

}  // namespace vadavuv::integrations
