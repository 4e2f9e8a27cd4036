#pragma once

#include "features/training/use_cases/save_trimmed_session/trimmed_session_saver.h"
#include "features/training/data/training_services.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// Trimmed copies into the training storage: over the original (its rows replaced in one
// transaction) or under a new id. With an analytical store the samples must reach it, or the
// save fails. The database must outlive the saver.
TrimmedSessionSaver trimmedSessionStorage(db::Database& database, const TrainingServices& services);

}  // namespace vadavuv::training
