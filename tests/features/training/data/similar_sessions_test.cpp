/*
 * Checks how sessions are scored for likeness and how the lookup picks, ranks and caps similar
 * ones. The scorer, distance calculator and pre-filter are called directly with small numbers,
 * while getSimilarSessions runs against a fake source held in memory. That source returns its
 * whole list as candidates, the target included, so exclusion has to happen in the lookup itself.
 * Sessions come from one helper whose defaults make them identical, and a test varies just the
 * value it is about.
 */
#include "features/training/data/similarity/similar_sessions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vadavuv::training::similarity {
namespace {

// Makes one sub-session with one lap of 50 points heading north, 1e-4 degrees (about 11 m) apart.
// startOffset moves the session's start but not the times of the points, and latShift moves the
// whole route. Without gps the lap stays but has no points.
TrainingSession session(const QString& id, const QString& type, double distance, qint64 seconds, qint64 hr,
                        qint64 startOffset = 0, double latShift = 0.0, bool gps = true) {
  TrainingSession s;
  s.id = id;
  s.type = type;
  s.totalDistance = distance;
  s.duration = vadavuv::seconds(seconds);
  s.hrAverage = hr;
  s.startTime = DateTime::utcFromSeconds(1714804200 + startOffset);
  TrainingSubSession sub;
  Lap lap;
  if (gps) {
    for (int i = 0; i < 50; ++i) {
      lap.positionSamples.insert(DateTime::utcFromSeconds(1714804200 + i), Position{60.0 + latShift + i * 1e-4, 25.0});
    }
  }
  sub.laps.push_back(lap);
  s.sessions.push_back(sub);
  return s;
}

class FakeSource : public SimilarityCandidateSource {
 public:
  std::vector<TrainingSession> all;
  std::optional<TrainingSession> loadTarget(const QString& id) override {
    for (const auto& s : all)
      if (s.id == id) return s;
    return std::nullopt;
  }
  std::vector<TrainingSession> loadCandidates(const TrainingSession&, const std::optional<QString>&,
                                              const GenericSimilarityOptions&) override {
    return all;  // widest pre-selection: the lookup must still filter exactly
  }
  std::vector<tags::TagModel> tagsForSessions(const QStringList& ids) override {
    std::vector<tags::TagModel> out;
    // One tag for each id asked for, carrying its session id so that the lookup can match tags to
    // sessions.
    for (const auto& id : ids) {
      tags::TagModel t;
      t.id = QStringLiteral("tag-") + id;
      t.sessionId = id;
      out.push_back(t);
    }
    return out;
  }
};

TEST(SessionSimilarityTest, IdenticalCandidateScoresOne) {
  const auto a = session(QStringLiteral("a"), QStringLiteral("running"), 10000, 3600, 150);
  auto s = SessionSimilarityScorer().calculateSimilarity(a, a);
  EXPECT_DOUBLE_EQ(s.overallScore, 1.0);
  EXPECT_TRUE(s.hasRouteData);
  EXPECT_EQ(s.toMap().size(), 12u);
}

TEST(SessionSimilarityTest, PartialScores) {
  const SessionSimilarityScorer scorer;
  // The same gap of 300 on 1000 costs more in distance than in duration: exp(-1), about 0.37,
  // against 0. A missing heart rate or type counts as a neutral 0.5, and types compare without
  // regard to case.
  EXPECT_DOUBLE_EQ(scorer.durationScore(1000, 1300), std::exp(-1.0));
  EXPECT_DOUBLE_EQ(scorer.distanceScore(1000, 1300), 0.0);
  EXPECT_DOUBLE_EQ(scorer.hrScore(0, 150), 0.5);
  EXPECT_DOUBLE_EQ(scorer.typeScore(QString(), QStringLiteral("running")), 0.5);
  EXPECT_DOUBLE_EQ(scorer.typeScore(QStringLiteral("Running"), QStringLiteral("running")), 1.0);
  // No route: denominator 5.0.
  const auto a = session(QStringLiteral("a"), QStringLiteral("running"), 10000, 3600, 150, 0, 0, false);
  const auto b = session(QStringLiteral("b"), QStringLiteral("running"), 10000, 3600, 0);
  // One route missing is enough to drop the route part from both sum and denominator. Type,
  // distance and duration match in full and give 2 + 1 + 1.5; the missing heart rate gives half of
  // its 0.5, so the score is 4.75 / 5 = 0.95.
  EXPECT_DOUBLE_EQ(SessionSimilarityScorer().calculateSimilarity(a, b).overallScore, (2 + 1 + 1.5 + 0.25) / 5.0);
}

TEST(SessionSimilarityTest, HaversineAndSampling) {
  HaversineDistanceCalculator h;
  // One degree of latitude on a sphere of radius 6371 km is about 111,195 m.
  EXPECT_NEAR(h.calculate({60.0, 25.0}, {61.0, 25.0}), 111195.0, 1.0);
  std::vector<GeoPoint> track(45, GeoPoint{0, 0});
  // Each latitude equals its index, so a sampled point shows which index was taken. The last
  // sample is floor(19 * 45 / 20) = 42, so the track's final two points are not sampled.
  for (int i = 0; i < 45; ++i) track[i].latitude = i;
  const auto sampled = SessionSimilarityScorer::sampleRoutePoints(track);
  ASSERT_EQ(sampled.size(), 20u);
  EXPECT_DOUBLE_EQ(sampled[1].latitude, 2.0);  // floor(1 * 45 / 20)
  EXPECT_DOUBLE_EQ(sampled[19].latitude, 42.0);
}

TEST(SessionSimilarityTest, PreFilterBounds) {
  const auto& o = defaultSimilarityOptions();
  const auto t = session(QStringLiteral("t"), QStringLiteral("running"), 10000, 1000, 150);
  // Limits are inclusive: 10% more distance and 30% more duration still pass, while 1310 s or
  // 11001 m on its own fails.
  EXPECT_TRUE(passesPreFilter(t, session(QStringLiteral("c"), QStringLiteral("running"), 11000, 1300, 150), o));
  EXPECT_FALSE(passesPreFilter(t, session(QStringLiteral("c"), QStringLiteral("running"), 10000, 1310, 150), o));
  EXPECT_FALSE(passesPreFilter(t, session(QStringLiteral("c"), QStringLiteral("running"), 11001, 1000, 150), o));
  // Zero distance and duration on both sides must pass, although there is no base to take a
  // percentage of.
  const auto zero = session(QStringLiteral("z"), QStringLiteral("running"), 0, 0, 0);
  EXPECT_TRUE(passesPreFilter(zero, zero, o));
}

TEST(SimilarSessionsTest, RanksFiltersAndCaps) {
  FakeSource source;
  source.all.push_back(session(QStringLiteral("target"), QStringLiteral("running"), 10000, 3600, 150));
  // Distances grow by 1 m, so c0 matches the target exactly and the others fall slightly behind
  // it.
  for (int i = 0; i < 25; ++i) {
    source.all.push_back(session(QStringLiteral("c%1").arg(i), QStringLiteral("running"), 10000 + i, 3600, 150, i));
  }
  source.all.push_back(session(QStringLiteral("other-type"), QStringLiteral("cycling"), 10000, 3600, 150));
  source.all.push_back(session(QStringLiteral("no-gps"), QStringLiteral("running"), 10000, 3600, 150, 0, 0, false));
  // One degree of latitude away but equal otherwise, so it passes the filters and loses only on
  // the route.
  source.all.push_back(session(QStringLiteral("far"), QStringLiteral("running"), 10000, 3600, 150, 0, 1.0));
  const auto r = getSimilarSessions(source, QStringLiteral("target"));
  EXPECT_EQ(r.sessions.size(), 20u);
  // Of 29 sessions, the target, the other type and the one without points drop out. The cap of 20
  // shortens the session list but not the scores.
  EXPECT_EQ(r.scores.size(), 26);  // 25 close ones and the far one
  EXPECT_LT(r.scores.value(QStringLiteral("far")), 1.0);
  EXPECT_FALSE(r.scores.contains(QStringLiteral("other-type")));
  EXPECT_FALSE(r.scores.contains(QStringLiteral("no-gps")));
  // Scores descend; a tie goes to the later start.
  EXPECT_EQ(r.sessions.front().trainingSession.id, QStringLiteral("c0"));
  EXPECT_EQ(r.sessions.front().tags.size(), 1u);
  for (std::size_t i = 1; i < r.sessions.size(); ++i) {
    EXPECT_GE(r.scores.value(r.sessions[i - 1].trainingSession.id), r.scores.value(r.sessions[i].trainingSession.id));
  }
}

TEST(SimilarSessionsTest, EqualScoresLaterStartFirst) {
  FakeSource source;
  source.all.push_back(session(QStringLiteral("target"), QStringLiteral("running"), 10000, 3600, 150));
  // Stored ahead of "late" with an equal score, so keeping the source's order would fail the
  // check. Two results also show that the target is left out.
  source.all.push_back(session(QStringLiteral("early"), QStringLiteral("running"), 10000, 3600, 150, 0));
  source.all.push_back(session(QStringLiteral("late"), QStringLiteral("running"), 10000, 3600, 150, 86400));
  const auto r = getSimilarSessions(source, QStringLiteral("target"));
  ASSERT_EQ(r.sessions.size(), 2u);
  EXPECT_EQ(r.sessions[0].trainingSession.id, QStringLiteral("late"));
}

TEST(SimilarSessionsTest, UnknownTargetRaises) {
  FakeSource source;
  try {
    getSimilarSessions(source, QStringLiteral("nope"));
    // Reached only if nothing was thrown; an exception of another type is not caught here and also
    // fails the test.
    FAIL();
  } catch (const SessionNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Session with ID nope not found");
  }
}

}  // namespace
}  // namespace vadavuv::training::similarity
