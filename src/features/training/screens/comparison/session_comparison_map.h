#pragma once

#include "utils/json.h"

namespace vadavuv::training {

struct TrainingSession;

// The map form of one compared session that the comparison chart reads: "id",
// "training.integration", integration + ".training.type" and ".training.start_time" (ms since
// the epoch), and per sample variable (hr, speed, power, cadence, altitude, distance)
// integration + ".training." + variable + "_samples": [{"time": ms as decimal text, "value"}].
// Times are true instants: a loaded session's wall-clock shift is taken off again.
Json comparisonSessionMap(const TrainingSession& session);

}  // namespace vadavuv::training
