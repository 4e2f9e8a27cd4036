#pragma once

#include "utils/observable.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace vadavuv::assistant {
class AgentChatSessionStore;
}
namespace vadavuv::core {
class VadavuvMetricQuery;
}
namespace vadavuv::ui {
class ChartHoverBus;
class VadavuvWidgetTimeRangePickerWithSettings;
}  // namespace vadavuv::ui
namespace vadavuv::ui::components {
class DataGraphWithControlButtons;
}
namespace vadavuv::ui {
class FlowLayout;
class VadavuvDropdownButton;
}

namespace vadavuv::metrics {

class MetricsPageController;
struct SavedView;

// The metrics page: a page time range, "Add graph", and one graph frame per graph of the page's
// controller, each with its own controls, chart and metric list. The controller (and with it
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
  ui::VadavuvWidgetTimeRangePickerWithSettings* timeRangePicker() const { return picker_; }
  // Brings the frames in line with the controller now (it happens on its own one event later).
  void syncFrames();

  // The action row's controls (none when not shown).
  QWidget* chatButton() const { return chatButton_; }
  // The panel's width runs to 720 (open) or 0 (closed) over 300 ms; its content stays 720 wide
  // and is clipped meanwhile. On a phone-sized window it takes the page's width, with a close
  // button of its own.
  QWidget* chatPanel() const { return chatPanel_; }
  QVariantAnimation* chatAnimation() const { return chatAnimation_; }
  // A change of layout fades the old arrangement (a still of it over the new one) out over 300 ms.
  QVariantAnimation* layoutFadeAnimation() const { return layoutFade_; }
  QLabel* layoutFadeStill() const { return fadeStill_; }
  ui::VadavuvDropdownButton* viewPicker() const { return viewPicker_; }
  QWidget* deleteViewButton() const { return deleteView_; }
  QWidget* saveViewButton() const { return saveView_; }
  QWidget* updateViewButton() const { return updateView_; }
  QWidget* layoutSwitch() const { return layoutSwitch_; }
  // The frames side by side (grid) or one under the other (list).
  bool showsGrid() const { return shownGrid_; }
  void rebuildActions();
  void showSaveViewDialog();
  void showDeleteViewDialog(const SavedView& view);
  void pressUpdateView();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void queueSync();
  void showChat(bool open);
  int chatPanelWidth() const;
  bool chatFloating_ = false;
  void fitChatToWidth();
  void fadeOutArrangement();
  void showAddToDashboardDialog(const QString& graphId);

  struct Shown {
    QPointer<ui::components::DataGraphWithControlButtons> frame;
    int dataVersion = -1;
  };

  std::shared_ptr<assistant::AgentChatSessionStore> chats_;
  PagePusher pushPage_;
  std::shared_ptr<MetricsPageController> controller_;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* framesLayout_ = nullptr;
  ui::VadavuvWidgetTimeRangePickerWithSettings* picker_ = nullptr;
  QWidget* actions_ = nullptr;
  ui::FlowLayout* flow_ = nullptr;
  QWidget* chatButton_ = nullptr;
  QWidget* chatPanel_ = nullptr;
  QWidget* chatContent_ = nullptr;
  QWidget* chat_ = nullptr;
  QVariantAnimation* chatAnimation_ = nullptr;
  QWidget* framesHost_ = nullptr;
  QVariantAnimation* layoutFade_ = nullptr;
  QPointer<QLabel> fadeStill_;
  bool everSynced_ = false;
  ui::VadavuvDropdownButton* viewPicker_ = nullptr;
  QWidget* deleteView_ = nullptr;
  QWidget* saveView_ = nullptr;
  QWidget* updateView_ = nullptr;
  QWidget* layoutSwitch_ = nullptr;
  bool shownGrid_ = false;
  bool mobile_ = false;
  std::map<QString, Shown> shown_;
  bool syncQueued_ = false;
  // A change came while the page was out of view.
  bool stale_ = false;
  std::vector<ui::components::Subscription> subscriptions_;
};

}  // namespace vadavuv::metrics
