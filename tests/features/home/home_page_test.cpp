/*
 * Runs a real HomePage over a repository in a temporary directory and checks what a user would see
 * and what ends up stored. A test puts a dashboard on disk with store(), sets the fixture's
 * switches, and then calls open(), which wires a controller, stub dialogs and, on request, a chat
 * against a fake HTTP server. From there it sends mouse events or calls the controller, lets
 * pending events run, and reads the result from the widget tree, the controller's widgets and the
 * repository. The free helpers look parts up again at each call, because the page replaces its
 * views, bars and buttons as the window width, layout or mode changes.
 */
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/grid/dashboard_grid.h"
#include <QRegularExpression>
#include <QScrollArea>

#include <algorithm>

#include "features/assistant/screens/agent_chat_app.h"
#include "features/home/assistant/ai_composer_notifier.h"
#include "features/home/assistant/ai_side_panel.h"
#include "features/home/assistant/home_composer_cards.h"
#include "features/home/assistant/overlay_manager.h"
#include "common_components/ai/ai_sweep_border_burst.h"
#include "features/home/assistant/dashboard_widget_tool.h"
#include "features/home/assistant/widget_chat_interfaces.h"
#include "features/home/home_page.h"
#include "features/home/home_page_dialogs.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/home/dashboard_test_services.h"
#include "features/home/dashboard_widget/vadavuv_widget_widget.h"
#include "features/home/dashboard_widget/readiness/readiness_widget_content.h"
#include "features/wellness/readiness/readiness_data_source.h"
#include "features/home/lanes/home_lane_dashboard_view.h"
#include "features/home/phone/mobile_dashboard_list.h"
#include "vadavuv_ui_library/dashboard/lanes/lane_dashboard_view.h"
#include "features/home/tile/home_widget_tile.h"
#include "features/home/top_actions/home_page_top_actions.h"
#include "support/event_driving.h"
#include "support/fake_assistant_backend.h"
#include "support/manual_http_timers.h"
#include "support/toast_reading.h"
#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/dashboard/empty_dashboard_state.h"
#include "vadavuv_ui_library/dashboard/grid/draggable_dashboard_grid.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/utils/scale_fade_effect.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QPointer>
#include <QLabel>
#include <QMouseEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QAbstractAnimation>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <cmath>

namespace vadavuv::home {
namespace {

using ui::WidgetView;

// The widget ids of the phone list's tiles, top to bottom as they stand.
QStringList shownOrder(const QScrollArea& list) {
  // The order is read from the tiles' geometry, so a layout still queued has to run first;
  // otherwise the positions would be those from before the change.
  test::processPendingEvents();
  std::vector<std::pair<int, QString>> items;
  const QString prefix = QStringLiteral("mobileDashboardItem_");
  for (QWidget* item : list.widget()->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^mobileDashboardItem_")))) {
    // Positions are mapped to the list's content widget, not to the viewport, so the scroll offset
    // does not change the result. The object name without its prefix is the widget id.
    items.emplace_back(item->mapTo(list.widget(), QPoint(0, 0)).y(), item->objectName().mid(prefix.size()));
  }
  // Pairs sort by y first: tiles "a" at y 300 and "b" at y 0 come out as b, a. The id decides only
  // between two tiles at the same height.
  std::sort(items.begin(), items.end());
  QStringList ids;
  for (const auto& item : items) ids << item.second;
  return ids;
}

// The attachment chips the chat's composer shows now; removed ones are hidden as they go.
qsizetype composerChips(const QWidget* chat) {
  qsizetype shown = 0;
  // isVisible() also depends on the ancestors, so the count is 0 while the side panel that holds
  // the chat is hidden, even if chips exist.
  for (QWidget* chip : chat->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^agentChatAttachment_")))) {
    if (chip->isVisible()) ++shown;
  }
  return shown;
}


// The title repeats the id, so a test can tell from a title which stored widget it holds. The size
// is 4 x 2, which is why neighbours on the grid are placed at x 0 and 4. In lane dashboards the
// tests use x as the lane and y as the place of the section in it.
VadavuvWidgetSpecV2 pageWidget(const QString& id, qint64 x, qint64 y, WidgetView view = WidgetView::statCard) {
  VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = id;
  spec.presentation = ui::WidgetPresentation::defaultFor(view);
  spec.layout.x = x;
  spec.layout.y = y;
  spec.layout.width = 4;
  spec.layout.height = 2;
  return spec;
}

// Sends a left press and release to the middle of the widget. The events go straight to the widget
// without a hit test, so this works on a covered button too and does not prove that a user could
// reach it. The pointer must not be null. It is not touched after the release, since the click may
// make the page discard the button.
void press(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  QApplication::sendEvent(w, &up);
  test::processPendingEvents();
}

// The page's parts, found as a user's eye finds them: the dashboard view that shows, the docked
// composer by its name.
template <class View>
View* shownView(QWidget& page) {
  // isVisibleTo() asks whether the view would show if the page did, so views the page keeps hidden
  // are passed over. Without a match the result is null, which tests use to say that a form of the
  // dashboard is not showing.
  for (View* v : page.findChildren<View*>()) {
    if (v->isVisibleTo(&page)) return v;
  }
  return nullptr;
}
// The lookups below return null when the part does not exist, so a test asserts the pointer before
// using it. During a switch of faces two bars exist at once, told apart by name: the current one
// here and the leaving one in outgoingBar().
QWidget* docked(QWidget& page) { return page.findChild<QWidget*>("bottomAiOverlay"); }
QWidget* outgoingBar(QWidget& page) { return page.findChild<QWidget*>("outgoingAiOverlay"); }
QVariantAnimation* animation(QWidget& page, const char* name) { return page.findChild<QVariantAnimation*>(name); }
// False both for an expanded composer and for no docked composer at all, so a test that means
// "expanded" also looks for the expanded face.
bool collapsed(QWidget& page) { return docked(page) && docked(page)->findChild<QWidget*>("collapsed-ai-composer"); }
AiComposerNotifier* composer(QWidget& page) { return page.findChild<AiComposerNotifier*>(); }
AiSidePanel* sidePanel(QWidget& page) { return page.findChild<AiSidePanel*>(); }
HomePageTopActions* topActions(QWidget& page) { return page.findChild<HomePageTopActions*>(); }
QWidget* modeToggle(QWidget& page) { return page.findChild<QWidget*>(QStringLiteral("ai_side_panel_mode_toggle")); }
// The card shown over the window that holds `Interface`; a closed card is hidden before it goes.
template <class Interface>
BaseAiChatOverlay* shownCardWith(QWidget& page) {
  // Cards are searched from the window and not from the page. Starting at BaseAiChatOverlay
  // matters: the docked composer holds a GenerateWidgetChatInterface as well, and a search for
  // that interface alone would find it with no card open.
  for (auto* card : page.window()->findChildren<BaseAiChatOverlay*>())
    if (card->isVisible() && card->findChild<Interface*>()) return card;
  return nullptr;
}
BaseAiChatOverlay* creatorCard(QWidget& page) { return shownCardWith<GenerateWidgetChatInterface>(page); }
BaseAiChatOverlay* copyCard(QWidget& page) { return shownCardWith<CopyWithAdditionsChatInterface>(page); }
// A button of the top bar by name; a bar rebuilt puts its old buttons away first.
QWidget* topAction(QWidget& page, const char* name) {
  // Buttons released with deleteLater() stay in the tree under their old names until their
  // deferred delete is delivered. Delivering it first keeps findChild() from returning a button of
  // the previous bar. The pointer returned is good until the bar is rebuilt, so tests fetch it
  // again after each press.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return topActions(page)->findChild<QWidget*>(QString::fromLatin1(name));
}
// The same button enters and leaves edit mode, so a second call ends the editing, and that is the
// step that saves.
void pressEdit(QWidget& page) { press(topAction(page, "editDashboardButton")); }

// Holds one temporary directory, repository, controller and page per test. The public-looking
// switches among the members are read by open(), so a test sets them beforehand.
class HomePageTest : public ::testing::Test {
 protected:
  void SetUp() override { repository = std::make_shared<dashboard::NativeDashboardRepository>(dir.path()); }

  // Writes the dashboard under a fixed name and id. The name lets tests read it back with
  // getDashboardByName("default"), and the id gives the file name that one test overwrites by
  // hand. A second call in a test writes under the same id again.
  void store(std::vector<VadavuvWidgetSpecV2> widgets,
             dashboard::DashboardLayoutType type = dashboard::DashboardLayoutType::grid) {
    Dashboard d;
    d.name = "default";
    d.id = "22222222-0000-4000-8000-000000000001";
    d.layoutType = type;
    d.widgets = std::move(widgets);
    repository->saveSingleDashboard(d);
  }

  // Builds the services, then the controller, then the page, and returns with the page shown and
  // its first events handled. It may be called again in one test: a new controller and page
  // replace the old ones, so references and pointers taken from an earlier page are dangling
  // afterwards.
  HomePage& open(int width) {
    HomePageServices services;
    services.repository = repository;
    services.syncDashboards = std::make_shared<dashboard::SyncDashboardsUseCase>(repository);
    services.saveDashboard = std::make_shared<dashboard::SaveDashboardUseCase>(repository);
    services.updateDashboard = std::make_shared<dashboard::UpdateDashboardUseCase>(repository);
    services.deleteDashboard = std::make_shared<dashboard::DeleteDashboardUseCase>(repository);
    // The controller starts before the first page exists, so the width is unknown at that point
    // and the answer is nullopt. Afterwards the lambda reads the page's current width at each
    // call, which lets a resize take effect without telling the controller.
    services.windowWidth = [this]() -> std::optional<double> { return page ? std::optional<double>(page->width()) : std::nullopt; };
    // One counter feeds both this and the canned assistant below, with the prefixes "id-" and
    // "gen-". Ids made in one test therefore do not collide, also across several open() calls.
    services.newId = [this] { return QStringLiteral("id-%1").arg(++ids); };
    services.syncIntegrations = syncIntegrations;
    controller = std::make_shared<HomePageController>(std::move(services));
    // The page is built on a controller that has already been initialised. Whatever the load has
    // to report waits in its notices until the page is there to show it.
    controller->onInit();
    HomePageEnvironment env;
    env.controller = controller;
    // Tiles get a plain label with the title unless contentObjects is set, so most tests need no
    // data sources. The pointer is read each time a tile is built, not once at open(), so the
    // objects must live as long as the page can build or hold tiles.
    env.tileContent = [this](const VadavuvWidgetSpecV2& spec, bool fullScreen, QWidget* parent) -> QWidget* {
      if (contentObjects) return new VadavuvWidgetWidget(dashboardServicesOver(contentObjects), contentControllers, spec, fullScreen, std::nullopt, parent);
      auto* label = new QLabel(spec.title, parent);
      label->setObjectName("content_" + spec.id);
      return label;
    };
    // Stands in for the editor dialog: it records what it was opened with and saves at once. An
    // edit returns the widget unchanged; an add returns a widget at 0, 0, so any other position
    // found later was chosen by the page and not by the editor.
    env.dialogs.addEditWidget = [this](QWidget*, std::optional<VadavuvWidgetSpecV2> initial, std::optional<qint64>,
                                       std::optional<qint64>, std::function<void(const VadavuvWidgetSpecV2&)> save) {
      editorOpenedWith = initial;
      save(initial ? *initial : pageWidget("added", 0, 0));
    };
    env.assistant = std::make_shared<CannedWidgetAssistant>([this] { return QStringLiteral("gen-%1").arg(++ids); });
    env.hasSleepData = hasSleepData;
    // Wires the whole chat path. A message goes to the fake server, its reply asks for the
    // dashboard tool, the confirm callback answers for the user, and an approved call runs the
    // tool against the controller. The tool's result then goes back to the server, where the test
    // can read it.
    if (withSidePanel) {
      auto tools = std::make_shared<assistant::MCP>();
      tools->registerTool(kDashboardWidgetToolName, [this](const Json& arguments) {
        // Recorded when the tool itself runs. A refused call leaves this list as it was while
        // still adding to `asked`, and comparing the two shows where a call stopped.
        toolArguments.push_back(arguments);
        return runDashboardWidgetTool(*controller, arguments);
      });
      assistantServer.start();
      assistant::AssistantBackendOptions backendOptions;
      backendOptions.baseUrl = assistantServer.baseUrl();
      backendOptions.accessToken = [] { return std::optional<QString>(test::FakeHttpServer::kFakeAccessToken); };
      backendOptions.timers = assistantTimers;
      assistant::AgentChatServices chatServices;
      chatServices.mcp = std::make_shared<assistant::MCPService>(
          tools, std::make_shared<assistant::AssistantBackend>(std::move(backendOptions)));
      chatServices.history = std::make_shared<assistant::ChatHistoryRepository>(dir.filePath("chats"));
      chatServices.timers = assistantTimers;
      AiSidePanelServices side;
      side.chats = std::make_shared<assistant::AgentChatSessionStore>(std::move(chatServices));
      side.registryWidgetTool = [tools] { return tools->getTool(kDashboardWidgetToolName); };
      // Answers at once with whatever `answer` holds, so a test changes `answer` before it sends
      // the next message. The flag tells whether the widget exists already, that is, whether the
      // user is asked about an update or an addition.
      side.confirm = [this](QWidget*, bool exists, const VadavuvWidgetSpecV2& spec) -> std::optional<WidgetConfirmation> {
        asked.push_back({exists, spec.title});
        return answer;
      };
      // Looks through the stored dashboards, not the controller's widgets, and not just the
      // selected dashboard. A widget added in edit mode and not yet saved therefore counts as new.
      side.widgetExists = [this](const QString& id) {
        for (const auto& d : repository->loadDashboards()) {
          for (const auto& w : d.widgets) if (w.id == id) return true;
        }
        return false;
      };
      env.sidePanel = side;
    }
    // The new page is complete before the assignment destroys the previous one, so for a moment
    // both exist when open() is called a second time.
    page = std::make_unique<HomePage>(std::move(env));
    ui::VadavuvToaster::install(page.get());
    page->resize(width, 800);
    page->show();
    // Layouts and posted updates from showing the page run here, so a test can read geometry as
    // soon as open() returns.
    test::processPendingEvents();
    return *page;
  }

  // Null when the phone list or the lanes show instead, so it also answers which form is up.
  DashboardGrid* grid() { return shownView<DashboardGrid>(*page); }

  // Members are destroyed in reverse order: the page goes first, then the controller and the
  // repository, and the directory last. Moving `dir` below them would remove the files while
  // objects that use its path still exist.
  QTemporaryDir dir;
  std::shared_ptr<dashboard::NativeDashboardRepository> repository;
  std::shared_ptr<HomePageController> controller;
  std::unique_ptr<HomePage> page;
  std::optional<VadavuvWidgetSpecV2> editorOpenedWith;
  int ids = 0;
  // Off by default, so that tests which do not chat start no server. It has to be set before
  // open().
  bool withSidePanel = false;
  // When set, tiles show their real content, built on these objects as the app's are.
  const DashboardTestObjects* contentObjects = nullptr;
  ui::components::WidgetControllerRegistry contentControllers;
  // open() copies this function into the page's environment, so assigning another one later has no
  // effect on an open page. A lambda that captures a variable by reference still sees later
  // changes to that variable.
  std::function<bool()> hasSleepData;
  std::function<void(std::function<void(std::optional<QString>)>)> syncIntegrations;
  std::vector<Json> toolArguments;
  test::FakeHttpServer assistantServer;
  test::FakeAssistantBackend assistantBackend{assistantServer};
  std::shared_ptr<test::ManualHttpTimers> assistantTimers = std::make_shared<test::ManualHttpTimers>();
  std::vector<std::pair<bool, QString>> asked;
  // Approves without feedback unless a test says otherwise. The optional as a whole may be empty
  // too, as the callback's return type allows.
  std::optional<WidgetConfirmation> answer = WidgetConfirmation{true, std::nullopt};
};

TEST_F(HomePageTest, TheViewFollowsTheWindowWidthAndTheLayoutType) {
  store({pageWidget("a", 0, 0)});
  auto& p = open(1200);
  ASSERT_TRUE(grid());
  EXPECT_TRUE(grid()->grid()->tile("a"));
  // The border is checked from both sides: 849 px gives the phone list, 850 px the grid. Each
  // resize is followed by pending events, because the views are swapped in reaction to it.
  p.resize(849, 800);
  test::processPendingEvents();
  EXPECT_TRUE(shownView<MobileDashboardList>(p));
  EXPECT_FALSE(grid());
  p.resize(850, 800);
  test::processPendingEvents();
  EXPECT_TRUE(grid());
  EXPECT_FALSE(shownView<MobileDashboardList>(p));
}

TEST_F(HomePageTest, AnEmptyDashboardShowsTheEmptyStateWithItsActions) {
  store({});
  auto& p = open(1200);
  ASSERT_TRUE(grid());
  EXPECT_TRUE(grid()->showsEmptyState());
  auto* add = p.findChild<QWidget*>("emptyStateAddWidget");
  ASSERT_TRUE(add);
  EXPECT_TRUE(add->isVisible());
}

TEST_F(HomePageTest, EditModeShowsTheEditingCommandsAndLeavingItSaves) {
  store({pageWidget("a", 0, 0)});
  auto& p = open(1200);
  EXPECT_FALSE(topAction(p, "renameDashboardButton"));
  pressEdit(p);
  ASSERT_TRUE(topAction(p, "renameDashboardButton"));
  EXPECT_TRUE(topAction(p, "moreDashboardButton"));
  EXPECT_TRUE(topAction(p, "addWidgetButton"));
  EXPECT_TRUE(grid()->grid()->isEditing());

  controller->widgetEdits().addWidget(pageWidget("b", 4, 0));
  // In edit mode the addition lives in the controller alone; the repository still has one widget.
  // Pressing the edit button again writes both, so the count there goes from 1 to 2.
  EXPECT_EQ(repository->getDashboardByName("default")->widgets.size(), 1u);
  pressEdit(p);
  EXPECT_FALSE(topAction(p, "renameDashboardButton"));
  EXPECT_EQ(repository->getDashboardByName("default")->widgets.size(), 2u);
}

TEST_F(HomePageTest, LaneDashboardsOfferNoAddWidgetButtonInTheTopBar) {
  store({pageWidget("a", 0, 0)}, dashboard::DashboardLayoutType::lane);
  auto& p = open(1200);
  pressEdit(p);
  // The rename button proves that edit mode is on. Without this check the missing add button would
  // also be explained by a press that had no effect.
  EXPECT_TRUE(topAction(p, "renameDashboardButton"));
  EXPECT_FALSE(topAction(p, "addWidgetButton"));
}

TEST_F(HomePageTest, DraggingATileInEditModeWritesItsLayout) {
  store({pageWidget("a", 0, 0), pageWidget("b", 4, 0)});
  auto& p = open(1200);
  controller->dashboards().setEditMode(true);
  test::processPendingEvents();
  auto* g = grid()->grid();
  QWidget* host = g->itemHost("a");
  // sendEvent() does no hit testing, so the test looks up the child under the pointer itself. The
  // press has to start at that child, as it would under a real mouse, for the tile to see the
  // drag.
  QWidget* target = host->childAt(QPoint(60, 60));
  ASSERT_TRUE(target);
  const QPoint start = host->mapToGlobal(QPoint(60, 60));
  // Positions are mapped from global coordinates for each event, so they stay right when the tile
  // moves under the pointer. A move names no button of its own and reports the held one in
  // `buttons`; a release names the left button and reports none held.
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, target->mapFromGlobal(QPointF(at)), QPointF(at),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  // Three rows down (a row and its gap are at most 133 px here).
  const QPoint end = start + QPoint(0, 3 * int(g->slotHeight() + 8));
  // The distance is a whole number of pixels per row: a slot height of 124.6 plus the 8 px gap is
  // cut from 132.6 to 132, so three rows make 396 px instead of 397.8. The cut costs less than 3
  // px in total, too little to end in another row.
  send(QEvent::MouseMove, end, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, end, Qt::NoButton);
  test::processPendingEvents();
  const auto& stored = controller->currentDashboardWidgets();
  ASSERT_EQ(stored.size(), 2u);
  // The pointer moved straight down, so y goes from 0 to 3 while x stays 0.
  EXPECT_EQ(stored[0].layout.y, 3);
  EXPECT_EQ(stored[0].layout.x, 0);
  Q_UNUSED(p);
}

TEST_F(HomePageTest, EditingAWidgetUsesTheStoredVersionAndAddingPlacesIt) {
  store({pageWidget("a", 0, 0)});
  auto& p = open(1200);
  // A menu can hold a copy of the widget older than the stored one. The page goes by the id: the
  // editor must open with the title "a", not with the copy's, and an id that is no longer stored
  // opens no editor.
  auto stale = pageWidget("a", 0, 0);
  stale.title = "stale copy";
  p.actions().onEditWidget(stale);
  ASSERT_TRUE(editorOpenedWith);
  EXPECT_EQ(editorOpenedWith->title, "a");
  // Cleared so that the next check sees a new call of the editor and not the value left from this
  // one.
  editorOpenedWith.reset();
  p.actions().onEditWidget(pageWidget("gone", 0, 0));
  EXPECT_FALSE(editorOpenedWith);

  pressEdit(p);
  ASSERT_TRUE(topAction(p, "addWidgetButton"));
  press(topAction(p, "addWidgetButton"));
  // The stub editor asked for 0, 0, but "a" covers columns 0 to 3 there. The page moves the new
  // widget to the first free place, which is x 4 in the same row.
  ASSERT_EQ(controller->currentDashboardWidgets().size(), 2u);
  EXPECT_EQ(controller->currentDashboardWidgets()[1].layout.x, 4);
}

TEST_F(HomePageTest, TileMenusListTheirEntriesInOrder) {
  store({pageWidget("t", 0, 0, WidgetView::table), pageWidget("s", 4, 0)});
  open(1200);
  // The labels are read from the same function that fills a tile's menu, so their order is the
  // order shown. The two calls below differ both in the widget's view and in the phone flag; the
  // phone menu of the stat card has no fullscreen and no copy entries.
  auto labels = [&](const VadavuvWidgetSpecV2& spec, bool phone) {
    QStringList out;
    for (const auto& item : homeTileMenuItems(controller, page->actions(), spec, phone, page.get())) out << item.label;
    return out;
  };
  EXPECT_EQ(labels(controller->currentDashboardWidgets()[0], false),
            (QStringList{"Refresh widget", "Edit widget", "Show fullscreen", "Export widget", "Attach to vadavuv.ai chat",
                         "Copy widget", "Copy and describe changes", "Remove widget"}));
  EXPECT_EQ(labels(controller->currentDashboardWidgets()[1], true),
            (QStringList{"Refresh widget", "Edit widget", "Export widget", "Attach to vadavuv.ai chat", "Remove widget"}));
}

TEST_F(HomePageTest, ThePhoneListShowsThePhoneOrderReordersAndCyclesSizes) {
  store({pageWidget("a", 0, 2, WidgetView::chart), pageWidget("b", 0, 0)}, dashboard::DashboardLayoutType::lane);
  auto& p = open(600);
  auto* list = shownView<MobileDashboardList>(p);
  ASSERT_TRUE(list);
  EXPECT_EQ(shownOrder(*list), (QStringList{"b", "a"}));
  controller->dashboards().setEditMode(true);
  test::processPendingEvents();
  EXPECT_TRUE(p.findChild<QWidget*>("editBanner")->isVisible());
  EXPECT_EQ(list->findChildren<QWidget*>("sizeSwitch").size(), 1);  // the chart only
  list->cycleSize("a");
  // The new height is stored in a field of its own for small screens. Index 0 is still "a",
  // because the phone list sorts what it shows and leaves the stored sequence alone.
  EXPECT_EQ(controller->currentDashboardWidgets()[0].layout.smallScreenHeight, 6);
  // The target is counted before the item is taken out: in a list of two, 2 means "behind the
  // last". Moving "b" from 0 to 2 therefore turns b, a into a, b, whereas a target of 1 would name
  // the gap it already borders on.
  list->moveItem(0, 2);
  test::processPendingEvents();
  EXPECT_EQ(shownOrder(*list), (QStringList{"a", "b"}));
  // The lane layout itself is untouched.
  EXPECT_EQ(controller->currentDashboardWidgets()[0].layout.y, 2);
}

// What the phone list does not show (empty lanes, the dashboard set again as it was, a reload
// that reads the same) keeps the tiles the user is touching; a change to what it shows builds them anew.
TEST_F(HomePageTest, ThePhoneListKeepsItsTilesUnderTheHandUntilWhatTheyShowChanges) {
  store({pageWidget("a", 0, 0, WidgetView::chart), pageWidget("b", 0, 2)}, dashboard::DashboardLayoutType::lane);
  auto& p = open(600);
  auto* list = shownView<MobileDashboardList>(p);
  ASSERT_TRUE(list);
  // A QPointer turns null when its widget is destroyed. That tells a tile that was kept from one
  // that was rebuilt, which comparing ids or looks could not.
  QPointer<QWidget> tile = list->frameFor("a");
  ASSERT_TRUE(tile);
  controller->emptyPlaces().lanes.set({7});
  controller->selectedDashboard.set(controller->selectedDashboard());
  test::processPendingEvents();
  // A reload in the background that reads the same dashboard.
  controller->dashboards().isLoading.set(true);
  // Events run while loading is on and again after it is off, so a list that reacted to either
  // state would have had its chance to rebuild.
  test::processPendingEvents();
  controller->dashboards().isLoading.set(false);
  test::processPendingEvents();
  ASSERT_EQ(list, shownView<MobileDashboardList>(p));
  EXPECT_TRUE(tile) << "a tile was built anew for a change it does not show";
  EXPECT_EQ(list->frameFor("a"), tile.data());

  auto widgets = controller->currentDashboardWidgets();
  // The title is something the tile shows, so this change must replace the tile. The old one has
  // to be gone after the events have run, not merely hidden, for the QPointer to read null.
  widgets[0].title = QStringLiteral("Renamed");
  auto dashboard = *controller->selectedDashboard();
  dashboard.widgets = widgets;
  controller->selectedDashboard.set(dashboard);
  test::processPendingEvents();
  EXPECT_FALSE(tile) << "a renamed widget kept its old tile";
  ASSERT_TRUE(list->frameFor("a"));
  QPointer<QWidget> renamed = list->frameFor("a");
  controller->dashboards().setEditMode(true);
  test::processPendingEvents();
  EXPECT_FALSE(renamed) << "edit mode kept the tiles without their handles";
  // One handle for each of the two tiles; they appear because entering edit mode built the tiles
  // again.
  EXPECT_EQ(list->findChildren<QWidget*>("reorderHandle").size(), 2);
}

// The desktop's lanes the same way: a reload that read the same file keeps the tiles.
TEST_F(HomePageTest, TheLanesKeepTheirTilesThroughAReloadOfTheSameDashboard) {
  store({pageWidget("a", 0, 0), pageWidget("t", 1, 0, WidgetView::table)}, dashboard::DashboardLayoutType::lane);
  auto& p = open(1300);
  test::processPendingEvents();
  auto* lanes = shownView<HomeLaneDashboardView>(p);
  ASSERT_TRUE(lanes);
  // The table "t" is the second stored widget, so it is the one renamed through index 1 further
  // down. Watching a QPointer shows whether this very tile survived.
  QPointer<QWidget> tile = test::namedChild<QWidget>(lanes->view(), "laneTile_t");
  ASSERT_TRUE(tile);
  // Unlike in the phone list's test, no events run between the three steps, so the view meets the
  // whole reload at once, with loading already over.
  controller->dashboards().isLoading.set(true);
  controller->selectedDashboard.set(controller->selectedDashboard());
  controller->dashboards().isLoading.set(false);
  test::processPendingEvents();
  EXPECT_TRUE(tile) << "a reload of the same dashboard built the tile anew";

  auto dashboard = *controller->selectedDashboard();
  dashboard.widgets[1].title = QStringLiteral("Renamed");
  controller->selectedDashboard.set(dashboard);
  test::processPendingEvents();
  EXPECT_FALSE(tile) << "a renamed widget kept its old tile";
  EXPECT_TRUE(test::namedChild<QWidget>(lanes->view(), "laneTile_t"));
}

TEST_F(HomePageTest, ThePhoneListsChartTilesKeepTheirRatioAsTheWindowWidens) {
  store({pageWidget("a", 0, 0, WidgetView::chart)});
  auto& p = open(420);
  auto* list = shownView<MobileDashboardList>(p);
  ASSERT_TRUE(list);
  // The window first widens from 420 to 800 px and then narrows to 500, so both directions are
  // covered. All three widths lie below 850, and the same list must survive them.
  for (const int width : {800, 500}) {
    p.resize(width, 800);
    test::processPendingEvents();
    ASSERT_EQ(list, shownView<MobileDashboardList>(p));
    // The frame is 24 px narrower than the viewport: a viewport of 500 px leaves 476. The expected
    // height is worked out from that width, so a tile that kept its height from the earlier window
    // would fail.
    const int frameWidth = list->viewport()->width() - 24;
    EXPECT_EQ(list->frameFor("a")->height(), mobileFrameHeight(WidgetView::chart, MobileResizePreset::normal, frameWidth))
        << width;
  }
}

TEST_F(HomePageTest, LaneDashboardsShowLanesWithTheirTilesAndMenus) {
  store({pageWidget("a", 0, 0), pageWidget("t", 1, 0, WidgetView::table)}, dashboard::DashboardLayoutType::lane);
  auto& p = open(1300);
  auto* lanes = shownView<HomeLaneDashboardView>(p);
  ASSERT_TRUE(lanes);
  EXPECT_TRUE(test::namedChild<QWidget>(lanes->view(), "laneTile_a"));
  // Unlike on the grid, the lane menu of the table has no entry for attaching to the chat. The
  // half-width entry is checked with both the editing and the mobile flag set.
  auto labels = [&](const VadavuvWidgetSpecV2& spec, bool editing, bool mobile) {
    QStringList out;
    for (const auto& item : laneTileMenuItems(controller, p.actions(), spec, editing, mobile, 0, 0, &p)) out << item.label;
    return out;
  };
  const auto table = controller->currentDashboardWidgets()[1];
  EXPECT_EQ(labels(table, false, false), (QStringList{"Refresh widget", "Edit widget", "Show fullscreen", "Export widget",
                                                      "Copy widget", "Copy and describe changes", "Remove widget"}));
  EXPECT_EQ(labels(controller->currentDashboardWidgets()[0], true, true),
            (QStringList{"Refresh widget", "Edit widget", "Export widget", "Make half-width", "Remove widget"}));
  // The menu is built for a widget found in the dashboard by its id. An id that is not there gives
  // an empty menu instead of entries that would act on nothing.
  EXPECT_TRUE(labels(pageWidget("gone", 0, 0), true, false).isEmpty());
}

TEST_F(HomePageTest, TheDockedComposerShowsOnWideWindowsOfDashboardsWithWidgets) {
  store({pageWidget("a", 0, 0)});
  auto& p = open(1200);
  ASSERT_TRUE(docked(p));
  auto* creator = docked(p)->findChild<GenerateWidgetChatInterface*>();
  ASSERT_TRUE(creator);
  // The canned assistant answers the prompt with a widget titled "Calories", so no server is
  // needed here. Pending events must run before the widget can be expected in the dashboard.
  creator->submit("monthly calories");
  test::processPendingEvents();
  ASSERT_EQ(controller->currentDashboardWidgets().size(), 2u);
  EXPECT_EQ(controller->currentDashboardWidgets()[1].title, "Calories");
  // First free cells on the grid: beside or below the 4 x 2 widget, never over it.
  const auto& placed = controller->currentDashboardWidgets()[1].layout;
  EXPECT_TRUE((placed.x >= 4 && placed.y == 0) || (placed.x == 0 && placed.y == 2)) << placed.x << "," << placed.y;
  EXPECT_EQ(repository->getDashboardByName("default")->widgets.size(), 2u);  // and saved
  // 700 px is below the 850 px border, where the phone list takes over and the docked composer
  // goes away.
  p.resize(700, 800);
  test::processPendingEvents();
  EXPECT_FALSE(docked(p));
}

TEST_F(HomePageTest, TheDockedComposerOfALaneDashboardTargetsTheFirstWidgetsSection) {
  auto later = pageWidget("b", 1, 2);
  later.layout.z = 0;
  // "c" is stored first but stands in lane 3, while "b" stands in lane 1. The new widget is
  // expected at 1, 2, so the first widget is found by its place on the board, not by its index in
  // the list.
  store({pageWidget("c", 3, 0), later}, dashboard::DashboardLayoutType::lane);
  auto& p = open(1300);
  // Its widgets land there.
  ASSERT_TRUE(docked(p));
  auto* creator = docked(p)->findChild<GenerateWidgetChatInterface*>();
  ASSERT_TRUE(creator);
  creator->submit("monthly calories");
  test::processPendingEvents();
  ASSERT_EQ(controller->currentDashboardWidgets().size(), 3u);
  const auto& placed = controller->currentDashboardWidgets()[2].layout;
  EXPECT_EQ(std::pair(placed.x, placed.y), (std::pair<qint64, qint64>{1, 2}));
}

TEST(AiComposerNotifier, PositionsMoveAsTheTogglesSay) {
  using P = AiComposerPosition;
  struct Case {
    P from;
    std::function<void(AiComposerNotifier&)> act;
    P to;
    int notifications;
  };
  // Two rows pin down the notifications. toggleOverlayMode() at the bottom leaves the position
  // alone and still notifies once, while setPosition() with the current value notifies nobody.
  // Opening from the bottom leads to the split form, and closing either goes back to the bottom or
  // changes the mode.
  const std::vector<Case> cases{
      {P::bottom, [](auto& n) { n.toggleSidePanel(); }, P::sideSplit, 1},
      {P::sideOverlay, [](auto& n) { n.toggleSidePanel(); }, P::bottom, 1},
      {P::sideSplit, [](auto& n) { n.toggleOverlayMode(); }, P::sideOverlay, 1},
      {P::sideOverlay, [](auto& n) { n.toggleOverlayMode(); }, P::sideSplit, 1},
      {P::bottom, [](auto& n) { n.toggleOverlayMode(); }, P::bottom, 1},
      {P::sideSplit, [](auto& n) { n.setPosition(P::sideSplit); }, P::sideSplit, 0},
  };
  for (const auto& c : cases) {
    AiComposerNotifier notifier;
    // The starting position is set before the signal is connected, so its own notification is not
    // counted with that of the action under test.
    notifier.setPosition(c.from);
    int count = 0;
    QObject::connect(&notifier, &AiComposerNotifier::changed, [&] { ++count; });
    c.act(notifier);
    EXPECT_EQ(notifier.position(), c.to) << aiComposerPositionText(c.from).toStdString();
    EXPECT_EQ(count, c.notifications) << aiComposerPositionText(c.from).toStdString();
  }
  EXPECT_EQ(aiComposerPositionText(P::sideOverlay), "AiComposerPosition.sideOverlay");
}

TEST_F(HomePageTest, TheSidePanelOpensBesideTheDashboardAndOverItAndCollapses) {
  store({pageWidget("a", 0, 0)});
  withSidePanel = true;
  auto& p = open(1400);
  auto* expand = docked(p)->findChild<ui::VadavuvIconButton*>("ai_composer_expand_button");
  ASSERT_TRUE(expand);
  press(expand);
  EXPECT_EQ(composer(p)->position(), AiComposerPosition::sideSplit);
  ASSERT_TRUE(sidePanel(p));
  EXPECT_TRUE(sidePanel(p)->isVisible());
  EXPECT_FALSE(docked(p));
  // The panel has a fixed width of 380 px here, leaving the remainder of the 1,400 px window to
  // the dashboard.
  EXPECT_EQ(sidePanel(p)->width(), 380);
  ASSERT_TRUE(modeToggle(p));
  EXPECT_EQ(modeToggle(p)->toolTip(), "Switch to overlay mode");

  composer(p)->toggleOverlayMode();
  test::processPendingEvents();
  EXPECT_EQ(modeToggle(p)->toolTip(), "Switch to split mode");
  auto* scrim = p.findChild<QWidget*>("ai_side_panel_scrim");
  ASSERT_TRUE(scrim);
  EXPECT_TRUE(scrim->isVisible());
  // In overlay mode the panel lies over the dashboard at its right edge, so panel and scrim end at
  // the same x. A point near the scrim's left edge, such as 10, 10 below, is clear of the panel.
  EXPECT_EQ(sidePanel(p)->geometry().right(), scrim->geometry().right());
  // This event is called `press` and hides the helper of that name for the remainder of the test.
  // The press alone must close the panel; no release is sent.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), scrim->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(scrim, &press);
  test::processPendingEvents();
  EXPECT_EQ(composer(p)->position(), AiComposerPosition::bottom);
  EXPECT_FALSE(sidePanel(p)->isVisible());
  EXPECT_TRUE(docked(p));

  // A phone-sized window shows neither; widening brings the stored placement back.
  composer(p)->setPosition(AiComposerPosition::sideSplit);
  // At 800 px the panel hides, yet the notifier keeps its sideSplit position. That is why widening
  // the window shows the panel again without another call.
  p.resize(800, 800);
  test::processPendingEvents();
  EXPECT_FALSE(sidePanel(p)->isVisible());
  p.resize(1400, 800);
  test::processPendingEvents();
  EXPECT_TRUE(sidePanel(p)->isVisible());
}

TEST_F(HomePageTest, AnAttachedWidgetOpensThePanelOnceAndTheAssistantChangesItAfterTheUserConfirms) {
  store({pageWidget("a", 0, 0, WidgetView::chart)});
  withSidePanel = true;
  auto& p = open(1400);
  composer(p)->setPosition(AiComposerPosition::sideOverlay);
  p.actions().onAttachWidgetToAiChat(controller->currentDashboardWidgets()[0]);
  test::processPendingEvents();
  EXPECT_EQ(composer(p)->position(), AiComposerPosition::sideOverlay);  // an open panel keeps its mode
  auto* chat = sidePanel(p)->chat();
  ASSERT_EQ(composerChips(chat), 1);
  // The widget to attach is handed over through the notifier, and the chat takes it out when it
  // adds the chip. Left there, it could be attached a second time.
  EXPECT_FALSE(composer(p)->pendingWidgetAttachment());
  p.actions().onAttachWidgetToAiChat(controller->currentDashboardWidgets()[0]);
  test::processPendingEvents();
  EXPECT_EQ(composerChips(chat), 1);  // once per widget

  // The assistant changes the attached widget in place: the user is asked, as an update.
  const auto widgetTurn = [](const VadavuvWidgetSpecV2& spec, const char* callId) {
    // The scripted reply consists of a call of the dashboard tool with the given spec, followed by
    // the end of the stream. The call id differs from turn to turn, so each tool result belongs to
    // one call.
    test::FakeAssistantBackend::Turn turn;
    turn.body = test::FakeAssistantBackend::toolInstruction(kDashboardWidgetToolName, Json{{"vadavuv_widget", spec.toMap()}}, callId) +
                test::FakeAssistantBackend::done();
    return turn;
  };
  // The copy keeps the id "a", which is in the repository, so the user is asked about an update
  // and the widget is replaced: the count stays 1 and the title changes.
  auto changed = controller->currentDashboardWidgets()[0];
  changed.title = "a (with a trend)";
  assistantBackend.queueTurn(widgetTurn(changed, "c1"));
  chat->send("with a trend");
  // Tool results add up over the test, so the three waits expect 1, 2 and 3. Waiting until the
  // session is idle as well keeps the next message from being sent into a turn that is still
  // running.
  ASSERT_TRUE(test::pumpUntil([&] { return assistantBackend.toolResults().size() == 1 && !chat->session()->isBusy(); }));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].first);
  ASSERT_EQ(toolArguments.size(), 1u);
  ASSERT_EQ(controller->currentDashboardWidgets().size(), 1u);
  EXPECT_EQ(controller->currentDashboardWidgets()[0].title, "a (with a trend)");
  EXPECT_EQ(repository->getDashboardByName("default")->widgets[0].title, "a (with a trend)");

  // A refusal with feedback reaches the assistant, and nothing changes.
  answer = WidgetConfirmation{false, QString("too busy")};
  assistantBackend.queueTurn(widgetTurn(pageWidget("new", 0, 1), "c2"));
  chat->send("monthly calories");
  ASSERT_TRUE(test::pumpUntil([&] { return assistantBackend.toolResults().size() == 2 && !chat->session()->isBusy(); }));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_FALSE(asked[1].first);
  // Still 1 from the approved update: the refusal stops the call before the tool runs. The
  // assistant gets a tool result all the same, and it carries the user's words.
  EXPECT_EQ(toolArguments.size(), 1u);
  EXPECT_EQ(controller->currentDashboardWidgets().size(), 1u);
  EXPECT_NE(assistantBackend.toolResults()[1].body.dump().find("too busy"), std::string::npos);

  // Approved, a new widget is added to the selected dashboard and saved.
  answer = WidgetConfirmation{true, std::nullopt};
  // The refused widget was not stored, so the same id counts as new once more and this time the
  // approval adds it as the second widget.
  assistantBackend.queueTurn(widgetTurn(pageWidget("new", 0, 1), "c3"));
  chat->send("monthly calories");
  ASSERT_TRUE(test::pumpUntil([&] { return assistantBackend.toolResults().size() == 3 && !chat->session()->isBusy(); }));
  EXPECT_EQ(controller->currentDashboardWidgets().size(), 2u);
  EXPECT_EQ(repository->getDashboardByName("default")->widgets.size(), 2u);

  // "New conversation" lets the same widget be attached again.
  sidePanel(p)->startNewConversation();
  test::processPendingEvents();
  // The chat widget stays and its session gets an empty conversation. The rule of one attachment
  // per widget applies within a conversation, so the next attachment makes a chip again.
  EXPECT_TRUE(chat->session()->conversation()->messages.empty());
  p.actions().onAttachWidgetToAiChat(controller->currentDashboardWidgets()[0]);
  test::processPendingEvents();
  EXPECT_EQ(composerChips(chat), 1);
}

TEST_F(HomePageTest, TheWidgetToolRefusesWhatItCannotReadAndNamesTheDashboard) {
  store({pageWidget("a", 0, 0)});
  open(1200);
  // A version alone is no widget, so the tool reports an error in its result. The assistant can
  // read that answer, which an exception would not give it.
  Json bad = runDashboardWidgetTool(*controller, Json{{"vadavuv_widget", Json{{"version", 1}}}});
  EXPECT_EQ(bad["success"], false);
  EXPECT_EQ(bad["error"], "Failed to parse widget specification");
  // The spec is valid, but the named dashboard does not exist. The tool must fail here and not
  // fall back to the selected dashboard, which keeps its one widget.
  Json missing = runDashboardWidgetTool(
      *controller, Json{{"vadavuv_widget", pageWidget("n", 0, 0).toMap()}, {"dashboard_name", "nowhere"}});
  EXPECT_EQ(missing["success"], false);
  EXPECT_EQ(controller->currentDashboardWidgets().size(), 1u);
}

TEST_F(HomePageTest, WhatTheLoadLeftOutIsNoticedOnTheDesktopAndThePhoneForm) {
  for (const int width : {1200, 400}) {
    store({pageWidget("a", 0, 0)});
    // The stored dashboard is read back and only one field is spoiled: isPublic becomes the number
    // 3 where a boolean belongs. Everything else stays readable, so the widget must still load and
    // the notice must name just this field. store() at the top of the loop puts a good file back
    // for the second width.
    Json spoiled = repository->getDashboardByName("default")->toMap();
    spoiled["isPublic"] = 3;
    {
      // The inner block closes the file, which flushes it, before open() reads it. Without that
      // end of scope the page might load a file that is empty or cut off.
      QFile file(dir.path() + "/dashboards/22222222-0000-4000-8000-000000000001.json");
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(spoiled.dump()));
    }
    auto& p = open(width);
    EXPECT_EQ(controller->currentDashboardWidgets().size(), 1u) << width;
    ASSERT_TRUE(ui::VadavuvToaster::of(&p));
    const auto toast = test::shownToast(&p);
    ASSERT_TRUE(toast) << width;
    EXPECT_EQ(toast->title, "Dashboards");
    EXPECT_EQ(toast->message,
              "The dashboard \"default\" was loaded without what could not be read: the field \"isPublic\" (not true or "
              "false).");
    // A notice leaves the queue once it has been shown, so it does not come up a second time.
    EXPECT_TRUE(controller->notices().pending().empty());
  }
}

TEST_F(HomePageTest, TwoWidgetsOfOneIdInAFileAreTwoTilesAndEachGoesAlone) {
  store({pageWidget("a", 0, 0), pageWidget("a", 4, 0)});
  open(1200);
  const auto widgets = controller->currentDashboardWidgets();
  ASSERT_EQ(widgets.size(), 2u);
  // Both widgets were stored as "a". The load gives them different ids, because tiles, edits and
  // removals find a widget by its id and would otherwise hit both or the wrong one.
  EXPECT_NE(widgets[0].id, widgets[1].id);
  ASSERT_TRUE(grid());
  EXPECT_EQ(grid()->grid()->items().size(), 2u);
  controller->widgetEdits().removeWidget(widgets[0]);
  test::processPendingEvents();
  int shown = 0;
  // Only the canvas's direct children are looked at, so parts inside a tile are not counted. A
  // removed tile may still exist while it waits for deletion; it is hidden by then, and isHidden()
  // leaves it out.
  for (QWidget* child : grid()->grid()->canvas()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->objectName().startsWith("dashboardGridItem_") && !child->isHidden()) ++shown;
  }
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(grid()->grid()->tile(widgets[1].id));
}

TEST(HomePageDialogs, RevealingTheConfigurationUsesAnArgumentVector) {
  // The folder has a space in its name on purpose. Program and arguments are separate values, so
  // the plain path reaches xdg-open as one argument, without quoting. The D-Bus call takes a URI
  // instead, in which the space becomes %20.
  const auto withFile = revealInFileManagerCommands("/home/u/a b/dashboard.json", true, "/home/u/a b");
  ASSERT_EQ(withFile.size(), 2u);
  EXPECT_EQ(withFile[0].program, "dbus-send");
  EXPECT_TRUE(withFile[0].arguments.contains("array:string:file:///home/u/a%20b/dashboard.json"));
  EXPECT_EQ(withFile[1], (ProcessCommand{"xdg-open", {"/home/u/a b"}}));
  // With the flag false the file itself is not addressed, and opening its folder is the one
  // command left.
  EXPECT_EQ(revealInFileManagerCommands("/x/dashboard.json", false, "/x"),
            (std::vector<ProcessCommand>{{"xdg-open", {"/x"}}}));
}

}  // namespace
}  // namespace vadavuv::home

namespace vadavuv::home {
namespace {

// Adds a query with a single metric to a plain widget; the key is made from the id, so "a" gets
// "a-m". pageWidget() and the fixture can be used here because unnamed namespaces reopened in one
// source file are the same namespace.
VadavuvWidgetSpecV2 readingWidget(const QString& id, const QString& metric) {
  VadavuvWidgetSpecV2 spec = pageWidget(id, 0, 0);
  ui::AnalyticsQueryData query;
  ui::QueryMetric m;
  m.key = id + "-m";
  m.metric = metric;
  query.metrics.push_back(m);
  spec.data = query;
  return spec;
}

// A board of sleep widgets says it waits for nights while none is stored, on both forms; a
// board that reads anything else, or sleep once it is there, says nothing.
TEST_F(HomePageTest, ASleepBoardWithoutSleepDataSaysItWaitsForIt) {
  // The page's function captures this variable by reference, so changing it is enough for the next
  // page to see nights as stored.
  bool stored = false;
  hasSleepData = [&] { return stored; };
  store({readingWidget("a", "sleep.duration"), readingWidget("b", "sleep.score")});
  for (int width : {1600, 500}) {
    auto& p = open(width);
    EXPECT_TRUE(p.findChild<QLabel*>("sleepDataNotice")->isVisibleTo(&p)) << width;
  }
  stored = true;
  // Since C++17 the object expression is evaluated before the arguments of the call, so open() has
  // replaced the page by the time page.get() is read. Both sides therefore speak of the same page.
  EXPECT_FALSE(open(1600).findChild<QLabel*>("sleepDataNotice")->isVisibleTo(page.get()));
  stored = false;
  // One widget that reads something else is enough to keep the notice away, even with no sleep
  // data stored.
  store({readingWidget("a", "sleep.duration"), readingWidget("t", "training.distance")});
  EXPECT_FALSE(open(1600).findChild<QLabel*>("sleepDataNotice")->isVisibleTo(page.get()));
  // A widget without any query reads no sleep either, so a board of such widgets does not count as
  // a sleep board.
  EXPECT_FALSE(dashboardReadsOnlySleep({pageWidget("plain", 0, 0)}));
}

// An empty dashboard shows its "no widgets yet" state and buttons on the phone list too.
TEST_F(HomePageTest, AnEmptyDashboardShowsItsStateOnThePhoneList) {
  store({});
  auto& p = open(500);
  ASSERT_TRUE(shownView<MobileDashboardList>(p));
  auto* state = shownView<MobileDashboardList>(p)->findChild<ui::EmptyDashboardState*>();
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->isVisibleTo(&p));
  auto* add = state->findChild<QWidget*>("emptyStateAddWidget");
  ASSERT_TRUE(add);
  EXPECT_TRUE(add->isVisibleTo(&p));
}

// Pulling the phone list down from its top synchronises the integrations, with the spinner
// showing until they answer; a short pull, or one from further down, does nothing.
TEST_F(HomePageTest, PullingThePhoneListDownRefreshes) {
  // Keeps the completion callbacks, so a synchronisation stays open until the test calls one.
  // Their number is also the number of requests made so far.
  std::vector<std::function<void(std::optional<QString>)>> pending;
  syncIntegrations = [&](std::function<void(std::optional<QString>)> done) { pending.push_back(std::move(done)); };
  store({pageWidget("a", 0, 0)});
  auto& p = open(500);
  auto* list = shownView<MobileDashboardList>(p);
  ASSERT_TRUE(list);
  // Presses 20 px below the top of the viewport, moves by the given distance in one step and
  // releases. The events go to the viewport, which receives the mouse input of a scroll area.
  auto pull = [&](int distance) {
    QWidget* v = list->viewport();
    const QPointF from(v->width() / 2.0, 20), to(v->width() / 2.0, 20 + distance);
    QMouseEvent down(QEvent::MouseButtonPress, from, v->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, v->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, to, v->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v, &down);
    QApplication::sendEvent(v, &move);
    QApplication::sendEvent(v, &up);
  };
  // What the page asked for on opening is answered first.
  for (auto& done : std::exchange(pending, {})) done(std::nullopt);
  // Half the distance must start nothing. The loop above empties the list through std::exchange
  // before it calls anything, so a callback that asks for another synchronisation would not change
  // the vector being walked.
  pull(MobileDashboardList::kPullDistance / 2);
  EXPECT_TRUE(pending.empty());
  pull(MobileDashboardList::kPullDistance + 10);
  ASSERT_EQ(pending.size(), 1u);
  auto* spinner = list->viewport()->findChild<QWidget*>("pullToRefreshIndicator");
  ASSERT_TRUE(spinner);
  EXPECT_TRUE(spinner->isVisible());
  pull(MobileDashboardList::kPullDistance + 10);  // one at a time
  EXPECT_EQ(pending.size(), 1u);
  // The answer is an error. The spinner has to go all the same, or a failed synchronisation would
  // leave it turning.
  pending[0](QStringLiteral("offline"));
  EXPECT_FALSE(spinner->isVisible());
}

}  // namespace
}  // namespace vadavuv::home

namespace vadavuv::home {
namespace {

// Home's Readiness tile scores today from the stored nights; with nothing stored it still
// shows a score, on the desktop grid and the phone list alike.
TEST_F(HomePageTest, TheReadinessTileShowsTodaysScoreOnTheDesktopAndThePhone) {
  // Local to the test body, while the page is a member of the fixture and lives longer. The tiles
  // are built on these objects, so the page has to be taken down at the end of the test, before
  // they are destroyed.
  DashboardTestObjects objects;
  objects.readiness = std::make_shared<wellness::ReadinessDataSource>(
      [](const QDateTime&, const QDateTime&) { return std::vector<wellness::ReadinessSleep>{}; }, nullptr);
  contentObjects = &objects;
  store({pageWidget("r", 0, 0, WidgetView::readiness)});
  for (int width : {1600, 500}) {
    auto& p = open(width);
    auto* content = p.findChild<ReadinessWidgetContent*>();
    ASSERT_NE(content, nullptr) << width;
    // The score is loaded asynchronously, so the test waits for the loading state to end. What it
    // ended in is checked separately, which makes a failed load show up as a wrong state and not
    // as a timeout.
    ASSERT_TRUE(test::pumpUntil([&] { return content->state() != ReadinessWidgetContent::State::loading; })) << width;
    test::processPendingEvents();
    ASSERT_EQ(content->state(), ReadinessWidgetContent::State::content) << width;
    EXPECT_EQ(content->findChild<QLabel*>("readinessLevel")->text(), QStringLiteral("Reduced"));
    EXPECT_EQ(content->findChild<QLabel*>("readinessRecommendation")->text(),
              QStringLiteral("Easy or recovery session only. Avoid high intensity."));
    // With no nights stored, four factors have no value and are marked as missing. The level, the
    // recommendation and the limited-data mark still appear.
    EXPECT_EQ(content->findChildren<QLabel*>("readinessFactorMissing").size(), 4);
    EXPECT_NE(content->findChild<QLabel*>("readinessLimitedData"), nullptr);
    EXPECT_TRUE(content->isVisibleTo(&p)) << width;
  }
  // Destroys the page and its tiles while `objects` still exists, then clears the pointer so that
  // nothing refers to it after the test body ends.
  page.reset();
  contentObjects = nullptr;
}

}  // namespace
}  // namespace vadavuv::home

namespace vadavuv::home {
namespace {

// The copy composer floats beside its source on wide windows (one card at a time), closes itself
// when the window narrows below 900 px, and on a phone-sized window only marks its source: the
// phone list highlights that tile alone, which still takes touches.
// Hiding the docked composer and opening it again switches its face: the new one fades in and
// grows from 14 % about its bottom centre over 420 ms, the old one shrinks and fades over 340 ms,
// both standing on the bottom edge until the switch ends.
TEST_F(HomePageTest, TheDockedComposerSwitchesItsFacesAnimated) {
  // The switch is checked at its start and half-way: the animations move only when told.
  test::FrozenAnimationClock clock;
  store({pageWidget("a", 0, 0)});
  auto& p = open(1300);
  ASSERT_TRUE(docked(p));
  QWidget* body = docked(p)->parentWidget();
  // Null when there is no face, no effect, or an effect of another class, so the assertions on the
  // result cover all three.
  const auto effectOf = [](QWidget* face) { return face ? qobject_cast<ui::ScaleFadeEffect*>(face->graphicsEffect()) : nullptr; };
  ASSERT_TRUE(docked(p)->findChild<QWidget*>("expanded-ai-composer"));

  auto* hide = docked(p)->findChild<ui::VadavuvIconButton*>("ai_composer_hide_button");
  ASSERT_TRUE(hide);
  press(hide);
  EXPECT_TRUE(collapsed(p));
  ASSERT_TRUE(docked(p));
  ASSERT_TRUE(outgoingBar(p));
  QWidget* pill = docked(p)->findChild<QWidget*>("ai_composer_pill");
  ASSERT_TRUE(pill);
  EXPECT_TRUE(docked(p)->findChild<QWidget*>("collapsed-ai-composer"));
  EXPECT_TRUE(outgoingBar(p)->findChild<QWidget*>("expanded-ai-composer"));
  auto* creator = outgoingBar(p)->findChild<GenerateWidgetChatInterface*>();
  ASSERT_TRUE(creator);
  QWidget* leavingFace = creator->parentWidget();

  ASSERT_EQ(animation(p, "dockedComposerFaceIn")->state(), QAbstractAnimation::Running);
  ASSERT_EQ(animation(p, "dockedComposerFaceOut")->state(), QAbstractAnimation::Running);
  EXPECT_EQ(animation(p, "dockedComposerFaceIn")->duration(), 420);
  EXPECT_EQ(animation(p, "dockedComposerFaceOut")->duration(), 340);
  // The effect sits on the face inside each bar, not on the bar. That leaves the bar's own
  // geometry at full size while its face shrinks or grows.
  auto* incoming = effectOf(pill->parentWidget());
  auto* outgoing = effectOf(leavingFace);
  ASSERT_TRUE(incoming);
  ASSERT_TRUE(outgoing);
  EXPECT_DOUBLE_EQ(incoming->opacity(), 0.0);
  EXPECT_DOUBLE_EQ(incoming->scale(), 0.14);
  EXPECT_DOUBLE_EQ(outgoing->opacity(), 1.0);
  EXPECT_DOUBLE_EQ(outgoing->scale(), 1.0);
  // Both stand on the dashboard's bottom edge; only the new one takes input.
  EXPECT_EQ(docked(p)->geometry().bottom(), body->height() - 1);
  // QRect::bottom() is top + height - 1, so a bar that ends exactly at the edge of a body 800 px
  // high has its bottom at 799.
  EXPECT_EQ(outgoingBar(p)->geometry().bottom(), body->height() - 1);
  EXPECT_TRUE(outgoingBar(p)->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_FALSE(docked(p)->testAttribute(Qt::WA_TransparentForMouseEvents));

  // Half-way (170 ms): ease-out cubic in, ease-in cubic out.
  animation(p, "dockedComposerFaceIn")->setCurrentTime(170);
  animation(p, "dockedComposerFaceOut")->setCurrentTime(170);
  // Worked through: 170 of 420 ms leaves 0.595, cubed 0.211, so the new face has opacity 0.789 and
  // scale 0.14 + 0.86 x 0.789 = 0.819. For the old face 170 of 340 ms leaves 0.5, cubed 0.125, so
  // its opacity is 0.125 and its scale 0.2475.
  const double in = 1.0 - std::pow(1.0 - 170.0 / 420.0, 3);
  const double out = std::pow(1.0 - 170.0 / 340.0, 3);
  EXPECT_NEAR(incoming->opacity(), in, 1e-6);
  EXPECT_NEAR(incoming->scale(), 0.14 + 0.86 * in, 1e-6);
  EXPECT_NEAR(outgoing->opacity(), out, 1e-6);
  EXPECT_NEAR(outgoing->scale(), 0.14 + 0.86 * out, 1e-6);

  QPointer<QWidget> leaving = outgoingBar(p);
  test::finishAnimations(&p);
  // Once the animation ends, the old bar may be destroyed already or hidden and waiting for its
  // deferred delete; both are fine. After the posted deletes are delivered it has to be gone.
  EXPECT_FALSE(leaving && leaving->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(leaving);
  EXPECT_FALSE(outgoingBar(p));
  EXPECT_EQ(pill->parentWidget()->graphicsEffect(), nullptr);  // drawn as it is once in place
  // The pill: the assistant's accent, 20 px above the bottom edge, glowing in its colour.
  auto* button = qobject_cast<ui::VadavuvButton*>(pill);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->fillColor(), aiAccentColor(ui::currentTheme().isDark()));
  // The pill's lower edge is mapped into the body's coordinates. In a body 700 px high it would
  // lie at y 680, which leaves the 20 px.
  EXPECT_EQ(body->height() - pill->mapTo(body, QPoint(0, pill->height())).y(), 20);
  auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(pill->graphicsEffect());
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->offset(), QPointF(0, 10));
  EXPECT_EQ(glow->blurRadius(), 24);
  // QColor keeps the alpha value as an integer, so it is close to 0.24 but need not equal it.
  EXPECT_NEAR(glow->color().alphaF(), 0.24, 0.01);

  // The pill brings the docked face back the same way, and a second switch before the first
  // ends finishes the first at once.
  press(pill);
  EXPECT_FALSE(collapsed(p));
  ASSERT_TRUE(docked(p)->findChild<QWidget*>("expanded-ai-composer"));
  ASSERT_TRUE(outgoingBar(p));
  EXPECT_TRUE(outgoingBar(p)->findChild<QWidget*>("collapsed-ai-composer"));
  EXPECT_EQ(animation(p, "dockedComposerFaceIn")->state(), QAbstractAnimation::Running);
  // The clock stands still, so the first switch is surely unfinished at this press. Ending it at
  // once discards its leaving bar; without that, two outgoing bars would lie over the dashboard,
  // and the count below would be 2.
  press(docked(p)->findChild<ui::VadavuvIconButton*>("ai_composer_hide_button"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(p.findChildren<QWidget*>("outgoingAiOverlay").size(), 1);
  EXPECT_TRUE(docked(p)->findChild<QWidget*>("collapsed-ai-composer"));

  // Below 850 px neither face shows.
  p.resize(700, 800);
  test::processPendingEvents();
  test::processPendingEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(docked(p));
  EXPECT_FALSE(outgoingBar(p));
  EXPECT_TRUE(p.findChildren<QWidget*>("outgoingAiOverlay").isEmpty());
}

// The docked composer spans the dashboard it lies over, also after a switch to a dashboard of
// the other layout, whose view is laid out after the composer is placed: its field is never
// cut to a stub ("Describe wh") at 1,366 px.
TEST_F(HomePageTest, TheDockedComposerSpansTheDashboardAfterASwitch) {
  Dashboard grid;
  grid.name = "Grid";
  grid.id = "22222222-0000-4000-8000-000000000001";
  grid.layoutType = dashboard::DashboardLayoutType::grid;
  grid.widgets = {pageWidget("a", 0, 0), pageWidget("b", 4, 0)};
  Dashboard lanes;
  lanes.name = "Lanes";
  lanes.id = "22222222-0000-4000-8000-000000000002";
  lanes.layoutType = dashboard::DashboardLayoutType::lane;
  lanes.widgets = {pageWidget("c", 0, 0)};
  // store() writes a single dashboard, so the two needed here are built by hand and saved
  // together, each with its own id.
  repository->saveDashboards({grid, lanes});
  auto& p = open(1366);
  // An ASSERT inside a lambda leaves the lambda and not the test, so later rounds still run after
  // a failure. The text passed in tells which round it was.
  const auto expectSpans = [&](const char* when) {
    QWidget* bar = docked(p);
    ASSERT_TRUE(bar) << when;
    QWidget* view = shownView<DashboardGrid>(p) ? static_cast<QWidget*>(shownView<DashboardGrid>(p)) : shownView<HomeLaneDashboardView>(p);
    ASSERT_TRUE(view) << when;
    EXPECT_EQ(bar->width(), view->width()) << when;
    auto* creator = bar->findChild<GenerateWidgetChatInterface*>();
    ASSERT_TRUE(creator) << when;
    EXPECT_GE(creator->width(), 300) << "the composer's field is cut " << when;
  };
  test::processPendingEvents();
  expectSpans("at the start");
  for (const char* name : {"Lanes", "Grid", "Lanes"}) {
    controller->dashboards().switchTo(QString::fromLatin1(name));
    // The new view gets its layout after the composer has been placed. A second round of events
    // gives the composer time to follow before the widths are compared.
    test::processPendingEvents();
    test::processPendingEvents();
    expectSpans(name);
  }
}

TEST_F(HomePageTest, TheCopyComposerFloatsOnWideWindowsAndMarksItsSourceOnThePhone) {
  store({pageWidget("a", 0, 0), pageWidget("b", 4, 0)});
  auto& p = open(1300);
  OverlayManager* overlays = controller->overlayManager();
  // A copy of the list, so both widgets can still be passed to the actions after the page has
  // changed.
  const auto widgets = controller->currentDashboardWidgets();
  // The docked composer lies over the grid's bottom edge, which keeps its measured height free.
  test::processPendingEvents();
  ASSERT_TRUE(docked(p));
  EXPECT_GT(grid()->bottomPadding(), 0.0);
  // The grid's padding is taken from the bar's measured height, so the last row can be scrolled
  // clear of the composer. The int() matches the padding's type to the pixel height.
  EXPECT_EQ(docked(p)->height(), int(grid()->bottomPadding()));
  p.actions().onCopyWithAdditions(widgets[0]);
  ASSERT_TRUE(copyCard(p));
  ASSERT_TRUE(overlays->copyWithAdditionsState());
  EXPECT_EQ(overlays->copyWithAdditionsState()->widget.id, "a");
  // Without an anchor: 20 px from the top and right edges, 400 wide.
  const QRect card = copyCard(p)->card()->geometry();
  EXPECT_EQ(card.width(), 400);
  EXPECT_EQ(card.top(), 20);
  // QRect::right() is left + width - 1, hence the + 1. In a window 1,300 px wide the card covers x
  // 880 to 1279 and ends 20 px from the edge.
  EXPECT_EQ(card.right() + 1, p.width() - 20);
  EXPECT_TRUE(copyCard(p)->findChild<CopyWithAdditionsChatInterface*>());
  // The docked composer slides down out of the way, takes no input, and leaves no padding.
  ASSERT_TRUE(docked(p));
  ASSERT_EQ(animation(p, "dockedComposerSlide")->state(), QAbstractAnimation::Running);
  EXPECT_EQ(animation(p, "dockedComposerSlide")->duration(), 340);
  test::finishAnimations(&p);
  QWidget* body = docked(p)->parentWidget();
  // The bar's top equals the body's height, so it lies entirely below the visible part. The bar
  // still exists, which is why it can slide back without being rebuilt.
  EXPECT_EQ(docked(p)->geometry().top(), body->height());
  EXPECT_TRUE(docked(p)->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(grid()->bottomPadding(), 0.0);
  p.actions().onCopyWithAdditions(widgets[1]);
  test::processPendingEvents();
  int shown = 0;
  // The first card may still exist while it waits for its deletion, so the visible ones are
  // counted and not all of them.
  for (auto* overlay : p.findChildren<BaseAiChatOverlay*>()) shown += overlay->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(overlays->copyWithAdditionsState()->widget.id, "b");
  // 880 px is too narrow for the card (900) but wide enough for the docked composer (850). The
  // card closes and clears the overlay state, and the composer remains.
  p.resize(880, 800);
  test::processPendingEvents();
  test::processPendingEvents();
  EXPECT_FALSE(copyCard(p));
  EXPECT_FALSE(overlays->copyWithAdditionsState());
  // Closed, the composer slides back over the dashboard's bottom edge.
  test::finishAnimations(&p);
  ASSERT_TRUE(docked(p));
  EXPECT_EQ(docked(p)->geometry().bottom(), docked(p)->parentWidget()->height() - 1);
  EXPECT_FALSE(docked(p)->testAttribute(Qt::WA_TransparentForMouseEvents));

  // Between 850 and 900 px no card shows, so the docked composer stays where it is.
  p.actions().onCopyWithAdditions(widgets[0]);
  // The request is recorded even though no card can be shown. The composer must go by the card,
  // not by this state, or it would slide away and leave nothing in its place.
  ASSERT_TRUE(overlays->copyWithAdditionsState());
  EXPECT_FALSE(copyCard(p));
  test::finishAnimations(&p);
  ASSERT_TRUE(docked(p));
  EXPECT_FALSE(docked(p)->testAttribute(Qt::WA_TransparentForMouseEvents));
  controller->overlayManager()->hideCopyWithAdditionsOverlay();

  p.resize(600, 800);
  test::processPendingEvents();
  auto* list = shownView<MobileDashboardList>(p);
  ASSERT_TRUE(list);
  p.actions().onCopyWithAdditions(widgets[1]);
  EXPECT_FALSE(copyCard(p));
  ASSERT_TRUE(overlays->copyWithAdditionsState());
  test::finishAnimations(list);
  ASSERT_TRUE(list->copySourceHighlight("b"));
  EXPECT_TRUE(list->copySourceHighlight("b")->isVisible());
  EXPECT_TRUE(list->copySourceHighlight("b")->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Either no highlight was ever made for "a" or it is hidden; the left side of the && keeps a
  // null pointer from being followed.
  EXPECT_FALSE(list->copySourceHighlight("a") && list->copySourceHighlight("a")->isVisible());
  controller->overlayManager()->hideCopyWithAdditionsOverlay();
  test::finishAnimations(list);
  EXPECT_FALSE(list->copySourceHighlight("b")->isVisible());
}

// The creator card ("Create Widget with AI") sits top right over a scrim; a tap on the scrim
// closes it, and a closing controller takes the cards with it.
TEST_F(HomePageTest, TheCreatorCardClosesFromItsScrimAndWithTheController) {
  store({pageWidget("a", 0, 0)}, dashboard::DashboardLayoutType::lane);
  auto& p = open(1300);
  OverlayManager* overlays = controller->overlayManager();
  ASSERT_TRUE(p.findChild<HomeComposerCards*>());
  p.findChild<HomeComposerCards*>()->showCreatorCard(0, 0);
  ASSERT_TRUE(creatorCard(p));
  auto* title = creatorCard(p)->findChild<QLabel*>("aiChatOverlayTitle");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "Create Widget with AI");
  EXPECT_TRUE(creatorCard(p)->findChild<GenerateWidgetChatInterface*>());
  // The overlay widget covers the window and its inner card stands at the top right, so the point
  // 5, 5 hits the scrim. The variable hides the press() helper in this test.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), creatorCard(p)->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(creatorCard(p), &press);
  test::processPendingEvents();
  EXPECT_FALSE(creatorCard(p));

  p.actions().onCopyWithAdditions(controller->currentDashboardWidgets()[0]);
  ASSERT_TRUE(copyCard(p));
  // No events are run afterwards: the card has to be out of sight when onClose() returns. The
  // overlay manager still exists then, since its disposed flag is read on the last line.
  controller->onClose();
  EXPECT_FALSE(copyCard(p));
  EXPECT_TRUE(overlays->isDisposed());
}

// A sent prompt starts the arc round the composer; it runs its 2,400 ms whatever the answer
// and ends at once. A trigger while no request runs shows nothing.
TEST_F(HomePageTest, ASentPromptRunsTheSweepingBorderForItsBurst) {
  store({pageWidget("a", 0, 0)});
  auto& p = open(1200);
  ASSERT_TRUE(docked(p));
  auto* creator = docked(p)->findChild<GenerateWidgetChatInterface*>();
  ASSERT_TRUE(creator);
  ui::components::AiSweepBorderBurst* burst = creator->findChild<ui::components::AiSweepBorderBurst*>();
  ASSERT_TRUE(burst);
  // No prompt has been sent, so the trigger must have no effect. The same object becomes visible
  // through submit() two lines further on.
  burst->trigger();
  EXPECT_FALSE(burst->isVisible());
  creator->submit("monthly calories");
  EXPECT_TRUE(burst->isVisible());
  EXPECT_EQ(burst->sweep()->duration(), ui::components::AiSweepBorderBurst::kSweepMs);
  // In Qt a loop count of -1 repeats without end, so the sweep does not stop by itself; the single
  // burst timer ends it.
  EXPECT_EQ(burst->sweep()->loopCount(), -1);
  auto* burstTimer = burst->findChild<QTimer*>("burstTimer");
  ASSERT_TRUE(burstTimer);
  ASSERT_TRUE(burstTimer->isActive());
  EXPECT_EQ(burstTimer->interval(), ui::components::AiSweepBorderBurst::kBurstMs);
  // 750 ms must be the middle of a sweep. At an even pace a sweep then takes 1,500 ms, and the
  // 2,400 ms burst covers 1.6 of them, so it ends part-way through the second.
  burst->sweep()->setCurrentTime(750);
  EXPECT_DOUBLE_EQ(burst->progress(), 0.5);
  // Fires the timer directly, which spares the test the wait, and the arc has to vanish without
  // fading.
  test::fireTimers(burst);
  EXPECT_FALSE(burst->isVisible());
}

}  // namespace
}  // namespace vadavuv::home
