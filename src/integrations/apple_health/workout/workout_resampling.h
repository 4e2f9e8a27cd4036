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

struct ResampledWorkoutSamples {
  WorkoutSeries<qint64> heartRateSamples;
  WorkoutSeries<double> distanceSamples;
  WorkoutSeries<qint64> stepSamples;
  WorkoutSeries<double> activeEnergySamples;
  WorkoutSeries<double> altitudeSamples;
  WorkoutSeries<double> cyclingPowerSamples;
  WorkoutSeries<double> runningPowerSamples;
  WorkoutSeries<double> cyclingCadenceSamples;
  WorkoutSeries<double> cyclingSpeedSamples;
  WorkoutSeries<double> runningSpeedSamples;
  WorkoutSeries<double> effortScoreSamples;
  WorkoutSeries<double> estimatedEffortScoreSamples;
  WorkoutSeries<double> physicalEffortSamples;
  WorkoutSeries<double> runningStrideLengthSamples;
  WorkoutSeries<double> runningGroundContactTimeSamples;
  WorkoutSeries<double> runningVerticalOscillationSamples;
};

inline ResampledWorkoutSamples resampleAllWorkoutSamples(const AppleHealthWorkoutSamples& s) {
  return {resampleTimeSeriesStep(s.heartRateSamples),
          resampleTimeSeries(s.distanceSamples),
          resampleTimeSeriesStep(s.stepSamples),
          resampleTimeSeries(s.activeEnergySamples),
          resampleTimeSeries(s.altitudeSamples),
          resampleTimeSeriesStep(s.cyclingPowerSamples),
          resampleTimeSeriesStep(s.runningPowerSamples),
          resampleTimeSeriesStep(s.cyclingCadenceSamples),
          resampleTimeSeries(s.cyclingSpeedSamples),
          resampleTimeSeries(s.runningSpeedSamples),
          resampleTimeSeriesStep(s.effortScoreSamples),
          resampleTimeSeriesStep(s.estimatedEffortScoreSamples),
          resampleTimeSeriesStep(s.physicalEffortSamples),
          resampleTimeSeriesStep(s.runningStrideLengthSamples),
          resampleTimeSeriesStep(s.runningGroundContactTimeSamples),
          resampleTimeSeriesStep(s.runningVerticalOscillationSamples)};
}

}  // namespace vadavuv::integrations
