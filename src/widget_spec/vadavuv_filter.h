#pragma once

#include "utils/enum_text.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {

// In this order; each has a JSON symbol ("<", ">", "=", "!=", "<=", ">=").
enum class QueryableItemFilterComparison { lessThan, moreThan, equal, notEqual, lessThanOrEqual, moreThanOrEqual };
const EnumTexts<QueryableItemFilterComparison>& enumTexts(QueryableItemFilterComparison);

// The comparison of a symbol; none for any other text.
std::optional<QueryableItemFilterComparison> getQueryableItemFilterComparisonFromString(const QString& text);
QString getQueryableItemFilterComparisonString(QueryableItemFilterComparison comparison);

// One condition on a metric's value; a row passes when any one of `values` matches.
struct VadavuvFilter {
  QString metric{};
  QueryableItemFilterComparison comparison = QueryableItemFilterComparison::lessThan;
  std::vector<Json> values{};
  QString id{};

  // A blank filter with a fresh time-based id.
  static VadavuvFilter empty();

  // Throws JsonTypeError on a wrong JSON type and std::invalid_argument on a missing or unknown
  // comparison. A filter without "id" gets a fresh one.
  static VadavuvFilter fromMap(const Json& map);
  // The metric goes under "metric" and again under the legacy "dataField"; values as texts.
  Json toMap() const;
  QString toJson() const;

  VadavuvFilter copyWith(std::optional<QString> newId = std::nullopt,
                         std::optional<QString> newMetric = std::nullopt) const;

  bool operator==(const VadavuvFilter& other) const;
  std::size_t hash() const;
  QString toString() const;
};

// Reads a list of filter objects (nullptr: none).
std::vector<VadavuvFilter> readFilters(const Json& map, const char* key);

}  // namespace vadavuv::ui
