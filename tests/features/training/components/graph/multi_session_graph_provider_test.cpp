/*
 * Checks how several sessions are turned into the series of one chart. The free functions in
 * multi_session find the earliest time of a session, place samples on the x axis, average sessions
 * and find the point to highlight. TrainingMultiSessionGraphProvider combines them with the user's
 * choices and rebuilds its series when sessions, colours or choices change. Signals after
 * initialize arrive through the event loop, and script variables are computed on other threads, so
 * tests must send posted events or pump until the runs are done before looking. Fakes stand in for
 * the trackball, the pixel mapper and the script source.
 */
#include <gtest/gtest.h>

#include "support/event_driving.h"
#include "support/signal_count.h"

#include "features/training/screens/components/graph/multi_session_graph_data.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"

#include <QCoreApplication>

#include <atomic>
#include <QDateTime>

namespace vadavuv::training {
namespace {

using vadavuv::testing::SignalCount;

namespace ms = multi_session;

// Local wall-clock instant in the machine zone (tests run in Europe/Helsinki).
qint64 localMs(int y, int mo, int d, int h, int mi, int s, int msec = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, msec)).toMSecsSinceEpoch();
}

// Times are written as strings of milliseconds and values as numbers; the script tests further
// down use numeric times as well.
Json samples(const std::vector<std::pair<qint64, double>>& values) {
  Json list = Json::array();
  for (const auto& [t, v] : values) list.push_back(Json{{"time", std::to_string(t)}, {"value", v}});
  return list;
}

// Builds a session in the flat form the provider reads, where each key begins with the
// integration, as in garmin.training.hr_samples. An empty id leaves the key out altogether, so
// that the fallback names can be tested.
Json sessionRow(const std::string& id, const std::string& type,
             const std::vector<std::pair<std::string, Json>>& variables, const std::string& integration = "garmin") {
  Json m = Json::object();
  if (!id.empty()) m["id"] = id;
  m["training.integration"] = integration;
  m[integration + ".training.type"] = type;
  for (const auto& [v, list] : variables) m[integration + ".training." + v + "_samples"] = list;
  return m;
}

// Delivers what initialize has queued; until then its changed signal has not been sent.
void flushGraphProviderEvents() { QCoreApplication::sendPostedEvents(); }

TEST(MultiSessionData, XValuesFollowTheMode) {
  const qint64 start = localMs(2024, 6, 3, 7, 0, 0);
  // The later sample comes first on purpose, so the earliest time and the order of the points
  // cannot simply follow the input.
  Json m = sessionRow("a", "running", {{"hr", samples({{start + 5900, 140}, {start, 120}})}});
  const auto earliest = ms::earliestTimestamp(m);
  ASSERT_TRUE(earliest);
  EXPECT_EQ(earliest->milliseconds(), start);

  auto fromStart = ms::standardPoints(m, "hr", "garmin", "a", TrainingGraphXAxisDisplayMode::timeFromStart, earliest);
  ASSERT_EQ(fromStart.size(), 2u);
  EXPECT_EQ(fromStart[0].x, 0);  // sorted by x
  EXPECT_EQ(fromStart[1].x, 5);  // 5.9 s truncated
  EXPECT_EQ(fromStart[1].originalTimestamp->milliseconds(), start + 5900);

  auto ofDay = ms::standardPoints(m, "hr", "garmin", "a", TrainingGraphXAxisDisplayMode::timeOfDay, earliest);
  // Time of day maps every sample onto 1 January 2024, which lets sessions of different dates
  // share an axis. Unlike the time from start, it keeps the milliseconds: 5.9 s stays 5.9 s.
  EXPECT_EQ(ofDay[1].x, localMs(2024, 1, 1, 7, 0, 5, 900));  // the local clock time, not the UTC one
}

TEST(MultiSessionData, TimeOfDayFollowsTheLocalClockAcrossAZoneChange) {
  // Helsinki moves from +2 to +3 at 01:00 UTC on 31 March 2024.
  const qint64 change = QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
  // One second before the change the clock shows 02:59:59, and at the change 04:00:00. Points one
  // second apart thus lie an hour and a second apart on the axis, so one offset for the whole
  // session would be wrong.
  Json m = sessionRow("a", "run", {{"hr", samples({{change - 1000, 1}, {change, 2}, {change + 3600 * 1000, 3}})}});
  const auto points =
      ms::standardPoints(m, "hr", "garmin", "a", TrainingGraphXAxisDisplayMode::timeOfDay, ms::earliestTimestamp(m));
  ASSERT_EQ(points.size(), 3u);
  for (const auto& p : points)
    EXPECT_EQ(p.x, ms::xValueOf(*p.originalTimestamp, TrainingGraphXAxisDisplayMode::timeOfDay, {}));
  EXPECT_EQ(points[0].x, localMs(2024, 1, 1, 2, 59, 59));
  EXPECT_EQ(points[1].x, localMs(2024, 1, 1, 4, 0, 0));
}

TEST(MultiSessionData, EarliestTimeFallsBackToTimestampsThenStartTime) {
  Json noTimes = sessionRow("a", "run", {{"hr", Json::array({Json{{"value", 1}}})}});
  // The list is not sorted and ends in a number. The earliest readable text wins, here 1 May, and
  // the entry 17 is passed over.
  noTimes["timestamps"] = Json::array({"2024-05-02T10:00:00.000Z", "2024-05-01T09:00:00.000Z", 17});
  EXPECT_EQ(ms::earliestTimestamp(noTimes)->milliseconds(), QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch());

  Json startOnly = sessionRow("b", "run", {});
  // This key merely begins like the start time key. It must not be taken for it, as its text is no
  // time.
  startOnly["garmin.training.start_time_text"] = "x";
  startOnly["garmin.training.start_time"] = 1714550400000LL;
  EXPECT_EQ(ms::earliestTimestamp(startOnly)->milliseconds(), 1714550400000LL);

  Json noIntegration = startOnly;
  // All keys depend on the integration, so without it the start time cannot be found although it
  // is still in the map.
  noIntegration.erase("training.integration");
  EXPECT_FALSE(ms::earliestTimestamp(noIntegration));

  Json badTime = sessionRow("c", "run", {{"hr", Json::array({Json{{"time", "soon"}, {"value", 1}}, Json{{"time", "1000"}, {"value", 2}}})}});
  EXPECT_EQ(ms::earliestTimestamp(badTime)->milliseconds(), 1000);  // the bad sample is skipped
}

TEST(MultiSessionData, AveragesKeepOnlyXValuesHeldByTwoSessions) {
  auto pts = [](std::vector<std::pair<qint64, std::optional<double>>> v) {
    std::vector<MultiSessionPoint> out;
    for (auto& [x, y] : v) out.push_back(MultiSessionPoint{x, y, std::nullopt, "s"});
    return out;
  };
  // At x = 0 three sessions give (100 + 120 + 140) / 3 = 120. At x = 2 two values remain, (90 +
  // 100) / 2 = 95. The x values 1 and 3 occur in one session each and are dropped.
  const auto avg = ms::averagePoints({pts({{0, 100}, {1, 110}, {2, std::nullopt}}), pts({{0, 120}, {2, 90}, {3, 1}}),
                                      pts({{0, 140}, {2, 100}})});
  ASSERT_EQ(avg.size(), 2u);
  EXPECT_EQ(avg[0].x, 0);
  EXPECT_DOUBLE_EQ(*avg[0].value, 120);
  EXPECT_EQ(avg[1].x, 2);
  EXPECT_DOUBLE_EQ(*avg[1].value, 95);  // the null of the first session does not count
}

TEST(MultiSessionData, TextsOfAxisTooltipAndSeriesNames) {
  EXPECT_EQ(ms::formatElapsed(0), "00:00:00");
  EXPECT_EQ(ms::formatElapsed(3725), "01:02:05");
  // Hours are not wrapped at a day or cut to two digits: 360000 s is 100 hours.
  EXPECT_EQ(ms::formatElapsed(360000), "100:00:00");
  EXPECT_EQ(ms::formatPaceValue(5.5), "05:30");
  // The index counts from zero and the name from one. The type is changed to a leading capital, an
  // empty type becomes Session, and the flag at the end adds the Custom mark.
  EXPECT_EQ(ms::seriesName(sessionRow("a", "RUNNING", {}), 0, "hr", false), "Running 1 - Hr");
  EXPECT_EQ(ms::seriesName(sessionRow("a", "", {}), 2, "ftp_ratio", true), "Session 3 - Ftp_ratio (Custom)");
  EXPECT_EQ(ms::sessionIdOf(Json::object(), 0), "unknown_session_0");
}

// Records the calls instead of drawing, so a test can check both where the trackball was shown and
// how often.
class FakeTrackball : public MultiSessionTrackball {
 public:
  void showAtPixel(const QPointF& p) override { shown.push_back(p); }
  void hide() override { ++hidden; }
  std::vector<QPointF> shown;
  int hidden = 0;
};

// Returns chart coordinates unchanged as pixels, so an expected position can be read straight from
// x and value.
class LinearMapper : public MultiSessionSeriesMapper {
 public:
  std::optional<QPointF> toPixel(double x, double y) const override { return QPointF(x, y); }
};

class ProviderTest : public ::testing::Test {
 protected:
  const qint64 t0 = localMs(2024, 6, 3, 7, 0, 0);
  const qint64 t1 = localMs(2024, 6, 4, 7, 0, 0);  // next day, same clock time

  std::vector<Json> twoSessions() {
    // Both sessions have heart rate at 07:00:00, but their second samples differ, 07:00:01 against
    // 07:00:02. Speed exists in a alone and power in b alone.
    return {sessionRow("a", "running", {{"hr", samples({{t0, 120}, {t0 + 1000, 130}})}, {"speed", samples({{t0, 10}})}}),
            sessionRow("b", "cycling", {{"hr", samples({{t1, 140}, {t1 + 2000, 150}})}, {"power", samples({{t1, 200}})}})};
  }
  TrainingMultiSessionGraphProvider provider;
};

TEST_F(ProviderTest, FirstInitializeSelectsHeartRateAndBuildsOneSeriesPerSession) {
  EXPECT_TRUE(provider.isLoading());
  SignalCount spy(&provider, &TrainingMultiSessionGraphProvider::changed);
  provider.initialize(twoSessions(), std::nullopt);
  // Listeners hear nothing inside the call itself, so a widget that initializes the provider while
  // building is not notified in the middle of it.
  EXPECT_EQ(spy.count(), 0);  // notified from the event loop
  flushGraphProviderEvents();
  EXPECT_EQ(spy.count(), 1);
  EXPECT_FALSE(provider.isLoading());
  EXPECT_EQ(provider.choices().availableStandardVariables(), (QStringList{"hr", "power", "speed"}));
  EXPECT_EQ(provider.choices().selectedVariables(), QStringList{"hr"});
  ASSERT_EQ(provider.chartSeries().size(), 2u);
  EXPECT_EQ(provider.chartSeries()[0].key, "series_a_hr_0");
  // The number at the end of a key counts the series across the whole chart, not within a variable
  // or session.
  EXPECT_EQ(provider.chartSeries()[1].key, "series_b_hr_1");
  EXPECT_EQ(provider.chartSeries()[1].name, "Cycling 2 - Hr");
  EXPECT_EQ(provider.chartSeries()[1].color, multiSessionColorPalette()[1]);
}

TEST_F(ProviderTest, AveragesInTimeOfDayJoinSessionsOfDifferentDays) {
  provider.initialize(twoSessions(), std::nullopt);
  provider.setXAxisMode(TrainingGraphXAxisDisplayMode::timeOfDay);
  provider.toggleShowAverages();
  // The average comes after the two session series. Its one point is (120 + 140) / 2 = 130.
  ASSERT_EQ(provider.chartSeries().size(), 3u);
  const auto& avg = provider.chartSeries()[2];
  EXPECT_TRUE(avg.isAverage);
  EXPECT_EQ(avg.name, "Hr avg");
  ASSERT_EQ(avg.points.size(), 1u);  // 07:00:00 in both; 07:00:01 and 07:00:02 in one each
  EXPECT_DOUBLE_EQ(*avg.points[0].value, 130);

  provider.initialize({twoSessions()[0]}, std::nullopt);
  EXPECT_EQ(provider.chartSeries().size(), 1u);  // one session: no average whatever the flag says
}

TEST_F(ProviderTest, RightSideAndPerVariableLayout) {
  provider.initialize(twoSessions(), std::nullopt);
  // The side is chosen before power is selected and must still hold when its series is built.
  provider.setVariableAxisSide("power", TrainingGraphYAxisSide::right);
  provider.toggleVariable("power");
  EXPECT_EQ(provider.choices().selectedVariables(), (QStringList{"hr", "power"}));
  ASSERT_EQ(provider.chartSeries().size(), 3u);
  EXPECT_TRUE(provider.chartSeries()[2].onSecondaryAxis);
  // Session a has no power samples and yields no series, so b's power follows the two heart rate
  // series directly and gets index 2.
  EXPECT_EQ(provider.chartSeries()[2].key, "series_b_power_2");

  provider.toggleMultipleGraphs();
  // With one graph per variable the shared list is empty and the series move to a list for each
  // variable. Keys then start with the variable and count from 0 within it. The right-hand axis no
  // longer applies, as each variable has its own chart.
  EXPECT_TRUE(provider.chartSeries().empty());
  ASSERT_EQ(provider.seriesByVariable().size(), 2u);
  EXPECT_EQ(provider.seriesOfVariable("hr")->size(), 2u);
  EXPECT_EQ(provider.seriesOfVariable("power")->front().key, "power_b_0");
  EXPECT_FALSE(provider.seriesOfVariable("power")->front().onSecondaryAxis);
}

TEST_F(ProviderTest, InitializeRebuildsOnlyWhenIdsOrColoursChange) {
  QHash<QString, QColor> colors{{"a", Qt::red}, {"b", Qt::blue}};
  provider.initialize(twoSessions(), colors);
  flushGraphProviderEvents();
  SignalCount spy(&provider, &TrainingMultiSessionGraphProvider::changed);
  auto reversed = twoSessions();
  std::swap(reversed[0], reversed[1]);
  // The same ids and colours in another order count as unchanged, so there is no signal and the
  // first series is still the red one of a.
  provider.initialize(reversed, QHash<QString, QColor>{{"b", Qt::blue}, {"a", Qt::red}});
  flushGraphProviderEvents();
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(provider.chartSeries()[0].color, QColor(Qt::red));  // not rebuilt yet

  provider.initialize(reversed, QHash<QString, QColor>{{"b", Qt::green}, {"a", Qt::red}});
  flushGraphProviderEvents();
  EXPECT_EQ(spy.count(), 1);
  // The changed colour forces a rebuild, which now also takes up the reversed order: the first
  // series is b's, in green.
  EXPECT_EQ(provider.chartSeries()[0].color, QColor(Qt::green));
}

TEST_F(ProviderTest, SessionWithoutIntegrationOrIdIsNamedAndSkipped) {
  Json anonymous = sessionRow("", "walk", {{"hr", samples({{t0, 90}})}});
  Json noIntegration = sessionRow("z", "walk", {{"hr", samples({{t0, 90}})}});
  noIntegration.erase("training.integration");
  provider.initialize({anonymous, noIntegration}, std::nullopt);
  // A session without an id is named by its position. One without an integration has no readable
  // keys, so it gets neither an earliest time nor a series.
  EXPECT_TRUE(provider.earliestTimestamps().contains("unknown_session_0"));
  EXPECT_FALSE(provider.earliestTimestamps().contains("z"));
  ASSERT_EQ(provider.chartSeries().size(), 1u);
  EXPECT_EQ(provider.chartSeries()[0].key, "series_unknown_session_0_hr_0");
}

TEST_F(ProviderTest, FirstSelectionFallsBackToSpeedThenPaceThenNothing) {
  provider.initialize({sessionRow("a", "r", {{"pace", samples({{t0, 5}})}, {"cadence", samples({{t0, 80}})}})},
                      std::nullopt);
  // Pace is selected because neither heart rate nor speed is there. Cadence is not picked by
  // itself, but it is offered as a chip for the user to choose.
  EXPECT_EQ(provider.choices().selectedVariables(), QStringList{"pace"});
  TrainingMultiSessionGraphProvider other;
  other.initialize({sessionRow("a", "r", {{"cadence", samples({{t0, 80}})}})}, std::nullopt);
  EXPECT_TRUE(other.choices().selectedVariables().isEmpty());
  EXPECT_EQ(other.choices().availableChipVariables(), QStringList{"cadence"});
}

TEST_F(ProviderTest, OutsideHoverShowsTheTrackballAtTheNearestSampleWithinTenSeconds) {
  provider.initialize(twoSessions(), std::nullopt);
  provider.toggleVariable("speed");  // a's series: hr (2 samples), speed (t0 only)
  auto trackball = std::make_shared<FakeTrackball>();
  auto mapper = std::make_shared<LinearMapper>();
  provider.trackballLink().registerTrackball(trackball);
  // The mapper is registered under the key of the series it belongs to, so this text must match
  // the key the provider builds for a's heart rate.
  provider.trackballLink().registerChartController("series_a_hr_0", mapper);

  // 1.4 s after the start the nearest sample is the one at 1 s, 400 ms away, with the value 130.
  // The trackball lands at (1, 130).
  provider.showTrackballAtTimestamp("a", DateTime::fromMicroseconds((t0 + 1400) * 1000, false));
  ASSERT_EQ(trackball->shown.size(), 1u);
  EXPECT_EQ(trackball->shown[0], QPointF(1, 130));

  // The last sample is at 1 s and the hover at 11 s, exactly ten seconds apart, which is already
  // too far.
  provider.showTrackballAtTimestamp("a", DateTime::fromMicroseconds((t0 + 11000) * 1000, false));
  EXPECT_EQ(trackball->shown.size(), 1u);  // 10 s away from every sample
  provider.hideTrackball();
  EXPECT_EQ(trackball->hidden, 1);

  trackball.reset();  // the chart went away: nothing is called
  provider.showTrackballAtTimestamp("a", DateTime::fromMicroseconds(t0 * 1000, false));
}

TEST(MultiSessionData, TrackballTargetMovesToALaterSeriesOfTheSession) {
  auto point = [](qint64 ms, std::optional<double> v) {
    return MultiSessionPoint{ms / 1000, v, DateTime::fromMicroseconds(ms * 1000, false), "a"};
  };
  // The first series belongs to another session and has no timestamps. The nearest points of the
  // second are 30 s from the target. The third has points at 29 s and 31 s, one second away on
  // either side, so the search must not stop at the first series of session a.
  std::vector<MultiSessionSeries> series(3);
  series[0].points = {MultiSessionPoint{0, 1, std::nullopt, "b"}};
  series[1].points = {point(0, 1), point(60'000, 2)};
  series[2].points = {point(29'000, 3), point(31'000, 4)};
  const auto t = ms::findTrackballTarget(series, "a", DateTime::fromMicroseconds(30'000'000, false));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->series, 2u);
  EXPECT_EQ(t->point, 0u);  // equally near: the first wins
  EXPECT_FALSE(ms::findTrackballTarget(series, "c", DateTime::fromMicroseconds(0, false)));
}

// Gives the same output for every session, stored under the script's name, and ignores the map
// passed in. Setting fail makes the loading of the list throw.
class FakeScripts : public AbstractSessionScriptSource {
 public:
  std::vector<SessionScript> sessionScripts() override {
    if (fail) throw std::runtime_error("scripts file unreadable");
    return list;
  }
  SessionScriptResult evaluateSingle(const SessionScript& script, const Json&) override {
    return SessionScriptResult{Json{{script.name.toStdString(), output}}, {}};
  }
  std::vector<SessionScript> list;
  Json output = Json::array();
  bool fail = false;
};

TEST_F(ProviderTest, ScriptVariablesBecomeSeriesWithTheirOwnColour) {
  auto scripts = std::make_shared<FakeScripts>();
  scripts->list = {{"1", "effort"}};
  // Two of the five entries are usable, one with a numeric time and one with a time in text. The
  // unreadable time, the bare number and the entry without a time are skipped, and the two points
  // left are sorted to 0 and 3 seconds.
  scripts->output = Json::array({Json{{"time", t0 + 3000}, {"value", 7}}, Json{{"time", "bad"}, {"value", 1}},
                                Json{{"time", std::to_string(t0)}, {"value", 5}}, 42, Json{{"value", 3}}});
  TrainingMultiSessionGraphProvider withScripts(scripts);
  withScripts.initialize(twoSessions(), std::nullopt);
  ASSERT_EQ(withScripts.scriptRuns().scripts().size(), 1u);
  withScripts.toggleVariable("effort");
  // Selecting the variable starts the runs in the background, so its series can be relied on only
  // once no run is pending.
  ASSERT_TRUE(test::pumpUntil([&] { return !withScripts.scriptRuns().hasRunsPending(); }));
  EXPECT_TRUE(withScripts.choices().availableChipVariables().contains("effort"));
  // Seven default colours minus three available standard variables: palette entry 4 (red).
  EXPECT_EQ(withScripts.choices().colorOf("effort"), multiSessionColorPalette()[4]);
  const auto& series = withScripts.chartSeries();
  ASSERT_EQ(series.size(), 4u);  // hr and effort for each session
  EXPECT_EQ(series[1].name, "Running 1 - Effort (Custom)");
  ASSERT_EQ(series[1].points.size(), 2u);
  EXPECT_EQ(series[1].points[0].x, 0);
  EXPECT_EQ(series[1].points[1].x, 3);
}

// A script runs off the UI thread: the chart answers at once and draws its series once the
// output is in, each output computed once per session.
TEST_F(ProviderTest, AScriptRunsOffTheUiThreadAndOncePerSession) {
  class GatedScripts : public FakeScripts {
   public:
    SessionScriptResult evaluateSingle(const SessionScript& script, const Json& map) override {
      // Counted in an atomic because runs may happen on several threads at once.
      ++runs;
      // Blocks for as long as the gate is false. If the provider ran scripts on the test's own
      // thread, toggleVariable would never return, as the gate is opened after it.
      gate.wait(false);
      return FakeScripts::evaluateSingle(script, map);
    }
    std::atomic<bool> gate{false};
    std::atomic<int> runs{0};
  };
  auto scripts = std::make_shared<GatedScripts>();
  scripts->list = {{"1", "effort"}};
  scripts->output = Json::array({Json{{"time", t0 + 3000}, {"value", 7}}});
  TrainingMultiSessionGraphProvider provider(scripts);
  provider.initialize(twoSessions(), std::nullopt);
  provider.toggleVariable("effort");  // returns while both runs wait at the gate
  EXPECT_TRUE(provider.scriptRuns().hasRunsPending());
  provider.setXAxisMode(TrainingGraphXAxisDisplayMode::timeOfDay);  // a redraw starts nothing new
  // The value has to change before the notification, since a woken thread checks it again and goes
  // back to waiting if it is still false.
  scripts->gate = true;
  scripts->gate.notify_all();
  ASSERT_TRUE(test::pumpUntil([&] { return !provider.scriptRuns().hasRunsPending(); }));
  // Two sessions and one script make two runs, in spite of the redraw while they were pending.
  EXPECT_EQ(scripts->runs.load(), 2);
  const auto& series = provider.chartSeries();
  EXPECT_EQ(std::count_if(series.begin(), series.end(), [](const auto& s) { return s.name.contains("Effort"); }), 2);
  // Going back to the first mode finds the outputs already there: nothing becomes pending and the
  // count stays at two.
  provider.setXAxisMode(TrainingGraphXAxisDisplayMode::timeFromStart);
  EXPECT_FALSE(provider.scriptRuns().hasRunsPending());
  EXPECT_EQ(scripts->runs.load(), 2);
}

TEST_F(ProviderTest, AFailingScriptLoadStillBuildsTheStandardSeries) {
  auto scripts = std::make_shared<FakeScripts>();
  scripts->fail = true;
  TrainingMultiSessionGraphProvider withScripts(scripts);
  // The source throws while the scripts are listed. The provider must not let that escape from
  // initialize, and the heart rate series of both sessions are still built.
  withScripts.initialize(twoSessions(), std::nullopt);
  EXPECT_EQ(withScripts.chartSeries().size(), 2u);
}

}  // namespace
}  // namespace vadavuv::training
