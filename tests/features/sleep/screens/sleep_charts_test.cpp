// The hypnogram's minute rule, its range-bar marks, and the charts controller that keeps a night's
// charts on one moment through the hover bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "l10n/texts/sleep_texts.h"
#include "features/sleep/screens/charts/sleep_hypnogram_chart.h"
#include "support/event_driving.h"
#include "support/local_time.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/minute_steps.h"

namespace vadavuv::sleep {
namespace {

using duck::SleepPhase;
using Hyp = std::map<QDateTime, SleepPhase>;

// Hours from noon on fall on 1 March and earlier hours on 2 March, so at(23, 0) to at(7, 0) is one
// eight-hour night across midnight.
QDateTime at(int h, int m, int s = 0) {
  const QDate day = h >= 12 ? QDate(2024, 3, 1) : QDate(2024, 3, 2);
  return QDateTime(day, QTime(h, m, s));
}

// One input map and the minutes it should give. Offsets in expect must stay below count, because
// the test indexes the result with them.
struct MinuteCase {
  const char* name;
  Hyp hypnogram;
  std::size_t count;
  // (minute offset from the first entry, stage expected there)
  std::vector<std::pair<int, SleepPhase>> expect;
};

class HypnogramMinutes : public ::testing::TestWithParam<MinuteCase> {};

// The times are checked for the whole result, the stages at the offsets a case lists. Those
// offsets sit on both sides of a change, so an early or a late switch fails.
TEST_P(HypnogramMinutes, TakeTheLastEntryAtOrBeforeEachMinute) {
  const auto& c = GetParam();
  const auto minutes = hypnogramMinutes(c.hypnogram);
  // Fatal on purpose: the loops below index into minutes and must not run when its size is wrong.
  ASSERT_EQ(minutes.size(), c.count);
  // The empty case ends here, since an empty map has no first entry to read.
  if (minutes.empty()) return;
  const QDateTime first = c.hypnogram.begin()->first;
  // The grid starts at the first entry and not on the whole clock minute: from 23:00:17 the next
  // minute is 23:01:17.
  for (std::size_t i = 0; i < minutes.size(); ++i) EXPECT_EQ(minutes[i].time, first.addSecs(60 * static_cast<int>(i)));
  for (const auto& [offset, phase] : c.expect)
    EXPECT_EQ(minutes[static_cast<std::size_t>(offset)].phase, phase) << c.name << " at minute " << offset;
}

// Ninety-seven entries: the last is 300 * 96 = 28800 s after 23:00, which is 07:00. Index 96 is
// light again (96 % 4 = 0), and neighbours always differ in stage, which the run count in the
// drawing test relies on.
Hyp everyFiveMinutes() {
  Hyp h;
  const SleepPhase cycle[] = {SleepPhase::light, SleepPhase::deep, SleepPhase::rem, SleepPhase::awake};
  for (int i = 0; i <= 96; ++i) h[at(23, 0).addSecs(300 * i)] = cycle[i % 4];
  return h;
}

// Counts include both ends, so 23:00 to 07:00 gives 480 + 1 = 481 minutes. An entry counts from
// the first grid minute not before it: 23:01:30 is past minute 1 (23:01:00), so deep starts at
// minute 2, while on the 23:00:17 grid an entry at 23:03:00 already holds at minute 3 (23:03:17).
INSTANTIATE_TEST_SUITE_P(
    Rule, HypnogramMinutes,
    ::testing::Values(
        MinuteCase{"empty", {}, 0, {}},
        MinuteCase{"single entry", {{at(23, 0), SleepPhase::deep}}, 1, {{0, SleepPhase::deep}}},
        MinuteCase{"every five minutes, 23:00 to 07:00",
                   everyFiveMinutes(),
                   481,
                   {{0, SleepPhase::light}, {4, SleepPhase::light}, {5, SleepPhase::deep}, {9, SleepPhase::deep},
                    {10, SleepPhase::rem}, {15, SleepPhase::awake}, {480, SleepPhase::light}}},
        // Garmin's levels 90 s off the first entry's grid still change the stage, a minute later.
        MinuteCase{"entries off the first entry's grid",
                   {{at(23, 0), SleepPhase::awake}, {at(23, 1, 30), SleepPhase::deep}, {at(23, 10, 30), SleepPhase::rem},
                    {at(23, 20), SleepPhase::light}},
                   21,
                   {{0, SleepPhase::awake}, {1, SleepPhase::awake}, {2, SleepPhase::deep}, {10, SleepPhase::deep},
                    {11, SleepPhase::rem}, {19, SleepPhase::rem}, {20, SleepPhase::light}}},
        // An Apple Health night whose first point is at 23:00:17 keeps the grid of that point.
        MinuteCase{"a first entry off the whole minute",
                   {{at(23, 0, 17), SleepPhase::light}, {at(23, 3, 0), SleepPhase::deep}, {at(23, 5, 17), SleepPhase::awake}},
                   6,
                   {{0, SleepPhase::light}, {2, SleepPhase::light}, {3, SleepPhase::deep}, {5, SleepPhase::awake}}}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name, so the readable
      // name is converted. Two case names must not become equal after that.
      std::string n = info.param.name;
      // The cast matters because std::isalnum is undefined for negative char values.
      for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A stray entry far from the night (the epoch, ten years early, a year late) would stretch the
// minutes across the years between; it is dropped and the night alone is drawn.
TEST(HypnogramMinutesWithinTheNight, StrayEntriesOutsideTheNightAndItsHourOfMarginAreDropped) {
  struct Case {
    const char* name;
    QDateTime stray;
    std::size_t count;  // minutes drawn
    QDateTime first;
  };
  const QDateTime start = at(23, 0), end = at(7, 0);
  // The margin is tested from both sides: 3660 s early is 61 minutes and is dropped, while 59
  // minutes early is kept and adds its 59 minutes, 540 in all.
  const Case cases[] = {
      {"at the epoch", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), 481, start},
      {"ten years early", start.addYears(-10), 481, start},
      {"a year late", end.addYears(1), 481, start},
      {"an hour and a minute early", start.addSecs(-3660), 481, start},
      {"59 minutes early, inside the margin", start.addSecs(-59 * 60), 481 + 59, start.addSecs(-59 * 60)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hyp hypnogram = everyFiveMinutes();
    // The map is sorted by time, so an early stray becomes its first entry and would move the
    // start of the minute grid if it were kept.
    hypnogram[c.stray] = SleepPhase::awake;
    const auto minutes = hypnogramMinutes(hypnogram, start, end, QStringLiteral("night"));
    ASSERT_EQ(minutes.size(), c.count);
    EXPECT_EQ(minutes.front().time, c.first);
    // Holds in every case, the late stray included: the last minute is the night's own end.
    EXPECT_EQ(minutes.back().time, end);
  }
  // Without the night's bounds the expansion still stops, two days and a bit after the first entry.
  Hyp stray = everyFiveMinutes();
  // The epoch sorts first, so the grid starts in 1970 and the cap ends it long before the night's
  // entries are reached.
  stray[QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)] = SleepPhase::awake;
  EXPECT_EQ(hypnogramMinutes(stray).size(), static_cast<std::size_t>(ui::kMaxMinuteSteps));
}

TEST(SleepHypnogramStages, BandsLabelsAndColours) {
  struct Row {
    SleepPhase phase;
    double band;
    const char* name;
    QRgb rgb;
    double alpha;
  };
  const Row rows[] = {{SleepPhase::rem, 1, "REM", 0xFF9C27B0, 0.7},
                      {SleepPhase::deep, 3, "Deep", 0xFF3F51B5, 0.7},
                      {SleepPhase::light, 2, "Light", 0xFF2196F3, 0.7},
                      {SleepPhase::awake, 0, "Awake", 0xFF9E9E9E, 1.0}};
  // Bands are compared exactly since they are whole numbers. They run from 0 for awake to 3 for
  // deep, which is why the chart's value range in the drawing test is -0.5 to 3.5.
  for (const auto& r : rows) {
    EXPECT_EQ(hypnogramBand(r.phase), r.band);
    EXPECT_EQ(hypnogramStageName(r.phase), QString::fromLatin1(r.name));
    const QColor c = hypnogramStageColor(r.phase);
    // rgb() leaves out the alpha, so the opacity is checked separately, with a tolerance because
    // QColor stores it as an integer.
    EXPECT_EQ(c.rgb(), QColor::fromRgba(r.rgb).rgb());
    EXPECT_NEAR(c.alphaF(), r.alpha, 0.01);
  }
  EXPECT_EQ(hypnogramTrackballLabel({at(2, 13), SleepPhase::deep}), "Deep (02:13)");
}

// The plot widget inside a chart view, where the pointer events land.
QWidget* plotOf(ui::ChartView* chart) {
  for (auto* w : chart->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (QByteArray(w->metaObject()->className()) == "QCustomPlot") return w;
  return nullptr;
}

// Several rounds, so that work queued while one round is handled gets its turn in the next.
void settle() {
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
}

// sendEvent delivers before it returns, so a test can read the bus right after this call.
void sendEnter(ui::ChartView* chart) {
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(plotOf(chart), &enter);
}

void sendLeave(ui::ChartView* chart) {
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(plotOf(chart), &leave);
}

// A user's pointer move over the chart at data x.
void sendMove(ui::ChartView* chart, double x) {
  // The pixel depends on the chart's current size and axis range, so callers settle and replot
  // first. The vertical centre keeps the pointer inside the plot area.
  const QRect area = chart->plotArea();
  const QPointF pos(chart->xToPixel(x), area.center().y());
  QWidget* plot = plotOf(chart);
  QMouseEvent move(QEvent::MouseMove, pos, plot->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(plot, &move);
}

// A stand-by partner for the hypnogram with points at the same times. The values are 50 plus the
// stage's number and carry no meaning; the parent owns the chart.
ui::ChartView* lineChart(QWidget* parent, const Hyp& times) {
  auto* chart = new ui::ChartView(parent);
  chart->setXAxisKind(ui::ChartXAxisKind::dateTime);
  const int s = chart->addLineSeries({});
  auto x = std::make_shared<std::vector<double>>();
  std::vector<double> y;
  for (const auto& [t, p] : times) {
    // Milliseconds since the epoch, the same x scale the tests use for the hypnogram's trackball.
    x->push_back(static_cast<double>(t.toMSecsSinceEpoch()));
    y.push_back(50 + static_cast<int>(p));
  }
  chart->setSeriesData(s, {x, y});
  return chart;
}

TEST(SleepHypnogramChart, DrawsOneMarkPerMinuteInItsStageColourMergedIntoRuns) {
  Hyp hyp = everyFiveMinutes();
  hyp[QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)] = SleepPhase::awake;  // a stray entry: not drawn
  SleepHypnogramChart widget(hyp, at(23, 0), at(7, 0), QStringLiteral("sleep_hypnogramn1"), nullptr);
  widget.resize(900, 400);
  widget.show();
  settle();
  ui::ChartView* chart = widget.chart();
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->seriesCount(), 1);
  ASSERT_TRUE(chart->isRangeBarSeries(0));
  EXPECT_EQ(chart->seriesSpec(0).name, "Sleep Stages");
  EXPECT_EQ(chart->drawnPointCount(0), 481u);
  // The mark index is the minute offset: mark 0 is 23:00 and mark 5 is 23:05, where the second
  // entry begins.
  EXPECT_EQ(chart->rangeBarColor(0, 0), hypnogramStageColor(SleepPhase::light));
  EXPECT_EQ(chart->rangeBarColor(0, 5), hypnogramStageColor(SleepPhase::deep));
  // The last mark has index 480; asking beyond it gives an invalid colour.
  EXPECT_FALSE(chart->rangeBarColor(0, 481).isValid());
  EXPECT_EQ(chart->valueRange(ui::kPrimaryValueAxis), std::make_pair(-0.5, 3.5));
  chart->replotNow();
  // 97 five-minute runs; touching minutes of one stage paint as one rectangle.
  EXPECT_EQ(chart->rangeBarRectCount(0), 97u);
  // No entry exists at 23:07; the stage is carried from 23:05, but the label shows the minute
  // itself.
  chart->showTrackballAt(static_cast<double>(at(23, 7).toMSecsSinceEpoch()));
  EXPECT_EQ(chart->trackballTooltipText(), "Deep (23:07)");
}

// With an empty map chart() is null and a label takes its place, so users of the widget must check
// chart() first.
TEST(SleepHypnogramChart, WithoutEntriesSaysSo) {
  SleepHypnogramChart widget({}, at(23, 0), at(7, 0), QStringLiteral("sleep_hypnogramn2"), nullptr);
  EXPECT_EQ(widget.chart(), nullptr);
  auto* label = widget.findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), l10n::uiText(l10n::SleepText::sleepHypnogramNoData));
}

class SleepChartsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus = std::make_shared<ui::ChartHoverBus>();
    controller = std::make_unique<SleepChartsController>(bus);
    host.resize(900, 800);
    host.show();
    hyp = everyFiveMinutes();
  }
  // Members are destroyed in reverse order: host goes first with its child charts, while
  // controller and bus still exist for the charts to leave.
  std::shared_ptr<ui::ChartHoverBus> bus;
  std::unique_ptr<SleepChartsController> controller;
  QWidget host;
  Hyp hyp;
};

// Hovering one chart moves the others' trackballs to the same moment; leaving hides them all.
TEST_F(SleepChartsControllerTest, HoverOnOneChartMovesTheOthers) {
  // The hypnogram gets the controller in its constructor and joins the bus from there; the line
  // chart has to be added by hand.
  auto* hypnogram = new SleepHypnogramChart(hyp, at(23, 0), at(7, 0), QStringLiteral("sleep_hypnogramn1"), controller.get(), &host);
  hypnogram->setGeometry(0, 0, 900, 300);
  auto* hr = lineChart(&host, hyp);
  hr->setGeometry(0, 300, 900, 300);
  controller->addTrackball(QStringLiteral("hr_chartn1"), hr);
  settle();
  hypnogram->chart()->replotNow();
  hr->replotNow();

  sendEnter(hr);
  EXPECT_EQ(bus->activeChartId(), QStringLiteral("hr_chartn1"));
  const double x = static_cast<double>(at(1, 0).toMSecsSinceEpoch());
  sendMove(hr, x);
  settle();
  ASSERT_TRUE(hypnogram->chart()->isTrackballVisible());
  // One minute of tolerance, the spacing of the hypnogram's marks.
  EXPECT_NEAR(hypnogram->chart()->trackballInfo()->x, x, 60000.0);
  // 01:00 is 120 minutes in, entry 24 of the four-stage cycle, hence light.
  EXPECT_EQ(hypnogram->chart()->trackballTooltipText(), "Light (01:00)");

  sendLeave(hr);
  EXPECT_FALSE(bus->activeChartId().has_value());
  EXPECT_FALSE(hypnogram->chart()->isTrackballVisible());
}

// A chart that goes leaves the bus; a newer chart under the same id keeps its subscription.
TEST_F(SleepChartsControllerTest, ADestroyedChartLeavesTheBus) {
  auto* first = lineChart(&host, hyp);
  controller->addTrackball(QStringLiteral("hr_chartn1"), first);
  auto* second = lineChart(&host, hyp);
  controller->addTrackball(QStringLiteral("hr_chartn1"), second);
  auto* hrv = lineChart(&host, hyp);
  controller->addTrackball(QStringLiteral("hrv_chartn1"), hrv);
  // Three charts were added but two ids remain, because the second chart took over the first one's
  // id.
  ASSERT_EQ(bus->subscribers().size(), 2u);

  delete first;  // replaced already: the id stays with the second chart
  ASSERT_TRUE(bus->subscriber(QStringLiteral("hr_chartn1")).has_value());
  // Removal has to compare the chart as well as the id; by id alone, deleting first would
  // unsubscribe second.
  EXPECT_EQ(bus->subscriber(QStringLiteral("hr_chartn1"))->chart.data(), second);

  // The chart is deleted while hovered and gets no leave event, so its destruction must also clear
  // the active id.
  sendEnter(hrv);
  delete hrv;
  EXPECT_FALSE(bus->subscriber(QStringLiteral("hrv_chartn1")).has_value());
  EXPECT_FALSE(bus->activeChartId().has_value());
  ASSERT_EQ(bus->subscribers().size(), 1u);
  EXPECT_EQ(bus->subscribers().front().chartId, QStringLiteral("hr_chartn1"));
  EXPECT_EQ(bus->subscribers().front().chart.data(), second);

  // A hover published for the gone chart reaches nobody.
  controller->handleTrackballPositionChanging(QStringLiteral("hrv_chartn1"), 0.0, 0.0);
  // Gives a queued delivery time to arrive, so the check below does not pass merely by being
  // early.
  settle();
  EXPECT_FALSE(second->isTrackballVisible());
}

TEST_F(SleepChartsControllerTest, ClosingReleasesEveryChartItJoined) {
  auto* hr = lineChart(&host, hyp);
  controller->addTrackball(QStringLiteral("hr_chartn1"), hr);
  // Subscribed on the bus directly, not through the controller, so onClose() must leave it in
  // place.
  bus->subscribe(ui::ChartSubscription{QStringLiteral("other"), ui::ChartAxisType::dateTime, nullptr, {}, {}});
  controller->onClose();
  EXPECT_FALSE(bus->subscriber(QStringLiteral("hr_chartn1")).has_value());
  EXPECT_TRUE(bus->subscriber(QStringLiteral("other")).has_value());
  // The chart's pointer no longer drives the bus.
  sendEnter(hr);
  EXPECT_FALSE(bus->activeChartId().has_value());
}

}  // namespace
}  // namespace vadavuv::sleep
