#pragma once

// Apple Health delivers sleep as timed category points, several per night and source. The
// processor groups them into one session per source and night (a gap of more than two hours
// starts a new one) and gives one apple_health_sleeps insert record per session. Durations are
// whole minutes; the heart-rate, HRV and breathing figures and the device are left for the
// Apple Health sync to add.
#include <QDateTime>
#include <QString>

#include <vector>

#include "features/sleep/data/apple_health_sleep_table.h"
#include "utils/json.h"

namespace vadavuv::sleep {

// One Apple Health sample of the sleep family; `type` is the platform's type name
// ("SLEEP_ASLEEP", "SLEEP_REM", ...), `recordingMethod` the name of its recording method.
struct HealthDataPoint {
  QString type;
  QDateTime dateFrom;
  QDateTime dateTo;
  QString sourceDeviceId;
  QString sourceId;
  QString sourceName;
  QString recordingMethod;
};

class AppleHealthSleepProcessor {
 public:
  static std::vector<AppleHealthSleepsCompanion> processSleepData(const std::vector<HealthDataPoint>& points);
  // Sessions in order: each source's in time order, sources in order of first appearance.
  static std::vector<std::vector<HealthDataPoint>> consolidateSleepDataPoints(const std::vector<HealthDataPoint>& points);
  // The point's source device id, else its source name, else its source id, with each run of
  // characters outside A-Z a-z 0-9 _ - made one "_".
  static QString sleepSourceKey(const HealthDataPoint& point);
};

// The JSON text of a value; over 102,400 characters (or failing to encode) it is replaced by a
// small error object.
QString encodeAppleHealthJsonSafely(const Json& value);

}  // namespace vadavuv::sleep
