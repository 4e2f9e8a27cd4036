/*
 * Converts between a microsecond count with a UTC flag, QDateTime and ISO-8601 text. QDateTime
 * holds only milliseconds, so toIso8601String takes the calendar fields from it and works out the
 * remaining microseconds from the count itself. Both steps rely on the same floored division,
 * which keeps that remainder within 0 to 999 before the epoch as well.
 */
#include "utils/versioning/iso_date_time.h"

#include "utils/iso8601.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace vadavuv {
namespace {

// Rounds toward negative infinity, where plain division rounds toward zero: -1500 / 1000 gives -2,
// which leaves a remainder of 500 instead of -500.
qint64 floorDiv(qint64 a, qint64 b) {
  qint64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Expects a value that is not negative, since the zeros would go in front of a minus sign; longer
// numbers are not cut.
QString pad(qint64 value, int width) {
  return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Years outside 0 to 9999 get a sign and at least six digits: 12024 becomes "+012024".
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
  // Only a UTC value sets the flag; one in a named time zone keeps its instant but is treated as
  // local from here on.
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
  // No blanks around the text, at most one before a zone, and a zone only after a time.
  const auto fields = parseIso8601(text);
  if (!fields || fields->surroundingBlanks) return std::nullopt;
  if (fields->hasZone && (!fields->hasTime || (!fields->zoneGap.isEmpty() && fields->zoneGap != QLatin1String(" "))))
    return std::nullopt;
  const auto instant = iso8601Instant(*fields);
  if (!instant) return std::nullopt;
  return IsoDateTime(instant->microseconds, instant->utc);
}

// Mixes in the flag because equality compares it too: the same instant as UTC and as local are two
// different keys.
size_t qHash(const IsoDateTime& value, size_t seed) noexcept {
  return ::qHash(value.microsecondsSinceEpoch(), seed) ^ (value.isUtc() ? 1u : 0u);
}

}  // namespace vadavuv
