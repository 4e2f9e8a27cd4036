#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <optional>

class QDateTime;

namespace vadavuv {

// A signed span of microseconds; producers fill whole seconds.
using Duration = std::chrono::microseconds;

inline Duration seconds(qint64 s) { return std::chrono::seconds(s); }
// Whole seconds, truncated toward zero (90.9 s gives 90).
inline qint64 wholeSeconds(Duration d) { return std::chrono::duration_cast<std::chrono::seconds>(d).count(); }

// An instant with microsecond resolution plus its time base. A UTC value renders its calendar
// fields in UTC, a local one in the machine's zone. Two values are equal only when instant and
// base agree; ordering (isBefore, compare) looks at the instant alone.
//
// Training sessions shown in their own wall clock hold UTC values shifted by the session's own
// UTC offset (see training model), so their UTC fields read as the session's local time on any
// machine.
class DateTime {
 public:
  // Range of representable instants: +-100,000,000 days around the epoch.
  static constexpr qint64 maxMilliseconds = 8'640'000'000'000'000LL;

  constexpr DateTime() = default;
  static constexpr DateTime fromMicroseconds(qint64 us, bool isUtc) { return DateTime(us, isUtc); }
  static constexpr DateTime utcFromMilliseconds(qint64 ms) { return DateTime(ms * 1000, true); }
  static constexpr DateTime utcFromSeconds(qint64 s) { return DateTime(s * 1'000'000, true); }
  // Absent when the milliseconds lie outside the representable range.
  static std::optional<DateTime> tryFromMilliseconds(qint64 ms, bool isUtc);
  static DateTime fromQDateTime(const QDateTime& value);  // keeps UTC-or-local
  static DateTime now();                                  // local
  // Local midnight of the given calendar day (machine zone).
  static DateTime localMidnight(int year, int month, int day);

  constexpr qint64 microseconds() const { return us_; }
  // Truncated toward zero.
  constexpr qint64 milliseconds() const { return us_ / 1000; }
  constexpr bool isUtc() const { return utc_; }

  constexpr DateTime toUtc() const { return DateTime(us_, true); }
  constexpr DateTime toLocal() const { return DateTime(us_, false); }
  constexpr DateTime plus(Duration d) const { return DateTime(us_ + d.count(), utc_); }
  constexpr DateTime plusSeconds(qint64 s) const { return DateTime(us_ + s * 1'000'000, utc_); }
  constexpr Duration difference(const DateTime& earlier) const { return Duration(us_ - earlier.us_); }

  QDateTime toQDateTime() const;
  // Calendar fields in the value's own base.
  int year() const;
  int month() const;
  int day() const;
  // Local midnight of this value's calendar day, the day read in the value's own base.
  DateTime dateOnly() const;

  // "2024-03-01 10:00:00.000Z" (six decimals when microseconds are set; Z only for UTC).
  QString toString() const;
  // "2024-03-01T10:00:00.000Z" likewise.
  QString toIso8601String() const;

  constexpr bool isBefore(const DateTime& o) const { return us_ < o.us_; }
  constexpr bool isAfter(const DateTime& o) const { return us_ > o.us_; }
  constexpr bool isAtSameMomentAs(const DateTime& o) const { return us_ == o.us_; }

  constexpr bool operator==(const DateTime& o) const { return us_ == o.us_ && utc_ == o.utc_; }
  std::size_t hash() const;

 private:
  constexpr DateTime(qint64 us, bool utc) : us_(us), utc_(utc) {}
  qint64 us_ = 0;
  bool utc_ = true;
};

// "1:02:03.000000", negative spans with a leading minus sign.
QString durationToString(Duration d);

}  // namespace vadavuv
