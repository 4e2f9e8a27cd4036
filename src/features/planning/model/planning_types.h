#pragma once

#include "features/planning/session_links/session_link_type.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadavuv::planning {

// The sport of a planned session's template, in its declaration order.
enum class WorkoutType { swim, bike, run, xTrain, mtb, strength, xcSki, rowing, walk, other };

// A performed session linked to the planned session it fulfils.
struct SessionLink {
  QString id;
  QString plannedSessionId;
  QString trainingSessionId;
  SessionLinkType linkType = SessionLinkType::manual;
  QDateTime createdDate;
  std::optional<QString> notes;
};

// A template scheduled on a date.
struct PlannedTrainingSession {
  QString id;
  QString templateId;
  QDateTime scheduledDate;
};

struct TrainingSessionTemplate {
  QString id;
  QString title;
  WorkoutType workoutType = WorkoutType::other;
  Json structure = Json::array();  // the workout steps
};

}  // namespace vadavuv::planning
