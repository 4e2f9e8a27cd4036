#pragma once

#include "utils/observable.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QScrollArea;

namespace vadavuv::assistant {
class AgentChatSessionStore;
}
namespace vadavuv::ui::components {
class DataGraphWithControlButtons;
}

namespace vadavuv::metrics {

class MetricsActionRow;
class MetricsChatPanel;
class MetricsGraphFrames;
class MetricsPageController;

// The metrics page: the title, the row of commands with the page's time range, and the graphs
// of the page's controller, with the assistant's panel at the left. The controller (and with it
// the graphs) is kept by the page's factory and outlives the page.
class MetricsExplorerPage : public QWidget {
  Q_OBJECT

 public:
  // A page a graph frame opens (its data table, say) opens in detail through `pushPage`.
  using PagePusher = std::function<void(const QString& title, QWidget* page)>;

  // The assistant's button and panel are there when `chats` is given. The frames' charts do not
  // take part in the hover bus.
  MetricsExplorerPage(std::shared_ptr<MetricsPageController> controller,
                      std::shared_ptr<assistant::AgentChatSessionStore> chats, QWidget* parent = nullptr,
                      PagePusher pushPage = {});
  ~MetricsExplorerPage() override;

  // The graphs a page starts with.
  static constexpr const char* kDistanceChartTag = "metrics_explorer_daily_distance";
  static constexpr const char* kDurationChartTag = "metrics_explorer_daily_duration";

  std::shared_ptr<MetricsPageController> controller() const { return controller_; }
  std::vector<ui::components::DataGraphWithControlButtons*> frames() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void queueSync();
  // Brings the frames in line with the controller now (it happens on its own one event later).
  void syncFrames();

  std::shared_ptr<MetricsPageController> controller_;
  QScrollArea* scroll_ = nullptr;
  MetricsChatPanel* chat_ = nullptr;
  MetricsActionRow* actions_ = nullptr;
  MetricsGraphFrames* graphs_ = nullptr;
  bool syncQueued_ = false;
  // A change came while the page was out of view.
  bool stale_ = false;
  std::vector<ui::components::Subscription> subscriptions_;
};

}  // namespace vadavuv::metrics
