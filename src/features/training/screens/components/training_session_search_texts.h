#pragma once

#include "utils/json.h"
#include "utils/date_time.h"

#include <QString>

#include <optional>

namespace vadavuv::training {

struct TrainingSession;

// One training hit of the generic search.
struct TrainingSessionSearchResult {
  QString id;
  QString type;
  double distance = 0.0;
  qint64 duration = 0;  // seconds
  std::optional<qint64> avgHeartRate;
  QString integration;
  std::optional<DateTime> startTime;
  Json tags = Json::array();

  static TrainingSessionSearchResult fromMap(const Json& row);
};

// "RUNNING - 2024-05-01 07:30 (10.2km)": the start on the local clock.
QString sessionDisplayText(const TrainingSession& session);
// The same for a hit, "Unknown time" without a start.
QString searchResultDisplayText(const TrainingSessionSearchResult& result);
// "Duration: 42min | garmin", empty without a start.
QString searchResultSubtitle(const TrainingSessionSearchResult& result);

}  // namespace vadavuv::training
