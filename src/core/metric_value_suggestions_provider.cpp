/*
 * Answers from a per-metric cache while an entry is fresh, and otherwise reads tag names or runs a
 * metric query over the look-back window. Query rows pass through extractSuggestionValue, then
 * lose blanks and duplicates and are sorted before they are stored. Because storing comes last, an
 * exception on the way leaves the cache as it was.
 */
#include "core/metric_value_suggestions_provider.h"

#include "core/tag_source.h"
#include "core/vadavuv_metric_query.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace vadavuv::core {

namespace {

constexpr qint64 kFreshSeconds = 300;
constexpr qint64 kLookBackSeconds = 31'536'000;

std::optional<QString> textOf(const Json& v) {
  if (v.is_null()) return std::nullopt;
  return valueText(v);
}

}  // namespace

MetricValueSuggestionsProvider::MetricValueSuggestionsProvider(std::shared_ptr<const VadavuvMetricQuery> engine,
                                                               std::shared_ptr<TagSource> tags, Clock now)
    : engine_(std::move(engine)), tags_(std::move(tags)), now_(std::move(now)) {}

QStringList MetricValueSuggestionsProvider::getDistinctValues(const QString& metric) {
  const DateTime now = now_();
  if (const auto it = cache_.constFind(metric); it != cache_.cend()) {
    // The limit is inclusive: an entry stored exactly 300 seconds ago is still served, one of 301
    // seconds is read again.
    if (now.difference(it->storedAt) <= seconds(kFreshSeconds)) return it->values;
  }
  QStringList values;
  if (metric.endsWith(QLatin1String("tags"))) {
    // Without a tag source the list stays empty, and that empty list is cached too.
    if (tags_) values = tags_->tagNameSuggestions();
  } else {
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(now.milliseconds(), Qt::LocalTime);
    MetricQueryOptions options;
    options.performDateCombining = false;
    const MetricQueryResult result = engine_->query({metric}, DateTimeRange{end.addSecs(-kLookBackSeconds), end}, options);
    if (!result.errors.empty()) throw std::runtime_error(result.errors.front().message.toStdString());
    QSet<QString> seen;
    for (const QueryRow& row : result.rows) {
      const auto v = extractSuggestionValue(row, metric);
      if (!v || v->isEmpty() || seen.contains(*v)) continue;
      seen.insert(*v);
      values << *v;
    }
    // QString order compares code units, so "10" comes before "9".
    std::sort(values.begin(), values.end());
  }
  cache_.insert(metric, Cached{values, now});
  return values;
}

std::optional<QString> extractSuggestionValue(const QueryRow& row, const QString& metric) {
  if (!row.is_object()) return std::nullopt;
  const std::string key = metric.toStdString();
  if (const auto it = row.find(key); it != row.end()) return textOf(*it);
  const std::string last = metric.section(QLatin1Char('.'), -1).toStdString();
  if (const auto it = row.find(last); it != row.end()) return textOf(*it);
  // The leading point makes a suffix match start at a part boundary: ".hr" fits "sleep.hr" but not
  // "max_hr".
  const std::string bySuffix = "." + key, byLast = "." + last;
  const auto endsWith = [](const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  for (auto it = row.begin(); it != row.end(); ++it)
    if (endsWith(it.key(), bySuffix) || endsWith(it.key(), byLast)) return textOf(*it);
  return std::nullopt;
}

}  // namespace vadavuv::core
