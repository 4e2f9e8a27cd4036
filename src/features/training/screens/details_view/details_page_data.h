#pragma once

#include "features/training/model/sample_series.h"
#include "utils/date_time.h"

#include <QStringList>

#include <optional>

namespace vadavuv::training {

struct TrainingSession;

// The sample variables some lap carries, in the graph's order: "hr", "speed", "pace", "power",
// "cadence", "distance", "altitude".
QStringList computeAvailableMetrics(const TrainingSession& session);

// The map position for a hover time: the first position sample (laps in flattened order) less
// than 5 whole seconds from it; the first match wins, not the nearest.
std::optional<Position> findPositionAtTime(const DateTime& time, const TrainingSession& session);

}  // namespace vadavuv::training
