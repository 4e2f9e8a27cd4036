#pragma once

#include <QString>

#include <set>

namespace vadavuv::training {

// The sample series a training sample read can ask for, in the fixed select order.
enum class SampleColumn {
  hr,
  altitude,
  position,
  distance,
  speed,
  steps,
  activeEnergy,
  cadence,
  power,
  effortScore,
  estimatedEffortScore,
  physicalEffort,
  runningStrideLength,
  runningGroundContactTime,
  runningVerticalOscillation,
  stanceTimeBalance,
  leftRightBalance,
  leftTorqueEffectiveness,
  rightTorqueEffectiveness,
  leftPedalSmoothness,
  rightPedalSmoothness,
};

inline constexpr int kSampleColumnCount = 21;

using SampleColumnSet = std::set<SampleColumn>;

SampleColumnSet allSampleColumns();
// "SampleColumn.hr"
QString toString(SampleColumn column);
// "{SampleColumn.hr, SampleColumn.speed}"
QString toString(const SampleColumnSet& columns);

}  // namespace vadavuv::training
