#pragma once

#include "features/planning/export/garmin_workout.h"

#include <QDialog>

namespace vadavuv::planning {

class PlanningLinkActions;

// One Garmin workout: description, sport, duration, distance, provider and step count.
class GarminWorkoutDetailsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit GarminWorkoutDetailsDialog(GarminWorkout workout, QWidget* parent = nullptr);
  // The rows shown, label and value ("Sport", "RUNNING").
  const std::vector<std::pair<QString, QString>>& rows() const { return rows_; }

 private:
  GarminWorkout workout_;
  std::vector<std::pair<QString, QString>> rows_;
};

// Asks before deleting a workout from Garmin; Delete closes first, then asks the planning state.
class GarminWorkoutDeleteConfirmationDialog : public QDialog {
  Q_OBJECT

 public:
  GarminWorkoutDeleteConfirmationDialog(GarminWorkout workout, PlanningLinkActions& actions, QWidget* parent = nullptr);
  QString messageText() const;
  void confirmDelete();

 private:
  GarminWorkout workout_;
  PlanningLinkActions& actions_;
};

}  // namespace vadavuv::planning
