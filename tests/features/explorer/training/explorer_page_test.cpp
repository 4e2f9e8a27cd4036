/*
 * Builds the whole explorer page over the fakes, finds its parts by object name or type, and
 * checks what shows after rows are picked, panes hovered, menus opened or the language changed. A
 * picked row reaches the workbench only when a timer fires, and its data only when the load's
 * events have run, so tests call fireTimers() and then processPendingEvents() before looking. Menu
 * entries are made from a row, the page's state and a set of callbacks, and tests run their onTap
 * directly. The last test swaps the fake queries for stored sessions and the real query engine.
 */
#include "features/explorer/training/session_explorer_page.h"

#include "core/metric_availability.h"
#include "core/queryable_metrics_provider.h"
#include "core/vadavuv_metric_query.h"
#include "explorer_fakes.h"
#include "features/explorer/training/explorer_workbench_widget.h"
#include "features/explorer/training/session_context_menu.h"
#include "common_components/widgets/column_chip/column_chip.h"
#include "features/explorer/training/workbench_section.h"
#include "features/training/screens/components/graph/graph_hover_position.h"
#include "features/tags/query_tag_source.h"
#include "features/training/data/training_domain_reader.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "support/training_storage_fixture.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_map_widget.h"

#include "features/training/screens/components/graph/graph_time_span_listener.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"
#include "features/training/data/queries/session_script_source.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace vadavuv::explorer {
namespace {

using fakes::sessionRow;

QStringList labels(const std::vector<ui::VadavuvMenuItem>& items) {
  QStringList out;
  for (const auto& i : items) out << i.label;
  return out;
}

// Returns a pointer into the given list, or null when no label matches, so the list must outlive
// the use of the result. Labels are compared as shown, so the text to look for depends on the
// language in effect.
const ui::VadavuvMenuItem* find(const std::vector<ui::VadavuvMenuItem>& items, const QString& label) {
  for (const auto& i : items)
    if (i.label == label) return &i;
  return nullptr;
}

// The explorer's parts, found as the user meets them.
ui::VadavuvDataTableWithColumnSelector* sessionsTable(const QWidget& explorer) {
  return explorer.findChild<ui::VadavuvDataTableWithColumnSelector*>(QStringLiteral("explorerTable"));
}

// A row's check, as a click on it reports.
void pick(const QWidget& explorer, const char* id) {
  // This toggles: a second pick of the same id takes the check off again.
  sessionsTable(explorer)->table()->config().onToggleRowSelection(QString::fromLatin1(id));
}

QString resultsText(const QWidget& explorer) {
  return explorer.findChild<QLabel*>(QStringLiteral("explorerResults"))->text();
}

WorkbenchSection* workbenchSection(const QWidget& explorer) { return explorer.findChild<WorkbenchSection*>(); }

training::TrainingMultiSessionGraphProvider* graphProvider(const QWidget& explorer) {
  return explorer.findChild<training::TrainingMultiSessionGraphProvider*>();
}

class ExplorerPageTest : public ::testing::Test {
 protected:
  // Runs the pending events before returning, so the first load is in and a test has to set its
  // rows before this call. The callbacks capture the fixture, which outlives a page held in a test
  // body.
  std::unique_ptr<SessionExplorerPageWithDrawer> makePage(MyRoutesTabBuilder routes = {}) {
    SessionExplorerServices services;
    services.runQuery = queries.runner();
    services.loadWorkbench = workbench.loader();
    services.tags = tags;
    services.deleteSession = [this](const QString& id) { deleted << id; };
    services.now = [] { return QDateTime(QDate(2024, 5, 4), QTime(12, 0)); };
    SessionContextMenuServices menu;
    menu.tags = tags;
    // confirm is read when the question is asked, so a test can change the answer between two
    // taps. It starts as a refusal.
    menu.confirmDelete = [this](QWidget*) { return confirm; };
    menu.confirmBatchAdd = [this](QWidget*, int count, const QString& message) {
      asked << QStringLiteral("%1: %2").arg(count).arg(message);
      return confirm;
    };
    auto page = std::make_unique<SessionExplorerPageWithDrawer>(std::move(services), std::move(menu), tabs,
                                                                std::move(routes));
    page->resize(1400, 900);
    test::processPendingEvents();
    return page;
  }
  // For tests that make menu entries themselves. The answers are the same as in makePage(), but
  // asked receives the bare count without the message.
  SessionContextMenuServices menuServices() {
    SessionContextMenuServices menu;
    menu.tags = tags;
    menu.confirmDelete = [this](QWidget*) { return confirm; };
    menu.confirmBatchAdd = [this](QWidget*, int count, const QString&) {
      asked << QString::number(count);
      return confirm;
    };
    return menu;
  }

  fakes::FakeQueries queries;
  fakes::FakeWorkbench workbench;
  std::shared_ptr<fakes::FakeTagStore> tags = std::make_shared<fakes::FakeTagStore>();
  std::shared_ptr<ExplorerTabController> tabs = std::make_shared<ExplorerTabController>();
  QStringList deleted;
  QStringList asked;
  bool confirm = false;
};

TEST_F(ExplorerPageTest, ABurstOfSelectionsSyncsTheWorkbenchOnceAndAnEmptySelectionClearsIt) {
  queries.rows = {sessionRow("a", 300), sessionRow("b", 200), sessionRow("c", 100)};
  auto page = makePage();
  auto* wb = page->workbench();
  EXPECT_EQ(resultsText(*wb), "3 results");
  EXPECT_FALSE(workbenchSection(*wb)->isVisibleTo(page.get()));
  // Picking alone loads nothing. The timer collects the three picks, and firing it sends all of
  // them in one call.
  for (const char* id : {"a", "b", "c"}) pick(*wb, id);
  EXPECT_TRUE(workbench.calls.empty());
  test::fireTimers(wb);
  test::processPendingEvents();
  ASSERT_EQ(workbench.calls.size(), 1u);
  EXPECT_EQ(workbench.calls[0], (QStringList{"a", "b", "c"}));
  EXPECT_TRUE(workbenchSection(*wb)->isVisibleTo(page.get()));
  EXPECT_EQ(sessionsTable(*wb)->table()->config().selectedRowIds.size(), 3u);

  // A session added from the menu is not selected: the next sync takes it off again.
  page->state()->workbench().add("z");
  test::processPendingEvents();
  // Picking "c" a second time deselects it, so the sync aims at "a" and "b" and both "z" and "c"
  // have to go.
  pick(*wb, "c");
  test::fireTimers(wb);
  test::processPendingEvents();
  EXPECT_FALSE(page->state()->workbench().contains("z"));
  EXPECT_FALSE(page->state()->workbench().contains("c"));

  // With the last two rows deselected there is nothing to load, so the empty workbench is checked
  // without running the pending events first.
  pick(*wb, "a");
  pick(*wb, "b");
  test::fireTimers(wb);
  EXPECT_TRUE(page->state()->workbench().sessions().empty());
  EXPECT_FALSE(workbenchSection(*wb)->isVisibleTo(page.get()));
}

// Rows deselected while their workbench load runs stay off the workbench when it ends.
TEST_F(ExplorerPageTest, ADeselectionDuringTheWorkbenchLoadKeepsThatSessionOff) {
  queries.rows = {sessionRow("a", 300), sessionRow("b", 200)};
  auto page = makePage();
  auto* wb = page->workbench();
  workbench.hold = true;
  pick(*wb, "a");
  pick(*wb, "b");
  test::fireTimers(wb);
  test::processPendingEvents();
  ASSERT_EQ(workbench.calls.size(), 1u);
  // The second sync runs while the load of "a" and "b" is still held. The late answer carries both
  // records, but only "b" may land.
  pick(*wb, "a");
  test::fireTimers(wb);
  workbench.release();
  test::processPendingEvents();
  EXPECT_FALSE(page->state()->workbench().contains("a"));
  EXPECT_TRUE(page->state()->workbench().contains("b"));

  // Everything deselected while a load runs: the workbench stays empty and hidden.
  pick(*wb, "a");
  test::fireTimers(wb);
  test::processPendingEvents();
  // "b" is on the workbench from the earlier release, while "a" is being loaded again under hold.
  // This sync therefore has to remove one session and also drop the coming answer for the other.
  pick(*wb, "a");
  pick(*wb, "b");
  test::fireTimers(wb);
  workbench.release();
  test::processPendingEvents();
  EXPECT_TRUE(page->state()->workbench().sessions().empty());
  EXPECT_FALSE(workbenchSection(*wb)->isVisibleTo(page.get()));
}

TEST_F(ExplorerPageTest, TheSidebarsEditorsFitItsCardOnAWideWindow) {
  auto page = makePage();
  // The page is really shown because isVisible() on the scroll bar is false for anything in an
  // unshown window, which would make that check pass without meaning.
  page->show();
  test::processPendingEvents();
  auto* card = page->findChild<QWidget*>(QStringLiteral("explorerSidebar"));
  ASSERT_NE(card, nullptr);
  auto* scroll = card->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  for (const char* name : {"filterInput", "explorerTimeRange", "explorerAddColumn"}) {
    auto* w = card->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(w, nullptr) << name;
    // Maps the editor's right edge into the card's coordinates. An edge beyond the card's width
    // would be cut off or force sideways scrolling.
    EXPECT_LE(w->mapTo(card, QPoint(w->width(), 0)).x(), card->width()) << name;
  }
}

TEST_F(ExplorerPageTest, TheResultCountStaysSubduedAcrossAThemeSwitch) {
  // Starting dark makes both passes of the loop real switches, first to light and then back. A
  // label that kept the colour it was built with would fail in the first pass.
  ui::ThemeController::instance().setDarkMode(true);
  auto page = makePage();
  auto* results = page->findChild<QLabel*>(QStringLiteral("explorerResults"));
  ASSERT_NE(results, nullptr);
  for (const bool dark : {false, true}) {
    ui::ThemeController::instance().setDarkMode(dark);
    EXPECT_EQ(results->palette().color(QPalette::WindowText), ui::currentTheme().colorScheme.onSurfaceVariant) << dark;
  }
}

TEST_F(ExplorerPageTest, HoverLinksTheWorkbenchMapAndGraph) {
  queries.rows = {sessionRow("a", 300)};
  auto page = makePage();
  pick(*page->workbench(), "a");
  test::fireTimers(page->workbench());
  test::processPendingEvents();
  auto* section = workbenchSection(*page->workbench());
  ASSERT_TRUE(section->map());
  ASSERT_EQ(section->map()->routes().size(), 1u);  // the grouping map holds the session's route
  EXPECT_EQ(section->map()->routes()[0].sessionId, "a");
  // The start of the fake lap, whose two points lie at 0 s with latitude 60.0 and at 10 s with
  // latitude 60.001.
  const DateTime start = DateTime::utcFromSeconds(1714804200);

  // The marker the map draws for a time hovered in the graph.
  const auto marker = [&]() -> std::optional<ui::GeoPoint> {
    // A layer that does not exist and one without markers both read as no marker.
    const auto* markers = section->map()->mapView()->markerLayer(ui::SessionMapWidget::externalHoverLayer);
    if (!markers || markers->empty()) return std::nullopt;
    return markers->front().position;
  };
  section->handleGraphHover("a", start.plusSeconds(9));
  // Nine seconds in, the sample at 10 s is 1 s away and the one at 0 s is 9 s away, so the marker
  // takes latitude 60.001.
  ASSERT_TRUE(marker());
  EXPECT_DOUBLE_EQ(marker()->lat, 60.001);
  section->handleGraphHover("a", start.plusSeconds(3600));  // nothing near: the marker stays
  EXPECT_TRUE(marker());

  // The time the graph is told to show for a point hovered on the map.
  auto* graphHover = section->findChild<training::GraphHoverPositionNotifier*>(QStringLiteral("workbenchGraphHover"));
  ASSERT_TRUE(graphHover);
  // Latitude 60.00002 is 0.00002 degrees from the first point and 0.00098 from the second, so the
  // graph is told the lap's start time. Hovering the map also takes away the marker that the graph
  // had set.
  section->handleMapHover(QString("a"), ui::GeoPoint{60.00002, 24.0});
  EXPECT_FALSE(marker());
  ASSERT_TRUE(graphHover->value());
  EXPECT_EQ(graphHover->value()->time.microseconds(), start.microseconds());
  section->handleGraphHoverEnd();  // the map is the source: nothing to clear
  EXPECT_FALSE(marker());
  // Two empty values mean that the pointer left the map, and only then is the graph's position
  // cleared.
  section->handleMapHover(std::nullopt, std::nullopt);
  EXPECT_FALSE(graphHover->value());
}

TEST_F(ExplorerPageTest, MaximizingACollapsedPaneOpensItFullSizeAndExpanded) {
  queries.rows = {sessionRow("a", 300)};
  auto page = makePage();
  pick(*page->workbench(), "a");
  test::fireTimers(page->workbench());
  test::processPendingEvents();
  auto* section = workbenchSection(*page->workbench());
  // Finds the pane and its button anew at each press, so no pointer from before a change of layout
  // is reused. A failing ASSERT_TRUE leaves only this lambda, which must return void for it to
  // compile.
  const auto press = [&](const char* pane, const char* button) {
    auto* p = section->findChild<QWidget*>(pane);
    ASSERT_TRUE(p);
    auto* b = p->findChild<QAbstractButton*>(button);
    ASSERT_TRUE(b);
    b->click();
    test::processPendingEvents();
  };
  press("workbenchGraphPane", "collapseToggle");
  // Collapsing is kept in the state, and the section gives up its graph: graph() is null until the
  // pane opens again.
  EXPECT_TRUE(page->state()->workbench().isGraphCollapsed());
  EXPECT_FALSE(section->graph());
  // The panes the section shows now, by name.
  const auto shownPanes = [&](const char* name) {
    int shown = 0;
    // isVisibleTo() works although the page is never shown: it asks whether the pane would be
    // visible if the section were.
    for (auto* p : section->findChildren<QWidget*>(name)) shown += p->isVisibleTo(section) ? 1 : 0;
    return shown;
  };
  EXPECT_EQ(shownPanes("workbenchMapPane"), 1);
  // Going full size undoes the collapse in the state and brings the graph back, while the map is
  // dropped. Leaving full size restores the map and keeps the graph expanded.
  press("workbenchGraphPane", "fullscreenToggle");
  EXPECT_EQ(shownPanes("workbenchMapPane"), 0);  // the graph has the section to itself
  EXPECT_EQ(shownPanes("workbenchGraphPane"), 1);
  EXPECT_FALSE(page->state()->workbench().isGraphCollapsed());
  EXPECT_TRUE(section->graph());
  EXPECT_FALSE(section->map());
  press("workbenchGraphPane", "fullscreenToggle");
  EXPECT_EQ(shownPanes("workbenchMapPane"), 1);
  EXPECT_EQ(shownPanes("workbenchGraphPane"), 1);
  EXPECT_TRUE(section->map() && section->graph());
}

TEST_F(ExplorerPageTest, ColumnGraphsOpenForMetricsOnly) {
  struct Opened {
    QString metric, title;
    std::size_t filters;
  };
  std::vector<Opened> opened;
  queries.rows = {sessionRow("a", 300)};
  SessionExplorerServices services;
  services.runQuery = queries.runner();
  SessionContextMenuServices menu;
  menu.showMetricGraph = [&](const QString& m, const QString& t, const DateTimeRange&, const std::vector<ui::VadavuvFilter>& f) {
    opened.push_back({m, t, f.size()});
  };
  SessionExplorerPageWithDrawer page(std::move(services), std::move(menu), nullptr, {});
  page.resize(1400, 900);
  test::processPendingEvents();
  ASSERT_TRUE(sessionsTable(*page.workbench())->table()->config().onShowChart);
  // Of the four columns only two open a graph: "tags" and "position_samples" are passed over. The
  // short "distance" gets the prefix "training.", whereas a key that already has its full path is
  // passed on unchanged and titled with its last part.
  for (const char* column : {"distance", "tags", "position_samples", "garmin.training.hr_max"})
    sessionsTable(*page.workbench())->table()->config().onShowChart(column);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].metric, "training.distance");
  EXPECT_EQ(opened[0].title, "distance");
  EXPECT_EQ(opened[1].metric, "garmin.training.hr_max");
  EXPECT_EQ(opened[1].title, "hr_max");
}

TEST_F(ExplorerPageTest, SidebarColumnsAndTagsReachTheStateAndTable) {
  queries.rows = {sessionRow("a", 300)};
  auto page = makePage();
  auto* wb = page->workbench();
  page->state()->updateSelectedColumns({"distance", "type"});
  test::processPendingEvents();
  EXPECT_EQ(sessionsTable(*wb)->selectedColumns(), (QStringList{"distance", "type"}));
  EXPECT_EQ(queries.calls.back().metrics,
            (QStringList{"training.id", "training.start_time", "training.distance", "training.type", "tags"}));
  // Removing a column from its header reloads without it.
  sessionsTable(*wb)->removeColumn("type");
  test::processPendingEvents();
  EXPECT_EQ(page->state()->selectedColumns(), QStringList{"distance"});
  EXPECT_TRUE(sessionsTable(*wb)->table()->config().columns.contains("tags"));
  // No events are run before the check, so the table's configuration has to follow the switch at
  // once, without waiting for a load.
  page->state()->setShowTags(false);
  EXPECT_FALSE(sessionsTable(*wb)->table()->config().columns.contains("tags"));
}

// The sport cell and the column chips read in the language in effect; the rows keep the stored
// type and sort by it.
TEST_F(ExplorerPageTest, TheSportCellAndColumnChipsSpeakTheLanguageInEffect) {
  struct Case {
    const char* locale;
    const char* cycling;
    const char* running;
    QStringList chips;
  };
  for (const Case& c : {Case{"en", "Cycling", "Running", {"Distance", "Type"}},
                        Case{"fi", "Pyöräily", "Juoksu", {"Matka", "Laji"}}}) {
    // Set before the page is built, so that the texts made during construction are in this
    // language too.
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(c.locale));
    queries.rows = {sessionRow("a", 1714804200, "running"), sessionRow("b", 1714800600, "cycling")};
    auto page = makePage();
    page->state()->updateSelectedColumns({"distance", "type"});
    test::processPendingEvents();
    QStringList chips;
    for (auto* chip : page->workbench()->findChildren<ui::components::ColumnChip*>()) chips << chip->label();
    EXPECT_EQ(chips, c.chips) << c.locale;
    auto* table = sessionsTable(*page->workbench())->table();
    int type = -1;
    for (int i = 0; i < static_cast<int>(table->columns().size()); ++i)
      if (table->columns()[static_cast<std::size_t>(i)].key == "type") type = i;
    ASSERT_GE(type, 0) << c.locale;
    // The order shows what is sorted on. By stored type "cycling" comes before "running" in both
    // languages; by the Finnish words "Juoksu" would come before "Pyöräily" and the rows would be
    // the other way round.
    table->sortByColumn(type, true);
    EXPECT_EQ(table->cellText(0, type), QString::fromUtf8(c.cycling)) << c.locale;
    EXPECT_EQ(table->cellText(1, type), QString::fromUtf8(c.running)) << c.locale;
    EXPECT_EQ(table->rowAt(0)["type"], "cycling") << c.locale;
  }
  // The locale is shared by the whole process, so it is reset for the tests that run after this
  // one.
  l10n::AppLocalizations::clearCurrent();
}

TEST_F(ExplorerPageTest, WithoutARoutesBuilderThereIsNoRoutesTabAndWithOneTheTabSwitches) {
  auto plain = makePage();
  EXPECT_FALSE(plain->findChild<QAbstractButton*>("explorerRoutesTab"));
  std::function<void()> goBack;
  QWidget* routes = nullptr;
  // The page calls the builder with a function that leads back to the sessions, and places the
  // widget it returns. Keeping both lets the test check the way there and the way back.
  auto page = makePage([&](std::function<void()> goToSessions) {
    goBack = goToSessions;
    return routes = new QWidget;
  });
  auto* routesTab = page->findChild<QAbstractButton*>("explorerRoutesTab");
  ASSERT_TRUE(routesTab && routes);
  // Switching tabs hides and shows the two views without destroying them, so the same pointers
  // serve after goBack().
  routesTab->click();
  EXPECT_TRUE(routes->isVisibleTo(page.get()));
  EXPECT_FALSE(page->workbench()->isVisibleTo(page.get()));
  EXPECT_TRUE(routesTab->isChecked());
  goBack();
  EXPECT_FALSE(routes->isVisibleTo(page.get()));
  EXPECT_TRUE(page->workbench()->isVisibleTo(page.get()));
}

TEST_F(ExplorerPageTest, MenuEntriesFollowTheRow) {
  auto page = makePage();
  tags::AbstractTag easy;
  easy.id = "type-easy";
  easy.tagTypeCode = "easy";
  easy.color = "0xFF00FF00";
  easy.integration = "vadavuv";
  tags->types = {easy};
  auto& state = *page->state();
  const auto menu = menuServices();

  // A row without an id gets no menu at all, since its entries act on a session.
  EXPECT_TRUE(getSessionContextMenuItems(page.get(), Json{{"value", 1}}, state, menu).empty());

  // An empty type leaves out the batch entry for the type, and no tags leave out "Remove tag" and
  // the batch entry for a tag. With neither of them, "Add Multiple" is missing altogether.
  Json bare = sessionRow("s", 1714804200, "");
  const auto bareItems = getSessionContextMenuItems(page.get(), bare, state, menu);
  EXPECT_EQ(labels(bareItems), (QStringList{"Open Details", "Add to Workbench", "Add Tag", "Delete"}));
  EXPECT_EQ(labels(*find(bareItems, "Add Tag")->subItems), (QStringList{"Open tag dialog...", "easy"}));

  // The stored "RUNNING" reads "Running" in the entry. The colour "bad" cannot be parsed as a
  // colour and must not keep the tag's entries from being built.
  Json tagged = sessionRow("s", 1714804200, "RUNNING");
  tagged["_tagObjects"] = Json::array({Json{{"id", "t1"}, {"customName", nullptr}, {"tagTypeCode", "race"}, {"color", "bad"}}});
  const auto items = getSessionContextMenuItems(page.get(), tagged, state, menu);
  EXPECT_EQ(labels(items), (QStringList{"Open Details", "Add to Workbench", "Add Tag", "Remove tag", "Add Multiple", "Delete"}));
  EXPECT_EQ(labels(*find(items, "Remove tag")->subItems), QStringList{"Remove race"});
  EXPECT_EQ(labels(*find(items, "Add Multiple")->subItems),
            (QStringList{"Add all Running for time range", "Add all with race"}));
}

// "Find similar sessions" and its failure toast follow the application's language.
TEST_F(ExplorerPageTest, FindSimilarSessionsSpeaksTheLanguageInEffect) {
  auto page = makePage();
  auto menu = menuServices();
  // Throws on each tap, so the way to the failure message runs in both languages.
  menu.findSimilar = [](const QString&, QWidget*) { throw std::runtime_error("no store"); };
  ui::VadavuvToaster::install(page.get());
  const Json row = sessionRow("s", 1714804200, "RUNNING");
  struct Case {
    const char* locale;
    const char* label;
    const char* title;
    const char* message;
  };
  for (const Case& c : {Case{"en", "Find similar sessions", "Error", "Failed to open similar sessions"},
                        Case{"fi", "Etsi samankaltaisia harjoituksia", "Virhe",
                             "Samankaltaisten harjoitusten avaaminen epäonnistui"}}) {
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(c.locale));
    // Built again in each pass, because a label is plain text fixed when the entry is made and
    // does not follow a later change of language.
    const auto items = getSessionContextMenuItems(page.get(), row, *page->state(), menu);
    const ui::VadavuvMenuItem* similar = find(items, QString::fromUtf8(c.label));
    ASSERT_NE(similar, nullptr) << c.locale;
    // The exception has to end inside onTap(), which turns it into a toast; if it escaped, it
    // would fail the test here.
    similar->onTap();
    const auto toast = test::shownToast(page.get());
    ASSERT_TRUE(toast) << c.locale;
    EXPECT_EQ(toast->title, QString::fromUtf8(c.title)) << c.locale;
    EXPECT_EQ(toast->message, QString::fromUtf8(c.message)) << c.locale;
  }
  l10n::AppLocalizations::clearCurrent();
}

// The graphs of sessions opened from the explorer report their time spans to its state, which
// keeps them per chart and turns a chart already on the hover bus into an elapsed-time one.
TEST_F(ExplorerPageTest, GraphTimeSpansReachTheStateAndTheHoverBus) {
  auto bus = std::make_shared<ui::ChartHoverBus>();
  SessionExplorerPageServices services;
  services.hoverBus = bus;
  std::shared_ptr<training::GraphTimeSpanListener> listener;
  // The page hands its listener out while it is being built. The test keeps a shared pointer to
  // it, which can therefore outlive the page.
  services.reportGraphTimeSpans = [&listener](std::shared_ptr<training::GraphTimeSpanListener> reported) {
    listener = std::move(reported);
  };
  std::unique_ptr<QWidget> built(buildSessionExplorerPage(std::move(services), {}));
  auto* page = qobject_cast<SessionExplorerPageWithDrawer*>(built.get());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(listener);

  auto chart = std::make_unique<ui::ChartView>();
  // The chart joins the bus with a date axis before any times are reported, so the elapsed axis
  // checked below has to come from the listener's calls.
  bus->subscribe({QStringLiteral("ride"), ui::ChartAxisType::dateTime, chart.get(), {}, {}});
  const QDateTime start(QDate(2024, 5, 4), QTime(10, 0)), end(QDate(2024, 5, 4), QTime(11, 30));
  // Start and end come in separate calls. After both, the subscriber carries the two times and
  // still points to the same chart.
  listener->setSessionStartTime(QStringLiteral("ride"), start);
  listener->setSessionEndTime(QStringLiteral("ride"), end);
  listener->setSessionStartTime(QStringLiteral("unsubscribed"), start);
  const auto sub = bus->subscriber(QStringLiteral("ride"));
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->axisType, ui::ChartAxisType::elapsed);
  EXPECT_EQ(sub->sessionStart, start);
  EXPECT_EQ(sub->sessionEnd, end);
  EXPECT_EQ(sub->chart, chart.get());
  EXPECT_FALSE(bus->subscriber(QStringLiteral("unsubscribed"))) << "a chart off the bus was put on it";

  // Once the page is gone its state is too: the listener refuses instead of writing into it.
  built.reset();
  EXPECT_THROW(listener->setSessionStartTime(QStringLiteral("ride"), start), std::runtime_error);
}

// The workbench graph offers the user's session scripts as variables, from the application's
// script source.
TEST_F(ExplorerPageTest, TheWorkbenchGraphOffersTheUsersSessionScripts) {
  class OneScript : public training::AbstractSessionScriptSource {
   public:
    // One known name is enough to recognise in the list. Evaluation returns an empty result, as
    // this test looks only at which scripts are offered.
    std::vector<training::SessionScript> sessionScripts() override { return {{"s1", "hr_tss"}}; }
    training::SessionScriptResult evaluateSingle(const training::SessionScript&, const Json&) override { return {}; }
  };
  SessionExplorerPageServices services;
  services.sessionScripts = std::make_shared<OneScript>();
  std::unique_ptr<QWidget> built(buildSessionExplorerPage(std::move(services), {}));
  auto* page = qobject_cast<SessionExplorerPageWithDrawer*>(built.get());
  ASSERT_NE(page, nullptr);
  training::TrainingMultiSessionGraphProvider* provider = graphProvider(*page->workbench());
  // Started by hand with a bare session, so the script list can be read without picking a row or
  // waiting for a load.
  provider->initialize({Json{{"id", "a"}}}, std::nullopt);
  ASSERT_EQ(provider->scriptRuns().scripts().size(), 1u);
  EXPECT_EQ(provider->scriptRuns().scripts()[0].name, "hr_tss");
}

TEST_F(ExplorerPageTest, QuickTagIsAnHourFromTheStartOnItsDayAndShowsWithoutReload) {
  queries.rows = {sessionRow("s", 1714804200)};
  auto page = makePage();
  tags::AbstractTag easy;
  easy.id = "type-easy";
  easy.tagTypeCode = "easy";
  easy.color = "0xFF00FF00";
  easy.integration = "vadavuv";
  tags->types = {easy};
  // Counted before the tap, so the check at the end proves that the tag reached the row without
  // another query.
  const std::size_t loads = queries.calls.size();
  auto menu = menuServices();
  // A fixed id lets the stored tag be compared exactly.
  menu.newId = [] { return QStringLiteral("new-tag"); };
  const auto items = getSessionContextMenuItems(page.get(), page->state()->table().rows()[0], *page->state(), menu);
  find(*find(items, "Add Tag")->subItems, "easy")->onTap();
  ASSERT_EQ(tags->inserted.size(), 1u);
  const tags::Tag& tag = tags->inserted[0];
  EXPECT_EQ(tag.id, "new-tag");
  EXPECT_EQ(tag.startTime.toSecsSinceEpoch(), 1714804200);
  // The length is one hour whatever the session's own length: 1714804200 gives an end of
  // 1714807800.
  EXPECT_EQ(tag.endTime.toSecsSinceEpoch(), 1714804200 + 3600);
  // The day is kept as local midnight, not as the start time itself: the start is 06:30 UTC on 4
  // May 2024.
  EXPECT_EQ(tag.startDay, QDateTime(QDate(2024, 5, 4), QTime(0, 0)));
  EXPECT_EQ(page->state()->table().rows()[0]["tags"], Json::array({"easy"}));
  EXPECT_EQ(queries.calls.size(), loads);
}

TEST_F(ExplorerPageTest, TheTagDialogReusesATagTypeOfThatNameOrMakesOne) {
  queries.rows = {sessionRow("s", 1714804200)};
  auto page = makePage();
  tags::AbstractTag type;
  type.id = "type-easy";
  type.tagTypeCode = "easy";
  type.customName = "Easy";
  type.color = "0xFF00FF00";
  type.integration = "vadavuv";
  tags->types = {type};
  // The first name differs from the custom name "Easy" only in case and has to find that type. The
  // second matches nothing and has to store a new one, so two tags are inserted but only one type
  // is added.
  for (const QString name : {"easy", "Hill Repeats"}) {
    SCOPED_TRACE(name.toStdString());
    auto menu = menuServices();
    menu.askTagName = [name](QWidget*, const QStringList& known) {
      // The dialog is offered the names already in use, with the custom name in its own spelling.
      EXPECT_TRUE(known.contains("Easy"));
      return std::optional<QString>(name);
    };
    const auto items = getSessionContextMenuItems(page.get(), page->state()->table().rows()[0], *page->state(), menu);
    // The entry that opens the dialog stands first, ahead of the stored tag types.
    find(items, "Add Tag")->subItems->front().onTap();
  }
  ASSERT_EQ(tags->inserted.size(), 2u);
  EXPECT_EQ(tags->inserted[0].abstractTagId, "type-easy");
  ASSERT_EQ(tags->types.size(), 2u);
  EXPECT_EQ(tags->inserted[1].abstractTagId, tags->types[1].id);
  // The row takes the spelling of the stored type, "Easy", and not the "easy" that was typed.
  EXPECT_EQ(page->state()->table().rows()[0]["tags"], Json::array({"Easy", "Hill Repeats"}));
}

TEST_F(ExplorerPageTest, DeleteAsksFirstAndBatchAddsAskAbove20) {
  queries.rows = {sessionRow("s", 1714804200)};
  auto page = makePage();
  auto& state = *page->state();
  const auto deleteEntry = [&] {
    // The temporary list lives until the end of this statement, and the lambda returns the entry
    // by value, so the copy is made before the list is gone. Building it at each call also picks
    // up the current value of confirm.
    return *find(getSessionContextMenuItems(page.get(), state.table().rows()[0], state, menuServices()), "Delete");
  };
  confirm = false;
  deleteEntry().onTap();
  EXPECT_TRUE(deleted.isEmpty());
  confirm = true;
  deleteEntry().onTap();
  EXPECT_EQ(deleted, QStringList{"s"});

  // The two sides of the limit: 20 sessions are added without a question, 21 are the first to ask.
  // Since confirm is false, the larger batch then loads nothing.
  for (int count : {20, 21}) {
    SCOPED_TRACE(count);
    // Without this, the second pass could find the ids 0 to 19 on the workbench already. The
    // recorded questions and calls are emptied for the same reason, so each pass counts its own.
    state.workbench().clear();
    asked.clear();
    workbench.calls.clear();
    queries.rows.clear();
    // An id is all the batch add needs from a row, so the other values are left out.
    for (int i = 0; i < count; ++i) queries.rows.push_back(Json{{"training.id", QString::number(i).toStdString()}});
    confirm = false;
    addAllSessionsOfType(page.get(), state, menuServices(), "running");
    test::processPendingEvents();
    if (count == 20) {
      EXPECT_TRUE(asked.isEmpty());
      ASSERT_EQ(workbench.calls.size(), 1u);
      EXPECT_EQ(workbench.calls[0].size(), 20);
    } else {
      EXPECT_EQ(asked, QStringList{"21"});
      EXPECT_TRUE(workbench.calls.empty());
    }
  }
  // The type is matched by the query through a filter, not by going through the rows in the table.
  EXPECT_EQ(queries.calls.back().options.filters.at(0).metric, "type");
}

// The explorer over 5,000 stored sessions, read through the real engine.
class ExplorerOverStorageTest : public fixtures::TrainingStorageTest {};

TEST_F(ExplorerOverStorageTest, OpensOverFiveThousandSessions) {
  constexpr int kSessions = 5000;
  const qint64 now = QDateTime(QDate(2024, 5, 4), QTime(12, 0)).toSecsSinceEpoch();
  // The device is stored first, because each session row below refers to its id.
  db_->execute(QStringLiteral("INSERT INTO devices (serial_number, manufacturer, product, device_type) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("1"), QStringLiteral("garmin"), QStringLiteral("edge"), QStringLiteral("bike")}, {"devices"});
  const qint64 device = count(QStringLiteral("SELECT MAX(id) FROM devices"));
  // One transaction around all inserts avoids 5,000 separate commits.
  db_->transaction([&] {
    for (int i = 0; i < kSessions; ++i) {
      // Starts lie 400 s apart and sessions last 300 s, so none overlap. "s0" is the newest, one
      // hour before now, and "s4999" starts 4999 * 400 = 1,999,600 s earlier, about 23 days. The
      // range the page opens with has to cover them all for the row count below to hold.
      const qint64 start = now - 3600 - static_cast<qint64>(i) * 400;
      db_->execute(QStringLiteral("INSERT INTO training_sessions (id, type, integration, start_time, end_time, "
                                  "duration_seconds, total_distance, hr_average, device_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("s%1").arg(i), QString(i % 2 ? "running" : "biking"), QStringLiteral("garmin"), start,
                    start + 300, qint64(300), double(1000 + i), qint64(120 + i % 50), device});
    }
  });
  core::VadavuvMetricQuery engine({std::make_shared<training::TrainingDomainReader>(*db_, services())},
                                  std::make_shared<tags::DatabaseQueryTagSource>(*db_));
  SessionExplorerServices services;
  QStringList queried;
  // The engine runs inside the callback, so the future is already finished when the page gets it.
  // The engine and the list are captured by reference and declared before the page, so they
  // outlive it.
  services.runQuery = [&engine, &queried](const QStringList& m, const DateTimeRange& r, const core::MetricQueryOptions& o) {
    queried = m;
    return QtFuture::makeReadyFuture(engine.query(m, r, o));
  };
  services.now = [now] { return QDateTime::fromSecsSinceEpoch(now); };
  services.metrics = std::make_shared<core::QueryableMetricsProvider>(
      std::make_shared<core::DatabaseAvailabilityProbe>(*db_, duck_));
  SessionExplorerPageWithDrawer page(std::move(services), {}, nullptr, {});
  page.resize(1400, 900);
  test::processPendingEvents();

  auto* table = sessionsTable(*page.workbench())->table();
  ASSERT_EQ(table->rowCount(), kSessions);
  EXPECT_EQ(resultsText(*page.workbench()), "5000 results");
  // The first row is the newest session, as the table opens sorted by start time.
  EXPECT_EQ(*ui::dataTableRowId(table->rowAt(0)), "s0");
  // The catalogue's first five training metrics are the columns before any edit, and the load
  // asks for them.
  const QStringList shown = sessionsTable(*page.workbench())->selectedColumns();
  ASSERT_EQ(shown.size(), 5);
  // The table uses short column names while the query carries the full ones, so the prefix is put
  // back for the comparison.
  for (const auto& column : shown) EXPECT_TRUE(queried.contains("training." + column)) << column.toStdString();
  EXPECT_EQ(queried.last(), "tags");
  page.state()->updateSelectedColumns({"distance"});
  test::processPendingEvents();
  ASSERT_EQ(table->rowCount(), kSessions);
  int distance = -1;
  const QHeaderView* header = table->findChild<QTableView*>("dataTableView")->horizontalHeader();
  // Found by its shown title, because the index depends on which other columns the table has. It
  // stays -1 when no title matches, and the check after the loop then ends the test.
  for (int i = 0; i < header->count(); ++i)
    if (header->model()->headerData(i, Qt::Horizontal).toString() == "Distance") distance = i;
  ASSERT_GE(distance, 0);
  // "s0" was stored with a distance of 1000, shown as 1.0 km.
  EXPECT_EQ(table->cellText(0, distance), "1.0 km");
  // Sorted from the largest down, "s4999" leads with 1000 + 4999 = 5999. The state's own rows
  // still begin with "s0", so sorting by a header changes only the view and not the order the
  // state holds.
  table->sortByColumn(distance, false);
  EXPECT_EQ(*ui::dataTableRowId(table->rowAt(0)), "s4999");
  EXPECT_EQ(*ui::dataTableRowId(page.state()->table().rows().front()), "s0");
}

}  // namespace
}  // namespace vadavuv::explorer
