#pragma once

#include "core/query_row.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::core {

class TagSource;
class VadavuvMetricQuery;

// The values a filter input offers for a metric: the distinct values of the last 365 days, or
// the tag names for tag metrics, each kept for five minutes. Failures raise and cache nothing.
class MetricValueSuggestionsProvider {
 public:
  using Clock = std::function<DateTime()>;
  MetricValueSuggestionsProvider(std::shared_ptr<const VadavuvMetricQuery> engine, std::shared_ptr<TagSource> tags,
                                 Clock now = &DateTime::now);

  QStringList getDistinctValues(const QString& metric);

 private:
  struct Cached {
    QStringList values;
    DateTime storedAt;
  };
  std::shared_ptr<const VadavuvMetricQuery> engine_;
  std::shared_ptr<TagSource> tags_;
  Clock now_;
  QHash<QString, Cached> cache_;
};

// The text of a metric's value in one row: the exact key, else the key of its last part, else
// the first key ending in "." plus either; none for a null value or no such key.
std::optional<QString> extractSuggestionValue(const QueryRow& row, const QString& metric);

}  // namespace vadavuv::core
