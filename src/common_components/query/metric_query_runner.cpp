/*
 * Runs a metric query for a widget, either at once or on the work pool, and hands the outcome to a
 * callback. runNow() turns reported errors and exceptions into a MetricQueryOutcome for both ways.
 * When some domains fail and another has answered, the rows are kept and the failed domains are
 * named for the notice.
 */
#include "common_components/query/metric_query_runner.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

#include "utils/work_pool.h"

namespace vadavuv::ui::components {

QString failedDomainsNotice(const QStringList& domains) {
  if (domains.isEmpty()) return {};
  return QStringLiteral("Could not read the %1 data").arg(domains.join(QStringLiteral(", ")));
}

QDateTime WidgetQueryOptions::currentTime() const {
  // A fixed time wins over the clock, and the clock over the system time.
  if (now) return *now;
  return clock ? clock() : QDateTime::currentDateTime();
}

namespace {

MetricQueryOutcome runNow(const core::VadavuvMetricQuery* engine, const QStringList& metrics,
                          const DateTimeRange& range, const core::MetricQueryOptions& options) {
  MetricQueryOutcome outcome;
  // No engine gives an empty outcome without a failure.
  if (!engine) return outcome;
  try {
    auto result = engine->query(metrics, range, options);
    if (!result.errors.empty()) {
      QStringList parts, failed;
      bool wholeQuery = false;  // an error of no domain: the rows as a whole could not be made
      for (const auto& e : result.errors) {
        parts << (e.domain.isEmpty() ? e.message : e.domain + QStringLiteral(": ") + e.message);
        if (e.domain.isEmpty()) {
          wholeQuery = true;
        } else if (!failed.contains(e.domain)) {
          failed << e.domain;
        }
      }
      bool anyAnswered = false;
      // With readers for two domains and an error in one, the other counts as answered and the
      // rows stay. If both fail, the joined messages become the failure.
      for (const QString& domain : core::metricQueryDomains(metrics))
        if (engine->hasReader(domain) && !failed.contains(domain)) anyAnswered = true;
      if (wholeQuery || !anyAnswered) {
        outcome.failure = parts.join(QStringLiteral("; "));
        return outcome;
      }
      outcome.failedDomains = failed;
    }
    outcome.rows = std::move(result.rows);
  } catch (const std::exception& e) {
    outcome.failure = QString::fromUtf8(e.what());
  } catch (...) {
    outcome.failure = QStringLiteral("unknown error");
  }
  return outcome;
}

}  // namespace

void runWidgetMetricQuery(QObject* context, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                          const QStringList& metrics, const DateTimeRange& range, core::MetricQueryOptions options,
                          bool async, std::function<void(MetricQueryOutcome)> done) {
  // Here the callback runs before this function returns.
  if (!async || !engine) {
    done(runNow(engine.get(), metrics, range, options));
    return;
  }
  // The context owns the watcher and receives its signal, so once it is destroyed the callback no
  // longer runs.
  auto* watcher = new QFutureWatcher<MetricQueryOutcome>(context);
  QObject::connect(watcher, &QFutureWatcher<MetricQueryOutcome>::finished, context,
                   [watcher, done = std::move(done)] {
                     watcher->deleteLater();
                     done(watcher->result());
                   });
  // Set after connecting, so a quick finish is not missed. The captured shared pointer keeps the
  // engine alive during the run.
  watcher->setFuture(QtConcurrent::run(workPool(), [engine, metrics, range, options = std::move(options)] {
    return runNow(engine.get(), metrics, range, options);
  }));
}

}  // namespace vadavuv::ui::components
