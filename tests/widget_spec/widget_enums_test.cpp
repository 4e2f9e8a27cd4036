/*
 * Checks how enumeration values are read from JSON and written to it, through one reader and one
 * writer shared by the widget enumerations. Reading is lenient: it takes a bare member name or one
 * behind a dotted prefix, and anything else gives the caller's default or no value. The remaining
 * tests pin the declaration order of some enumerations and the split of graph types into composite
 * and plain ones.
 */
#include "widget_spec/enum_json.h"
#include "widget_spec/vadavuv_time_range.h"
#include "widget_spec/widget_enums.h"

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {

TEST(WidgetEnums, LenientReaderAcceptsNamesAndTextFormsOnly) {
  struct Case {
    Json value;
    std::optional<CalculationType> expected;
  };
  // Only the part after the dot is matched and the prefix is not checked, so Anything.cumulative
  // and .max are both accepted.
  const Case cases[] = {
      {"CalculationType.cumulative", CalculationType::cumulative},
      {"cumulative", CalculationType::cumulative},
      {"Anything.cumulative", CalculationType::cumulative},
      {".max", CalculationType::max},
      {"Cumulative", std::nullopt},  // case matters
      {"", std::nullopt},
      {3, std::nullopt},  // a number is read by its text "3"
      {true, std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(attemptToParseEnum(c.value, enumValues<CalculationType>()), c.expected) << c.value.dump();
    EXPECT_EQ(attemptToParseEnum(c.value, enumValues<CalculationType>(), CalculationType::sum),
              c.expected.value_or(CalculationType::sum))
        << c.value.dump();
  }
}

TEST(WidgetEnums, ReadEnumUsesTheFieldDefaultForMissingAndUnknownValues) {
  const Json map = Json::parse(R"({"a": "GraphType.bar", "b": "x.bar", "c": "Bar", "d": null})");
  // The defaults vary between calls, so a reader that returned one fixed member could not pass.
  EXPECT_EQ(readEnum(map, "a", GraphType::line), GraphType::bar);
  EXPECT_EQ(readEnum(map, "b", GraphType::line), GraphType::bar);
  EXPECT_EQ(readEnum(map, "c", GraphType::line), GraphType::line);
  EXPECT_EQ(readEnum(map, "d", GraphType::area), GraphType::area);
  EXPECT_EQ(readEnum(map, "missing", GraphType::point), GraphType::point);
  // An empty optional as the default lets a caller tell an unknown name from a member that was
  // really given.
  EXPECT_EQ(readEnum(map, "c", std::optional<GraphType>()), std::nullopt);
}

TEST(WidgetEnums, WritersUseNamesAndTextFormsNameTheEnumeration) {
  EXPECT_EQ(enumJson(GraphType::stackedBar).dump(), R"("stackedBar")");
  EXPECT_EQ(enumText(GraphType::stackedBar), "GraphType.stackedBar");
  EXPECT_EQ(enumText(WidgetView::performanceManagement), "WidgetView.performanceManagement");
  EXPECT_EQ(enumName(VadavuvTimeRangeQuickSelection::pastRolling7days), "pastRolling7days");
  EXPECT_EQ(enumJson(std::optional<OrderType>()).dump(), "null");
  // Declaration order is part of the definition.
  EXPECT_EQ(enumValues<WidgetView>().size(), 16u);
  // Together with the size of 16 this fixes readiness at index 15, so a view added at the end or
  // in the middle fails here.
  EXPECT_EQ(enumValues<WidgetView>().back(), WidgetView::readiness);
  EXPECT_EQ(enumValues<XAxisType>()[3], XAxisType::date);
  EXPECT_EQ(enumValues<GraphLegendStyle>()[2], GraphLegendStyle::compactPills);
}

TEST(WidgetEnums, CompositeGraphTypesAreRangeAndTheStackedKinds) {
  // Walks the whole list of values, so a new composite type fails until it is named here, and a
  // parent-only overlay is expected exactly where a type is not composite.
  for (GraphType t : enumValues<GraphType>()) {
    const bool expected = t == GraphType::range || t == GraphType::stackedBar || t == GraphType::stackedBar100 ||
                          t == GraphType::stackedArea || t == GraphType::stackedArea100;
    EXPECT_EQ(isComposite(t), expected) << enumName(t).toStdString();
    EXPECT_EQ(supportsParentOnlyOverlays(t), !expected);
  }
}

}  // namespace
}  // namespace vadavuv::ui
