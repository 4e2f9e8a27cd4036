/*
 * Builds training sessions from the bottom up: laps hold the samples, sub-sessions gather laps and
 * sum their distance, and a session takes its times and distance from its sub-sessions. Times are
 * seconds from kStart, turned into instants by at(). The "s1" of the sub-sessions and of the
 * session must stay the same, as both are written separately.
 */
#include "support/trim_session_fixtures.h"

namespace vadavuv::fixtures::trim {

using namespace training;

// Both ends get a sample, so a lap from 0 to 1000 has 101 of them, and two adjoining laps each
// hold one at their shared second.
Lap lap(const QString& id, qint64 from, qint64 to, double distanceAt) {
  Lap l;
  l.id = id;
  l.startTime = at(from);
  l.endTime = at(to);
  l.duration = seconds(to - from);
  l.totalDistance = 10.0 * double(to - from);
  l.hrAverage = 999;  // stored figures the trim must not carry over
  l.speedAvg = 99.0;
  for (qint64 t = from; t <= to; t += 10) {
    const DateTime time = at(t);
    const double d = double(t);
    // The value follows the session's clock, not the lap's: at t = 1000 it is 200 in either lap.
    l.hrSamples.insert(time, 100 + t / 10);
    l.powerSamples.insert(time, 2.0 * d);
    l.distanceSamples.insert(time, distanceAt + 10.0 * double(t - from));
    l.speedSamples.insert(time, 36.0);
    l.altitudeSamples.insert(time, 50.0 + d / 100.0);
    l.cadenceSamples.insert(time, 80.0);
    l.positionSamples.insert(time, Position{60.0 + d / 1e4, 24.0});
    l.paceSamples.insert(time, 1.667);
    l.stepSamples.insert(time, t);
    l.activeEnergySamples.insert(time, 1.0);
    l.timeSamples.insert(time, t);
    l.effortScoreSamples.insert(time, 3.0);
    l.estimatedEffortScoreSamples.insert(time, 3.0);
    l.physicalEffortSamples.insert(time, 3.0);
    l.runningStrideLengthSamples.insert(time, 1.2);
    l.runningGroundContactTimeSamples.insert(time, 240.0);
    l.runningVerticalOscillationSamples.insert(time, 8.0);
    l.stanceTimeBalanceSamples.insert(time, 50.0);
    l.leftRightBalanceSamples.insert(time, 50.0);
    l.leftTorqueEffectivenessSamples.insert(time, 70.0);
    l.rightTorqueEffectivenessSamples.insert(time, 70.0);
    l.leftPedalSmoothnessSamples.insert(time, 20.0);
    l.rightPedalSmoothnessSamples.insert(time, 20.0);
  }
  return l;
}

TrainingSubSession sub(const QString& id, qint64 from, qint64 to, std::vector<Lap> laps) {
  TrainingSubSession s;
  s.id = id;
  s.sessionId = QStringLiteral("s1");
  s.startTime = at(from);
  s.endTime = at(to);
  s.duration = seconds(to - from);
  // The laps come in by value, so they can be stamped with their owners' ids here and then moved.
  for (auto& l : laps) {
    l.sessionId = s.sessionId;
    l.subSessionId = id;
    s.totalDistance += l.totalDistance;
  }
  s.laps = std::move(laps);
  return s;
}

// Needs at least one sub-session, in order of time, since the ends are read from the first and the
// last.
TrainingSession session(std::vector<TrainingSubSession> subs) {
  TrainingSession s;
  s.id = QStringLiteral("s1");
  s.type = QStringLiteral("cycling");
  s.startTime = subs.front().startTime;
  s.endTime = subs.back().endTime;
  s.duration = s.endTime.difference(s.startTime);
  s.caloriesTotal = 700;
  s.notes = QStringLiteral("hills");
  for (const auto& sub : subs) s.totalDistance += sub.totalDistance;
  // Moved last, because the lines above still read subs.
  s.sessions = std::move(subs);
  return s;
}

// A 20 km ride of 2000 s in two laps of 10 km.
TrainingSession ride() {
  // The second lap starts at 10000 m, where the first ends (10 m/s for 1000 s), so distance runs
  // on without a jump.
  return session({sub(QStringLiteral("ride"), 0, 2000,
                      {lap(QStringLiteral("lap1"), 0, 1000), lap(QStringLiteral("lap2"), 1000, 2000, 10000.0)})});
}

// The ride, then a run of 900 s after a 100 s transition whose distance starts again from 0.
TrainingSession brick() {
  auto s = ride();
  s.sessions.push_back(sub(QStringLiteral("run"), 2100, 3000,
                           {lap(QStringLiteral("run1"), 2100, 2500), lap(QStringLiteral("run2"), 2500, 3000, 4000.0)}));
  s.endTime = at(3000);
  // 20000 m of riding and 4000 + 5000 m of running make 29000 m.
  s.totalDistance += s.sessions.back().totalDistance;
  return s;
}

}  // namespace vadavuv::fixtures::trim
