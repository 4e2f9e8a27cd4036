// Saved views, the list/grid switch and the assistant panel of the metrics page, on the real
// views file and preferences, with the page offscreen at desktop and phone widths.
#include <gtest/gtest.h>
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include <QApplication>
#include <QVBoxLayout>
#include <QMouseEvent>

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QAbstractAnimation>

#include <algorithm>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVariantAnimation>

#include "core/domain_reader.h"
#include "core/vadavuv_metric_query.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/metrics/screens/add_widget_to_dashboard_content.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_explorer_page.h"
#include "features/metrics/screens/saved_views/saved_views_repository.h"
#include "platform/settings_preferences_store.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vadavuv::metrics {
namespace {

// The controller's clock reads this moment while the fixture's repository reads 60 seconds later,
// so a stored 12:01:00 can only have been stamped by the repository.
const QDateTime kViewsNow(QDate(2026, 3, 20), QTime(12, 0));

// The variable key is derived from the graph id ("g1" gives "g1_s"), so two graphs in one view
// never share a key as long as their ids differ.
GraphConfiguration viewGraph(const QString& id, qint64 position) {
  GraphConfiguration g;
  g.id = id;
  g.position = position;
  ui::VadavuvVariable v;
  v.key = id + QStringLiteral("_s");
  v.metric = QStringLiteral("training.distance");
  g.metrics = {v};
  return g;
}

class MetricsPageViewsTest : public ::testing::Test {
 protected:
  // Reads preferences and views at the moment of the call, so a test that swaps either one must do
  // so first. Two controllers built this way share both stores, which is how a restart is played
  // out.
  std::unique_ptr<MetricsPageController> makeController() {
    MetricsPageServices services;
    // With no domain readers the graphs have no stored data behind them; these tests look only at
    // views, layout and panels.
    services.engine = std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{}, nullptr);
    services.runQueriesAsync = false;
    services.now = [] { return kViewsNow; };
    services.preferences = preferences;
    services.savedViews = views;
    return std::make_unique<MetricsPageController>(std::move(services));
  }
  // The hook is static and outlives the test object. Left in place it would answer dialogs opened
  // by later tests, and a lambda that captured a test's locals by reference would be left pointing
  // at dead ones.
  void TearDown() override { ui::VadavuvDialog::setOpenHookForTesting(nullptr); }

  // Must stay declared before views: members are initialised in declaration order, and the
  // repository's initialiser calls dir.path(). Destruction runs in reverse, so the folder is
  // removed after the fixture lets go of the repository.
  QTemporaryDir dir;
  std::shared_ptr<platform::InMemoryPreferencesStore> preferences = std::make_shared<platform::InMemoryPreferencesStore>();
  std::shared_ptr<FileSavedViewsRepository> views =
      std::make_shared<FileSavedViewsRepository>(dir.path(), [] { return kViewsNow.addSecs(60); });
};

TEST_F(MetricsPageViewsTest, TheViewsFileKeepsNamesOrderAndTimes) {
  // This first load has to come before the file is opened below: on an empty folder it is the step
  // that leaves a file holding an empty list.
  EXPECT_TRUE(views->loadSavedViews().empty());
  QFile file(views->filePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("[]"));
  file.close();
  // One second after the epoch, far from either clock, so a time that was kept and a time that was
  // stamped anew can't be confused.
  const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(1000);
  views->saveSavedView(SavedView{QStringLiteral("a"), {viewGraph(QStringLiteral("g"), 0)}, {}, std::nullopt, t0, t0});
  views->saveSavedView(SavedView{QStringLiteral("b"), {}, {}, std::nullopt, t0, t0});
  // Passes t0 as the update time too, yet the value read back is the repository's clock: updating
  // overwrites updatedAt, and keeps createdAt and the place in the list.
  views->updateSavedView(SavedView{QStringLiteral("a"), {}, {}, std::nullopt, t0, t0});
  // A second repository on the same folder has nothing in memory from the first, so what it
  // returns must have come from the file.
  FileSavedViewsRepository again(dir.path());
  const auto read = again.loadSavedViews();
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, QStringLiteral("a"));  // kept its place
  EXPECT_EQ(read[0].createdAt, t0);
  EXPECT_EQ(read[0].updatedAt, kViewsNow.addSecs(60));
  EXPECT_FALSE(read[1].timeRange.has_value());
  views->saveSavedView(SavedView{QStringLiteral("a"), {}, {}, std::nullopt, t0, t0});
  EXPECT_EQ(views->loadSavedViews().back().name, QStringLiteral("a"));  // saved again: moved to the end
}

TEST_F(MetricsPageViewsTest, AnUnreadableViewsFileListsEmptyAndIsKeptAsideBeforeTheNextSave) {
  QDir().mkpath(dir.path());
  QFile file(views->filePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Well-formed JSON, but an object instead of a list, so the load is refused for its shape and
  // not for its syntax.
  file.write("{\"name\":\"x\"}");
  file.close();
  EXPECT_TRUE(views->loadSavedViews().empty());
  EXPECT_EQ(views->problem(), QStringLiteral("saved_views.json could not be read: it does not hold a list. It is kept as it is."));
  views->saveSavedView(SavedView{QStringLiteral("n"), {}, {}, std::nullopt, kViewsNow, kViewsNow});
  // The set-aside copy carries a varying suffix, hence the wildcard. Exactly one match means the
  // single save made a single copy.
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("saved_views.json.unreadable-*")}).size(), 1);
}

// The page's controls as a user finds them: by name, the one that shows (a rebuilt row's old
// ones are on their way out).
QWidget* shown(QWidget& page, const char* name) {
  for (QWidget* w : page.findChildren<QWidget*>(QString::fromLatin1(name))) {
    // isVisibleTo asks whether the widget would show if the page did, so a hidden ancestor below
    // the page counts as hidden, but the state of the page's own window does not matter.
    if (w->isVisibleTo(&page)) return w;
  }
  // Null is an answer as well as a failure: tests compare against it to show that a control is
  // absent.
  return nullptr;
}
// Gives null both when nothing of that name shows and when the widget is no QAbstractButton, so
// clicking the result directly requires that the control is known to be showing.
QAbstractButton* button(QWidget& page, const char* name) { return qobject_cast<QAbstractButton*>(shown(page, name)); }
// A press and release in the middle of the widget.
void press(QWidget* w) {
  // A fatal assertion leaves only this helper. The calling test is marked failed but carries on,
  // so what follows a press must cope with nothing having been pressed.
  ASSERT_NE(w, nullptr);
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // In a release event the left button is the cause but is no longer held, so the set of held
  // buttons is empty, unlike in the press above.
  QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  QApplication::sendEvent(w, &up);
}

// The page says, where its views would be, why it has none.
TEST_F(MetricsPageViewsTest, ThePageNamesAnUnreadableViewsFileWhereItsViewsWouldBe) {
  QDir().mkpath(dir.path());
  QFile file(views->filePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The brackets balance, so only the depth is at fault: 100 levels against the limit of 64 that
  // the notice quotes.
  file.write(QByteArray(100, '[') + QByteArray(100, ']'));
  file.close();
  auto owned = makeController();
  owned->initialize();
  // The empty deleter makes the page a borrower: the unique_ptr remains the owner. It is declared
  // before the page, so the controller is destroyed after it.
  MetricsExplorerPage page(std::shared_ptr<MetricsPageController>(owned.get(), [](MetricsPageController*) {}), nullptr);
  page.resize(1600, 1000);
  page.show();
  test::processPendingEvents();
  auto* notice = page.findChild<QLabel*>(QStringLiteral("metricsSavedViewsProblem"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(),
            QStringLiteral("saved_views.json could not be read: nested deeper than 64 levels. It is kept as it is."));
  EXPECT_EQ(shown(page, "metricsViewPicker"), nullptr);
}

TEST_F(MetricsPageViewsTest, TheControllerSavesLoadsUpdatesAndDeletesViews) {
  auto controller = makeController();
  controller->initialize();
  controller->setGraphs({viewGraph(QStringLiteral("g1"), 0), viewGraph(QStringLiteral("g2"), 1)});
  // The name is trimmed before it is judged, so three blanks count as no name and nothing is
  // stored.
  EXPECT_FALSE(controller->saveCurrentView(QStringLiteral("   ")));
  EXPECT_TRUE(controller->savedViews().empty());
  ASSERT_TRUE(controller->saveCurrentView(QStringLiteral(" Week ")));
  ASSERT_EQ(controller->savedViews().size(), 1u);
  EXPECT_EQ(controller->savedViews()[0].name, QStringLiteral("Week"));
  // Saving adds to the list without selecting; it takes a load to make a view the selected one.
  EXPECT_FALSE(controller->selectedSavedView().has_value());

  // Brings the page to three graphs, so that finding two after the load proves the view replaced
  // the graphs and was not merged into them.
  controller->addGraph();
  controller->loadSavedView(controller->savedViews()[0]);
  ASSERT_EQ(controller->graphs().size(), 2u);
  EXPECT_NE(controller->graphs()[0].id, QStringLiteral("g1"));  // fresh ids
  EXPECT_EQ(controller->graphs()[1].position, 1);
  ASSERT_TRUE(controller->selectedSavedView().has_value());

  controller->addGraph();
  // The update takes its graphs from the page, not from the view passed in: two loaded plus one
  // added gives the three checked next.
  ASSERT_TRUE(controller->updateSavedView(*controller->selectedSavedView()));
  EXPECT_EQ(controller->savedViews()[0].graphs.size(), 3u);
  // The selection carries the time stamped by the repository, so it was refreshed after the write
  // and is not the copy from before it.
  EXPECT_EQ(controller->selectedSavedView()->updatedAt, kViewsNow.addSecs(60));

  ASSERT_TRUE(controller->deleteSavedView(*controller->selectedSavedView()));
  EXPECT_TRUE(controller->savedViews().empty());
  EXPECT_FALSE(controller->selectedSavedView().has_value());
  controller->closeFrameControllers();
}

TEST_F(MetricsPageViewsTest, AFailedSaveIsReportedAndNotCalledSaved) {
  // A file where the folder should be: nothing can be written there.
  const QString blocked = dir.path() + QStringLiteral("/blocked");
  QFile block(blocked);
  ASSERT_TRUE(block.open(QIODevice::WriteOnly));
  block.close();
  // The path runs through a plain file, so the folder can't be created. The repository is replaced
  // before makeController(), which hands the current pointer to the controller.
  views = std::make_shared<FileSavedViewsRepository>(blocked + QStringLiteral("/inner"));
  auto controller = makeController();
  QString error;
  EXPECT_FALSE(controller->saveCurrentView(QStringLiteral("v"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(controller->savedViews().empty());
  controller->closeFrameControllers();
}

TEST_F(MetricsPageViewsTest, TheLayoutChoiceIsKeptAcrossARestart) {
  {
    // The inner scope destroys this controller, so the choice can reach the next one only through
    // the shared preferences.
    auto controller = makeController();
    controller->initialize();
    EXPECT_EQ(controller->layoutMode(), GraphLayoutMode::list);
    controller->toggleLayoutMode();
  }
  EXPECT_EQ(preferences->getString(QStringLiteral("beta-metrics_layout_mode")), QStringLiteral("GraphLayoutMode.grid"));
  auto controller = makeController();
  controller->initialize();
  EXPECT_EQ(controller->layoutMode(), GraphLayoutMode::grid);
  // The mode is grid at this point, so ending on list shows that unknown text falls back to the
  // default and does not just leave the current mode alone.
  preferences->setString(QStringLiteral("beta-metrics_layout_mode"), QStringLiteral("sideways"));
  controller->initialize();
  EXPECT_EQ(controller->layoutMode(), GraphLayoutMode::list);
}

class MetricsPageScreenTest : public MetricsPageViewsTest, public ::testing::WithParamInterface<int> {};

TEST_P(MetricsPageScreenTest, TheActionRowSavesViewsSwitchesLayoutAndOpensTheAssistant) {
  // The fade and the panel's slide are checked while they run: they move only when told.
  test::FrozenAnimationClock clock;
  // Follows the page's narrow layout: 1400 takes the desktop branches of this test and 500 the
  // phone ones.
  const bool phone = GetParam() < 850;
  auto owned = makeController();
  auto* controller = owned.get();
  auto chats = std::make_shared<assistant::AgentChatSessionStore>(assistant::AgentChatServices{});
  controller->setGraphs({viewGraph(QStringLiteral("g1"), 0), viewGraph(QStringLiteral("g2"), 1)});
  MetricsExplorerPage page(std::shared_ptr<MetricsPageController>(controller, [](MetricsPageController*) {}), chats);
  page.resize(GetParam(), 900);
  page.show();
  test::processPendingEvents();
  EXPECT_EQ(shown(page, "metricsViewPicker"), nullptr);  // no views yet
  EXPECT_EQ(shown(page, "metricsUpdateView"), nullptr);
  ASSERT_NE(shown(page, "metricsSaveView"), nullptr);
  // One comparison covers both widths: the switch must be missing on a phone and present
  // otherwise.
  EXPECT_EQ(shown(page, "metricsLayoutSwitch") == nullptr, phone);

  // "Save View" with blanks only stays open; with a name it saves and the picker appears.
  int opened = 0;
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* d) {
    auto* dialog = qobject_cast<ui::VadavuvDialog*>(d);
    auto* field = d->findChild<ui::VadavuvDenseTextField*>(QStringLiteral("viewName"));
    // A failed assertion in here returns from the lambda only, so opened stays 0 and the check
    // after the press fails as well.
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("  "));
    dialog->chooseAction(1);
    EXPECT_TRUE(d->isVisible());
    field->setText(QStringLiteral("Two graphs"));
    dialog->chooseAction(1);
    ++opened;
  });
  press(shown(page, "metricsSaveView"));
  test::processPendingEvents();
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(controller->savedViews().size(), 1u);
  auto* viewPicker = qobject_cast<ui::VadavuvDropdownButton*>(shown(page, "metricsViewPicker"));
  ASSERT_NE(viewPicker, nullptr);
  EXPECT_EQ(shown(page, "metricsDeleteView"), nullptr);  // nothing selected yet

  // The only saved view answers to index 1, not 0, as the selection checked below shows.
  viewPicker->setCurrentIndex(1);
  viewPicker->choose(1);
  test::processPendingEvents();
  ASSERT_TRUE(controller->selectedSavedView().has_value());
  EXPECT_NE(shown(page, "metricsUpdateView"), nullptr);
  EXPECT_NE(shown(page, "metricsDeleteView"), nullptr);

  if (!phone) {
    // The list's still fades out over the grid, then goes (driven here to its end).
    button(page, "metricsLayoutSwitch")->click();
    test::processPendingEvents();  // the switch's queued toggle, then the frames' queued sync
    auto* fade = page.findChild<QVariantAnimation*>("metricsLayoutFade");
    ASSERT_NE(fade, nullptr);
    ASSERT_EQ(fade->state(), QAbstractAnimation::Running);
    EXPECT_EQ(fade->duration(), 300);
    auto* still = page.findChild<QLabel*>("metricsLayoutFadeStill");
    ASSERT_NE(still, nullptr);
    // Halfway through the 300 ms. The opacity is only bounded strictly between 0 and 1, so the
    // check does not depend on the easing curve.
    fade->setCurrentTime(150);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(still->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_GT(effect->opacity(), 0.0);
    EXPECT_LT(effect->opacity(), 1.0);
    fade->setCurrentTime(300);
    test::processPendingEvents();
    // Qt holds back deleteLater() requests when events are processed outside a running event loop,
    // so they are delivered explicitly before the still is looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page.findChild<QLabel*>("metricsLayoutFadeStill"), nullptr);
    EXPECT_EQ(controller->layoutMode(), GraphLayoutMode::grid);
    // Side by side: the two frames share a row.
    const auto frames = page.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->y(), frames[1]->y());
    EXPECT_LT(frames[0]->x(), frames[1]->x());
  }

  // The panel runs open to 720 px with the chat laid out at full width, and shut again.
  QWidget* chatPanel = page.findChild<QWidget*>("metricsChatPanel");
  ASSERT_NE(chatPanel, nullptr);
  ASSERT_NE(button(page, "metricsAssistant"), nullptr);
  auto* slide = page.findChild<QVariantAnimation*>("metricsChatSlide");
  ASSERT_NE(slide, nullptr);
  button(page, "metricsAssistant")->click();
  // Checked without processing events first: the click itself starts the slide, whereas the layout
  // switch goes through a queued toggle.
  ASSERT_EQ(slide->state(), QAbstractAnimation::Running);
  EXPECT_EQ(slide->duration(), 300);
  slide->setCurrentTime(150);
  EXPECT_TRUE(chatPanel->isVisible());
  EXPECT_GT(chatPanel->width(), 0);
  EXPECT_LT(chatPanel->width(), 720);
  auto* chat = chatPanel->findChild<assistant::AgentChatApp*>();
  ASSERT_NE(chat, nullptr);
  slide->setCurrentTime(300);
  test::processPendingEvents();
  // On a phone the panel covers the page, never wider than it, and closes by its own button.
  const int open = phone ? std::min(720, page.width()) : 720;
  EXPECT_EQ(page.width(), GetParam());
  EXPECT_EQ(chatPanel->width(), open);
  // The chat is 36 px narrower than the open panel: 684 at a page width of 1400, and 464 at 500,
  // where the panel is 500 wide.
  EXPECT_EQ(chat->width(), open - 36);
  auto* close = chatPanel->findChild<QWidget*>("metricsChatClose");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->isVisible(), phone);
  if (phone) {
    // QRect::right() is left + width - 1, hence the -1 here. The next check maps a point one past
    // the button's edge and so compares with the full width.
    EXPECT_LE(chatPanel->geometry().right(), page.width() - 1);
    EXPECT_LE(close->mapTo(&page, QPoint(close->width(), 0)).x(), page.width());
    static_cast<ui::VadavuvIconButton*>(close)->click();
    // The controller's state changes with the click, while the panel is hidden only once the slide
    // has reached its end.
    EXPECT_FALSE(controller->isChatOpen());
    slide->setCurrentTime(300);
    EXPECT_FALSE(chatPanel->isVisible());
    // Opens the panel again so that both widths reach the toggle below with it open; otherwise
    // that click would open it on a phone and close it on a desktop.
    button(page, "metricsAssistant")->click();
    slide->setCurrentTime(300);
  }
  button(page, "metricsAssistant")->click();
  ASSERT_EQ(slide->state(), QAbstractAnimation::Running);
  slide->setCurrentTime(150);
  EXPECT_TRUE(chatPanel->isVisible());
  slide->setCurrentTime(300);
  EXPECT_FALSE(chatPanel->isVisible());
  // Opened again, the same chat comes back.
  button(page, "metricsAssistant")->click();
  slide->setCurrentTime(300);
  // Compares pointers, so closing the panel must hide the chat and not destroy and rebuild it.
  EXPECT_EQ(chatPanel->findChild<assistant::AgentChatApp*>(), chat);
  button(page, "metricsAssistant")->click();
  slide->setCurrentTime(300);
  test::processPendingEvents();

  // Replaces the earlier hook, which looks for a name field, before the delete dialog opens.
  // Action 1 is the confirming one here too.
  ui::VadavuvDialog::setOpenHookForTesting([](QDialog* d) { qobject_cast<ui::VadavuvDialog*>(d)->chooseAction(1); });
  press(shown(page, "metricsDeleteView"));
  test::processPendingEvents();
  EXPECT_TRUE(controller->savedViews().empty());
  EXPECT_EQ(shown(page, "metricsViewPicker"), nullptr);
  controller->closeFrameControllers();
}

INSTANTIATE_TEST_SUITE_P(Widths, MetricsPageScreenTest, ::testing::Values(1400, 500));

TEST(AddWidgetToDashboardContentTest, AddsToTheFirstOrChosenDashboardAndCancelAddsNothing) {
  Json widget = Json::object();
  widget["id"] = "w";
  // Shared by all three contents below, so an entry wrongly added by the cancelled one would show
  // up as a third name.
  std::vector<QString> added;
  const auto onAdd = [&](const Json& w, const QString& name) {
    EXPECT_EQ(w, widget);
    added.push_back(name);
  };
  AddWidgetToDashboardContent untouched(widget, onAdd, {QStringLiteral("Main"), QStringLiteral("Other")});
  EXPECT_EQ(untouched.selectedDashboard(), QStringLiteral("Main"));
  untouched.add();
  AddWidgetToDashboardContent chosen(widget, onAdd, {QStringLiteral("Main"), QStringLiteral("Other")});
  chosen.choose(QStringLiteral("Other"));
  chosen.add();
  AddWidgetToDashboardContent cancelled(widget, onAdd, {QStringLiteral("Main")});
  cancelled.cancel();
  EXPECT_EQ(added, (std::vector<QString>{QStringLiteral("Main"), QStringLiteral("Other")}));

  // A metric with an unknown name still gets its chip, which is why two are expected.
  VadavuvMetricChipList chips({QStringLiteral("sleep.score"), QStringLiteral("nothing.known")});
  const auto list = chips.findChildren<VadavuvMetricChip*>();
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0]->metric(), QStringLiteral("sleep.score"));
  EXPECT_TRUE(VadavuvMetricChipList({}).findChildren<VadavuvMetricChip*>().isEmpty());
}

// "Add" answers a real press of the mouse (it is wired by its clicked signal), and stands
// disabled while there is no dashboard to add to.
TEST(AddWidgetToDashboardContentTest, ThePressedAddButtonAddsAndIsDisabledWithoutDashboards) {
  Json widget = Json::object();
  widget["id"] = "w";
  struct Case {
    QStringList dashboards;
    bool enabled;
    std::vector<QString> added;
  };
  // The second case sends the same press with no dashboards. Qt widgets ignore mouse input while
  // disabled, so nothing may be added.
  const Case cases[] = {{{QStringLiteral("Main")}, true, {QStringLiteral("Main")}}, {{}, false, {}}};
  for (const Case& c : cases) {
    std::vector<QString> added;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Adding it to the layout gives the content to the window, which deletes it at the end of each
    // round. The callback refers to added, which is declared before the window and therefore
    // outlives it.
    auto* content = new AddWidgetToDashboardContent(
        widget, [&](const Json&, const QString& name) { added.push_back(name); }, c.dashboards);
    layout->addWidget(content);
    window.resize(500, 300);
    window.show();
    test::processPendingEvents();
    auto* add = content->findChild<ui::VadavuvButton*>(QStringLiteral("addToDashboard"));
    ASSERT_NE(add, nullptr);
    // The number of dashboards is printed on failure to tell which of the two cases broke.
    EXPECT_EQ(add->isEnabled(), c.enabled) << c.dashboards.size();
    const QPointF at(add->width() / 2.0, add->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, add->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, add->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(add, &down);
    QApplication::sendEvent(add, &up);
    test::processPendingEvents();
    EXPECT_EQ(added, c.added) << c.dashboards.size();
  }
}

}  // namespace
}  // namespace vadavuv::metrics
