#pragma once

#include "features/training/data/training_services.h"
#include "features/training/load/training_load_calculator.h"

#include <QString>

#include <atomic>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// Earlier versions took a FIT session's sport from its profile name ("Road", "Indoor", a user's
// own text) and stored a lap's sport as the bare FIT number ("2"). This puts stored sessions
// right once, at start: where a session's laps hold the FIT number, its sub-sessions, laps and
// session take the sport's name, and best efforts move to the sport their session now names.
// Sessions whose load was scored under another sport (and multisport sessions, whose legs may
// have shared one best-effort key) are recorded for rescoreRecordedSessions. Sessions whose laps
// kept no sport number keep their stored sport: nothing stored says what the file's sport was.
//
// Safe to cut off anywhere: the sessions to score are recorded in the analytical store before
// the relational rows change (in one transaction), and the step is marked done only after both.
// Needs the analytical store; without one it waits for a start that has it.
struct StoredSportHealing {
  bool ranBefore = false;     // marked done at an earlier start: nothing looked at
  int sessionsRetyped = 0;    // sessions whose session, sub-session or lap types changed
  int bestEffortsMoved = 0;   // single-sport sessions whose best efforts took their sport's key
  int sessionsToRescore = 0;  // recorded for rescoreRecordedSessions
};

StoredSportHealing healStoredSessionSports(db::Database& database, const TrainingServices& services);

// Scores the recorded sessions' load again as a save now scores it (and works a multisport
// session's best efforts out again from its samples), a batch at a time: each batch's scores and
// its leaving the record commit together, so a start cut off goes on where it stopped. Stops
// between batches once `stop` is set. Returns how many sessions were scored.
int rescoreRecordedSessions(db::Database& database, const TrainingServices& services, const LoadSettings& settings,
                            const std::atomic<bool>* stop = nullptr);

}  // namespace vadavuv::training
