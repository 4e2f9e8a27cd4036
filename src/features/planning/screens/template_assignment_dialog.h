/*
 * Declares a dialog whose whole input is a chosen template, a date with time and an optional
 * existing session. setTime and selectTemplate change the first two, from the controls or from
 * code, and scheduleSession stores the result.
 */
#pragma once

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <optional>

class QListWidget;
class QWidget;

namespace vadavuv::ui {
class VadavuvButton;
class VadavuvTimeField;
}  // namespace vadavuv::ui

namespace vadavuv::planning {

class PlanningState;

// Puts a template on the calendar at a time of the given day, or (with an existing session)
// moves that session to another time of its day.
class TemplateAssignmentDialog : public QDialog {
  Q_OBJECT

 public:
  TemplateAssignmentDialog(const QDateTime& initial, PlanningState& planning,
                           std::optional<TrainingSessionTemplate> fixedTemplate,
                           std::optional<PlannedTrainingSession> existing, std::function<void()> onComplete,
                           QWidget* parent = nullptr);

  QString descriptionText() const;
  QDateTime selectedDateTime() const { return selectedDateTime_; }
  bool isEditMode() const { return existing_.has_value(); }
  ui::VadavuvTimeField* timeField() const { return timeField_; }
  QListWidget* templateList() const { return list_; }
  void setTime(const QTime& time);
  void selectTemplate(int index);
  void scheduleSession();

  int exec() override;

 private:
  // Held by reference, so the planning state must outlive the dialog.
  PlanningState& planning_;
  std::optional<TrainingSessionTemplate> selected_;
  // Its presence alone decides between updating a session and creating one.
  std::optional<PlannedTrainingSession> existing_;
  std::function<void()> onComplete_;
  // The day is fixed at construction; later changes touch the time, in whole minutes.
  QDateTime selectedDateTime_;
  bool saving_ = false;
  ui::VadavuvTimeField* timeField_ = nullptr;
  // Stays null when the template was fixed at construction, so callers of templateList() must
  // check it.
  QListWidget* list_ = nullptr;
  ui::VadavuvButton* schedule_ = nullptr;
  QWidget* description_ = nullptr;
};

}  // namespace vadavuv::planning
