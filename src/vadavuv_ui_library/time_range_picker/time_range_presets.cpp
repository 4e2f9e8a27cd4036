/*
 * Supplies the captions, lists and date ranges of the time range presets, and turns typed dates
 * into `QDate` and ranges into label text. Typed text goes through one parser that knows several
 * notations; `parseDateText` and `isDateTextBeforeEarliest` both build on it, the first to get a
 * usable date and the second to tell a date that is too early from text that is no date. The
 * current time is passed in by the caller, so results depend on the arguments and not on a clock
 * read here.
 */
#include "vadavuv_ui_library/time_range_picker/time_range_presets.h"

#include "widget_spec/range_date_limits.h"

#include <array>
#include "l10n/texts/common_texts.h"

namespace vadavuv::ui {

using Q = VadavuvTimeRangeQuickSelection;

// There is no default case, so a compiler can warn when a new preset lacks a caption. The return
// after the switch covers a value outside the enumeration.
QString quickSelectionLabel(Q selection) {
  switch (selection) {
    case Q::currentCalendarWeek: return l10n::uiText(l10n::CommonText::timeRangeCurrentCalendarWeek);
    case Q::previousCalendarWeek: return l10n::uiText(l10n::CommonText::timeRangePreviousCalendarWeek);
    case Q::previousYearCurrentCalendarWeek: return l10n::uiText(l10n::CommonText::timeRangePreviousYearCurrentCalendarWeek);
    case Q::pastRolling7days: return l10n::uiText(l10n::CommonText::timeRangePastRolling7days);
    case Q::currentCalendarMonth: return l10n::uiText(l10n::CommonText::timeRangeCurrentCalendarMonth);
    case Q::previousCalendarMonth: return l10n::uiText(l10n::CommonText::timeRangePreviousCalendarMonth);
    case Q::previousYearCurrentCalendarMonth: return l10n::uiText(l10n::CommonText::timeRangePreviousYearCurrentCalendarMonth);
    case Q::pastRolling28Days: return l10n::uiText(l10n::CommonText::timeRangePastRolling28Days);
    case Q::pastRolling6Months: return l10n::uiText(l10n::CommonText::timeRangePastRolling6Months);
    case Q::previousYearPastRolling6Months: return l10n::uiText(l10n::CommonText::timeRangePreviousYearPastRolling6Months);
    case Q::currentCalendarYear: return l10n::uiText(l10n::CommonText::timeRangeCurrentCalendarYear);
    case Q::currentCalendarYearToDate: return l10n::uiText(l10n::CommonText::timeRangeCurrentCalendarYearToDate);
    case Q::previousCalendarYear: return l10n::uiText(l10n::CommonText::timeRangePreviousCalendarYear);
    case Q::pastRolling365Days: return l10n::uiText(l10n::CommonText::timeRangePastRolling365Days);
    case Q::allTime: return l10n::uiText(l10n::CommonText::timeRangeAllTime);
    case Q::customDynamicFromCurrentDate: return l10n::uiText(l10n::CommonText::timeRangeCustomDynamicFromCurrentDate);
    case Q::custom: return l10n::uiText(l10n::CommonText::timeRangeCustom);
  }
  return {};
}

const std::vector<Q>& allQuickSelections() {
  static const std::vector<Q> all = [] {
    std::vector<Q> v;
    // The cast relies on the presets being numbered from 0 without gaps and on
    // `kQuickSelectionCount` matching them.
    for (int i = 0; i < kQuickSelectionCount; ++i) v.push_back(static_cast<Q>(i));
    return v;
  }();
  return all;
}

// Leaves out `custom` and `customDynamicFromCurrentDate`. The order is written out by hand, so a
// new preset shows up in this menu only when it is added here.
const std::vector<Q>& quickMenuSelections() {
  static const std::vector<Q> menu = {
      Q::pastRolling7days,     Q::currentCalendarWeek,        Q::previousCalendarWeek,
      Q::pastRolling28Days,    Q::currentCalendarMonth,       Q::previousCalendarMonth,
      Q::pastRolling6Months,   Q::pastRolling365Days,         Q::currentCalendarYear,
      Q::currentCalendarYearToDate, Q::previousCalendarYear,  Q::previousYearCurrentCalendarWeek,
      Q::previousYearCurrentCalendarMonth, Q::previousYearPastRolling6Months, Q::allTime,
  };
  return menu;
}

// The dates are fixed at `now` while the preset travels along as the type, so the result does not
// move on with time; fresh dates need another call.
VadavuvTimeRange rangeForQuickSelection(Q selection, const QDateTime& now) {
  const DateTimeRange r = vadavuvWidgetTimeRangeFromQuickSelection(selection).toDateTimeRangeAt(now);
  return VadavuvTimeRange{r.start, r.end, selection};
}

namespace {

std::optional<QDate> parseAnyDateText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  static const std::array<QString, 5> patterns = {
      QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("MM/dd/yyyy"),
      QStringLiteral("dd.MM.yyyy"), QStringLiteral("MM.dd.yyyy")};
  // The first pattern that fits wins, and day-first stands before month-first: "03/04/2024" is 3
  // April, while "04/25/2024" has no month 25 and so falls through to 25 April.
  for (const QString& p : patterns) {
    QDate d = QDate::fromString(t, p);
    // Single-digit days and months are accepted too.
    if (!d.isValid()) {
      // The loose form is tried before moving to the next pattern, so "3/4/2024" is also read
      // day-first, as 3 April.
      QString loose = p;
      loose.replace(QStringLiteral("dd"), QStringLiteral("d")).replace(QStringLiteral("MM"), QStringLiteral("M"));
      d = QDate::fromString(t, loose);
    }
    if (d.isValid()) return d;
  }
  return std::nullopt;
}

}  // namespace

// Gives none both for unreadable text and for a date that is too early. The earliest date itself
// is accepted.
std::optional<QDate> parseDateText(const QString& text) {
  auto date = parseAnyDateText(text);
  if (date && *date < earliestRangeDate()) return std::nullopt;
  return date;
}

bool isDateTextBeforeEarliest(const QString& text) {
  const auto date = parseAnyDateText(text);
  return date && *date < earliestRangeDate();
}

QString formatDateRangeLabel(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
                             const QString& pattern, const QDateTime& now) {
  // Converted to local time before formatting, as the calendar day can differ: 23:00 UTC on 1 May
  // is 2 May at UTC+2. A missing start is formatted as `now` too.
  const QDateTime s = start.value_or(now).toLocalTime();
  const QDateTime e = end.value_or(now).toLocalTime();
  return s.toString(pattern) + QStringLiteral(" - ") + e.toString(pattern);
}

}  // namespace vadavuv::ui
