/*
 * Checks how a widget's own filters and time range combine with those set on its data.
 * resolveWidgetQueryScope reads the pair that takes effect, and applyWidgetQueryScope writes a new
 * pair into a copy of the spec. The spec helper keeps the widget level fixed (filter A, past
 * rolling 28 days) and lets the data level vary, so an id or a range type in a result tells which
 * level it came from. The last check feeds an applied spec back into the resolver, which ties the
 * two functions together.
 */
#include <gtest/gtest.h>

#include "common_components/query/widget_query_scope.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::ui::components {
namespace {

using ui::VadavuvTimeRangeQuickSelection;

// Filters made here differ only in id, so comparing ids is enough to tell which list a result
// holds.
ui::VadavuvFilter filter(const QString& id) {
  ui::VadavuvFilter f;
  f.id = id;
  f.metric = "training.sport";
  f.comparison = ui::QueryableItemFilterComparison::equal;
  f.values = {Json("running")};
  return f;
}

ui::VadavuvTimeRange preset(VadavuvTimeRangeQuickSelection type) {
  return ui::vadavuvWidgetTimeRangeFromQuickSelection(type);
}

std::vector<QString> ids(const std::vector<ui::VadavuvFilter>& filters) {
  std::vector<QString> out;
  for (const auto& f : filters) out.push_back(f.id);
  return out;
}

enum class DataKind { query, entities, staticContent };

// For staticContent neither branch runs: s.data keeps its default value, and dataFilters and
// dataRange are dropped.
ui::VadavuvWidgetSpecV2 spec(DataKind kind, std::vector<ui::VadavuvFilter> dataFilters,
                             std::optional<ui::VadavuvTimeRange> dataRange) {
  ui::VadavuvWidgetSpecV2 s;
  s.id = "w";
  s.filters = {filter("A")};
  s.timeRange = preset(VadavuvTimeRangeQuickSelection::pastRolling28Days);
  if (kind == DataKind::query) {
    ui::AnalyticsQueryData d;
    d.filters = std::move(dataFilters);
    d.timeRange = dataRange;
    s.data = d;
  } else if (kind == DataKind::entities) {
    ui::EntitySelectionData d;
    d.source = "trainingSessions";
    d.filters = std::move(dataFilters);
    d.timeRange = dataRange;
    s.data = d;
  }
  return s;
}

// Filters and range are resolved independently of each other. With no data filters but a data
// range of this week, the result is filter A from the widget together with the current week from
// the data.
TEST(WidgetQueryScope, DataLevelWinsFiltersOnlyWhenNotEmpty) {
  const auto week = preset(VadavuvTimeRangeQuickSelection::currentCalendarWeek);
  struct Case {
    const char* name;
    DataKind kind;
    std::vector<ui::VadavuvFilter> dataFilters;
    std::optional<ui::VadavuvTimeRange> dataRange;
    std::vector<QString> filters;
    VadavuvTimeRangeQuickSelection range;
  };
  const std::vector<Case> cases = {
      {"query, empty data filters", DataKind::query, {}, std::nullopt, {"A"},
       VadavuvTimeRangeQuickSelection::pastRolling28Days},
      {"query, own filters and range", DataKind::query, {filter("B")}, week, {"B"},
       VadavuvTimeRangeQuickSelection::currentCalendarWeek},
      {"entities, own range only", DataKind::entities, {}, week, {"A"},
       VadavuvTimeRangeQuickSelection::currentCalendarWeek},
      {"entities, own filters only", DataKind::entities, {filter("B"), filter("C")}, std::nullopt, {"B", "C"},
       VadavuvTimeRangeQuickSelection::pastRolling28Days},
      {"static content", DataKind::staticContent, {}, std::nullopt, {"A"},
       VadavuvTimeRangeQuickSelection::pastRolling28Days},
  };
  for (const auto& c : cases) {
    const auto scope = resolveWidgetQueryScope(spec(c.kind, c.dataFilters, c.dataRange));
    // The row's name is printed on failure, since EXPECT lets the loop run on to the next row.
    EXPECT_EQ(ids(scope.filters), c.filters) << c.name;
    EXPECT_EQ(scope.timeRange.type, c.range) << c.name;
  }
}

TEST(WidgetQueryScope, ApplyWritesGivenValuesToBothLevels) {
  const auto week = preset(VadavuvTimeRangeQuickSelection::previousCalendarWeek);

  // Only a time range on query data: both ranges change, both filter lists stay.
  const auto original = spec(DataKind::query, {filter("B")}, std::nullopt);
  // Only timeRange is named, so the filters member keeps its default and counts as not given,
  // which differs from asking for an empty list.
  const auto ranged = applyWidgetQueryScope(original, {.timeRange = week});
  EXPECT_EQ(ranged.timeRange, week);
  EXPECT_EQ(ranged.data.analyticsQuery()->timeRange, week);
  EXPECT_EQ(ids(ranged.filters), std::vector<QString>{"A"});
  EXPECT_EQ(ids(ranged.data.analyticsQuery()->filters), std::vector<QString>{"B"});
  // The argument is not modified.
  EXPECT_FALSE(original.data.analyticsQuery()->timeRange.has_value());

  // Filters on entity data reach both levels and the data's range stays.
  const auto filtered = applyWidgetQueryScope(spec(DataKind::entities, {}, week), {.filters = {{filter("D")}}});
  EXPECT_EQ(ids(filtered.filters), std::vector<QString>{"D"});
  EXPECT_EQ(ids(filtered.data.entitySelection()->filters), std::vector<QString>{"D"});
  EXPECT_EQ(filtered.data.entitySelection()->timeRange, week);
  EXPECT_EQ(filtered.data.entitySelection()->source, "trainingSessions");

  // Static content: only the widget level changes.
  const auto plain = applyWidgetQueryScope(spec(DataKind::staticContent, {}, std::nullopt), {.filters = {{filter("D")}}});
  EXPECT_EQ(ids(plain.filters), std::vector<QString>{"D"});
  EXPECT_TRUE(plain.data.isStaticContent());
  EXPECT_EQ(plain.timeRange.type, VadavuvTimeRangeQuickSelection::pastRolling28Days);

  // Whichever level wins, the next resolution sees the new values.
  const auto scope = resolveWidgetQueryScope(applyWidgetQueryScope(original, {.filters = {{filter("E")}}, .timeRange = week}));
  // The original has filter B on its data and no data range, so it would resolve to B and the
  // widget's 28 days. After the apply both levels hold E and the previous week, so it no longer
  // matters which one wins.
  EXPECT_EQ(ids(scope.filters), std::vector<QString>{"E"});
  EXPECT_EQ(scope.timeRange, week);
}

}  // namespace
}  // namespace vadavuv::ui::components
