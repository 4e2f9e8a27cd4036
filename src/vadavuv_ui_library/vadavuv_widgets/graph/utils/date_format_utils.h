#pragma once

#include "widget_spec/widget_enums.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadavuv::ui::graph {

struct IsoWeek {
  int week = 1;
  int year = 1970;
  bool operator==(const IsoWeek&) const = default;
};

// ISO-8601 week and week-based year of the date's calendar day, counted in calendar days (the
// time of day and daylight-saving changes play no part).
IsoWeek getIsoWeekAndYear(const QDateTime& date);
IsoWeek getIsoWeekAndYear(const QDate& date);
// Monday of ISO week `week` of `year`, a calendar date.
QDate mondayOfIsoWeek(int week, int year);

// A date pattern without its time of day ("dd.MM.yyyy HH:mm" gives "dd.MM.yyyy"); the pattern
// itself when nothing would be left.
QString getDateOnlyFormat(const QString& pattern);

// The value of a chart x position as a local date-time: a date-time as it is, an integer as
// milliseconds since the epoch, a finite real truncated to milliseconds. None otherwise.
std::optional<QDateTime> coerceToDateTime(const Json& value);

// The pattern a date-time axis labels its ticks with; none where the axis has its own labels
// (month, week, category). `themePattern` is the user's date pattern, when set.
std::optional<QString> getGraphAxisDateFormat(XAxisType type, const std::optional<QString>& themePattern);

// The text of an x-axis label or trackball heading; `defaultText` when the value is no date.
QString formatGraphXAxisValue(const Json& value, XAxisType type, const QString& defaultText,
                              const std::optional<QString>& themePattern);

// "W" and the ISO week number; "M" and the month number.
QString formatWeekLabel(const QDateTime& date);
QString formatMonthLabel(const QDateTime& date);

// Formats with a pattern in the common letter notation (yyyy, MM, MMM, dd, HH, mm, ss, a).
QString formatDatePattern(const QDateTime& date, const QString& pattern);

}  // namespace vadavuv::ui::graph
