#pragma once

#include "utils/observable.h"
#include "features/home/assistant/ai_side_panel.h"
#include "features/home/assistant/widget_assistant.h"
#include "features/home/home_page_dialogs.h"
#include "features/home/scope/home_dashboard_scope.h"
#include "features/home/tile/home_widget_tile.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace vadavuv::home {

class HomeComposerCards;
class HomeDockedComposer;
class HomePageController;
class HomeSidePanelHost;

// What the page's views show and open; the start-up code fills it.
struct HomePageEnvironment {
  std::shared_ptr<HomePageController> controller;
  HomePageDialogs dialogs;
  TileContentFactory tileContent;
  // Opens the record behind a clicked row or point (a session's details, a sleep).
  std::function<void(const VadavuvWidgetSpecV2&, const Json& dataPoint)> openDataPointInDetail;
  // The assistant behind the widget creator and the copy-with-changes composer; none: no composers.
  std::shared_ptr<WidgetAssistant> assistant;
  // The assistant chat beside the dashboard; none: the docked composer only.
  std::optional<AiSidePanelServices> sidePanel;
  // Whether any sleep integration has stored a night; none: the sleep notice is never shown.
  std::function<bool()> hasSleepData;
  // The window's top bar carries the selector and the commands: the page shows none of its own.
  bool topActionsInShell = false;
};

// Whether the widgets read sleep and nothing else (a sleep board: its widgets stay blank until
// nights come in). Widgets that name no metric take no part.
bool dashboardReadsOnlySleep(const std::vector<VadavuvWidgetSpecV2>& widgets);

// What the page opens for its tiles and lists, on `window`.
void openHomeWidgetEditor(const std::shared_ptr<HomePageController>& controller, const HomePageDialogs& dialogs,
                          QWidget* window, const VadavuvWidgetSpecV2& spec);
void openHomeAddWidgetDialog(const std::shared_ptr<HomePageController>& controller, const HomePageDialogs& dialogs,
                             QWidget* window, std::optional<qint64> lane, std::optional<qint64> section, bool addAtTop);
void showHomeWidgetFullScreen(const TileContentFactory& tileContent, QWidget* window, const VadavuvWidgetSpecV2& spec);
// The phone list's pull: synchronise the integrations, reload every widget, then `done`.
void refreshHomeFromPhoneList(const std::shared_ptr<HomePageController>& controller, QWidget* page,
                              std::function<void()> done);

// The first page: the selected dashboard as the phone list (windows narrower than 850), lanes
// (lane dashboards) or the grid, under the dashboard selector and commands; the view is chosen
// again on every change of the window width or the dashboard's layout. The assistant's composers and side panel are parts of their own.
class HomePage : public QWidget {
  Q_OBJECT

 public:
  explicit HomePage(HomePageEnvironment environment, QWidget* parent = nullptr);
  ~HomePage() override;

  // What tiles, lanes and menus do on this page.
  const HomeDashboardActions& actions() const { return actions_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class View { none, loading, phoneList, lanes, grid };

  HomePageCallbacks callbacks();
  View chooseView() const;
  void refreshView();
  QWidget* buildEmptyState(QWidget* parent, bool lanes);
  QWidget* buildView(View view);
  void updateNotices();
  void updateComposers();
  void applyBottomPadding();
  bool copyCardShown() const;
  void attachWidgetToAiChat(const VadavuvWidgetSpecV2& spec);
  void showPendingNotices();

  HomePageEnvironment env_;
  HomeDashboardActions actions_;
  HomeDashboardLayoutNotifier* notifier_ = nullptr;
  QWidget* banner_ = nullptr;
  QLabel* sleepNotice_ = nullptr;
  // The dashboard with its docked composer, and the side panel at its right.
  QWidget* body_ = nullptr;
  QVBoxLayout* dashColumn_ = nullptr;
  HomeComposerCards* cards_ = nullptr;
  HomeSidePanelHost* side_ = nullptr;
  HomeDockedComposer* docked_ = nullptr;
  QPointer<QWidget> dashboardView_;
  View view_ = View::none;
  ui::components::Subscription noticesSubscription_;
  ui::components::Subscription copyStateSubscription_;
};

}  // namespace vadavuv::home
