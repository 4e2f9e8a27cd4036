#pragma once

#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_time_range.h"
#include "widget_spec/widget_enums.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace vadavuv::ui {

// One metric of an analytics query; a chart series or table column of the same key draws it.
struct QueryMetric {
  QString key{};
  QString metric{};  // "domain.metric"
  QString name{};
  CalculationType calculationType = CalculationType::sum;
  std::vector<VadavuvFilter> filters{};
  std::optional<VadavuvTimeRange> timeRange{};

  static QueryMetric fromMap(const Json& map);
  Json toMap() const;
  bool operator==(const QueryMetric&) const = default;
  std::size_t hash() const;
};

// A metric query with its data-level scope.
struct AnalyticsQueryData {
  std::optional<QString> dataset{};  // the domain of column names that carry none
  std::vector<QueryMetric> metrics{};
  std::vector<VadavuvFilter> filters{};
  std::optional<VadavuvTimeRange> timeRange{};
  // Stored and written back; nothing acts on these three yet.
  std::optional<SourceMergeStrategy> sourceMergeStrategy{};
  bool fillMissingPoints = false;
  bool includeTags = false;

  static AnalyticsQueryData fromMap(const Json& map);
  Json toMap() const;
  AnalyticsQueryData copyWith(std::optional<std::vector<QueryMetric>> newMetrics,
                              std::optional<std::vector<VadavuvFilter>> newFilters = std::nullopt,
                              std::optional<VadavuvTimeRange> newTimeRange = std::nullopt) const;
  bool operator==(const AnalyticsQueryData&) const = default;
  std::size_t hash() const;
};

// Stored entities instead of a metric query ("trainingSessions", "templates").
struct EntitySelectionData {
  QString source{};
  std::optional<std::vector<QString>> entityIds{};
  std::vector<VadavuvFilter> filters{};
  std::optional<VadavuvTimeRange> timeRange{};
  std::optional<Json> options{};  // free-form settings, carried unchanged

  static EntitySelectionData fromMap(const Json& map);
  Json toMap() const;
  // New filters and, when given, a new time range.
  EntitySelectionData copyWith(std::vector<VadavuvFilter> newFilters,
                               std::optional<VadavuvTimeRange> newTimeRange = std::nullopt) const;
  // `options` takes no part.
  bool operator==(const EntitySelectionData& other) const;
  std::size_t hash() const;
};

// A widget that takes no query from its document.
struct StaticContentData {
  Json toMap() const { return Json{{"type", "staticContent"}}; }
  bool operator==(const StaticContentData&) const { return true; }
  std::size_t hash() const { return 0x5eed; }
};

// Where a widget's data comes from: one of the three kinds above, told apart by "type".
class WidgetData {
 public:
  WidgetData() = default;  // static content
  WidgetData(AnalyticsQueryData d) : kind_(std::move(d)) {}   // NOLINT: implicit by design
  WidgetData(EntitySelectionData d) : kind_(std::move(d)) {}  // NOLINT
  WidgetData(StaticContentData d) : kind_(d) {}               // NOLINT

  // Throws JsonTypeError without a text "type", std::invalid_argument for an unknown one.
  static WidgetData fromMap(const Json& map);
  Json toMap() const;

  const AnalyticsQueryData* analyticsQuery() const { return std::get_if<AnalyticsQueryData>(&kind_); }
  const EntitySelectionData* entitySelection() const { return std::get_if<EntitySelectionData>(&kind_); }
  bool isStaticContent() const { return std::holds_alternative<StaticContentData>(kind_); }

  bool operator==(const WidgetData&) const = default;
  std::size_t hash() const;

 private:
  std::variant<StaticContentData, AnalyticsQueryData, EntitySelectionData> kind_;
};

}  // namespace vadavuv::ui
