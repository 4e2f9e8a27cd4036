#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace vadavuv::ui::components {
class DataGraphWithControlButtons;
}

namespace vadavuv::metrics {

class MetricsPageController;

// The metrics page's graphs ("metricsGraphs"): one frame per graph of the controller, each with
// its own controls, chart and metric list, one under the other (list) or two to a row (grid). A
// frame whose graph and data did not change is kept as it is. A change of layout fades the old
// arrangement (a still of it, "metricsLayoutFadeStill", over the new one) out over 300 ms
// ("metricsLayoutFade").
class MetricsGraphFrames : public QWidget {
  Q_OBJECT

 public:
  // A page a frame opens (its data table, say) opens in detail through `pushPage`.
  using PagePusher = std::function<void(const QString& title, QWidget* page)>;

  MetricsGraphFrames(std::shared_ptr<MetricsPageController> controller, PagePusher pushPage, QWidget* parent);

  std::vector<ui::components::DataGraphWithControlButtons*> frames() const;
  // Brings the frames in line with the controller.
  void sync();

 private:
  void fadeOutArrangement();
  void showAddToDashboardDialog(const QString& graphId);

  struct Shown {
    QPointer<ui::components::DataGraphWithControlButtons> frame;
    int dataVersion = -1;
  };

  std::shared_ptr<MetricsPageController> controller_;
  PagePusher pushPage_;
  QVBoxLayout* layout_;
  QVariantAnimation* fade_ = nullptr;
  QPointer<QLabel> still_;
  bool everSynced_ = false;
  bool grid_ = false;
  std::map<QString, Shown> shown_;
};

}  // namespace vadavuv::metrics
