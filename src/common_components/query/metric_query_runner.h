#pragma once

#include "core/vadavuv_metric_query.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::ui::components {

// One widget query's outcome: the rows, or why there are none. A domain whose reader failed
// counts as a failure, since these widgets show one domain.
struct MetricQueryOutcome {
  core::QueryRows rows;
  std::optional<QString> failure;
};

// How a widget controller runs its query: on the thread pool with the answer delivered on the
// context's thread (the application), or in place (tests).
struct WidgetQueryOptions {
  bool runQueriesAsync = true;
  std::optional<QDateTime> now = std::nullopt;

  QDateTime currentTime() const;
};

// Runs the query and hands the outcome to `done` on the context's thread; `done` is dropped when
// the context is destroyed first. Without an engine the outcome is empty rows.
void runWidgetMetricQuery(QObject* context, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                          const QStringList& metrics, const DateTimeRange& range, core::MetricQueryOptions options,
                          bool async, std::function<void(MetricQueryOutcome)> done);

}  // namespace vadavuv::ui::components
