#pragma once

#include "widget_spec/vadavuv_queryable_metric.h"

#include <QStringList>

#include <vector>

namespace vadavuv::core {

// The 304 metrics the system can query, in catalogue order.
const std::vector<ui::VadavuvQueryableMetric>& canonicalMetrics();

// Every catalogue name, then the tag names "training.tags", "sleep.tags", "stress.tags",
// "sensing.tags", "activity.tags" and "tags"; a new list on every call.
QStringList kAllQueryableVariables();

bool supportsIntegration(const ui::VadavuvQueryableMetric& metric, const QString& integration);

}  // namespace vadavuv::core
