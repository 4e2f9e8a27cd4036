#pragma once

#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

namespace vadavuv::ui {

using Duration = std::chrono::microseconds;

// Writes a metric value in the unit its metric name implies; never throws.
// `value` may be a number, a QDateTime, a text or null.
QString attemptToFormatVariableData(const QString& key, const QVariant& value,
                                    bool useImperialUnits = false);

// An axis label of a metric's value: as above, except that a distance axis in imperial units
// reads in miles from its first label to its last, never "0 ft" below the first mile.
QString formatAxisValue(const QString& key, double value, bool useImperialUnits = false);
// A session's distance (metres) as its sport is measured: a swim in imperial units in whole
// yards ("1750 yd"), as pools are; any other as a distance metric reads.
QString formatSessionDistance(double metres, const QString& sportType, bool useImperialUnits);

// Whether attemptToFormatVariableData writes the metric's values in a unit of their own
// (distances, durations, speeds, paces, times of day).
bool hasVariableDisplayUnit(const QString& key);

// Whether the metric's values are durations in seconds, written as such above.
bool isDurationMetric(const QString& key);

// [-]HH:MM:SS, hours growing past two digits when needed.
QString printDuration(Duration d);
// [-]H:MM:SS padded on the left with "0" to eight characters.
QString prettyFormat(Duration d);
// First character upper-cased, the rest lower-cased.
QString cap(const QString& text);

// Display name of a metric key's metric part ("training.avg_hr" -> "Avg_hr").
QString getVariableFieldName(const QString& key);
// What a user reads for a metric key in legends, pickers and titles: "training.hr_zone_1" ->
// "HR zone 1", "training.power_average" -> "Average power", "garmin.sleep.score" -> "Sleep score
// (Garmin)"; the common ones in the language in effect.
QString metricDisplayName(const QString& key);
// 0.456 -> "46%".
QString formatPercentage(double fraction);
// 12345 -> "12.3k", 7.26 -> "7.3", 42 -> "42".
QString formatProgressValue(double x);

struct DataFormatters {
  // 1h 5m, 5m or 45s.
  static QString formatDuration(Duration d);
  // km from 1000 m up, else whole metres.
  static QString formatDistance(double meters);
};

// Number rounded half away from zero and written with exactly `decimals` decimals, with the
// decimal separator of the language in effect (shown text only).
QString toFixed(double x, int decimals);
// The number kinds the formatters read: integers of any width, and reals.
bool isIntegerValue(const QVariant& v);
bool isRealValue(const QVariant& v);
// A number as a real; nothing for any other kind of value.
std::optional<double> numberValue(const QVariant& v);
// A number cut to whole; nothing for other kinds and for reals that are not finite or reach `limit`.
std::optional<qint64> wholeValue(const QVariant& v, double limit = 9.2e18);
// A value's plain text form as the formatters fall back to it; reals in the language's form.
QString plainText(const QVariant& value);

}  // namespace vadavuv::ui
