/*
 * Checks how a session's effort is combined with the load history and shown on the details page,
 * together with the zone graphs beside it. The data tests call loadSessionEffortData with a source
 * function that stands for the history, so the range asked for and the snapshots before and after
 * the session can be compared with hand-worked averages. The section loads in the background, and
 * its widgets may be read only after finishLoad has let the result arrive. Tests that need exact
 * tiles pass their own snapshots to showData instead. The zone and page tests depend on which
 * samples and stored durations a session carries, since these decide which sections exist.
 */
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/screens/components/zone_graph/session_zones_section.h"
#include "features/training/screens/components/zone_graph/zone_graphs.h"
#include "features/training/screens/details_view/session_biomechanics_section.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/load/daily_effort_aggregator.h"
#include "features/training/screens/load/session_effort_section.h"
#include "support/event_driving.h"
#include "support/signal_count.h"
#include "support/training_session_fixtures.h"
#include "utils/work_pool.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::training {
namespace {

// The background load has finished and its result has reached the section.
void finishLoad() {
  // The order matters: the worker has to finish before its result can be waiting as an event.
  // Processing events first could return with the section still loading.
  waitForWorkPool();
  test::processPendingEvents();
}

const QDate kEffortDay(2024, 5, 4);  // the fixture session's local day

// A session whose laps carry effort series ending at the given values.
TrainingSession sessionWithEfforts(std::vector<double> finals, qint64 utcOffset = 0) {
  TrainingSession s = fixtures::multiSportSession();
  s.startTimeUtcOffset = utcOffset;
  // startTime holds the wall clock, so it moves with the offset and the instant of the session
  // stays the same for every offset.
  s.startTime = s.startTime.plusSeconds(utcOffset);
  std::size_t i = 0;
  for (auto& sub : s.sessions)
    for (auto& lap : sub.laps) {
      // Effort series are cumulative and only the last value is the lap's score. The 0.5 before it
      // would show up in the total if samples were summed: {40, 20} must give 60 and not 61.
      lap.effortScoreSamples = {};
      if (i < finals.size()) {
        lap.effortScoreSamples.insert(lap.startTime, 0.5);
        lap.effortScoreSamples.insert(lap.startTime.plusSeconds(10), finals[i]);
      }
      // The index runs on across sub-sessions, so finals are dealt out to laps in session order
      // and laps beyond them keep an empty series.
      ++i;
    }
  return s;
}

TEST(SessionEffortDataTest, BeforeIsTheSessionsDayAndAfterAddsTheSessionToIt) {
  const TrainingSession session = sessionWithEfforts({40, 20}, 3 * 3600);
  std::vector<std::pair<DateTime, DateTime>> asked;
  // The source records each range it is asked for, so the test can check both the limits and that
  // the history is read just once.
  const TrainingLoadSource source = [&](const DateTime& start, const DateTime& end) {
    asked.emplace_back(start, end);
    // The second argument extends the history with a rest day up to the session's day. Without it
    // there would be no state on that day to use as the one before the session.
    return DailyEffortAggregator::calculateTrainingLoad({{kEffortDay.addDays(-1), 100.0}}, kEffortDay);
  };
  const SessionEffortData data = loadSessionEffortData(session, source);
  EXPECT_DOUBLE_EQ(data.totalEffort, 60.0);
  // Asked up to just before the session's instant (its wall clock less its offset).
  const DateTime instant = DateTime::utcFromSeconds(fixtures::kFixtureStartSeconds);
  ASSERT_EQ(asked.size(), 1u);
  // Ending one microsecond before the start keeps the session itself out of the history, where its
  // load would otherwise count twice. The range reaches back 60 days.
  EXPECT_EQ(asked[0].second.microseconds(), instant.microseconds() - 1);
  EXPECT_EQ(asked[0].first.microseconds(), instant.microseconds() - 60LL * 86400 * 1'000'000);
  ASSERT_TRUE(data.loadBefore && data.loadAfter);
  // From nothing: 100 the day before, a rest day, then the session's 60 on the day.
  const double atlBefore = 100 * 0.25 * 0.75, ctlBefore = 100 * 2.0 / 43 * 41 / 43;
  EXPECT_EQ(data.loadBefore->date, DateTime::localMidnight(2024, 5, 4));
  EXPECT_NEAR(data.loadBefore->atl, atlBefore, 1e-9);
  EXPECT_NEAR(data.loadBefore->ctl, ctlBefore, 1e-9);
  EXPECT_EQ(data.loadAfter->date, DateTime::localMidnight(2024, 5, 4));
  EXPECT_NEAR(data.loadAfter->dailyEffort, 60.0, 1e-9);
  // A load added to a day raises that day's average by the load times 2 / (n + 1). Here the short
  // average goes from 18.75 to 33.75 and the long one from about 4.43 to 7.23, which leaves a
  // balance near -26.52.
  EXPECT_NEAR(data.loadAfter->atl, atlBefore + 60 * 0.25, 1e-9);
  EXPECT_NEAR(data.loadAfter->ctl, ctlBefore + 60 * 2.0 / 43, 1e-9);
  EXPECT_NEAR(data.loadAfter->tsb, ctlBefore + 60 * 2.0 / 43 - atlBefore - 60 * 0.25, 1e-9);
}

TEST(SessionEffortDataTest, WithoutAUsableHistoryOnlyTheEffortRemains) {
  const TrainingSession session = sessionWithEfforts({30});
  // Each case lacks a state for the session's day in its own way. A history that begins the day
  // after has data but nothing at or before the session.
  const std::vector<std::pair<const char*, TrainingLoadSource>> cases{
      {"no source", {}},
      {"history only after the session",
       [](const DateTime&, const DateTime&) {
         return DailyEffortAggregator::calculateTrainingLoad({{kEffortDay.addDays(1), 50.0}});
       }},
      {"empty history", [](const DateTime&, const DateTime&) { return TrainingLoadData{}; }},
      {"failing history",
       [](const DateTime&, const DateTime&) -> TrainingLoadData { throw std::runtime_error("store gone"); }},
  };
  for (const auto& [what, source] : cases) {
    // An exception from the source must not leave this call: the effort comes from the session
    // alone and stays available when the history cannot be read.
    const SessionEffortData data = loadSessionEffortData(session, source);
    EXPECT_DOUBLE_EQ(data.totalEffort, 30.0) << what;
    EXPECT_FALSE(data.loadBefore) << what;
    EXPECT_FALSE(data.loadAfter) << what;
  }
}

TEST(SessionEffortDataTest, RecommendationAndEffortTypeTables) {
  struct Case {
    double effort, tsb;
    std::uint32_t color;
    const char* text;
  };
  // The limits are exclusive on both axes. An effort of exactly 200 is still moderate and 150 is
  // no longer so, while a balance of -20 adds no warning and -20.1 both appends one and turns the
  // colour red.
  const Case cases[] = {
      {201, 0, 0xFFFF9800, "High training load. Consider 1-2 easy days or rest."},
      {200, 0, 0xFF2196F3, "Moderate training load. Easy day recommended tomorrow."},
      {150, -20, 0xFF4CAF50, "Good training stimulus. Normal recovery expected."},
      {100, -20.1, 0xFFF44336, "Light session. Ready for more training. High accumulated fatigue - prioritize recovery."},
  };
  for (const Case& c : cases) {
    const RecoveryRecommendation r = recoveryRecommendation(c.effort, c.tsb);
    EXPECT_EQ(r.color, c.color) << c.effort;
    EXPECT_EQ(r.text, QString::fromLatin1(c.text)) << c.effort;
  }
  // A ride with power and a run by heart rate: a mixed total, named by both kinds.
  TrainingSession s = fixtures::multiSportSession();
  EXPECT_EQ(determineEffortType(s).label, QStringLiteral("Mixed (TSS + TRIMP)"));
  // With the power gone the ride falls back to heart rate, so the mix now depends on whether the
  // run can be scored by pace.
  for (auto& sub : s.sessions)
    for (auto& lap : sub.laps) lap.powerSamples = {};
  // The run is scored by pace only against a threshold pace; without one, by heart rate.
  LoadSettings withThresholdPace;
  withThresholdPace.thresholdPace = 300;
  EXPECT_EQ(determineEffortType(s, withThresholdPace).label, QStringLiteral("Mixed (RSS + TRIMP)"));
  EXPECT_EQ(determineEffortType(s).label, QStringLiteral("HR-based (TRIMP)"));
  for (auto& sub : s.sessions)
    for (auto& lap : sub.laps) lap.paceSamples = {};
  EXPECT_EQ(determineEffortType(s).label, QStringLiteral("HR-based (TRIMP)"));
  // Without laps there is no kind of score to name, so the neutral label is used.
  EXPECT_EQ(determineEffortType(TrainingSession{}).label, QStringLiteral("Effort Score"));
}

// findChildren searches the whole widget tree and also returns hidden labels, so a text in this
// list exists but is not necessarily visible.
QStringList effortLabelTexts(const QWidget* w) {
  QStringList out;
  for (const QLabel* l : w->findChildren<QLabel*>()) out << l->text();
  return out;
}

TEST(SessionEffortSectionTest, ImpactTilesShowOnlyWithBothSnapshots) {
  const TrainingSession session = sessionWithEfforts({40, 20});
  SessionEffortSection section(session, {});
  // The counter is connected before events are processed, since the result is delivered then and
  // an earlier signal would be missed.
  vadavuv::testing::SignalCount loaded(&section, &SessionEffortSection::loaded);
  EXPECT_TRUE(section.isLoading());
  finishLoad();
  EXPECT_EQ(loaded.count(), 1);
  EXPECT_FALSE(section.isLoading());
  EXPECT_EQ(section.findChild<QLabel*>(QStringLiteral("totalEffort"))->text(), QStringLiteral("60.0"));
  EXPECT_TRUE(section.findChildren<ImpactTile*>().isEmpty());

  // The fields go date, daily effort, ATL, CTL, TSB and ratio. The values are picked to test
  // rounding and both trend directions.
  TrainingLoadSnapshot before{DateTime::localMidnight(2024, 5, 4), 0, 42.4, 40, -2.4, 1};
  TrainingLoadSnapshot after{DateTime::localMidnight(2024, 5, 4), 60, 45.0, 41, -25, 1};
  section.showData(SessionEffortData{60, before, after});
  const auto tiles = section.findChildren<ImpactTile*>();
  ASSERT_EQ(tiles.size(), 3);
  EXPECT_EQ(tiles[0]->property("label").toString(), QStringLiteral("ATL (Fatigue)"));
  // The change comes from the unrounded values, 45.0 - 42.4 = 2.6, although the tile shows 42 and
  // 45.
  EXPECT_EQ(tiles[0]->property("changeText").toString(), QStringLiteral("+2.6"));
  EXPECT_EQ(tiles[0]->findChild<QLabel*>(QStringLiteral("beforeValue"))->text(), QStringLiteral("42"));
  EXPECT_EQ(tiles[0]->findChild<QLabel*>(QStringLiteral("afterValue"))->text(), QStringLiteral("45"));
  EXPECT_TRUE(tiles[0]->findChild<QLabel*>(QStringLiteral("beforeValue"))->font().strikeOut());
  EXPECT_NE(tiles[0]->findChild<QWidget*>(QStringLiteral("trendUp")), nullptr);
  EXPECT_EQ(tiles[2]->property("label").toString(), QStringLiteral("TSB (Form)"));
  EXPECT_NE(tiles[2]->findChild<QWidget*>(QStringLiteral("trendDown")), nullptr);
  EXPECT_TRUE(effortLabelTexts(&section).contains(QStringLiteral("Impact on Fitness/Fatigue/Form")));
  // The warning shows that the recommendation uses the balance after the session: -25 is below
  // -20, while the -2.4 before it is not.
  EXPECT_TRUE(section.findChild<QLabel*>(QStringLiteral("recoveryText"))->text().endsWith(
      QStringLiteral(" High accumulated fatigue - prioritize recovery.")));
  EXPECT_EQ(ImpactTile::changeText(45, 40), QStringLiteral("-5.0"));

  // A session without effort hides the whole section instead of showing a zero.
  section.showData(SessionEffortData{0, {}, {}});
  EXPECT_TRUE(section.isHidden());
}

TEST(ZoneGraphTest, BarsTakeTheirTimeByZoneNameAndShareOfTheSession) {
  const auto zones = athlete::AthleteSettings::defaultHeartRateZones();
  // Durations are matched to zones by name. The time under a name that no zone has is dropped, and
  // zones without an entry get 0.
  const ZoneDurations durations{{QStringLiteral("Zone 1"), seconds(1800)},
                                {QStringLiteral("Zone 3"), seconds(900)},
                                {QStringLiteral("Old name"), seconds(600)}};
  HeartRateZoneGraph graph(durations, seconds(3600), zones);
  ASSERT_EQ(graph.bars().size(), 5u);
  EXPECT_EQ(graph.bars()[1].label, QStringLiteral("Zone 2 (118-135)"));
  EXPECT_EQ(graph.height(), 160);
  // The lines run from the highest zone down, while bars() starts at the lowest. Shares are of the
  // whole session: 900 of 3600 s is 25%, and the dropped time leaves the sum at 75%.
  EXPECT_EQ(graph.lines(), (QStringList{"00:00:00  0%", "00:00:00  0%", "00:15:00  25%", "00:00:00  0%", "00:30:00  50%"}));
  // A session of zero length has no share to compute, so the percentages must be 0 and not the
  // result of a division by zero.
  HeartRateZoneGraph noTime(durations, seconds(0), zones);
  for (const ZoneBar& bar : noTime.bars()) EXPECT_EQ(bar.percentage, 0.0);
  EXPECT_TRUE(HeartRateZoneGraph(durations, seconds(60), {}).bars().empty());

  // Pace limits are decimal minutes: 0.47 of a minute is 28 s, so 7.47 reads 7:28, and 6.07 reads
  // 6:04.
  EXPECT_EQ(PaceZoneGraph::label(athlete::PaceZone(QStringLiteral("Zone 1"), 7.47, 6.07), QStringLiteral("km")),
            QStringLiteral("Zone 1 (7:28\u20136:04 /km)"));
  EXPECT_EQ(PowerZoneGraph::label(athlete::PowerZone(QStringLiteral("Z2 Endurance"), 56, 75)),
            QStringLiteral("Z2 Endurance (56-75%)"));
  PowerZoneGraph power({}, seconds(3600), athlete::AthleteSettings::getDefaultPowerZones());
  for (const QString& line : power.lines()) EXPECT_EQ(line, QStringLiteral("00:00:00  0%"));
}

// The session's stored zone times alone: without samples they are all the section has.
TrainingSession withoutZoneSamples(TrainingSession s) {
  // The session is a copy, so the caller's fixture keeps its samples.
  for (auto& sub : s.sessions)
    for (auto& lap : sub.laps) {
      lap.hrSamples = {};
      lap.speedSamples = {};
      lap.powerSamples = {};
    }
  return s;
}

TEST(ZoneGraphTest, SectionShowsHeartRateAndPaceByTheirDataAndTheSettingsState) {
  TrainingSession s = withoutZoneSamples(fixtures::multiSportSession());
  s.duration = seconds(3600);
  s.endTime = s.startTime.plusSeconds(3600);
  // Stored durations count as data only when some zone has time. One zone with 600 s is enough
  // here, while the pace entry of 0 s is treated as absent.
  s.hrDurationInZones = ZoneDurations{{QStringLiteral("Zone 1"), seconds(600)}, {QStringLiteral("Zone 2"), seconds(0)}};
  s.paceDurationInZones = ZoneDurations{{QStringLiteral("Zone 1"), seconds(0)}};
  EXPECT_TRUE(SessionZonesSection::hasHeartRateZoneData(s));
  EXPECT_FALSE(SessionZonesSection::hasPaceZoneData(s));
  SessionZonesSection section(s);
  EXPECT_TRUE(effortLabelTexts(&section).contains(QStringLiteral("HEART RATE ZONES")));
  EXPECT_FALSE(effortLabelTexts(&section).contains(QStringLiteral("PACE ZONES")));
  EXPECT_EQ(section.findChild<HeartRateZoneGraph*>(), nullptr);  // settings still loading
  // The first argument says whether the settings are still loading, then come the error and the
  // settings. An error takes the place of the graph.
  section.setAthleteState(false, QStringLiteral("unreadable"), std::nullopt);
  EXPECT_EQ(section.findChild<QLabel*>(QStringLiteral("zonesError"))->text(), QStringLiteral("Error: unreadable"));
  section.setAthleteState(false, {}, athlete::AthleteSettings::defaultSettings());
  auto* graph = section.findChild<HeartRateZoneGraph*>();
  ASSERT_NE(graph, nullptr);
  // Zone 1 is the bottom line, and 600 of 3600 s is 16.7%, shown as 17%.
  EXPECT_EQ(graph->lines().back(), QStringLiteral("00:10:00  17%"));
  // The lookup follows directly on the new state, so the error label must already have left the
  // widget tree; one merely scheduled for deletion would still be found.
  EXPECT_EQ(section.findChild<QLabel*>(QStringLiteral("zonesError")), nullptr);
}

TEST(DetailsPageBlocksTest, ZonesThenEffortBeforeBiomechanicsThirtyTwoApart) {
  TrainingSession run = sessionWithEfforts({40});
  run.type = QStringLiteral("running");
  // One sub-session with ground contact samples makes this a plain run with a biomechanics
  // section, which the spacing check needs.
  run.sessions.resize(1);
  for (auto& lap : run.sessions[0].laps) lap.runningGroundContactTimeSamples.insert(lap.startTime, 230);
  run.hrDurationInZones = ZoneDurations{{QStringLiteral("Zone 2"), seconds(600)}};
  TrainingSessionDetails page(run, TrainingSessionDetailsServices{});
  page.resize(1200, 900);
  page.show();
  auto* effort = page.findChild<SessionEffortSection*>();
  ASSERT_NE(effort, nullptr);
  // The result changes what the effort section contains and so its height. Positions are read only
  // after it has arrived and the layout has run.
  finishLoad();
  QCoreApplication::processEvents();
  auto* zones = page.findChild<SessionZonesSection*>();
  auto* biomechanics = page.findChild<SessionBiomechanicsSection*>();
  ASSERT_NE(zones, nullptr);
  ASSERT_NE(biomechanics, nullptr);
  EXPECT_LT(zones->y(), effort->y());
  EXPECT_EQ(biomechanics->y() - (effort->y() + effort->height()), 32);

  // With neither samples nor stored durations nor effort, the two sections are not created at all,
  // as opposed to being created and hidden.
  TrainingSession noEffort = withoutZoneSamples(sessionWithEfforts({}));
  noEffort.hrDurationInZones = {};
  noEffort.paceDurationInZones = {};
  TrainingSessionDetails plain(noEffort, TrainingSessionDetailsServices{});
  EXPECT_EQ(plain.findChild<SessionEffortSection*>(), nullptr);
  EXPECT_EQ(plain.findChild<SessionZonesSection*>(), nullptr);
}

}  // namespace
}  // namespace vadavuv::training
