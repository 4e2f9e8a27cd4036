#pragma once

#include "features/training/model/session_model_mapper.h"

#include <optional>
#include <vector>

namespace vadavuv::athlete {
struct HeartRateZone;
struct PaceZone;
}  // namespace vadavuv::athlete

// Building sessions from rows the caller keeps: the rows are copied before sorting.
namespace vadavuv::training {

vadavuv::Result<TrainingSession, SessionBuildError> mapTrainingSessionFromEntities(
    const training::TrainingSessionEntity& session, const std::vector<training::TrainingSessionSessionEntity>& subSessions,
    const std::vector<training::SessionLap>& laps, const std::optional<Device>& device,
    const std::vector<HeartRateZoneBounds>& hrZones, const std::vector<PaceZoneBounds>& paceZones, bool milePaceZones,
    const SamplesBySession* samplesMap = nullptr);

// The athlete settings' zones as the mapping reads them.
std::vector<HeartRateZoneBounds> zoneBounds(const std::vector<athlete::HeartRateZone>& zones);
std::vector<PaceZoneBounds> zoneBounds(const std::vector<athlete::PaceZone>& zones);

}  // namespace vadavuv::training
