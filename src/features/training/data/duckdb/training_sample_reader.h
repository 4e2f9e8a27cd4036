#pragma once

#include "features/training/data/duckdb/sample_column.h"
#include "features/training/model/sample_series.h"
#include "features/training/model/training_samples_data.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <variant>

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::training {

// One session's series as read back, times as UTC instants. Carries every stored series so a
// saved session comes back sample for sample; the loaders take the first nine.
struct LapSamplesData {
  training::IntSeries hrSamples;
  training::RealSeries altitudeSamples;
  training::PositionSeries positionSamples;
  training::RealSeries distanceSamples;
  training::RealSeries speedSamples;
  training::IntSeries stepSamples;
  training::RealSeries activeEnergySamples;
  training::RealSeries cadenceSamples;
  training::RealSeries powerSamples;
  training::RealSeries effortScoreSamples;
  training::RealSeries estimatedEffortScoreSamples;
  training::RealSeries physicalEffortSamples;
  training::RealSeries runningStrideLengthSamples;
  training::RealSeries runningGroundContactTimeSamples;
  training::RealSeries runningVerticalOscillationSamples;
  training::RealSeries stanceTimeBalanceSamples;
  training::RealSeries leftRightBalanceSamples;
  training::RealSeries leftTorqueEffectivenessSamples;
  training::RealSeries rightTorqueEffectivenessSamples;
  training::RealSeries leftPedalSmoothnessSamples;
  training::RealSeries rightPedalSmoothnessSamples;

  bool isEmpty() const;
};

// Reads the requested series of many sessions in one query; every requested id has an entry
// (empty when it has no rows). Re-initializes a service that is not initialized; raises on failure.
QHash<QString, LapSamplesData> getSessionSamplesFromDuckDB(duck::DuckDBService& service, const QStringList& sessionIds,
                                                           const SampleColumnSet& columns);

// The loaders' sample access: never raises; without an analytical service (null or not
// initialized), an empty map (logged).
QHash<QString, training::TrainingSamplesData> getTrainingSamples(duck::DuckDBService* service, const QStringList& sessionIds,
                                                                 const SampleColumnSet& columns = allSampleColumns());

// Every stored series, for callers that need more than the nine (round trips, exports).
QHash<QString, LapSamplesData> getFullTrainingSamples(duck::DuckDBService* service, const QStringList& sessionIds);

// By variable name: "hr", "speed", "pace" (the speed series), "power", "cadence", "altitude",
// "distance", "latitude", "longitude", "position"; other names are ignored.
using VariableSeries = std::variant<training::IntSeries, training::RealSeries, training::PositionSeries>;
using VariableSamples = std::map<QString, VariableSeries>;
QHash<QString, VariableSamples> getMultipleSessionsSamplesByVariable(duck::DuckDBService* service, const QStringList& sessionIds,
                                                                     const QStringList& variables);
VariableSamples getSessionSamplesByVariable(duck::DuckDBService* service, const QString& sessionId, const QStringList& variables);

}  // namespace vadavuv::training
