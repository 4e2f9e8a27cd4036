#pragma once

#include "features/training/model/session_model.h"

namespace vadavuv::training {

// A copy of a session in miles, for display and for map forms given in the athlete's unit; the
// model itself always keeps the stored units. Distances and the distance series become miles
// ("mi"), session, sub-session and sample speeds mph, a lap's own m/s speeds mph, paces min/mi.
// Zone times stay as they are.
TrainingSession sessionInMiles(const TrainingSession& session);

}  // namespace vadavuv::training
