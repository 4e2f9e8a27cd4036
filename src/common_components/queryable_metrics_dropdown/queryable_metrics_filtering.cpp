/*
 * Turns the metrics a picker may offer into the rows it shows. resolveOfferedMetrics picks the
 * source list, filterQueryableMetrics narrows and sorts it, and buildPickerRows groups the result
 * under headers. The rows refer to metrics by index, so they are valid only with the filtered list
 * they were built from. The two row-stepping functions then walk those rows for the keyboard
 * highlight.
 */
#include "common_components/queryable_metrics_dropdown/queryable_metrics_filtering.h"

#include "core/canonical_metrics.h"
#include "core/queryable_metrics_provider.h"

#include <algorithm>

namespace vadavuv::ui::components {

namespace {

// The order of the checks matters: a provider that has finished loading with nothing available
// gives an empty list, while one still loading falls through to its own catalogue. A null provider
// or an exception leads to the canonical metrics.
std::vector<VadavuvQueryableMetric> builtInOfferedMetrics(const core::QueryableMetricsProvider* provider) {
  try {
    if (provider) {
      if (!provider->availableMetrics().empty()) return provider->availableMetrics();
      if (provider->isLoaded() && !provider->isLoading()) return {};
      if (!provider->allMetrics().empty()) return provider->allMetrics();
    }
  } catch (...) {
  }
  return core::canonicalMetrics();
}

}  // namespace

std::vector<VadavuvQueryableMetric> withCustomQueryableMetrics(std::vector<VadavuvQueryableMetric> out,
                                                             const CustomQueryableMetrics& custom) {
  if (custom) {
    for (auto& m : custom()) {
      // The search covers custom metrics appended earlier in this loop too, so of two custom
      // metrics with the same key only the first is kept.
      const bool known = std::any_of(out.begin(), out.end(), [&](const VadavuvQueryableMetric& o) { return o.variable == m.variable; });
      if (!known) out.push_back(std::move(m));
    }
  }
  return out;
}

std::vector<VadavuvQueryableMetric> resolveOfferedMetrics(const std::optional<std::vector<VadavuvQueryableMetric>>& items,
                                                         const core::QueryableMetricsProvider* provider,
                                                         const CustomQueryableMetrics& custom) {
  if (items) return *items;
  return withCustomQueryableMetrics(builtInOfferedMetrics(provider), custom);
}

std::vector<VadavuvQueryableMetric> filterQueryableMetrics(const std::vector<VadavuvQueryableMetric>& metrics,
                                                         const QString& query, bool searchDescriptions) {
  std::vector<VadavuvQueryableMetric> out;
  const QString q = query.toLower();
  if (q.isEmpty()) {
    out = metrics;
  } else {
    for (const auto& m : metrics) {
      if (m.variable.toLower().contains(q) || (searchDescriptions && m.description.toLower().contains(q))) {
        out.push_back(m);
      }
    }
  }
  // Matching ignores case but this order does not: upper-case letters sort before lower-case ones.
  // The stable sort keeps metrics with equal keys in their incoming order.
  std::stable_sort(out.begin(), out.end(),
                   [](const VadavuvQueryableMetric& a, const VadavuvQueryableMetric& b) { return a.variable < b.variable; });
  return out;
}

MetricGroup metricGroupOf(const QString& key) {
  // Tested before the points are counted, since a key such as "custom.load" has one point and
  // would otherwise land in allSources.
  if (key.startsWith(QLatin1String("custom."))) return MetricGroup::byIntegration;
  const auto points = key.count(QLatin1Char('.'));
  if (points == 1) return MetricGroup::allSources;
  if (points >= 2) return MetricGroup::byIntegration;
  return MetricGroup::none;
}

// Keys a.b, c.d.e and f give four rows: a header, index 0, a header with a divider, index 1. The
// key f has no point, so it gets no row.
std::vector<PickerRow> buildPickerRows(const std::vector<VadavuvQueryableMetric>& filtered) {
  std::vector<PickerRow> first;
  std::vector<PickerRow> second;
  for (int i = 0; i < static_cast<int>(filtered.size()); ++i) {
    const auto group = metricGroupOf(filtered[static_cast<std::size_t>(i)].variable);
    if (group == MetricGroup::allSources) first.push_back(PickerRow{MetricGroup::none, i, false});
    if (group == MetricGroup::byIntegration) second.push_back(PickerRow{MetricGroup::none, i, false});
  }
  std::vector<PickerRow> rows;
  rows.reserve(first.size() + second.size() + 2);
  if (!first.empty()) {
    rows.push_back(PickerRow{MetricGroup::allSources, -1, false});
    rows.insert(rows.end(), first.begin(), first.end());
  }
  if (!second.empty()) {
    rows.push_back(PickerRow{MetricGroup::byIntegration, -1, !first.empty()});
    rows.insert(rows.end(), second.begin(), second.end());
  }
  return rows;
}

// With a header at row 0 and metrics at 1 and 2, going on from 2 tries 0, then returns 1. The last
// step comes back to the current row, so a lone metric stays highlighted.
int nextMetricRow(const std::vector<PickerRow>& rows, int current) {
  const int n = static_cast<int>(rows.size());
  for (int step = 1; step <= n; ++step) {
    const int i = ((current < 0 ? -1 : current) + step) % n;
    if (i >= 0 && !rows[static_cast<std::size_t>(i)].isHeader()) return i;
  }
  return -1;
}

int previousMetricRow(const std::vector<PickerRow>& rows, int current) {
  const int n = static_cast<int>(rows.size());
  const int start = current < 0 ? n : current;
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n: with 5 rows, start
    // 1 and step 2, -1 becomes 4.
    const int i = ((start - step) % n + n) % n;
    if (!rows[static_cast<std::size_t>(i)].isHeader()) return i;
  }
  return -1;
}

}  // namespace vadavuv::ui::components
