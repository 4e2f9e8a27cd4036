/*
 * Checks the rules that place series on a graph's axes and shape those axes: which named axis a
 * series binds to, whether a top or right axis is needed, how far labels rotate and where month
 * and week axes begin and end. Each rule is a free function, tested by itself with a table of
 * cases or fixed dates, so no graph widget is built.
 */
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
  // All four combinations of sides, which shows that the x name depends only on the x side and the
  // y name only on the y side.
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
    // The first variable is always bottom and left, so a top axis can only be found by looking
    // past it to the second.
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
  // Lists the angle when rotation is asked for; the second check in the loop expects 0 for the
  // same types when it is not.
  const Case cases[] = {{XAxisType::intraDay, 0}, {XAxisType::minute, 0}, {XAxisType::hour, 0}, {XAxisType::date, 45},
                        {XAxisType::month, 0},    {XAxisType::week, 0},   {XAxisType::category, 45}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(xAxisLabelRotation(c.type, true), c.rotated) << static_cast<int>(c.type);
    EXPECT_DOUBLE_EQ(xAxisLabelRotation(c.type, false), 0.0) << static_cast<int>(c.type);
  }
}

// Month axes run over whole months, week axes from Monday to Sunday (times of day kept); other
// axes, a missing end and period-over-period comparison leave the bounds to the data.
TEST(GraphAxesTest, MonthAndWeekBoundsCoverWholeMonthsAndWeeks) {
  const QDateTime start(QDate(2026, 3, 11), QTime(14, 30));  // a Wednesday
  const QDateTime end(QDate(2026, 4, 15), QTime(9, 15));     // a Wednesday
  const auto month = dateAxisBounds(XAxisType::month, start, end, false);
  // The result is optional, so it is asserted before being dereferenced.
  ASSERT_TRUE(month);
  // Both month bounds fall on midnight, so 14:30 and 9:15 are dropped: 11 March goes back to 1
  // March and 15 April forward to 30 April.
  EXPECT_EQ(month->first, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
  EXPECT_EQ(month->second, QDateTime(QDate(2026, 4, 30), QTime(0, 0)));
  const auto week = dateAxisBounds(XAxisType::week, start, end, false);
  ASSERT_TRUE(week);
  // Wednesday 11 March goes back two days to Monday the 9th, still at 14:30, and Wednesday 15
  // April forward four days to Sunday the 19th, still at 9:15.
  EXPECT_EQ(week->first, QDateTime(QDate(2026, 3, 9), QTime(14, 30)));
  EXPECT_EQ(week->second, QDateTime(QDate(2026, 4, 19), QTime(9, 15)));
  // A range already on a Monday and ending on a Sunday stays as it is; February of a leap year.
  const auto aligned = dateAxisBounds(XAxisType::week, QDateTime(QDate(2026, 3, 9), QTime(0, 0)),
                                      QDateTime(QDate(2026, 3, 15), QTime(0, 0)), false);
  EXPECT_EQ(aligned->first.date(), QDate(2026, 3, 9));
  EXPECT_EQ(aligned->second.date(), QDate(2026, 3, 15));
  EXPECT_EQ(dateAxisBounds(XAxisType::month, QDateTime(QDate(2024, 2, 3), QTime(1, 0)),
                           QDateTime(QDate(2024, 2, 10), QTime(1, 0)), false)
                ->second.date(),
            QDate(2024, 2, 29));

  EXPECT_FALSE(dateAxisBounds(XAxisType::month, start, end, true));
  // A default QDateTime is invalid and stands for the missing end; a valid start alone gives no
  // bounds.
  EXPECT_FALSE(dateAxisBounds(XAxisType::week, start, QDateTime(), false));
  for (XAxisType other : {XAxisType::date, XAxisType::hour, XAxisType::category, XAxisType::intraDay})
    EXPECT_FALSE(dateAxisBounds(other, start, end, false));
}

}  // namespace
}  // namespace vadavuv::ui::graph
