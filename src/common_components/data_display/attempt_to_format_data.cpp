/*
 * Turns a metric's key and value into display text. The key is reduced to a lookup name, the name
 * selects a rule, and names without a rule get general number formatting. A rule that cannot use
 * the value returns none, and attemptToFormatVariableData then falls back to the plain text, as it
 * does after an exception.
 */
#include "common_components/data_display/attempt_to_format_data.h"

#include "l10n/period_format.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>
#include <optional>
#include <set>

namespace vadavuv::ui::components {
namespace {

// Both "garmin.sleep.duration" and "garmin.sleep.duration.average" give "duration". A two-part key
// such as "sleep.duration" stays whole, which is why some rules below match names with a dot.
QString lookupName(const QString& key) {
  const QStringList parts = key.split(QLatin1Char('.'));
  const auto endsWithCalc = [&] {
    for (const char* e : {".average", ".sum", ".max", ".min"}) {
      if (key.endsWith(QLatin1String(e))) return true;
    }
    return false;
  };
  if (parts.size() == 3) return parts[2];
  if (parts.size() == 4 && endsWithCalc()) return parts[2];
  if (parts.size() == 5 && key.endsWith(QLatin1String(".average"))) return parts[2];
  return key;
}

// Small reals get four decimals so that they do not shrink to almost nothing: 0.05 becomes
// "0.0500", while 0.1 becomes "0.10". Zero takes the two-decimal form, and values that are not
// reals stay plain.
QString generalRule(const QVariant& value) {
  if (isRealValue(value)) {
    const double d = value.toDouble();
    if (std::fabs(d) > 0 && std::fabs(d) < 0.1) return ui::toFixed(d, 4);
    return ui::toFixed(d, 2);
  }
  return ui::plainText(value);
}

// Leftover seconds are dropped: 5459 gives 1 hour and 30 minutes.
QString hoursMinutes(qint64 seconds) {
  return l10n::hoursMinutesText(seconds / 3600, (seconds / 60) % 60);
}

const std::set<QString>& durationNames() {
  static const std::set<QString> names = [] {
    std::set<QString> s;
    for (int i = 1; i <= 8; ++i) s.insert(QStringLiteral("hr_zone_%1").arg(i));
    for (int i = 1; i <= 5; ++i) s.insert(QStringLiteral("pace_zone_%1").arg(i));
    for (const char* n : {"duration", "awake_duration", "deep_sleep_duration", "light_sleep_duration",
                          "rem_sleep_duration", "medium_activity_time", "high_activity_time", "low_activity_time",
                          "sedentary_time", "non_wear_time", "training.duration"}) {
      s.insert(QString::fromLatin1(n));
    }
    return s;
  }();
  return names;
}

// The text of a looked-up name, or none when the value is of the wrong kind for it.
std::optional<QString> formatted(const QString& name, const QVariant& value) {
  const auto in = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (name == QLatin1String(n)) return true;
    }
    return false;
  };
  if (name == QLatin1String("distance")) {
    return isRealValue(value) ? ui::toFixed(value.toDouble(), 2) : ui::plainText(value);
  }
  if (name == QLatin1String("training.total_distance")) {
    const auto d = numberValue(value);
    if (!d) return std::nullopt;
    return ui::toFixed(*d, 2);
  }
  if (name == QLatin1String("sleep.duration")) {
    const auto d = numberValue(value);
    if (!d) return std::nullopt;
    // Tested before the conversion to whole seconds, so that NaN shows as "0" and does not take
    // the plain-text fallback.
    if (std::isnan(*d)) return QStringLiteral("0");
    const auto s = wholeValue(value, 9.0e15);
    if (!s) return std::nullopt;
    return ui::prettyFormat(std::chrono::seconds(*s));
  }
  if (in({"sleep.start_time", "sleep.end_time", "start_time", "end_time"})) {
    // The value is milliseconds since the epoch, shown in local time. One beyond 8.64e15 in either
    // direction gives none.
    const auto ms = wholeValue(value, 9.0e15);
    if (!ms || std::fabs(static_cast<double>(*ms)) > 8.64e15) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime().toString(QStringLiteral("HH:mm"));
  }
  // Non-finite and huge values are refused because formatTimeOfDay casts to an integer, which is
  // undefined for a double out of range. Up to 1e12 hours, the product with 3600 still fits in 64
  // bits.
  const auto clock = [&](TimeUnit unit) -> std::optional<QString> {
    const auto d = numberValue(value);
    if (!d || !std::isfinite(*d) || std::fabs(*d) > 1e12) return std::nullopt;
    return formatTimeOfDay(*d, unit);
  };
  if (in({"start_time_from_midnight_hours", "end_time_from_midnight_hours"})) return clock(TimeUnit::hours);
  if (in({"start_time_from_midnight_minutes", "end_time_from_midnight_minutes"})) return clock(TimeUnit::minutes);
  if (in({"start_time_from_midnight_seconds", "end_time_from_midnight_seconds"})) return clock(TimeUnit::seconds);
  if (durationNames().count(name)) {
    const auto s = wholeValue(value, 9.0e15);
    if (!s) return std::nullopt;
    return ui::printDuration(std::chrono::seconds(*s));
  }
  if (in({"recovery_high", "latency"})) {
    const auto s = wholeValue(value, 9.0e15);
    if (!s) return std::nullopt;
    return hoursMinutes(*s);
  }
  // This value is in minutes, unlike the seconds of the names above: 90 becomes 5400 seconds,
  // shown as 1 hour and 30 minutes.
  if (name == QLatin1String("stress_high")) {
    const auto m = wholeValue(value, 9.0e15);
    if (!m || std::llabs(*m) > 1'000'000'000'000LL) return std::nullopt;
    return hoursMinutes(*m * 60);
  }
  if (in({"speed_avg", "speed_average", "speed_max"})) {
    // Only a real is a speed here; an integer keeps its plain form. Speeds are stored in km/h
    // whatever the source.
    if (!isRealValue(value)) return std::nullopt;
    return ui::toFixed(value.toDouble(), 2) + QStringLiteral(" km/h");
  }
  return generalRule(value);
}

}  // namespace

// The value is an offset from midnight and may be negative or longer than a day: -1.5 hours gives
// "22:30" and 25 hours gives "01:00".
QString formatTimeOfDay(double value, TimeUnit unit) {
  qint64 seconds = 0;
  switch (unit) {
    case TimeUnit::hours: {
      const double h = std::trunc(value);
      // Whole hours and the rounded minutes are added as seconds, so a fraction that rounds up to
      // 60 minutes carries over: 7.999 gives 7 hours plus 60 minutes, "08:00".
      seconds = static_cast<qint64>(h) * 3600 + static_cast<qint64>(std::round((value - h) * 60)) * 60;
      break;
    }
    case TimeUnit::minutes:
      seconds = static_cast<qint64>(std::trunc(value)) * 60;
      break;
    case TimeUnit::seconds:
      seconds = static_cast<qint64>(std::trunc(value));
      break;
  }
  // The date only serves to carry the time and is not shown.
  const QDateTime base = QDate(2024, 1, 1).startOfDay();
  return base.addSecs(seconds).toString(QStringLiteral("HH:mm"));
}

QString attemptToFormatVariableData(const QString& key, const QVariant& value) {
  try {
    if (auto text = formatted(lookupName(key), value)) return *text;
  } catch (...) {
    // Formatting never fails its caller.
  }
  return ui::plainText(value);
}

// The lookup ignores case, so "GARMIN" gives "Garmin". A name not in the table comes back exactly
// as it was passed.
QString getIntegrationDisplayName(const QString& integration) {
  static const QHash<QString, QString> names = {
      {QStringLiteral("oura"), QStringLiteral("Oura")},
      {QStringLiteral("polar"), QStringLiteral("Polar")},
      {QStringLiteral("garmin"), QStringLiteral("Garmin")},
      {QStringLiteral("intervals"), QStringLiteral("Intervals.icu")},
      {QStringLiteral("apple_health"), QStringLiteral("Apple Health")},
      {QStringLiteral("vadavuv"), QStringLiteral("Vadavuv")},
  };
  return names.value(integration.toLower(), integration);
}

}  // namespace vadavuv::ui::components
