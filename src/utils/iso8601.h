#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vadavuv {

// The fields of an ISO-8601 date or date-time, as written: the extended ("2024-03-05") or basic
// ("20240305") date, then optionally a time after "T" or a blank (hours, minutes, seconds, each
// "hh" or ":hh", and a fraction after "." or ","), then optionally, after blanks, "Z" or an offset
// ("+02", "+0200", "+02:00"). The text's surrounding blanks are skipped. The one parser of these
// texts; each reader of date-times says which of the forms it takes.
struct Iso8601Fields {
  QDate date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool hasTime = false;
  // The fraction's digits as written; empty when there is none.
  QString fraction;
  // Both dashes of the date are written.
  bool extendedDate = false;
  bool hasZone = false;
  // East of UTC; 0 for "Z".
  int offsetMinutes = 0;
  // The blanks between the date or time and the zone.
  QString zoneGap;
  // The text had blanks around it.
  bool surroundingBlanks = false;
};

// Null when the text is not of the form above or names no real date or time of day.
std::optional<Iso8601Fields> parseIso8601(const QString& text);

// The fields' instant in microseconds since the epoch (the fraction cut to microseconds) and
// whether it is UTC: with a zone UTC, without one the machine's local time. Null for a local time
// that does not exist (skipped by a clock change).
struct Iso8601Instant {
  qint64 microseconds = 0;
  bool utc = false;
};
std::optional<Iso8601Instant> iso8601Instant(const Iso8601Fields& fields);

}  // namespace vadavuv
