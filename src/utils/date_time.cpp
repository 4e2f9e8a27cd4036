#include "utils/date_time.h"

#include "utils/iso8601.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QTimeZone>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

namespace vadavuv {

namespace {

QDateTime toQt(qint64 us, bool utc) {
  // Floor division so instants before the epoch keep their sub-millisecond part positive.
  qint64 ms = us / 1000;
  if (us % 1000 < 0) --ms;
  return QDateTime::fromMSecsSinceEpoch(ms, utc ? Qt::UTC : Qt::LocalTime);
}

int subMillisecondMicros(qint64 us) {
  int r = static_cast<int>(us % 1000);
  return r < 0 ? r + 1000 : r;
}

QString formatYear(int y, DateTime::YearForm form) {
  if (form == DateTime::YearForm::expanded && (y < 0 || y > 9999))
    return (y < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(qAbs(y)).rightJustified(6, QLatin1Char('0'));
  return y >= 0 ? QString::number(y).rightJustified(4, QLatin1Char('0'))
                : QStringLiteral("-") + QString::number(-y).rightJustified(4, QLatin1Char('0'));
}

QString format(qint64 us, bool utc, QChar separator, DateTime::YearForm form) {
  const QDateTime q = toQt(us, utc);
  const QDate d = q.date();
  const QTime t = q.time();
  const QString year = formatYear(d.year(), form);
  QString text = QStringLiteral("%1-%2-%3%4%5:%6:%7.%8")
                     .arg(year)
                     .arg(d.month(), 2, 10, QLatin1Char('0'))
                     .arg(d.day(), 2, 10, QLatin1Char('0'))
                     .arg(separator)
                     .arg(t.hour(), 2, 10, QLatin1Char('0'))
                     .arg(t.minute(), 2, 10, QLatin1Char('0'))
                     .arg(t.second(), 2, 10, QLatin1Char('0'))
                     .arg(t.msec(), 3, 10, QLatin1Char('0'));
  const int micros = subMillisecondMicros(us);
  if (micros != 0) text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
  if (utc) text += QLatin1Char('Z');
  return text;
}

// Qt works a local midnight out with several calls into the C library's zone rules, some
// thousands of instructions; a year's rows ask for the same few hundred days again and again.
// Each thread keeps the days it has worked out under the zone TZ names, as the C library keeps
// its rules until TZ changes: a new TZ (a test's zone) starts afresh.
class LocalMidnights {
 public:
  std::optional<qint64> find(qint64 julianDay) {
    checkZone();
    const auto it = ms_.find(julianDay);
    if (it == ms_.end()) return std::nullopt;
    return it->second;
  }
  void keep(qint64 julianDay, qint64 ms) {
    if (ms_.size() >= kMostDays) ms_.clear();
    ms_.emplace(julianDay, ms);
  }

 private:
  static constexpr std::size_t kMostDays = 100'000;  // some 270 years of days

  void checkZone() {
    const char* tz = std::getenv("TZ");
    const bool set = tz != nullptr;
    if (set == zoneSet_ && (!set || std::strcmp(tz, zone_.c_str()) == 0)) return;
    zoneSet_ = set;
    zone_ = set ? tz : "";
    ms_.clear();
  }

  bool zoneSet_ = false;
  std::string zone_;
  std::unordered_map<qint64, qint64> ms_;
};

LocalMidnights& localMidnights() {
  thread_local LocalMidnights midnights;
  return midnights;
}

}  // namespace

std::optional<DateTime> DateTime::tryFromMilliseconds(qint64 ms, bool isUtc) {
  if (ms > maxMilliseconds || ms < -maxMilliseconds) return std::nullopt;
  return DateTime(ms * 1000, isUtc);
}

DateTime DateTime::fromQDateTime(const QDateTime& value) {
  return DateTime(value.toMSecsSinceEpoch() * 1000, value.timeSpec() == Qt::UTC);
}

DateTime DateTime::now() { return DateTime(QDateTime::currentMSecsSinceEpoch() * 1000, false); }

DateTime DateTime::localMidnight(int year, int month, int day) {
  const QDate date(year, month, day);
  if (!date.isValid()) return DateTime(date.startOfDay(Qt::LocalTime).toMSecsSinceEpoch() * 1000, false);
  auto& known = localMidnights();
  if (const auto ms = known.find(date.toJulianDay())) return DateTime(*ms * 1000, false);
  // Qt's own day start: a day that begins in a daylight-saving gap starts at the gap's end.
  const qint64 ms = date.startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
  known.keep(date.toJulianDay(), ms);
  return DateTime(ms * 1000, false);
}

QDateTime DateTime::toQDateTime() const { return toQt(us_, utc_); }
int DateTime::year() const { return toQt(us_, utc_).date().year(); }
int DateTime::month() const { return toQt(us_, utc_).date().month(); }
int DateTime::day() const { return toQt(us_, utc_).date().day(); }

DateTime DateTime::dateOnly() const {
  const QDate d = toQt(us_, utc_).date();
  return localMidnight(d.year(), d.month(), d.day());
}

QString DateTime::toString() const { return format(us_, utc_, QLatin1Char(' '), YearForm::plain); }
QString DateTime::toIso8601String(YearForm years) const { return format(us_, utc_, QLatin1Char('T'), years); }

std::optional<DateTime> DateTime::tryParse(const QString& text) {
  // No blanks around the text, at most one before a zone, and a zone only after a time.
  const auto fields = parseIso8601(text);
  if (!fields || fields->surroundingBlanks) return std::nullopt;
  if (fields->hasZone && (!fields->hasTime || (!fields->zoneGap.isEmpty() && fields->zoneGap != QLatin1String(" "))))
    return std::nullopt;
  const auto instant = iso8601Instant(*fields);
  if (!instant) return std::nullopt;
  return DateTime(instant->microseconds, instant->utc);
}

std::size_t DateTime::hash() const { return std::hash<qint64>{}(us_) ^ (utc_ ? 0x9e3779b9u : 0u); }

std::size_t DateTime::qtHash(std::size_t seed) const noexcept { return ::qHash(us_, seed) ^ (utc_ ? 1u : 0u); }

QString durationToString(Duration d) {
  qint64 us = d.count();
  const bool negative = us < 0;
  // Magnitude as unsigned so the smallest value does not overflow.
  quint64 m = negative ? quint64(0) - quint64(us) : quint64(us);
  const quint64 hours = m / 3'600'000'000ULL;
  m %= 3'600'000'000ULL;
  const quint64 minutes = m / 60'000'000ULL;
  m %= 60'000'000ULL;
  const quint64 secs = m / 1'000'000ULL;
  const quint64 micros = m % 1'000'000ULL;
  return QStringLiteral("%1%2:%3:%4.%5")
      .arg(negative ? QStringLiteral("-") : QString())
      .arg(hours)
      .arg(minutes, 2, 10, QLatin1Char('0'))
      .arg(secs, 2, 10, QLatin1Char('0'))
      .arg(micros, 6, 10, QLatin1Char('0'));
}

}  // namespace vadavuv
