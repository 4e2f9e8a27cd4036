#include "features/athlete_settings/model/zones.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/model/session_entity_mapper.h"
#include "features/training/model/session_model_mapper.h"
#include "vadavuv_logger/log_manager.h"
#include "support/training_session_fixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QDateTime>
#include <QTimeZone>

using namespace vadavuv;
using namespace vadavuv::training;

namespace {

// 2024-05-04 22:30:00 UTC: already 5 May in Helsinki, still 4 May in most of the west.
constexpr qint64 kMapperStart = 1714861800;

QDateTime rowTime(qint64 utcSeconds) {
  // Rows read back local date-times (machine zone) of the stored instant.
  return QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::LocalTime);
}

training::TrainingSessionEntity sessionRow(qint64 offset = 0) {
  training::TrainingSessionEntity r;
  r.id = QStringLiteral("s-1");
  r.type = QStringLiteral("Cycling");
  r.integration = QStringLiteral("garmin");
  r.startTime = rowTime(kMapperStart);
  r.endTime = rowTime(kMapperStart + 420);
  r.durationSeconds = 420;
  r.startTimeUtcOffset = offset;
  r.totalDistance = 10000.0;
  return r;
}

training::TrainingSessionSessionEntity subRow(const QString& id, qint64 from, qint64 to, const QString& type = QStringLiteral("Cycling")) {
  training::TrainingSessionSessionEntity r;
  r.id = id;
  r.sessionId = QStringLiteral("s-1");
  r.type = type;
  r.startTime = rowTime(kMapperStart + from);
  r.endTime = rowTime(kMapperStart + to);
  r.durationSeconds = to - from;
  return r;
}

training::SessionLap lapRow(const QString& id, const QString& sub, qint64 from, qint64 to) {
  training::SessionLap r;
  r.id = id;
  r.sessionId = QStringLiteral("s-1");
  r.subSessionId = sub;
  r.startTime = rowTime(kMapperStart + from);
  r.endTime = rowTime(kMapperStart + to);
  r.durationSeconds = to - from;
  return r;
}

TrainingSession build(const training::TrainingSessionEntity& row, std::vector<training::TrainingSessionSessionEntity> subs, std::vector<training::SessionLap> laps,
                      bool miles = false, const SamplesBySession* samples = nullptr,
                      const std::vector<HeartRateZoneBounds>& hr = {}, const std::vector<PaceZoneBounds>& pace = {}) {
  auto r = mapTrainingSessionFromEntities(row, subs, laps, std::nullopt, hr, pace, miles, samples);
  if (r.isFailure()) {
    ADD_FAILURE() << r.error().message.toStdString();
    return {};
  }
  return r.value();
}

// A ride of two laps and a run of one lap, rows given out of order.
TrainingSession brick(qint64 offset, bool miles, const SamplesBySession* samples) {
  return build(sessionRow(offset),
               {subRow(QStringLiteral("run"), 300, 420, QStringLiteral("Running")), subRow(QStringLiteral("ride"), 0, 240)},
               {lapRow(QStringLiteral("l3"), QStringLiteral("run"), 300, 420),
                lapRow(QStringLiteral("l2"), QStringLiteral("ride"), 120, 240),
                lapRow(QStringLiteral("l1"), QStringLiteral("ride"), 0, 120)},
               miles, samples);
}

}  // namespace

// The session's wall clock is its UTC instant plus its own offset, never the machine zone
// (these tests run under Europe/Helsinki).
TEST(SessionModelMapper, LocalWallClockUsesTheSessionsOwnOffset) {
  const SamplesBySession samples{{QStringLiteral("s-1"), fixtures::sessionSamples(kMapperStart, 420)}};
  struct Case {
    qint64 offset;
    const char* wallClock;  // of the start, as UTC fields
    int day;                // calendar day of `date`
  };
  const Case cases[] = {
      {0, "2024-05-04 22:30:00.000Z", 4},      {-5 * 3600, "2024-05-04 17:30:00.000Z", 4},
      {7200, "2024-05-05 00:30:00.000Z", 5},   {19800, "2024-05-05 04:00:00.000Z", 5},
      {-36000, "2024-05-04 12:30:00.000Z", 4}, {3 * 3600, "2024-05-05 01:30:00.000Z", 5},
  };
  for (const auto& c : cases) {
    const TrainingSession s = brick(c.offset, false, &samples);
    EXPECT_EQ(s.startTime.toString(), QString::fromLatin1(c.wallClock)) << c.offset;
    EXPECT_EQ(s.startTimeUtcOffset, c.offset);
    EXPECT_EQ(s.endTime.difference(s.startTime), seconds(420));
    EXPECT_EQ(s.date.day(), c.day) << c.offset;
    EXPECT_EQ(s.date.month(), 5);
    EXPECT_FALSE(s.date.isUtc());
    EXPECT_EQ(s.date.toQDateTime().time(), QTime(0, 0));
    // Sub-sessions, laps and samples share the shifted clock; the cut used the stored instants.
    ASSERT_EQ(s.sessions.size(), 2u);
    const Lap& first = s.sessions[0].laps[0];
    EXPECT_EQ(first.startTime, s.startTime);
    EXPECT_EQ(s.sessions[1].startTime, s.startTime.plusSeconds(300));
    EXPECT_EQ(first.hrSamples.size(), 12u);  // 0-110 s: the sample at 120 s starts the next lap
    EXPECT_EQ(first.hrSamples.firstTime(), s.startTime);
    EXPECT_EQ(s.sessions[1].laps[0].positionSamples.lastTime(), s.endTime);
  }
}

// A sample belongs to the lap whose [start, end) holds it, as a file's records do when read; the
// samples between two laps go to the nearer one (the earlier on a tie), those before the first
// and after the last to those laps.
TEST(SessionModelMapper, EverySampleBelongsToTheLapThatStartsAtItOrHoldsIt) {
  const SamplesBySession samples{{QStringLiteral("s-1"), fixtures::sessionSamples(kMapperStart, 420)}};
  const TrainingSession s = brick(0, false, &samples);
  ASSERT_EQ(s.getLaps().size(), 3u);
  const auto laps = s.getLaps();
  EXPECT_EQ(laps[0].id, QStringLiteral("l1"));
  EXPECT_EQ(laps[1].id, QStringLiteral("l2"));
  EXPECT_EQ(laps[2].id, QStringLiteral("l3"));
  // Samples every 10 s from 0 to 420 s; laps [0, 120), [120, 240) and [300, 420): the gap's
  // first half (250-270 s) to the second lap, its second half and the end (420 s) to the third.
  const struct {
    std::size_t samples;
    qint64 firstSecond, lastSecond;
  } expected[] = {{12, 0, 110}, {16, 120, 270}, {15, 280, 420}};
  for (std::size_t k = 0; k < laps.size(); ++k) {
    const Lap& l = laps[k];
    SCOPED_TRACE(l.id.toStdString());
    EXPECT_EQ(l.hrSamples.size(), expected[k].samples);
    EXPECT_EQ(l.speedSamples.size(), expected[k].samples);
    EXPECT_EQ(l.paceSamples.size(), expected[k].samples);
    EXPECT_EQ(l.hrSamples.firstTime(), s.startTime.plusSeconds(expected[k].firstSecond));
    EXPECT_EQ(l.hrSamples.lastTime(), s.startTime.plusSeconds(expected[k].lastSecond));
    EXPECT_DOUBLE_EQ(l.paceSamples.begin()->value, 60.0 / 18.0);
  }
  EXPECT_EQ(s.sessions[0].type, QStringLiteral("cycling"));
  EXPECT_EQ(s.sessions[1].type, QStringLiteral("running"));
  EXPECT_EQ(s.type, QStringLiteral("cycling"));
  // Figures the rows lack come from the samples.
  EXPECT_DOUBLE_EQ(s.speedAvg, 18.0);
  EXPECT_DOUBLE_EQ(s.paceMax, 60.0 / 18.0);
  // The average pace is the row's time over its distance (420 s over 10 km), not the samples'.
  EXPECT_DOUBLE_EQ(s.paceAverage, 420.0 / 60.0 / 10.0);
  EXPECT_DOUBLE_EQ(s.sessions[0].cadenceAverage, 80.0);
  EXPECT_GT(s.hrAverage, 0);
}

// The model keeps the stored units whatever the athlete's unit, so that a loaded session saves
// back as it was; miles are for display only.
TEST(SessionModelMapper, StoredUnitsAreKeptWithMilePaceZones) {
  TrainingSamplesData d;
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart), 10.0);
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart + 10), 0.0);
  d.distanceSamples.insert(DateTime::utcFromSeconds(kMapperStart), 0.0);
  d.distanceSamples.insert(DateTime::utcFromSeconds(kMapperStart + 10), 1000.0);
  const SamplesBySession samples{{QStringLiteral("s-1"), d}};
  for (const bool milePaceZones : {false, true}) {
    SCOPED_TRACE(milePaceZones ? "mile pace zones" : "kilometre pace zones");
    training::TrainingSessionEntity row = sessionRow();
    row.paceAverage = 5.0;
    row.speedAvg = 12.0;
    row.speedMax = 20.0;
    auto sub = subRow(QStringLiteral("ride"), 0, 420);
    sub.totalDistance = 10000.0;
    sub.speedAvg = 12.0;
    sub.speedMax = 20.0;
    sub.paceAverage = 5.0;
    auto lap = lapRow(QStringLiteral("l1"), QStringLiteral("ride"), 0, 420);
    lap.totalDistance = 10000.0;
    lap.speedAvg = 3.5;  // m/s
    lap.speedMax = 5.0;
    lap.paceAverage = 4.75;
    const TrainingSession s = build(row, {sub}, {lap}, milePaceZones, &samples);
    EXPECT_EQ(s.distanceUnits, QStringLiteral("m"));
    EXPECT_EQ(s.durationUnits, QStringLiteral("seconds"));
    EXPECT_DOUBLE_EQ(s.totalDistance, 10000.0);
    EXPECT_DOUBLE_EQ(s.speedAvg, 12.0);
    EXPECT_DOUBLE_EQ(s.speedMax, 20.0);
    const TrainingSubSession& ss = s.sessions[0];
    EXPECT_EQ(ss.distanceUnits, QStringLiteral("m"));
    EXPECT_DOUBLE_EQ(ss.totalDistance, 10000.0);
    EXPECT_DOUBLE_EQ(ss.speedAvg, 12.0);
    EXPECT_DOUBLE_EQ(ss.speedMax, 20.0);
    EXPECT_DOUBLE_EQ(ss.paceAverage, 5.0);
    const Lap& l = ss.laps[0];
    EXPECT_EQ(l.distanceUnits, QStringLiteral("m"));
    EXPECT_DOUBLE_EQ(l.totalDistance, 10000.0);
    EXPECT_DOUBLE_EQ(l.speedAvg, 3.5);
    EXPECT_DOUBLE_EQ(l.speedMax, 5.0);
    EXPECT_DOUBLE_EQ(l.paceAverage, 4.75);
    EXPECT_DOUBLE_EQ(l.speedSamples.begin()->value, 10.0);
    EXPECT_DOUBLE_EQ(l.paceSamples.begin()->value, 6.0);
    ASSERT_EQ(l.distanceSamples.size(), 2u);
    EXPECT_DOUBLE_EQ((l.distanceSamples.end() - 1)->value, 1000.0);
    EXPECT_DOUBLE_EQ(l.paceMax, 6.0);
    // The session's average pace is its time over its distance (420 s over 10 km), never a mean
    // of the samples' paces in which the zero speed counts as pace 0; that zero is never its paceMax.
    EXPECT_DOUBLE_EQ(s.paceAverage, 420.0 / 60.0 / 10.0);
    EXPECT_DOUBLE_EQ(s.paceMax, 6.0);
  }
}

// A lap's own speeds are m/s; one taken from the km/h samples is converted to m/s.
TEST(SessionModelMapper, LapSpeedMaxFromSamplesIsInMetresPerSecond) {
  TrainingSamplesData d;
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart), 18.0);
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart + 10), 36.0);
  const SamplesBySession samples{{QStringLiteral("s-1"), d}};
  for (const bool milePaceZones : {false, true}) {
    SCOPED_TRACE(milePaceZones ? "mile pace zones" : "kilometre pace zones");
    const TrainingSession s = build(sessionRow(), {subRow(QStringLiteral("ride"), 0, 420)},
                                    {lapRow(QStringLiteral("l1"), QStringLiteral("ride"), 0, 420)}, milePaceZones,
                                    &samples);
    const Lap& lap = s.sessions[0].laps[0];
    EXPECT_DOUBLE_EQ(lap.speedMax, 10.0);
    EXPECT_DOUBLE_EQ(lap.speedAvg, 0.0);  // absent in the row
    // Sub-session and session speeds stay km/h.
    EXPECT_DOUBLE_EQ(s.sessions[0].speedMax, 36.0);
    EXPECT_DOUBLE_EQ(s.speedMax, 36.0);
  }
}

// Per-mile zones are matched against per-mile paces, while the paces stay per kilometre.
TEST(SessionModelMapper, MilePaceZonesCreditPerMilePaces) {
  TrainingSamplesData d;
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart), 12.0);       // 5:00 min/km, 8:02.8 min/mi
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart + 30), 10.0);  // 6:00 min/km, 9:39.4 min/mi
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart + 40), 10.0);
  const SamplesBySession samples{{QStringLiteral("s-1"), d}};
  const std::vector<PaceZoneBounds> zones = {{QStringLiteral("Z1"), 9.0, 10.0}, {QStringLiteral("Z2"), 7.5, 8.5},
                                             {QStringLiteral("Z3"), 4.5, 6.5}};
  const TrainingSession s = build(sessionRow(), {subRow(QStringLiteral("ride"), 0, 420)},
                                  {lapRow(QStringLiteral("l1"), QStringLiteral("ride"), 0, 420)}, true, &samples, {},
                                  zones);
  // The last sample stands for one more interval of the lap: 10 s more at 9:39 per mile.
  EXPECT_EQ(s.paceDurationInZones.value(QStringLiteral("Z2")), seconds(30));
  EXPECT_EQ(s.paceDurationInZones.value(QStringLiteral("Z1")), seconds(10 + 10));
  EXPECT_EQ(s.paceDurationInZones.value(QStringLiteral("Z3")), seconds(0));
  EXPECT_DOUBLE_EQ(s.sessions[0].laps[0].paceSamples.begin()->value, 5.0);
}

TEST(SessionModelMapper, HeartRateZoneTime) {
  TrainingSamplesData d;
  d.hrSamples.insert(DateTime::utcFromSeconds(kMapperStart), 140);
  d.hrSamples.insert(DateTime::utcFromSeconds(kMapperStart + 5), 160);
  d.hrSamples.insert(DateTime::utcFromSeconds(kMapperStart + 15), 100);  // below every zone: lowest
  d.hrSamples.insert(DateTime::utcFromSeconds(kMapperStart + 35), 200);  // above every zone: highest
  d.hrSamples.insert(DateTime::utcFromSeconds(kMapperStart + 45), 175);  // in a gap: the zone below
  d.hrSamples.insert(DateTime::utcFromSeconds(kMapperStart + 60), 150);  // the last: one more interval
  const SamplesBySession samples{{QStringLiteral("s-1"), d}};
  const std::vector<HeartRateZoneBounds> zones = {{QStringLiteral("Easy"), 120, 150},
                                                  {QStringLiteral("Hard"), 151, 170},
                                                  {QStringLiteral("Max"), 180, 190},
                                                  {QStringLiteral("Zone 4"), 191, 195},
                                                  {QStringLiteral("Five"), 196, 199}};
  const TrainingSession s = build(sessionRow(), {subRow(QStringLiteral("ride"), 0, 420)},
                                  {lapRow(QStringLiteral("l1"), QStringLiteral("ride"), 0, 420)}, false, &samples, zones);
  const Lap& lap = s.sessions[0].laps[0];
  EXPECT_EQ(lap.hrDurationInZones.value(QStringLiteral("Easy")), seconds(5 + 20 + 15));
  EXPECT_EQ(lap.hrDurationInZones.value(QStringLiteral("Hard")), seconds(10 + 15));
  EXPECT_EQ(lap.hrDurationInZones.value(QStringLiteral("Five")), seconds(10));
  EXPECT_EQ(lap.hrDurationInZones.value(QStringLiteral("Max")), seconds(0));
  EXPECT_EQ(s.hrZone1, 40);
  EXPECT_EQ(s.hrZone2, 25);
  EXPECT_EQ(s.hrZone3, 0);
  EXPECT_EQ(s.hrZone4, 0);  // settings name "Zone 4"
  EXPECT_EQ(s.hrZone5, 10);
  EXPECT_FALSE(s.hrZone6.has_value());  // looks up "Zone 6"
  // The row has no average: the samples' over the seconds each holds (the last one interval).
  EXPECT_EQ(s.hrAverage, (140 * 5 + 160 * 10 + 100 * 20 + 200 * 10 + 175 * 15 + 150 * 15) / 75);
  EXPECT_EQ(s.hrMax, 200);
}

TEST(SessionModelMapper, PaceZonesAndShares) {
  TrainingSamplesData d;
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart), 12.0);       // 5:00 min/km
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart + 30), 10.0);  // 6:00
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart + 40), 0.0);   // standing: the slowest zone
  d.speedSamples.insert(DateTime::utcFromSeconds(kMapperStart + 50), 10.0);
  const SamplesBySession samples{{QStringLiteral("s-1"), d}};
  const std::vector<PaceZoneBounds> zones = {{QStringLiteral("Z1"), 7.0, 5.5}, {QStringLiteral("Z2"), 4.0, 5.49}};
  const TrainingSession s = build(sessionRow(), {subRow(QStringLiteral("ride"), 0, 420)},
                                  {lapRow(QStringLiteral("l1"), QStringLiteral("ride"), 0, 420)}, false, &samples, {},
                                  zones);
  // 6:00, standing and the last sample's interval in Z1.
  EXPECT_EQ(s.paceDurationInZones.value(QStringLiteral("Z2")), seconds(30));
  EXPECT_EQ(s.paceDurationInZones.value(QStringLiteral("Z1")), seconds(10 + 10 + 10));
  EXPECT_DOUBLE_EQ(*s.pacePercentageInZones.value(QStringLiteral("Z2")), 0.5);
  EXPECT_EQ(s.paceZone1, 30);
  EXPECT_EQ(s.paceZone2, 30);
  EXPECT_FALSE(s.paceZone3.has_value());
}

TEST(SessionModelMapper, RowsWithoutTimesOrDurationAreLoggedAndSkipped) {
  std::vector<StoredSessionRows> rows(4);
  for (int i = 0; i < 4; ++i) {
    rows[i].session = sessionRow();
    rows[i].session.id = QStringLiteral("s-%1").arg(i);
    rows[i].subSessions = {subRow(QStringLiteral("ride"), 0, 420)};
    rows[i].laps = {lapRow(QStringLiteral("l1"), QStringLiteral("ride"), 0, 420),
                    lapRow(QStringLiteral("l2"), QStringLiteral("ride"), 420, 500)};
  }
  rows[0].session.endTime.reset();
  rows[2].session.durationSeconds.reset();
  rows[3].session.startTime.reset();
  rows[1].laps[1].startTime.reset();  // only this lap is left out
  const auto sessions = mapTrainingSessionsFromEntities(rows, {}, {}, false);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].id, QStringLiteral("s-1"));
  ASSERT_EQ(sessions[0].sessions.size(), 1u);
  EXPECT_EQ(sessions[0].sessions[0].laps.size(), 1u);

  std::vector<training::TrainingSessionSessionEntity> subs;
  std::vector<training::SessionLap> laps;
  auto r = mapTrainingSessionFromEntities(rows[2].session, subs, laps, std::nullopt, {}, {}, false);
  ASSERT_TRUE(r.isFailure());
  EXPECT_TRUE(r.error().message.contains(QStringLiteral("duration_seconds")));
}

TEST(SessionModelMapper, SessionWithoutSubSessionRowsAndLapAssignment) {
  training::TrainingSessionEntity row = sessionRow();
  row.speedAvg = 22.0;
  row.proteinPercentage = 12.9;
  const TrainingSession bare = build(row, {}, {lapRow(QStringLiteral("l1"), QStringLiteral("x"), 0, 60)});
  EXPECT_TRUE(bare.sessions.empty());
  EXPECT_TRUE(bare.hrDurationInZones.isEmpty());
  EXPECT_TRUE(bare.pacePercentageInZones.isEmpty());
  EXPECT_FALSE(bare.hrZone1.has_value());
  EXPECT_EQ(bare.paceMax, 0.0);
  EXPECT_EQ(bare.speedAvg, 22.0);
  EXPECT_EQ(bare.proteinPercentage, 12);
  EXPECT_FALSE(bare.fatPercentage.has_value());

  // A lap without sub-session id joins the only sub-session when that one has the session's id.
  const auto orphan = lapRow(QStringLiteral("l1"), QString(), 0, 60);
  EXPECT_EQ(build(row, {subRow(QStringLiteral("s-1"), 0, 420)}, {orphan}).getLaps().size(), 1u);
  EXPECT_EQ(build(row, {subRow(QStringLiteral("ride"), 0, 420)}, {orphan}).getLaps().size(), 0u);
  EXPECT_EQ(build(row, {subRow(QStringLiteral("s-1"), 0, 200), subRow(QStringLiteral("b"), 200, 420)}, {orphan})
                .getLaps()
                .size(),
            0u);
}

TEST(SessionModelMapper, WithoutSamplesEveryConfiguredZoneIsZero) {
  const std::vector<HeartRateZoneBounds> zones = {{QStringLiteral("Zone 1"), 100, 130}, {QStringLiteral("Zone 2"), 131, 160}};
  const TrainingSession s = build(sessionRow(), {subRow(QStringLiteral("ride"), 0, 420)},
                                  {lapRow(QStringLiteral("l1"), QStringLiteral("ride"), 0, 420)}, false, nullptr, zones);
  EXPECT_EQ(s.hrZone1, 0);
  EXPECT_EQ(s.hrZone2, 0);
  EXPECT_FALSE(s.hrZone3.has_value());
  EXPECT_TRUE(s.sessions[0].laps[0].hrSamples.isEmpty());
}

TEST(SessionModelMapper, BuildsFromGeneratedRows) {
  training::TrainingSessionEntity row;
  row.id = QStringLiteral("s-1");
  row.type = QStringLiteral("Running");
  row.integration = QStringLiteral("polar");
  row.startTime = rowTime(kMapperStart);
  row.endTime = rowTime(kMapperStart + 420);
  row.durationSeconds = 420;
  row.startTimeUtcOffset = -4 * 3600;
  row.totalDistance = 4200.0;
  training::TrainingSessionSessionEntity sub;
  sub.id = QStringLiteral("sub");
  sub.sessionId = QStringLiteral("s-1");
  sub.type = QStringLiteral("Running");
  sub.startTime = rowTime(kMapperStart);
  sub.endTime = rowTime(kMapperStart + 420);
  training::SessionLap lap;
  lap.id = QStringLiteral("l1");
  lap.sessionId = QStringLiteral("s-1");
  lap.subSessionId = QStringLiteral("sub");
  lap.startTime = rowTime(kMapperStart);
  lap.endTime = rowTime(kMapperStart + 420);
  const SamplesBySession samples{{QStringLiteral("s-1"), fixtures::sessionSamples(kMapperStart, 420)}};
  const Device device{3, QStringLiteral("SN"), std::nullopt, QStringLiteral("Polar"), QStringLiteral("Vantage"), QStringLiteral("watch")};
  auto r = mapTrainingSessionFromEntities(row, {sub}, {lap}, device, {}, {}, false, &samples);
  ASSERT_TRUE(r.isSuccess());
  const TrainingSession& s = r.value();
  EXPECT_EQ(s.startTime.toString(), QStringLiteral("2024-05-04 18:30:00.000Z"));
  EXPECT_EQ(s.deviceId, QStringLiteral("3"));
  EXPECT_EQ(s.distanceUnits, QStringLiteral("m"));
  EXPECT_EQ(s.getLaps().at(0).hrSamples.size(), 43u);
  // The rebuilt session survives its own plain map (a secondary window's arguments).
  auto back = TrainingSession::fromMap(Json::parse(s.toMap().dump()));
  ASSERT_TRUE(back.isSuccess());
  EXPECT_EQ(back.value(), s);
}

namespace {

// The main window's logger, whose console echo of warnings and errors is the same in every
// build type (the uninitialised console logger is silent in a release build).
struct ConsoleCapture {
  QStringList lines;
  QTemporaryDir logFolder;
  ConsoleCapture() {
    LogManager::resetForTesting();
    LogManager::setConsoleSink([this](const QString& line) { lines << line; });
    LogManager::initialize(false, logFolder.path());
  }
  ~ConsoleCapture() {
    LogManager::setConsoleSink(nullptr);
    LogManager::resetForTesting();
  }
  int count(const QString& needle) const {
    int n = 0;
    for (const auto& l : lines) n += l.count(needle);
    return n;
  }
};

}  // namespace

TEST(SessionModelMapper, WarnsOncePerLapWhoseWindowMissesThePositions) {
  ConsoleCapture capture;
  TrainingSamplesData d;
  d.hrSamples.insert(DateTime::utcFromSeconds(kMapperStart + 10), 120);
  const SamplesBySession samples{{QStringLiteral("s-1"), d}};
  auto noEnd = lapRow(QStringLiteral("l3"), QStringLiteral("ride"), 300, 420);
  noEnd.endTime.reset();
  build(sessionRow(), {subRow(QStringLiteral("ride"), 0, 420)},
        {lapRow(QStringLiteral("l1"), QStringLiteral("ride"), 0, 120), lapRow(QStringLiteral("l2"), QStringLiteral("ride"), 120, 240),
         noEnd},
        false, &samples);
  EXPECT_EQ(capture.count(QStringLiteral("[fromEntityLap] Samples filtered out by time range.")), 2);
  EXPECT_EQ(capture.count(QStringLiteral("lapId=l2, sessionId=s-1, lapStartUtc=2024-05-04 22:32:00.000Z")), 1);
  EXPECT_EQ(capture.count(QStringLiteral("counts(before): pos=0, hr=1, dist=0 counts(after): pos=0, hr=0, dist=0")), 1);
  EXPECT_EQ(capture.count(QStringLiteral("Skipping lap l3")), 1);
}

TEST(SessionModelMapper, AthleteZonesConvertToBounds) {
  const std::vector<athlete::HeartRateZone> hr = {{QStringLiteral("Zone 1"), 100, 130}};
  const std::vector<athlete::PaceZone> pace = {athlete::PaceZone(QStringLiteral("Zone 1"), 7.5, 6.0)};
  const auto h = zoneBounds(hr);
  const auto p = zoneBounds(pace);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].upperBound, 130);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].lowerBound, 7.5);
}
