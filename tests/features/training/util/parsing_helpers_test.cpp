/*
 * Checks the folds that turn a list into a sum, an average or a highest value through a getter, in
 * the general form and in the form for laps. The cases pin the result type, the division and what
 * an empty list does.
 */
#include <gtest/gtest.h>

#include "features/training/util/parsing_helpers/parsing_helpers.h"

#include <type_traits>

namespace vadavuv::training {
namespace {

TEST(ParsingHelpers, FoldsKeepTheKindOfTheFigure) {
  const std::vector<qint64> ints = {100, 250};
  const auto total = sum(ints, [](qint64 v) { return v; });
  // The sum of qint64 values stays qint64; the const comes from the const auto above.
  static_assert(std::is_same_v<decltype(total), const qint64>);
  EXPECT_EQ(total, 350);
  // The average leaves whole numbers behind: 11 / 2 must be 5.5, where integer division would give
  // 5.
  EXPECT_DOUBLE_EQ(calcAverage(std::vector<qint64>{5, 6}, [](qint64 v) { return v; }), 5.5);
  EXPECT_DOUBLE_EQ(calcAverage(std::vector<qint64>{150, 0}, [](qint64 v) { return v; }), 75.0);
  EXPECT_DOUBLE_EQ(sum(std::vector<double>{1.5, 2.0}, [](double v) { return v; }), 3.5);
  EXPECT_EQ(findHighest(std::vector<int>{3, 7, 5}, [](int v) { return v; }), 7);
}

TEST(ParsingHelpers, LapFormsAndSingleRecords) {
  std::vector<Lap> laps(2);
  laps[0].hrMax = 3;
  laps[1].hrMax = 7;
  laps[0].totalDistance = 1000.5;
  laps[1].totalDistance = 500;
  EXPECT_DOUBLE_EQ(findHighestFromLaps(laps, [](const Lap& l) { return l.hrMax; }), 7.0);
  EXPECT_DOUBLE_EQ(sumFromLaps(laps, [](const Lap& l) { return l.totalDistance; }), 1500.5);
  EXPECT_DOUBLE_EQ(calcAverageFromLaps(laps, [](const Lap& l) { return l.hrMax; }), 5.0);
  EXPECT_DOUBLE_EQ(calcAverageFromLaps(std::vector<Lap>{laps[1]}, [](const Lap& l) { return l.hrMax; }), 7.0);
}

// An empty list throws rather than giving 0, so callers must check for laps before they ask for a
// figure.
TEST(ParsingHelpers, EmptyListsFail) {
  const std::vector<Lap> none;
  EXPECT_THROW(sumFromLaps(none, [](const Lap& l) { return l.caloriesTotal; }), std::invalid_argument);
  EXPECT_THROW(calcAverageFromLaps(none, [](const Lap& l) { return l.hrAverage; }), std::invalid_argument);
  EXPECT_THROW(findHighestFromLaps(none, [](const Lap& l) { return l.hrMax; }), std::invalid_argument);
}

}  // namespace
}  // namespace vadavuv::training
