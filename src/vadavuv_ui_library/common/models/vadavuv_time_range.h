#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadavuv::ui {

// Presets of a time range, in their stored order.
enum class VadavuvTimeRangeQuickSelection {
  currentCalendarWeek,
  previousCalendarWeek,
  previousYearCurrentCalendarWeek,
  pastRolling7days,
  currentCalendarMonth,
  previousCalendarMonth,
  previousYearCurrentCalendarMonth,
  pastRolling28Days,
  pastRolling6Months,
  previousYearPastRolling6Months,
  currentCalendarYear,
  currentCalendarYearToDate,
  previousCalendarYear,
  pastRolling365Days,
  allTime,
  customDynamicFromCurrentDate,
  custom,
};

inline constexpr int kQuickSelectionCount = 17;

// "VadavuvTimeRangeQuickSelection.<name>" and back.
QString toString(VadavuvTimeRangeQuickSelection value);
std::optional<VadavuvTimeRangeQuickSelection> parseQuickSelection(const QString& text);
// Just the value's name, e.g. "pastRolling28Days".
QString quickSelectionName(VadavuvTimeRangeQuickSelection value);

struct DateTimeRange {
  QDateTime start;
  QDateTime end;
  bool operator==(const DateTimeRange&) const = default;
};

// A preset or a pair of local dates; resolved against "now" only when asked.
struct VadavuvTimeRange {
  std::optional<QDateTime> start;
  std::optional<QDateTime> end;
  std::optional<VadavuvTimeRangeQuickSelection> type;

  // Equal when both ends are the same instants (or both absent) and the type matches.
  bool operator==(const VadavuvTimeRange& other) const;

  DateTimeRange toDateTimeRange(bool isDynamic = false) const;
  // Same, against a given local "now" (tests, and callers that resolve several ranges at once).
  DateTimeRange toDateTimeRangeAt(const QDateTime& now, bool isDynamic = false) const;
};

// A range holding only the preset.
VadavuvTimeRange vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection selection);

}  // namespace vadavuv::ui
