/*
 * Builds one fixed training session in memory, so that benchmarks work on identical data in each
 * run. One running second index goes through all laps and gives each sample its time and its
 * value, which makes every series continuous across the lap borders. The function takes no input
 * and keeps no state: each call returns a new session with the same ids.
 */
#pragma once

// A generated 10-hour 1 Hz session with every sample series, 20 laps in one sub-session, shared
// by the benchmarks.
#include "features/training/model/session_model.h"

#include <cmath>

namespace vadavuv::bench {

inline constexpr qint64 kSessionSeconds = 36000;
inline constexpr int kSessionLaps = 20;

inline training::TrainingSession generatedSession() {
  training::TrainingSession s;
  s.id = QStringLiteral("bench-session");
  training::TrainingSubSession sub;
  sub.id = QStringLiteral("bench-sub");
  const qint64 start = 1714804200;
  // Gives 36000 / 20 = 1800 seconds per lap. The lap count has to divide the length evenly: with 7
  // laps, 5142 * 7 = 35994, and the last 6 seconds would be lost.
  const qint64 perLap = kSessionSeconds / kSessionLaps;
  for (int l = 0; l < kSessionLaps; ++l) {
    training::Lap lap;
    lap.id = QStringLiteral("lap-%1").arg(l);
    // Each lap begins where the previous one ended: lap 1 covers 1800 to 3599.
    for (qint64 i = l * perLap; i < (l + 1) * perLap; ++i) {
      const DateTime t = DateTime::utcFromSeconds(start + i);
      const double x = static_cast<double>(i);
      lap.hrSamples.insert(t, 120 + i % 40);
      lap.altitudeSamples.insert(t, 100.0 + std::sin(x / 600.0) * 20.0);
      lap.positionSamples.insert(t, training::Position{60.17 + x * 1e-6, 24.94 + x * 1e-6});
      lap.distanceSamples.insert(t, x * 8.0);
      lap.speedSamples.insert(t, 8.0 + std::sin(x / 60.0));
      lap.stepSamples.insert(t, i);
      lap.activeEnergySamples.insert(t, 0.2);
      lap.cadenceSamples.insert(t, 90.0);
      lap.powerSamples.insert(t, 200.0 + static_cast<double>(i % 50));
      lap.effortScoreSamples.insert(t, x / 1000.0);
      lap.estimatedEffortScoreSamples.insert(t, x / 1100.0);
      lap.physicalEffortSamples.insert(t, x / 1200.0);
      lap.runningStrideLengthSamples.insert(t, 1.2);
      lap.runningGroundContactTimeSamples.insert(t, 240.0);
      lap.runningVerticalOscillationSamples.insert(t, 8.0);
      lap.stanceTimeBalanceSamples.insert(t, 50.0);
      lap.leftRightBalanceSamples.insert(t, 49.0);
      lap.leftTorqueEffectivenessSamples.insert(t, 70.0);
      lap.rightTorqueEffectivenessSamples.insert(t, 71.0);
      lap.leftPedalSmoothnessSamples.insert(t, 20.0);
      lap.rightPedalSmoothnessSamples.insert(t, 21.0);
    }
    sub.laps.push_back(std::move(lap));
  }
  s.sessions.push_back(std::move(sub));
  return s;
}

}  // namespace vadavuv::bench
