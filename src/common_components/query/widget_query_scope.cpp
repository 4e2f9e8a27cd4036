/*
 * Decides which level of a widget spec supplies its filters and time range, and writes changes
 * back so that the same decision finds them. Both directions look for query data first, then
 * entity data, and otherwise use the widget level alone.
 */
#include "common_components/query/widget_query_scope.h"

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::ui::components {

namespace {

bool isDynamic(const ui::VadavuvTimeRange& range) {
  return range.type == ui::VadavuvTimeRangeQuickSelection::customDynamicFromCurrentDate;
}

template <class Data>
WidgetQueryScope scopeOf(const Data& data, const ui::VadavuvWidgetSpecV2& spec) {
  // The two values are chosen separately and filters are not merged: data with no filters but its
  // own range gives the widget's filters with the data's range.
  return WidgetQueryScope{data.filters.empty() ? spec.filters : data.filters,
                          data.timeRange ? *data.timeRange : spec.timeRange};
}

}  // namespace

DateTimeRange WidgetQueryScope::toDateTimeRange() const { return timeRange.toDateTimeRange(isDynamic(timeRange)); }

DateTimeRange WidgetQueryScope::toDateTimeRangeAt(const QDateTime& now) const {
  return timeRange.toDateTimeRangeAt(now, isDynamic(timeRange));
}

WidgetQueryScope resolveWidgetQueryScope(const ui::VadavuvWidgetSpecV2& spec) {
  if (const auto* query = spec.data.analyticsQuery()) return scopeOf(*query, spec);
  if (const auto* entities = spec.data.entitySelection()) return scopeOf(*entities, spec);
  return WidgetQueryScope{spec.filters, spec.timeRange};
}

ui::VadavuvWidgetSpecV2 applyWidgetQueryScope(const ui::VadavuvWidgetSpecV2& spec,
                                              const WidgetQueryScopeChanges& changes) {
  ui::VadavuvWidgetSpecV2 result = spec;
  // An empty list is a change too and clears the filters. It has to reach both levels, since
  // emptying only the data would make scopeOf fall back to the widget's filters.
  if (changes.filters) result.filters = *changes.filters;
  if (changes.timeRange) result.timeRange = *changes.timeRange;
  if (const auto* query = spec.data.analyticsQuery()) {
    ui::AnalyticsQueryData data = *query;
    if (changes.filters) data.filters = *changes.filters;
    if (changes.timeRange) data.timeRange = *changes.timeRange;
    result.data = ui::WidgetData(std::move(data));
  } else if (const auto* entities = spec.data.entitySelection()) {
    ui::EntitySelectionData data = *entities;
    if (changes.filters) data.filters = *changes.filters;
    if (changes.timeRange) data.timeRange = *changes.timeRange;
    result.data = ui::WidgetData(std::move(data));
  }
  return result;
}

}  // namespace vadavuv::ui::components
