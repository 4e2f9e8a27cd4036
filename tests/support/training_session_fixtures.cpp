/*
 * Builds training sessions from fixed figures, from the inside out: laps come first, each
 * sub-session takes its times from its laps, and the session wraps the sub-sessions. Averages and
 * zone figures are written by hand rather than computed from the samples, so a changed series does
 * not change them. A copy under another id is built afresh and then has its ids rewritten from the
 * top down.
 */
#include "support/training_session_fixtures.h"

namespace vadavuv::fixtures {

using namespace training;

namespace {

DateTime at(qint64 offsetSeconds) { return DateTime::utcFromSeconds(kFixtureStartSeconds + offsetSeconds); }

Lap makeLap(const QString& id, const QString& subId, qint64 from, qint64 to, double speedBase, const QString& type) {
  Lap l;
  l.id = id;
  l.subSessionId = subId;
  l.sessionId = QStringLiteral("s-1");
  l.startTime = at(from);
  l.endTime = at(to);
  l.duration = seconds(to - from);
  l.type = type;
  // Both ends get a sample, so 120 seconds give 13. Where one lap starts as another ends, both
  // hold a sample for that same instant: lap-1 and lap-2 at 120, with speeds 30 and 29.
  for (qint64 t = from; t <= to; t += 10) {
    const DateTime k = at(t);
    // Samples since the lap began: altitude, position and power start over in every lap, while
    // heart rate, distance and time follow t through the session.
    const double i = double(t - from) / 10.0;
    l.hrSamples.insert(k, 120 + (t / 10) % 40);
    l.altitudeSamples.insert(k, 100.0 + i * 0.5);
    l.positionSamples.insert(k, Position{60.1699 + i * 1e-4, 24.9384 + i * 2e-4});
    // Dividing km/h by 3.6 gives metres per second: 120 s at 30 is 1000 m. As t is session time,
    // lap-2 opens at 120 * 29 / 3.6, about 967, not at zero.
    l.distanceSamples.insert(k, double(t) * speedBase / 3.6);
    // The second sample alone is 0.25 faster, which makes the series' peak equal the lap's
    // speedMax, 30.25 for a base of 30.
    l.speedSamples.insert(k, speedBase + (i == 1.0 ? 0.25 : 0.0));
    l.cadenceSamples.insert(k, 85.0);
    l.powerSamples.insert(k, 200.0 + i);
    l.paceSamples.insert(k, 60.0 / speedBase);
    l.timeSamples.insert(k, t);
    l.effortScoreSamples.insert(k, 1.5);
  }
  l.stepSamples.insert(at(from), 3);  // not carried by the map forms
  l.cadenceAverage = 85.0;
  l.totalDistance = 1.25;
  l.distanceUnits = QStringLiteral("km");
  l.durationUnits = QStringLiteral("seconds");
  l.caloriesTotal = 40;
  l.paceAverage = 60.0 / speedBase;
  l.paceMax = 3.5;
  l.paceMin = 1.75;
  l.altitudeAverage = 101.5;
  l.altitudeMax = 105.0;
  l.altitudeMin = 100.0;
  l.ascentTotal = 5.0;
  l.descentTotal = 0.5;
  l.cadenceMax = 90.0;
  l.speedMax = speedBase + 0.25;
  l.speedAvg = speedBase;
  l.notes = QStringLiteral("lap notes");
  l.powerAverage = 203.5;
  l.triggerMethod = QStringLiteral("distance");
  l.powerMax = 210.0;
  l.stepsTotal = 0;
  l.stridesTotal = 12;
  l.strideLengthAverage = 1.1;
  l.hrAverage = 135;
  l.hrMax = 159;
  l.hrPercentageInZones = ZoneShares{{QStringLiteral("Zone 1"), 25.0}, {QStringLiteral("Zone 2"), 75.0}};
  l.hrDurationInZones = ZoneDurations{{QStringLiteral("Zone 1"), seconds(30)}, {QStringLiteral("Zone 2"), seconds(90)}};
  l.paceDurationInZones = ZoneDurations{{QStringLiteral("Zone 3"), seconds(120)}};
  return l;
}

// Needs at least one lap, in time order: the first gives the start and the last the end, so a
// pause between laps would count in the duration.
TrainingSubSession makeSub(const QString& id, const QString& type, std::vector<Lap> laps) {
  TrainingSubSession s;
  s.id = id;
  s.sessionId = QStringLiteral("s-1");
  s.type = type;
  s.startTime = laps.front().startTime;
  s.endTime = laps.back().endTime;
  s.duration = s.endTime.difference(s.startTime);
  // 2.5 for each lap: 5 for the ride and 2.5 for the run, which add up to the session's 7.5.
  s.totalDistance = 2.5 * double(laps.size());
  s.distanceUnits = QStringLiteral("km");
  s.durationUnits = QStringLiteral("seconds");
  s.caloriesTotal = 80;
  s.paceAverage = 2.0;
  s.paceMax = 3.5;
  s.cadenceAverage = 85.0;
  s.cadenceMax = 90.0;
  s.speedMax = 30.25;
  s.speedAvg = 29.5;
  s.hrAverage = 140;
  s.hrMax = 159;
  s.powerAverage = 203.5;
  s.powerMax = 210.0;
  s.exerciseLoad = 33.0;
  s.aerobicTrainingEffect = 2.8;
  s.primaryBenefit = QStringLiteral("tempo");
  s.laps = std::move(laps);
  s.hrDurationInZones = ZoneDurations{{QStringLiteral("Zone 1"), seconds(60)}, {QStringLiteral("Zone 2"), seconds(180)}};
  s.pacePercentageInZones = ZoneShares{{QStringLiteral("Zone 3"), 1.0}};
  s.paceDurationInZones = ZoneDurations{{QStringLiteral("Zone 3"), seconds(240)}};
  return s;
}

}  // namespace

TrainingSession multiSportSession(const QString& integration) {
  TrainingSession s;
  s.id = QStringLiteral("s-1");
  s.type = QStringLiteral("multisport");
  s.integration = integration;
  // The ride fills 0 to 240 and the run 300 to 420. The 60 seconds between belong to no lap, yet
  // the session's duration of 420 includes them.
  s.sessions = {makeSub(QStringLiteral("sub-ride"), QStringLiteral("cycling"),
                        {makeLap(QStringLiteral("lap-1"), QStringLiteral("sub-ride"), 0, 120, 30.0, QStringLiteral("cycling")),
                         makeLap(QStringLiteral("lap-2"), QStringLiteral("sub-ride"), 120, 240, 29.0, QStringLiteral("cycling"))}),
                makeSub(QStringLiteral("sub-run"), QStringLiteral("running"),
                        {makeLap(QStringLiteral("lap-3"), QStringLiteral("sub-run"), 300, 420, 12.0, QStringLiteral("running"))})};
  // Six and a half hours before 06:30 is midnight UTC, so the date carries no time of day.
  s.date = DateTime::utcFromSeconds(kFixtureStartSeconds - 6 * 3600 - 30 * 60);
  s.startTime = at(0);
  s.endTime = at(420);
  s.totalDistance = 7.5;
  s.distanceUnits = QStringLiteral("km");
  s.duration = seconds(420);
  s.durationUnits = QStringLiteral("seconds");
  s.caloriesTotal = 240;
  s.paceAverage = 2.5;
  s.paceMax = 5.0;
  s.altitudeAverage = 101.5;
  s.altitudeMax = 106.0;
  s.altitudeMin = 99.0;
  s.ascentTotal = 12.0;
  s.descentTotal = 7.0;
  s.cadenceAverage = 85.0;
  s.cadenceMax = 91.0;
  s.speedMax = 30.25;
  s.speedAvg = 24.0;
  s.notes = QStringLiteral("brick day");
  s.powerAverage = 203.5;
  s.powerMax = 212.0;
  s.triggerMethod = QStringLiteral("manual");
  s.stepsTotal = 800;
  s.stridesTotal = 400;
  s.strideLengthAverage = 1.15;
  s.hrAverage = 141;
  s.hrMax = 159;
  s.deviceId = QStringLiteral("7");
  s.device = Device{7, QStringLiteral("SN-123"), std::nullopt, QStringLiteral("Garmin"), QStringLiteral("Edge 540"),
                    QStringLiteral("bike_computer")};
  // The recording entry copies s.device, so the device must be set first; its id 7 also stands as
  // text in deviceId.
  s.sessionDevices = std::vector<SessionDevice>{
      SessionDevice{QStringLiteral("s-1"), 7, SessionDeviceRole::recording, *s.device, std::nullopt, std::nullopt},
      SessionDevice{QStringLiteral("s-1"), 8, SessionDeviceRole::powerMeter,
                    Device{8, QStringLiteral("PM-9"), std::nullopt, QStringLiteral("Favero"), QStringLiteral("Assioma"),
                           QStringLiteral("power_meter")},
                    QStringLiteral("Assioma Duo"), QStringLiteral("PM-9")}};
  s.polarCardioLoad = 55.5;
  s.polarCardioLoadInterpretation = QStringLiteral("medium");
  s.userRpe = QStringLiteral("7");
  s.proteinPercentage = 10;
  s.runningIndex = 52;
  s.hrPaceFactor = 1.25;
  s.decoupling = 3.5;
  // These seconds are repeated in the zone duration maps below; change both together.
  s.hrZone1 = 60;
  s.hrZone2 = 360;
  s.paceZone3 = 240;
  s.exerciseLoad = 66.0;
  s.aerobicTrainingEffect = 3.1;
  s.anaerobicTrainingEffect = 1.2;
  s.primaryBenefit = QStringLiteral("tempo");
  s.hrDurationInZones = ZoneDurations{{QStringLiteral("Zone 1"), seconds(60)}, {QStringLiteral("Zone 2"), seconds(360)}};
  s.pacePercentageInZones = ZoneShares{{QStringLiteral("Zone 3"), 1.0}};
  s.paceDurationInZones = ZoneDurations{{QStringLiteral("Zone 3"), seconds(240)}};
  return s;
}

// `step` must be above zero, as the loop advances and divides by it. Both ends are included: 420
// seconds in steps of 10 give 43 samples.
TrainingSamplesData sessionSamples(qint64 startSeconds, qint64 secondsLong, qint64 step) {
  TrainingSamplesData d;
  for (qint64 t = 0; t <= secondsLong; t += step) {
    const DateTime k = DateTime::utcFromSeconds(startSeconds + t);
    d.hrSamples.insert(k, 130 + (t / step) % 20);
    d.altitudeSamples.insert(k, 50.0 + double(t) / 100.0);
    d.positionSamples.insert(k, Position{60.0 + double(t) * 1e-5, 25.0 + double(t) * 1e-5});
    d.distanceSamples.insert(k, double(t) * 5.0);
    d.speedSamples.insert(k, 18.0);
    d.cadenceSamples.insert(k, 80.0);
    d.powerSamples.insert(k, 180.0);
  }
  return d;
}

// Ids gain the prefix on every call: lap-1 becomes a-lap-1 under `a`, then b-a-lap-1 under `b`.
// Session devices are left alone.
void giveSessionId(training::TrainingSession& session, const QString& id) {
  session.id = id;
  for (auto& sub : session.sessions) {
    sub.id = id + QLatin1Char('-') + sub.id;
    sub.sessionId = id;
    for (auto& lap : sub.laps) {
      lap.id = id + QLatin1Char('-') + lap.id;
      lap.sessionId = id;
      // Takes the sub-session's id after its prefix was added above, which keeps the lap pointing
      // at it.
      lap.subSessionId = sub.id;
    }
  }
}

training::TrainingSession multiSportSessionAs(const QString& id, const QString& integration) {
  training::TrainingSession s = multiSportSession(integration);
  s.id = id;
  s.device = s.device->copyWith();
  s.device->id.reset();
  for (auto& d : *s.sessionDevices) {
    d.device.id.reset();
    // giveSessionId does not reach these entries, so their session id is set here.
    d.sessionId = id;
  }
  giveSessionId(s, id);
  return s;
}

}  // namespace vadavuv::fixtures
