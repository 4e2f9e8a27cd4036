#include "vadavuv_ui_library/utils/calendar_weeks.h"
#include "support/local_time.h"

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {


bool helsinki() { return qgetenv("TZ") == "Europe/Helsinki"; }

TEST(CalendarWeeks, WeekOnlyIsMondayMidnight) {
  EXPECT_EQ(weekOnly(localTime(2025, 3, 2, 15)), localTime(2025, 2, 24));
  EXPECT_EQ(weekOnly(localTime(2025, 1, 1)), localTime(2024, 12, 30));
  EXPECT_EQ(weekOnly(localTime(2025, 2, 24, 23, 59)), localTime(2025, 2, 24));
  // The Sunday of the spring DST change.
  EXPECT_EQ(weekOnly(localTime(2025, 3, 30, 12)), localTime(2025, 3, 24));
}

TEST(CalendarWeeks, IsoWeekNumbers) {
  struct Case {
    QDateTime date;
    int week;
    int year;
  };
  const Case cases[] = {
      {localTime(2021, 1, 3, 12), 53, 2020},  // Sunday of week 53 of 2020
      {localTime(2020, 12, 31, 12), 53, 2020},
      {localTime(2021, 1, 4, 12), 1, 2021},
      {localTime(2024, 12, 30, 12), 1, 2025},
      {localTime(2026, 3, 12, 12), 11, 2026},
      {localTime(2026, 12, 31, 12), 53, 2026},
      {localTime(2025, 12, 29, 12), 1, 2026},
  };
  for (const auto& c : cases) {
    const auto w = getIsoWeekAndYear(c.date);
    EXPECT_EQ(w.week, c.week) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(w.year, c.year) << c.date.toString(Qt::ISODate).toStdString();
  }
}

TEST(CalendarWeeks, IsoWeekShortlyAfterMidnightAcrossDstFallsOneShort) {
  if (!helsinki()) GTEST_SKIP() << "needs TZ=Europe/Helsinki";
  // Thursday 2 April 2026 00:30 EEST: whole 24-hour spans since 1 January 00:00 EET are one short.
  EXPECT_EQ(getIsoWeekAndYear(localTime(2026, 4, 2, 0, 30)).week, 13);
  EXPECT_EQ(getIsoWeekAndYear(localTime(2026, 4, 2, 12)).week, 14);
}

TEST(CalendarWeeks, MondayOfIsoWeek) {
  EXPECT_EQ(getMondayOfIsoWeek(1, 2021), localTime(2021, 1, 4));
  EXPECT_EQ(getMondayOfIsoWeek(1, 2025), localTime(2024, 12, 30));
  EXPECT_EQ(getMondayOfIsoWeek(53, 2020), localTime(2020, 12, 28));
  // Week 53 of a 52-week year lands on week 1 of the next.
  EXPECT_EQ(getMondayOfIsoWeek(53, 2025), localTime(2025, 12, 29));
}

TEST(CalendarWeeks, MondayAfterSpringChangeIsOneOClock) {
  if (!helsinki()) GTEST_SKIP() << "needs TZ=Europe/Helsinki";
  // Exact hours on the local clock: after the change on 30 March 2025 midnight becomes 01:00.
  EXPECT_EQ(getMondayOfIsoWeek(14, 2025), localTime(2025, 3, 31, 1));
  EXPECT_EQ(getMondayOfIsoWeek(13, 2025), localTime(2025, 3, 24));
}

TEST(CalendarWeeks, NormalizeToReferenceYear) {
  EXPECT_EQ(normalizeWeekToReferenceYear(localTime(2026, 3, 12, 9), 2025), localTime(2025, 3, 10));
  // Week 53 of 2026 in 2025 (52 weeks) gives week 1 of 2026.
  EXPECT_EQ(normalizeWeekToReferenceYear(localTime(2026, 12, 31, 9), 2025), localTime(2025, 12, 29));
  EXPECT_EQ(normalizeWeekToReferenceYear(localTime(2021, 1, 3, 9), 2020), localTime(2020, 12, 28));
}

}  // namespace
}  // namespace vadavuv::ui
