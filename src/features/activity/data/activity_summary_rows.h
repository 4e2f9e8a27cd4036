#pragma once

#include "core/domain_reader.h"
#include "core/query_row.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::activity {

// One read of the daily activity rows of the metric query.
struct ActivitySummaryRequest {
  QDateTime start;
  QDateTime end;
  bool getSamples = true;
  // Providers to read; none means Oura and Polar (Garmin only when named), an empty list nobody.
  std::optional<QStringList> integrations;
  // Metric names ("activity.steps", "garmin.activity.steps"); none reads the default columns.
  std::optional<QStringList> variables;
};

// The last instant of a range's days: a range that ends at a local midnight takes in that whole
// day (its rows are dated at its midnight); one ending at another instant ends there.
QDateTime activityRangeLastInstant(const QDateTime& end);

// One row per stored provider day, Oura's then Polar's then Garmin's, keys "activity." plus the
// metric's output name, "domainType" "activity" and "integration". Only the key, date and
// requested columns are read (column names never come from the request text); null columns give
// no key; with samples, "activity.duckdb_samples" lists the day's analytical samples
// ({"timestamp", "metric", "value"}). One provider's failure is logged and costs only its rows.
core::QueryRows readActivitySummaryRows(db::Database& database, duck::DuckDBService* analytical,
                                        const ActivitySummaryRequest& request);

// The engine's "activity" domain. Intra-day samples are read only when a requested name ends in
// "_samples" (only those reach a chart), so a daily-steps chart reads none.
class ActivityDomainReader : public core::DomainReader {
 public:
  ActivityDomainReader(db::Database& database, std::shared_ptr<duck::DuckDBService> analytical);
  QString domain() const override;
  core::QueryRows read(const core::DomainReadRequest& request) override;

 private:
  db::Database& database_;
  std::shared_ptr<duck::DuckDBService> analytical_;
};

}  // namespace vadavuv::activity
