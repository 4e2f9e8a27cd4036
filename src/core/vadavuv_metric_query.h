#pragma once

#include "core/domain_read_cache.h"
#include "core/metric_domain.h"
#include "core/query_row.h"
#include "core/query_table.h"
#include "utils/date_time_range.h"
#include "widget_spec/order_type.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_variable_string.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::core {

class CustomMetricSource;
class DomainReader;
class TagSource;

struct MetricQueryOptions {
  std::vector<ui::VadavuvFilter> filters;
  std::optional<int> limit;
  std::optional<QString> orderBy;
  ui::OrderType orderDirection = ui::OrderType::descending;
  bool performDateCombining = true;
  std::optional<ui::RollupTimeframe> rollupTimeframe;
  std::optional<ui::RollupType> rollupType;
  // The caller reads MetricQueryResult::sharedRows too: a query run through a DomainReadCache
  // that only filters one domain's read, and keeps every row of it, shares that read's rows
  // there rather than copying them into `rows`.
  bool shareRows = false;
  // The caller reads MetricQueryResult::table too: a roll-up of one domain's read, neither
  // ordered nor limited, then comes as a table rather than as rows.
  bool tableRows = false;
};

// A domain whose reader failed; the rows of the other domains are still there.
struct DomainQueryError {
  QString domain;
  QString message;
  bool operator==(const DomainQueryError&) const = default;
};

struct MetricQueryResult {
  QueryRows rows;
  std::vector<DomainQueryError> errors;
  // With MetricQueryOptions::shareRows, the rows when they are a read's rows as they are (then
  // `rows` is empty); queries holding the same pointer hold the same rows. Its holders change
  // it only when they alone hold it.
  std::shared_ptr<QueryRows> sharedRows{};
  // With MetricQueryOptions::tableRows, the rows as a table of one row a bucket where the query
  // made them so (then `rows` is empty): each key held once, the values in columns, a row made
  // only when asked for (QueryTable::row with no room).
  std::shared_ptr<const QueryTable> table{};
};

// The one entry through which widgets, the explorer and scripts read metrics: splits the names
// into domains, runs each domain's reader, then expands samples, filters, adds tags, rolls up
// (per domain), merges rows per day, orders and limits. Domains without a reader give no rows
// (logged). Stateless between calls; readers and the tag source are shared and must allow calls
// from the worker thread of queryAsync.
class VadavuvMetricQuery {
 public:
  // The optimal heart-rate zone of a sport over a range, as query rows (none when there is no
  // zone); raises when it cannot be read.
  using OptimalHrZoneSource =
      std::function<QueryRows(const QString& sportType, const QDateTime& start, const QDateTime& end)>;

  // Without a custom-metric source every custom name is one without a metric; without a zone
  // source the optimal_hr_zone names give no row of their own.
  VadavuvMetricQuery(std::vector<std::shared_ptr<DomainReader>> readers, std::shared_ptr<TagSource> tags,
                     std::shared_ptr<CustomMetricSource> customMetrics = nullptr,
                     OptimalHrZoneSource optimalHrZone = {});

  // The caller's list is read, never changed.
  MetricQueryResult query(const QStringList& metrics, const DateTimeRange& range,
                          const MetricQueryOptions& options = {}) const;
  // The same, with the domain reads shared through the cache; the result is the same as alone.
  MetricQueryResult query(const QStringList& metrics, const DateTimeRange& range, const MetricQueryOptions& options,
                          DomainReadCache& cache) const;
  // Announces a query of the run to the cache, before any of the run's queries runs.
  void expectQuery(DomainReadCache& cache, const QStringList& metrics, const DateTimeRange& range,
                   const MetricQueryOptions& options = {}) const;
  // The same on the global thread pool; the future holds the result. The engine must outlive
  // the future (the registered engine lives for the process).
  QFuture<MetricQueryResult> queryAsync(const QStringList& metrics, const DateTimeRange& range,
                                        const MetricQueryOptions& options = {}) const;

  bool hasReader(const QString& domain) const;

 private:
  struct Plan;
  MetricQueryResult run(const QStringList& metrics, const DateTimeRange& range, const MetricQueryOptions& options,
                        DomainReadCache* cache) const;
  // The run's steps: what it reads and does; a filtered share of a read the run keeps; a roll-up
  // of a read column by column (`merged` when its rows are merged by day too); the domains'
  // rows; then what the options do with them.
  Plan plan(const QStringList& requested, const DateTimeRange& range, const MetricQueryOptions& options,
            std::vector<DomainQueryError>& errors) const;
  bool shareFilteredRead(const Plan& p, const MetricQueryOptions& options, DomainReadCache& cache,
                         MetricQueryResult& result) const;
  // With `table`, a roll-up the caller takes as a table goes there, and the rows are empty.
  std::optional<QueryRows> rollUpTable(const Plan& p, const MetricQueryOptions& options, DomainReadCache* cache,
                                       bool& merged, std::vector<DomainQueryError>& errors,
                                       std::shared_ptr<const QueryTable>* table) const;
  QueryRows readRows(const Plan& p, const DateTimeRange& range, DomainReadCache* cache,
                     std::vector<DomainQueryError>& errors) const;
  QueryRows processRows(QueryRows rows, bool rolled, bool merged, const Plan& p, const DateTimeRange& range,
                        const MetricQueryOptions& options, std::vector<DomainQueryError>& errors) const;
  // Logs the first query of a domain without a reader; later ones give no rows without a word.
  void noteMissingReader(const QString& domain) const;
  std::map<QString, std::shared_ptr<DomainReader>> readers_;
  struct MissingReaders;
  std::shared_ptr<MissingReaders> missingReaders_;
  std::shared_ptr<TagSource> tags_;
  std::shared_ptr<CustomMetricSource> customMetrics_;
  OptimalHrZoneSource optimalHrZone_;
};

// The domains the names ask for, in the order the names give them ("custom" for custom
// metrics, "wellness" for readiness names, else the text before the first point).
QStringList metricQueryDomains(const QStringList& metrics);

// Rows bucketed by timeframe with one value per key of each bucket's first row; returns the rows
// themselves when there is nothing to roll up (no row, one row, `record`). Rows without a
// readable date are left out with a warning.
QueryRows applyRollup(QueryRows rows, ui::RollupType type, ui::RollupTimeframe timeframe);

// applyRollup over each domain's rows on their own, domains in first-seen order, so a day's
// sessions are summed or averaged over their own keys before any merge with other domains.
QueryRows applyRollupPerDomain(QueryRows rows, ui::RollupType type, ui::RollupTimeframe timeframe);

// applyRollupPerDomain of the table's rows, the same rows, with each number rolled up in flat
// arrays where the rows share a domain and a date-time key: a row is made of each bucket only.
QueryRows applyRollup(const QueryTable& table, ui::RollupType type, ui::RollupTimeframe timeframe);

}  // namespace vadavuv::core
