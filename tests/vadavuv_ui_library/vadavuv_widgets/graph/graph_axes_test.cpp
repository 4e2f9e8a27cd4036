#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_axes.h"

namespace vadavuv::ui::graph {
namespace {

VadavuvVariable sides(XAxisSide x, YAxisSide y) {
  VadavuvVariable v;
  v.xAxisSide = x;
  v.yAxisSide = y;
  return v;
}

TEST(GraphAxesTest, SeriesBindToTheAxesOfTheirSides) {
  struct Case {
    XAxisSide x;
    YAxisSide y;
    const char* xName;
    const char* yName;
  };
  const Case cases[] = {
      {XAxisSide::bottom, YAxisSide::left, "primaryXAxis", "primaryYAxis"},
      {XAxisSide::top, YAxisSide::left, "secondaryXAxis", "primaryYAxis"},
      {XAxisSide::bottom, YAxisSide::right, "primaryXAxis", "secondaryYAxis"},
      {XAxisSide::top, YAxisSide::right, "secondaryXAxis", "secondaryYAxis"},
  };
  for (const auto& c : cases) {
    const auto v = sides(c.x, c.y);
    EXPECT_EQ(xAxisNameFor(v), QString::fromLatin1(c.xName));
    EXPECT_EQ(yAxisNameFor(v), QString::fromLatin1(c.yName));
    EXPECT_EQ(hasTopXAxis({sides(XAxisSide::bottom, YAxisSide::left), v}), c.x == XAxisSide::top);
    EXPECT_EQ(hasRightYAxis({v}), c.y == YAxisSide::right);
  }
  EXPECT_FALSE(hasTopXAxis({}));
}

TEST(GraphAxesTest, OnlyDateAndCategoryLabelsRotateAndOnlyWhenAsked) {
  struct Case {
    XAxisType type;
    double rotated;
  };
  const Case cases[] = {{XAxisType::intraDay, 0}, {XAxisType::minute, 0}, {XAxisType::hour, 0}, {XAxisType::date, 45},
                        {XAxisType::month, 0},    {XAxisType::week, 0},   {XAxisType::category, 45}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(xAxisLabelRotation(c.type, true), c.rotated) << static_cast<int>(c.type);
    EXPECT_DOUBLE_EQ(xAxisLabelRotation(c.type, false), 0.0) << static_cast<int>(c.type);
  }
}

}  // namespace
}  // namespace vadavuv::ui::graph
