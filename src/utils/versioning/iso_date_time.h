#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace vadavuv {

// An instant with microsecond precision that remembers whether it was made as UTC or as
// local time, so ISO-8601 texts round-trip ("...Z" versus no zone designator).
class IsoDateTime {
 public:
  IsoDateTime() = default;
  static IsoDateTime fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc = false);
  static IsoDateTime fromQDateTime(const QDateTime& value);
  // The current time as a local value.
  static IsoDateTime now();

  // Lenient ISO-8601: a date alone, or date and time separated by "T" or a blank, optional
  // fraction, optional "Z" or numeric offset. Texts with a zone give UTC values, others local.
  static std::optional<IsoDateTime> tryParse(const QString& text);

  qint64 microsecondsSinceEpoch() const { return micros_; }
  qint64 millisecondsSinceEpoch() const;
  bool isUtc() const { return utc_; }
  QDateTime toQDateTime() const;
  IsoDateTime toLocal() const { return fromMicrosecondsSinceEpoch(micros_, false); }
  IsoDateTime toUtc() const { return fromMicrosecondsSinceEpoch(micros_, true); }

  // Extended form with milliseconds, three more digits when microseconds are set,
  // and a trailing "Z" for UTC values.
  QString toIso8601String() const;

  bool isAfter(const IsoDateTime& other) const { return micros_ > other.micros_; }
  bool isBefore(const IsoDateTime& other) const { return micros_ < other.micros_; }
  bool isAtSameMomentAs(const IsoDateTime& other) const { return micros_ == other.micros_; }

  // Same instant and same UTC-or-local flag.
  bool operator==(const IsoDateTime& other) const { return micros_ == other.micros_ && utc_ == other.utc_; }
  bool operator!=(const IsoDateTime& other) const { return !(*this == other); }

 private:
  IsoDateTime(qint64 micros, bool utc) : micros_(micros), utc_(utc) {}
  qint64 micros_ = 0;
  bool utc_ = false;
};

size_t qHash(const IsoDateTime& value, size_t seed = 0) noexcept;

}  // namespace vadavuv
