/*
 * Loads the metric catalogue, asks the probe which metrics have data, and keeps the result as
 * lists for readers. initialize and refresh load on the calling thread, while loader and apply
 * split the same work so that the load itself runs without touching the provider's lists. Both
 * routes end in take between two setLoading calls, so a listener that hears loading end already
 * sees the new lists.
 */
#include "core/queryable_metrics_provider.h"

#include "core/canonical_metrics.h"
#include "core/metric_availability.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::core {

QueryableMetricsProvider::QueryableMetricsProvider(std::shared_ptr<AvailabilityProbe> probe, QObject* parent)
    : QObject(parent), probe_(std::move(probe)) {}

QueryableMetricsProvider::~QueryableMetricsProvider() = default;

void QueryableMetricsProvider::setLoading(bool loading) {
  if (isLoading_ == loading) return;
  isLoading_ = loading;
  // After dispose the flag still changes, but no signal goes out.
  if (!disposed_) Q_EMIT loadingChanged(loading);
}

namespace {

QueryableMetricsProvider::Catalogue loadCatalogue(AvailabilityProbe* probe) {
  QueryableMetricsProvider::Catalogue c;
  try {
    c.all = canonicalMetrics();
    for (const auto& m : c.all)
      if (supportsIntegration(m, QStringLiteral("apple_health"))) c.appleHealth.push_back(m);
    QStringList names;
    for (const auto& m : c.all) names << m.variable;
    c.availability = probe ? evaluateMetricAvailability(names, *probe) : QHash<QString, bool>{};
    // A metric with no entry counts as available, so without a probe the whole catalogue is
    // offered.
    for (const auto& m : c.all)
      if (c.availability.value(m.variable, true)) c.available.push_back(m);
    c.loaded = true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading metrics: "), QString::fromUtf8(e.what()));
    // Lists filled before the exception stay in the result; the false flag lets the next
    // initialize load again.
    c.loaded = false;
  }
  return c;
}

}  // namespace

void QueryableMetricsProvider::initialize() {
  if (isLoading_) {
    getLogger().debug(QStringLiteral("QueryableMetricsProvider.initialize() completed by previous call"));
    return;
  }
  // An empty catalogue does not count as done and is loaded again.
  if (isLoaded_ && !allMetrics_.empty()) return;
  setLoading(true);
  take(loadCatalogue(probe_.get()));
  setLoading(false);
}

std::function<QueryableMetricsProvider::Catalogue()> QueryableMetricsProvider::loader() const {
  // Captures its own share of the probe and not the provider, so the function can run after the
  // provider is gone.
  return [probe = probe_] { return loadCatalogue(probe.get()); };
}

void QueryableMetricsProvider::apply(Catalogue catalogue) {
  // A worker's result may arrive after dispose; it is dropped so the emptied lists stay empty.
  if (disposed_) return;
  setLoading(true);
  take(std::move(catalogue));
  setLoading(false);
}

void QueryableMetricsProvider::take(Catalogue catalogue) {
  allMetrics_ = std::move(catalogue.all);
  appleHealthMetrics_ = std::move(catalogue.appleHealth);
  metricAvailability_ = std::move(catalogue.availability);
  availableMetrics_ = std::move(catalogue.available);
  isLoaded_ = catalogue.loaded;
}

void QueryableMetricsProvider::refresh() {
  getLogger().info(QStringLiteral("QueryableMetricsProvider.refresh() called"));
  if (isLoading_) {
    // Only reachable re-entrantly on the UI thread: the running load finishes the work.
    getLogger().debug(QStringLiteral("Refresh waiting for current load to complete..."));
    return;
  }
  allMetrics_.clear();
  availableMetrics_.clear();
  metricAvailability_.clear();
  appleHealthMetrics_.clear();
  isLoaded_ = false;
  initialize();
}

void QueryableMetricsProvider::dispose() {
  allMetrics_.clear();
  availableMetrics_.clear();
  metricAvailability_.clear();
  appleHealthMetrics_.clear();
  disposed_ = true;
}

}  // namespace vadavuv::core

#include "moc_queryable_metrics_provider.cpp"
