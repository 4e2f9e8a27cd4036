/*
 * Runs small hand-written row sets through orderMapsBy and compares the ids that come back, first
 * for plain ordering and then for rows whose values are of mixed kinds. The rows are sorted by
 * "v", while "id" takes no part in the sort, so an expected result reads as a plain list of ids.
 * Both tests loop over a table of cases and give the function a copy of the rows, because it
 * reorders and removes them in place.
 */
#include "core/data/order_by_list.h"

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

// Each row must carry a text under "id": the const lookup needs the key to be there, and
// get<std::string> throws for any other type.
QStringList orderedIds(const QueryRows& rows) {
  QStringList out;
  for (const auto& r : rows) out << QString::fromStdString(r["id"].get<std::string>());
  return out;
}

TEST(OrderByListTest, OrdersNumbersTextAndDatesWithMissingValuesLast) {
  using ui::OrderType;
  struct Case {
    const char* what;
    QueryRows rows;
    OrderType direction;
    QStringList expected;
  };
  const Case cases[] = {
      {"integers and reals together", {Json{{"id", "a"}, {"v", 5}}, Json{{"id", "b"}, {"v", 2.5}}, Json{{"id", "c"}, {"v", 7}}},
       OrderType::ascending, {"b", "a", "c"}},
      {"descending", {Json{{"id", "a"}, {"v", 5}}, Json{{"id", "b"}, {"v", 2.5}}, Json{{"id", "c"}, {"v", 7}}},
       OrderType::descending, {"c", "a", "b"}},
      {"null and missing last when descending",
       {Json{{"id", "n"}, {"v", nullptr}}, Json{{"id", "a"}, {"v", 1}}, Json{{"id", "m"}}, Json{{"id", "b"}, {"v", 3}}},
       OrderType::descending, {"b", "a", "n", "m"}},
      {"null and missing last when ascending",
       {Json{{"id", "n"}, {"v", nullptr}}, Json{{"id", "a"}, {"v", 1}}, Json{{"id", "m"}}, Json{{"id", "b"}, {"v", 3}}},
       OrderType::ascending, {"a", "b", "n", "m"}},
      {"text by code point, case-sensitive",
       {Json{{"id", "a"}, {"v", "b"}}, Json{{"id", "b"}, {"v", "B"}}, Json{{"id", "c"}, {"v", "a"}}},
       OrderType::ascending, {"b", "c", "a"}},
      {"date-times by instant whatever their base",
       {Json{{"id", "a"}, {"v", dateTimeValue(DateTime::fromMicroseconds(2'000'000, false))}},
        Json{{"id", "b"}, {"v", dateTimeValue(DateTime::fromMicroseconds(1'000'000, true))}}},
       OrderType::ascending, {"b", "a"}},
  };
  // The loop variable is a copy on purpose: the call changes c.rows, and the array of cases is
  // const.
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    QueryRows& same = orderMapsBy(QStringLiteral("v"), c.direction, c.rows);
    // Equal addresses show that the result is the caller's own list and not a sorted copy.
    EXPECT_EQ(&same, &c.rows);
    EXPECT_EQ(orderedIds(c.rows), c.expected);
  }
}

TEST(OrderByListTest, RowsWhoseValueCannotBeComparedAreLeftOutAndTheRestOrdered) {
  using ui::OrderType;
  struct Case {
    const char* what;
    QueryRows rows;
    QStringList expected;
  };
  // The kind that most rows hold decides. In the first case 3 and 1.5 outnumber the text "x", so
  // that row goes, while "m", which has no "v" at all, stays and comes last.
  const Case cases[] = {
      {"a text among numbers",
       {Json{{"id", "a"}, {"v", 3}}, Json{{"id", "x"}, {"v", "x"}}, Json{{"id", "b"}, {"v", 1.5}}, Json{{"id", "m"}}},
       {"b", "a", "m"}},
      {"numbers among more texts", {Json{{"id", "n"}, {"v", 1}}, Json{{"id", "b"}, {"v", "b"}}, Json{{"id", "a"}, {"v", "a"}}},
       {"a", "b"}},
      {"as many of each: the first seen kind wins", {Json{{"id", "t"}, {"v", "t"}}, Json{{"id", "n"}, {"v", 1}}}, {"t"}},
      {"lists and maps are never ordered",
       {Json{{"id", "l"}, {"v", Json::array({1})}}, Json{{"id", "a"}, {"v", 2}}, Json{{"id", "o"}, {"v", Json::object()}}},
       {"a"}},
      {"booleans false first", {Json{{"id", "t"}, {"v", true}}, Json{{"id", "f"}, {"v", false}}}, {"f", "t"}},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    orderMapsBy(QStringLiteral("v"), OrderType::ascending, c.rows);
    EXPECT_EQ(orderedIds(c.rows), c.expected);
  }
}

}  // namespace
}  // namespace vadavuv::core
