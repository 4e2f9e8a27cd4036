/*
 * Checks that saving a training session through the hooks links it to a stored route and times it
 * on the route's section, and that a session converts properly to the track form used for this.
 * The sessions are made-up runs along one line due north, so a sideways offset in metres decides
 * how close a run lies to the route. The fixture stores the route and its section from a run with
 * no offset; the tests save further runs and read matches and efforts back from the database. One
 * test lets matching run in the background and has to wait for it, the others run it in place.
 */
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
#include "features/routes/data/route_storage.h"
#include "features/routes/use_cases/save_route.h"
#include "support/training_storage_fixture.h"
#include "utils/uuid.h"
#include "vadavuv_app/routes/route_matching_save_hooks.h"
#include "vadavuv_app/routes/session_track_adapter.h"

#include <GeographicLib/Geodesic.hpp>

#include <gtest/gtest.h>

namespace vadavuv::app {
namespace {

using namespace training;

constexpr qint64 kStartSeconds = 1714804200;  // 2024-05-04 06:30:00 UTC

// Follows a geodesic on the WGS84 ellipsoid: the azimuth is in degrees clockwise from north, the
// distance in metres, and the end point is written straight into p. Offsets are therefore real
// metres on the ground, not degrees.
Position moved(double lat, double lng, double azimuth, double meters) {
  Position p;
  GeographicLib::Geodesic::WGS84().Direct(lat, lng, azimuth, meters, p.lat, p.lng);
  return p;
}

// The clock and the place on the course are given separately: startSecond sets the times,
// firstPoint the distance. A lap with firstPoint 100 begins at 500 m, one step after point 99 at
// 495 m; with 0 it would cover the first stretch again. The end time lies one second after the
// last sample.
Lap lapOf(const QString& sessionId, int index, qint64 startSecond, int count, double eastOffset, int firstPoint) {
  Lap lap;
  lap.id = QStringLiteral("%1-lap-%2").arg(sessionId).arg(index);
  lap.sessionId = sessionId;
  lap.subSessionId = sessionId + QStringLiteral("-sub");
  lap.startTime = DateTime::utcFromSeconds(startSecond);
  lap.endTime = DateTime::utcFromSeconds(startSecond + count);
  lap.duration = seconds(count);
  for (int i = 0; i < count; ++i) {
    const DateTime t = DateTime::utcFromSeconds(startSecond + i);
    // Due north from Helsinki, one point per 5 m and second, moved sideways by the offset.
    const Position onCourse = moved(60.1699, 24.9384, 0, 5.0 * (firstPoint + i));
    lap.positionSamples.insert(t, moved(onCourse.lat, onCourse.lng, 90, eastOffset));
    lap.hrSamples.insert(t, 140);
    // 5 m each second is 18 km/h, so the recorded speed agrees with the positions.
    lap.speedSamples.insert(t, 18.0);
    lap.altitudeSamples.insert(t, 10.0 + 0.1 * (firstPoint + i));
  }
  return lap;
}

// A run over the 1 km course in two laps of 100 and 101 points.
TrainingSession courseRun(const QString& id, double eastOffset) {
  TrainingSession s;
  s.id = id;
  s.type = QStringLiteral("running");
  s.startTime = DateTime::utcFromSeconds(kStartSeconds);
  s.endTime = DateTime::utcFromSeconds(kStartSeconds + 201);
  s.duration = seconds(201);
  TrainingSubSession sub;
  sub.id = id + QStringLiteral("-sub");
  sub.sessionId = id;
  sub.type = s.type;
  sub.startTime = s.startTime;
  sub.endTime = s.endTime;
  sub.duration = s.duration;
  sub.laps.push_back(lapOf(id, 0, kStartSeconds, 100, eastOffset, 0));
  // Points 0 to 99 and then 100 to 200: 201 points have 200 gaps of 5 m between them, which makes
  // the 1 km.
  sub.laps.push_back(lapOf(id, 1, kStartSeconds + 100, 101, eastOffset, 100));
  s.sessions.push_back(std::move(sub));
  return s;
}

TEST(SessionTrackTest, TrackKeepsLapOrderAndStoredUnits) {
  TrainingSession run = courseRun("a", 0);
  run.type = QStringLiteral("Running");  // as a file delivers it; the row stores "running"
  const routes::SessionTrack track = toSessionTrack(run);
  EXPECT_EQ(track.id, "a");
  EXPECT_EQ(track.type, "running");
  ASSERT_EQ(track.subSessions.size(), 1u);
  ASSERT_EQ(track.subSessions[0].laps.size(), 2u);
  const auto& second = track.subSessions[0].laps[1];
  EXPECT_EQ(second.positions.size(), 101u);
  // Track times are microseconds since the epoch, and speed and heart rate are looked up by the
  // same key as the positions, so all the series must share one time base.
  EXPECT_EQ(second.positions.front().timeUs, (kStartSeconds + 100) * 1'000'000);
  EXPECT_EQ(second.speed.at(second.positions.front().timeUs), 18.0);
  EXPECT_EQ(second.heartRate.at(second.positions.back().timeUs), 140);
  // 100 + 101: no point is lost or merged where the laps meet.
  EXPECT_EQ(track.positions().size(), 201u);
  EXPECT_EQ(routes::crumbTrailLocations(track).size(), 201u);
}

TEST(SessionTrackTest, StartOfTheTrackIsTheFirstLapsFirstPosition) {
  TrainingSession run = courseRun("a", 0);
  const auto start = routes::startOfSessionOrDefault(toSessionTrack(run));
  ASSERT_TRUE(start);
  EXPECT_DOUBLE_EQ(start->latitude, 60.1699);
  run.sessions[0].laps[0].positionSamples = PositionSeries();  // the second lap still has positions
  EXPECT_FALSE(routes::startOfSessionOrDefault(toSessionTrack(run)));
}

// Saves run through the application's analyses; matching runs at once unless told otherwise.
class SessionRouteMatchingTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    // The course saved as a route from a first run, with a section from 100 m to 400 m.
    const routes::SessionTrack first = toSessionTrack(courseRun("first", 0));
    route_ = routes::saveRouteFromSession(*db_, duck_.get(), "Course", first, *uuid_);
    const auto points = routes::getRoutePoints(duck_.get(), route_.id);
    // 20 and 80 are indexes of points 5 m apart, so the section is 300 m long and takes 60 s at
    // one point per second, the duration expected of the effort below.
    section_ = routes::createSection(*db_, {route_.id, "Middle", points, 20, 80, 0}, *uuid_);
  }

  void save(const TrainingSession& session, std::shared_ptr<RouteMatchingSaveHooks> hooks) {
    TrainingServices s = services();
    s.saveHooks = std::move(hooks);
    saveTrainingSession(*db_, s)(session, SaveTrainingSessionOptions{true, false});
  }
  // The third argument is handed the matching job. Calling it in place means matching is finished
  // when save returns, so a test can read the results on its next line.
  std::shared_ptr<RouteMatchingSaveHooks> hooksRunningAtOnce(std::shared_ptr<Uuid> uuid) {
    return std::make_shared<RouteMatchingSaveHooks>(settings_, std::move(uuid),
                                                [](std::function<void()> job) { job(); });
  }

  std::shared_ptr<Uuid> uuid_ = std::make_shared<Uuid>();
  routes::SavedRoute route_;
  routes::RouteSection section_;
};

TEST_F(SessionRouteMatchingTest, ASavedRunOfTheCourseIsMatchedAndTimedOnItsSections) {
  TrainingSession second = courseRun("second", 12.0);
  second.type = QStringLiteral("Running");  // the route came from a stored, lower-case session
  save(second, hooksRunningAtOnce(uuid_));

  const auto match = routes::getMatchForSession(*db_, "second");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->routeId, route_.id);
  // A run 12 m to the side must still match, yet score below a perfect 1, or the offset would have
  // had no effect.
  EXPECT_GT(*match->similarityScore, 0.9);
  EXPECT_LT(*match->similarityScore, 1.0);

  const auto efforts = routes::getEffortsForSection(*db_, section_.id);
  ASSERT_EQ(efforts.size(), 1u);
  EXPECT_EQ(efforts[0].sessionId, "second");
  EXPECT_EQ(efforts[0].durationSeconds, 60);
  EXPECT_DOUBLE_EQ(*efforts[0].speedAverage, 18.0);
  // 60 / 18 is about 3.33 minutes per kilometre.
  EXPECT_NEAR(*efforts[0].paceAverage, 60.0 / 18.0, 1e-12);  // min/km from km/h
  EXPECT_EQ(efforts[0].hrAverage, 140);
  // The source run has no effort on the section, so this sole effort is also the best one.
  EXPECT_TRUE(efforts[0].isPersonalBest);

  // Saved again: already matched, nothing recomputed.
  save(courseRun("second", 12.0), hooksRunningAtOnce(uuid_));
  EXPECT_EQ(routes::getMatchesForRoute(*db_, route_.id).size(), 2u);  // the source run and this one
  EXPECT_EQ(routes::getEffortsForSection(*db_, section_.id).size(), 1u);
}

TEST_F(SessionRouteMatchingTest, NothingIsMatchedWithoutAnIdentifierGeneratorOrAnotherCourse) {
  // The same 12 m offset matches in the test above, so the null generator alone accounts for the
  // missing match.
  save(courseRun("no-ids", 12.0), hooksRunningAtOnce(nullptr));
  EXPECT_FALSE(routes::getMatchForSession(*db_, "no-ids"));
  // Here the generator is present and the run lies 2 km east of the course, so distance alone
  // rules it out.
  save(courseRun("elsewhere", 2000.0), hooksRunningAtOnce(uuid_));
  EXPECT_FALSE(routes::getMatchForSession(*db_, "elsewhere"));
}

TEST_F(SessionRouteMatchingTest, MatchingRunsAfterTheSaveOffTheSavingThread) {
  auto hooks = std::make_shared<RouteMatchingSaveHooks>(settings_, uuid_);
  save(courseRun("later", 12.0), hooks);
  // Without a runner passed to the constructor, matching may still be going on when save returns;
  // reading the match before this wait would be a race.
  hooks->waitForRouteMatching();
  const auto match = routes::getMatchForSession(*db_, "later");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->routeId, route_.id);
}

}  // namespace
}  // namespace vadavuv::app
