/*
 * Checks how tags attached to data rows become chart markers and per-day chips. Markers sit at
 * local midnight of their day, or of the start of their week or month in period-over-period mode,
 * and tags sharing a date are stacked upwards. A fixed "now" in 2026 is passed in, so the year
 * that older tags are moved into does not depend on the day the tests run.
 */
#include <gtest/gtest.h>

#include "common_components/graph/tag_markers.h"
#include "core/query_row.h"
#include "utils/date_time.h"

namespace vadavuv::ui::components {
namespace {

Json taggedRow(const QDate& day, std::vector<Json> tagObjects) {
  return Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(QDateTime(day, QTime(9, 0))))},
              {"_tagObjects", Json(std::move(tagObjects))}};
}

// Expected marker position: the 09:00 time in the rows is dropped in favour of the start of the
// day.
double ms(const QDate& day) { return static_cast<double>(day.startOfDay().toMSecsSinceEpoch()); }

const QDateTime kIn2026(QDate(2026, 6, 1), QTime(12, 0));

TEST(TagMarkers, TagsOfOneDateStackAboveTheBase) {
  const QDate may3(2025, 5, 3);
  const std::vector<Json> rows = {
      taggedRow(may3, {Json{{"tagTypeCode", "Race"}, {"color", "0xff4caf50"}},
                       Json{{"tagTypeCode", "Travel"}}}),
      Json{{"date", core::dateTimeValue(DateTime::fromQDateTime(QDateTime(may3.addDays(1), QTime(9, 0))))}},
  };
  struct Case {
    double lowest;
    std::vector<double> ys;
  };
  // The base is one above the lower of zero and the lowest value, and each further tag adds 0.5: 5
  // gives 1.0 and 1.5, -20 gives -19.0 and -18.5.
  for (const auto& c : std::vector<Case>{{5.0, {1.0, 1.5}}, {-20.0, {-19.0, -18.5}}}) {
    const auto series = buildTagMarkerSeries(rows, XAxisType::date, false, c.lowest, kIn2026);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].name, "Tag: Race");
    EXPECT_EQ(series[0].color, 0xFF4CAF50u);
    EXPECT_EQ(series[1].color, 0xFF2196F3u);  // no colour: blue
    EXPECT_EQ(series[0].x, std::vector<double>{ms(may3)});
    EXPECT_EQ((std::vector<double>{series[0].y[0], series[1].y[0]}), c.ys);
  }
  // An hour axis gets no markers, even though the rows carry tags.
  EXPECT_TRUE(buildTagMarkerSeries(rows, XAxisType::hour, false, 0, kIn2026).empty());
  const auto chips = tagsOnDay(rows, may3);
  ASSERT_EQ(chips.size(), 2u);
  EXPECT_EQ(chips[1].first, "Travel");
  EXPECT_TRUE(tagsOnDay(rows, may3.addDays(1)).empty());
}

TEST(TagMarkers, PeriodOverPeriodMovesMarkersIntoTheCurrentYear) {
  const std::vector<Json> rows = {taggedRow(QDate(2024, 2, 14), {Json{{"customName", "Valentine run"}}}),
                                  taggedRow(QDate(2024, 2, 29), {Json{{"customName", "Leap"}}})};
  struct Case {
    XAxisType axis;
    QDate first;
    QDate second;
  };
  // 29 February does not exist in 2026, so the date axis falls back to the 28th. Weeks keep their
  // ISO number and map to that week's Monday, and months map to their first day.
  const std::vector<Case> cases = {
      {XAxisType::week, QDate(2026, 2, 9), QDate(2026, 2, 23)},  // ISO weeks 7 and 9
      {XAxisType::date, QDate(2026, 2, 14), QDate(2026, 2, 28)},
      {XAxisType::month, QDate(2026, 2, 1), QDate(2026, 2, 1)},
  };
  for (const auto& c : cases) {
    const auto series = buildTagMarkerSeries(rows, c.axis, true, 0, kIn2026);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].x.front(), ms(c.first)) << static_cast<int>(c.axis);
    EXPECT_EQ(series[1].x.front(), ms(c.second)) << static_cast<int>(c.axis);
  }
}

}  // namespace
}  // namespace vadavuv::ui::components
