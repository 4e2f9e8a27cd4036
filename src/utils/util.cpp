/*
 * Reads dates out of loosely typed values and makes display text of JSON values. The JSON and
 * QVariant forms of attemptToParseDateValue hand texts to the QString form, which tries an integer
 * before ISO-8601; integers from all three end in fromEpochMilliseconds, which checks their range.
 * getIdFromDataPoint passes the value it finds through jsonValueText, so numeric identifiers come
 * out as text too.
 */
#include "utils/util.h"

#include "utils/date_time.h"
#include "utils/iso8601.h"
#include "utils/json_reader.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace vadavuv {
namespace {

QDateTime fromEpochMilliseconds(qint64 ms) {
  // Both limits are themselves accepted; only values beyond them throw.
  if (ms > DateTime::maxMilliseconds || ms < -DateTime::maxMilliseconds)
    throw FormatError("Date value out of range: " + std::to_string(ms));
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

// Blanks around the number and a sign are allowed, so " -0x10 " gives -16. Nothing is returned for
// other texts or for digits that do not fit a qint64, and the caller then tries the text as a
// date.
std::optional<qint64> parseIntegerText(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))\\s*$"));
  const auto match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  // The sign is captured apart from the digits, so the magnitude is parsed as a non-negative
  // number; a non-empty group 2 means the hexadecimal form matched.
  qint64 magnitude = match.capturedLength(2) > 0 ? match.captured(2).toLongLong(&ok, 16)
                                                 : match.captured(3).toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return match.captured(1) == QStringLiteral("-") ? -magnitude : magnitude;
}

}  // namespace

std::optional<QDateTime> tryParseIsoDateTime(const QString& raw) {
  const auto fields = parseIso8601(raw);
  if (!fields) return std::nullopt;
  // Padding and cutting to three digits makes the fraction milliseconds: "5" becomes "500", while
  // "123456" becomes "123", truncated rather than rounded.
  const int millis = fields->fraction.isEmpty() ? 0 : (fields->fraction + QStringLiteral("00")).left(3).toInt();
  const QTime time(fields->hour, fields->minute, fields->second, millis);
  if (!fields->hasZone) return QDateTime(fields->date, time, Qt::LocalTime);
  // The clock time is first taken as UTC, then the offset is subtracted: 10:00 at +02:00 is 120
  // minutes ahead, which gives 08:00 UTC.
  return QDateTime(fields->date, time, Qt::UTC).addSecs(-qint64(fields->offsetMinutes) * 60);
}

QDateTime attemptToParseDateValue(const QString& text) {
  // Integers go first, so a text of digits alone is never read as a compact date: "20240501" is
  // 20240501 ms, about five and a half hours after the epoch.
  if (auto ms = parseIntegerText(text)) return fromEpochMilliseconds(*ms);
  if (auto parsed = tryParseIsoDateTime(text)) return *parsed;
  throw FormatError("Invalid date format: " + text.toStdString());
}

QDateTime attemptToParseDateValue(const Json& value) {
  if (value.is_string()) return attemptToParseDateValue(QString::fromStdString(value.get<std::string>()));
  if (value.is_number_integer()) {
    // Checked while still unsigned, because a value above the signed range would turn negative in
    // the conversion below and could pass the range check: 2^64 - 1 would become -1.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(DateTime::maxMilliseconds))
      throw FormatError("Date value out of range");
    return fromEpochMilliseconds(value.get<qint64>());
  }
  return QDateTime::currentDateTime();
}

QDateTime attemptToParseDateValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QString:
      return attemptToParseDateValue(value.toString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return fromEpochMilliseconds(value.toLongLong());
    case QMetaType::QDateTime:
      return value.toDateTime();
    default:
      return QDateTime::currentDateTime();
  }
}

// Strings come back without quotes or escapes, unlike the dump at the end, so the result is for
// display or comparison and is not JSON for every input.
QString jsonValueText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Whole reals keep their ".0" so they read back as reals.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(d, 'f', 1);
    // Fractions and whole values from 1e15 up take the fewest digits that still read back as the
    // same double.
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
  }
  // Dumping recurses: a value built in memory past the documents' depth is not written out
  // ("(nested deeper than 64 levels)").
  if (value.is_structured() && !jsonDepthWithin(value, kDefaultJsonLimits.maxDepth)) {
    return QStringLiteral("(nested deeper than %1 levels)").arg(kDefaultJsonLimits.maxDepth);
  }
  return QString::fromStdString(value.dump());
}

std::optional<QString> getIdFromDataPoint(const Json& dataPoint) {
  if (!dataPoint.is_object()) return std::nullopt;
  auto it = dataPoint.find("id");
  // A null "id" does not end the lookup here; the search over all keys follows.
  if (it != dataPoint.end() && !it->is_null()) return jsonValueText(*it);
  for (auto entry = dataPoint.begin(); entry != dataPoint.end(); ++entry) {
    // The match is on any part of the key, in the object's iteration order, so "deviceId" and
    // "user_id" both qualify.
    if (QString::fromStdString(entry.key()).toLower().contains(QStringLiteral("id"))) {
      // The first matching key decides: when its value is null, later keys are not tried.
      if (entry.value().is_null()) return std::nullopt;
      return jsonValueText(entry.value());
    }
  }
  return std::nullopt;
}

QString getVariableFieldName(const QString& variable) { return enumNamePart(variable); }

bool isTestEnvironment() { return qEnvironmentVariable("VADAVUV_TEST") == QStringLiteral("1"); }

// startOfDay gives the first moment that exists on that date, which matters in zones where a
// daylight-saving change skips midnight.
QDateTime dateOnly(const QDateTime& value) { return value.date().startOfDay(Qt::LocalTime); }

bool isSameDate(const QDateTime& a, const QDateTime& b) { return a.date() == b.date(); }

}  // namespace vadavuv
