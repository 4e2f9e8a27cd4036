#include "features/training/model/session_entity_mapper.h"

#include "features/settings/models/zones.h"
#include "features/training/data/entity/training_session_tables.h"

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

StoredSessionRows storedSessionRows(const db::TrainingSessionEntity& session,
                                    const std::vector<db::TrainingSessionSessionEntity>& subSessions,
                                    const std::vector<db::SessionLap>& laps, const std::optional<Device>& device) {
  StoredSessionRows rows;
  rows.session = toSessionRowFields(session);
  for (const auto& s : subSessions) rows.subSessions.push_back(toSubSessionRowFields(s));
  for (const auto& l : laps) rows.laps.push_back(toLapRowFields(l));
  rows.device = device;
  return rows;
}

vadavuv::Result<TrainingSession, SessionBuildError> mapTrainingSessionFromEntities(
    const db::TrainingSessionEntity& session, const std::vector<db::TrainingSessionSessionEntity>& subSessions,
    const std::vector<db::SessionLap>& laps, const std::optional<Device>& device,
    const std::vector<HeartRateZoneBounds>& hrZones, const std::vector<PaceZoneBounds>& paceZones, bool miles,
    const SamplesBySession* samplesMap) {
  StoredSessionRows rows = storedSessionRows(session, subSessions, laps, device);
  return mapTrainingSessionFromEntities(rows.session, rows.subSessions, rows.laps, rows.device, hrZones, paceZones,
                                        miles, samplesMap);
}

}  // namespace vadavuv::training
