#pragma once

#include "core/vadavuv_metric_query.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::ui::components {

// One widget query's outcome: the rows of every domain that answered, the domains that could
// not be read, or why there are no rows at all (the rows could not be processed, or no domain
// asked for answered).
struct MetricQueryOutcome {
  core::QueryRows rows;
  std::optional<QString> failure;
  // Domains whose reader failed while others answered; the rows are the others'.
  QStringList failedDomains;
};

// What a widget shows about the domains it could not read: "Could not read the sleep data";
// empty for none.
QString failedDomainsNotice(const QStringList& domains);

// How a widget controller runs its query: on the thread pool with the answer delivered on the
// context's thread (the application), or in place (tests).
struct WidgetQueryOptions {
  bool runQueriesAsync = true;
  std::optional<QDateTime> now = std::nullopt;
  // The clock "now" is read from when `now` is not given; empty: the wall clock.
  std::function<QDateTime()> clock = nullptr;

  QDateTime currentTime() const;
};

// The clock the dashboard's tiles resolve their ranges ("this week") against, registered by
// whoever must pin the day (a journey); without one the tiles read the wall clock.
struct WidgetClock {
  std::function<QDateTime()> now;
};

// Runs the query and hands the outcome to `done` on the context's thread; `done` is dropped when
// the context is destroyed first. Without an engine the outcome is empty rows.
void runWidgetMetricQuery(QObject* context, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                          const QStringList& metrics, const DateTimeRange& range, core::MetricQueryOptions options,
                          bool async, std::function<void(MetricQueryOutcome)> done);

}  // namespace vadavuv::ui::components
