// The sleep explorer: its state over search records, the side list's filter, order and month
// rows, the workbench with its graph, and the workbench loader on the real stores.
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QListView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVariantAnimation>
#include <QTimer>

#include <utility>

#include "data/duckdb/duckdb_service.h"
#include "l10n/app_localizations.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/explorer/sleep/sleep_explorer_side_list.h"
#include "features/explorer/sleep/sleep_explorer_state.h"
#include "features/explorer/sleep/sleep_workbench_data.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/screens/details/sleep_details_view_with_query.h"
#include "features/sleep/screens/graph/sleep_multi_session_graph.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/vadavuv_navigator.h"
#include "navigation/dialog_host.h"
#include "navigation/page_navigator.h"
#include "features/sleep/screens/graph/sleep_multi_session_graph_provider.h"
#include "features/sleep/sleep_store_fixture.h"
#include "navigation/tabs/vadavuv_explorer_tab.h"
#include "support/drawn_icon.h"
#include "support/duckdb_fixture.h"
#include "support/event_driving.h"
#include "support/local_time.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "support/signal_count.h"
#include "support/sleep_side_list_parts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"

#include <QProgressBar>

#include <QPromise>

namespace vadavuv::explorer {
namespace {

SleepSessionSearchResult record(const QString& id, const QString& integration, const QDateTime& date,
                                const QString& type = QStringLiteral("sleep")) {
  SleepSessionSearchResult r;
  r.id = id;
  r.integration = integration;
  r.date = date;
  r.type = type;
  r.duration = 7 * 3600;
  return r;
}

SleepWorkbenchData night(const QString& id, const QDateTime& date) {
  SleepWorkbenchData d;
  d.id = id;
  d.integration = QStringLiteral("oura");
  d.date = date;
  auto hr = std::make_shared<std::map<QDateTime, int>>();
  for (int m = 0; m < 60; m += 5) (*hr)[date.addSecs(22 * 3600 + 60 * m)] = 50 + m;
  d.cacheSamples(QStringLiteral("hr"), sleep::SleepIntSeriesPtr(hr));
  return d;
}

// Services answering at once from lists; a night is loadable while `stored` holds it.
struct FakeSleepStore {
  std::vector<SleepSessionSearchResult> records;
  std::map<QString, SleepWorkbenchData> stored;
  int searchLoads = 0;
  SleepExplorerServices services() {
    SleepExplorerServices s;
    s.loadSearchResults = [this] {
      ++searchLoads;
      return QtFuture::makeReadyFuture(SleepSearchLoad{records, std::nullopt});
    };
    s.loadWorkbench = [this](const QStringList& ids) {
      SleepWorkbenchLoad load;
      for (const auto& id : ids)
        if (stored.count(id)) load.records.push_back(stored.at(id));
      return QtFuture::makeReadyFuture(load);
    };
    return s;
  }
};

void settleExplorer() {
  for (int i = 0; i < 4; ++i) test::processPendingEvents();
}

std::vector<SleepSessionSearchResult> aYearOfNights() {
  std::vector<SleepSessionSearchResult> out;
  // Providers arrive in their own order; the list must not depend on it.
  for (const char* provider : {"garmin", "oura", "polar"}) {
    for (int d = 0; d < 366; d += 3) {
      const QDateTime date = localTime(2024, 1, 1).addDays(d);
      const QString p = QString::fromLatin1(provider);
      out.push_back(record(p + QString::number(d), p, date, p == "oura" ? "long_sleep" : "sleep"));
    }
  }
  out.push_back(record("nap", "oura", localTime(2024, 5, 1), "rest"));
  out.push_back(record("intervals-1", "intervals", localTime(2024, 5, 2)));
  return out;
}

TEST(SleepExplorerState, KeepsMainNightsOfKnownProvidersNewestFirstByMonth) {
  FakeSleepStore store;
  store.records = aYearOfNights();
  SleepExplorerState state(store.services());
  state.loadSleepSessions();
  settleExplorer();
  EXPECT_FALSE(state.isLoading());
  ASSERT_EQ(state.allSleeps().size(), 3u * 122u);
  for (std::size_t i = 1; i < state.allSleeps().size(); ++i)
    EXPECT_GE(state.allSleeps()[i - 1].date, state.allSleeps()[i].date);
  for (const auto& r : state.allSleeps()) EXPECT_NE(r.id, "nap");
  EXPECT_EQ(state.sessionsByMonth().size(), 12u);
  for (const auto& [key, list] : state.sessionsByMonth())
    for (std::size_t i : list) EXPECT_EQ(sleepMonthKey(state.allSleeps()[i].date), key);
  EXPECT_EQ(sleepMonthKey(localTime(2024, 1, 31)), "2024-01");
  EXPECT_EQ(sleepMonthKey(localTime(2024, 2, 1)), "2024-02");
}

TEST(SleepExplorerState, AnEmptyStoreAndAFailedLoad) {
  FakeSleepStore store;
  SleepExplorerState state(store.services());
  state.loadSleepSessions();
  settleExplorer();
  EXPECT_TRUE(state.allSleeps().empty());
  EXPECT_TRUE(state.sessionsByMonth().empty());
  EXPECT_FALSE(state.isLoading());

  store.records = {record("g1", "garmin", localTime(2024, 3, 5))};
  state.loadSleepSessions();
  settleExplorer();
  SleepExplorerServices failing = store.services();
  failing.loadSearchResults = [] { return QtFuture::makeReadyFuture(SleepSearchLoad{{}, QStringLiteral("disk I/O error")}); };
  SleepExplorerState broken(failing);
  broken.loadSleepSessions();
  settleExplorer();
  EXPECT_TRUE(broken.allSleeps().empty());
  EXPECT_FALSE(broken.isLoading());
  EXPECT_EQ(broken.loadError(), QStringLiteral("disk I/O error"));
  EXPECT_FALSE(state.loadError());
  EXPECT_EQ(state.allSleeps().size(), 1u);
}

TEST(SleepExplorerState, WorkbenchHoldsANightOnceWithItsLastingColour) {
  FakeSleepStore store;
  store.stored.emplace("a", night("a", localTime(2024, 3, 5)));
  SleepExplorerState state(store.services());
  vadavuv::testing::SignalCount changes(&state, &SleepExplorerState::changed);
  state.addToWorkbench("a");
  state.addToWorkbench("a");
  settleExplorer();
  ASSERT_EQ(state.workbench().size(), 1u);
  const QColor first = *state.getColorForSleep("a");
  EXPECT_EQ(first, sleepSeededColor("a"));
  EXPECT_EQ(first.alpha(), 255);
  state.removeFromWorkbench("a");
  EXPECT_FALSE(state.isInWorkbench("a"));
  EXPECT_FALSE(state.getColorForSleep("a").has_value());
  state.addToWorkbench("a");
  settleExplorer();
  EXPECT_EQ(*state.getColorForSleep("a"), first);

  // A night whose rows have gone changes nothing and tells nobody.
  const int before = changes.count();
  state.addToWorkbench("gone");
  settleExplorer();
  EXPECT_EQ(changes.count(), before);
  // Removing what is not there still tells.
  state.removeFromWorkbench("gone");
  EXPECT_EQ(changes.count(), before + 1);
}

// A read's future holds its answer until something takes it out. The explorer takes the list
// and each night out, so no answer stays held behind it beside its own, however often it opens.
TEST(SleepExplorerState, TakesItsAnswersOutOfTheirReadsLeavingNoneHeldBehind) {
  FakeSleepStore store;
  store.records = aYearOfNights();
  store.stored.emplace("a", night("a", localTime(2024, 3, 5)));
  std::vector<QFuture<SleepSearchLoad>> lists;
  std::vector<QFuture<SleepWorkbenchLoad>> nights;
  SleepExplorerServices services = store.services();
  services.loadSearchResults = [&lists, load = services.loadSearchResults] {
    lists.push_back(load());
    return lists.back();
  };
  services.loadWorkbench = [&nights, load = services.loadWorkbench](const QStringList& ids) {
    nights.push_back(load(ids));
    return nights.back();
  };
  for (int opening = 1; opening <= 3; ++opening) {
    SleepExplorerState state(services);
    state.loadSleepSessions();
    state.addToWorkbench("a");
    settleExplorer();
    ASSERT_EQ(state.allSleeps().size(), 3u * 122u) << "opening " << opening;
    ASSERT_EQ(state.workbench().size(), 1u) << "opening " << opening;
    EXPECT_EQ(state.workbench().front().sampleCache.count(QStringLiteral("hr")), 1u);
    for (const auto& f : lists) EXPECT_EQ(f.resultCount(), 0) << "opening " << opening;
    for (const auto& f : nights) EXPECT_EQ(f.resultCount(), 0) << "opening " << opening;
  }
  EXPECT_EQ(lists.size(), 3u);
  EXPECT_EQ(nights.size(), 3u);
}

TEST(SleepExplorerSideListTexts, DurationsMetricsAndDatePatterns) {
  struct Case {
    qint64 seconds;
    const char* text;
  };
  for (const Case& c : {Case{27000, "7h 30m"}, Case{3600, "1h 0m"}, Case{3599, "59m"}, Case{2700, "45m"}, Case{59, "0m"}})
    EXPECT_EQ(sleepListDuration(c.seconds), c.text);
  auto r = record("x", "oura", localTime(2024, 3, 5));
  r.sleepScore = 85;
  r.hrAvg = 52;
  EXPECT_EQ(sleepMetricsLine(r), QString::fromUtf8("7h 0m • Score: 85 • 52 bpm"));
  r.duration = 0;
  r.sleepScore = 0;
  r.hrAvg.reset();
  EXPECT_EQ(sleepMetricsLine(r), "");
  EXPECT_EQ(sleepItemDatePattern("dd.MM.yyyy HH:mm"), "dd.MM.yyyy");
  EXPECT_EQ(sleepItemDatePattern(""), "yyyy-MM-dd");
  EXPECT_EQ(sleepMonthTitle("2024-03"), "2024 March");
  // In Finnish the units are spelled as Finnish writes them.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  for (const Case& c : {Case{27000, "7 h 30 min"}, Case{2700, "45 min"}})
    EXPECT_EQ(sleepListDuration(c.seconds), QString::fromUtf8(c.text));
  r = record("x", "oura", localTime(2024, 3, 5));
  r.sleepScore = 85;
  EXPECT_EQ(sleepMetricsLine(r), QString::fromUtf8("7 h 0 min • Pisteet: 85"));
  l10n::AppLocalizations::clearCurrent();
}

// Finnish names the month before the year, as the planning calendar's header does.
TEST(SleepExplorerSideListTexts, FinnishMonthHeaderPutsTheMonthFirst) {
  l10n::AppLocalizations::setCurrentLocale("fi");
  EXPECT_EQ(sleepMonthTitle("2025-12"), QStringLiteral("Joulukuu 2025"));
  EXPECT_EQ(sleepMonthTitle("2024-03"), QStringLiteral("Maaliskuu 2024"));
  l10n::AppLocalizations::clearCurrent();
  EXPECT_EQ(sleepMonthTitle("2025-12"), QStringLiteral("2025 December"));
}

// Whether the workbench shows its empty state rather than the graph of its nights.
bool showsEmptyState(const QWidget& bench) {
  auto* empty = bench.findChild<QWidget*>(QStringLiteral("empty_state"));
  return empty && empty->isVisibleTo(&bench);
}

// The graph region's child fading in: the one wearing an opacity effect; null once all stand in place.
QWidget* fadingIn(const QWidget& bench) {
  auto* region = bench.findChild<QWidget*>(QStringLiteral("sleepGraphRegion"));
  if (!region) return nullptr;
  for (QWidget* child : region->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect())) return child;
  }
  return nullptr;
}

class SleepExplorerPageTest : public ::testing::Test {
 protected:
  void open(int width) {
    store.records = aYearOfNights();
    for (const auto& r : store.records) store.stored.emplace(r.id, night(r.id, r.date));
    page = std::make_unique<SleepExplorerPageWithDrawer>(store.services(), [this](const QString& id, const QString& integration,
                                                                                  const QString& title) {
      opened.push_back({id, integration, title});
    });
    page->resize(width, 1000);
    page->show();
    settleExplorer();
  }
  SleepExplorerSideList* list() { return page->findChild<explorer::SleepExplorerSideList*>(); }
  // Whether the nights stand above the workbench, as on a phone, rather than beside it.
  bool listAboveWorkbench() {
    const QPoint nights = list()->mapTo(page.get(), QPoint(0, 0));
    const QPoint bench = page->workbench()->mapTo(page.get(), QPoint(0, 0));
    return bench.y() >= nights.y() + list()->height() && bench.x() == nights.x();
  }
  void type(const QString& text) {
    test::sleepFilterField(*list())->setText(text);
    test::fireTimers(list());
    settleExplorer();
  }
  // The row of the first night shown.
  int firstNightRow() {
    const auto& rows = test::sleepNightRows(*list())->rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (!rows[i].header) return static_cast<int>(i);
    return -1;
  }
  // The page at desktop width with its first month open: the first night's row and id (-1 and
  // empty when there is none).
  std::pair<int, QString> openOnTheFirstNight() {
    open(1600);
    list()->activateRow(0);
    test::finishAnimations(list());
    settleExplorer();
    const int row = firstNightRow();
    if (row < 0) return {-1, QString()};
    return {row, page->state()->allSleeps()[test::sleepNightRows(*list())->rows()[static_cast<std::size_t>(row)].sleep].id};
  }

  FakeSleepStore store;
  std::unique_ptr<SleepExplorerPageWithDrawer> page;
  std::vector<std::tuple<QString, QString, QString>> opened;
};

TEST_F(SleepExplorerPageTest, FilterShowsMatchingMonthsOpensTheFirstOnceAndClearingRestores) {
  open(1600);
  EXPECT_FALSE(listAboveWorkbench());
  EXPECT_EQ(list()->width(), 280);
  EXPECT_EQ(list()->shownMonthKeys().size(), 12);
  EXPECT_EQ(list()->shownMonthKeys().front(), "2024-12");  // newest first

  // Several keystrokes within the pause filter once, when the timer fires.
  test::sleepFilterField(*list())->setText("g");
  test::sleepFilterField(*list())->setText("gar");
  EXPECT_TRUE(list()->findChild<QTimer*>(QStringLiteral("sleepFilterDebounce"))->isActive());
  EXPECT_EQ(list()->shownMonthKeys().size(), 12);
  type("garmin");
  EXPECT_TRUE(page->state()->expandedMonths().count("2024-12"));
  for (const auto& row : test::sleepNightRows(*list())->rows()) {
    if (!row.header) {
      EXPECT_EQ(page->state()->allSleeps()[row.sleep].integration, "garmin");
    }
  }

  type("2024-03");
  EXPECT_EQ(list()->shownMonthKeys(), QStringList{"2024-03"});
  type("nothing like it");
  EXPECT_EQ(test::sleepEmptyText(*list()), "No sleep data matches your search");
  type("");
  EXPECT_EQ(list()->shownMonthKeys().size(), 12);
  EXPECT_TRUE(page->state()->expandedMonths().count("2024-12"));  // opened meanwhile, stays open
}

TEST_F(SleepExplorerPageTest, OrderExpandCollapseAndAnEmptyExplorer) {
  open(1600);
  // The sort button names the order in force, with an arrow of its own for each.
  EXPECT_EQ(test::sleepListButton(*list(), "sleepSortButton")->toolTip(), "Sort Newest First");
  const std::optional<ui::LucideIcon> newestIcon = test::drawnIcon(*test::sleepListButton(*list(), "sleepSortButton"));
  ASSERT_TRUE(newestIcon) << "the sort button shows no icon of its own";
  test::sleepListButton(*list(), "sleepSortButton")->click();
  settleExplorer();
  EXPECT_EQ(list()->shownMonthKeys().front(), "2024-01");
  EXPECT_EQ(test::sleepListButton(*list(), "sleepSortButton")->toolTip(), "Sort Oldest First");
  EXPECT_NE(test::drawnIcon(*test::sleepListButton(*list(), "sleepSortButton")), newestIcon);
  list()->activateRow(0);  // open January
  settleExplorer();
  const auto& rows = test::sleepNightRows(*list())->rows();
  ASSERT_FALSE(rows[1].header);
  EXPECT_GE(page->state()->allSleeps()[rows[1].sleep].date, page->state()->allSleeps()[rows[2].sleep].date);

  test::sleepListButton(*list(), "sleepExpandCollapseButton")->click();
  EXPECT_EQ(page->state()->expandedMonths().size(), 12u);
  test::sleepListButton(*list(), "sleepExpandCollapseButton")->click();
  EXPECT_TRUE(page->state()->expandedMonths().empty());

  // While a filter hides months, a press after all were opened opens them again.
  test::sleepListButton(*list(), "sleepExpandCollapseButton")->click();
  type("2024-03");
  ASSERT_EQ(list()->shownMonthKeys().size(), 1);
  test::sleepListButton(*list(), "sleepExpandCollapseButton")->click();
  EXPECT_EQ(page->state()->expandedMonths().size(), 12u);

  FakeSleepStore none;
  SleepExplorerPageWithDrawer empty(none.services(), {});
  settleExplorer();
  EXPECT_EQ(test::sleepEmptyText(*empty.findChild<explorer::SleepExplorerSideList*>()), "No sleep data");
  EXPECT_TRUE(showsEmptyState(*empty.workbench()));

  // A load that failed says so, not that there are no nights.
  SleepExplorerServices failing = none.services();
  failing.loadSearchResults = [] { return QtFuture::makeReadyFuture(SleepSearchLoad{{}, QStringLiteral("disk I/O error")}); };
  SleepExplorerPageWithDrawer broken(failing, {});
  settleExplorer();
  EXPECT_EQ(test::sleepEmptyText(*broken.findChild<explorer::SleepExplorerSideList*>()), "Sleep data could not be loaded: disk I/O error");
}

TEST(SleepExplorerSideListLoading, AProgressIndicatorStandsInForTheListWhileNightsLoad) {
  FakeSleepStore store;
  store.records = {record("g1", "garmin", localTime(2024, 3, 5))};
  std::vector<std::shared_ptr<QPromise<SleepSearchLoad>>> pending;
  SleepExplorerServices services = store.services();
  services.loadSearchResults = [&pending] {
    auto promise = std::make_shared<QPromise<SleepSearchLoad>>();
    promise->start();
    pending.push_back(promise);
    return promise->future();
  };
  SleepExplorerPageWithDrawer page(services, {});
  settleExplorer();
  ASSERT_FALSE(pending.empty());
  EXPECT_TRUE(test::sleepListShowsLoading(*page.findChild<explorer::SleepExplorerSideList*>()));
  EXPECT_TRUE(test::sleepEmptyText(*page.findChild<explorer::SleepExplorerSideList*>()).isEmpty());  // no "Loading..." text
  EXPECT_TRUE(page.findChild<explorer::SleepExplorerSideList*>()->findChild<ui::VadavuvProgressIndicator*>(QStringLiteral("sleepSideListProgress"))->bar()->maximum() == 0);
  for (auto& promise : pending) {
    promise->addResult(SleepSearchLoad{store.records, std::nullopt});
    promise->finish();
  }
  settleExplorer();
  EXPECT_FALSE(test::sleepListShowsLoading(*page.findChild<explorer::SleepExplorerSideList*>()));
  EXPECT_EQ(page.findChild<explorer::SleepExplorerSideList*>()->shownMonthKeys(), QStringList{"2024-03"});
}

TEST_F(SleepExplorerPageTest, TappingNightsFillsTheWorkbenchTabsAndGraph) {
  open(1600);
  auto* bench = page->workbench();
  EXPECT_TRUE(showsEmptyState(*bench));
  auto* clear = bench->findChild<QWidget*>(QStringLiteral("sleepClearWorkbench"));
  ASSERT_TRUE(clear);
  EXPECT_FALSE(clear->isEnabled()) << "an empty workbench offers to clear it";
  list()->activateRow(0);  // the newest month
  settleExplorer();
  const int row = firstNightRow();
  ASSERT_GE(row, 0);
  list()->activateRow(row);
  list()->activateRow(row + 1);
  settleExplorer();
  ASSERT_EQ(page->state()->workbench().size(), 2u);
  EXPECT_FALSE(showsEmptyState(*bench));
  ASSERT_EQ(bench->tabs().size(), 2u);
  EXPECT_TRUE(clear->isEnabled());
  EXPECT_EQ(bench->tabs()[0]->title(), page->state()->workbench()[0].date.toString("yyyy-MM-dd"));
  EXPECT_EQ(bench->findChild<sleep::SleepMultiSessionGraphProvider*>()->sessions().size(), 2u);
  EXPECT_FALSE(bench->findChild<sleep::SleepMultiSessionGraphProvider*>()->chartSeries().empty());
  EXPECT_EQ(bench->findChild<sleep::SleepMultiSessionGraphProvider*>()->sessionColors()[0], *page->state()->getColorForSleep(page->state()->workbench()[0].id));

  // Hovering a tab marks its night; removing it clears the mark.
  const QString firstId = page->state()->workbench()[0].id;
  // The marked night is drawn thick and the others faded; once it is gone nothing is faded.
  bench->findChild<sleep::SleepMultiSessionGraphProvider*>()->setHoveredSessionId(firstId);
  const auto& marked = bench->findChild<sleep::SleepMultiSessionGraphProvider*>()->chartSeries();
  ASSERT_GE(marked.size(), 2u);
  EXPECT_EQ(marked.front().width, 4.5);
  EXPECT_EQ(marked.front().opacity, 1.0);
  EXPECT_EQ(marked.back().opacity, 0.4);
  bench->tabs()[0]->closeButton()->click();
  settleExplorer();
  ASSERT_FALSE(bench->findChild<sleep::SleepMultiSessionGraphProvider*>()->chartSeries().empty());
  for (const auto& series : bench->findChild<sleep::SleepMultiSessionGraphProvider*>()->chartSeries()) {
    EXPECT_EQ(series.opacity, 1.0) << series.name.toStdString();
    EXPECT_EQ(series.width, 2.0) << series.name.toStdString();
  }
  EXPECT_EQ(page->state()->workbench().size(), 1u);

  // A second tap on a night takes it out again.
  list()->activateRow(row + 1);
  settleExplorer();
  EXPECT_TRUE(page->state()->workbench().empty());
  EXPECT_TRUE(showsEmptyState(*bench));
  EXPECT_FALSE(clear->isEnabled());

  // The view toggle flips its tooltip and keeps the region within 60 % of the window.
  bench->findChild<ui::VadavuvIconButton*>(QStringLiteral("sleepGraphViewToggle"))->click();
  EXPECT_EQ(bench->findChild<ui::VadavuvIconButton*>(QStringLiteral("sleepGraphViewToggle"))->toolTip(), "Minimize");
  bench->findChild<ui::VadavuvIconButton*>(QStringLiteral("sleepGraphViewToggle"))->click();
  EXPECT_EQ(bench->findChild<ui::VadavuvIconButton*>(QStringLiteral("sleepGraphViewToggle"))->toolTip(), "Maximize");
  EXPECT_LE(bench->findChild<QWidget*>(QStringLiteral("sleepGraphRegion"))->maximumHeight(), 600);
  EXPECT_GE(bench->findChild<QWidget*>(QStringLiteral("sleepGraphRegion"))->minimumHeight(), 200);
}

// What a workbench shows, read from its provider, graph, tabs and the side list, to compare a
// workbench grown night by night with one built in one go.
struct WorkbenchPicture {
  std::vector<QString> sessions, availableVariables, selectedVariables, tabs, layoutTabs, rows;
  std::vector<QColor> sessionColors;
  std::vector<std::string> series, drawn;
  std::vector<std::string> chartSeries;
  std::pair<double, double> valueRange{0, 0}, xRange{0, 0};
  bool empty = true;
  bool operator==(const WorkbenchPicture&) const = default;
};

std::string describe(const sleep::SleepGraphSeries& s) {
  QString out = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                    .arg(int(s.kind))
                    .arg(s.variable, s.name, s.legendText, s.color.name(QColor::HexArgb))
                    .arg(s.width)
                    .arg(s.opacity)
                    .arg(s.yAxisName)
                    .arg(s.dashPattern.size());
  for (const auto& p : s.points)
    out += QStringLiteral(" %1:%2:%3").arg(p.x, 0, 'f', 0).arg(p.value).arg(p.originalTimestamp ? p.originalTimestamp->toMSecsSinceEpoch() : -1);
  return out.toStdString();
}

WorkbenchPicture pictureOf(SleepExplorerWorkbenchWidget& bench, SleepExplorerSideList& list, SleepExplorerState& state) {
  WorkbenchPicture pic;
  auto* provider = bench.findChild<sleep::SleepMultiSessionGraphProvider*>();
  for (const auto& m : provider->sessions()) pic.sessions.push_back(sleep::SleepMultiSessionGraphProvider::sessionIdOf(m).value_or("?"));
  for (const auto& v : provider->availableVariables()) pic.availableVariables.push_back(v);
  for (const auto& v : provider->selectedVariables()) pic.selectedVariables.push_back(v);
  pic.sessionColors = provider->sessionColors();
  for (const auto& s : provider->chartSeries()) pic.series.push_back(describe(s));
  auto* chart = bench.graph()->chart();
  chart->replotNow();
  // The lines as the plot holds them: name, pen and every point.
  for (int i = 0; i < chart->plot()->graphCount(); ++i) {
    const QCPGraph* line = chart->plot()->graph(i);
    QString out = QStringLiteral("%1|%2|%3|%4|%5").arg(line->name(), line->pen().color().name(QColor::HexArgb))
                      .arg(line->pen().widthF()).arg(int(line->pen().style())).arg(line->pen().dashPattern().size());
    for (auto p = line->data()->constBegin(); p != line->data()->constEnd(); ++p) out += QStringLiteral(" %1:%2").arg(p->key).arg(p->value);
    pic.drawn.push_back(out.toStdString());
  }
  for (int i = 0; i < chart->seriesCount(); ++i) {
    const auto& spec = chart->seriesSpec(i);
    pic.chartSeries.push_back(QStringLiteral("%1|%2|%3|%4|%5|%6 points")
                                  .arg(spec.name, spec.color.name(QColor::HexArgb))
                                  .arg(spec.width)
                                  .arg(spec.opacity)
                                  .arg(spec.axis)
                                  .arg(chart->drawnPointCount(i))
                                  .toStdString());
  }
  if (chart->seriesCount() > 0) {
    pic.valueRange = chart->valueRange(ui::kPrimaryValueAxis);
    pic.xRange = chart->fullXRange();
  }
  for (auto* t : bench.tabs())
    pic.tabs.push_back(t->objectName() + QLatin1Char('|') + t->title() + QLatin1Char('|') + t->tabColor().name(QColor::HexArgb));
  // The row's own layout holds exactly the tabs, in their order.
  auto* row = bench.tabs().empty() ? nullptr : bench.tabs().front()->parentWidget();
  if (row)
    for (int i = 0; i < row->layout()->count(); ++i) pic.layoutTabs.push_back(row->layout()->itemAt(i)->widget()->objectName());
  for (const auto& r : test::sleepNightRows(list)->rows()) {
    QString text = r.header ? QStringLiteral("month ") + r.month : state.allSleeps()[r.sleep].id;
    if (!r.header) text += QLatin1Char('|') + list.borderColor(state.allSleeps()[r.sleep].id).name(QColor::HexArgb);
    pic.rows.push_back(text);
  }
  pic.empty = showsEmptyState(bench);
  return pic;
}

void PrintTo(const WorkbenchPicture& p, std::ostream* os) {
  *os << "sessions:";
  for (const auto& s : p.sessions) *os << ' ' << s.toStdString();
  *os << "\nseries:";
  for (const auto& s : p.series) *os << "\n  " << s.substr(0, 160);
  *os << "\ndrawn " << p.drawn.size() << ", chart " << p.chartSeries.size() << ", range " << p.valueRange.first << ".."
      << p.valueRange.second << ", x " << p.xRange.first << ".." << p.xRange.second << "\ntabs:";
  for (const auto& t : p.tabs) *os << ' ' << t.toStdString();
  *os << "\nlayout:";
  for (const auto& t : p.layoutTabs) *os << ' ' << t.toStdString();
  *os << "\nselected:";
  for (const auto& v : p.selectedVariables) *os << ' ' << v.toStdString();
  *os << "\nrows:";
  for (const auto& r : p.rows) *os << ' ' << r.toStdString();
  *os << (p.empty ? "\nempty state" : "");
}

// A workbench grown and shrunk night by night (the first night, a second add of one night, a
// night without samples, the hovered night removed, one added back) shows at every step what a
// workbench built in one go from the same nights shows, under each of the graph's options.
TEST(SleepExplorerWorkbenchSteps, AddingAndRemovingOneNightShowsWhatABuildInOneGoShows) {
  struct Options {
    const char* name;
    bool averages, nightAverages, timeOfDay;
  };
  for (const Options& o : {Options{"defaults", false, false, false}, Options{"with averages", true, true, false},
                           Options{"time of day", false, true, true}}) {
    SCOPED_TRACE(o.name);
    FakeSleepStore store;
    const char* ids[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
      const QDateTime date = localTime(2024, 3, 1 + i);
      store.records.push_back(record(ids[i], "oura", date, "long_sleep"));
      auto n = night(ids[i], date);
      if (i == 2) {  // no samples
        n = SleepWorkbenchData{};
        n.id = "c";
        n.integration = "oura";
        n.date = date;
        n.startTime = date;
      }
      if (i == 1) {
        // Its own values and times: the ranges grow with it.
        auto hr = std::make_shared<std::map<QDateTime, int>>();
        for (int m = 0; m < 90; m += 5) (*hr)[date.addSecs(21 * 3600 + 60 * m)] = 40 + 2 * m;
        n.cacheSamples(QStringLiteral("hr"), sleep::SleepIntSeriesPtr(hr));
      }
      store.stored.emplace(ids[i], n);
    }
    SleepExplorerState state(store.services());
    state.loadSleepSessions();
    settleExplorer();
    state.expandAllMonths();
    SleepExplorerSideList list(&state, {});
    SleepExplorerWorkbenchWidget bench(&state);
    list.resize(280, 900);
    bench.resize(1200, 900);
    list.show();
    bench.show();
    auto* provider = bench.findChild<sleep::SleepMultiSessionGraphProvider*>();
    if (o.averages) provider->toggleShowAverages();
    if (o.nightAverages) provider->toggleShowIndividualAverages();
    if (o.timeOfDay) provider->setXAxisMode(sleep::SleepXAxisDisplayMode::timeOfDay);

    const auto step = [&](const char* what, const std::function<void()>& change) -> WorkbenchPicture {
      SCOPED_TRACE(what);
      change();
      settleExplorer();
      test::finishAnimations(&list);
      // The same nights, in the same order, into a new explorer whose views are built once.
      FakeSleepStore again = store;
      SleepExplorerState fresh(again.services());
      fresh.loadSleepSessions();
      settleExplorer();
      fresh.expandAllMonths();
      for (const auto& n : state.workbench()) fresh.addToWorkbench(n.id);
      settleExplorer();
      EXPECT_EQ(fresh.workbench().size(), state.workbench().size());
      SleepExplorerSideList freshList(&fresh, {});
      SleepExplorerWorkbenchWidget freshBench(&fresh);
      freshList.resize(280, 900);
      freshBench.resize(1200, 900);
      freshList.show();
      freshBench.show();
      auto* p = freshBench.findChild<sleep::SleepMultiSessionGraphProvider*>();
      if (o.averages) p->toggleShowAverages();
      if (o.nightAverages) p->toggleShowIndividualAverages();
      if (o.timeOfDay) p->setXAxisMode(sleep::SleepXAxisDisplayMode::timeOfDay);
      // The user's choices outlive the nights (a selection stays when the last night goes).
      for (const QString& v : provider->selectedVariables())
        if (!p->selectedVariables().contains(v)) p->toggleVariable(v);
      settleExplorer();
      test::finishAnimations(&freshList);
      const WorkbenchPicture stepwise = pictureOf(bench, list, state), once = pictureOf(freshBench, freshList, fresh);
      EXPECT_EQ(stepwise, once);
      return stepwise;
    };
    EXPECT_TRUE(step("the first night", [&] { state.addToWorkbench("a"); }).empty == false);
    step("a second", [&] { state.addToWorkbench("b"); });
    const auto before = step("the first again", [&] { state.addToWorkbench("a"); });
    EXPECT_EQ(before.tabs.size(), 2u);
    step("a night without samples", [&] { state.addToWorkbench("c"); });
    step("a fourth", [&] { state.addToWorkbench("d"); });
    step("the hovered night removed by its tab", [&] {
      provider->setHoveredSessionId(QStringLiteral("b"));
      bench.tabs()[1]->closeButton()->click();
    });
    step("the first night removed", [&] { state.removeFromWorkbench("a"); });
    const auto back = step("a removed night added back", [&] { state.addToWorkbench("b"); });
    ASSERT_EQ(back.sessions, (std::vector<QString>{"c", "d", "b"}));
    step("one not there removed", [&] { state.removeFromWorkbench("a"); });
    step("down to one", [&] {
      state.removeFromWorkbench("c");
      state.removeFromWorkbench("d");
    });
    EXPECT_TRUE(step("emptied", [&] { state.removeFromWorkbench("b"); }).empty);
  }
}

// Animations stand still until a test drives them to their end.
class StillAnimationClock : public QAnimationDriver {
 public:
  StillAnimationClock() { install(); }
  ~StillAnimationClock() override { uninstall(); }
  qint64 elapsed() const override { return 0; }
};

// The first night replaces the empty state with the graph, which fades in while sliding up from
// 5 % of the region's height; the view toggle brings a new graph area the same way. Driven to
// their end, the animations leave the content in place and fully opaque.
TEST_F(SleepExplorerPageTest, TheGraphAreaFadesAndSlidesInAndTheToggleStandsOnFrostedGlass) {
  StillAnimationClock clock;
  open(1600);
  auto* bench = page->workbench();
  EXPECT_EQ(fadingIn(*bench), nullptr);
  list()->activateRow(0);
  test::finishAnimations(list());
  settleExplorer();
  list()->activateRow(firstNightRow());
  ASSERT_TRUE(test::pumpUntil([bench] { return !showsEmptyState(*bench); }));
  QWidget* entering = fadingIn(*bench);
  ASSERT_NE(entering, nullptr);
  EXPECT_FALSE(showsEmptyState(*bench));
  auto* fade = qobject_cast<QGraphicsOpacityEffect*>(entering->graphicsEffect());
  ASSERT_NE(fade, nullptr);
  EXPECT_LT(fade->opacity(), 0.5);
  EXPECT_EQ(entering->y(), static_cast<int>(std::lround(0.05 * bench->findChild<QWidget*>(QStringLiteral("sleepGraphRegion"))->height())));
  // A layout pass meanwhile (here a resize) leaves the slide where the animation has it.
  page->resize(1500, 1000);
  settleExplorer();
  EXPECT_EQ(entering->y(), static_cast<int>(std::lround(0.05 * bench->findChild<QWidget*>(QStringLiteral("sleepGraphRegion"))->height())));
  test::finishAnimations(bench);
  EXPECT_EQ(fadingIn(*bench), nullptr);
  EXPECT_EQ(entering->graphicsEffect(), nullptr);
  EXPECT_EQ(entering->y(), 0);

  bench->findChild<ui::VadavuvIconButton*>(QStringLiteral("sleepGraphViewToggle"))->click();
  EXPECT_EQ(fadingIn(*bench), entering);
  test::finishAnimations(bench);
  EXPECT_EQ(fadingIn(*bench), nullptr);
  settleExplorer();
  ASSERT_NE(bench->findChild<QWidget*>(QStringLiteral("sleepGraphToggleBackdrop")), nullptr);
  EXPECT_EQ(bench->findChild<QWidget*>(QStringLiteral("sleepGraphToggleBackdrop"))->geometry(), bench->findChild<ui::VadavuvIconButton*>(QStringLiteral("sleepGraphViewToggle"))->geometry());
}

// A month opens over 200 ms, its nights' rows growing from nothing while they fade in, and
// closes the same way back, its rows kept until the animation ends.
TEST_F(SleepExplorerPageTest, AMonthOpensAndClosesAnimated) {
  StillAnimationClock clock;
  open(1600);
  const QString month = list()->shownMonthKeys().front();
  const auto nightsOf = [this, &month] {
    int n = 0;
    for (const auto& row : test::sleepNightRows(*list())->rows()) n += !row.header && row.month == month;
    return n;
  };
  const auto rowHeight = [this] {
    const int row = firstNightRow();
    test::sleepNightsView(*list())->doItemsLayout();
    return test::sleepNightsView(*list())->visualRect(test::sleepNightRows(*list())->index(row)).height();
  };
  EXPECT_DOUBLE_EQ(list()->monthReveal(month), 1.0);
  list()->activateRow(0);
  EXPECT_TRUE(list()->isMonthAnimating(month));
  EXPECT_DOUBLE_EQ(list()->monthReveal(month), 0.0);
  const int nights = nightsOf();
  ASSERT_GT(nights, 0);
  EXPECT_EQ(rowHeight(), 0);
  test::finishAnimations(list());
  EXPECT_FALSE(list()->isMonthAnimating(month));
  EXPECT_DOUBLE_EQ(list()->monthReveal(month), 1.0);
  EXPECT_EQ(rowHeight(), 88);

  list()->activateRow(0);
  EXPECT_TRUE(list()->isMonthAnimating(month));
  EXPECT_EQ(nightsOf(), nights);  // still there while closing
  test::finishAnimations(list());
  EXPECT_FALSE(list()->isMonthAnimating(month));
  EXPECT_EQ(nightsOf(), 0);
}

// A night joining the workbench fades its card's border in from transparent to its workbench
// colour over 300 ms and out again when it leaves; a rebuild that keeps its colour does not
// animate. Under the pointer its card grows to 1.02 over 150 ms and back when the pointer goes;
// a month header takes its hover colours over 150 ms.
TEST_F(SleepExplorerPageTest, ANightsBorderFadesWithTheWorkbenchAndItsCardGrowsUnderThePointer) {
  StillAnimationClock clock;
  const auto [row, id] = openOnTheFirstNight();
  ASSERT_GE(row, 0);
  auto* view = test::sleepNightsView(*list());
  const auto borderPixel = [&] {
    view->doItemsLayout();
    const QRect r = view->visualRect(test::sleepNightRows(*list())->index(row));
    return view->viewport()->grab().toImage().pixelColor(r.left() + 2, r.center().y());
  };
  EXPECT_EQ(list()->borderColor(id).alpha(), 0);
  EXPECT_EQ(test::runningSleepRowFade(*list(), "borderFade"), nullptr);
  // The rows fit the list's width beside its vertical scroll bar: nothing scrolls sideways.
  view->doItemsLayout();
  EXPECT_LE(view->visualRect(test::sleepNightRows(*list())->index(0)).right(), view->viewport()->width());
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());

  list()->activateRow(row);
  ASSERT_TRUE(test::pumpUntil([&] { return page->state()->isInWorkbench(id); }));
  const QColor colour = *page->state()->getColorForSleep(id);
  QVariantAnimation* fade = test::runningSleepRowFade(*list(), "borderFade");
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->duration(), 300);
  EXPECT_EQ(fade->endValue().value<QColor>().rgba(), colour.rgba());
  EXPECT_EQ(list()->borderColor(id).alpha(), 0);
  EXPECT_NE(borderPixel().rgb(), colour.rgb());
  fade->setCurrentTime(150);
  const QColor halfway = list()->borderColor(id);
  EXPECT_GT(halfway.alpha(), 0);
  EXPECT_LT(halfway.alpha(), 255);
  EXPECT_EQ(halfway.rgb(), colour.rgb());
  test::finishAnimations(list());
  EXPECT_EQ(test::runningSleepRowFade(*list(), "borderFade"), nullptr);
  EXPECT_EQ(list()->borderColor(id).rgba(), colour.rgba());
  EXPECT_EQ(borderPixel().rgb(), colour.rgb());

  // Another change of the explorer rebuilds the item with the same colour: nothing animates.
  page->state()->toggleMonth(list()->shownMonthKeys().back());
  settleExplorer();
  EXPECT_EQ(test::runningSleepRowFade(*list(), "borderFade"), nullptr);
  EXPECT_EQ(list()->borderColor(id).rgba(), colour.rgba());

  // Under the pointer, then off it.
  const auto moveTo = [&](int target) {
    view->doItemsLayout();
    const QPoint at = view->visualRect(test::sleepNightRows(*list())->index(target)).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
  };
  moveTo(row);
  QVariantAnimation* grow = test::sleepRowMotion(*list())->scaleAnimation(id);
  ASSERT_NE(grow, nullptr);
  EXPECT_EQ(grow->duration(), 150);
  EXPECT_DOUBLE_EQ(grow->endValue().toDouble(), 1.02);
  EXPECT_DOUBLE_EQ(list()->itemScale(id), 1.0);
  test::finishAnimations(list());
  EXPECT_DOUBLE_EQ(list()->itemScale(id), 1.02);
  moveTo(0);  // the month's header: no night under the pointer
  ASSERT_NE(test::sleepRowMotion(*list())->scaleAnimation(id), nullptr);
  EXPECT_DOUBLE_EQ(test::sleepRowMotion(*list())->scaleAnimation(id)->endValue().toDouble(), 1.0);
  // The header takes its hover colours over 150 ms, and gives them back when the pointer leaves.
  const QString month = test::sleepNightRows(*list())->rows()[0].month;
  QVariantAnimation* lighten = test::runningSleepRowFade(*list(), "headerHoverFade");
  ASSERT_NE(lighten, nullptr);
  EXPECT_EQ(lighten->duration(), 150);
  EXPECT_DOUBLE_EQ(lighten->endValue().toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(list()->headerHover(month), 0.0);
  test::finishAnimations(list());
  EXPECT_DOUBLE_EQ(list()->itemScale(id), 1.0);
  EXPECT_DOUBLE_EQ(list()->headerHover(month), 1.0);
  moveTo(row);
  ASSERT_NE(test::runningSleepRowFade(*list(), "headerHoverFade"), nullptr);
  EXPECT_DOUBLE_EQ(test::runningSleepRowFade(*list(), "headerHoverFade")->endValue().toDouble(), 0.0);
  test::finishAnimations(list());
  EXPECT_DOUBLE_EQ(list()->headerHover(month), 0.0);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(view->viewport(), &leave);
  ASSERT_NE(test::sleepRowMotion(*list())->scaleAnimation(id), nullptr);
  EXPECT_DOUBLE_EQ(test::sleepRowMotion(*list())->scaleAnimation(id)->endValue().toDouble(), 1.0);
  test::finishAnimations(list());
  EXPECT_DOUBLE_EQ(list()->itemScale(id), 1.0);

  // Leaving the workbench fades the border out.
  list()->activateRow(row);
  settleExplorer();
  EXPECT_FALSE(page->state()->isInWorkbench(id));
  ASSERT_NE(test::runningSleepRowFade(*list(), "borderFade"), nullptr);
  EXPECT_EQ(list()->borderColor(id).rgba(), colour.rgba());
  test::finishAnimations(list());
  EXPECT_EQ(list()->borderColor(id).alpha(), 0);
  EXPECT_NE(borderPixel().rgb(), colour.rgb());
}

// Each frame of a border's fade and a card's growth repaints that card, not every card in view:
// a night joining the workbench otherwise painted the whole list again for each frame.
TEST_F(SleepExplorerPageTest, ABordersFadeAndACardsGrowthRepaintOnlyThatCard) {
  StillAnimationClock clock;
  const auto [row, id] = openOnTheFirstNight();
  ASSERT_GE(row, 0);
  auto* view = test::sleepNightsView(*list());
  struct PaintedRegion : QObject {
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
      return false;
    }
  } painted;
  list()->activateRow(row);
  ASSERT_TRUE(test::pumpUntil([&] { return page->state()->isInWorkbench(id); }));
  settleExplorer();
  view->doItemsLayout();
  const QRect card = view->visualRect(test::sleepNightRows(*list())->index(row));
  ASSERT_TRUE(card.isValid());
  view->viewport()->installEventFilter(&painted);
  const auto frame = [&](const char* what, QVariantAnimation* animation) {
    SCOPED_TRACE(what);
    // What was pending before the frame (the join's own repaint, the pointer's row) goes first.
    settleExplorer();
    painted.region = QRegion();
    ASSERT_NE(animation, nullptr);
    animation->setCurrentTime(animation->duration() / 2);
    settleExplorer();
    // The whole card, its outline included, and nothing far beyond it.
    EXPECT_TRUE((QRegion(card) - painted.region).isEmpty());
    EXPECT_TRUE(card.adjusted(-8, -8, 8, 8).contains(painted.region.boundingRect()))
        << painted.region.boundingRect().height() << " px high for a " << card.height() << " px card";
  };
  frame("the border's fade", test::runningSleepRowFade(*list(), "borderFade"));
  // Its last frame too: the fade's end colour reaches the screen.
  painted.region = QRegion();
  test::finishAnimations(list());
  settleExplorer();
  EXPECT_TRUE((QRegion(card) - painted.region).isEmpty());
  EXPECT_EQ(view->viewport()->grab().toImage().pixelColor(card.left() + 2, card.center().y()).rgb(),
            page->state()->getColorForSleep(id)->rgb());
  const QPoint at = card.center();
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &move);
  frame("the card's growth", test::sleepRowMotion(*list())->scaleAnimation(id));
  view->viewport()->removeEventFilter(&painted);
}

TEST(SleepExplorerFrost, BlursAndDarkensWhatIsBehind) {
  QImage flat(30, 30, QImage::Format_ARGB32);
  flat.fill(QColor(200, 100, 50));
  const QImage frostedFlat = frostedBackdropImage(flat);
  // Black at 30 % over a uniform picture: each channel at 70 %.
  EXPECT_NEAR(qRed(frostedFlat.pixel(15, 15)), 140, 1);
  EXPECT_NEAR(qGreen(frostedFlat.pixel(0, 0)), 70, 1);
  EXPECT_NEAR(qBlue(frostedFlat.pixel(29, 29)), 35, 1);

  QImage edge(40, 10, QImage::Format_ARGB32);
  edge.fill(Qt::black);
  for (int y = 0; y < 10; ++y)
    for (int x = 20; x < 40; ++x) edge.setPixel(x, y, qRgb(255, 255, 255));
  const QImage frostedEdge = frostedBackdropImage(edge);
  // The edge is spread over several pixels, evenly on both sides.
  const int dark = qRed(frostedEdge.pixel(17, 5)), mid = qRed(frostedEdge.pixel(20, 5)),
            light = qRed(frostedEdge.pixel(23, 5));
  EXPECT_GT(dark, 0);
  EXPECT_LT(dark, mid);
  EXPECT_LT(mid, light);
  EXPECT_LT(light, 178);
  EXPECT_NEAR(qRed(frostedEdge.pixel(0, 5)), 0, 1);
  EXPECT_NEAR(qRed(frostedEdge.pixel(39, 5)), 178, 1);
  EXPECT_TRUE(frostedBackdropImage(QImage()).isNull());
}

// On a phone the list above the workbench shows several nights, with or without a workbench.
TEST_F(SleepExplorerPageTest, ThePhoneListShowsSeveralNights) {
  open(500);
  page->resize(500, 760);  // a 500 x 900 window less its bars
  settleExplorer();
  ASSERT_TRUE(listAboveWorkbench());
  list()->activateRow(0);  // open the newest month
  settleExplorer();
  // The month's opening and the page's entrance run to their ends, as they do on screen.
  test::finishAnimations(page.get());
  settleExplorer();
  const auto nightsInView = [&] {
    int n = 0;
    const QRect viewport = test::sleepNightsView(*list())->viewport()->rect();
    const auto& rows = test::sleepNightRows(*list())->rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      if (rows[static_cast<std::size_t>(r)].header) continue;
      if (viewport.contains(test::sleepNightsView(*list())->visualRect(test::sleepNightRows(*list())->index(r, 0)))) ++n;
    }
    return n;
  };
  EXPECT_GE(nightsInView(), 3);
  list()->activateRow(firstNightRow());
  settleExplorer();
  test::finishAnimations(page.get());
  settleExplorer();
  ASSERT_FALSE(showsEmptyState(*page->workbench()));
  EXPECT_GE(nightsInView(), 3);
}

TEST_F(SleepExplorerPageTest, TheMenuOpensDetailsAndAddsAWholeMonth) {
  open(500);
  EXPECT_TRUE(listAboveWorkbench());
  type("oura");
  const int row = firstNightRow();
  ASSERT_GE(row, 0);
  auto items = list()->contextMenuItems(row);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].label, "Open Details");
  EXPECT_EQ(items[1].label, "Add to Workbench");
  EXPECT_EQ(items[2].label, "Add all from month");
  items[0].onTap();
  ASSERT_EQ(opened.size(), 1u);
  const auto& night0 = page->state()->allSleeps()[test::sleepNightRows(*list())->rows()[static_cast<std::size_t>(row)].sleep];
  EXPECT_EQ(std::get<0>(opened[0]), night0.id);
  EXPECT_EQ(std::get<1>(opened[0]), "oura");
  EXPECT_EQ(std::get<2>(opened[0]), "Sleep " + night0.date.toString("yyyy-MM-dd"));

  // Half the month already there: each night ends up once.
  items[1].onTap();
  settleExplorer();
  int ouraInMonth = 0;
  for (const auto& r : test::sleepNightRows(*list())->rows())
    if (!r.header && r.month == night0.date.toString("yyyy-MM")) ++ouraInMonth;
  items[2].onTap();
  // One night after another, each once.
  EXPECT_TRUE(test::pumpUntil([&] { return static_cast<int>(page->state()->workbench().size()) == ouraInMonth; }));
  settleExplorer();
  EXPECT_EQ(static_cast<int>(page->state()->workbench().size()), ouraInMonth);
}

// The loader on the real relational store, with and without the analytical one.
class SleepWorkbenchLoader : public sleep::testing::SleepStoreTest {};

TEST_F(SleepWorkbenchLoader, ReadsEveryProviderByItsKeyWithoutAnAnalyticalStore) {
  store(sleep::testing::ouraNight("oura-1", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  store(sleep::testing::polarNight("2024-03-06", localTime(2024, 3, 5, 23, 0), localTime(2024, 3, 6, 7, 0)));
  store(sleep::testing::garminNight("g-1", "2024-03-07", localTime(2024, 3, 6, 23, 0), localTime(2024, 3, 7, 7, 0)));
  store(sleep::testing::appleNight("a-1", "2024-03-08", localTime(2024, 3, 7, 23, 0), localTime(2024, 3, 8, 7, 0)));
  EXPECT_TRUE(getSleepForWorkbench(db(), nullptr, {}).empty());
  const auto all = getSleepForWorkbench(db(), nullptr, {"a-1", "g-1", "2024-03-06-polar", "oura-1"});
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].id, "oura-1");
  EXPECT_EQ(all[1].id, "2024-03-06-polar");
  EXPECT_EQ(all[2].id, "g-1");
  EXPECT_EQ(all[3].id, "a-1");
  EXPECT_TRUE(getSleepForWorkbench(db(), nullptr, {"2024-03-06"}).empty());

  const auto garmin = all[2].toMapDomainPrefixed();
  EXPECT_EQ(garmin[0].first, "domainType");
  for (std::size_t i = 1; i < garmin.size(); ++i) EXPECT_TRUE(garmin[i].first.startsWith("garmin.sleep.")) << garmin[i].first.toStdString();
  EXPECT_EQ(all[3].toMapDomainPrefixed()[1].first, "apple_health.sleep.id");
  const auto* date = sleep::sleepMapFind(garmin, "garmin.sleep.date");
  ASSERT_NE(date, nullptr);
  EXPECT_TRUE(std::holds_alternative<qint64>(*date));
}

TEST_F(SleepWorkbenchLoader, ANightWithoutSeriesHasNineteenEntries) {
  SleepWorkbenchData bare;
  bare.id = "x";
  bare.integration = "polar";
  const auto map = bare.toMapDomainPrefixed();
  EXPECT_EQ(map.size(), 19u);
  const auto* score = sleep::sleepMapFind(map, "polar.sleep.sleep_score");
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*score));
}

TEST_F(SleepWorkbenchLoader, AFailingAnalyticalStoreStillDeliversTheNights) {
  store(sleep::testing::ouraNight("oura-1", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  QTemporaryDir duckDir;
  auto duck = std::make_shared<duck::DuckDBService>(duckDir.path(), QStringLiteral("broken.duckdb"));
  duck->initialize();
  ASSERT_TRUE(duck->isInitialized());
  duck->getConnection()->execute(QStringLiteral("DROP TABLE sleep_samples"));
  const auto nights = getSleepForWorkbench(db(), duck.get(), {"oura-1"});
  ASSERT_EQ(nights.size(), 1u);
  EXPECT_EQ(nights[0].id, "oura-1");
  duck->close();
}

// An analytical store that is open but holds nothing for a night answers an empty entry: the
// Apple Health night keeps the hypnogram its row holds, as it does without the store.
TEST_F(SleepWorkbenchLoader, AnAppleHealthNightKeepsItsHypnogramWhenTheAnalyticalStoreHasNoSamplesForIt) {
  sleep::AppleHealthSleep apple =
      sleep::testing::appleNight("a-1", "2024-03-08", localTime(2024, 3, 7, 23, 0), localTime(2024, 3, 8, 7, 0));
  apple.hypnogramJson = QStringLiteral(R"({"2024-03-07T23:00:00.000": "light", "2024-03-08T01:00:00.000": "deep"})");
  store(apple);
  QTemporaryDir duckDir;
  auto duck = std::make_shared<duck::DuckDBService>(duckDir.path(), QStringLiteral("empty.duckdb"));
  duck->initialize();
  ASSERT_TRUE(duck->isInitialized());
  for (duck::DuckDBService* analytical : {static_cast<duck::DuckDBService*>(nullptr), duck.get()}) {
    SCOPED_TRACE(analytical ? "open, empty analytical store" : "no analytical store");
    const auto nights = getSleepForWorkbench(db(), analytical, {"a-1"});
    ASSERT_EQ(nights.size(), 1u);
    EXPECT_EQ(nights[0].sampleCache.count(QStringLiteral("hypnogram")), 1u);
  }
  duck->close();
}

// The page on the real store: the nights listed are the stored ones.
TEST_F(SleepWorkbenchLoader, ThePageListsTheStoredNights) {
  store(sleep::testing::ouraNight("oura-1", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  store(sleep::testing::ouraNight("oura-nap", "2024-03-05", localTime(2024, 3, 5, 14, 0), localTime(2024, 3, 5, 14, 30),
                                  QStringLiteral("rest")));
  store(sleep::testing::garminNight("g-1", "2024-02-07", localTime(2024, 2, 6, 23, 0), localTime(2024, 2, 7, 7, 0)));
  auto shared = std::shared_ptr<db::VadavuvDatabase>(db_.get(), [](db::VadavuvDatabase*) {});
  SleepExplorerPageWithDrawer page(sleepExplorerServicesFor(shared, nullptr), {});
  ASSERT_TRUE(test::pumpUntil([&] { return !page.state()->isLoading(); }));
  ASSERT_EQ(page.state()->allSleeps().size(), 2u);
  EXPECT_EQ(page.findChild<explorer::SleepExplorerSideList*>()->shownMonthKeys(), (QStringList{"2024-03", "2024-02"}));
  page.state()->addToWorkbench("g-1");
  ASSERT_TRUE(test::pumpUntil([&] { return !page.state()->workbench().empty(); }));
  EXPECT_EQ(page.workbench()->findChild<sleep::SleepMultiSessionGraphProvider*>()->sessions().size(), 1u);
}

// Rows stored before days were checked, whose day is no date, are left out of the list; the
// other nights still show. A load that fails says so, not that there are no nights.
TEST_F(SleepWorkbenchLoader, AnUnreadableRowIsLeftOutAndAFailedLoadSaysSo) {
  store(sleep::testing::ouraNight("oura-1", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  store(sleep::testing::ouraNight("oura-empty", "", localTime(2024, 3, 3, 23, 0), localTime(2024, 3, 4, 7, 0)));
  store(sleep::testing::garminNight("g-bad", "someday", localTime(2024, 2, 6, 23, 0), localTime(2024, 2, 7, 7, 0)));
  auto shared = std::shared_ptr<db::VadavuvDatabase>(db_.get(), [](db::VadavuvDatabase*) {});
  {
    SleepExplorerPageWithDrawer page(sleepExplorerServicesFor(shared, nullptr), {});
    ASSERT_TRUE(test::pumpUntil([&] { return !page.state()->isLoading(); }));
    ASSERT_EQ(page.state()->allSleeps().size(), 1u);
    EXPECT_EQ(page.findChild<explorer::SleepExplorerSideList*>()->shownMonthKeys(), (QStringList{"2024-03"}));
    EXPECT_FALSE(page.state()->loadError());
  }
  db().execute(QStringLiteral("DROP TABLE garmin_sleeps"));
  SleepExplorerPageWithDrawer broken(sleepExplorerServicesFor(shared, nullptr), {});
  ASSERT_TRUE(test::pumpUntil([&] { return !broken.state()->isLoading(); }));
  EXPECT_TRUE(broken.state()->allSleeps().empty());
  EXPECT_TRUE(broken.state()->loadError());
  EXPECT_TRUE(test::sleepEmptyText(*broken.findChild<explorer::SleepExplorerSideList*>()).startsWith(QStringLiteral("Sleep data could not be loaded: ")))
      << test::sleepEmptyText(*broken.findChild<explorer::SleepExplorerSideList*>()).toStdString();
}

// Nights stored while the explorer is open (an import, a sync) show without a refresh by hand,
// also those stored while it was still reading the earlier ones.
TEST_F(SleepWorkbenchLoader, ThePageFollowsNightsStoredWhileItIsOpen) {
  auto shared = std::shared_ptr<db::VadavuvDatabase>(db_.get(), [](db::VadavuvDatabase*) {});
  SleepExplorerPageWithDrawer page(sleepExplorerServicesFor(shared, nullptr), {});
  ASSERT_TRUE(test::pumpUntil([&] { return !page.state()->isLoading(); }));
  EXPECT_TRUE(page.state()->allSleeps().empty());

  store(sleep::testing::garminNight("g-1", "2024-02-07", localTime(2024, 2, 6, 23, 0), localTime(2024, 2, 7, 7, 0)));
  ASSERT_TRUE(test::pumpUntil([&] { return page.state()->allSleeps().size() == 1u; }));
  EXPECT_EQ(page.findChild<explorer::SleepExplorerSideList*>()->shownMonthKeys(), (QStringList{"2024-02"}));

  // A burst: each store announces itself, the last ones while a load runs.
  store(sleep::testing::polarNight("2024-03-06", localTime(2024, 3, 5, 23, 0), localTime(2024, 3, 6, 7, 0)));
  test::processPendingEvents();
  store(sleep::testing::ouraNight("oura-1", "2024-04-05", localTime(2024, 4, 4, 23, 0), localTime(2024, 4, 5, 7, 0)));
  store(sleep::testing::appleNight("a-1", "2024-05-08", localTime(2024, 5, 7, 23, 0), localTime(2024, 5, 8, 7, 0)));
  ASSERT_TRUE(test::pumpUntil([&] { return page.state()->allSleeps().size() == 4u && !page.state()->isLoading(); }));
  EXPECT_EQ(page.findChild<explorer::SleepExplorerSideList*>()->shownMonthKeys(), (QStringList{"2024-05", "2024-04", "2024-03", "2024-02"}));
}

TEST_F(SleepWorkbenchLoader, APagePutAwayReadsTheNightsStoredMeanwhileOnceWhenShownAgain) {
  auto shared = std::shared_ptr<db::VadavuvDatabase>(db_.get(), [](db::VadavuvDatabase*) {});
  SleepExplorerServices services = sleepExplorerServicesFor(shared, nullptr);
  int loads = 0;
  auto load = services.loadSearchResults;
  services.loadSearchResults = [&loads, load] {
    ++loads;
    return load();
  };
  QStackedWidget stack;
  auto* page = new SleepExplorerPageWithDrawer(services, {});
  auto* other = new QWidget;
  stack.addWidget(page);
  stack.addWidget(other);
  stack.show();
  ASSERT_TRUE(test::pumpUntil([&] { return !page->state()->isLoading(); }));
  const int first = loads;

  // Another page in front: three nights stored, no list read for them.
  stack.setCurrentWidget(other);
  store(sleep::testing::garminNight("g-1", "2024-02-07", localTime(2024, 2, 6, 23, 0), localTime(2024, 2, 7, 7, 0)));
  store(sleep::testing::polarNight("2024-03-06", localTime(2024, 3, 5, 23, 0), localTime(2024, 3, 6, 7, 0)));
  store(sleep::testing::ouraNight("oura-1", "2024-04-05", localTime(2024, 4, 4, 23, 0), localTime(2024, 4, 5, 7, 0)));
  settleExplorer();
  EXPECT_EQ(loads, first);

  // Back in front: one read brings all three.
  stack.setCurrentWidget(page);
  ASSERT_TRUE(test::pumpUntil([&] { return page->state()->allSleeps().size() == 3u && !page->state()->isLoading(); }));
  EXPECT_EQ(loads, first + 1);
  EXPECT_EQ(page->findChild<explorer::SleepExplorerSideList*>()->shownMonthKeys(), (QStringList{"2024-04", "2024-03", "2024-02"}));
}

// "Open Details" opening the night as the shell's page does: a pushed page below 850 px, a detail
// window from 850 px, each loading the night by id and provider.
class RecordingSleepDetailOpener : public navigation::DetailViewOpener {
 public:
  void openInDetailView(QWidget* content, const QString& title) override {
    titles.push_back(title);
    views.push_back(qobject_cast<sleep::SleepDetailsViewWithQuery*>(content));
    content->setParent(&host);
  }
  QWidget host;
  std::vector<QString> titles;
  std::vector<sleep::SleepDetailsViewWithQuery*> views;
};

TEST_F(SleepWorkbenchLoader, OpenDetailsGoesThroughTheNavigatorOnPhoneAndDesktop) {
  store(sleep::testing::polarNight("2024-03-06", localTime(2024, 3, 5, 23, 0), localTime(2024, 3, 6, 7, 0)));
  auto opener = std::make_shared<RecordingSleepDetailOpener>();
  navigation::PageNavigator navigator(new QWidget);
  navigator.setDetailViewOpener(opener);
  navigator.show();
  const sleep::SleepDetailsServices details{
      std::shared_ptr<db::VadavuvDatabase>(db_.get(), [](db::VadavuvDatabase*) {}), nullptr,
      std::make_shared<sleep::SleepChartsController>(nullptr),
      std::make_shared<navigation::PageNavigatorDialogHost>(&navigator)};
  OpenSleepDetails open = [details](const QString& id, const QString& integration, const QString& title) {
    sleep::openSleepDetailsById(details, id, integration.isEmpty() ? std::nullopt : std::optional<QString>(integration),
                                title);
  };
  std::unique_ptr<QWidget> built(new SleepExplorerPageWithDrawer(sleepExplorerServicesFor(details.database, nullptr), open));
  auto* page = qobject_cast<SleepExplorerPageWithDrawer*>(built.get());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(test::pumpUntil([&] { return !page->state()->isLoading(); }));
  page->findChild<explorer::SleepExplorerSideList*>()->activateRow(0);
  settleExplorer();
  const auto menu = page->findChild<explorer::SleepExplorerSideList*>()->contextMenuItems(1);
  ASSERT_EQ(menu.size(), 3u);

  navigator.resize(500, 900);
  menu[0].onTap();
  ASSERT_EQ(navigator.depth(), 1);
  auto* pushed = navigator.topPage()->findChild<sleep::SleepDetailsViewWithQuery*>();
  ASSERT_NE(pushed, nullptr);
  ASSERT_TRUE(test::pumpUntil([&] { return pushed->state() != sleep::SleepDetailsViewWithQuery::State::loading; }));
  EXPECT_EQ(pushed->state(), sleep::SleepDetailsViewWithQuery::State::loaded);
  EXPECT_EQ(pushed->details()->sleep().id, "2024-03-06-polar");
  // Back to the list first: widened, a pushed night would itself move into a detail window.
  navigator.pop();

  navigator.resize(1600, 900);
  menu[0].onTap();
  ASSERT_EQ(opener->titles.size(), 1u);
  EXPECT_EQ(opener->titles[0], "Sleep 2024-03-06");
  ASSERT_NE(opener->views[0], nullptr);
  EXPECT_EQ(opener->views[0]->integration(), QStringLiteral("polar"));
  ASSERT_TRUE(test::pumpUntil([&] { return opener->views[0]->state() != sleep::SleepDetailsViewWithQuery::State::loading; }));
  EXPECT_EQ(opener->views[0]->state(), sleep::SleepDetailsViewWithQuery::State::loaded);
  built.reset();
}

}  // namespace
}  // namespace vadavuv::explorer
