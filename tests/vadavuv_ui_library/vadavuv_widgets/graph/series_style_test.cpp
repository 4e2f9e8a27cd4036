/*
 * Checks the rules that decide how a series looks and what it is called: a point's colour against
 * its limits, the two edges of a range, the name of a series, and the choice between a variable's
 * own colour and the theme's. The functions get what they need as arguments, so no chart is built.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/graph/series_builders/series_style.h"

namespace vadavuv::ui {
namespace {

constexpr QRgb kRed = 0xFFF44336;
constexpr QRgb kGreen = 0xFF4CAF50;
constexpr QRgb kYellow = 0xFFFFEB3B;
constexpr QRgb kSeries = 0xFF2196F3;

GraphLimit limit(double value, QRgb color, LimitType type) { return GraphLimit{"l", value, color, type}; }

// With lowHigh, 50 is under 60 and turns red, 80 lies between the limits and keeps the series
// colour, and 120 is over 100 and turns green. With twoAbove, 120 is beyond both limits and takes
// the colour of the 100 one, while 70 is beyond only 50.
TEST(SeriesStyle, PointColoursByLimits) {
  const std::vector<GraphLimit> lowHigh = {limit(100, kGreen, LimitType::moreThan), limit(60, kRed, LimitType::lessThan)};
  const std::vector<GraphLimit> twoAbove = {limit(100, kRed, LimitType::moreThan), limit(50, kYellow, LimitType::moreThan)};
  struct Case {
    std::vector<GraphLimit> limits;
    std::optional<double> value;
    QRgb expected;
  };
  const std::vector<Case> cases = {
      {lowHigh, 50, kRed},   {lowHigh, 80, kSeries},         {lowHigh, 120, kGreen},
      {twoAbove, 120, kRed}, {twoAbove, 70, kYellow},        {lowHigh, 60, kSeries},  // equal: not beyond
      {lowHigh, std::nullopt, kSeries}, {{}, 500, kSeries},
  };
  for (const auto& c : cases) EXPECT_EQ(getPointColor(c.value, c.limits, kSeries), c.expected) << c.value.value_or(-1);
}

TEST(SeriesStyle, RangeEdgesByPositionAndTheirName) {
  VadavuvVariable range;
  range.type = GraphType::range;
  VadavuvVariable a;
  a.metric = "sleep.hr_max";
  a.calculationType = CalculationType::max;
  a.position = 2;
  VadavuvVariable b;
  b.name = "Lowest";
  b.metric = "sleep.hr_min";
  b.calculationType = CalculationType::min;
  b.position = 1;
  // The child with position 2 comes first in the list, so the edges can only come out right if
  // they are chosen by position.
  range.children = {a, b};
  const auto edges = rangeEdges(range);
  ASSERT_TRUE(edges.has_value());
  EXPECT_EQ(edges->first.metric, "sleep.hr_min");  // position 1 is the upper edge
  // The name starts with the second edge. Each part is the name, or the metric if there is no
  // name, followed by the calculation.
  EXPECT_EQ(rangeSeriesName(edges->first, edges->second), "sleep.hr_max.max <-> Lowest.min");
  // A range needs exactly two edges; with a third child there is no result.
  range.children.push_back(a);
  EXPECT_FALSE(rangeEdges(range).has_value());

  VadavuvVariable unnamed;
  unnamed.metric = "training.distance";
  EXPECT_EQ(getSeriesName(unnamed), "training.distance.sum");
}

TEST(SeriesStyle, TheThemesMetricColourUnlessOverridden) {
  VadavuvTheme theme;
  theme.metricColors = {{"training.distance", 0xFF112233}};
  VadavuvVariable v;
  v.metric = "training.distance";
  v.color = kSeries;
  // The theme's colour wins only if a theme is given, it lists the metric and the variable does
  // not override it; the cases below take away one condition at a time.
  EXPECT_EQ(getResolvedColor(v, theme), 0xFF112233u);
  EXPECT_EQ(getResolvedColor(v, std::nullopt), kSeries);
  v.overrideThemeColor = true;
  EXPECT_EQ(getResolvedColor(v, theme), kSeries);
  v.overrideThemeColor = false;
  v.metric = "sleep.score";
  EXPECT_EQ(getResolvedColor(v, theme), kSeries);
}

}  // namespace
}  // namespace vadavuv::ui
