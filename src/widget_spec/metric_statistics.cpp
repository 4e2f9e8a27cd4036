/*
 * Computes average, minimum and maximum of one value over JSON rows in a single pass, and converts
 * the result to JSON, hash and log text. fromData feeds each candidate number to one lambda that
 * updates the sum, the count and the extremes, and asks statisticsRowDate for the row's date when
 * an extreme changes. With no usable number the result is the same as empty().
 */
#include "widget_spec/metric_statistics.h"

#include "utils/date_time.h"
#include "utils/util.h"
#include "widget_spec/json_fields.h"

#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {

Json isoOrNull(const std::optional<QDateTime>& t) {
  return t ? Json(DateTime::fromQDateTime(*t).toIso8601String().toStdString()) : Json(nullptr);
}

QString isoText(const std::optional<QDateTime>& t) {
  return t ? DateTime::fromQDateTime(*t).toIso8601String() : QStringLiteral("null");
}

}  // namespace

const EnumTexts<TimeUnit>& enumTexts(TimeUnit) {
  static const EnumTexts<TimeUnit> texts{
      "TimeUnit", {{TimeUnit::hours, "hours"}, {TimeUnit::minutes, "minutes"}, {TimeUnit::seconds, "seconds"}}};
  return texts;
}

// A key whose value cannot be read as a date does not end the search: with an unparsable text
// under "date" and a valid number under "time", the row gets the date from "time".
std::optional<QDateTime> statisticsRowDate(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  for (const char* key : {"date", "timestamp", "time", "datetime"}) {
    const auto it = row.find(key);
    if (it == row.end()) continue;
    if (it->is_string()) {
      if (auto parsed = tryParseIsoDateTime(QString::fromStdString(it->get<std::string>()))) return parsed;
    } else if (it->is_number_integer() && !it->is_number_unsigned()) {
      if (auto t = DateTime::tryFromMilliseconds(it->get<qint64>(), false)) return t->toQDateTime();
    } else if (it->is_number_unsigned()) {
      // The JSON parser stores non-negative integers as unsigned, so ordinary epoch times arrive
      // here. The limit is tested before the cast, so a huge value cannot wrap to a negative one.
      const auto ms = it->get<std::uint64_t>();
      if (ms <= static_cast<std::uint64_t>(DateTime::maxMilliseconds))
        return DateTime::fromMicroseconds(static_cast<qint64>(ms) * 1000, false).toQDateTime();
    }
  }
  return std::nullopt;
}

MetricStatistics MetricStatistics::fromData(const std::vector<Json>& rows, const QString& valueKey) {
  if (rows.empty()) return empty();
  const std::string key = valueKey.toStdString();
  double sum = 0.0;
  qint64 count = 0;
  // Starting from the infinities lets the first finite value set both extremes; a single 5 becomes
  // minimum and maximum with the same date.
  double minimum = std::numeric_limits<double>::infinity();
  double maximum = -std::numeric_limits<double>::infinity();
  MetricStatistics out;
  auto consider = [&](const Json& candidate, const Json& row) {
    if (!candidate.is_number()) return;
    const double v = candidate.get<double>();
    // One NaN or infinity would spoil the sum for good, so it is dropped before anything is
    // counted.
    if (!std::isfinite(v)) return;
    sum += v;
    ++count;
    // The strict comparison keeps the earliest row on a tie, so its date and JSON number type are
    // the ones reported.
    if (v < minimum) {
      minimum = v;
      out.min = candidate;
      out.minDate = statisticsRowDate(row);
    }
    if (v > maximum) {
      maximum = v;
      out.max = candidate;
      out.maxDate = statisticsRowDate(row);
    }
  };
  for (const Json& row : rows) {
    if (!row.is_object()) continue;
    const auto it = row.find(key);
    if (it == row.end()) continue;
    if (it->is_object()) {
      // A nested map such as {"a": 2, "b": 4} adds 6 to the sum and 2 to the count; both
      // candidates share the outer row's date.
      for (const auto& candidate : *it) consider(candidate, row);
    } else {
      consider(*it, row);
    }
  }
  // Also keeps the division below from dividing by zero.
  if (count == 0) return empty();
  // The average is a double even for integer input: 2 and 4 give 3.0, while min stays the integer
  // 2.
  out.average = sum / static_cast<double>(count);
  return out;
}

Json MetricStatistics::toMap() const {
  Json out = Json::object();
  out["average"] = average;
  out["min"] = min;
  out["max"] = max;
  out["minDate"] = isoOrNull(minDate);
  out["maxDate"] = isoOrNull(maxDate);
  return out;
}

bool MetricStatistics::operator==(const MetricStatistics& o) const {
  return average == o.average && min == o.min && max == o.max && minDate == o.minDate && maxDate == o.maxDate;
}

std::size_t MetricStatistics::hash() const {
  std::size_t h = hashOf(average);
  hashMix(h, hashOf(min));
  hashMix(h, hashOf(max));
  // QDateTime compares by instant, so hashing the epoch milliseconds agrees with operator==; a
  // missing date contributes 0.
  hashMix(h, minDate ? std::hash<qint64>{}(minDate->toMSecsSinceEpoch()) : 0);
  hashMix(h, maxDate ? std::hash<qint64>{}(maxDate->toMSecsSinceEpoch()) : 0);
  return h;
}

QString MetricStatistics::toString() const {
  return QStringLiteral("MetricStatistics(average: %1, min: %2, max: %3, minDate: %4, maxDate: %5)")
      .arg(jsonValueText(average), jsonValueText(min), jsonValueText(max), isoText(minDate), isoText(maxDate));
}

}  // namespace vadavuv::ui
