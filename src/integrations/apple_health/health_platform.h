#pragma once

// The two ways Apple Health data reaches the import: the health-data source (plain series read
// by type and span) and the HealthKit bridge (the extra series of one workout, asked by method
// name). Apple platforms answer them from HealthKit; elsewhere the exchange folder of
// health_exchange_folder.h answers them.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

#include "data/health/health_data_point.h"
#include "utils/json.h"

namespace vadavuv::integrations {

class HealthDataSource {
 public:
  virtual ~HealthDataSource() = default;
  // Every point of the types whose start lies in [start, end], type by type in the order given.
  // Throws HealthDataReadError when the data cannot be read.
  virtual std::vector<health::HealthDataPoint> read(const QStringList& types, const QDateTime& start,
                                                    const QDateTime& end) = 0;
};

class HealthDataReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failed call: the bridge answered with an error or does not implement the method.
class HealthKitBridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A call about a workout whose replies can never be read (an id that is none, a reply file past
// the stored-document bounds): the workout cannot be imported whole and is not counted as done.
class HealthKitReplyRefused : public HealthKitBridgeError {
 public:
  using HealthKitBridgeError::HealthKitBridgeError;
};

class HealthKitBridge {
 public:
  virtual ~HealthKitBridge() = default;
  // The reply to one method call about one workout: null for nothing to report, else a list of
  // maps (sample methods) or one map ("getWorkoutDeviceInfo"). Throws HealthKitBridgeError.
  virtual Json call(const QString& method, const QString& workoutUuid) = 0;
};

}  // namespace vadavuv::integrations
