#pragma once

#include "features/training/data/training_services.h"

#include "features/training/data/queries/joined_session_read.h"
#include "features/training/model/session_model.h"
#include "features/training/model/session_model_mapper.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// The sample-series names callers may ask for, in their fixed order.
const QStringList& allowedSampleSeriesNames();
// Raises std::invalid_argument "Invalid sample column: <name>" for the first name outside them.
void checkSampleSeriesNames(const QStringList& names);

// Builds every grouped session with the athlete settings' zones and unit; a session whose row
// cannot be built is logged and left out. samples may be null.
std::vector<TrainingSession> buildJoinedSessions(const TrainingServices& services, const JoinedSessions& joined,
                                                 const SamplesBySession* samples);

// Every session, newest first, with every sample series (the names are only checked, before any
// read). A failed sample read is printed and the sessions come back without samples.
std::function<std::vector<TrainingSession>()> readSessionsWithSamples(db::Database& database, const TrainingServices& services,
                                                                      const QStringList& sampleColumns);

}  // namespace vadavuv::training
