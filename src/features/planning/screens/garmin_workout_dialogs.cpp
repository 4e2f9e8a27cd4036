/*
 * Builds two dialogs for a single Garmin workout: one lists its details, the other asks before
 * deleting it. Both are laid out completely in their constructors and keep their own copy of the
 * workout, so the caller's list may change while they are open. The confirmation dialog passes the
 * workout's id on to PlanningLinkActions, which it holds by reference, so that object must outlive
 * the dialog.
 */
#include "features/planning/screens/garmin_workout_dialogs.h"

#include "features/planning/screens/planning_dialog_size.h"
#include "features/planning/usecases/planning_link_actions.h"
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::planning {

using l10n::CommonText;
using l10n::PlanningText;
using l10n::uiText;

// The body reads `workout_` throughout, because the parameter has already been moved from.
GarminWorkoutDetailsDialog::GarminWorkoutDetailsDialog(GarminWorkout workout, QWidget* parent)
    : QDialog(parent), workout_(std::move(workout)) {
  setObjectName(QStringLiteral("garminWorkoutDetailsDialog"));
  setWindowTitle(workout_.workoutName);
  setMaximumWidth(planningDialogMaxWidth(parent));
  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel(workout_.workoutName, this);
  title->setObjectName(QStringLiteral("garminWorkoutTitle"));
  title->setWordWrap(true);
  title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:600;"));
  column->addWidget(title);
  // A missing and an empty description are treated alike: label and spacing are both left out, so
  // no gap shows above the rows.
  if (workout_.description && !workout_.description->isEmpty()) {
    auto* d = new QLabel(*workout_.description, this);
    // Without this QLabel guesses the format from the content, and a description with tags in it
    // could be shown as rich text.
    d->setTextFormat(Qt::PlainText);
    d->setObjectName(QStringLiteral("garminWorkoutDescription"));
    d->setWordWrap(true);
    column->addWidget(d);
    column->addSpacing(16);
  }
  // Filled before the grid, which is built from this list; rows() returns the same entries.
  // Without a provider its row is left out and the step count moves up from fifth to fourth place.
  rows_.emplace_back(uiText(PlanningText::garminWorkoutSport), workout_.sport);
  rows_.emplace_back(uiText(PlanningText::garminWorkoutDuration), workout_.formattedDuration());
  rows_.emplace_back(uiText(PlanningText::garminWorkoutDistance), workout_.formattedDistance());
  if (workout_.workoutProvider) rows_.emplace_back(uiText(PlanningText::garminWorkoutProvider), *workout_.workoutProvider);
  rows_.emplace_back(uiText(PlanningText::garminWorkoutSteps), l10n::formatGrouped(workout_.totalStepCount()));
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    // Bold markup and colon are added for display only: the entry "Sport" appears as "Sport:",
    // while rows() keeps the bare label.
    auto* label = new QLabel(QStringLiteral("<b>%1:</b>").arg(rows_[static_cast<std::size_t>(i)].first), this);
    label->setFixedWidth(80);
    grid->addWidget(label, i, 0);
    auto* value = new QLabel(rows_[static_cast<std::size_t>(i)].second, this);
    value->setWordWrap(true);
    grid->addWidget(value, i, 1);
  }
  // The grid was created without a parent; adding it here gives it to the column.
  column->addLayout(grid);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* close = new ui::VadavuvOutlinedButton(uiText(PlanningText::garminWorkoutClose), this);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setOnPressed([this] { accept(); });
  actions->addWidget(close);
  column->addLayout(actions);
}

GarminWorkoutDeleteConfirmationDialog::GarminWorkoutDeleteConfirmationDialog(GarminWorkout workout,
                                                                             PlanningLinkActions& actions,
                                                                             QWidget* parent)
    : QDialog(parent), workout_(std::move(workout)), actions_(actions) {
  setObjectName(QStringLiteral("garminWorkoutDeleteDialog"));
  setWindowTitle(uiText(PlanningText::garminWorkoutDeleteTitle));
  setMaximumWidth(planningDialogMaxWidth(parent));
  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel(uiText(PlanningText::garminWorkoutDeleteTitle), this);
  title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:600;"));
  column->addWidget(title);
  // messageText() reads `workout_`, which the initialiser list has set by now.
  auto* message = new QLabel(messageText(), this);
  message->setWordWrap(true);
  column->addWidget(message);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* cancel = new ui::VadavuvOutlinedButton(uiText(CommonText::cancelLabel), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setOnPressed([this] { reject(); });
  row->addWidget(cancel);
  auto* del = new ui::VadavuvButton(uiText(PlanningText::garminWorkoutDelete), this);
  del->setObjectName(QStringLiteral("deleteButton"));
  // The value is read as AARRGGBB: alpha FF is opaque, then red E5 (229), green 35 (53) and blue
  // 35 (53).
  del->setBackgroundColor(QColor::fromRgba(0xFFE53935));
  // A listed workout without an id cannot be deleted: the button is off.
  del->setEnabledInput(workout_.workoutId.has_value());
  del->setOnPressed([this] { confirmDelete(); });
  row->addWidget(del);
  column->addLayout(row);
}

// The translated question needs a place marker such as %1, which the workout's name replaces.
QString GarminWorkoutDeleteConfirmationDialog::messageText() const {
  return uiText(PlanningText::garminWorkoutDeleteQuestion).arg(workout_.workoutName);
}

// Public, so it can be called without the button; with no id it returns at once and the dialog
// stays open.
void GarminWorkoutDeleteConfirmationDialog::confirmDelete() {
  if (!workout_.workoutId) return;
  const auto id = *workout_.workoutId;
  // Under exec(), accept() hides the dialog and ends its loop, but exec() returns only after this
  // function has finished. A dialog on the caller's stack is therefore still alive when `actions_`
  // is used below.
  accept();
  actions_.deleteGarminWorkout(id);
}

}  // namespace vadavuv::planning

#include "moc_garmin_workout_dialogs.cpp"
