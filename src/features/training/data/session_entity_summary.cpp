/*
 * Builds a reduced TrainingSession from a single entity row by running the full entity mapper with
 * no related data, then blanking the fields a summary leaves out.
 */
#include "features/training/data/session_entity_summary.h"

#include "features/training/model/session_entity_mapper.h"

#include <stdexcept>

namespace vadavuv::training {

// Throws std::runtime_error with the mapper's message when the mapping fails. Fields not blanked
// below keep what the mapper set, so a new field shows up in the summary unless it is cleared here
// too.
TrainingSession fromEntitySession(const training::TrainingSessionEntity& row) {
  auto built = mapTrainingSessionFromEntities(row, {}, {}, std::nullopt, {}, {}, false, nullptr);
  if (!built.isSuccess()) throw std::runtime_error(built.error().message.toStdString());
  TrainingSession s = std::move(built.value());
  // The summary keeps what the planned-session links compare, nothing more.
  s.paceMax = 0.0;
  // Zero here means left out, not measured as zero; the fields cleared with reset() further down
  // hold no value instead.
  s.exerciseLoad = 0.0;
  s.aerobicTrainingEffect = 0.0;
  s.anaerobicTrainingEffect = 0.0;
  s.primaryBenefit.clear();
  s.distanceUnits.clear();
  s.durationUnits.clear();
  s.sessions.clear();
  s.hrDurationInZones = {};
  s.pacePercentageInZones = {};
  s.paceDurationInZones = {};
  s.deviceId.reset();
  s.device.reset();
  s.sessionDevices.reset();
  s.polarCardioLoad.reset();
  s.polarMuscleLoad.reset();
  s.polarPerceivedLoad.reset();
  s.polarCardioLoadInterpretation.reset();
  s.polarMuscleLoadInterpretation.reset();
  s.polarPerceivedLoadInterpretation.reset();
  s.userRpe.reset();
  s.proteinPercentage.reset();
  s.fatPercentage.reset();
  s.carbsPercentage.reset();
  s.runningIndex.reset();
  for (auto* z : {&s.hrZone1, &s.hrZone2, &s.hrZone3, &s.hrZone4, &s.hrZone5, &s.hrZone6, &s.hrZone7, &s.hrZone8,
                  &s.paceZone1, &s.paceZone2, &s.paceZone3, &s.paceZone4, &s.paceZone5})
    z->reset();
  return s;
}

}  // namespace vadavuv::training
