#pragma once

#include "utils/date_time.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vadavuv::assistant_tools {

// A date-time text as the tools read it: an optional sign and a year of four to six digits, a
// month and a day (with or without "-"), optionally "T" or a blank and a time (hour, optional
// minutes and seconds, each with or without ":", an optional fraction after "." or ","), then an
// optional zone ("Z", or a sign with hours and optional minutes, one blank allowed before it).
// Months, days, hours and minutes out of range roll over. With a zone the text names a UTC
// moment, without one local time.
struct ToolDateTime {
  DateTime moment;
  // The calendar date the text writes (after rollover), whatever its zone.
  QDate writtenDate;
  bool hasZone = false;
};
std::optional<ToolDateTime> readToolDateTime(const QString& text);

// A day text "YYYY-MM-DD", leniently: fewer digits allowed, anything after the day ignored, a
// month or day out of range rolls over. Local midnight of that day.
std::optional<QDate> readToolDay(const QString& text);

// "Jan 05, 2025".
QString titleDate(const QDate& day);

}  // namespace vadavuv::assistant_tools
