#pragma once

// A workout's series put on a grid of whole seconds from each series' first sample to its last:
// linear interpolation or holding the last value. Inputs are never changed; nothing throws.
#include <cmath>
#include <iterator>
#include <type_traits>

#include "integrations/apple_health/workout/apple_health_workout_samples.h"

namespace vadavuv::integrations {

namespace resampling_detail {
// The grid of a series, or false when the series is returned as it is (empty, one entry, or a
// span of one whole second or less).
template <class T>
bool gridOf(const WorkoutSeries<T>& series, qint64& first, qint64& last) {
  if (series.size() < 2) return false;
  first = series.begin()->first;
  last = series.rbegin()->first;
  return (last - first) / 1000 > 1;
}
}  // namespace resampling_detail

template <class T>
WorkoutSeries<T> resampleTimeSeriesStep(const WorkoutSeries<T>& series) {
  qint64 first = 0, last = 0;
  if (!resampling_detail::gridOf(series, first, last)) return series;
  WorkoutSeries<T> out;
  auto it = series.begin();
  for (qint64 t = first; t <= last; t += 1000) {
    for (auto next = std::next(it); next != series.end() && next->first <= t; next = std::next(it)) it = next;
    out.emplace_hint(out.end(), t, it->second);
  }
  return out;
}

template <class T>
WorkoutSeries<T> resampleTimeSeries(const WorkoutSeries<T>& series) {
  qint64 first = 0, last = 0;
  if (!resampling_detail::gridOf(series, first, last)) return series;
  WorkoutSeries<T> out;
  auto it = series.begin();
  for (qint64 t = first; t <= last; t += 1000) {
    for (auto next = std::next(it); next != series.end() && next->first < t; next = std::next(it)) it = next;
    T value = it->second;
    const auto next = std::next(it);
    if (t != it->first && next != series.end()) {
      const qint64 gap = (next->first - it->first) / 1000;
      const qint64 offset = (t - it->first) / 1000;
      if (gap > 0) {
        const double v = static_cast<double>(it->second) +
                         (static_cast<double>(next->second) - static_cast<double>(it->second)) *
                             static_cast<double>(offset) / static_cast<double>(gap);
        if constexpr (std::is_integral_v<T>) {
          value = static_cast<T>(std::llround(v));
        } else {
          value = v;
        }
      }
    }
    out.emplace_hint(out.end(), t, value);
  }
  return out;
}

// Every series on its own grid of whole seconds; positions and VO2 max are not resampled.
struct ResampledWorkoutSamples : WorkoutTimeSeries {};

inline ResampledWorkoutSamples resampleAllWorkoutSamples(const AppleHealthWorkoutSamples& s) {
  ResampledWorkoutSamples r;
  r.heartRateSamples = resampleTimeSeriesStep(s.heartRateSamples);
  r.distanceSamples = resampleTimeSeries(s.distanceSamples);
  r.stepSamples = resampleTimeSeriesStep(s.stepSamples);
  r.activeEnergySamples = resampleTimeSeries(s.activeEnergySamples);
  r.altitudeSamples = resampleTimeSeries(s.altitudeSamples);
  r.cyclingPowerSamples = resampleTimeSeriesStep(s.cyclingPowerSamples);
  r.runningPowerSamples = resampleTimeSeriesStep(s.runningPowerSamples);
  r.cyclingCadenceSamples = resampleTimeSeriesStep(s.cyclingCadenceSamples);
  r.cyclingSpeedSamples = resampleTimeSeries(s.cyclingSpeedSamples);
  r.runningSpeedSamples = resampleTimeSeries(s.runningSpeedSamples);
  r.effortScoreSamples = resampleTimeSeriesStep(s.effortScoreSamples);
  r.estimatedEffortScoreSamples = resampleTimeSeriesStep(s.estimatedEffortScoreSamples);
  r.physicalEffortSamples = resampleTimeSeriesStep(s.physicalEffortSamples);
  r.runningStrideLengthSamples = resampleTimeSeriesStep(s.runningStrideLengthSamples);
  r.runningGroundContactTimeSamples = resampleTimeSeriesStep(s.runningGroundContactTimeSamples);
  r.runningVerticalOscillationSamples = resampleTimeSeriesStep(s.runningVerticalOscillationSamples);
  return r;
}

}  // namespace vadavuv::integrations
