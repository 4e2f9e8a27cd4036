/*
 * Adapts inputs to the session mapping: settings zones are reduced to a name and two bounds in
 * their given order, and rows the caller wants to keep are copied before they are handed on.
 */
#include "features/training/model/session_entity_mapper.h"

#include "features/athlete_settings/model/zones.h"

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
    const training::TrainingSessionEntity& session, const std::vector<training::TrainingSessionSessionEntity>& subSessions,
    const std::vector<training::SessionLap>& laps, const std::optional<Device>& device,
    const std::vector<HeartRateZoneBounds>& hrZones, const std::vector<PaceZoneBounds>& paceZones, bool milePaceZones,
    const SamplesBySession* samplesMap) {
  // The copies are non-const, so the call below picks the overload that takes the rows by
  // changeable reference. Passing the const parameters on would pick this same function and
  // recurse without end.
  std::vector<training::TrainingSessionSessionEntity> subRows = subSessions;
  std::vector<training::SessionLap> lapRows = laps;
  return mapTrainingSessionFromEntities(session, subRows, lapRows, device, hrZones, paceZones, milePaceZones, samplesMap);
}

}  // namespace vadavuv::training
