/*
 * Cuts a session's whole set of sample series down to a time window and tells whether the main
 * series hold anything. Both work on the complete record, so a series added to the struct has to
 * be considered in each.
 */
#include "features/training/model/training_samples_data.h"

namespace vadavuv::training {

TrainingSamplesData TrainingSamplesData::filterByTimeRange(const DateTime& start, const DateTime& end) const {
  // The values fill the members by position, in the order the header declares them. Many
  // neighbours share the type RealSeries, so two swapped entries would still compile and put
  // samples under the wrong name.
  return TrainingSamplesData{hrSamples.between(start, end),         altitudeSamples.between(start, end),
                             positionSamples.between(start, end),   distanceSamples.between(start, end),
                             speedSamples.between(start, end),      stepSamples.between(start, end),
                             activeEnergySamples.between(start, end), cadenceSamples.between(start, end),
                             powerSamples.between(start, end),      effortScoreSamples.between(start, end),
                             runningStrideLengthSamples.between(start, end),
                             runningGroundContactTimeSamples.between(start, end),
                             runningVerticalOscillationSamples.between(start, end),
                             stanceTimeBalanceSamples.between(start, end),
                             leftRightBalanceSamples.between(start, end),
                             leftTorqueEffectivenessSamples.between(start, end),
                             rightTorqueEffectivenessSamples.between(start, end),
                             leftPedalSmoothnessSamples.between(start, end),
                             rightPedalSmoothnessSamples.between(start, end)};
}

bool TrainingSamplesData::isEmpty() const {
  // Only the nine main series count: a record with nothing but effort scores or running and
  // pedalling dynamics is reported as empty.
  return hrSamples.isEmpty() && altitudeSamples.isEmpty() && positionSamples.isEmpty() && distanceSamples.isEmpty() &&
         speedSamples.isEmpty() && stepSamples.isEmpty() && activeEnergySamples.isEmpty() &&
         cadenceSamples.isEmpty() && powerSamples.isEmpty();
}

}  // namespace vadavuv::training
