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
// The one date-time type. Where stored texts differ (the versioned JSON files write expanded
// years and read with the strict tryParse), the caller says so by an explicit option.
//
// Training sessions shown in their own wall clock hold UTC values shifted by the session's own
// UTC offset (see training model), so their UTC fields read as the session's local time on any
// machine.
class DateTime {
 public:
  // How whole milliseconds are taken from the microseconds.
  enum class Rounding { towardZero, floor };
  // How years outside 0-9999 are written: "-0044" and "12000", or ISO-8601's expanded
  // "-000044" and "+012000" (the versioned JSON files).
  enum class YearForm { plain, expanded };

  // Range of representable instants: +-100,000,000 days around the epoch.
  static constexpr qint64 maxMilliseconds = 8'640'000'000'000'000LL;

  // The epoch in UTC. Use fromMicroseconds(0, false) for the epoch as a local value.
  constexpr DateTime() = default;
  static constexpr DateTime fromMicroseconds(qint64 us, bool isUtc) { return DateTime(us, isUtc); }
  static constexpr DateTime utcFromMilliseconds(qint64 ms) { return DateTime(ms * 1000, true); }
  static constexpr DateTime utcFromSeconds(qint64 s) { return DateTime(s * 1'000'000, true); }
  // Absent when the milliseconds lie outside the representable range.
  static std::optional<DateTime> tryFromMilliseconds(qint64 ms, bool isUtc);
  static DateTime fromQDateTime(const QDateTime& value);  // keeps UTC-or-local
  static DateTime now();                                  // local
  // Strict ISO-8601 as the versioned JSON files hold it: a date alone, or date and time
  // separated by "T" or a blank, optional fraction, optional "Z" or numeric offset (at most one
  // blank before it), no blanks around the text. Texts with a zone give UTC values, others local.
  static std::optional<DateTime> tryParse(const QString& text);
  // Local midnight of the given calendar day (machine zone).
  static DateTime localMidnight(int year, int month, int day);

  constexpr qint64 microseconds() const { return us_; }
  // Truncated toward zero unless floor is asked for (floor keeps the sub-millisecond part of
  // instants before 1970 positive, as toQDateTime does).
  constexpr qint64 milliseconds(Rounding rounding = Rounding::towardZero) const {
    return rounding == Rounding::floor && us_ % 1000 < 0 ? us_ / 1000 - 1 : us_ / 1000;
  }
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
  QString toIso8601String(YearForm years = YearForm::plain) const;

  constexpr bool isBefore(const DateTime& o) const { return us_ < o.us_; }
  constexpr bool isAfter(const DateTime& o) const { return us_ > o.us_; }
  constexpr bool isAtSameMomentAs(const DateTime& o) const { return us_ == o.us_; }

  constexpr bool operator==(const DateTime& o) const { return us_ == o.us_ && utc_ == o.utc_; }
  std::size_t hash() const;
  // For Qt's hashed containers; found by argument lookup only, so it hides no other qHash.
  friend std::size_t qHash(const DateTime& value, std::size_t seed = 0) noexcept { return value.qtHash(seed); }

 private:
  std::size_t qtHash(std::size_t seed) const noexcept;
  constexpr DateTime(qint64 us, bool utc) : us_(us), utc_(utc) {}
  qint64 us_ = 0;
  bool utc_ = true;
};

// "1:02:03.000000", negative spans with a leading minus sign.
QString durationToString(Duration d);

}  // namespace vadavuv
