#include "utils/versioning/iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace vadavuv {
namespace {

qint64 floorDiv(qint64 a, qint64 b) {
  qint64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

QString pad(qint64 value, int width) {
  return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString formatYear(int year) {
  if (year >= 0 && year <= 9999) return pad(year, 4);
  const QString digits = pad(qAbs(year), 6);
  return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits;
}

}  // namespace

IsoDateTime IsoDateTime::fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc) {
  return IsoDateTime(microseconds, isUtc);
}

IsoDateTime IsoDateTime::fromQDateTime(const QDateTime& value) {
  return IsoDateTime(value.toMSecsSinceEpoch() * 1000, value.timeSpec() == Qt::UTC);
}

IsoDateTime IsoDateTime::now() {
  return fromQDateTime(QDateTime::currentDateTime());
}

qint64 IsoDateTime::millisecondsSinceEpoch() const { return floorDiv(micros_, 1000); }

QDateTime IsoDateTime::toQDateTime() const {
  return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), utc_ ? Qt::UTC : Qt::LocalTime);
}

QString IsoDateTime::toIso8601String() const {
  const QDateTime dt = toQDateTime();
  const QDate d = dt.date();
  const QTime t = dt.time();
  const qint64 micros = micros_ - millisecondsSinceEpoch() * 1000;
  QString text = formatYear(d.year()) + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') +
                 pad(d.day(), 2) + QLatin1Char('T') + pad(t.hour(), 2) + QLatin1Char(':') +
                 pad(t.minute(), 2) + QLatin1Char(':') + pad(t.second(), 2) + QLatin1Char('.') +
                 pad(t.msec(), 3);
  if (micros != 0) text += pad(micros, 3);
  if (utc_) text += QLatin1Char('Z');
  return text;
}

std::optional<IsoDateTime> IsoDateTime::tryParse(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(
      R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
  const auto m = pattern.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const int year = m.captured(1).toInt();
  const int month = m.captured(2).toInt();
  const int day = m.captured(3).toInt();
  const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
  const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
  const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
  qint64 fractionMicros = 0;
  if (!m.captured(7).isEmpty()) {
    const QString digits = m.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
    fractionMicros = digits.toLongLong();
  }
  const QDate date(year, month, day);
  const QTime time(hour, minute, second);
  if (!date.isValid() || !time.isValid()) return std::nullopt;

  const bool hasZone = !m.captured(8).isEmpty();
  if (!hasZone) {
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    return IsoDateTime(local.toMSecsSinceEpoch() * 1000 + fractionMicros, false);
  }
  qint64 offsetMinutes = 0;
  if (!m.captured(9).isEmpty()) {
    offsetMinutes = m.captured(10).toInt() * 60 + (m.captured(11).isEmpty() ? 0 : m.captured(11).toInt());
    if (m.captured(9) == QLatin1String("-")) offsetMinutes = -offsetMinutes;
  }
  const QDateTime utc(date, time, Qt::UTC);
  return IsoDateTime((utc.toMSecsSinceEpoch() - offsetMinutes * 60000) * 1000 + fractionMicros, true);
}

size_t qHash(const IsoDateTime& value, size_t seed) noexcept {
  return ::qHash(value.microsecondsSinceEpoch(), seed) ^ (value.isUtc() ? 1u : 0u);
}

}  // namespace vadavuv
