#pragma once

#include "data/duckdb/sleep/sleep_samples.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace vadavuv::sleep {

// A night as the comparison graph receives it: ordered entries whose keys name the provider
// ("oura.sleep.hr_samples"). The sample series are shared with the night they came from, never
// copied, and keep their times as local date-times.
using SleepIntSeriesPtr = std::shared_ptr<const std::map<QDateTime, int>>;
using SleepRealSeriesPtr = std::shared_ptr<const std::map<QDateTime, double>>;
using SleepPhaseSeriesPtr = std::shared_ptr<const std::map<QDateTime, duck::SleepPhase>>;
using SleepMapValue = std::variant<std::monostate, QString, qint64, double, QDateTime, SleepIntSeriesPtr,
                                   SleepRealSeriesPtr, SleepPhaseSeriesPtr>;
using SleepSessionMap = std::vector<std::pair<QString, SleepMapValue>>;

// The entry under `key`, or null.
const SleepMapValue* sleepMapFind(const SleepSessionMap& map, const QString& key);
// Same entries, same values, same series contents (shared series compare by identity first).
bool sleepSessionMapsEqual(const SleepSessionMap& a, const SleepSessionMap& b);

}  // namespace vadavuv::sleep
