#pragma once

#include "utils/enum_text.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {

// Unit of a number handed to the time-of-day formatter.
enum class TimeUnit { hours, minutes, seconds };
const EnumTexts<TimeUnit>& enumTexts(TimeUnit);

// Average, minimum and maximum of one series value over rows, with the rows' dates at the
// minimum and maximum.
struct MetricStatistics {
  // JSON numbers: the minimum and maximum keep the type of the value they came from.
  Json average = 0;
  Json min = 0;
  Json max = 0;
  std::optional<QDateTime> minDate{};
  std::optional<QDateTime> maxDate{};

  static MetricStatistics empty() { return {}; }
  // Values under `valueKey` (a nested map counts each of its values); non-numbers, NaN and
  // infinities are skipped. Never fails.
  static MetricStatistics fromData(const std::vector<Json>& rows, const QString& valueKey);

  double averageValue() const { return average.get<double>(); }
  double minValue() const { return min.get<double>(); }
  double maxValue() const { return max.get<double>(); }

  // Dates as ISO-8601 texts or null.
  Json toMap() const;

  bool operator==(const MetricStatistics& other) const;
  std::size_t hash() const;
  QString toString() const;
};

// The date of a row: the first of "date", "timestamp", "time", "datetime" that holds an
// ISO-8601 text or epoch milliseconds.
std::optional<QDateTime> statisticsRowDate(const Json& row);

}  // namespace vadavuv::ui
