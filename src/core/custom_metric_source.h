#pragma once

#include "core/query_row.h"
#include "utils/date_time_range.h"

#include <QStringList>

#include <memory>

namespace vadavuv::core {

// The custom metrics one query asks for, read once for that query.
class CustomMetricPlan {
 public:
  virtual ~CustomMetricPlan() = default;
  // Requested custom names that name no custom metric.
  virtual QStringList missingNames() const = 0;
  // The metrics the requested custom metrics are computed from, fetched like any other name.
  virtual QStringList dependencyNames() const = 0;
  // The typed values of the requested manual-input metrics inside the range, as dated rows
  // holding the value under the metric's name. Raises on a read failure.
  virtual QueryRows readManualValues(const DateTimeRange& range) = 0;
  // Whether any requested name is a formula or script metric.
  virtual bool evaluates() const = 0;
  // The rows, one per calendar day and every day of the range, with the custom values added.
  // Why a metric got no values goes to errors, in words for the user. Raises when nothing can
  // be computed (a dependency cycle).
  virtual QueryRows evaluate(const DateTimeRange& range, const QueryRows& rows, QStringList& errors) = 0;
};

// Where the engine finds the user's custom metrics. Called from the query's thread.
class CustomMetricSource {
 public:
  virtual ~CustomMetricSource() = default;
  // The names are the requested ones that contain "custom".
  virtual std::unique_ptr<CustomMetricPlan> plan(const QStringList& customNames) = 0;
};

}  // namespace vadavuv::core
