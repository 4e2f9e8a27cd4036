#pragma once

#include "utils/date_time_range.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_time_range.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}

namespace vadavuv::ui::components {

// The filters and time range a widget queries with.
struct WidgetQueryScope {
  std::vector<ui::VadavuvFilter> filters;
  ui::VadavuvTimeRange timeRange;

  // Resolved now; a customDynamicFromCurrentDate range resolves as dynamic.
  DateTimeRange toDateTimeRange() const;
  DateTimeRange toDateTimeRangeAt(const QDateTime& now) const;
};

// A widget may carry filters and a time range both at widget level and in its query or entity
// data: the data's filters win when there is at least one, its time range when it has one.
// Static content uses the widget level.
WidgetQueryScope resolveWidgetQueryScope(const ui::VadavuvWidgetSpecV2& spec);

struct WidgetQueryScopeChanges {
  std::optional<std::vector<ui::VadavuvFilter>> filters = std::nullopt;
  std::optional<ui::VadavuvTimeRange> timeRange = std::nullopt;
};

// A copy with each given value written at widget level and, for query or entity data, into the
// data too, so the next resolution sees it whichever level wins.
ui::VadavuvWidgetSpecV2 applyWidgetQueryScope(const ui::VadavuvWidgetSpecV2& spec,
                                              const WidgetQueryScopeChanges& changes);

}  // namespace vadavuv::ui::components
