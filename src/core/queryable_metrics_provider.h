#pragma once

#include "widget_spec/vadavuv_queryable_metric.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace vadavuv::core {

class AvailabilityProbe;

// The metric catalogue at run time and which of its metrics the user's data can answer, found
// by small probing queries. One provider lives for the process (registered at start-up); screens
// initialise it and synchronisations refresh it. Runs on the UI thread; a load runs to its end
// before the call returns, so a second initialise during a load (re-entered from the event loop)
// returns at once without probing again.
class QueryableMetricsProvider : public QObject {
  Q_OBJECT

 public:
  explicit QueryableMetricsProvider(std::shared_ptr<AvailabilityProbe> probe, QObject* parent = nullptr);
  ~QueryableMetricsProvider() override;

  // Loads the catalogue and evaluates availability unless that was done already.
  void initialize();
  // Forgets everything and evaluates again.
  void refresh();
  // Empties every list and the map; no further notifications.
  void dispose();

  // What a load finds. The loader touches only the probe and the fixed catalogue, so it can run
  // on a worker (an import's own thread, after its last save) while the provider's thread only
  // takes the result in with `apply`.
  struct Catalogue {
    bool loaded = false;  // false when the probing failed
    std::vector<ui::VadavuvQueryableMetric> all;
    std::vector<ui::VadavuvQueryableMetric> appleHealth;
    std::vector<ui::VadavuvQueryableMetric> available;
    QHash<QString, bool> availability;
  };
  std::function<Catalogue()> loader() const;
  // Replaces the lists with a loader's result, as a refresh would have left them.
  void apply(Catalogue catalogue);

  const std::vector<ui::VadavuvQueryableMetric>& allMetrics() const { return allMetrics_; }
  const std::vector<ui::VadavuvQueryableMetric>& appleHealthMetrics() const { return appleHealthMetrics_; }
  const std::vector<ui::VadavuvQueryableMetric>& availableMetrics() const { return availableMetrics_; }
  const QHash<QString, bool>& metricAvailability() const { return metricAvailability_; }
  bool isLoading() const { return isLoading_; }
  bool isLoaded() const { return isLoaded_; }

 Q_SIGNALS:
  void loadingChanged(bool isLoading);

 private:
  // Moves a load's lists in; the callers mark the loading around it.
  void take(Catalogue catalogue);
  void setLoading(bool loading);

  std::shared_ptr<AvailabilityProbe> probe_;
  std::vector<ui::VadavuvQueryableMetric> allMetrics_;
  std::vector<ui::VadavuvQueryableMetric> appleHealthMetrics_;
  std::vector<ui::VadavuvQueryableMetric> availableMetrics_;
  QHash<QString, bool> metricAvailability_;
  bool isLoading_ = false;
  bool isLoaded_ = false;
  bool disposed_ = false;
};

}  // namespace vadavuv::core
