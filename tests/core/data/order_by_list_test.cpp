#include "core/data/order_by_list.h"

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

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
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    QueryRows& same = orderMapsBy(QStringLiteral("v"), c.direction, c.rows);
    EXPECT_EQ(&same, &c.rows);
    EXPECT_EQ(orderedIds(c.rows), c.expected);
  }
}

TEST(OrderByListTest, ValuesThatCannotBeComparedRaise) {
  QueryRows mixed{Json{{"v", 1}}, Json{{"v", "x"}}};
  EXPECT_THROW(orderMapsBy(QStringLiteral("v"), ui::OrderType::ascending, mixed), RowOrderError);
  QueryRows flags{Json{{"v", true}}, Json{{"v", false}}};
  EXPECT_THROW(orderMapsBy(QStringLiteral("v"), ui::OrderType::ascending, flags), RowOrderError);
}

}  // namespace
}  // namespace vadavuv::core
