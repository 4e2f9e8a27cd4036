#pragma once

#include "features/training/data/training_services.h"
#include "features/training/load/training_load_calculator.h"

#include <QString>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// Earlier versions took a FIT session's sport from its profile name ("Road", "Indoor", a user's
// own text) and stored a lap's sport as the bare FIT number ("2"). This puts stored sessions
// right once, at start: where a session's laps hold the FIT number, its sub-sessions, laps and
// session take the sport's name; best efforts move to the sport their session now names (or are
// worked out again from the samples for a multisport session), and sessions whose load was scored
// under another sport are scored again. Sessions whose laps kept no sport number keep their
// stored sport: nothing stored says what the file's sport was.
//
// Safe to cut off anywhere: the sessions still to score are recorded in the analytical store
// before the relational rows change, each scored session leaves that list in the transaction
// that writes its samples, and the whole step is marked done only at its end. Needs the
// analytical store; without one it waits for a start that has it.
struct StoredSportHealing {
  bool ranBefore = false;     // marked done at an earlier start: nothing looked at
  int sessionsRetyped = 0;    // sessions whose session, sub-session or lap types changed
  int bestEffortsMoved = 0;   // single-sport sessions whose best efforts took their sport's key
  int sessionsRescored = 0;   // sessions whose load series (and, for multisport, best efforts) were worked out again
};

StoredSportHealing healStoredSessionSports(db::Database& database, const TrainingServices& services,
                                           const LoadSettings& settings);

}  // namespace vadavuv::training
