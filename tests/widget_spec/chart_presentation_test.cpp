/*
 * Pins how chart presentations, their series and the two calendar configurations are read from
 * JSON, compared, copied and written back. Input is parsed from literal text and output is often
 * compared as dumped text, so key order and number formatting are part of what is checked. The
 * calendar tests go through a whole widget spec, because the configurations are built from the
 * spec's presentation.
 */
#include "widget_spec/json_fields.h"
#include "widget_spec/widget_spec_v2/calendar_configurations.h"
#include "widget_spec/widget_spec_v2/chart_presentation.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {

ChartSeries series(const char* text) { return ChartSeries::fromMap(Json::parse(text)); }

// The base graph type takes part in equality but is left out of the map, so writing and reading a
// stacked presentation gives one equal to the basic one, not to itself.
TEST(ChartPresentation, BaseGraphTypeIsComparedButNeverWritten) {
  const auto stacked = ChartPresentation::fromMap(Json::parse(R"({"view": "chart", "baseGraphType": "stackedBar"})"));
  EXPECT_EQ(stacked.baseGraphType, BaseGraphType::stackedBar);
  const auto basic = ChartPresentation::fromMap(Json::parse(R"({"view": "chart"})"));
  EXPECT_NE(stacked, basic);
  EXPECT_FALSE(stacked.toMap().contains("baseGraphType"));
  EXPECT_EQ(ChartPresentation::fromMap(stacked.toMap()), basic);
  // Counts the written keys, so a field added to or dropped from the map has to be reflected here.
  EXPECT_EQ(basic.toMap().size(), 15u);
  EXPECT_FALSE(basic.copyWith(false).showLegend);
  // An empty optional keeps the present value, which sets it apart from passing false.
  EXPECT_EQ(basic.copyWith(std::nullopt), basic);
}

TEST(ChartPresentation, SeriesColoursChildrenAndTypes) {
  EXPECT_EQ(series("{}").color, 0xFF2196F3u);
  // Colours are written as unsigned decimals: 0xFF2196F3 is 4280391411.
  EXPECT_EQ(series("{}").toMap()["color"].dump(), "4280391411");
  EXPECT_EQ(series(R"({"color": 4278190080})").toMap()["color"].dump(), "4278190080");
  // A negative colour is taken as its low 32 bits: -16777216 + 4294967296 = 4278190080, which is
  // 0xFF000000.
  EXPECT_EQ(series(R"({"color": -16777216})").toMap()["color"].dump(), "4278190080");
  EXPECT_EQ(series(R"({"color": -16777216})"), series(R"({"color": 4278190080})"));

  // The older key rangeMetrics is still read, but writing moves its entries to children.
  const auto legacy = series(R"({"rangeMetrics": [{"key": "a"}, {"key": "b"}]})");
  ASSERT_EQ(legacy.children.size(), 2u);
  EXPECT_TRUE(legacy.toMap().contains("children"));
  EXPECT_FALSE(legacy.toMap().contains("rangeMetrics"));
  // A children key that is present wins even when its list is empty; the older key is not
  // consulted.
  EXPECT_TRUE(series(R"({"children": [], "rangeMetrics": [{"key": "a"}]})").children.empty());

  EXPECT_EQ(series(R"({"graphType": "GraphType.area"})").graphType, GraphType::area);
  EXPECT_EQ(series(R"({"graphType": "area"})").graphType, GraphType::area);
  // Names are matched by case, with or without the enum prefix; an unmatched one falls back to
  // line.
  EXPECT_EQ(series(R"({"graphType": "Area"})").graphType, GraphType::line);

  const auto child = ChartSeriesChild::fromMap(Json::parse(R"({"color": 4278190335})"));
  EXPECT_EQ(child.color, 0xFF0000FFu);
  EXPECT_EQ(child.toMap().dump(), R"({"key":"","color":4278190335,"position":0,"overrideThemeColor":false})");
  EXPECT_NE(series(R"({"children": [{"key": "a"}, {"key": "b"}]})"),
            series(R"({"children": [{"key": "b"}, {"key": "a"}]})"));
}

// Wraps a presentation in an otherwise empty spec, so the spec's remaining fields take their
// defaults.
VadavuvWidgetSpecV2 withPresentation(const char* presentation) {
  return VadavuvWidgetSpecV2::fromMap(Json::parse(std::string(R"({"presentation": )") + presentation + "}"));
}

TEST(CalendarConfigurations, BuiltFromTheirPresentationOrDefaults) {
  const auto basic = BasicCalendarConfiguration::fromSpec(withPresentation(
      R"({"view": "basicCalendar", "selectedMetrics": [{"metric": "sleep.score"}], "viewMode": "day",
          "startOnMonday": true, "calendarType": "yearly", "showPlannedSessions": false})"));
  ASSERT_EQ(basic.selectedMetrics.size(), 1u);
  EXPECT_EQ(basic.viewMode, BasicCalendarViewMode::day);
  EXPECT_TRUE(basic.startOnMonday);
  EXPECT_FALSE(basic.showPlannedSessions);
  EXPECT_EQ(basic.calendarType, CalendarType::yearly);
  EXPECT_EQ(basic.toString(),
            "BasicCalendarConfiguration(selectedMetrics: 1, showPlannedSessions: false, showCompletedSessions: true, "
            "viewMode: BasicCalendarViewMode.day, startOnMonday: true, showWeekDayLabels: true, "
            "calendarType: CalendarType.yearly)");
  // A presentation of another view is not an error; the result equals a default-constructed
  // configuration.
  EXPECT_EQ(BasicCalendarConfiguration::fromSpec(withPresentation(R"({"view": "note"})")),
            BasicCalendarConfiguration{});
  EXPECT_EQ(basic.copyWith({.showPlannedSessions = true}).showPlannedSessions, true);

  const auto progress = ProgressCalendarConfiguration::fromSpec(withPresentation(
      R"({"view": "progressCalendar", "target": 12, "calculationType": "max", "showYearToggle": true})"));
  EXPECT_EQ(progress.target, 12.0);
  EXPECT_EQ(progress.type, CalculationType::max);
  // A progress calendar that leaves out its limit type gets none, whereas the fallback for a
  // foreign view below gets lessThan. The two cases must not be merged.
  EXPECT_FALSE(progress.limitType.has_value());
  EXPECT_TRUE(progress.showYearToggle);
  EXPECT_EQ(progress.toJson(),
            R"({"target":12.0,"metric":"","limitType":null,"type":"max","startOnMonday":false,)"
            R"("showWeekDayLabels":true,"showTargetInfo":true,"showYearToggle":true,"calendarType":"monthly"})");
  EXPECT_FALSE(progress.copyWith(false).showYearToggle);

  const auto fallback = ProgressCalendarConfiguration::fromSpec(withPresentation(R"({"view": "chart"})"));
  EXPECT_EQ(fallback.limitType, LimitType::lessThan);
  EXPECT_EQ(fallback.toString(), "ProgressCalendarConfiguration(target: 0.0, metric: , limitType: LimitType.lessThan, "
                                 "type: CalculationType.sum, calendarType: CalendarType.monthly)");
}

}  // namespace
}  // namespace vadavuv::ui
