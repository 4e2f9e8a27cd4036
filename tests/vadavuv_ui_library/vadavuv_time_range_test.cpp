/*
 * Resolves time ranges into concrete start and end instants and checks the results against dates
 * worked out by hand. A range comes from a preset, from two optional dates or from stored JSON
 * read by fromMap, and toDateTimeRangeAt turns it into a window as of a moment the test passes in,
 * so no expected window depends on the wall clock. toMap and toJson write the range back in the
 * stored form. Expected values are built in local time; the daylight saving cases either require
 * the Helsinki zone or set a zone of their own.
 */
#include "widget_spec/vadavuv_time_range.h"

#include "support/local_time.h"
#include "utils/util.h"
#include "widget_spec/json_fields.h"

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {

using Q = VadavuvTimeRangeQuickSelection;

// Ends are inclusive, so a whole day ends at its last millisecond and the next midnight already
// belongs to the following period.
QDateTime endOfDay(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(23, 59, 59, 999)); }

// One row of a table: preset, resolved as of now, must give exactly start and end.
struct PresetCase {
  Q preset;
  QDateTime now;
  QDateTime start;
  QDateTime end;
};

TEST(VadavuvTimeRange, PresetsResolveAgainstNow) {
  // Wednesday 15 May 2024 10:30 local.
  const QDateTime now = localTime(2024, 5, 15, 10, 30);
  // 29 February has no counterpart in 2023, so stepping back a year from here has to settle on
  // another day.
  const QDateTime leapNow = localTime(2024, 2, 29, 8);
  // Rolling rows subtract n × 86400 seconds from now and keep its time of day, while the
  // previous-year rolling rows end at midnight: 15 May 2023 00:00, not 10:30. currentCalendarYear
  // runs on to 31 December, unlike the current week and month, which stop today. With no dates
  // given, custom falls back to the last 30 days, and allTime reaches back 7300 days.
  const PresetCase cases[] = {
      // Calendar presets cover whole local days; the "to date" ones end with today.
      {Q::currentCalendarWeek, now, localTime(2024, 5, 13), endOfDay(2024, 5, 15)},
      {Q::previousCalendarWeek, now, localTime(2024, 5, 6), endOfDay(2024, 5, 12)},
      // now - 365 days = 16 May 2023 (Tuesday).
      {Q::previousYearCurrentCalendarWeek, now, localTime(2023, 5, 15), endOfDay(2023, 5, 16)},
      {Q::pastRolling7days, now, localTime(2024, 5, 8, 10, 30), now},
      {Q::currentCalendarMonth, now, localTime(2024, 5, 1), endOfDay(2024, 5, 15)},
      {Q::previousCalendarMonth, now, localTime(2024, 4, 1), endOfDay(2024, 4, 30)},
      {Q::previousYearCurrentCalendarMonth, now, localTime(2023, 5, 1), endOfDay(2023, 5, 31)},
      {Q::pastRolling28Days, now, localTime(2024, 4, 17, 10, 30), now},
      // Across the autumn change: 180 × 24 h back is 09:30 on the local clock in Helsinki.
      {Q::pastRolling6Months, now, now.addSecs(-180LL * 86400), now},
      {Q::previousYearPastRolling6Months, now, localTime(2023, 5, 15).addSecs(-180LL * 86400), localTime(2023, 5, 15)},
      // 29 February one year earlier rolls over to 1 March.
      {Q::previousYearPastRolling6Months, leapNow, localTime(2023, 3, 1).addSecs(-180LL * 86400), localTime(2023, 3, 1)},
      {Q::currentCalendarYear, now, localTime(2024, 1, 1), endOfDay(2024, 12, 31)},
      {Q::currentCalendarYearToDate, now, localTime(2024, 1, 1), endOfDay(2024, 5, 15)},
      {Q::previousCalendarYear, now, localTime(2023, 1, 1), endOfDay(2023, 12, 31)},
      {Q::pastRolling365Days, now, now.addSecs(-365LL * 86400), now},
      {Q::allTime, now, now.addSecs(-7300LL * 86400), now},
      {Q::custom, now, now.addSecs(-30LL * 86400), now},
      {Q::customDynamicFromCurrentDate, now, now.addSecs(-30LL * 86400), now},
      // January: the previous month is December of last year, 31 December included.
      {Q::previousCalendarMonth, localTime(2024, 1, 10, 12), localTime(2023, 12, 1), endOfDay(2023, 12, 31)},
  };
  for (const auto& c : cases) {
    // The range built from a preset carries no dates of its own, so the whole window has to come
    // from the preset and c.now.
    const auto r = vadavuvWidgetTimeRangeFromQuickSelection(c.preset).toDateTimeRangeAt(c.now);
    EXPECT_EQ(r.start, c.start) << quickSelectionName(c.preset).toStdString() << " "
                                << r.start.toString(Qt::ISODateWithMs).toStdString();
    // Milliseconds are printed because a wrong end can differ from the right one by as little as
    // 23:59:59.000 against 23:59:59.999.
    EXPECT_EQ(r.end, c.end) << quickSelectionName(c.preset).toStdString() << " "
                            << r.end.toString(Qt::ISODateWithMs).toStdString();
  }
}

// Here now sits on the first or last day of a week, month or year, where an error of one day moves
// the result into the neighbouring period.
TEST(VadavuvTimeRange, CalendarWeeksMonthsAndYearsSpanWholeDays) {
  // Half an hour into the week: an end taken at the start of today would leave nothing of the
  // range.
  const QDateTime monday = localTime(2024, 5, 13, 0, 30);
  // The last day of a week that begins on Monday. Counting weeks from Sunday would start this one
  // on the 19th instead of the 13th.
  const QDateTime sunday = localTime(2024, 5, 19, 23, 0);
  const QDateTime newYearsEve = localTime(2024, 12, 31, 18);  // Tuesday
  const QDateTime newYear = localTime(2025, 1, 1, 9);          // Wednesday
  // The week of the spring change (Sunday 30 March 2025): midnights stay midnights.
  const QDateTime afterDst = localTime(2025, 4, 2, 12);
  const PresetCase cases[] = {
      // On a Monday the current week is that whole day so far, not an empty range.
      {Q::currentCalendarWeek, monday, localTime(2024, 5, 13), endOfDay(2024, 5, 13)},
      {Q::previousCalendarWeek, monday, localTime(2024, 5, 6), endOfDay(2024, 5, 12)},
      {Q::currentCalendarWeek, sunday, localTime(2024, 5, 13), endOfDay(2024, 5, 19)},
      {Q::previousCalendarWeek, sunday, localTime(2024, 5, 6), endOfDay(2024, 5, 12)},
      // 31 December belongs to its month and year.
      {Q::currentCalendarYear, newYearsEve, localTime(2024, 1, 1), endOfDay(2024, 12, 31)},
      {Q::currentCalendarMonth, newYearsEve, localTime(2024, 12, 1), endOfDay(2024, 12, 31)},
      {Q::previousCalendarYear, newYear, localTime(2024, 1, 1), endOfDay(2024, 12, 31)},
      {Q::previousCalendarMonth, newYear, localTime(2024, 12, 1), endOfDay(2024, 12, 31)},
      // Last Monday to Sunday, across the turn of the year.
      {Q::previousCalendarWeek, newYear, localTime(2024, 12, 23), endOfDay(2024, 12, 29)},
      {Q::currentCalendarWeek, newYear, localTime(2024, 12, 30), endOfDay(2025, 1, 1)},
      {Q::previousCalendarWeek, afterDst, localTime(2025, 3, 24), endOfDay(2025, 3, 30)},
  };
  for (const auto& c : cases) {
    const auto r = vadavuvWidgetTimeRangeFromQuickSelection(c.preset).toDateTimeRangeAt(c.now);
    EXPECT_EQ(r.start, c.start) << quickSelectionName(c.preset).toStdString() << " at "
                                << c.now.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(r.end, c.end) << quickSelectionName(c.preset).toStdString() << " at "
                            << c.now.toString(Qt::ISODate).toStdString();
    // A previous period lies wholly before now, so the containment check below applies just to the
    // current ones.
    const bool current = c.preset == Q::currentCalendarWeek || c.preset == Q::currentCalendarMonth ||
                         c.preset == Q::currentCalendarYear;
    if (current) {
      // Both bounds count as inside, in keeping with the inclusive end.
      EXPECT_TRUE(r.start <= c.now && c.now <= r.end) << quickSelectionName(c.preset).toStdString();
    }
  }
}

TEST(VadavuvTimeRange, DaysAreExact24HourSpansAcrossDst) {
  // The expected hour rests on Helsinki's change of offset, so in another zone the test is skipped
  // instead of failing.
  if (qgetenv("TZ") != "Europe/Helsinki") GTEST_SKIP() << "needs TZ=Europe/Helsinki";
  // 7 × 24 h before 2 April 2025 12:00 EEST, across the 30 March change, is 26 March 11:00 EET.
  const auto r = vadavuvWidgetTimeRangeFromQuickSelection(Q::pastRolling7days)
                     .toDateTimeRangeAt(localTime(2025, 4, 2, 12));
  // 12:00 at UTC+3 is 09:00 UTC, and 168 hours earlier is 26 March 09:00 UTC, or 11:00 at UTC+2.
  // Stepping back seven calendar days would give 12:00 instead.
  EXPECT_EQ(r.start, localTime(2025, 3, 26, 11));
}

TEST(VadavuvTimeRange, CustomKeepsGivenDatesSwappedIntoOrder) {
  const QDateTime a = localTime(2024, 3, 5), b = localTime(2024, 3, 1);
  const QDateTime now = localTime(2024, 5, 15, 10, 30);
  // The start is later than the end here, and resolving puts the pair in order instead of giving a
  // negative span.
  const VadavuvTimeRange swapped{a, b, Q::custom};
  EXPECT_EQ(swapped.toDateTimeRangeAt(now), (DateTimeRange{b, a}));
  // Without a type the given start is kept, and the open end becomes now.
  const VadavuvTimeRange noType{a, std::nullopt, std::nullopt};
  EXPECT_EQ(noType.toDateTimeRangeAt(now), (DateTimeRange{a, now}));
  // isDynamic ignores the preset.
  const VadavuvTimeRange preset{a, b, Q::currentCalendarYear};
  // With true as the second argument the two stored dates decide, although the type names a
  // calendar year, and they are still put in order.
  EXPECT_EQ(preset.toDateTimeRangeAt(now, true), (DateTimeRange{b, a}));
}

TEST(VadavuvTimeRange, EqualityComparesInstantsAndType) {
  const QDateTime t = localTime(2024, 3, 5, 12);
  // toUTC changes how the moment is expressed but not the moment, so the two ranges must stay
  // equal.
  EXPECT_EQ((VadavuvTimeRange{t, t, Q::custom}), (VadavuvTimeRange{t.toUTC(), t, Q::custom}));
  EXPECT_NE((VadavuvTimeRange{t, t, Q::custom}), (VadavuvTimeRange{t, t, Q::customDynamicFromCurrentDate}));
  // An unset end differs from a set one, even with the other fields alike.
  EXPECT_NE((VadavuvTimeRange{t, t, Q::custom}), (VadavuvTimeRange{t, std::nullopt, Q::custom}));
  // This is the long spelling with the type's prefix; the bare name is read as well, as the stored
  // forms below show.
  EXPECT_EQ(parseQuickSelection("VadavuvTimeRangeQuickSelection.pastRolling28Days"), Q::pastRolling28Days);
  // toString gives the long spelling, whereas the stored JSON carries the bare name.
  EXPECT_EQ(toString(Q::allTime), "VadavuvTimeRangeQuickSelection.allTime");
  EXPECT_FALSE(parseQuickSelection("nope").has_value());
}

TEST(VadavuvTimeRange, ReadsStoredFormsAgainstNow) {
  const QDateTime now = localTime(2024, 5, 15, 10, 30);
  const QDateTime monthAgo = now.addSecs(-30LL * 86400);
  // The fields expected straight after reading, before any window is resolved. An empty optional
  // means the field must stay unset.
  struct Case {
    const char* json;
    std::optional<Q> type;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
  };
  // An absent end stays unset, but one that is present and unreadable, such as "soon" or 1.5,
  // becomes now. An absent or unreadable start becomes 30 days ago, unless the type is a preset,
  // which keeps it empty. Integers are milliseconds since 1970 in UTC: 1709589600000 is 4 March
  // 2024 22:00 UTC, which is midnight of the 5th at UTC+2.
  const Case cases[] = {
      {R"({})", Q::customDynamicFromCurrentDate, monthAgo, std::nullopt},
      // A preset keeps no dates: its window is computed at each resolution.
      {R"({"type": "pastRolling7days"})", Q::pastRolling7days, std::nullopt, std::nullopt},
      {R"({"type": "VadavuvTimeRangeQuickSelection.custom"})", Q::custom, monthAgo, std::nullopt},
      {R"({"type": "pastRolling7Days"})", std::nullopt, monthAgo, std::nullopt},  // not a name: no type
      {R"({"type": "custom", "start": "05.03.2024"})", Q::custom, localTime(2024, 3, 5), std::nullopt},
      {R"({"type": "custom", "start": "2024-03-05T10:00:00"})", Q::custom, localTime(2024, 3, 5, 10), std::nullopt},
      {R"({"type": "custom", "start": "5/3/2024", "end": "soon"})", Q::custom, monthAgo, now},
      {R"({"type": "custom", "start": 1709589600000, "end": 1.5})", Q::custom, localTime(2024, 3, 5), now},
      {R"({"type": "allTime", "start": null, "end": "31.12.2024"})", Q::allTime, std::nullopt, localTime(2024, 12, 31)},
  };
  for (const Case& c : cases) {
    // The same now is used for reading and for the expected defaults, so a defaulted date can be
    // compared exactly.
    const VadavuvTimeRange r = VadavuvTimeRange::fromMap(Json::parse(c.json), now);
    EXPECT_EQ(r.type, c.type) << c.json;
    EXPECT_EQ(r.start, c.start) << c.json;
    EXPECT_EQ(r.end, c.end) << c.json;
  }
  // Reading and resolving together: an empty object stands for the last 30 days.
  EXPECT_EQ(VadavuvTimeRange::fromMap(Json::object(), now).toDateTimeRangeAt(now), (DateTimeRange{monthAgo, now}));
}

TEST(VadavuvTimeRange, WritesMillisecondsAndNamesAndReadsThemBack) {
  // The two instants are 432,000,000 ms apart, exactly five days.
  const std::string text = R"({"start":1709589600000,"end":1710021600000,"type":"custom"})";
  const VadavuvTimeRange r = VadavuvTimeRange::fromMap(Json::parse(text));
  // Comparing text and not parsed values also pins the key order, the integer milliseconds and the
  // bare type name.
  EXPECT_EQ(r.toMap().dump(), text);
  EXPECT_EQ(VadavuvTimeRange::fromMap(r.toMap()), r);
  // Unset fields are written as explicit nulls, not left out.
  EXPECT_EQ(VadavuvTimeRange{}.toMap().dump(), R"({"start":null,"end":null,"type":null})");
  EXPECT_EQ(vadavuvWidgetTimeRangeFromQuickSelection(Q::pastRolling7days).toJson(),
            R"({"start":null,"end":null,"type":"pastRolling7days"})");
}

TEST(VadavuvTimeRange, RefusesDatesOutOfRangeAndNonObjects) {
  // The limit is 8,640,000,000,000,000 ms, which is 100,000,000 days from 1970; one millisecond
  // more is refused.
  EXPECT_THROW(VadavuvTimeRange::fromMap(Json::parse(R"({"type": "custom", "start": 8640000000000001})")),
               FormatError);
  EXPECT_THROW(VadavuvTimeRange::fromMap(Json::parse(R"({"end": -9000000000000000})")), FormatError);
  EXPECT_NO_THROW(VadavuvTimeRange::fromMap(Json::parse(R"({"start": 8640000000000000})")));
  // The smallest integer has no magnitude of its own; it is refused like any out-of-range one.
  EXPECT_THROW(VadavuvTimeRange::fromMap(Json::parse(R"({"start": -9223372036854775808})")), FormatError);
  // One above the smallest integer does have a positive counterpart, so it covers the ordinary
  // path for large negative values.
  EXPECT_THROW(VadavuvTimeRange::fromMap(Json::parse(R"({"end": -9223372036854775807})")), FormatError);
  // A document of the wrong shape raises a different exception type from a date that is out of
  // range.
  EXPECT_THROW(VadavuvTimeRange::fromMap(Json::parse("[]")), JsonTypeError);
}

// A stored range reaching before 1900 ("0024-01-01" once filled 731,566 chart rows) is refused
// in words; 1900-01-01 itself is the first day read.
TEST(VadavuvTimeRange, RefusesDatesBefore1900) {
  // The same limit is tried through each written form: ISO date, dotted date, date with time, and
  // milliseconds. The last value is 31 December 1899 21:43:20 UTC.
  for (const char* text : {R"({"type": "custom", "start": "0024-01-01"})", R"({"type": "custom", "start": "31.12.1899"})",
                           R"({"type": "custom", "end": "1899-12-31T23:59:59"})",
                           R"({"type": "custom", "start": -2208997000000})"}) {
    // The message is checked as well as the type, so the exception is caught by hand; reaching the
    // line after the call means nothing was thrown.
    try {
      VadavuvTimeRange::fromMap(Json::parse(text));
      ADD_FAILURE() << text;
    } catch (const FormatError& e) {
      EXPECT_STREQ(e.what(), "Dates before 1900 are not supported.") << text;
    }
  }
  EXPECT_EQ(VadavuvTimeRange::fromMap(Json::parse(R"({"type": "custom", "start": "1900-01-01"})")).start,
            localTime(1900, 1, 1));
}

TEST(VadavuvTimeRange, ADayThatStartsInADaylightSavingGapStartsWhereQtSays) {
  const ScopedTimeZone santiago("America/Santiago");
  const QDateTime opening = QDate(2024, 9, 8).startOfDay();
  // Confirms the premise: clocks there skip from 00:00 to 01:00 on this date, so the day has no
  // midnight. Without that gap in the zone data the checks below would prove nothing.
  ASSERT_EQ(opening.time(), QTime(1, 0));
  const VadavuvTimeRange stored =
      VadavuvTimeRange::fromMap(Json::parse(R"({"start": "8.9.2024", "end": "9.9.2024", "type": "custom"})"));
  // Stops the test before the optional is dereferenced empty.
  ASSERT_TRUE(stored.start);
  EXPECT_EQ(*stored.start, opening);
  // The week of 2 to 8 September ends at the end of its Sunday; the month begins on the 1st.
  VadavuvTimeRange previousWeek;
  previousWeek.type = Q::previousCalendarWeek;
  // 10 September is a Tuesday, so the previous week is the 2nd to the 8th, and its last day is the
  // one that is an hour short.
  const auto week = previousWeek.toDateTimeRangeAt(QDateTime(QDate(2024, 9, 10), QTime(12, 0)));
  EXPECT_TRUE(week.start.isValid() && week.end.isValid());
  // Adding 24 hours to the Sunday's start at 01:00 would run into Monday; the end has to come from
  // the date.
  EXPECT_EQ(week.end, QDate(2024, 9, 8).endOfDay());
  // Cutting the time off a moment on that day must give 01:00, since a midnight built from the
  // date would not exist.
  EXPECT_EQ(dateOnly(QDateTime(QDate(2024, 9, 8), QTime(15, 0))), opening);
}

}  // namespace
}  // namespace vadavuv::ui
