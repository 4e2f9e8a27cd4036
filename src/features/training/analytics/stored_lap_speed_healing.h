#pragma once

#include "features/training/data/training_services.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// Earlier versions stored the laps of a Polar account export and of an Apple Health workout with
// their speeds in km/h, where a lap keeps m/s (as a FIT file's laps do; sessions and
// sub-sessions keep km/h): the laps table read them 3.6 times too fast. This puts such stored
// laps right once, at start. A lap is taken for km/h only by what its own row shows, so the
// step never divides a lap twice (a start cut off before its mark, or a lap stored since):
//   - Apple Health: the lap holds its sub-session's speed (both came from one km/h summary);
//   - Polar account export (a sub-session id "<session id>_<n>"): its pace was worked out as
//     60 over the km/h figure, so speed times pace reads 60 (and 60 / 3.6 in m/s), or the lap
//     holds its sub-session's speed (a lap made for the whole exercise or what its laps left).
// Needs the analytical store, where the step's mark is kept; without one it waits for a start
// that has it.
struct StoredLapSpeedHealing {
  bool ranBefore = false;  // marked done at an earlier start: nothing looked at
  int lapsHealed = 0;
};

StoredLapSpeedHealing healStoredLapSpeeds(db::Database& database, const TrainingServices& services);

}  // namespace vadavuv::training
