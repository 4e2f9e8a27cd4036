#pragma once

#include "features/training/model/session_model_mapper.h"

#include <optional>
#include <vector>

namespace vadavuv::db {
struct TrainingSessionEntity;
struct TrainingSessionSessionEntity;
struct SessionLap;
}  // namespace vadavuv::db

// Building sessions straight from the generated rows of the training tables.
namespace vadavuv::training {

vadavuv::Result<TrainingSession, SessionBuildError> mapTrainingSessionFromEntities(
    const db::TrainingSessionEntity& session, const std::vector<db::TrainingSessionSessionEntity>& subSessions,
    const std::vector<db::SessionLap>& laps, const std::optional<Device>& device,
    const std::vector<HeartRateZoneBounds>& hrZones, const std::vector<PaceZoneBounds>& paceZones, bool miles,
    const SamplesBySession* samplesMap = nullptr);

StoredSessionRows storedSessionRows(const db::TrainingSessionEntity& session,
                                    const std::vector<db::TrainingSessionSessionEntity>& subSessions,
                                    const std::vector<db::SessionLap>& laps, const std::optional<Device>& device);

}  // namespace vadavuv::training
