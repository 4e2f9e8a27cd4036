#pragma once

#include "utils/date_time_range.h"
#include "utils/enum_text.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadavuv::ui {

// Presets of a time range, in their stored order. "pastRolling7days" has a lower-case d.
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

const EnumTexts<VadavuvTimeRangeQuickSelection>& enumTexts(VadavuvTimeRangeQuickSelection);
// "VadavuvTimeRangeQuickSelection.<name>" and back.
QString toString(VadavuvTimeRangeQuickSelection value);
std::optional<VadavuvTimeRangeQuickSelection> parseQuickSelection(const QString& text);
// Just the value's name, e.g. "pastRolling28Days".
QString quickSelectionName(VadavuvTimeRangeQuickSelection value);

using DateTimeRange = vadavuv::DateTimeRange;

// A preset or a pair of local dates; resolved against "now" only when asked.
struct VadavuvTimeRange {
  std::optional<QDateTime> start{};
  std::optional<QDateTime> end{};
  std::optional<VadavuvTimeRangeQuickSelection> type{};

  // The last 30 days (30 × 24 h) up to now, as a dynamic range.
  static VadavuvTimeRange defaultTimeRange(const QDateTime& now);
  static VadavuvTimeRange fromDateTimeRange(const DateTimeRange& range);

  // Missing dates of a range without a preset take defaults relative to `now` (the current
  // local time when not given). Throws FormatError on an integer date out of range and
  // JsonTypeError when `map` is not an object.
  static VadavuvTimeRange fromMap(const Json& map, const std::optional<QDateTime>& now = std::nullopt);
  // {"start": ms or null, "end": ms or null, "type": name or null}.
  Json toMap() const;
  QString toJson() const;

  // Equal when both ends are the same instants (or both absent) and the type matches.
  bool operator==(const VadavuvTimeRange& other) const;
  std::size_t hash() const;
  QString toString() const;

  DateTimeRange toDateTimeRange(bool isDynamic = false) const;
  // Same, against a given local "now" (tests, and callers that resolve several ranges at once).
  // Calendar presets span whole local days: from 00:00 of their first day to 23:59:59.999 of
  // their last.
  DateTimeRange toDateTimeRangeAt(const QDateTime& now, bool isDynamic = false) const;
};

// A range holding only the preset.
VadavuvTimeRange vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection selection);

}  // namespace vadavuv::ui
