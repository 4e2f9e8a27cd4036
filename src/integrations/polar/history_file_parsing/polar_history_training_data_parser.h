#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "features/training/model/session_model.h"
#include "utils/json.h"

namespace vadavuv::integrations::polar {

// One training-session file of a Polar account export as a session with a sub-session per
// exercise, laps and their sample series. Nothing for a session outside the range; throws
// std::invalid_argument for a structural fault.
class PolarHistoryTrainingDataParser {
 public:
  static std::optional<training::TrainingSession> parseTrainingSessionFile(const Json& session, const QString& filePath,
                                                                           const std::optional<QDateTime>& startDate = {},
                                                                           const std::optional<QDateTime>& endDate = {});
  static bool isSampleDuringLap(const DateTime& time, const training::Lap& lap);
};

}  // namespace vadavuv::integrations::polar
