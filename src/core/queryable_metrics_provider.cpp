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
  if (!disposed_) Q_EMIT loadingChanged(loading);
}

void QueryableMetricsProvider::initialize() {
  if (isLoading_) {
    getLogger().debug(QStringLiteral("QueryableMetricsProvider.initialize() completed by previous call"));
    return;
  }
  if (isLoaded_ && !allMetrics_.empty()) return;
  setLoading(true);
  try {
    allMetrics_ = canonicalMetrics();
    appleHealthMetrics_.clear();
    for (const auto& m : allMetrics_)
      if (supportsIntegration(m, QStringLiteral("apple_health"))) appleHealthMetrics_.push_back(m);
    QStringList names;
    for (const auto& m : allMetrics_) names << m.variable;
    metricAvailability_ = probe_ ? evaluateMetricAvailability(names, *probe_) : QHash<QString, bool>{};
    availableMetrics_.clear();
    for (const auto& m : allMetrics_)
      if (metricAvailability_.value(m.variable, true)) availableMetrics_.push_back(m);
    isLoaded_ = true;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading metrics: "), QString::fromUtf8(e.what()));
    isLoaded_ = false;
  }
  setLoading(false);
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
