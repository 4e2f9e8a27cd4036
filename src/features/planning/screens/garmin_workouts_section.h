#pragma once

#include "features/planning/export/garmin_workout.h"

#include <QWidget>

#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vadavuv::planning {

class PlanningState;

// The workouts of the user's Garmin Connect account, under the templates while Garmin is
// connected: each one's name, sport and length, and a menu of "View Details" and, for the
// workouts this app sent, "Delete". Loaded once when first shown; the header's button reloads.
class GarminWorkoutsSection : public QWidget {
  Q_OBJECT

 public:
  explicit GarminWorkoutsSection(PlanningState* planning, QWidget* parent = nullptr);
  void refreshFromState();
  // The menu of one workout's row, below `at`.
  void showWorkoutMenu(QWidget* at, const GarminWorkout& workout);

 private:
  void rebuildRows();
  PlanningState* planning_;
  QLabel* status_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  std::vector<GarminWorkout> shown_;
  bool requested_ = false;
};

}  // namespace vadavuv::planning
