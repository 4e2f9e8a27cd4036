#pragma once

#include "widget_spec/vadavuv_queryable_metric.h"

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::core {
class QueryableMetricsProvider;
}

namespace vadavuv::ui::components {

// The user's custom metrics as a picker offers them, read at each opening (they change).
using CustomQueryableMetrics = std::function<std::vector<VadavuvQueryableMetric>()>;

// The metrics a picker offers: the owner's list when given (even empty), else the provider's
// available metrics, else nothing once the provider has loaded, else its catalogue, else the
// built-in catalogue; without an owner's list the user's custom metrics (`custom`) follow.
std::vector<VadavuvQueryableMetric> resolveOfferedMetrics(const std::optional<std::vector<VadavuvQueryableMetric>>& items,
                                                         const core::QueryableMetricsProvider* provider,
                                                         const CustomQueryableMetrics& custom = {});

// Entries whose key, or (with `searchDescriptions`) whose description, contains the query in
// lower case; sorted by key. An empty query keeps everything.
std::vector<VadavuvQueryableMetric> filterQueryableMetrics(const std::vector<VadavuvQueryableMetric>& metrics,
                                                         const QString& query, bool searchDescriptions = true);

// `metrics` followed by the custom metrics it does not name already.
std::vector<VadavuvQueryableMetric> withCustomQueryableMetrics(std::vector<VadavuvQueryableMetric> metrics,
                                                             const CustomQueryableMetrics& custom);

enum class MetricGroup { none, allSources, byIntegration };
// "domain.metric" (not custom) is from all sources; integration-prefixed and custom keys are by
// integration; a key without a point is in neither group.
MetricGroup metricGroupOf(const QString& key);

// One row of the popover list: a group header or a metric (its index in the filtered list).
struct PickerRow {
  MetricGroup header = MetricGroup::none;  // none: a metric row
  int metricIndex = -1;
  bool dividerAbove = false;
  bool isHeader() const { return header != MetricGroup::none; }
};
// The popover rows of a filtered list: "All Sources" and its metrics, then "By Integration"
// (with a divider when the first group is shown) and its metrics; empty groups have no header.
std::vector<PickerRow> buildPickerRows(const std::vector<VadavuvQueryableMetric>& filtered);

// Keyboard highlight over the metric rows (header rows are skipped): the next or previous row
// index, wrapping; -1 when there are no metric rows.
int nextMetricRow(const std::vector<PickerRow>& rows, int current);
int previousMetricRow(const std::vector<PickerRow>& rows, int current);

}  // namespace vadavuv::ui::components
