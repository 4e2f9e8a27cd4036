#include "features/training/model/session_entity_mapper.h"

#include "features/settings/models/zones.h"

namespace vadavuv::training {

std::vector<HeartRateZoneBounds> zoneBounds(const std::vector<athlete::HeartRateZone>& zones) {
  std::vector<HeartRateZoneBounds> out;
  for (const auto& z : zones) out.push_back({z.name, z.lowerBound, z.upperBound});
  return out;
}

std::vector<PaceZoneBounds> zoneBounds(const std::vector<athlete::PaceZone>& zones) {
  std::vector<PaceZoneBounds> out;
  for (const auto& z : zones) out.push_back({z.name, z.lowerBound, z.upperBound});
  return out;
}

vadavuv::Result<TrainingSession, SessionBuildError> mapTrainingSessionFromEntities(
    const db::TrainingSessionEntity& session, const std::vector<db::TrainingSessionSessionEntity>& subSessions,
    const std::vector<db::SessionLap>& laps, const std::optional<Device>& device,
    const std::vector<HeartRateZoneBounds>& hrZones, const std::vector<PaceZoneBounds>& paceZones, bool milePaceZones,
    const SamplesBySession* samplesMap) {
  std::vector<db::TrainingSessionSessionEntity> subRows = subSessions;
  std::vector<db::SessionLap> lapRows = laps;
  return mapTrainingSessionFromEntities(session, subRows, lapRows, device, hrZones, paceZones, milePaceZones, samplesMap);
}

}  // namespace vadavuv::training
