/*
 * Tests the clock graph from stored sleep rows to drawn items. Most tests build an in-memory
 * engine, give it to a controller with a chosen view mode, call updateWidget and then read the
 * controller's data, legend and error flags, in some cases also through a ClockGraphWithQuery view
 * on the same controller. The adapter tests skip the query and turn a ClockGraphSleep directly
 * into points or ranges.
 */
#include <gtest/gtest.h>

#include "common_components/clock_graph/clock_graph_sleep_adapter.h"
#include "common_components/clock_graph/clock_graph_with_query.h"
#include "common_components/clock_graph/clock_graph_with_query_controller.h"
#include "fake_engine.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_widget.h"
#include "widget_specs.h"

namespace vadavuv::ui::components {
namespace {

using testing::localTime;
using testing::makeEngine;
using testing::when;
using State = WidgetStateView::State;

// Uses a fixed date shortly after the nights of 1 to 3 March that the tests store, instead of
// reading the clock. Results are asserted straight after updateWidget or fetchData, with no event
// loop run in between.
const WidgetQueryOptions kClockInPlace{false, QDateTime(QDate(2024, 3, 20), QTime(12, 0))};

VadavuvWidgetSpecV2 clockSpec(std::optional<ClockGraphViewMode> mode, std::optional<QString> integration = std::nullopt) {
  ClockGraphPresentation p;
  p.viewMode = mode;
  p.selectedIntegration = integration;
  auto spec = testing::querySpec("clock", "", p, QString("sleep"));
  return spec;
}

// The end falls on the following day, so night(2, 22, 10, 6) runs from 22:10 on 2 March to 06:00
// on 3 March. The day must stay below 31 for the end date to be valid.
Json night(int day, int startHour, int startMinute, int endHour) {
  return Json{{"sleep.start_time", when(localTime(2024, 3, day, startHour, startMinute))},
              {"sleep.end_time", when(localTime(2024, 3, day + 1, endHour, 0))}};
}

TEST(ClockGraphConfigFromSpec, DefaultsForAnotherView) {
  VadavuvWidgetSpecV2 spec;
  spec.id = "w1";
  // A note presentation carries no clock settings, so each value below has to come from the
  // defaults.
  spec.presentation = NotePresentation{};
  const auto c = clockGraphConfigFromSpec(spec);
  EXPECT_EQ(c.id, "w1");
  EXPECT_EQ(c.clockFormat, ClockFormat::hour24);
  EXPECT_EQ(c.displayMode, ClockGraphDisplayMode::circular);
  EXPECT_FALSE(c.viewMode.has_value());
  EXPECT_TRUE(c.showAverages);
}

TEST(ClockGraphWithQueryController, WithoutViewModeNothingIsQueried) {
  auto e = makeEngine("sleep", {night(1, 23, 0, 7)});
  auto c = std::make_shared<ClockGraphWithQueryController>(clockSpec(std::nullopt), e.engine, kClockInPlace);
  ClockGraphWithQuery view(c);
  c->updateWidget(c->spec());
  // The reader does hold a matching night, so the empty request list shows that the missing view
  // mode stopped the query, not a lack of data.
  EXPECT_TRUE(e.reader->requests.empty());
  EXPECT_EQ(view.state(), State::empty);
  EXPECT_EQ(view.message(), "No data to display.");
}

TEST(ClockGraphWithQueryController, StartAndEndPointsCurvesLegendAndClusters) {
  auto e = makeEngine("sleep", {night(1, 23, 0, 7), night(2, 22, 10, 6), night(3, 23, 5, 7)});
  auto c = std::make_shared<ClockGraphWithQueryController>(clockSpec(ClockGraphViewMode::sleepStartAndEnd), e.engine,
                                                           kClockInPlace);
  ClockGraphWithQuery view(c);
  c->updateWidget(c->spec());
  ASSERT_EQ(e.reader->requests.size(), 1u);
  // Only the two columns this view mode needs are requested, under their plain sleep names.
  EXPECT_EQ(e.reader->requests[0].requestedNames, (QStringList{"sleep.start_time", "sleep.end_time"}));
  const auto& data = c->data();
  // Six points in row order, the Start and End curves, then the clusters.
  ASSERT_GE(data.size(), 8u);
  // Three nights give two points each, alternating Start and End, so the points fill indices 0 to
  // 5 and the curves sit at 6 and 7. The size check above is a lower bound because the number of
  // clusters is not fixed here.
  for (std::size_t i = 0; i < 6; ++i) ASSERT_TRUE(std::holds_alternative<ClockGraphPoint>(data[i])) << i;
  EXPECT_EQ(clockGraphLabel(data[0]), "Start");
  EXPECT_EQ(clockGraphLabel(data[1]), "End");
  ASSERT_TRUE(std::holds_alternative<ClockGraphKDECurve>(data[6]));
  EXPECT_EQ(clockGraphLabel(data[6]), "Start");
  EXPECT_EQ(clockGraphLabel(data[7]), "End");
  EXPECT_FALSE(clockGraphItemsOf<ClockGraphCluster>(data).empty());
  ASSERT_EQ(c->legendItems().size(), 2u);
  EXPECT_EQ(c->legendItems()[0].variable, "Start");
  EXPECT_EQ(c->legendItems()[0].color, 0xFF2196F3u);
  EXPECT_EQ(c->legendItems()[1].variable, "End");
  EXPECT_FALSE(c->legendItems()[0].averageTime.isEmpty());
  EXPECT_EQ(view.state(), State::data);
  EXPECT_EQ(view.graph()->legendTexts().size(), 2);
}

TEST(ClockGraphWithQueryController, OneBinGivesNoCluster) {
  // Starts of 23:00 and 23:10 give two points but no cluster, unlike the three nights in the test
  // above.
  auto e = makeEngine("sleep", {night(1, 23, 0, 7), night(2, 23, 10, 7)});
  ClockGraphWithQueryController c(clockSpec(ClockGraphViewMode::sleepStartTime), e.engine, kClockInPlace);
  c.updateWidget(c.spec());
  EXPECT_TRUE(clockGraphItemsOf<ClockGraphCluster>(c.data()).empty());
  EXPECT_EQ(clockGraphItemsOf<ClockGraphPoint>(c.data()).size(), 2u);
}

TEST(ClockGraphWithQueryController, SelectedIntegrationIsTheOnlyFilter) {
  auto e = makeEngine("sleep", {});
  ClockGraphWithQueryController c(clockSpec(ClockGraphViewMode::sleepStartTime, QString("oura")), e.engine, kClockInPlace);
  // The filter comes from the spec alone, so no updateWidget call is needed before reading it.
  const auto filters = c.queryFilters();
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].id, "clock-graph-integration-filter");
  EXPECT_EQ(filters[0].metric, "integration");
  EXPECT_EQ(filters[0].comparison, QueryableItemFilterComparison::equal);
  EXPECT_EQ(filters[0].values, std::vector<Json>{Json("oura")});
}

TEST(ClockGraphWithQueryController, BadRowsAreSkippedAndFailuresShown) {
  // The second row's start cannot be read as a date. It must cost only its own point, without
  // putting the whole widget into the error state.
  auto e = makeEngine("sleep", {night(1, 23, 0, 7), Json{{"sleep.start_time", "not a date"}}});
  auto c = std::make_shared<ClockGraphWithQueryController>(clockSpec(ClockGraphViewMode::sleepStartTime), e.engine,
                                                           kClockInPlace);
  ClockGraphWithQuery view(c);
  c->updateWidget(c->spec());
  EXPECT_EQ(clockGraphItemsOf<ClockGraphPoint>(c->data()).size(), 1u);
  EXPECT_FALSE(c->hasError());

  // The reader checks this flag on every read, so the controller that has just loaded successfully
  // meets a failure on its next fetch.
  e.reader->fail = true;
  c->fetchData();
  EXPECT_TRUE(c->hasError());
  EXPECT_FALSE(c->isLoading());
  // The point from the successful load is gone, so old data does not remain alongside the error.
  EXPECT_TRUE(c->data().empty());
  EXPECT_EQ(view.state(), State::error);
  EXPECT_EQ(view.message(), "Failed to load clock graph data. Please try again.");
}

TEST(ClockGraphWithQueryController, NoSleepReaderMeansEmpty) {
  // The engine knows only the training domain while the spec asks for sleep; that counts as no
  // data, not as a failure.
  auto e = makeEngine("training", {});
  ClockGraphWithQueryController c(clockSpec(ClockGraphViewMode::sleepPhases), e.engine, kClockInPlace);
  c.updateWidget(c.spec());
  EXPECT_FALSE(c.hasError());
  EXPECT_TRUE(c.data().empty());
}

TEST(ClockGraphSleepAdapter, PhaseRuns) {
  using duck::SleepPhase;
  ClockGraphSleep sleep;
  const QDateTime t0 = localTime(2024, 3, 1, 23, 0);
  // The entries are deliberately out of order. By time they are light at 23:00 and 23:15, deep at
  // 23:30 and light at 01:00, which makes three runs: 23:00 to 23:30, 23:30 to 01:00, and 01:00 to
  // 01:05.
  sleep.hypnogram = {{t0.addSecs(1800), SleepPhase::deep}, {t0, SleepPhase::light}, {t0.addSecs(900), SleepPhase::light},
                     {t0.addSecs(3600 * 2), SleepPhase::light}};
  const auto all = clockGraphItemsFromSleep(sleep, ClockGraphViewMode::sleepPhases);
  ASSERT_EQ(all.size(), 3u);
  const auto first = std::get<ClockGraphRange>(all[0]);
  EXPECT_EQ(first.label, "Light Sleep");
  EXPECT_EQ(first.time, t0);
  // A run ends where the next phase begins, at 1800 seconds, not at its own last entry at 900
  // seconds.
  EXPECT_EQ(first.endTime, t0.addSecs(1800));
  EXPECT_FALSE(first.wrapsAround);
  // The deep run crosses midnight; the last run ends five minutes after its last entry.
  EXPECT_TRUE(std::get<ClockGraphRange>(all[1]).wrapsAround);
  const auto last = std::get<ClockGraphRange>(all[2]);
  EXPECT_EQ(last.endTime, t0.addSecs(3600 * 2 + 300));
  EXPECT_FALSE(last.wrapsAround);

  const auto deep = clockGraphItemsFromSleep(sleep, ClockGraphViewMode::deepSleep);
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(std::get<ClockGraphRange>(deep[0]).label, "Deep Sleep");
  // Runs are formed from all phases before one is picked: the deep run still ends at the 01:00
  // light entry, although no light range is returned.
  EXPECT_EQ(std::get<ClockGraphRange>(deep[0]).endTime, t0.addSecs(3600 * 2));
  EXPECT_TRUE(clockGraphItemsFromSleep(ClockGraphSleep{}, ClockGraphViewMode::remSleep).empty());
}

TEST(ClockGraphSleepAdapter, ProviderPrefixedRows) {
  const Json row{{"oura.sleep.start_time", when(localTime(2024, 3, 1, 22, 30))},
                 {"oura.sleep.end_time", when(localTime(2024, 3, 2, 6, 30))}};
  // The provider prefix in front of the sleep keys must not stop the start and end from being
  // found.
  const auto sleep = clockGraphSleepFromRow(row);
  ASSERT_TRUE(sleep.start && sleep.end);
  EXPECT_EQ(*sleep.start, localTime(2024, 3, 1, 22, 30));
  const auto points = clockGraphItemsFromSleep(sleep, ClockGraphViewMode::sleepStartAndEnd);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(clockGraphColor(points[1]), 0xFFFF9800u);
}

}  // namespace
}  // namespace vadavuv::ui::components
