/*
 * Checks the two predicates that decide whether a graph is rebuilt and whether its query runs
 * again. The point list and the filter list count as changed when their shared pointer differs,
 * even if the contents are equal, so copying a whole struct keeps it unchanged. Each call to
 * dataWith allocates a new list, which gives the tests equal but distinct data.
 */
#include <gtest/gtest.h>

#include "common_components/graph/simple_graph/simple_graph_data.h"

namespace vadavuv::ui::components {
namespace {

using Data = SimpleGraphData<double, double>;

Data dataWith(std::vector<SimpleGraphDataPoint<double, double>> points) {
  Data d;
  d.points = std::make_shared<const Data::Points>(std::move(points));
  d.id = "power";
  d.label = "Power";
  return d;
}

TEST(SimpleGraphData, IdentityOfTheSeriesDecidesARebuild) {
  const Data original = dataWith({{1, 2}, {2, 3}});
  const Data same = original;  // the same list and attributes
  const Data equalPoints = dataWith({{1, 2}, {2, 3}});
  EXPECT_EQ(same, original);
  EXPECT_EQ(same.hash(), original.hash());
  EXPECT_FALSE(simpleGraphNeedsRebuild(original, SimpleGraphType::line, same, SimpleGraphType::line));
  EXPECT_TRUE(simpleGraphNeedsRebuild(original, SimpleGraphType::line, equalPoints, SimpleGraphType::line));
  EXPECT_TRUE(simpleGraphNeedsRebuild(original, SimpleGraphType::line, same, SimpleGraphType::bar));
  EXPECT_EQ((SimpleGraphDataPoint<double, double>{1, 2}), (SimpleGraphDataPoint<double, double>{1, 2}));
  EXPECT_EQ(toString(SimpleGraphType::bar), "SimpleGraphType.bar");
}

TEST(SimpleGraphData, AQueryLoadsAgainForANewFilterListEvenAnEqualOne) {
  SimpleGraphQueryInputs before;
  before.metric = "training.distance";
  before.range = {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0))};
  SimpleGraphQueryInputs retitled = before;
  retitled.title = "Other";
  retitled.type = SimpleGraphType::bar;
  // Title and chart type affect only the drawing, so changing both must not cost another read.
  EXPECT_FALSE(simpleGraphWithQueryNeedsReload(before, retitled));
  SimpleGraphQueryInputs newList = before;
  // Copies the contents into a new allocation. The dereference relies on a default-constructed
  // inputs object already holding a non-null filter list.
  newList.filters = std::make_shared<const std::vector<ui::VadavuvFilter>>(*before.filters);
  EXPECT_TRUE(simpleGraphWithQueryNeedsReload(before, newList));
  SimpleGraphQueryInputs moved = before;
  moved.range.end = moved.range.end.addDays(1);
  EXPECT_TRUE(simpleGraphWithQueryNeedsReload(before, moved));
}

}  // namespace
}  // namespace vadavuv::ui::components
