#pragma once

// The time series of Apple Health workouts, keyed by epoch milliseconds (local times), and the
// fetcher that gathers them from the health-data source and the HealthKit bridge.
#include <QDateTime>
#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "data/health/health_data_point.h"

namespace vadavuv::integrations {

class HealthDataSource;
class HealthKitNativeClient;

template <class T>
using WorkoutSeries = std::map<qint64, T>;  // epoch ms -> value; a repeated time keeps the last

struct WorkoutTimeRange {
  QString id;
  QString uuid;
  QDateTime startTime;
  QDateTime endTime;
  QString sourceDeviceId;
  QString sourceName;
};

// The sixteen series a workout's samples share with their resampled form.
struct WorkoutTimeSeries {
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

struct AppleHealthWorkoutSamples : WorkoutTimeSeries {
  WorkoutSeries<std::pair<double, double>> positionSamples;  // latitude, longitude
  std::optional<double> vo2Max;
};

class AppleHealthWorkoutSampleFetcher {
 public:
  AppleHealthWorkoutSampleFetcher(HealthDataSource& source, HealthKitNativeClient& channel)
      : source_(source), channel_(channel) {}

  // The samples of each range by its id: one source read over the span of all ranges, split per
  // workout, then the route and the bridge's series per workout. Never throws; a failure gives
  // an empty map after an error log.
  QHash<QString, AppleHealthWorkoutSamples> fetchSamplesForWorkouts(const std::vector<WorkoutTimeRange>& ranges);

  static bool isMatchingSource(const health::HealthDataPoint& point, const WorkoutTimeRange& range);

 private:
  AppleHealthWorkoutSamples fetchAdvancedMetrics(const QString& uuid);

  HealthDataSource& source_;
  HealthKitNativeClient& channel_;
};

}  // namespace vadavuv::integrations
