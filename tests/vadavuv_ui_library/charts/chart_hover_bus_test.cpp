/*
 * Drives a hover bus with real charts and checks which trackballs move, when, and to what time.
 * The fixture subscribes three identical charts as c0, c1 and c2. A typical test names the active
 * chart, publishes events under its id and then flushes the posted events, because followers move
 * on a later turn and not inside the publish call. After such a move the bus holds further ones
 * behind its frame timer, so a test that publishes again has to run that frame itself. Elapsed
 * events also go through the start and end time each subscription carries.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/charts/chart_view.h"

#include <QCoreApplication>
#include <QDateTime>

#include <memory>

namespace vadavuv::ui {
namespace {

using std::chrono::minutes;

// The text has no zone, so it is read as local time. Expected times are derived from this value,
// which keeps the comparisons independent of the machine's zone.
const QDateTime kTen = QDateTime::fromString(QStringLiteral("2026-06-01T10:00:00"), Qt::ISODate);

// A date-time chart with one point a minute from 09:00 to 13:00.
std::unique_ptr<ChartView> minuteChart() {
  auto chart = std::make_unique<ChartView>();
  chart->setXAxisKind(ChartXAxisKind::dateTime);
  ChartLineSeriesSpec spec;
  spec.name = QStringLiteral("hr");
  const int s = chart->addLineSeries(spec);
  auto x = std::make_shared<std::vector<double>>();
  std::vector<double> y;
  // 241 points, all on whole minutes. The tests publish whole-minute times too, so snapping to a
  // point does not shift them. The hour before kTen leaves data under the case that lands at
  // 09:40.
  for (int m = -60; m <= 180; ++m) {
    // Milliseconds since the epoch stay far below 2^53, so the double holds them exactly and
    // shownTime can compare with plain equality.
    x->push_back(static_cast<double>(kTen.addSecs(m * 60).toMSecsSinceEpoch()));
    y.push_back(120.0 + m % 7);
  }
  chart->setSeriesData(s, {x, y});
  chart->resize(600, 200);
  return chart;
}

// A hidden trackball gives a null QDateTime, which equals no expected time, so the check fails
// cleanly instead of reading an empty optional.
QDateTime shownTime(const ChartView& chart) {
  const auto info = chart.trackballInfo();
  return info ? QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(info->x)) : QDateTime();
}

// Delivers what is already posted, without waiting for a running timer. That difference lets a
// test flush a turn while the bus's frame is still open.
void runDeferred() { QCoreApplication::sendPostedEvents(); }

class ChartHoverBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      charts.push_back(minuteChart());
      // The bus gets a raw pointer; ownership stays in the vector. Growing the vector moves the
      // unique_ptrs but not the charts, so earlier subscriptions stay valid.
      bus.subscribe({QStringLiteral("c%1").arg(i), ChartAxisType::dateTime, charts.back().get(), {}, {}});
    }
  }
  ChartHoverEvent at(int chart, QDateTime time) {
    return {QStringLiteral("c%1").arg(chart), ChartAxisType::dateTime, time, 0.0};
  }

  // Declared before the charts, so it is destroyed after them: a chart that leaves the bus on
  // destruction still finds it alive.
  ChartHoverBus bus;
  std::vector<std::unique_ptr<ChartView>> charts;
};

TEST_F(ChartHoverBusTest, TheActiveChartMovesTheOthersOnTheNextTurn) {
  bus.setActiveChart(QStringLiteral("c0"));
  // The source stands at 10:00 while the event below says 10:10. A bus that also moved its source
  // would show up as 10:10 on c0.
  charts[0]->showTrackballAt(static_cast<double>(kTen.toMSecsSinceEpoch()));
  bus.publishHover(at(0, kTen.addSecs(600)));
  EXPECT_FALSE(charts[1]->isTrackballVisible());  // deferred
  runDeferred();
  EXPECT_EQ(shownTime(*charts[1]), kTen.addSecs(600));
  EXPECT_EQ(shownTime(*charts[2]), kTen.addSecs(600));
  // The source chart's own trackball is left where it was.
  EXPECT_EQ(shownTime(*charts[0]), kTen);
  EXPECT_FALSE(bus.isSyncing());
}

TEST_F(ChartHoverBusTest, EventsOfAnyOtherChartAreDropped) {
  bus.publishHover(at(1, kTen));  // no active chart at all
  bus.setActiveChart(QStringLiteral("c0"));
  bus.publishHover(at(1, kTen));  // not the active one
  runDeferred();
  for (const auto& c : charts) EXPECT_FALSE(c->isTrackballVisible());
}

TEST_F(ChartHoverBusTest, TwoEventsOfOneTurnShowTheNewest) {
  bus.setActiveChart(QStringLiteral("c0"));
  bus.publishHover(at(0, kTen.addSecs(60)));
  // Published before the flush, so 10:02 replaces the pending 10:01. Only the final position is
  // checked here; the next test counts the moves.
  bus.publishHover(at(0, kTen.addSecs(120)));
  runDeferred();
  EXPECT_EQ(shownTime(*charts[1]), kTen.addSecs(120));
}

TEST_F(ChartHoverBusTest, MovesWithinAFrameMoveAFollowerOnceAndAnUnseenOneBuildsNoTooltip) {
  for (auto& c : charts)
    c->setTrackballTooltip([](const ChartTrackballInfo& info) { return QStringLiteral("at %1").arg(info.x); });
  charts[1]->show();  // charts[2] is never shown
  charts[1]->replotNow();
  bus.setActiveChart(QStringLiteral("c0"));
  // Publishes one event a minute with both ends included: moves(1, 5) sends 10:01 to 10:05, so the
  // newest is 300 seconds after kTen.
  const auto moves = [&](int from, int to) {
    for (int m = from; m <= to; ++m) bus.publishHover(at(0, kTen.addSecs(60 * m)));
  };
  moves(1, 5);
  runDeferred();
  EXPECT_EQ(shownTime(*charts[1]), kTen.addSecs(300));
  // Five events, one tooltip: the pending position is overwritten until the turn ends, and the
  // text is built for the last one.
  EXPECT_EQ(charts[1]->trackballTooltipBuilds(), 1);
  EXPECT_EQ(shownTime(*charts[2]), kTen.addSecs(300));
  // The hidden chart did move to 10:05, yet no text was built for it.
  EXPECT_EQ(charts[2]->trackballTooltipBuilds(), 0);

  // Within the frame the newest move is held until the frame timer runs.
  ASSERT_TRUE(bus.frameTimer().isActive());
  moves(6, 10);
  runDeferred();
  // 10:10 is pending by now, but the flush must not show it while the frame timer is active.
  EXPECT_EQ(shownTime(*charts[1]), kTen.addSecs(300));
  EXPECT_EQ(charts[1]->trackballTooltipBuilds(), 1);
  // Stopped first so the timer cannot fire as well. Calling the sync directly keeps the test free
  // of real waiting.
  bus.frameTimer().stop();
  bus.syncPending();  // the frame timer's run
  EXPECT_EQ(shownTime(*charts[1]), kTen.addSecs(600));
  EXPECT_EQ(charts[1]->trackballTooltipBuilds(), 2);
  // A frame without moves moves nothing.
  bus.syncPending();
  EXPECT_EQ(charts[1]->trackballTooltipBuilds(), 2);

  // The unseen chart builds its text only when asked for it.
  EXPECT_EQ(charts[2]->trackballTooltipText(), QStringLiteral("at %1").arg(static_cast<double>(kTen.addSecs(600).toMSecsSinceEpoch())));
  // The chart has moved twice unseen, so a count of 1 proves that the request built the text and
  // the moves did not.
  EXPECT_EQ(charts[2]->trackballTooltipBuilds(), 1);

  // A move held when the pointer leaves is dropped, not shown after the trackballs hid.
  moves(11, 11);
  bus.clearActiveChart(QStringLiteral("c0"));
  // Were 10:11 still pending, this call would bring the trackballs back.
  bus.syncPending();
  runDeferred();
  EXPECT_FALSE(charts[1]->isTrackballVisible());
  EXPECT_FALSE(charts[2]->isTrackballVisible());
}

TEST_F(ChartHoverBusTest, SubscribersOfAnotherAxisTypeAreLeftAlone) {
  // Same data as the other charts, so the axis type in the subscription is all that keeps it out
  // of the sync.
  auto numeric = minuteChart();
  bus.subscribe({QStringLiteral("n"), ChartAxisType::numeric, numeric.get(), {}, {}});
  bus.setActiveChart(QStringLiteral("c0"));
  bus.publishHover(at(0, kTen));
  runDeferred();
  EXPECT_FALSE(numeric->isTrackballVisible());
  EXPECT_TRUE(charts[1]->isTrackballVisible());
}

TEST_F(ChartHoverBusTest, AMalformedEventIsIgnored) {
  bus.setActiveChart(QStringLiteral("c0"));
  // The axis type announces a date-time but x holds a double, so there is no time to convert and
  // the followers stay hidden.
  bus.publishHover({QStringLiteral("c0"), ChartAxisType::dateTime, 12.0, 0.0});
  runDeferred();
  EXPECT_FALSE(charts[1]->isTrackballVisible());
}

TEST_F(ChartHoverBusTest, ElapsedEventsLandOnEachSessionsOwnTime) {
  struct Case {
    const char* name;
    std::optional<QDateTime> end;
    std::chrono::milliseconds elapsed;
    QDateTime expected;
  };
  // The expected time is start plus elapsed, limited to start..end only when an end is given. With
  // 10:00 to 11:00, 90 minutes would be 11:30 and becomes 11:00, and -20 minutes becomes 10:00.
  // Without an end the lower limit goes too, so -20 minutes gives 09:40.
  const Case cases[] = {
      {"inside", kTen.addSecs(3600), minutes(15), kTen.addSecs(15 * 60)},
      {"past the end clamps to it", kTen.addSecs(3600), minutes(90), kTen.addSecs(3600)},
      {"no end, no clamp", std::nullopt, minutes(90), kTen.addSecs(90 * 60)},
      {"negative clamps to the start", kTen.addSecs(3600), minutes(-20), kTen},
      {"negative without an end stays before", std::nullopt, minutes(-20), kTen.addSecs(-20 * 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bus for each case has no open frame, so its first event syncs on the next flush
    // instead of waiting for the timer.
    ChartHoverBus elapsedBus;
    auto source = minuteChart();
    auto target = minuteChart();
    elapsedBus.subscribe({QStringLiteral("a"), ChartAxisType::elapsed, source.get(), kTen, c.end});
    elapsedBus.subscribe({QStringLiteral("b"), ChartAxisType::elapsed, target.get(), kTen, c.end});
    elapsedBus.setActiveChart(QStringLiteral("a"));
    elapsedBus.publishHover({QStringLiteral("a"), ChartAxisType::elapsed, c.elapsed, 0.0});
    runDeferred();
    EXPECT_EQ(shownTime(*target), c.expected);
  }
}

TEST_F(ChartHoverBusTest, AnElapsedChartWithoutAStartShowsNothing) {
  auto target = minuteChart();
  bus.subscribe({QStringLiteral("e1"), ChartAxisType::elapsed, charts[0].get(), kTen, {}});
  // Without a start, an elapsed time cannot be turned into a position on this chart's date-time
  // axis.
  bus.subscribe({QStringLiteral("e2"), ChartAxisType::elapsed, target.get(), std::nullopt, {}});
  bus.setActiveChart(QStringLiteral("e1"));
  bus.publishHover({QStringLiteral("e1"), ChartAxisType::elapsed, minutes(5), 0.0});
  runDeferred();
  EXPECT_FALSE(target->isTrackballVisible());
}

TEST_F(ChartHoverBusTest, ActivationHidesTheOthersAndClearingHidesAll) {
  for (auto& c : charts) c->showTrackballAt(static_cast<double>(kTen.toMSecsSinceEpoch()));
  bus.setActiveChart(QStringLiteral("c1"));
  // Checked without a flush: activation hides the others at once, unlike hover moves.
  EXPECT_FALSE(charts[0]->isTrackballVisible());
  EXPECT_TRUE(charts[1]->isTrackballVisible());
  EXPECT_FALSE(charts[2]->isTrackballVisible());
  // Clearing a chart that is not the active one still hides every trackball.
  bus.clearActiveChart(QStringLiteral("c2"));
  EXPECT_EQ(bus.activeChartId(), QStringLiteral("c1"));
  EXPECT_FALSE(charts[1]->isTrackballVisible());
  bus.clearActiveChart(QStringLiteral("c1"));
  EXPECT_FALSE(bus.activeChartId());
}

TEST_F(ChartHoverBusTest, UnsubscribingTheActiveChartDropsItsLaterEvents) {
  bus.setActiveChart(QStringLiteral("c0"));
  bus.unsubscribe(QStringLiteral("c0"));
  // Leaving the bus also clears the active id, so the event below meets the same rule as one sent
  // with no active chart.
  EXPECT_FALSE(bus.activeChartId());
  bus.publishHover(at(0, kTen));
  runDeferred();
  EXPECT_FALSE(charts[1]->isTrackballVisible());
}

TEST_F(ChartHoverBusTest, SubscribersIsACopyAndResubscribingKeepsThePlace) {
  const auto before = bus.subscribers();
  // The same id replaces the entry in place: c0 stays first with its new axis type, while the copy
  // taken earlier still has three entries and the old type.
  bus.subscribe({QStringLiteral("c0"), ChartAxisType::elapsed, charts[0].get(), kTen, {}});
  bus.unsubscribe(QStringLiteral("c2"));
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0].axisType, ChartAxisType::dateTime);
  const auto after = bus.subscribers();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].chartId, QStringLiteral("c0"));
  EXPECT_EQ(after[0].axisType, ChartAxisType::elapsed);
}

TEST_F(ChartHoverBusTest, ADestroyedChartLeavesTheBus) {
  bus.setActiveChart(QStringLiteral("c0"));
  bus.publishHover(at(0, kTen));
  // The pending sync must not reach the freed chart. Its entry has to go on destruction, and c2
  // still has to be moved.
  charts[1].reset();  // gone before the deferred sync runs
  runDeferred();
  EXPECT_TRUE(charts[2]->isTrackballVisible());
  EXPECT_FALSE(bus.subscriber(QStringLiteral("c1")));
  EXPECT_EQ(bus.subscribers().size(), 2u);
}

TEST_F(ChartHoverBusTest, ConnectedChartsFollowThePointer) {
  ChartHoverBus own;
  connectChartToHoverBus(&own, charts[0].get(), QStringLiteral("a"));
  connectChartToHoverBus(&own, charts[1].get(), QStringLiteral("b"));
  Q_EMIT charts[0]->pointerEntered();
  EXPECT_EQ(own.activeChartId(), QStringLiteral("a"));
  charts[0]->showTrackballAt(static_cast<double>(kTen.addSecs(300).toMSecsSinceEpoch()));
  // Showing a trackball from code does not emit this signal, so the pointer's part is emitted by
  // hand. The connection turns entering into activation, moving into a hover event and leaving
  // into clearing.
  Q_EMIT charts[0]->trackballMoved(static_cast<double>(kTen.addSecs(300).toMSecsSinceEpoch()));
  runDeferred();
  EXPECT_EQ(shownTime(*charts[1]), kTen.addSecs(300));
  Q_EMIT charts[0]->pointerLeft();
  EXPECT_FALSE(own.activeChartId());
  EXPECT_FALSE(charts[1]->isTrackballVisible());
}

TEST(ChartHoverTexts, LogFormsOfTheRecords) {
  EXPECT_EQ(toString(ChartAxisType::elapsed), "ChartAxisType.elapsed");
  ChartSubscription subscription;
  subscription.chartId = "w1";
  EXPECT_EQ(subscription.toString(), "ChartSubscription(chartId: w1, axisType: ChartAxisType.dateTime)");
  // Whole doubles keep one decimal (3.0), and elapsed time prints six fraction digits: 300500 ms
  // is 5 minutes and half a second, so 0:05:00.500000.
  const std::vector<std::pair<ChartHoverEvent, QString>> cases = {
      {{"a", ChartAxisType::numeric, 12.5, 3.0}, "ChartHoverEvent(source: a, axisType: ChartAxisType.numeric, x: 12.5, y: 3.0)"},
      {{"b", ChartAxisType::dateTime, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), 1.25},
       "ChartHoverEvent(source: b, axisType: ChartAxisType.dateTime, x: 2024-03-05 10:00:00.000, y: 1.25)"},
      {{"c", ChartAxisType::elapsed, std::chrono::milliseconds(300500), 0.0},
       "ChartHoverEvent(source: c, axisType: ChartAxisType.elapsed, x: 0:05:00.500000, y: 0.0)"},
  };
  for (const auto& [event, text] : cases) EXPECT_EQ(event.toString(), text);
}

}  // namespace
}  // namespace vadavuv::ui
