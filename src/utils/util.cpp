#include "utils/util.h"

#include "utils/json_reader.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace vadavuv {
namespace {

// Beyond this many milliseconds from the epoch a date-time is out of range.
constexpr qint64 kMaxEpochMilliseconds = 8'640'000'000'000'000LL;

QDateTime fromEpochMilliseconds(qint64 ms) {
  if (ms > kMaxEpochMilliseconds || ms < -kMaxEpochMilliseconds)
    throw FormatError("Date value out of range: " + std::to_string(ms));
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

std::optional<qint64> parseIntegerText(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))\\s*$"));
  const auto match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  qint64 magnitude = match.capturedLength(2) > 0 ? match.captured(2).toLongLong(&ok, 16)
                                                 : match.captured(3).toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return match.captured(1) == QStringLiteral("-") ? -magnitude : magnitude;
}

}  // namespace

std::optional<QDateTime> tryParseIsoDateTime(const QString& raw) {
  static const QRegularExpression pattern(QStringLiteral(
      "^([+-]?\\d{4,6})-?(\\d{2})-?(\\d{2})"
      "(?:[T ](\\d{2})(?::?(\\d{2})(?::?(\\d{2})(?:[.,](\\d+))?)?)?)?"
      "\\s*(?:(Z|z)|([+-])(\\d{2})(?::?(\\d{2}))?)?$"));
  const QString text = raw.trimmed();
  const auto m = pattern.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!date.isValid()) return std::nullopt;
  const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
  const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
  const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
  const int millis = m.captured(7).isEmpty() ? 0 : (m.captured(7) + QStringLiteral("00")).left(3).toInt();
  const QTime time(hour, minute, second, millis);
  if (!time.isValid()) return std::nullopt;
  if (!m.captured(8).isEmpty()) return QDateTime(date, time, Qt::UTC);
  if (!m.captured(9).isEmpty()) {
    const int offsetMinutes = m.captured(10).toInt() * 60 + (m.captured(11).isEmpty() ? 0 : m.captured(11).toInt());
    const int sign = m.captured(9) == QStringLiteral("-") ? -1 : 1;
    return QDateTime(date, time, Qt::UTC).addSecs(-sign * offsetMinutes * 60LL);
  }
  return QDateTime(date, time, Qt::LocalTime);
}

QDateTime attemptToParseDateValue(const QString& text) {
  if (auto ms = parseIntegerText(text)) return fromEpochMilliseconds(*ms);
  if (auto parsed = tryParseIsoDateTime(text)) return *parsed;
  throw FormatError("Invalid date format: " + text.toStdString());
}

QDateTime attemptToParseDateValue(const Json& value) {
  if (value.is_string()) return attemptToParseDateValue(QString::fromStdString(value.get<std::string>()));
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxEpochMilliseconds))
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

QString jsonValueText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Whole reals keep their ".0" so they read back as reals.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(d, 'f', 1);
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
  if (it != dataPoint.end() && !it->is_null()) return jsonValueText(*it);
  for (auto entry = dataPoint.begin(); entry != dataPoint.end(); ++entry) {
    if (QString::fromStdString(entry.key()).toLower().contains(QStringLiteral("id"))) {
      if (entry.value().is_null()) return std::nullopt;
      return jsonValueText(entry.value());
    }
  }
  return std::nullopt;
}

QString getVariableFieldName(const QString& variable) { return enumNamePart(variable); }

bool isTestEnvironment() { return qEnvironmentVariable("VADAVUV_TEST") == QStringLiteral("1"); }

QDateTime dateOnly(const QDateTime& value) { return value.date().startOfDay(Qt::LocalTime); }

bool isSameDate(const QDateTime& a, const QDateTime& b) { return a.date() == b.date(); }

}  // namespace vadavuv
