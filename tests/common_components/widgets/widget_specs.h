/*
 * Builds time ranges and query documents so widget tests can construct controllers from a few
 * arguments instead of filling in a whole spec each time.
 */
#pragma once

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QDateTime>

namespace vadavuv::testing {

inline ui::VadavuvTimeRange customRange(const QDateTime& start, const QDateTime& end) {
  return ui::VadavuvTimeRange{start, end, ui::VadavuvTimeRangeQuickSelection::custom};
}

// A widget document querying `metric` (when not empty) with the presentation, over March 2024.
inline ui::VadavuvWidgetSpecV2 querySpec(const QString& id, const QString& metric, ui::WidgetPresentation presentation,
                                         std::optional<QString> dataset = std::nullopt) {
  ui::AnalyticsQueryData query;
  query.dataset = dataset;
  // An empty metric leaves the list empty rather than adding a nameless entry, which lets table
  // specs rely on their columns.
  if (!metric.isEmpty()) query.metrics.push_back(ui::QueryMetric{"m", metric});
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = "Widget " + id;
  spec.presentation = std::move(presentation);
  spec.data = query;
  // The end is 23:59:00 on 31 March, so records for this range belong before that minute.
  spec.timeRange = customRange(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(23, 59)));
  return spec;
}

}  // namespace vadavuv::testing
