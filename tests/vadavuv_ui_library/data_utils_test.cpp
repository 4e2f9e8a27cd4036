/*
 * Checks the helpers that aggregate, search and group JSON rows. Most cases mix usable numbers
 * with text, null, NaN or missing keys, because the helpers are expected to skip these instead of
 * failing. When no usable number is left, the aggregations give 0. The row aggregations are run on
 * rows by value and on rows by address, and the two have to agree in value and number type.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/utils/data_utils.h"
#include "utils/numbers.h"

#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {


std::vector<Json> rowsWith(std::vector<Json> values) {
  std::vector<Json> rows;
  for (auto& v : values) rows.push_back(Json{{"k", std::move(v)}});
  rows.push_back(Json{{"other", 100}});  // rows without the key are skipped
  return rows;
}

TEST(DataUtils, RowAggregationsCountOnlyFiniteNumbersAndKeepTheirKind) {
  // The numbers that count are 2 and, from inside the map, 1 and 2.5: sum 5.5, count 3. The text
  // "3" and the boolean are not converted, or the sum would be higher.
  const auto mixed = rowsWith({2, "3", nullptr, kNaN, Json{{"a", 1}, {"b", 2.5}}, true});
  EXPECT_EQ(getSumForVariable("k", mixed), Json(5.5));
  EXPECT_DOUBLE_EQ(getAverageForVariable("k", mixed), 5.5 / 3);
  EXPECT_EQ(getMaxForVariable("k", mixed), Json(2.5));
  EXPECT_EQ(getMinForVariable("k", mixed), Json(1));

  const auto integers = rowsWith({4, 5});
  // Json compares 9 and 9.0 as equal, so the integer kind has to be checked separately from the
  // value.
  EXPECT_TRUE(getSumForVariable("k", integers).is_number_integer());
  EXPECT_EQ(getSumForVariable("k", integers), Json(9));

  const auto negatives = rowsWith({-5, -2});
  // A maximum that started from 0 would give 0 here instead of -2.
  EXPECT_EQ(getMaxForVariable("k", negatives), Json(-2));
  const auto none = rowsWith({});
  EXPECT_EQ(getAverageForVariable("k", none), 0.0);
  for (const auto& result : {getSumForVariable("k", none), getMaxForVariable("k", none), getMinForVariable("k", none)}) {
    EXPECT_TRUE(result.is_number_integer());
    EXPECT_EQ(result, Json(0));
  }

  // Rows given by address aggregate exactly as the rows themselves, number kind included.
  for (const auto* rows : {&mixed, &integers, &negatives, &none}) {
    // These are addresses of rows in the vectors above, so the vectors must stay unchanged while
    // the references are in use.
    std::vector<const Json*> refs;
    for (const Json& row : *rows) refs.push_back(&row);
    const auto same = [](const Json& a, const Json& b) {
      EXPECT_EQ(a, b);
      EXPECT_EQ(a.type(), b.type());
    };
    same(getSumForVariable("k", JsonRowRefs(refs)), getSumForVariable("k", *rows));
    same(getMaxForVariable("k", JsonRowRefs(refs)), getMaxForVariable("k", *rows));
    same(getMinForVariable("k", JsonRowRefs(refs)), getMinForVariable("k", *rows));
    EXPECT_EQ(getAverageForVariable("k", JsonRowRefs(refs)), getAverageForVariable("k", *rows));
  }
}

TEST(DataUtils, NumberListAggregations) {
  const double inf = std::numeric_limits<double>::infinity();
  // NaN drops out of the count as well as the sum: 6 / 2 = 3, not 6 / 3.
  EXPECT_EQ(getAverageForNumberList({2, kNaN, 4}), 3.0);
  EXPECT_EQ(getAverageForNumberList({kNaN}), 0.0);
  EXPECT_EQ(getMaxForNumberList({}), 0.0);
  EXPECT_EQ(getMaxForNumberList({-3, inf, -1}), -1.0);
  EXPECT_EQ(getMinForNumberList({kNaN, -inf}), 0.0);
  EXPECT_EQ(getSumForNumberList({1.5, inf, 2}), 3.5);
}

TEST(DataUtils, FindValueFromMapMatchesPartOfTheKeyIgnoringCase) {
  struct Case {
    Json row;
    QString key;
    std::optional<QString> expected;
  };
  // The search key may be any part of the row's key, so "Type" finds "sleep.type". A null value
  // still counts as found and reads "null"; nullopt means that no key matched.
  const std::vector<Case> cases = {
      {{{"sleep.type", "deep"}}, "Type", QString("deep")},
      {{{"sleep.type", 3}}, "Type", QString("3")},
      {{{"sleep.type", nullptr}}, "type", QString("null")},
      {{{"sleep.score", 3}}, "type", std::nullopt},
      {{{"first", "a"}, {"second", "b"}}, "", QString("a")},
  };
  for (const auto& c : cases) EXPECT_EQ(findValueFromMap(c.row, c.key), c.expected) << c.row.dump();
}

TEST(DataUtils, GroupByKeepsFirstAppearanceOrder) {
  const std::vector<int> items = {3, 1, 4, 1, 5, 9, 2, 6};
  // The remainders run 0, 1, 1, 1, 2, 0, 2, 0, so the groups appear as 0, 1, 2. Equal items are
  // kept, which is why 1 occurs twice in the second group.
  const auto groups = groupBy<int>(items, [](int v) { return v % 3; });
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].first, 0);
  EXPECT_EQ(groups[0].second, (std::vector<int>{3, 9, 6}));
  EXPECT_EQ(groups[1].second, (std::vector<int>{1, 4, 1}));
  EXPECT_EQ(categoryColumns().size(), 18u);
  EXPECT_EQ(categoryColumns().back(), "tag");
}

TEST(DataUtils, UniqueTagsWithTheirColours) {
  const auto tagObject = [](Json fields) { return Json{{"_tagObjects", Json::array({std::move(fields)})}}; };
  const std::vector<Json> rows = {
      tagObject({{"tagTypeCode", "Race"}, {"color", "0xFFFF0000"}}),
      tagObject({{"tagTypeCode", "Race"}, {"color", "0xFF00FF00"}}),
      tagObject({{"customName", ""}, {"abstractTagId", "abs-1"}, {"color", "0XFF00FF00"}}),
      tagObject({{"tagTypeCode", "Odd"}, {"color", "not hex"}}),
      tagObject({{"tagTypeCode", 7}}),
      Json{{"tag.tag", "Column"}, {"tag.color", "0XFF00FF00"}},
      Json{{"tag.tag", "Plain"}, {"tag.tag_color", "FF0000FF"}},
      Json{{"tag.tag", nullptr}, {"tag.color", "0xFF000000"}},
  };
  const auto tags = getUniqueTags(rows);
  // The first colour of a repeated tag wins, so Race stays 0xFFFF0000. A colour that cannot be
  // read gives 0xFF2196F3 rather than dropping the tag, as for Odd, while a name that is a number
  // or null drops the whole entry. The order is that of first appearance.
  const std::vector<std::pair<QString, unsigned int>> expected = {
      {"Race", 0xFFFF0000}, {"abs-1", 0xFF00FF00}, {"Odd", 0xFF2196F3}, {"Column", 0xFF2196F3}, {"Plain", 0xFF0000FF}};
  EXPECT_EQ(tags, expected);
}

TEST(DataUtils, CumulativeOfOneRowIgnoresMapsAndOfSeveralAddsThem) {
  // Adds 5 and 2.5; the text "7", null and NaN contribute nothing.
  EXPECT_EQ(getCumulativeForVariable("k", {Json{{"k", 5}}, Json{{"k", "7"}}, Json{{"k", nullptr}}, Json{{"k", kNaN}},
                                           Json{{"k", 2.5}}}),
            7.5);
  const Json map = {{"k", {{"a", 1}, {"b", 2}}}};
  EXPECT_EQ(getCumulativeForVariable("k", {map}), 0.0);
  // Two rows switch the maps on: 1 + 2 from each gives 6, where the single row above gives 0.
  EXPECT_EQ(getCumulativeForVariable("k", {map, map}), 6.0);
  EXPECT_EQ(getCumulativeForVariable("k", {}), 0.0);
}

}  // namespace
}  // namespace vadavuv::ui
