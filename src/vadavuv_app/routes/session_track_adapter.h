#pragma once

#include "features/routes/data/session_track.h"

namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::app {

// The session's laps as the route code reads them (positions, heart rate, speed in km/h, power,
// cadence, altitude), in the session's own sub-session and lap order; the sport type in the
// lower case the session row keeps.
routes::SessionTrack toSessionTrack(const training::TrainingSession& session);

}  // namespace vadavuv::app
