// Every road that makes a training session keeps its UTC offset in seconds: the stored start is
// the true instant and a session read back shows its own wall clock, whatever the offset.
#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>
#include <string_view>

#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/model/session_model.h"
#include "features/training/tcx/tcx_fixture.h"
#include "features/training/tcx/tcx_parser/tcx_parser.h"
#include "integrations/apple_health/workout/apple_health_workout.h"
#include "integrations/intervals/models/intervals_activity.h"
#include "integrations/polar/history_file_parsing/polar_history_training_data_parser.h"
#include "integrations/polar/polar_exercise_import.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations {
namespace {

// The instant every case starts at: 2024-04-15 08:44:00 UTC.
const QDateTime kInstant(QDate(2024, 4, 15), QTime(8, 44), Qt::UTC);

// Shifting the UTC instant by the offset makes a value that is still marked UTC print the local
// clock, so no time zone data is needed. With 20700 s, 08:44 becomes 2024-04-15T14:29:00.000, and
// withZone adds +05:45; with -12600 s the result is 2024-04-15T05:14:00.000-03:30.
QString wallText(qint64 offsetSeconds, bool withZone) {
  const QDateTime wall = kInstant.addSecs(offsetSeconds);
  QString text = wall.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  if (!withZone) return text;
  const qint64 minutes = std::llabs(offsetSeconds) / 60;
  return text + (offsetSeconds < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
         QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Makes a half-hour exercise with two heart-rate values a minute apart and gives it to the export
// parser. With withZone the offset stands both in the times and in timeZoneOffset; without it,
// only timeZoneOffset tells how far the clock is from UTC.
training::TrainingSession polarExport(qint64 offsetSeconds, bool withZone) {
  const QString start = wallText(offsetSeconds, withZone);
  const QString stop = QDateTime(kInstant.addSecs(offsetSeconds + 1800)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
                       (withZone ? start.right(6) : QString());
  // The two-argument arg fills %1 and %2 wherever they occur in one pass, which leaves %3 for the
  // offset. That one is in minutes, so 10800 s is written as 180.
  const QString text = QStringLiteral(R"({"startTime": "%1", "stopTime": "%2", "durationMillis": 1800000,
    "timeZoneOffset": %3, "exercises": [{"startTime": "%1", "stopTime": "%2", "sport": {"id": 1},
      "samples": {"samples": [{"type": "HEART_RATE", "intervalMillis": 60000, "values": [120, 130]}]}}]})")
                           .arg(start, stop)
                           .arg(offsetSeconds / 60);
  return *polar::PolarHistoryTrainingDataParser::parseTrainingSessionFile(
      Json::parse(text.toStdString()), QStringLiteral("training-session-2024-04-15-offset.json"), std::nullopt,
      std::nullopt);
}

// The start is written without a zone, so it means an instant only together with
// start_time_utc_offset, in minutes: at 20700 s, 14:29 with 345 is 08:44 UTC.
training::TrainingSession polarSync(qint64 offsetSeconds) {
  const QString text = QStringLiteral(R"({"id": "sync", "start_time": "%1", "duration": "PT30M",
    "start_time_utc_offset": %2, "sport": "RUNNING",
    "samples": [{"sample_type": "0", "recording_rate": 60, "data": "120,130"}]})")
                           .arg(wallText(offsetSeconds, false))
                           .arg(offsetSeconds / 60);
  return parsePolarJsonSession(Json::parse(text.toStdString()));
}

// No offset field is given: it can only come from the gap between start_date, in UTC, and
// start_date_local. left(19) cuts the milliseconds off the local time, so both have the same
// precision.
training::TrainingSession intervals(qint64 offsetSeconds) {
  const QString text = QStringLiteral(R"({"id": "i1", "type": "Run", "elapsed_time": 1800,
    "start_date": "%1Z", "start_date_local": "%2"})")
                           .arg(kInstant.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                                wallText(offsetSeconds, false).left(19));
  return parseIntervalsActivityToTrainingSession(IntervalsActivity::fromJson(Json::parse(text.toStdString())), nullptr);
}

// The messages carry instants in milliseconds and no offset, so the test expects 0 for this road.
// Both records fall inside the 1800 s that the lap and the session span.
training::TrainingSession fit() {
  namespace f = training::testing;
  const std::int64_t ms = kInstant.toMSecsSinceEpoch();
  f::FitFixture fixture;
  fixture.fileId({{f::fid::type, f::i(4)}, {f::fid::manufacturer, f::i(1)}, {f::fid::timeCreated, f::i(ms)}});
  fixture.record({{f::rec::timestamp, f::i(ms)}, {f::rec::heartRate, f::i(120)}});
  fixture.record({{f::rec::timestamp, f::i(ms + 60'000)}, {f::rec::heartRate, f::i(130)}});
  fixture.lap({{f::lapf::startTime, f::i(ms)}, {f::lapf::totalElapsedTime, f::r(1800)}});
  fixture.session({{f::ses::startTime, f::i(ms)}, {f::ses::totalElapsedTime, f::r(1800)}, {f::ses::sport, f::i(1)}});
  return *training::fitparser::parseFit(fixture.bytes());
}

training::TrainingSession tcx() {
  namespace t = training::testing;
  const QString start = kInstant.toString(Qt::ISODate);
  const QString points = t::tcxTrackpoint(start, QStringLiteral("<HeartRateBpm><Value>120</Value></HeartRateBpm>")) +
                         t::tcxTrackpoint(kInstant.addSecs(60).toString(Qt::ISODate),
                                          QStringLiteral("<HeartRateBpm><Value>130</Value></HeartRateBpm>"));
  return *training::tcxparser::parseTcx(
      t::tcxDocument(t::tcxLap(start, QStringLiteral("<TotalTimeSeconds>1800</TotalTimeSeconds>"), points)));
}

training::TrainingSession appleHealth() {
  AppleHealthWorkoutData w;
  w.id = QStringLiteral("apple_u");
  w.uuid = QStringLiteral("U");
  // toLocalTime keeps the instant and changes only the zone it is shown in, so the offset expected
  // of this session depends on the zone the process runs in. The heart-rate sample stays in epoch
  // milliseconds, which no zone touches.
  w.startTime = kInstant.toLocalTime();
  w.endTime = w.startTime.addSecs(1800);
  w.durationSeconds = 1800;
  w.type = QStringLiteral("RUNNING");
  AppleHealthWorkoutSamples samples;
  samples.heartRateSamples = {{kInstant.toMSecsSinceEpoch(), 120}};
  training::TrainingSession s = trainingSessionFromAppleHealthWorkoutWithSamples(w, samples, 7);
  // Stored with the session here, not registered beforehand.
  s.device->id.reset();
  s.sessionDevices.reset();
  return s;
}

// One way to make a session and the offset it must keep. make is called inside the test loop, so a
// failure there is traced to its road. name is more than a label: the loop compares it to skip the
// heart-rate checks.
struct Road {
  const char* name;
  qint64 offsetSeconds;
  std::function<training::TrainingSession()> make;
};

class SessionUtcOffsetTest : public fixtures::TrainingStorageTest {};

// Runs 48 cases against one store: nine whole-hour offsets on four roads, three odd offsets on
// three, and three single ones. A failed ASSERT ends the whole test and leaves later roads
// unchecked, while a failed EXPECT lets the loop go on.
TEST_F(SessionUtcOffsetTest, EveryRoadStoresTheInstantAndReadsBackItsOwnWallClock) {
  std::vector<Road> roads;
  for (qint64 hours : {-12, -9, -3, 0, 3, 5, 9, 13, 14}) {
    // Captured by value below, since the lambdas run after this loop is over. At -12 hours the
    // wall clock falls on the day before, 20:44 on 14 April.
    const qint64 s = hours * 3600;
    roads.push_back({"export, written with a zone", s, [s] { return polarExport(s, true); }});
    roads.push_back({"export, written as wall clock", s, [s] { return polarExport(s, false); }});
    roads.push_back({"sync", s, [s] { return polarSync(s); }});
    roads.push_back({"Intervals.icu", s, [s] { return intervals(s); }});
  }
  // Half-hour and quarter-hour zones.
  for (qint64 s : {qint64(5 * 3600 + 1800), qint64(5 * 3600 + 2700), qint64(-(3 * 3600 + 1800))}) {
    roads.push_back({"export, written with a zone", s, [s] { return polarExport(s, true); }});
    roads.push_back({"sync", s, [s] { return polarSync(s); }});
    roads.push_back({"Intervals.icu", s, [s] { return intervals(s); }});
  }
  roads.push_back({"FIT", 0, [] { return fit(); }});
  roads.push_back({"TCX", 0, [] { return tcx(); }});
  // Apple Health takes the machine's zone: Helsinki in April.
  roads.push_back({"Apple Health", 3 * 3600, [] { return appleHealth(); }});

  int n = 0;
  for (const Road& road : roads) {
    SCOPED_TRACE(::testing::Message() << road.name << " at " << road.offsetSeconds << " s");
    training::TrainingSession parsed = road.make();
    parsed.id = QStringLiteral("road_%1").arg(++n);
    // Ids of their own, so no case's rows meet another's.
    int part = 0;
    // part counts sub-sessions and laps together, so the first road's first sub-session is
    // road_1_s1 and its first lap road_1_l2. The parent ids have to follow each new id to keep the
    // rows linked.
    for (auto& sub : parsed.sessions) {
      sub.id = parsed.id + QStringLiteral("_s%1").arg(++part);
      sub.sessionId = parsed.id;
      for (auto& lap : sub.laps) {
        lap.id = parsed.id + QStringLiteral("_l%1").arg(++part);
        lap.sessionId = parsed.id;
        lap.subSessionId = sub.id;
      }
    }
    EXPECT_EQ(parsed.startTimeUtcOffset, road.offsetSeconds) << "the offset is kept in seconds";
    training::saveTrainingSession(*db_, services())(parsed, {});

    // The row is read directly as well as through the loader, because a shift made on saving and
    // undone on loading would not show in the loaded session.
    const auto rows = db_->select(QStringLiteral("SELECT start_time, start_time_utc_offset FROM training_sessions WHERE id = ?"),
                                  {parsed.id});
    ASSERT_EQ(rows.size(), 1u);
    const auto storedStart = std::get<qint64>(rows.front().value(u"start_time"));
    EXPECT_EQ(storedStart, kInstant.toSecsSinceEpoch()) << "the stored start is the instant";
    EXPECT_EQ(std::get<qint64>(rows.front().value(u"start_time_utc_offset")), road.offsetSeconds);

    const auto loaded = training::getTrainingSessionById(*db_, services(), parsed.id)();
    ASSERT_TRUE(loaded);
    // A loaded session holds its local clock in fields read as UTC: at 10800 s the row has 08:44
    // and the session 11:44.
    const QDateTime wall = kInstant.addSecs(road.offsetSeconds);
    EXPECT_EQ(loaded->startTimeUtcOffset, road.offsetSeconds);
    EXPECT_EQ(loaded->startTime.toUtc().toQDateTime(), wall) << "the session shows its own wall clock";
    ASSERT_FALSE(loaded->sessions.empty());
    ASSERT_FALSE(loaded->sessions.front().laps.empty());
    const auto& lap = loaded->sessions.front().laps.front();
    EXPECT_EQ(lap.startTime.toUtc().toQDateTime(), wall);
    // Intervals.icu activities come here without their streams.
    if (std::string_view(road.name) == "Intervals.icu") continue;
    ASSERT_FALSE(lap.hrSamples.isEmpty());
    EXPECT_EQ(lap.hrSamples.firstTime().toUtc().toQDateTime(), wall) << "samples move with the session";
  }
}

// Nineteen hours is 68400 s, beyond the -12 to +14 hours that real zones span. Nothing is stored
// here, so the exception has to come from making the session.
TEST(SessionUtcOffsetParse, OffsetsNoZoneHasAreRefused) {
  EXPECT_THROW(polarExport(19 * 3600, true), std::exception);
  EXPECT_THROW(polarSync(-19 * 3600), std::exception);
}

}  // namespace
}  // namespace vadavuv::integrations
