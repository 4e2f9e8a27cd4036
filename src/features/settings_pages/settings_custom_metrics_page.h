#pragma once

#include "features/settings_pages/width_switched_page.h"
#include <QObject>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "features/metrics/custom_metrics/custom_metric.h"
#include "features/metrics/screens/custom_metrics/custom_metric_screens.h"

class QVBoxLayout;

namespace vadavuv::metrics {
class AbstractCustomMetricRepository;
}

namespace vadavuv::settings {

// The stored custom metrics as the store delivers them, and which one the form edits (or
// whether it adds a new one). Follows the store for its whole life, so metrics made elsewhere
// appear without a reload.
class SettingsMetricsPageController : public QObject {
  Q_OBJECT

 public:
  explicit SettingsMetricsPageController(std::shared_ptr<metrics::AbstractCustomMetricRepository> store,
                                         QObject* parent = nullptr);
  ~SettingsMetricsPageController() override;

  const std::vector<metrics::CustomMetric>& metrics() const { return metrics_; }
  bool isLoading() const { return loading_; }
  const std::optional<metrics::CustomMetric>& editedMetric() const { return edited_; }
  bool formShown() const { return edited_.has_value() || adding_; }

  void startEditing(const metrics::CustomMetric& metric);
  void startAdding();
  void cancelEditing();

 Q_SIGNALS:
  void metricsChanged();
  void formChanged();

 private:
  std::shared_ptr<metrics::AbstractCustomMetricRepository> store_;
  int subscription_ = -1;
  std::vector<metrics::CustomMetric> metrics_;
  std::optional<metrics::CustomMetric> edited_;
  bool adding_ = false;
  bool loading_ = false;
};

// Settings › Custom Metrics: the metrics with "Add Metric". Below 1,500 px the form opens in a
// sheet; from 1,500 px it stands in a card beside the list. A failed delete says so in a toast.
class SettingsCustomMetricsPage : public WidthSwitchedPage {
  Q_OBJECT

 public:
  SettingsCustomMetricsPage(metrics::CustomMetricScreenServices services,
                            std::shared_ptr<SettingsMetricsPageController> controller, QWidget* parent = nullptr);

  SettingsMetricsPageController* controller() const { return controller_.get(); }
  // The list's delete after its confirmation; false (with a toast) when the store refused.
  bool deleteMetric(const metrics::CustomMetric& metric);

 protected:
  QWidget* buildBody() override;

 private:
  QWidget* buildList();
  QWidget* buildPanel();
  void openForm(std::optional<metrics::CustomMetric> metric);
  void stored();

  metrics::CustomMetricScreenServices services_;
  std::shared_ptr<SettingsMetricsPageController> controller_;
};

}  // namespace vadavuv::settings
