#pragma once

#include "features/training/efficiency/efficiency_types.h"
#include "features/training/model/sample_series.h"

#include <optional>
#include <vector>

namespace vadavuv::training {

struct TrainingSession;
struct TrainingSubSession;
struct Lap;

// Output per heartbeat over time-keyed samples, as the laps store them (speeds in km/h, paces
// in min/km, power in W). Holds no state; every result belongs to the caller.
class EfficiencyCalculator {
 public:
  // Each positive value paired with the heart rate nearest in time (at most 10 whole seconds
  // away, a tie going to the later one), in time order. Zero, negative and non-finite values
  // and heart rates never pair.
  std::vector<EfficiencyRatioSample> buildRatioSamples(const IntSeries& hr, const RealSeries& values) const;
  // Mean of value / heart rate over the pairs; none without pairs. Used for speed and power alike.
  std::optional<double> calculateHrPaceFactor(const IntSeries& hr, const RealSeries& values) const;
  // The pairs split by count (the second half takes the odd one); decouplingPercent is
  // (first - second) / first * 100. Needs at least four pairs.
  std::optional<EfficiencyDecouplingResult> calculateDecoupling(const IntSeries& hr, const RealSeries& values) const;
  // 60 / speed for every positive speed: km/h to min/km.
  RealSeries buildPaceSamplesFromSpeed(const RealSeries& speed) const;
  // 60 / pace for every positive pace: min/km to km/h.
  RealSeries buildSpeedSamplesFromPace(const RealSeries& pace) const;

  // Heart rate as % of maximum against power as % of FTP, each smoothed over the trailing
  // minute; drift is their gap at the end. Needs ten usable pairs.
  std::optional<RelativeDriftDecouplingResult> calculateRelativeDriftDecoupling(const IntSeries& hr, int maxHeartRate,
                                                                                const RealSeries& power,
                                                                                double ftp) const;
  // Each point becomes the mean of the points within `windowMs` before it and itself (time order).
  static std::vector<RelativeDriftDataPoint> applyMovingAverage(const std::vector<RelativeDriftDataPoint>& points,
                                                                qint64 windowMs);

  static bool isRunningType(const QString& sportType);
  static bool isCyclingType(const QString& sportType);
};

// Every lap of every sub-session, in list order; on a time held by two laps the earlier lap wins.
IntSeries mergeIntSamples(const TrainingSession& session, IntSeries Lap::*member);
RealSeries mergeDoubleSamples(const TrainingSession& session, RealSeries Lap::*member);

// The session's figures from its merged lap samples; none without heart rate or when no figure
// could be computed. Running and other non-power sports use speed (from pace when the laps hold
// no speed), cycling and sports with power use power. A session of several sports has no
// figures of its own: a ratio over swim, ride and run compares unlike outputs.
std::optional<EfficiencyMetrics> computeEfficiencyMetricsForSession(const TrainingSession& session);
// The figures of one sub-session, by its own sport.
std::optional<EfficiencyMetrics> computeEfficiencyMetricsForSubSession(const TrainingSubSession& sub);

}  // namespace vadavuv::training
