#pragma once

#include "features/training/model/sample_series.h"
#include "utils/date_time.h"

namespace vadavuv::training {

// The nine sample series of one whole session as the analytical store gives them, and the
// stored effort series (which the laps take back).
struct TrainingSamplesData {
  IntSeries hrSamples;
  RealSeries altitudeSamples;
  PositionSeries positionSamples;
  RealSeries distanceSamples;
  RealSeries speedSamples;
  IntSeries stepSamples;
  RealSeries activeEnergySamples;
  RealSeries cadenceSamples;
  RealSeries powerSamples;
  RealSeries effortScoreSamples;
  // Running and pedalling dynamics, for the page's biomechanics.
  RealSeries runningStrideLengthSamples;
  RealSeries runningGroundContactTimeSamples;
  RealSeries runningVerticalOscillationSamples;
  RealSeries stanceTimeBalanceSamples;
  RealSeries leftRightBalanceSamples;
  RealSeries leftTorqueEffectivenessSamples;
  RealSeries rightTorqueEffectivenessSamples;
  RealSeries leftPedalSmoothnessSamples;
  RealSeries rightPedalSmoothnessSamples;

  // Takes the analytical store's record (any type with the same-named series) unchanged.
  template <class LapSamplesData>
  static TrainingSamplesData fromDuckDB(const LapSamplesData& d) {
    return TrainingSamplesData{d.hrSamples,    d.altitudeSamples, d.positionSamples,
                               d.distanceSamples, d.speedSamples, d.stepSamples,
                               d.activeEnergySamples, d.cadenceSamples, d.powerSamples,
                               d.effortScoreSamples, d.runningStrideLengthSamples, d.runningGroundContactTimeSamples,
                               d.runningVerticalOscillationSamples, d.stanceTimeBalanceSamples,
                               d.leftRightBalanceSamples, d.leftTorqueEffectivenessSamples,
                               d.rightTorqueEffectivenessSamples, d.leftPedalSmoothnessSamples,
                               d.rightPedalSmoothnessSamples};
  }

  // Samples with start <= time <= end (instants), both ends included.
  TrainingSamplesData filterByTimeRange(const DateTime& start, const DateTime& end) const;
  bool isEmpty() const;
};

}  // namespace vadavuv::training
