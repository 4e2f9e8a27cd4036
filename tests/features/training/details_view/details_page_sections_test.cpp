/*
 * Opens a real details page over a stored multi-sport session and checks how its graph, map, tag
 * menu, linked plan, elevation profile and biomechanics section behave together. The fixture saves
 * the session and builds the tag and planning stores, and openPage() hands them to the page
 * together with callbacks that write down what the page asked for. What a test changes in the
 * fixture's graph factory has to be set before openPage(), which copies it. A rebuilt or closed
 * widget is destroyed through deferred deletes, so tests flush those before checking that it has
 * gone. The theme and the open hooks are global, so tests put them back for the ones that follow.
 */
#include <gtest/gtest.h>

#include "data/vadavuv_database.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/training/screens/components/session_page_actions.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/details_view/session_biomechanics_section.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/screens/components/elevation_profile_graph.h"
#include "features/training/screens/components/linked_planned_session_widget.h"
#include "features/training/screens/components/graph/session_sample_graph_section.h"
#include "features/training/screens/components/map/map_controls.h"
#include "features/training/screens/components/map/training_session_map.h"
#include "features/training/screens/components/graph/training_graph_full_screen_dialog.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "support/toast_reading.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace vadavuv::training {
namespace {

// One object answers for all three planning repositories and forms a single chain: the session is
// linked to plan "p", and "p" uses template "t". The page can follow it from session to template
// name without a planning database.
struct OneLink : planning::AbstractSessionLinkRepository,
                 planning::AbstractPlannedTrainingSessionRepository,
                 planning::AbstractTrainingSessionTemplateRepository {
  // Set in SetUp(), once the session is built; until then no real session has a link.
  QString sessionId;
  std::vector<planning::SessionLink> getLinksForTrainingSession(const QString& id) override {
    // Any other id gets an empty list, so a page asking with the wrong session id would show no
    // linked plan.
    if (id != sessionId) return {};
    return {{"l", "p", id, planning::SessionLinkType::manual, QDateTime::currentDateTimeUtc(), std::nullopt}};
  }
  // Ignores the id it is given, unlike getLinksForTrainingSession(), so it can't show whether the
  // right session was asked for.
  std::optional<QString> getLinkedPlannedSession(const QString&) override { return QStringLiteral("p"); }
  bool deleteSessionLink(const QString&) override { return true; }
  // Not used by the page.
  bool createSessionLink(const planning::SessionLink&) override { return false; }
  bool isPlannedSessionLinked(const QString&) override { return false; }
  bool isTrainingSessionLinked(const QString&) override { return false; }
  std::optional<QString> getLinkedTrainingSession(const QString&) override { return std::nullopt; }
  std::vector<planning::SessionLink> getLinksForPlannedSession(const QString&) override { return {}; }
  std::vector<planning::PlannedTrainingSession> getPlannedSessions() override {
    // The ids have to agree across the three answers: "p" is the plan named in the link and "t" is
    // the template returned by getTemplates().
    return {{"p", "t", QDateTime(QDate(2024, 5, 4), QTime(8, 0))}};
  }
  std::vector<planning::TrainingSessionTemplate> getTemplates() override {
    // The block's heading shows this name in upper case, as "PLANNED SESSION: BRICK BUILDER".
    return {{"t", "Brick builder", planning::WorkoutType::xTrain, QDateTime()}};
  }
};

// The stored brick session on its page, with the planning stores and the tag tables.
class DetailsPageSectionsTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    // The base class goes first because the database used below comes from it.
    fixtures::TrainingStorageTest::SetUp();
    session = fixtures::multiSportSession();
    // Device ids are cleared both here and in the device list before saving, so the session is
    // stored with devices that carry no id. Both lines rely on the fixture session having a device
    // and a device list.
    session.device->id.reset();
    for (auto& d : *session.sessionDevices) d.device.id.reset();
    saveTrainingSession(*db_, services())(session, SaveTrainingSessionOptions{true, false});
    tags = std::make_shared<DatabaseSessionTagStore>(*db_);
    planning = std::make_shared<OneLink>();
    // The link store answers only for this id, so it must match the session the tests open.
    planning->sessionId = session.id;
  }
  void TearDown() override {
    // Both hooks are static and would otherwise still answer menus and dialogs opened by a later
    // test. They are cleared before the base class takes its storage down.
    ui::setContextMenuOpenHookForTesting(nullptr);
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    fixtures::TrainingStorageTest::TearDown();
  }
  // Returns a page that is already shown, so isVisible() means something, and that has had its
  // first events processed. The session is passed straight in, so a test can show a changed copy
  // that was never saved. The callbacks capture the fixture, so the page must not outlive the
  // test.
  std::unique_ptr<TrainingSessionDetails> openPage(const TrainingSession& shown) {
    TrainingSessionDetailsServices services{settings_, {}, tags, std::make_shared<Uuid>()};
    // The same object fills all three slots, as it implements each of the repositories.
    services.planning = PlanningSources{planning, planning, planning};
    // Copied here: setting graph.make after this call would not reach the page.
    services.templateGraph = graph;
    // Only the name is kept; no route is stored.
    services.routes.saveRoute = [this](const TrainingSession&, const QString& name) { savedRoutes << name; };
    // The assign dialog as the page meets it: asked for the session, it stores (or not) and says so.
    services.assignTags = [this](QWidget*, const QString& id, const QDateTime& start, std::function<void()> onSaved) {
      // The request is recorded whether or not the save goes through, so a test can tell "never
      // asked" from "asked, then cancelled". assignStores is read at the time of the call and may
      // still be changed after the page is open.
      assignRequests.push_back({id, start});
      if (assignStores && onSaved) onSaved();
    };
    auto page = std::make_unique<TrainingSessionDetails>(shown, services);
    page->resize(1200, 900);
    page->show();
    QCoreApplication::processEvents();
    return page;
  }
  std::shared_ptr<DatabaseSessionTagStore> tags;
  std::shared_ptr<OneLink> planning;
  TrainingSession session;
  QStringList savedRoutes;
  TemplateGraphFactory graph;
  std::vector<std::pair<QString, QDateTime>> assignRequests;
  bool assignStores = true;
};

// No event loop runs in these tests, and a plain sendPostedEvents() then leaves deferred deletes
// in the queue, so they are sent by their own type. Handling one round can post more events, for
// instance when a rebuild replaces widgets, hence the few repeats.
void settleDetailsPage() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Looks the section up afresh on each call, because a rebuild may have replaced the one found
// earlier. Returns null when the page has no graph section.
GraphSettingsNotifier* pageGraphSettings(const TrainingSessionDetails& page) {
  auto* section = page.findChild<SessionSampleGraphSection*>();
  return section ? section->settings() : nullptr;
}

// Everything the body is rebuilt on.
struct BodyRebuild {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
  // Only sets the rebuild off; the test itself settles the page afterwards.
  std::function<void(TrainingSessionDetails&)> run;
};

class GraphSettingsAcrossRebuilds : public DetailsPageSectionsTest, public ::testing::WithParamInterface<BodyRebuild> {};

// Changes a threshold line, a hidden series, the heart rate zones and the multiple graphs switch,
// rebuilds the body, then reads all four back from the section that is there afterwards.
TEST_P(GraphSettingsAcrossRebuilds, StayWithThePage) {
  auto page = openPage(session);
  settleDetailsPage();
  GraphSettingsNotifier* settings = pageGraphSettings(*page);
  ASSERT_NE(settings, nullptr);
  ThresholdLine line;
  line.id = QStringLiteral("1700000000000");
  line.label = QStringLiteral("FTP");
  line.value = 250;
  line.variable = QStringLiteral("hr");
  settings->addThresholdLine(line);
  const QStringList visible = settings->visibleMetrics();
  // With two or more visible series, hiding the last one still leaves something on the graph.
  ASSERT_GE(visible.size(), 2);
  settings->toggleVariable(visible.back());
  settings->toggleHRZones(true);
  settings->setUseMultipleGraphs(true);
  // Taken after the toggle, so it holds the series hidden from the start as well as the one just
  // hidden.
  const QStringList hidden = settings->unselectedMetrics();

  // A QPointer turns null when its widget is destroyed, which a raw pointer could not show.
  QPointer<QWidget> body = page->findChild<QWidget*>(QStringLiteral("detailsBody"));
  GetParam().run(*page);
  settleDetailsPage();
  // Without this check a trigger that rebuilt nothing would pass, since the untouched settings
  // would of course still be there.
  ASSERT_TRUE(body.isNull()) << "the body was not rebuilt";
  // Fetched again rather than reusing `settings`, which may have gone with the old section.
  GraphSettingsNotifier* after = pageGraphSettings(*page);
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->thresholdLines().size(), 1u);
  EXPECT_EQ(after->thresholdLines()[0].label, "FTP");
  EXPECT_EQ(after->unselectedMetrics(), hidden);
  EXPECT_TRUE(after->showHRZones());
  EXPECT_TRUE(after->useMultipleGraphs());
}

// Three separate ways into a rebuild: a theme change, saving the route through its dialog, and
// setting the controller's current session again. Each runs as its own test, named after the
// entry.
INSTANTIATE_TEST_SUITE_P(
    DetailsPage, GraphSettingsAcrossRebuilds,
    ::testing::Values(
        BodyRebuild{"ThemeSwitch",
                    [](TrainingSessionDetails&) {
                      // The mode is flipped and flipped back, so the theme ends as it began for
                      // later tests while the page still sees changes.
                      const bool dark = ui::ThemeController::instance().isDarkMode();
                      ui::ThemeController::instance().setDarkMode(!dark);
                      ui::ThemeController::instance().setDarkMode(dark);
                    }},
        BodyRebuild{"SaveAsMyRoute",
                    [](TrainingSessionDetails& page) {
                      // Installed before the click, because the click is what opens the dialog. A
                      // dialog with no "Save Route" button is rejected instead of being left open.
                      ui::VadavuvDialog::setOpenHookForTesting([](QDialog* dialog) {
                        for (QAbstractButton* b : qobject_cast<ui::VadavuvDialog*>(dialog)->actionButtons())
                          if (b->text() == "Save Route") return b->click();
                        dialog->reject();
                      });
                      auto* save = page.findChild<QAbstractButton*>(QStringLiteral("saveAsRouteButton"));
                      ASSERT_NE(save, nullptr);
                      save->click();
                    }},
        BodyRebuild{"SaveOver",
                    [](TrainingSessionDetails& page) { page.controller()->setSession(page.controller()->session()); }}),
    [](const ::testing::TestParamInfo<BodyRebuild>& info) { return std::string(info.param.name); });

// A variable the graph hides at first, shown on the page, is in the full-screen graph too and
// still on the page after it closes.
TEST_F(DetailsPageSectionsTest, TheFullScreenGraphKeepsASeriesAddedOnThePage) {
  auto page = openPage(session);
  settleDetailsPage();
  auto* section = page->findChild<SessionSampleGraphSection*>();
  ASSERT_NE(section, nullptr);
  GraphSettingsNotifier* settings = section->settings();
  const QStringList hiddenAtFirst = settings->unselectedMetrics();
  // The test needs a series that starts hidden; without one there would be nothing to add.
  ASSERT_FALSE(hiddenAtFirst.isEmpty());
  const QString added = hiddenAtFirst.front();
  settings->toggleVariable(added);
  ASSERT_TRUE(settings->visibleMetrics().contains(added));

  section->showGraphFullScreen();
  // The dialog is found and later accepted from here, so showGraphFullScreen() has to return while
  // the dialog is still open.
  auto* dialog = page->window()->findChild<TrainingGraphFullScreenDialog*>();
  ASSERT_NE(dialog, nullptr);
  settleDetailsPage();
  // Checked once with the dialog open and once after it closes, because opening it or closing it
  // could each drop the series from the page's own settings.
  EXPECT_TRUE(settings->visibleMetrics().contains(added)) << "the full-screen graph dropped " << added.toStdString();
  dialog->accept();
  settleDetailsPage();
  EXPECT_TRUE(settings->visibleMetrics().contains(added)) << "the page lost " << added.toStdString();
}

TEST_F(DetailsPageSectionsTest, TagMenuListsTagTypesUnderTheButtonAndAssignsAtTheSessionStart) {
  tags::AbstractTag type;
  type.id = QStringLiteral("type-1");
  type.tagTypeCode = QStringLiteral("race");
  type.customName = QStringLiteral("Race");
  type.integration = QStringLiteral("vadavuv");
  // Not a colour that can be read, so the menu item has to fall back to the opaque blue 0xFF3B82F6
  // expected below.
  type.color = QStringLiteral("not a colour");
  tags->insertAbstractTag(type);

  auto page = openPage(session);
  auto* actions = page->actions();
  ASSERT_NE(actions, nullptr);
  auto* button = actions->findChild<ui::VadavuvIconButton*>(QStringLiteral("tagOptionsButton"));
  ASSERT_NE(button, nullptr);
  const auto items = actions->tagMenuItems();
  // The fixed "Tag session" entry comes first, followed by one entry for the single stored tag
  // type.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].label, "Tag session");
  EXPECT_EQ(items[1].label, "Race");
  EXPECT_EQ(items[1].iconColor, QColor::fromRgba(0xFF3B82F6));
  const auto anchor = actions->tagMenuAnchor(items.size());
  ASSERT_TRUE(anchor);
  // The menu starts at the button's lower edge: the point (0, height) of the button, mapped to
  // window coordinates.
  EXPECT_EQ(anchor->top(), button->mapTo(page->window(), QPoint(0, button->height())).y());
  EXPECT_EQ(anchor->height(), 96);
  EXPECT_EQ(anchor->width(), button->width());

  // Plays the reader's part: picks "Race" and closes the menu. It must be in place before the
  // click that opens the menu.
  ui::setContextMenuOpenHookForTesting([](QWidget* w) {
    auto* menu = qobject_cast<QMenu*>(w);
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) {
      if (a->text() == "Race") a->trigger();
    }
    menu->close();
  });
  button->click();
  // Read straight from the table, so the check covers what was stored and not only what the page
  // reports. std::get throws if a column comes back as another type.
  const auto rows = db_->select(QStringLiteral("SELECT abstract_tag_id, start_time, end_time, session_id FROM tags"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<QString>(*rows[0].find(u"abstract_tag_id")), "type-1");
  EXPECT_EQ(std::get<qint64>(*rows[0].find(u"start_time")), fixtures::kFixtureStartSeconds);
  // Start and end are the same second: the tag marks the session's start, not its whole length.
  EXPECT_EQ(std::get<qint64>(*rows[0].find(u"end_time")), fixtures::kFixtureStartSeconds);
}

// "Tag session" opens the assign dialog for the session at its start; only a save toasts.
TEST_F(DetailsPageSectionsTest, TagSessionOpensTheAssignDialogAndToastsOnlyWhenItSaved) {
  // The same steps run twice, differing only in whether the dialog reports a save. Each round
  // opens its own page, so the first round's toast can't be taken for one in the second.
  for (const bool stores : {true, false}) {
    SCOPED_TRACE(stores ? "saved" : "cancelled");
    assignStores = stores;
    // Requests pile up in the fixture, and the size check below expects just this round's.
    assignRequests.clear();
    auto page = openPage(session);
    // The toaster is installed on this page, which is also where shownToast() looks.
    ui::VadavuvToaster::install(page.get());
    ui::setContextMenuOpenHookForTesting([](QWidget* w) {
      auto* menu = qobject_cast<QMenu*>(w);
      ASSERT_NE(menu, nullptr);
      ASSERT_FALSE(menu->actions().isEmpty());
      EXPECT_EQ(menu->actions().front()->text(), "Tag session");
      menu->actions().front()->trigger();
      menu->close();
    });
    page->actions()->findChild<ui::VadavuvIconButton*>(QStringLiteral("tagOptionsButton"))->click();
    settleDetailsPage();
    // The dialog is asked for in both rounds; only what follows it differs.
    ASSERT_EQ(assignRequests.size(), 1u);
    EXPECT_EQ(assignRequests[0].first, session.id);
    EXPECT_EQ(assignRequests[0].second, session.startTime.toQDateTime());
    const auto toast = test::shownToast(page.get());
    // No toast reads as an empty string, so one comparison covers both rounds.
    const QString shown = toast ? toast->title + " | " + toast->message : QString();
    EXPECT_EQ(shown, stores ? QStringLiteral("Success | Tags assigned") : QString());
  }
}

TEST_F(DetailsPageSectionsTest, TheTemplateBlockDrawsThePlansStepsWithTheGraphItIsGiven) {
  std::vector<int> drawn;
  // Notes how many steps it was given and takes on the height it was handed, so the page's choice
  // of both can be checked on the stub. `drawn` is declared before the page and therefore outlives
  // it.
  graph.make = [&](const std::vector<planning::WorkoutStep>& steps, int height, QWidget* parent) -> QWidget* {
    drawn.push_back(static_cast<int>(steps.size()));
    auto* w = new QLabel(QStringLiteral("graph"), parent);
    w->setObjectName(QStringLiteral("templateGraphStub"));
    w->setFixedHeight(height);
    return w;
  };
  auto page = openPage(session);
  auto* link = page->findChild<LinkedPlannedSessionWidget*>();
  ASSERT_NE(link, nullptr);
  // The graph is made on demand: opening the page alone must not call the factory.
  EXPECT_TRUE(drawn.empty()) << "the graph was drawn before it was asked for";
  link->toggleTemplateGraph();
  ASSERT_TRUE(page->controller()->templateToShow());
  auto* block = page->findChild<QWidget*>(QStringLiteral("plannedSessionBlock"));
  ASSERT_NE(block, nullptr);
  auto* shown = block->findChild<QLabel*>(QStringLiteral("templateGraphStub"));
  ASSERT_NE(shown, nullptr);
  // The stub fixed itself to the height it received, so 400 is the value the page passed in.
  EXPECT_EQ(shown->height(), 400);
  // Showing the block once must draw once; a second entry would mean the graph was built again.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn.front(), static_cast<int>(page->controller()->templateToShow()->structure.size()));
}

TEST_F(DetailsPageSectionsTest, LinkedPlanShowsItsTemplateBlockOnRequestAndTheProfileMovesTheCurrentTime) {
  auto page = openPage(session);
  auto* block = page->findChild<QWidget*>(QStringLiteral("plannedSessionBlock"));
  ASSERT_NE(block, nullptr);
  // The block exists from the start but stays hidden until the link widget's toggle is used, and
  // the same toggle hides it again.
  EXPECT_FALSE(block->isVisible());
  auto* link = page->findChild<LinkedPlannedSessionWidget*>();
  ASSERT_NE(link, nullptr);
  auto* linkCard = link->findChild<QWidget*>(QStringLiteral("linkedPlannedSessionCard"));
  ASSERT_TRUE(linkCard && !linkCard->isHidden());
  link->toggleTemplateGraph();
  ASSERT_TRUE(page->controller()->templateToShow());
  EXPECT_TRUE(block->isVisible());
  auto* heading = block->findChild<QLabel*>(QStringLiteral("plannedSessionHeading"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text(), "PLANNED SESSION: BRICK BUILDER");
  link->toggleTemplateGraph();
  EXPECT_FALSE(page->controller()->templateToShow());
  EXPECT_FALSE(block->isVisible());

  auto* profile = page->findChild<ElevationProfileGraph*>();
  ASSERT_NE(profile, nullptr);
  // A move with no button pressed, halfway across the profile, so it falls well inside the graph
  // whatever width the layout gave it.
  QMouseEvent move(QEvent::MouseMove, QPointF(profile->width() / 2.0, 60), QPointF(), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // sendEvent() delivers at once, so the controller can be checked on the next line without
  // processing events.
  QCoreApplication::sendEvent(profile, &move);
  EXPECT_TRUE(page->controller()->currentTime());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(profile, &leave);
  EXPECT_FALSE(page->controller()->currentTime());
}

TEST_F(DetailsPageSectionsTest, TheHeaderMapFollowsTheHoverTimeAndSharesTheSelectionWithTheGraph) {
  // A session without positions gets no header or map, so everything below depends on this.
  ASSERT_TRUE(session.hasPositionSamples());
  auto page = openPage(session);
  TrainingSessionMap* map = page->sessionMap();
  ASSERT_NE(map, nullptr);
  auto* header = page->findChild<QWidget*>(QStringLiteral("sessionHeader"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->height(), 400);
  EXPECT_EQ(map->height(), 400);
  auto* profile = header->findChild<ElevationProfileGraph*>();
  ASSERT_NE(profile, nullptr);
  // QRect::bottom() is top + height - 1, so 399 is the last pixel row of a 400 pixel header: the
  // profile sits on its lower edge.
  EXPECT_EQ(profile->geometry().bottom(), 399);
  EXPECT_TRUE(map->mapView()->lineLayer(TrainingSessionMap::trackLayer));

  // A time of the session puts the current-time marker and the position dot on the map.
  const Lap& lap = session.sessions.front().laps.front();
  ASSERT_FALSE(lap.positionSamples.isEmpty());
  const auto& second = *(lap.positionSamples.begin() + 1);
  // Uses the exact time of a stored sample, so the marker can be compared with that sample's own
  // coordinates.
  page->controller()->updateCurrentTime(lap.positionSamples.timeOf(second));
  const auto* marker = map->mapView()->markerLayer(TrainingSessionMap::currentTimeLayer);
  ASSERT_TRUE(marker && marker->size() == 1);
  EXPECT_EQ(marker->front().position, (ui::GeoPoint{second.value.lat, second.value.lng}));
  EXPECT_TRUE(map->mapView()->markerLayer(TrainingSessionMap::positionLayer));
  // An empty time takes the marker away rather than leaving it at its last place.
  page->controller()->updateCurrentTime(std::nullopt);
  EXPECT_FALSE(map->mapView()->markerLayer(TrainingSessionMap::currentTimeLayer));

  // One selection for the page: a range chosen on the graph shows on the map.
  auto* graph = page->findChild<SessionSampleGraphSection*>();
  ASSERT_NE(graph, nullptr);
  // These compare pointers: graph and map must hold the page's own notifier, not one with equal
  // contents.
  EXPECT_EQ(graph->selection(), page->selection());
  EXPECT_EQ(map->selection(), page->selection());
  // The range goes through the notifier's start, update and end, and the map has to draw it
  // without being told directly.
  page->selection()->startSelection(lap.startTime);
  page->selection()->updateSelection(lap.endTime);
  page->selection()->endSelection();
  EXPECT_TRUE(map->mapView()->lineLayer(TrainingSessionMap::selectionLayer));

  // The full-screen map opens over the page and its own control closes it.
  auto* zoomControls = map->findChild<ZoomControls*>(QStringLiteral("mapZoomControls"));
  ASSERT_TRUE(zoomControls && zoomControls->fullScreen());
  zoomControls->fullScreen()->button()->click();
  auto* dialog = page->window()->findChild<QDialog*>(QStringLiteral("fullScreenMapDialog"));
  ASSERT_NE(dialog, nullptr);
  auto* bigMap = dialog->findChild<TrainingSessionMap*>();
  ASSERT_NE(bigMap, nullptr);
  EXPECT_EQ(bigMap->selection(), page->selection());
  // Closing may delete the dialog, so it is watched through a QPointer; the last check accepts
  // either a deleted or a hidden dialog.
  QPointer<QDialog> guard(dialog);
  auto* bigZoomControls = bigMap->findChild<ZoomControls*>(QStringLiteral("mapZoomControls"));
  ASSERT_TRUE(bigZoomControls && bigZoomControls->fullScreen());
  bigZoomControls->fullScreen()->button()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_F(DetailsPageSectionsTest, ASessionWithoutPositionsHasNoMapHeader) {
  // A copy with the positions of each lap emptied; it differs from the stored session in nothing
  // else.
  TrainingSession indoor = session;
  for (auto& sub : indoor.sessions)
    for (auto& lap : sub.laps) lap.positionSamples = PositionSeries{};
  auto page = openPage(indoor);
  EXPECT_EQ(page->sessionMap(), nullptr);
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("sessionHeader")), nullptr);
}

TEST_F(DetailsPageSectionsTest, BiomechanicsOnlyForARunWithRunningDynamicsAndSamples) {
  TrainingSession run = session;
  run.type = QStringLiteral("running");
  run.sessions.resize(1);
  // One ground contact sample per lap, at the lap's start, is enough to give the section content.
  for (auto& lap : run.sessions[0].laps) lap.runningGroundContactTimeSamples.insert(lap.startTime, 230);
  auto page = openPage(run);
  auto* section = page->findChild<SessionBiomechanicsSection*>();
  ASSERT_NE(section, nullptr);
  EXPECT_FALSE(section->isEmpty());

  // Keeps the run's samples and changes only the type, so the sport alone decides that the section
  // is missing.
  TrainingSession swim = run;
  swim.type = QStringLiteral("swim");
  // The page is a temporary, destroyed at the end of this statement; the pointer is compared with
  // null and never followed.
  EXPECT_EQ(openPage(swim)->findChild<SessionBiomechanicsSection*>(), nullptr);
}

TEST_F(DetailsPageSectionsTest, AThemeSwitchBuildsTheSectionsAgainWhereTheReaderWas) {
  // Starts from a known mode, so that switching to light below is a real change.
  ui::ThemeController::instance().setDarkMode(true);
  auto page = openPage(session);
  QPointer<QWidget> before = page->findChild<QWidget*>(QStringLiteral("detailsBody"));
  ASSERT_FALSE(before.isNull());
  // A scroll bar limits its value to its maximum, so a shorter page could never reach 300.
  ASSERT_GT(page->verticalScrollBar()->maximum(), 300);
  page->verticalScrollBar()->setValue(300);
  ui::ThemeController::instance().setDarkMode(false);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(before.isNull());
  EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("detailsBody")), nullptr);
  // The new body has to be laid out and the old offset restored, or the reader would be thrown
  // back to the top.
  EXPECT_EQ(page->verticalScrollBar()->value(), 300);
  // The controller is shared by the whole process, so the theme is not left light for later tests.
  ui::ThemeController::instance().setDarkMode(true);
}

TEST_F(DetailsPageSectionsTest, TheControllerGoesWithThePage) {
  auto page = openPage(session);
  QPointer<TrainingSessionDetailsController> controller(page->controller());
  // No events are processed after this, so the controller has to be destroyed along with the page
  // and not by a later deferred delete.
  page.reset();
  EXPECT_TRUE(controller.isNull());
}

}  // namespace
}  // namespace vadavuv::training
