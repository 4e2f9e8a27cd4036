/*
 * Turns metric keys and values into the text a user reads. A dotted key is cut down to its metric
 * name, the name selects a format group, and that group's branch reads the value, converts it from
 * the stored unit and writes it. A value that does not suit its group, or a name without a group,
 * falls back to a fixed two-decimal or plain form, so a caller gets some text back instead of an
 * error. One process-wide imperial flag is combined with the caller's own argument. Display names
 * take a separate path: a table of text keys first, then words built from the key itself.
 */
#include "vadavuv_ui_library/utils/formatters.h"

#include "vadavuv_ui_library/utils/display_unit_system.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <atomic>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include "l10n/app_localizations.h"
#include "l10n/number_format.h"
#include "l10n/period_format.h"
#include "l10n/texts/metrics_texts.h"

namespace vadavuv::ui {

namespace {
// Atomic so that one thread may switch units while another formats. Relaxed order is enough
// because the flag guards no other data; a reader sees either the old or the new setting.
std::atomic<bool> displayImperial{false};
}  // namespace

void setDisplayImperialUnits(bool imperial) { displayImperial.store(imperial, std::memory_order_relaxed); }
bool displayImperialUnits() { return displayImperial.load(std::memory_order_relaxed); }

// Lists each integer width by type id, so booleans and numeric texts do not count as integers even
// though QVariant could convert them.
bool isIntegerValue(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

bool isRealValue(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

std::optional<double> numberValue(const QVariant& v) {
  if (isIntegerValue(v) || isRealValue(v)) return v.toDouble();
  return std::nullopt;
}

// The limit applies to reals only. Its default lies just under 2^63 (about 9.22e18), which keeps
// the cast to qint64 within range. Reals are cut towards zero: 59.9 gives 59 and -59.9 gives -59.
std::optional<qint64> wholeValue(const QVariant& v, double limit) {
  if (isIntegerValue(v)) return v.toLongLong();
  if (isRealValue(v)) {
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::fabs(d) >= limit) return std::nullopt;
    return static_cast<qint64>(std::trunc(d));
  }
  return std::nullopt;
}

namespace {

using std::chrono::duration_cast;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Dart's DateTime range: +-100,000,000 days around the epoch.
constexpr double kMaxEpochMs = 8.64e15;

// Covers NaN and both infinities only; a finite number passed here would be reported as an
// infinity, so callers test with isfinite first.
QString nonFiniteText(double x) {
  if (std::isnan(x)) return QStringLiteral("NaN");
  return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
}

QString twoDigits(qint64 n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

const QString& timeOfDayFormat() {
  static const QString format = QStringLiteral("HH:mm");
  return format;
}

// Finds the part of a dotted key that names the metric. "training.distance" gives "distance", and
// "garmin.training.distance.sum" drops the aggregation suffix and gives "distance" as well. Keys
// of another shape come back whole; one that still holds dots matches no name in groupOf and is
// formatted without a unit.
QString metricName(const QString& key) {
  const QStringList parts = key.split(QLatin1Char('.'));
  switch (parts.size()) {
    case 2:
      return parts[1];
    case 3:
      return parts[2];
    case 4:
      // Four parts are read as a metric plus an aggregation only when the last part is one of
      // these four; otherwise the whole key is kept.
      for (const char* end : {".average", ".sum", ".max", ".min"}) {
        if (key.endsWith(QLatin1String(end))) return parts[2];
      }
      return key;
    case 5:
      return key.endsWith(QLatin1String(".average")) ? parts[2] : key;
    default:
      return key;
  }
}

// Both divisions cut the leftover seconds: 3,959 s gives 1 h, then 65 - 60 = 5 min, with 59 s
// dropped.
QString hoursAndMinutes(qint64 totalSeconds) {
  const qint64 h = totalSeconds / 3600;
  const qint64 m = totalSeconds / 60 - h * 60;
  return l10n::hoursMinutesText(h, m);
}

// Expects a finite number of metres, which format() checks before calling. The unit follows the
// converted value: 5000 m is 3.1 mi, while 100 m is below one mile and reads 328 ft.
QString distance(double d, bool imperial) {
  if (imperial) {
    const double miles = d * 0.000621371;
    if (miles >= 1) return toFixed(miles, 1) + QStringLiteral(" mi");
    return QString::number(static_cast<qint64>(std::round(d * 3.28084))) + QStringLiteral(" ft");
  }
  return DataFormatters::formatDistance(d);
}

// Adds the offset to a fixed day and keeps only the clock part, so whole days drop out: 90,000 s
// (25 h) reads 01:00, and -3,600 s falls on the evening before and reads 23:00. The fixed day
// keeps the result independent of today's date.
QString timeOfDayAfterMidnight(qint64 secondsAfterMidnight) {
  const QDateTime base = QDate(2024, 1, 1).startOfDay();
  return base.addSecs(secondsAfterMidnight).toString(timeOfDayFormat());
}

// How a value is read and written. The split follows the stored unit as well as the look: hm and
// stressHm print alike, but the first takes seconds and the second minutes.
enum class Group { distance, clockTime, hours, minutes, seconds, duration, hm, stressHm, speed, pace };

constexpr double kMilesPerKilometre = 0.621371;
constexpr double kKilometresPerMile = 1.609344;

// Maps a bare metric name to its group by exact, case-sensitive match. A new metric that needs a
// unit must be added here; formatting, axis labels, hasVariableDisplayUnit and isDurationMetric
// all rest on this answer.
std::optional<Group> groupOf(const QString& name) {
  // Built once, on the first call, and only read afterwards.
  static const std::set<QString> durationNames = [] {
    std::set<QString> s;
    for (int i = 1; i <= 8; ++i) s.insert(QStringLiteral("hr_zone_%1").arg(i));
    for (int i = 1; i <= 5; ++i) s.insert(QStringLiteral("pace_zone_%1").arg(i));
    for (const char* n : {"duration", "awake_duration", "deep_sleep_duration", "light_sleep_duration",
                          "rem_sleep_duration", "medium_activity_time", "high_activity_time",
                          "low_activity_time", "sedentary_time", "non_wear_time"}) {
      s.insert(QString::fromLatin1(n));
    }
    return s;
  }();
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (name == QLatin1String(n)) return true;
    }
    return false;
  };
  if (is({"distance", "total_distance"})) return Group::distance;
  if (is({"start_time", "end_time"})) return Group::clockTime;
  if (is({"start_time_from_midnight_hours", "end_time_from_midnight_hours"})) return Group::hours;
  if (is({"start_time_from_midnight_minutes", "end_time_from_midnight_minutes"})) return Group::minutes;
  if (is({"start_time_from_midnight_seconds", "end_time_from_midnight_seconds"})) return Group::seconds;
  if (durationNames.count(name)) return Group::duration;
  if (is({"recovery_high", "latency"})) return Group::hm;
  if (is({"stress_high"})) return Group::stressHm;
  if (is({"speed_avg", "speed_average", "speed_max"})) return Group::speed;
  if (is({"pace_average", "pace_max", "pace_min"})) return Group::pace;
  return std::nullopt;
}

// The formatted text, or nothing when the value does not suit the format.
std::optional<QString> format(Group group, const QVariant& value, bool imperial) {
  switch (group) {
    case Group::distance: {
      const auto d = numberValue(value);
      // Non-finite values are turned away here because distance() casts the rounded feet to an
      // integer, which has no defined result for NaN or infinity.
      if (!d || !std::isfinite(*d)) return std::nullopt;
      return distance(*d, imperial);
    }
    case Group::clockTime: {
      if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime t = value.toDateTime();
        if (!t.isValid()) return std::nullopt;
        return t.toLocalTime().toString(timeOfDayFormat());
      }
      // wholeValue gives nothing for a text, so a text of decimal digits is parsed separately
      // below. Either way the number is taken as milliseconds since the epoch and shown in local
      // time.
      std::optional<qint64> ms = wholeValue(value);
      if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok) ms = parsed;
      }
      if (!ms || std::fabs(static_cast<double>(*ms)) > kMaxEpochMs) return std::nullopt;
      return QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime().toString(timeOfDayFormat());
    }
    case Group::hours: {
      const auto x = numberValue(value);
      // The bound also refuses values whose hours, turned into seconds, could overflow: 1e12 *
      // 3600 is 3.6e15, well inside qint64.
      if (!x || !std::isfinite(*x) || std::fabs(*x) > 1e12) return std::nullopt;
      const qint64 wholeHours = static_cast<qint64>(std::trunc(*x));
      double frac = std::fmod(*x, 1.0);
      if (frac < 0) frac += 1.0;
      // Rounding may give 60 minutes, which is harmless because hours and minutes are summed as
      // seconds: 7.999 h gives 7 h and round(59.94) = 60 min, shown as 08:00.
      const qint64 mins = static_cast<qint64>(std::round(frac * 60));
      return timeOfDayAfterMidnight(wholeHours * 3600 + mins * 60);
    }
    case Group::minutes: {
      const auto x = wholeValue(value);
      // Bounds the value before it is multiplied by 60, so the product stays within qint64.
      if (!x || std::llabs(*x) > 1'000'000'000'000LL) return std::nullopt;
      return timeOfDayAfterMidnight(*x * 60);
    }
    case Group::seconds: {
      const auto x = wholeValue(value);
      if (!x) return std::nullopt;
      return timeOfDayAfterMidnight(*x);
    }
    case Group::duration: {
      const auto s = wholeValue(value);
      // printDuration takes microseconds, so the seconds are multiplied by 1,000,000 on the way
      // in. 9e12 s becomes 9e18, just inside the 64-bit range.
      if (!s || std::llabs(*s) > 9'000'000'000'000LL) return std::nullopt;
      return printDuration(seconds(*s));
    }
    case Group::hm: {
      const auto s = wholeValue(value);
      if (!s) return std::nullopt;
      return hoursAndMinutes(*s);
    }
    case Group::stressHm: {
      // This metric is stored in minutes, hence the factor 60 before the shared seconds-based
      // text: 90 becomes 5,400 s, or 1 h 30 min.
      const auto m = wholeValue(value);
      if (!m || std::llabs(*m) > 1'000'000'000'000LL) return std::nullopt;
      return hoursAndMinutes(*m * 60);
    }
    case Group::speed: {
      // Speeds are stored in km/h, whatever the source.
      const auto v = numberValue(value);
      // No finiteness test is needed here, since toFixed writes NaN and the infinities as words.
      if (!v) return std::nullopt;
      return imperial ? toFixed(*v * kMilesPerKilometre, 1) + QStringLiteral(" mph")
                      : toFixed(*v, 1) + QStringLiteral(" km/h");
    }
    case Group::pace: {
      // Paces are stored in minutes per kilometre; 0 is no pace.
      const auto v = numberValue(value);
      if (!v || !std::isfinite(*v) || *v <= 0 || *v > 1e6) return std::nullopt;
      const double minutes = imperial ? *v * kKilometresPerMile : *v;
      // Rounds to whole seconds before splitting, so the seconds part never reads 60: 4.9999 min
      // is 299.994 s, rounded to 300 and written 5:00. In miles, 5.5 min/km becomes 8.851 min, or
      // 531 s, written 8:51.
      const qint64 total = std::llround(minutes * 60.0);
      return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0')) +
             (imperial ? QStringLiteral(" /mi") : QStringLiteral(" /km"));
    }
  }
  return std::nullopt;
}

}  // namespace

// Rounds the scaled number first, then hands the result to the language's number format: 7.25 with
// one decimal goes 72.5, 73, 7.3.
QString toFixed(double x, int decimals) {
  if (!std::isfinite(x)) return nonFiniteText(x);
  const double scale = std::pow(10.0, decimals);
  const double scaled = x * scale;
  // Beyond 2^53 there is no fraction left to round.
  const double rounded = std::fabs(scaled) < 9.0e15 ? std::round(scaled) / scale : x;
  return l10n::formatFixed(rounded, decimals);
}

QString plainText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    // A null that still has the text type gives its own string; an invalid value or a null of
    // another type reads "null".
    if (value.typeId() == QMetaType::QString) return value.toString();
    return QStringLiteral("null");
  }
  if (isIntegerValue(value)) return value.toString();
  if (isRealValue(value)) {
    const double d = value.toDouble();
    if (!std::isfinite(d)) return nonFiniteText(d);
    // Whole reals keep one decimal, so 5.0 reads differently from the integer 5. From 1e21 up, and
    // for reals with a fraction, the shortest form is used.
    if (d == std::trunc(d) && std::fabs(d) < 1e21) return l10n::formatFixed(d, 1);
    return l10n::formatShortest(d);
  }
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDateTime:
      return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QVariantList: {
      QStringList parts;
      // Elements go through plainText again, so nested lists and maps follow the same rules at
      // every depth.
      for (const QVariant& v : value.toList()) parts << plainText(v);
      return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QMetaType::QVariantMap: {
      QStringList parts;
      const QVariantMap map = value.toMap();
      for (auto it = map.begin(); it != map.end(); ++it) parts << it.key() + QStringLiteral(": ") + plainText(*it);
      return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    default:
      return value.toString();
  }
}

// Two fallbacks with different results: a metric without a group writes reals with two decimals,
// while a value its group refuses is written by plainText. A pace of integer 0 therefore reads
// "0", with no unit.
QString attemptToFormatVariableData(const QString& key, const QVariant& value, bool useImperialUnits) {
  const auto group = groupOf(metricName(key));
  if (!group) {
    if (isRealValue(value)) return toFixed(value.toDouble(), 2);
    return plainText(value);
  }
  // The values are in the stored units; the user's unit system applies to every caller.
  if (auto text = format(*group, value, useImperialUnits || displayImperialUnits())) return *text;
  return plainText(value);
}

// Differs from the ordinary path only for finite distances in imperial units: 800 m reads "0.5 mi"
// here, where distance() would switch to 2625 ft. Everything else is passed on.
QString formatAxisValue(const QString& key, double value, bool useImperialUnits) {
  if (groupOf(metricName(key)) == Group::distance && std::isfinite(value) &&
      (useImperialUnits || displayImperialUnits())) {
    return toFixed(value * 0.000621371, 1) + QStringLiteral(" mi");
  }
  return attemptToFormatVariableData(key, value, useImperialUnits);
}

QString formatSessionDistance(double metres, const QString& sportType, bool useImperialUnits) {
  // The finiteness test must come before llround, which has no defined result for NaN or infinity.
  // The sport matches by substring in either case, and 1600.2 m / 0.9144 gives 1750 yd.
  if (useImperialUnits && std::isfinite(metres) && sportType.contains(QLatin1String("swim"), Qt::CaseInsensitive))
    return QString::number(static_cast<qint64>(std::llround(metres / 0.9144))) + QStringLiteral(" yd");
  return attemptToFormatVariableData(QStringLiteral("distance"), metres, useImperialUnits);
}

bool hasVariableDisplayUnit(const QString& key) { return groupOf(metricName(key)).has_value(); }

// The stress metric is left out although it prints as hours and minutes, because its values are
// minutes and a caller relies on seconds here.
bool isDurationMetric(const QString& key) {
  const auto group = groupOf(metricName(key));
  return group == Group::duration || group == Group::hm;
}

QString printDuration(Duration d) {
  // The sign is set aside and the parts are computed from the magnitude, so no single part can
  // turn negative. Fractions of a second are cut: 3,725.9 s gives 01:02:05.
  const bool negative = d.count() < 0;
  const qint64 us = negative ? -d.count() : d.count();
  const qint64 totalSeconds = us / 1'000'000;
  const qint64 h = totalSeconds / 3600;
  const qint64 m = (totalSeconds / 60) % 60;
  const qint64 s = totalSeconds % 60;
  return (negative ? QStringLiteral("-") : QString()) + twoDigits(h) + QLatin1Char(':') + twoDigits(m) +
         QLatin1Char(':') + twoDigits(s);
}

QString prettyFormat(Duration d) {
  const bool negative = d.count() < 0;
  const qint64 us = negative ? -d.count() : d.count();
  const qint64 totalSeconds = us / 1'000'000;
  const QString text = (negative ? QStringLiteral("-") : QString()) + QString::number(totalSeconds / 3600) +
                       QLatin1Char(':') + twoDigits((totalSeconds / 60) % 60) + QLatin1Char(':') +
                       twoDigits(totalSeconds % 60);
  // One-digit hours are padded to eight characters, "1:02:05" becoming "01:02:05". With a minus
  // sign the text already has at least eight, so no zero lands in front of the sign.
  return text.rightJustified(8, QLatin1Char('0'));
}

QString cap(const QString& text) {
  if (text.isEmpty()) return text;
  return text.left(1).toUpper() + text.mid(1).toLower();
}

// Takes the last part of a one- or two-part key and the third part of a longer one, so an
// aggregation suffix after it is ignored. split() returns at least one part, even for an empty
// key, which makes parts[0] valid.
QString getVariableFieldName(const QString& key) {
  const QStringList parts = key.split(QLatin1Char('.'));
  const QString name = parts.size() == 1 ? parts[0] : parts.size() == 2 ? parts[1] : parts[2];
  // The common fields have a name in each language; the others show their id.
  static const std::pair<const char*, l10n::TextKey> kNames[] = {
      {"type", l10n::MetricsText::metricFieldType},
      {"integration", l10n::MetricsText::metricFieldIntegration},
      {"duration", l10n::MetricsText::metricFieldDuration},
      {"distance", l10n::MetricsText::metricFieldDistance},
      {"calories", l10n::MetricsText::metricFieldCalories},
      {"notes", l10n::MetricsText::metricFieldNotes},
      {"route", l10n::MetricsText::metricFieldRoute},
      {"start", l10n::MetricsText::metricFieldStart},
      {"end", l10n::MetricsText::metricFieldEnd},
      {"tags", l10n::MetricsText::metricFieldTags},
      {"start_time", l10n::MetricsText::metricFieldStartTime},
      {"end_time", l10n::MetricsText::metricFieldEndTime},
      {"hr_average", l10n::MetricsText::metricFieldHrAverage},
      {"hr_max", l10n::MetricsText::metricFieldHrMax},
      {"hr_min", l10n::MetricsText::metricFieldHrMin},
      {"speed_average", l10n::MetricsText::metricFieldSpeedAverage},
      {"speed_max", l10n::MetricsText::metricFieldSpeedMax},
      {"pace_average", l10n::MetricsText::metricFieldPaceAverage},
      {"pace_max", l10n::MetricsText::metricFieldPaceMax},
      {"power_average", l10n::MetricsText::metricFieldPowerAverage},
      {"power_max", l10n::MetricsText::metricFieldPowerMax},
      {"exercise_load", l10n::MetricsText::metricFieldExerciseLoad},
      {"cardio_load", l10n::MetricsText::metricFieldCardioLoad},
      {"cadence_average", l10n::MetricsText::metricFieldCadenceAverage},
      {"ascent", l10n::MetricsText::metricFieldAscent},
      {"descent", l10n::MetricsText::metricFieldDescent},
      {"device_name", l10n::MetricsText::metricFieldDeviceName},
      {"device_type", l10n::MetricsText::metricFieldDeviceType},
      {"device_manufacturer", l10n::MetricsText::metricFieldDeviceManufacturer},
      {"total_distance", l10n::MetricsText::metricFieldTotalDistance},
      {"steps_total", l10n::MetricsText::metricFieldStepsTotal},
      {"running_index", l10n::MetricsText::metricFieldRunningIndex},
      {"split_type", l10n::MetricsText::metricFieldSplitType},
      {"sport", l10n::MetricsText::metricFieldSport},
      {"name", l10n::MetricsText::metricFieldName},
      {"title", l10n::MetricsText::metricFieldTitle},
      {"id", l10n::MetricsText::metricFieldId},
  };
  // The table holds text keys, not texts; the text is looked up on each call, so a cached table
  // does not pin the language. Names match in either case here.
  for (const auto& [field, text] : kNames) {
    if (name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return l10n::uiText(text);
  }
  return cap(name);
}

// Reads the key from its end: the last part is the metric, the one before it the domain, and with
// three or more parts the first is the source, added in brackets.
QString metricDisplayName(const QString& key) {
  const QStringList parts = key.split(QLatin1Char('.'));
  const QString name = parts.back();
  const QString domain = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
  const QString source = parts.size() >= 3 ? cap(parts.front()) : QString();
  const auto withSource = [&](const QString& text) { return source.isEmpty() ? text : text + QStringLiteral(" (") + source + QLatin1Char(')'); };
  static const std::pair<const char*, l10n::TextKey> kNames[] = {
      {"duration", l10n::MetricsText::metricFieldDuration},       {"distance", l10n::MetricsText::metricFieldDistance},
      {"calories", l10n::MetricsText::metricFieldCalories},       {"hr_average", l10n::MetricsText::metricNameHrAverage},
      {"hr_max", l10n::MetricsText::metricNameHrMax},             {"hr_min", l10n::MetricsText::metricNameHrMin},
      {"speed_average", l10n::MetricsText::metricNameSpeedAverage}, {"speed_max", l10n::MetricsText::metricNameSpeedMax},
      {"pace_average", l10n::MetricsText::metricNamePaceAverage}, {"pace_max", l10n::MetricsText::metricNamePaceMax},
      {"power_average", l10n::MetricsText::metricNamePowerAverage}, {"power_max", l10n::MetricsText::metricNamePowerMax},
      {"cadence_average", l10n::MetricsText::metricNameCadenceAverage}, {"ascent", l10n::MetricsText::metricFieldAscent},
      {"descent", l10n::MetricsText::metricFieldDescent},         {"exercise_load", l10n::MetricsText::metricNameExerciseLoad},
      {"cardio_load", l10n::MetricsText::metricNameCardioLoad},   {"type", l10n::MetricsText::metricFieldType},
  };
  for (const auto& [field, text] : kNames) {
    if (name == QLatin1String(field)) return withSource(l10n::uiText(text));
  }
  static const QRegularExpression zone(QStringLiteral("^(hr|power)_zone_(\\d+)$"));
  // Zones are matched by pattern instead of table rows, so any zone number works; the digits are
  // put into the translated text.
  if (const auto m = zone.match(name); m.hasMatch()) {
    const auto text = m.captured(1) == QLatin1String("hr") ? l10n::MetricsText::metricNameHrZone : l10n::MetricsText::metricNamePowerZone;
    return withSource(l10n::uiText(text).arg(m.captured(2)));
  }
  // The others from their words: known abbreviations in capitals, the first word capitalised;
  // the domain named where the metric alone would not say it ("sleep.score" -> "Sleep score").
  // Those words are English: in another language the key itself, a name, rather than English.
  const auto* language = l10n::AppLocalizations::of();
  // With no language object the code goes on and builds the English words.
  if (language && language->localeName() != QLatin1String("en")) return key;
  static const QHash<QString, QString> kWords = {
      {QStringLiteral("hr"), QStringLiteral("HR")},       {QStringLiteral("hrv"), QStringLiteral("HRV")},
      {QStringLiteral("tss"), QStringLiteral("TSS")},     {QStringLiteral("ftp"), QStringLiteral("FTP")},
      {QStringLiteral("np"), QStringLiteral("NP")},       {QStringLiteral("vo2max"), QStringLiteral("VO2max")},
      {QStringLiteral("rmssd"), QStringLiteral("RMSSD")}, {QStringLiteral("spo2"), QStringLiteral("SpO2")},
      {QStringLiteral("id"), QStringLiteral("ID")},       {QStringLiteral("avg"), QStringLiteral("average")},
  };
  QStringList words;
  for (const QString& word : name.split(QLatin1Char('_'), Qt::SkipEmptyParts)) words << kWords.value(word.toLower(), word.toLower());
  // A name made only of underscores, or an empty one, leaves no words; returning here also
  // protects words.front() below.
  if (words.isEmpty()) return key;
  // Only names of up to six characters get their domain in front, and never for training or
  // custom: "sleep.score" becomes "sleep score", while a longer name stands alone.
  if (name.size() <= 6 && !domain.isEmpty() && domain != QLatin1String("training") && domain != QLatin1String("custom"))
    words.prepend(domain.toLower());
  // cap() lower-cases everything after the first letter, so it is applied only to a word starting
  // in lower case; "HRV" would otherwise become "Hrv".
  if (words.front().front().isLower()) words.front() = cap(words.front());
  return withSource(words.join(QLatin1Char(' ')));
}

QString formatPercentage(double fraction) {
  const double p = fraction * 100;
  // Tested after the multiplication, so a fraction so large that it overflows to infinity is
  // caught too.
  if (!std::isfinite(p)) return nonFiniteText(p) + QLatin1Char('%');
  return QString::number(std::round(p), 'f', 0) + QLatin1Char('%');
}

QString formatProgressValue(double x) {
  // The shortening starts at 1000 itself, which reads "1.0k" in a language with a decimal point.
  if (x >= 1000) return toFixed(x / 1000, 1) + QLatin1Char('k');
  if (!std::isfinite(x) || x != std::trunc(x)) return toFixed(x, 1);
  return QString::number(x, 'f', 0);
}

// Shows the two largest units at most: 3,900 s is 65 minutes in all, 65 - 60 = 5, so 1 h 5 min; 90
// s reads as 1 min with the seconds dropped.
QString DataFormatters::formatDuration(Duration d) {
  const qint64 h = duration_cast<hours>(d).count();
  const qint64 totalMinutes = duration_cast<minutes>(d).count();
  const qint64 m = totalMinutes - 60 * h;
  const qint64 s = duration_cast<seconds>(d).count() - 60 * totalMinutes;
  if (h >= 1) return l10n::hoursMinutesText(h, m);
  if (m >= 1) return l10n::minutesText(m);
  return l10n::secondsText(s);
}

QString DataFormatters::formatDistance(double meters) {
  // NaN fails this comparison and is handled on the next line, together with negative infinity.
  // Positive infinity passes it and is written by toFixed.
  if (meters >= 1000) return toFixed(meters / 1000, 1) + QStringLiteral(" km");
  if (!std::isfinite(meters)) return nonFiniteText(meters) + QStringLiteral(" m");
  return QString::number(std::round(meters), 'f', 0) + QStringLiteral(" m");
}

}  // namespace vadavuv::ui
