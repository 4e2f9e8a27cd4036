#pragma once

#include "features/training/data/training_services.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// Earlier versions took a session's best efforts as plain means of its samples (no window with a
// gap over 2 s, so a smart-recorded ride kept a single point), its normalized power over samples
// rather than seconds, and gave a record on the boundary of two laps to the earlier one (a
// triathlon's bike leg lost its first sample to T1). This records, once, every stored session
// with power samples for rescoreRecordedSessions (stored_sport_healing.h), which works its best
// efforts and its load out again from its stored samples as a save now does; zone times and lap
// figures are worked out when a session is loaded, and need nothing stored.
//
// Needs the analytical store; without one it waits for a start that has it. The sessions and the
// step's mark are written in one transaction, so a start cut off records all or nothing.
struct StoredAnalysisHealing {
  bool ranBefore = false;     // marked done at an earlier start: nothing looked at
  int sessionsToRescore = 0;  // recorded for rescoreRecordedSessions
};

StoredAnalysisHealing healStoredSessionAnalyses(const TrainingServices& services);

}  // namespace vadavuv::training
