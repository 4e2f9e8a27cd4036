/*
 * Checks that sessionInMiles returns a converted copy of a metric session, down through its
 * sub-sessions, laps and sample series. Speeds are the delicate part: session, sub-session and
 * speed samples are in km/h, but a lap's own speeds are in m/s.
 */
#include "features/training/model/session_in_miles.h"

#include <gtest/gtest.h>

using namespace vadavuv;
using namespace vadavuv::training;

namespace {

// Distances are picked to give round miles: 16093.44 m is 10, 1609.344 m is 1 and 3218.688 m is 2.
TrainingSession metricSession() {
  TrainingSession s;
  s.totalDistance = 16093.44;
  s.distanceUnits = QStringLiteral("m");
  s.speedAvg = 10.0;  // km/h
  s.speedMax = 20.0;
  s.paceAverage = 6.0;  // min/km
  s.paceMax = 5.0;
  TrainingSubSession sub;
  sub.totalDistance = 1609.344;
  sub.distanceUnits = QStringLiteral("m");
  sub.speedAvg = 10.0;
  sub.speedMax = 20.0;
  sub.paceAverage = 6.0;
  Lap lap;
  lap.totalDistance = 1609.344;
  lap.distanceUnits = QStringLiteral("m");
  lap.speedAvg = 2.5;  // m/s
  lap.speedMax = 5.0;
  lap.paceAverage = 6.0;
  lap.speedSamples.insert(DateTime::utcFromSeconds(0), 10.0);
  lap.paceSamples.insert(DateTime::utcFromSeconds(0), 6.0);
  lap.distanceSamples.insert(DateTime::utcFromSeconds(0), 3218.688);
  lap.hrSamples.insert(DateTime::utcFromSeconds(0), 150);
  sub.laps.push_back(lap);
  s.sessions.push_back(sub);
  return s;
}

}  // namespace

// Each record's own unit is converted once: km/h and m/s speeds both come out in mph.
TEST(SessionInMiles, ConvertsEveryDistanceSpeedAndPaceFromItsStoredUnit) {
  const TrainingSession s = metricSession();
  const TrainingSession m = sessionInMiles(s);
  EXPECT_EQ(m.distanceUnits, QStringLiteral("mi"));
  EXPECT_NEAR(m.totalDistance, 10.0, 1e-9);
  EXPECT_NEAR(m.speedAvg, 6.21371, 1e-9);
  EXPECT_NEAR(m.speedMax, 12.42742, 1e-9);
  // Pace is time per distance, so it grows: 6 min/km becomes about 9.656 min/mi. The tolerance is
  // tight enough to tell the factor 1.60934 from 1.609344, which would differ by 0.000024 here.
  EXPECT_NEAR(m.paceAverage, 6.0 * 1.60934, 1e-9);
  EXPECT_NEAR(m.paceMax, 5.0 * 1.60934, 1e-9);

  const TrainingSubSession& sub = m.sessions[0];
  EXPECT_EQ(sub.distanceUnits, QStringLiteral("mi"));
  EXPECT_NEAR(sub.totalDistance, 1.0, 1e-9);
  EXPECT_NEAR(sub.speedMax, 12.42742, 1e-9);
  EXPECT_NEAR(sub.paceAverage, 6.0 * 1.60934, 1e-9);

  const Lap& lap = sub.laps[0];
  EXPECT_EQ(lap.distanceUnits, QStringLiteral("mi"));
  EXPECT_NEAR(lap.totalDistance, 1.0, 1e-9);
  EXPECT_NEAR(lap.speedAvg, 2.5 * 3.6 * 0.621371, 1e-9);  // 5.59 mph, not 1.55
  EXPECT_NEAR(lap.speedMax, 5.0 * 3.6 * 0.621371, 1e-9);
  EXPECT_NEAR(lap.paceAverage, 6.0 * 1.60934, 1e-9);
  // Speed samples are km/h even inside a lap, so they take no 3.6 factor: 10 * 0.621371 = 6.21371.
  EXPECT_NEAR(lap.speedSamples.begin()->value, 6.21371, 1e-9);
  EXPECT_NEAR(lap.paceSamples.begin()->value, 6.0 * 1.60934, 1e-9);
  EXPECT_NEAR(lap.distanceSamples.begin()->value, 2.0, 1e-9);
  // Heart rate has no distance in it and must pass through unchanged.
  EXPECT_EQ(lap.hrSamples, s.sessions[0].laps[0].hrSamples);

  // The source keeps its stored units.
  EXPECT_EQ(s.distanceUnits, QStringLiteral("m"));
  EXPECT_DOUBLE_EQ(s.sessions[0].laps[0].speedAvg, 2.5);
}
