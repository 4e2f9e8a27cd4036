/*
 * Checks the functions behind the details page, search field and session card that turn a session
 * into texts, rows and figures, with no widget involved. sessionOf() builds a small session from
 * functions that fill its laps, and at() gives sample times as seconds from one fixed start. Most
 * tests walk a table of cases placed on and just beside a limit. The search texts show local time,
 * so their 07:30 for 04:30 UTC needs a process running at UTC+3.
 */
#include <gtest/gtest.h>

#include "features/training/screens/components/elevation_profile_data.h"
#include "features/training/screens/components/training_session_card.h"
#include "features/training/screens/components/training_session_search_texts.h"
#include "features/training/screens/details_view/details_page_data.h"
#include "features/training/screens/details_view/session_biomechanics.h"
#include "features/training/model/session_model.h"
#include "l10n/app_localizations.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace vadavuv::training {
namespace {

constexpr qint64 kStart = 1714804200;  // 2024-05-04 06:30 UTC

// Negative offsets are allowed: at(-5) is five seconds before the session starts.
DateTime at(qint64 offsetSeconds) { return DateTime::utcFromSeconds(kStart + offsetSeconds); }

// A session of one sub-session per entry of `laps`; each lap is filled by its function.
TrainingSession sessionOf(const QString& type, std::vector<std::vector<std::function<void(Lap&)>>> subs) {
  // Start and end are always an hour apart, whatever the laps hold, and a lap has only what its
  // function puts in it.
  TrainingSession s;
  s.id = QStringLiteral("s");
  s.type = type;
  s.startTime = at(0);
  s.endTime = at(3600);
  for (auto& laps : subs) {
    TrainingSubSession sub;
    for (auto& fill : laps) {
      Lap lap;
      // Filled before it is copied into the sub-session; a later change to `lap` would not reach
      // the session.
      fill(lap);
      sub.laps.push_back(lap);
    }
    s.sessions.push_back(sub);
  }
  return s;
}

// The sport is found inside the text without regard to case: "E-Bike Ride" is cycling, and "Bike
// run brick" counts as both. An empty type is neither.
TEST(BiomechanicsTest, SportTestsOnTheType) {
  struct Case { const char* type; bool running; bool cycling; };
  for (const Case& c : {Case{"Trail Running", true, false}, Case{"running", true, false}, Case{"Track", true, false},
                        Case{"E-Bike Ride", false, true}, Case{"Indoor Cycling", false, true},
                        Case{"Swimming", false, false}, Case{"", false, false}, Case{"Bike run brick", true, true}}) {
    EXPECT_EQ(isRunningActivity(QString::fromLatin1(c.type)), c.running) << c.type;
    EXPECT_EQ(isCyclingActivity(QString::fromLatin1(c.type)), c.cycling) << c.type;
  }
}

TEST(BiomechanicsTest, TilesAreSessionMeansWithTheirJudgement) {
  struct Case {
    const char* name;
    // Points at the lap member a case fills, so one loop body serves each kind of series.
    RealSeries Lap::*series;
    std::vector<double> values;
    const char* label;
    const char* text;
    bool good;
    bool warning;
  };
  // The limits are inclusive: a balance of 48.0 or 52.0 is good and 47.9 is a warning, while an
  // oscillation of 8.0 is good and 8.1 is merely not good. Strides of 1.0 and 2.4 average (1.0 +
  // 2.4) / 2 = 1.70. A NaN sample is not dropped; it carries through the mean to "nan ms" with no
  // judgement.
  const Case cases[] = {
      {"balance low edge", &Lap::stanceTimeBalanceSamples, {48.0}, "L/R Balance", "48.0%", true, false},
      {"balance high edge", &Lap::stanceTimeBalanceSamples, {52.0}, "L/R Balance", "52.0%", true, false},
      {"balance off", &Lap::stanceTimeBalanceSamples, {47.9}, "L/R Balance", "47.9%", false, true},
      {"stride long", &Lap::runningStrideLengthSamples, {2.5}, "Stride Length", "2.50 m", false, false},
      {"stride mean", &Lap::runningStrideLengthSamples, {1.0, 2.4}, "Stride Length", "1.70 m", true, false},
      {"oscillation edge", &Lap::runningVerticalOscillationSamples, {8.0}, "Vertical Osc.", "8.0 mm", true, false},
      {"oscillation above", &Lap::runningVerticalOscillationSamples, {8.1}, "Vertical Osc.", "8.1 mm", false, false},
      {"contact", &Lap::runningGroundContactTimeSamples, {250.4}, "Ground Contact", "250 ms", false, false},
      {"contact nan", &Lap::runningGroundContactTimeSamples, {std::nan(""), 200}, "Ground Contact", "nan ms", false,
       false},
  };
  for (const Case& c : cases) {
    // The values spread over two laps of two sub-sessions: the mean is over the whole session.
    auto fill = [&c](std::size_t from, std::size_t to) {
      return [&c, from, to](Lap& lap) {
        // Stops at the end of the case's values, so fill(1, 9) adds the second value if there is
        // one and otherwise leaves its lap empty. An empty lap must not change the mean.
        for (std::size_t i = from; i < to && i < c.values.size(); ++i) (lap.*c.series).insert(at(qint64(i)), c.values[i]);
      };
    };
    const auto session = sessionOf(QStringLiteral("Trail Running"), {{fill(0, 1)}, {fill(1, 9)}});
    EXPECT_TRUE(hasSessionBiomechanicsContent(session)) << c.name;
    const auto bio = sessionBiomechanics(session);
    ASSERT_TRUE(bio.running) << c.name;
    EXPECT_FALSE(bio.cycling);
    EXPECT_EQ(bio.running->title, "Running Dynamics");
    // Only the filled series gets a tile; the ones without samples are left out, not shown as
    // zero.
    ASSERT_EQ(bio.running->tiles.size(), 1u) << c.name;
    const auto& tile = bio.running->tiles.front();
    EXPECT_EQ(tile.label, c.label) << c.name;
    EXPECT_EQ(tile.text, c.text) << c.name;
    EXPECT_EQ(tile.isGood, c.good) << c.name;
    EXPECT_EQ(tile.isWarning, c.warning) << c.name;
  }
}

TEST(BiomechanicsTest, CyclingPairsNeedBothSidesAndOtherSportsShowNothing) {
  // Stored as the FIT reader stores them: fractions, 0.7 for 70 %.
  auto leftOnly = [](Lap& l) { l.leftTorqueEffectivenessSamples.insert(at(0), 0.70); };
  const auto ride = sessionOf(QStringLiteral("Road Bike"), {{leftOnly}});
  // A left side alone counts as content, yet the pair gives no tile: the cycling block is there
  // with its title and an empty list.
  EXPECT_TRUE(hasSessionBiomechanicsContent(ride));
  auto bio = sessionBiomechanics(ride);
  ASSERT_TRUE(bio.cycling);
  EXPECT_EQ(bio.cycling->title, "Cycling Dynamics");
  EXPECT_TRUE(bio.cycling->tiles.empty());

  // Each pair is averaged and shown as a percentage: (0.70 + 0.50) / 2 gives 60% and (0.20 + 0.22)
  // / 2 gives 21%. The balance of 53 is already a percentage and is shown as it is.
  auto both = [](Lap& l) {
    l.leftTorqueEffectivenessSamples.insert(at(0), 0.70);
    l.rightTorqueEffectivenessSamples.insert(at(0), 0.50);
    l.leftPedalSmoothnessSamples.insert(at(0), 0.20);
    l.rightPedalSmoothnessSamples.insert(at(0), 0.22);
    l.leftRightBalanceSamples.insert(at(0), 53);
  };
  bio = sessionBiomechanics(sessionOf(QStringLiteral("Indoor Cycling"), {{both}}));
  ASSERT_TRUE(bio.cycling);
  ASSERT_EQ(bio.cycling->tiles.size(), 3u);
  // Tiles are read by position, so their order is part of the check: balance, torque, then
  // smoothness.
  EXPECT_EQ(bio.cycling->tiles[0].text, "53.0%");
  EXPECT_TRUE(bio.cycling->tiles[0].isWarning);
  EXPECT_EQ(bio.cycling->tiles[1].label, "Torque Effect.");
  EXPECT_EQ(bio.cycling->tiles[1].text, "60%");
  EXPECT_TRUE(bio.cycling->tiles[1].isGood);
  EXPECT_EQ(bio.cycling->tiles[2].text, "21%");
  EXPECT_FALSE(bio.cycling->tiles[2].isGood);

  // Running series on a swim, cycling series on a run: nothing.
  auto running = [](Lap& l) { l.runningGroundContactTimeSamples.insert(at(0), 200); };
  // Both kinds of series are present here, so only the type "Swim" can be what keeps them out.
  EXPECT_FALSE(hasSessionBiomechanicsContent(sessionOf(QStringLiteral("Swim"), {{running, both}})));
  EXPECT_TRUE(sessionBiomechanics(sessionOf(QStringLiteral("Swim"), {{running, both}})).isEmpty());
  EXPECT_FALSE(hasSessionBiomechanicsContent(sessionOf(QStringLiteral("Run"), {{both}})));
  // The mean of nothing is no value, rather than zero or a division by zero.
  EXPECT_EQ(averageOf({}), std::nullopt);
}

TEST(ElevationProfileDataTest, RowsAreSortedAcrossLapsAndTheAxisHasTenPercentMargins) {
  // The first sub-session holds the later samples, so the rows come out in time order only if they
  // are sorted across laps.
  auto late = [](Lap& l) {
    l.altitudeSamples.insert(at(20), 200);
    l.altitudeSamples.insert(at(30), std::nan(""));
  };
  auto early = [](Lap& l) { l.altitudeSamples.insert(at(10), 100); };
  const auto rows = createElevationRows(sessionOf(QStringLiteral("run"), {{late}, {early}}));
  // The NaN altitude keeps its row but has no part in the axis below.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].timestamp, at(10));
  EXPECT_EQ(rows[1].timestamp, at(20));
  const auto axis = elevationAxis(rows);
  ASSERT_TRUE(axis);
  // The altitudes run from 100 to 200, so the margin is 10 on each side: 90 to 210.
  EXPECT_DOUBLE_EQ(axis->minimum, 90);
  EXPECT_DOUBLE_EQ(axis->maximum, 210);
  // No rows give no axis at all, rather than an empty range.
  EXPECT_FALSE(elevationAxis({}));
  EXPECT_TRUE(createElevationRows(sessionOf(QStringLiteral("run"), {{[](Lap&) {}}})).empty());
}

TEST(ElevationProfileDataTest, NearestRowWinsTheEarlierOnATieAndNothingBeyondADay) {
  const std::vector<ElevationRow> rows = {{at(0), 100}, {at(10), 110}, {at(20), 120}};
  struct Case { qint64 time; std::optional<double> altitude; };
  // 5 lies midway between the rows at 0 and 10 and takes the earlier one, 100; 15 takes 110 the
  // same way. The distance must be under 86400 seconds: -86399 still finds the first row, while
  // -86400 and a full day after the last row find nothing.
  for (const Case& c : {Case{0, 100}, Case{4, 100}, Case{5, 100}, Case{6, 110}, Case{15, 110}, Case{1000, 120},
                        Case{-86399, 100}, Case{20 + 86400, std::nullopt}, Case{-86400, std::nullopt}}) {
    EXPECT_EQ(elevationForTime(at(c.time), rows), c.altitude) << c.time;
  }
  EXPECT_EQ(elevationForTime(at(0), {}), std::nullopt);
}

TEST(DetailsPageDataTest, PositionAtATimeIsTheFirstSampleWithinFiveSeconds) {
  auto first = [](Lap& l) {
    for (int i = 0; i < 10; ++i) l.positionSamples.insert(at(i), Position{60.0 + i, 24.0});
  };
  auto second = [](Lap& l) { l.positionSamples.insert(at(100), Position{61.5, 25.0}); };
  const auto session = sessionOf(QStringLiteral("run"), {{first}, {second}});
  struct Case { qint64 time; std::optional<double> lat; };
  // The first sample less than five seconds away wins, not the nearest: at 7 the sample at 3 is
  // four seconds off and gives 63.0, although one lies exactly at 7. Five seconds is already too
  // far, so -5, 14 and 105 find nothing.
  for (const Case& c : {Case{0, 60.0}, Case{7, 63.0}, Case{-4, 60.0}, Case{-5, std::nullopt}, Case{14, std::nullopt},
                        Case{13, 69.0}, Case{96, 61.5}, Case{105, std::nullopt}}) {
    // Laps of both sub-sessions are searched: 96 is matched by the sample at 100 in the second.
    const auto p = findPositionAtTime(at(c.time), session);
    EXPECT_EQ(p.has_value(), c.lat.has_value()) << c.time;
    if (p && c.lat) {
      EXPECT_DOUBLE_EQ(p->lat, *c.lat) << c.time;
    }
  }
}

TEST(DetailsPageDataTest, AvailableMetricsInTheGraphOrder) {
  auto some = [](Lap& l) {
    l.altitudeSamples.insert(at(0), 1);
    l.hrSamples.insert(at(0), 120);
  };
  auto more = [](Lap& l) {
    l.powerSamples.insert(at(0), 200);
    l.distanceSamples.insert(at(0), 5);
  };
  // The order is the graph's own, not that of the laps: altitude was filled first but comes last.
  // Metrics from both sub-sessions are merged into one list.
  EXPECT_EQ(computeAvailableMetrics(sessionOf(QStringLiteral("ride"), {{some}, {more}})),
            QStringList({"hr", "power", "distance", "altitude"}));
  EXPECT_TRUE(computeAvailableMetrics(sessionOf(QStringLiteral("ride"), {{[](Lap&) {}}})).isEmpty());
}

TEST(SessionSearchTextsTest, FieldTitleAndSubtitle) {
  TrainingSession s;
  s.type = QStringLiteral("running");
  // Metres; the title shows kilometres with one decimal, 10.2km.
  s.totalDistance = 10234;
  // 07:30 on the local (Helsinki, UTC+3) clock.
  s.startTime = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 1), QTime(7, 30), Qt::LocalTime).toUTC());
  EXPECT_EQ(sessionDisplayText(s), "RUNNING - 2024-05-01 07:30 (10.2km)");

  Json row = {{"resultType", "training"}, {"id", "a"}, {"type", "cycling"}, {"distance", 5000},
              {"duration", 2550}, {"integration", "garmin"}, {"startTime", "2024-05-01T04:30:00Z"}};
  auto hit = TrainingSessionSearchResult::fromMap(row);
  EXPECT_EQ(hit.id, "a");
  EXPECT_EQ(hit.duration, 2550);
  EXPECT_EQ(searchResultDisplayText(hit), "CYCLING - 2024-05-01 07:30 (5.0km)");
  // 2550 seconds are 42.5 minutes, rounded up to 43.
  EXPECT_EQ(searchResultSubtitle(hit), "Duration: 43min | garmin");
  // Without a start the title says so, and the subtitle is empty even though the row still has a
  // duration and an integration.
  row.erase("startTime");
  hit = TrainingSessionSearchResult::fromMap(row);
  EXPECT_EQ(searchResultDisplayText(hit), "CYCLING - Unknown time (5.0km)");
  EXPECT_EQ(searchResultSubtitle(hit), "");
  // JSON that is not an object gives an empty result instead of an exception.
  EXPECT_EQ(TrainingSessionSearchResult::fromMap(Json::array()).id, "");
}

// In Finnish a match's distance has the decimal comma and its minutes and missing start read Finnish.
TEST(SessionSearchTextsTest, InFinnishTheTitleAndSubtitleReadFinnish) {
  // Sets the locale for the whole process, so it is cleared at the end or later tests would read
  // Finnish texts.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  Json row = {{"resultType", "training"}, {"id", "a"}, {"type", "cycling"}, {"distance", 5000},
              {"duration", 2550}, {"integration", "garmin"}, {"startTime", "2024-05-01T04:30:00Z"}};
  auto hit = TrainingSessionSearchResult::fromMap(row);
  EXPECT_EQ(searchResultDisplayText(hit), "CYCLING - 2024-05-01 07:30 (5,0km)");
  EXPECT_EQ(searchResultSubtitle(hit), "Kesto: 43 min | garmin");
  row.erase("startTime");
  EXPECT_EQ(searchResultDisplayText(TrainingSessionSearchResult::fromMap(row)), "CYCLING - Tuntematon aika (5,0km)");
  l10n::AppLocalizations::clearCurrent();
}

TEST(SessionCardTest, Figures) {
  struct Case { qint64 seconds; qint64 hr; double distance; const char* duration; const char* hrText; const char* dist; };
  // 3903 seconds are 1 h, 5 min and 3 s. Hours are padded to two digits, a heart rate of 0 is
  // shown as "0" and not left blank, and distance stays in metres with one decimal and no unit.
  for (const Case& c : {Case{3903, 142, 5000, "01:05:03", "142", "5000.0"}, Case{303, 0, 0, "00:05:03", "0", "0.0"},
                        Case{36000, 99, 10234.5, "10:00:00", "99", "10234.5"}}) {
    TrainingSession s;
    s.duration = seconds(c.seconds);
    s.hrAverage = c.hr;
    s.totalDistance = c.distance;
    const auto f = sessionCardFigures(s);
    EXPECT_EQ(f.duration, c.duration);
    EXPECT_EQ(f.hrAvg, c.hrText);
    EXPECT_EQ(f.distance, c.dist);
  }
}

}  // namespace
}  // namespace vadavuv::training
