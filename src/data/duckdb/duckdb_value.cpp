/*
 * Converts between Qt date-times, stored microsecond instants and the loosely typed cells of a
 * result. Each reader tests the variant's alternatives in turn and returns empty when none fits,
 * so callers handle NULL and an unsuitable type the same way.
 */
#include "data/duckdb/duckdb_value.h"

#include <QDateTime>

namespace vadavuv::duck {

namespace {
// C++ division truncates toward zero, which would shift times before 1970 up. For -1 / 1000, q is
// 0, the remainder is nonzero and the signs differ, so the result is -1.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

DuckTimestamp DuckTimestamp::fromDateTime(const QDateTime& dateTime) {
  // QDateTime keeps milliseconds; the instant is the same in every zone.
  return DuckTimestamp{dateTime.toMSecsSinceEpoch() * 1000};
}

int64_t DuckTimestamp::millis() const { return floorDiv(micros, 1000); }

QDateTime DuckTimestamp::toUtc() const { return QDateTime::fromMSecsSinceEpoch(millis(), Qt::UTC); }

QDateTime DuckTimestamp::toLocal() const { return QDateTime::fromMSecsSinceEpoch(millis(), Qt::LocalTime); }

std::optional<int64_t> toInt(const DuckValue& v) {
  if (auto i = std::get_if<int64_t>(&v)) return *i;
  if (auto d = std::get_if<double>(&v)) {
    // NaN and infinity have no integer value, and casting them would be undefined behaviour.
    if (!std::isfinite(*d)) return std::nullopt;
    return static_cast<int64_t>(*d);
  }
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto s = std::get_if<QString>(&v)) {
    bool ok = false;
    // Trying a whole number first keeps large integers exact, which a double cannot do beyond 53
    // bits. Text like " 12.7 " fails here and becomes 12 through the double below.
    const qlonglong n = s->trimmed().toLongLong(&ok);
    if (ok) return n;
    const double d = s->trimmed().toDouble(&ok);
    if (ok && std::isfinite(d)) return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

std::optional<double> toDouble(const DuckValue& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (auto s = std::get_if<QString>(&v)) {
    bool ok = false;
    const double d = s->trimmed().toDouble(&ok);
    if (ok) return d;
  }
  return std::nullopt;
}

std::optional<QString> toText(const DuckValue& v) {
  if (auto s = std::get_if<QString>(&v)) return *s;
  if (auto i = std::get_if<int64_t>(&v)) return QString::number(*i);
  // Seventeen significant digits are enough to read the same double back.
  if (auto d = std::get_if<double>(&v)) return QString::number(*d, 'g', 17);
  if (auto b = std::get_if<bool>(&v)) return *b ? QStringLiteral("true") : QStringLiteral("false");
  if (auto t = std::get_if<DuckTimestamp>(&v)) return t->toUtc().toString(Qt::ISODateWithMs);
  return std::nullopt;
}

std::optional<DuckTimestamp> toTimestamp(const DuckValue& v) {
  if (auto t = std::get_if<DuckTimestamp>(&v)) return *t;
  return std::nullopt;
}

}  // namespace vadavuv::duck
