#pragma once

#include "features/training/data/entity/training_session_tables.h"
#include "features/training/model/session_model.h"

namespace vadavuv::training {

// Model to relational rows for the save. Times pass as the model holds them; samples never go
// into these rows. A session without a stored device gives device_id -1 (the save resolves it).
training::TrainingSessionEntity fromModelSession(const TrainingSession& session);
training::TrainingSessionSessionEntity fromModelSubSession(const TrainingSubSession& subSession, const QString& sessionId);
training::SessionLap fromModelLap(const QString& sessionId, const Lap& lap);

}  // namespace vadavuv::training
