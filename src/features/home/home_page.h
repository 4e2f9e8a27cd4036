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

class QHBoxLayout;
class QVariantAnimation;
class QVBoxLayout;

class QLabel;

namespace vadavuv::home {

class AiComposerNotifier;
class HomePageController;
class HomePageTopActions;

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

// The first page: the selected dashboard as the phone list (windows narrower than 850), lanes
// (lane dashboards) or the grid, under the dashboard selector and commands; the view is chosen
// again on every change of the window width or the dashboard's layout.
class HomePage : public QWidget {
  Q_OBJECT

 public:
  enum class View { none, loading, phoneList, lanes, grid };

  explicit HomePage(HomePageEnvironment environment, QWidget* parent = nullptr);
  ~HomePage() override;

  View currentView() const { return view_; }
  QWidget* dashboardView() const { return dashboardView_; }
  // None while the shell's top bar carries them.
  HomePageTopActions* topActions() const { return topActions_; }
  QWidget* editBanner() const { return banner_; }
  QWidget* sleepNotice() const { return sleepNotice_; }
  const HomeDashboardActions& actions() const { return actions_; }

  void openWidgetEditor(const VadavuvWidgetSpecV2& spec);
  void openAddWidgetDialog(std::optional<qint64> lane, std::optional<qint64> section, bool addAtTop);
  void showFullScreen(const VadavuvWidgetSpecV2& spec, QWidget* context);
  // Phone pull-to-refresh: integrations, then every widget one after another.
  // The phone list's pull: synchronise the integrations, reload every widget, then `done`.
  void refreshFromPhoneList(std::function<void()> done = {});
  // The assistant's composers: the creator docked at the bottom (dashboards with widgets on
  // wide windows), the creator card of a lane section, the copy-with-changes card of a tile.
  QWidget* dockedComposer() const { return docked_; }
  double bottomAiOverlayHeight() const { return bottomAiOverlayHeight_; }
  // The docked composer's slide out of the way while the copy composer is open (340 ms).
  QVariantAnimation* dockedComposerSlide() const { return dockedSlide_; }
  void showCreatorCard(qint64 lane, qint64 section);
  void showCopyWithAdditions(const VadavuvWidgetSpecV2& source, std::optional<QRect> anchor);
  void hideComposerCard();
  // Where the docked creator puts its widgets: (0, 0) on a grid, else the first widget's lane
  // and section by x, y and z.
  std::pair<qint64, qint64> dockedComposerTarget() const;
  // Where the assistant shows (bottom, or the side panel split or over the dashboard).
  AiComposerNotifier* aiComposer() const { return composer_; }
  AiSidePanel* sidePanel() const { return sidePanel_; }
  bool isAiComposerCollapsed() const { return composerCollapsed_; }
  // Collapsing or opening switches the docked composer's face: the incoming one fades in and
  // grows from 14 % about its bottom centre (420 ms), the outgoing one shrinks and fades away
  // (340 ms); until then both stand stacked at the bottom.
  void setAiComposerCollapsed(bool collapsed);
  QWidget* outgoingDockedComposer() const { return outgoingDocked_; }
  QVariantAnimation* dockedFaceIn() const { return faceIn_; }
  QVariantAnimation* dockedFaceOut() const { return faceOut_; }
  // Hands the widget to the side panel's chat, opening the panel beside the dashboard.
  void attachWidgetToAiChat(const VadavuvWidgetSpecV2& spec);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  View chooseView() const;
  void refreshView();
  QWidget* buildEmptyState(QWidget* parent, bool lanes);
  QWidget* buildView(View view);
  void updateBanner();
  void updateSleepNotice();
  void updateDockedComposer();
  QWidget* buildCreator(qint64 lane, qint64 section, QWidget* parent, bool docked);
  QWidget* buildComposerButtons(QWidget* parent);
  bool sidePanelShown() const;
  void updateSidePanel();
  void placeOverlay();
  void placeDockedComposer();
  void slideDockedComposer();
  void endFaceSwitch();
  static void showFaceAt(QWidget* face, double shown);
  bool copyCardShown() const;
  void onBottomAiOverlayLayout(QSize size);
  void applyBottomPadding();
  void showPendingNotices();

  HomePageEnvironment env_;
  HomeDashboardActions actions_;
  HomeDashboardLayoutNotifier* notifier_ = nullptr;
  HomePageTopActions* topActions_ = nullptr;
  QWidget* banner_ = nullptr;
  QLabel* sleepNotice_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  // The dashboard with its docked composer, and the side panel at its right.
  QWidget* body_ = nullptr;
  QHBoxLayout* bodyRow_ = nullptr;
  QVBoxLayout* dashColumn_ = nullptr;
  AiComposerNotifier* composer_ = nullptr;
  QPointer<AiSidePanel> sidePanel_;
  QPointer<QWidget> scrim_;
  bool composerCollapsed_ = false;
  QPointer<QWidget> dashboardView_;
  QPointer<QWidget> docked_;
  QPointer<QWidget> dockedFace_;
  // The face leaving during a switch, with its bar; gone once the switch ends.
  QPointer<QWidget> outgoingDocked_;
  QPointer<QWidget> outgoingFace_;
  QVariantAnimation* faceIn_ = nullptr;
  QVariantAnimation* faceOut_ = nullptr;
  std::optional<std::pair<qint64, qint64>> dockedTarget_;
  View view_ = View::none;
  ui::components::Subscription noticesSubscription_;
  ui::components::Subscription copyStateSubscription_;
  // The bottom composer's last measured height: the dashboard keeps it free below its last row.
  double bottomAiOverlayHeight_ = 0;
  // How far the docked composer has slid down out of the way, 0 (in place) to 1 (its height).
  QVariantAnimation* dockedSlide_ = nullptr;
  double dockedOffset_ = 0;
};

}  // namespace vadavuv::home
