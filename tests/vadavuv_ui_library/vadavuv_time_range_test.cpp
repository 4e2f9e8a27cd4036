#include "vadavuv_ui_library/common/models/vadavuv_time_range.h"

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {

using Q = VadavuvTimeRangeQuickSelection;

QDateTime local(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

struct PresetCase {
  Q preset;
  QDateTime now;
  QDateTime start;
  QDateTime end;
};

TEST(VadavuvTimeRange, PresetsResolveAgainstNow) {
  // Wednesday 15 May 2024 10:30 local.
  const QDateTime now = local(2024, 5, 15, 10, 30);
  const QDateTime leapNow = local(2024, 2, 29, 8);
  const PresetCase cases[] = {
      {Q::currentCalendarWeek, now, local(2024, 5, 13, 10, 30), now},
      {Q::previousCalendarWeek, now, local(2024, 5, 8, 10, 30), local(2024, 5, 14, 10, 30)},
      // now - 365 days = 16 May 2023 (Tuesday).
      {Q::previousYearCurrentCalendarWeek, now, local(2023, 5, 15, 10, 30), local(2023, 5, 16, 10, 30)},
      {Q::pastRolling7days, now, local(2024, 5, 8, 10, 30), now},
      {Q::currentCalendarMonth, now, local(2024, 5, 1), now},
      {Q::previousCalendarMonth, now, local(2024, 4, 1), local(2024, 4, 30)},
      {Q::previousYearCurrentCalendarMonth, now, local(2023, 5, 1), local(2023, 5, 31)},
      {Q::pastRolling28Days, now, local(2024, 4, 17, 10, 30), now},
      // Across the autumn change: 180 × 24 h back is 09:30 on the local clock in Helsinki.
      {Q::pastRolling6Months, now, now.addSecs(-180LL * 86400), now},
      {Q::previousYearPastRolling6Months, now, local(2023, 5, 15).addSecs(-180LL * 86400), local(2023, 5, 15)},
      // 29 February one year earlier rolls over to 1 March.
      {Q::previousYearPastRolling6Months, leapNow, local(2023, 3, 1).addSecs(-180LL * 86400), local(2023, 3, 1)},
      {Q::currentCalendarYear, now, local(2024, 1, 1), local(2024, 12, 31)},
      {Q::currentCalendarYearToDate, now, local(2024, 1, 1), now},
      {Q::previousCalendarYear, now, local(2023, 1, 1), local(2023, 12, 31)},
      {Q::pastRolling365Days, now, now.addSecs(-365LL * 86400), now},
      {Q::allTime, now, now.addSecs(-7300LL * 86400), now},
      {Q::custom, now, now.addSecs(-30LL * 86400), now},
      {Q::customDynamicFromCurrentDate, now, now.addSecs(-30LL * 86400), now},
      // January: the previous month is December of last year.
      {Q::previousCalendarMonth, local(2024, 1, 10, 12), local(2023, 12, 1), local(2023, 12, 31)},
  };
  for (const auto& c : cases) {
    const auto r = vadavuvWidgetTimeRangeFromQuickSelection(c.preset).toDateTimeRangeAt(c.now);
    EXPECT_EQ(r.start, c.start) << quickSelectionName(c.preset).toStdString() << " "
                                << r.start.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(r.end, c.end) << quickSelectionName(c.preset).toStdString() << " "
                            << r.end.toString(Qt::ISODate).toStdString();
  }
}

TEST(VadavuvTimeRange, DaysAreExact24HourSpansAcrossDst) {
  if (qgetenv("TZ") != "Europe/Helsinki") GTEST_SKIP() << "needs TZ=Europe/Helsinki";
  // 7 × 24 h before 2 April 2025 12:00 EEST, across the 30 March change, is 26 March 11:00 EET.
  const auto r = vadavuvWidgetTimeRangeFromQuickSelection(Q::pastRolling7days)
                     .toDateTimeRangeAt(local(2025, 4, 2, 12));
  EXPECT_EQ(r.start, local(2025, 3, 26, 11));
}

TEST(VadavuvTimeRange, CustomKeepsGivenDatesSwappedIntoOrder) {
  const QDateTime a = local(2024, 3, 5), b = local(2024, 3, 1);
  const QDateTime now = local(2024, 5, 15, 10, 30);
  const VadavuvTimeRange swapped{a, b, Q::custom};
  EXPECT_EQ(swapped.toDateTimeRangeAt(now), (DateTimeRange{b, a}));
  const VadavuvTimeRange noType{a, std::nullopt, std::nullopt};
  EXPECT_EQ(noType.toDateTimeRangeAt(now), (DateTimeRange{a, now}));
  // isDynamic ignores the preset.
  const VadavuvTimeRange preset{a, b, Q::currentCalendarYear};
  EXPECT_EQ(preset.toDateTimeRangeAt(now, true), (DateTimeRange{b, a}));
}

TEST(VadavuvTimeRange, EqualityComparesInstantsAndType) {
  const QDateTime t = local(2024, 3, 5, 12);
  EXPECT_EQ((VadavuvTimeRange{t, t, Q::custom}), (VadavuvTimeRange{t.toUTC(), t, Q::custom}));
  EXPECT_NE((VadavuvTimeRange{t, t, Q::custom}), (VadavuvTimeRange{t, t, Q::customDynamicFromCurrentDate}));
  EXPECT_NE((VadavuvTimeRange{t, t, Q::custom}), (VadavuvTimeRange{t, std::nullopt, Q::custom}));
  EXPECT_EQ(parseQuickSelection("VadavuvTimeRangeQuickSelection.pastRolling28Days"), Q::pastRolling28Days);
  EXPECT_EQ(toString(Q::allTime), "VadavuvTimeRangeQuickSelection.allTime");
  EXPECT_FALSE(parseQuickSelection("nope").has_value());
}

}  // namespace
}  // namespace vadavuv::ui
