/*
 * Pins the exact wording and rounding of the texts, icons and colours that the route screens show.
 * The functions are called directly with plain values, without a database or a widget. Many cases
 * sit at a border, such as a value that rounds up to the next unit, a zero or a missing value,
 * because there a change in rounding order or in the empty case becomes visible.
 */
#include "features/routes/screens/components/route_texts.h"

#include "features/routes/data/route_tables.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

TEST(RouteTexts, DistancesInTheListAndOnThePages) {
  struct Case {
    std::optional<double> metres;
    const char* list;
    const char* detail;
  };
  // The unit is chosen from the unrounded value: 999.6 is below 1000, so it stays in metres and
  // reads 1000 m, not 1.0 km. From 1000 on, the list shows one decimal and the pages two.
  const Case cases[] = {
      {std::nullopt, "—", "—"},
      {1000.0, "1.0 km", "1.00 km"},
      {999.6, "1000 m", "1000 m"},
      {850.2, "850 m", "850 m"},
      {12345.0, "12.3 km", "12.35 km"},
      {0.0, "0 m", "0 m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listDistanceText(c.metres), QString::fromUtf8(c.list)) << c.metres.value_or(-1);
    EXPECT_EQ(detailDistanceText(c.metres), QString::fromUtf8(c.detail)) << c.metres.value_or(-1);
  }
}

TEST(RouteTexts, ClimbIsLeftOutWhenAbsentOrZeroAndGainShowsADash) {
  // Absent and zero look the same to the reader in both functions, but climbText gives an empty
  // text and elevationGainText a dash.
  EXPECT_EQ(climbText(std::nullopt), QString());
  EXPECT_EQ(climbText(0.0), QString());
  EXPECT_EQ(climbText(244.6), QStringLiteral("↑245 m"));
  EXPECT_EQ(elevationGainText(std::nullopt), QStringLiteral("—"));
  EXPECT_EQ(elevationGainText(0.0), QStringLiteral("—"));
  EXPECT_EQ(elevationGainText(12.4), QStringLiteral("12 m"));
}

TEST(RouteTexts, TimesAndPaces) {
  // Minutes are not carried into hours: 3725 s is 62 * 60 + 5, so 62:05.
  const std::pair<qint64, const char*> times[] = {{245, "4:05"}, {59, "0:59"}, {3725, "62:05"}, {0, "0:00"}};
  for (const auto& [seconds, text] : times) EXPECT_EQ(minutesSecondsText(seconds), QString::fromLatin1(text));
  // Seconds per km, rounded before the split into minutes and seconds: 299.6 becomes 300 and so
  // 5:00, where rounding after the split would give 4:60.
  const std::pair<std::optional<double>, const char*> paces[] = {
      {305.4, "5:05"}, {299.6, "5:00"}, {60.0, "1:00"}, {std::nullopt, "—"}};
  for (const auto& [pace, text] : paces) EXPECT_EQ(paceText(pace), QString::fromUtf8(text));
  // An effort's pace as the matching stores it, minutes per km: 4:28 per km is no "0:04".
  const std::pair<std::optional<double>, const char*> efforts[] = {
      {268.0 / 60.0, "4:28 /km"}, {299.7 / 60.0, "5:00 /km"}, {839.6 / 60.0, "14:00 /km"}, {0.0, "—"}, {std::nullopt, "—"}};
  for (const auto& [pace, text] : efforts) EXPECT_EQ(effortPaceText(pace), QString::fromUtf8(text));
}

TEST(RouteTexts, SportLabelAndIcon) {
  EXPECT_EQ(sportLabel(QStringLiteral("running")), QStringLiteral("Running"));
  // Only the first letter is raised, not that of each word.
  EXPECT_EQ(sportLabel(QStringLiteral("trail running")), QStringLiteral("Trail running"));
  EXPECT_EQ(sportLabel(QString()), QString());
  // Case does not matter and several words lead to one icon; rowing has no icon of its own and
  // gets the general route one.
  const std::pair<const char*, ui::LucideIcon> icons[] = {
      {"Running", ui::LucideIcon::footprints}, {"run", ui::LucideIcon::footprints},
      {"CYCLING", ui::LucideIcon::bike},       {"biking", ui::LucideIcon::bike},
      {"cycle", ui::LucideIcon::bike},         {"hiking", ui::LucideIcon::mountain},
      {"swim", ui::LucideIcon::waves},         {"rowing", ui::LucideIcon::route},
  };
  for (const auto& [type, icon] : icons) EXPECT_EQ(sportIcon(QString::fromLatin1(type)), icon) << type;
}

TEST(RouteTexts, SectionColoursRepeatAfterSix) {
  EXPECT_EQ(sectionColor(0), QColor::fromRgba(0xFFF97316));
  EXPECT_EQ(sectionColor(5), QColor::fromRgba(0xFFEC4899));
  EXPECT_EQ(sectionColor(6), sectionColor(0));
  EXPECT_NE(sectionColor(1), sectionColor(0));
}

SectionEffort effort(std::optional<qint64> seconds) {
  SectionEffort e;
  e.durationSeconds = seconds;
  return e;
}

// The best time is that of the first effort in the list, so the order of the list matters. For
// 100, 201 and a missing time the average is 301 / 3 = 100.3, shown as 1:40.
TEST(RouteTexts, SectionStatistics) {
  EXPECT_EQ(sectionStats({}), SectionStats{});
  // One effort: best and average are the same time.
  EXPECT_EQ(sectionStats({effort(245)}), (SectionStats{QStringLiteral("4:05"), QStringLiteral("4:05"), 1}));
  // The average divides by every effort, a missing time adding nothing; it rounds to seconds.
  EXPECT_EQ(sectionStats({effort(100), effort(201), effort(std::nullopt)}),
            (SectionStats{QStringLiteral("1:40"), QStringLiteral("1:40"), 3}));
  // The first effort has no time, so best is a dash although 61 s follows; the average is 61 / 2 =
  // 30.5, rounded up to 31.
  EXPECT_EQ(sectionStats({effort(std::nullopt), effort(61)}),
            (SectionStats{QStringLiteral("—"), QStringLiteral("0:31"), 2}));
}

TEST(RouteTexts, PersonalBestBadges) {
  EXPECT_EQ(prBadge(1)->text, QStringLiteral("PR"));
  EXPECT_EQ(prBadge(1)->color, QColor::fromRgba(0xFFFFD700));
  EXPECT_EQ(prBadge(2)->text, QStringLiteral("2nd"));
  EXPECT_EQ(prBadge(3)->color, QColor::fromRgba(0xFFCD7F32));
  // Ranks beyond the third and a missing rank give no badge at all, not an empty one.
  EXPECT_FALSE(prBadge(4));
  EXPECT_FALSE(prBadge(std::nullopt));
}

TEST(RouteTexts, DatesAreLocalCalendarDays) {
  // 22:30 UTC is already the next day in Helsinki.
  const QDateTime late(QDate(2025, 5, 3), QTime(22, 30), QTimeZone::utc());
  // Holds when the local zone of the process is Helsinki: in May it is three hours ahead, so 22:30
  // on the 3rd is 01:30 on the 4th.
  EXPECT_EQ(effortDateText(late), QStringLiteral("04 May 2025"));
  EXPECT_EQ(effortDateText(std::nullopt), QStringLiteral("—"));
  EXPECT_EQ(runsText(1), QStringLiteral("1 run"));
  EXPECT_EQ(runsText(2), QStringLiteral("2 runs"));
}

}  // namespace
}  // namespace vadavuv::routes
