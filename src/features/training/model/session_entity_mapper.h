#pragma once

#include "features/training/model/session_model_mapper.h"

#include <optional>
#include <vector>

namespace vadavuv::db {
struct TrainingSessionEntity;
struct TrainingSessionSessionEntity;
struct SessionLap;
}  // namespace vadavuv::db

namespace vadavuv::athlete {
struct HeartRateZone;
struct PaceZone;
}  // namespace vadavuv::athlete

// Building sessions straight from the generated rows of the training tables.
namespace vadavuv::training {

vadavuv::Result<TrainingSession, SessionBuildError> mapTrainingSessionFromEntities(
    const db::TrainingSessionEntity& session, const std::vector<db::TrainingSessionSessionEntity>& subSessions,
    const std::vector<db::SessionLap>& laps, const std::optional<Device>& device,
    const std::vector<HeartRateZoneBounds>& hrZones, const std::vector<PaceZoneBounds>& paceZones, bool miles,
    const SamplesBySession* samplesMap = nullptr);

// The athlete settings' zones as the mapping reads them.
std::vector<HeartRateZoneBounds> zoneBounds(const std::vector<athlete::HeartRateZone>& zones);
std::vector<PaceZoneBounds> zoneBounds(const std::vector<athlete::PaceZone>& zones);

StoredSessionRows storedSessionRows(const db::TrainingSessionEntity& session,
                                    const std::vector<db::TrainingSessionSessionEntity>& subSessions,
                                    const std::vector<db::SessionLap>& laps, const std::optional<Device>& device);

}  // namespace vadavuv::training
