#pragma once

#include "utils/json.h"
#include "widget_spec/metric_statistics.h"
#include "widget_spec/shared_rows.h"
#include "widget_spec/vadavuv_variable.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::ui {

// Statistics of the children of a composite series, by each child's series value key.
using ChildMetricStatistics = std::vector<std::pair<QString, MetricStatistics>>;

// A series with its raw rows, its processed rows and its statistics, as a chart receives it.
struct VadavuvVariableWithData {
  VadavuvVariable variable;
  // Copies of a series share these rows (series of the same inputs hold one set).
  SharedRows data{};        // row maps (null for an absent row)
  SharedRows seriesData{};  // after bucketing and aggregation
  std::optional<MetricStatistics> statistics{};
  std::optional<ChildMetricStatistics> childMetricStatistics{};
  qint64 dataPointCount = 0;

  Json toMap() const;
  QString toJson() const;

  // Rows compare key by key regardless of key order; dataPointCount takes no part.
  bool operator==(const VadavuvVariableWithData& other) const;
  std::size_t hash() const;
  QString toString() const;
};

// Same keys with equal values, in any order (null rows equal only null rows).
bool rowMapsEqual(const Json& a, const Json& b);

}  // namespace vadavuv::ui
