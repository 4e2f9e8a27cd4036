/*
 * Checks how rows of several series are turned into number lists of equal meaning and how those
 * are correlated. prepareDataForCorrelation lines the series up by bucket and fills gaps with NaN,
 * and calculateCorrelationMatrix then compares them pair by pair with the Pearson formula. NaN has
 * two roles along this path: a missing value on the way in, and an undefined correlation on the
 * way out.
 */
#include <gtest/gtest.h>

#include "common_components/graph/correlation_calculator.h"
#include "utils/numbers.h"

#include <cmath>
#include <limits>

namespace vadavuv::ui::components {
namespace {


ui::VadavuvVariable variable(const QString& name, const QString& metric) {
  ui::VadavuvVariable v;
  v.name = name;
  v.metric = metric;
  return v;
}

// Each pair is a bucket and its value. The extra "variable" entry is text, so it must not be
// mistaken for the value column.
std::vector<Json> bucketed(const char* bucketKey, const std::string& valueKey, std::vector<std::pair<Json, Json>> points) {
  std::vector<Json> rows;
  for (auto& [x, y] : points) rows.push_back(Json{{bucketKey, x}, {valueKey, y}, {"variable", "m"}});
  return rows;
}

TEST(CorrelationCalculator, Pearson) {
  struct Case {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    double expected;  // NaN: undefined
  };
  // In the third case index 2 drops out for its NaN in x and index 3 for the infinity in y; the
  // pairs (1,1), (2,2) and (4,4) remain and give 1. The fourth keeps only two pairs, one short of
  // the three needed.
  const std::vector<Case> cases = {
      {"proportional", {1, 2, 3, 4}, {2, 4, 6, 8}, 1.0},
      {"inverted", {1, 2, 3}, {3, 2, 1}, -1.0},
      {"only finite pairs count", {1, 2, kNaN, 3, 4}, {1, 2, 9, std::numeric_limits<double>::infinity(), 4}, 1.0},
      {"two pairs are too few", {1, 2, kNaN}, {1, 2, 3}, kNaN},
      {"constant series", {5, 5, 5}, {1, 2, 3}, kNaN},
      {"other lengths", {1, 2, 3}, {1, 2, 3, 4}, kNaN},
      {"empty", {}, {}, kNaN},
  };
  for (const auto& c : cases) {
    const double r = CorrelationCalculator::calculatePearsonCorrelation(c.x, c.y);
    if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(r)) << c.name;
    else EXPECT_DOUBLE_EQ(r, c.expected) << c.name;
    // Written as "not greater than 1" because a comparison with NaN is false, which lets the
    // undefined cases pass as well.
    EXPECT_FALSE(std::fabs(r) > 1.0) << c.name;
  }
  // Rounding never pushes a perfect fit beyond 1.
  std::vector<double> x;
  std::vector<double> y;
  // y is an exact linear function of x, so the true result is 1, while the decimal fractions leave
  // small rounding errors in a thousand sums.
  for (int i = 0; i < 1000; ++i) {
    x.push_back(0.1 * i + 1e-7);
    y.push_back(0.3 * i * 0.1 + 7.7);
  }
  EXPECT_LE(CorrelationCalculator::calculatePearsonCorrelation(x, y), 1.0);
}

TEST(CorrelationCalculator, AlignsSeriesOnTheUnionOfTheirBuckets) {
  const CorrelationCalculator::SeriesRows series = {
      {variable("A", "x.a"), bucketed("date", "x.a.sum", {{1, 10}, {2, 20}, {3, 30}})},
      {variable("", "x.b"), bucketed("date", "x.b.sum", {{4, 3}, {2, 1}, {3, 2}})},
      {variable("Empty", "x.c"), {}},
  };
  const auto input = CorrelationCalculator::prepareDataForCorrelation(series);
  // The series without rows is left out altogether instead of becoming a list of NaN.
  ASSERT_EQ(input.data.size(), 2u);
  EXPECT_EQ(input.data[1].first, "x.b");  // no name: the metric
  const auto& a = *input.find("A");
  const auto& b = *input.find("x.b");
  // The buckets 1 to 3 and 2 to 4 join into 1, 2, 3, 4. A becomes 10, 20, 30, NaN and x.b becomes
  // NaN, 1, 2, 3, sorted although its rows came with bucket 4 first.
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0], 10);
  EXPECT_TRUE(std::isnan(a[3]));
  EXPECT_TRUE(std::isnan(b[0]));
  EXPECT_EQ(b[3], 3);

  const auto matrix = CorrelationCalculator::calculateCorrelationMatrix(input);
  EXPECT_EQ(matrix.value("A", "A"), 1.0);
  EXPECT_TRUE(std::isnan(*matrix.value("A", "x.b")));  // two shared buckets only
  // JSON has no NaN, so an undefined correlation is written as null.
  EXPECT_TRUE(matrix.toJson()["A"]["x.b"].is_null());
}

TEST(CorrelationCalculator, KeysFromTheFirstRowAndOrderOfBuckets) {
  // Week buckets as texts sort by their text; the value key falls back to the first numeric
  // entry of the first row that is no bucket key.
  const CorrelationCalculator::SeriesRows texts = {
      {variable("W", "x.w"), {Json{{"week", "2024-W10"}, {"other", 1}, {"x.w.sum", 5}},
                              Json{{"week", "2024-W09"}, {"x.w.sum", 7}, {"other", 2}}}},
  };
  const auto weekly = CorrelationCalculator::prepareDataForCorrelation(texts);
  // W09 comes before W10 although its row is second. The metric's own "x.w.sum" also wins over
  // "other", which is numeric too.
  EXPECT_EQ(*weekly.find("W"), (std::vector<double>{7, 5}));

  ui::VadavuvVariable late = variable("L", "x.l");
  const CorrelationCalculator::SeriesRows fallback = {
      {late, {Json{{"time", 1}, {"count", 4}}, Json{{"time", 2}, {"x.l.sum", 9}, {"count", 6}}}},
  };
  // The first row has no "x.l.sum", so "count" is picked there and kept for the whole series: the
  // second row gives 6, not 9.
  EXPECT_EQ(*CorrelationCalculator::prepareDataForCorrelation(fallback).find("L"), (std::vector<double>{4, 6}));

  // Without a bucket key: row order; against a bucketed series of another length, NaN. The later
  // series of the same name wins.
  const CorrelationCalculator::SeriesRows mixed = {
      {variable("S", "x.s"), {Json{{"x.s.sum", 3}}, Json{{"x.s.sum", "n/a"}}, Json{{"x.s.sum", 1}}}},
      {variable("T", "x.t"), bucketed("date", "x.t.sum", {{1, 1}, {2, 2}, {3, 3}, {4, 4}})},
      {variable("T", "x.t2"), bucketed("date", "x.t2.sum", {{1, 4}, {2, 3}, {3, 2}, {4, 1}})},
  };
  const auto input = CorrelationCalculator::prepareDataForCorrelation(mixed);
  ASSERT_EQ(input.data.size(), 2u);
  EXPECT_EQ(input.find("S")->size(), 3u);
  // The text "n/a" becomes NaN in its place rather than being skipped, so the later values keep
  // their index.
  EXPECT_TRUE(std::isnan(input.find("S")->at(1)));
  // 4 is the first value of x.t2; the earlier series named T would have given 1.
  EXPECT_EQ(input.find("T")->front(), 4);
  EXPECT_TRUE(std::isnan(*CorrelationCalculator::calculateCorrelationMatrix(input).value("S", "T")));
}

}  // namespace
}  // namespace vadavuv::ui::components
