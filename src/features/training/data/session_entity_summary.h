#pragma once

#include "features/training/data/entity/training_session_tables.h"
#include "features/training/model/session_model.h"

namespace vadavuv::training {

// A session row as a summary model session: wall-clock times, no sub-sessions, no device and no
// Polar, RPE, substrate, running-index or zone fields; load, training effects and primary
// benefit come back zeroed. Built through the storage's own session mapping. Raises
// std::runtime_error when the row lacks start_time, end_time or duration_seconds.
TrainingSession fromEntitySession(const training::TrainingSessionEntity& row);

}  // namespace vadavuv::training
