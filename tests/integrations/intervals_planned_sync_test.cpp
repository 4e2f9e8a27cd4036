// Planned workouts both ways with Intervals.icu: the step and event mappers, and the four phases
// of the planned-session sync through the real client, against the loopback server, on the file
// repositories of a temporary settings folder.
#include "integrations/intervals/planning/intervals_planned_session_sync.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "integrations/intervals/intervals_api_client.h"
#include "support/fake_http_server.h"
#include "support/manual_http_timers.h"

namespace vadavuv::integrations {
namespace {

using planning::IntensityClass;
using planning::IntensityTarget;
using planning::IntensityUnit;
using planning::LengthUnit;
using planning::PlannedTrainingSession;
using planning::StepType;
using planning::TrainingSessionTemplate;
using planning::WorkoutStep;
using test::FakeHttpRequest;
using test::FakeHttpResponse;
using test::FakeHttpServer;

// Checks how planned workouts and sessions are written as the service's JSON and read back, then
// runs the whole planned-session sync against a loopback server. The mapper tests compare dumped
// text, so the order of keys counts as well as the values. In the sync fixture the server answers
// from JSON members that a test fills, and the repositories keep their files in a temporary
// folder. A test prepares both sides, calls sync(), and then looks at the repositories and at the
// bodies that were posted. State stays between two sync() calls of one test, and the checks on
// repeated runs depend on that.
WorkoutStep planStep(IntensityClass c, LengthUnit unit, double value, std::optional<IntensityTarget> target = {}) {
  WorkoutStep s;
  s.intensityClass = c;
  s.name = QStringLiteral("step");
  s.length = {unit, value};
  s.intensityTarget = target;
  return s;
}

// Builds a repeat block. The count goes into both the length and the repeat condition, and the two
// must agree.
WorkoutStep planRepeat(double count, std::vector<WorkoutStep> nested) {
  WorkoutStep s;
  s.type = StepType::repetition;
  s.length = {LengthUnit::repetition, count};
  s.steps = std::move(nested);
  s.repeatCondition = planning::RepeatCondition::stepCount(count);
  return s;
}

// The bounds 1.0 and 2.0 are filler that differs from the values used below; were a mapper to send
// a bound in place of the value, the comparison would show it.
IntensityTarget planTarget(IntensityUnit unit, double value) { return IntensityTarget{unit, value, 1.0, 2.0}; }

TEST(IntervalsWorkoutMapperTest, StepsGoOutInTheirIntervalsForm) {
  // With both bounds the cadence goes out as a start and an end, cut to 85 and 95. With one bound
  // it goes out as a bare number, here 90.
  planning::CadenceTarget both{QStringLiteral("rpm"), 85.7, 95.2}, one{QStringLiteral("rpm"), std::nullopt, 90.0};
  WorkoutStep cadenced = planStep(IntensityClass::coolDown, LengthUnit::yard, 100);
  cadenced.cadenceTarget = both;
  WorkoutStep single = planStep(IntensityClass::rest, LengthUnit::kilometer, 1.25);
  single.cadenceTarget = one;
  WorkoutStep emptyRepeat = planRepeat(3, {});
  // An ordinary step that carries nested steps: those are left out of the JSON, because only a
  // repeat writes items.
  WorkoutStep nestedInStep = planStep(IntensityClass::active, LengthUnit::second, 60);
  nestedInStep.steps = std::vector<WorkoutStep>{planStep(IntensityClass::rest, LengthUnit::second, 30)};
  struct Case {
    WorkoutStep step;
    const char* json;
  };
  // Distances are sent in whole metres and cut, not rounded: 1.5 miles are 2414.016 m and give
  // 2414, 100 yards are 91.44 m and give 91. Seconds, beats, watts and zone numbers are cut in the
  // same way, but a share of threshold heart rate keeps its fraction, 0.875 as 87.5. A length in
  // repetitions on a plain step, an rpe target and a pace of 0 have no counterpart and leave their
  // key out.
  const Case cases[] = {
      // A share of threshold heart rate goes as one, not as a share of FTP.
      {planStep(IntensityClass::active, LengthUnit::kilometer, 5, planTarget(IntensityUnit::percentOfThresholdHr, 0.9)),
       R"({"type":"interval","distance":5000,"hr":{"units":"%lthr","value":90}})"},
      {planStep(IntensityClass::active, LengthUnit::second, 60, planTarget(IntensityUnit::percentOfThresholdHr, 0.875)),
       R"({"type":"interval","duration":60,"hr":{"units":"%lthr","value":87.5}})"},
      {planStep(IntensityClass::warmUp, LengthUnit::mile, 1.5, planTarget(IntensityUnit::heartRate, 150.9)),
       R"({"type":"warmup","distance":2414,"hr":{"units":"bpm","value":150}})"},
      {planStep(IntensityClass::rest, LengthUnit::second, 90.9, planTarget(IntensityUnit::heartRateZone, 2)),
       R"({"type":"recover","duration":90,"hr":{"units":"hr_zone","value":2}})"},
      {planStep(IntensityClass::active, LengthUnit::meter, 400, planTarget(IntensityUnit::power, 300.6)),
       R"({"type":"interval","distance":400,"power":{"units":"w","value":300}})"},
      // 250 s per kilometre is 4 m/s.
      {planStep(IntensityClass::active, LengthUnit::meter, 400, planTarget(IntensityUnit::pace, 250)),
       R"({"type":"interval","distance":400,"pace":{"units":"m/s","value":4.0}})"},
      {planStep(IntensityClass::active, LengthUnit::meter, 400, planTarget(IntensityUnit::paceZone, 3.2)),
       R"({"type":"interval","distance":400,"pace":{"units":"pace_zone","value":3}})"},
      {planStep(IntensityClass::active, LengthUnit::repetition, 3, planTarget(IntensityUnit::rpe, 7)),
       R"({"type":"interval"})"},
      {planStep(IntensityClass::active, LengthUnit::second, 10, planTarget(IntensityUnit::pace, 0)),
       R"({"type":"interval","duration":10})"},
      {cadenced, R"({"type":"cooldown","distance":91,"cadence":{"start":85,"end":95,"units":"rpm"}})"},
      {single, R"({"type":"recover","distance":1250,"cadence":90})"},
      {planRepeat(4, {planStep(IntensityClass::active, LengthUnit::second, 60),
                      planStep(IntensityClass::rest, LengthUnit::second, 30)}),
       R"({"type":"repeat","items":[{"type":"interval","duration":60},{"type":"recover","duration":30}],"value":4})"},
      {emptyRepeat, R"({"type":"repeat"})"},
      {nestedInStep, R"({"type":"interval","duration":60})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IntervalsWorkoutMapper::convertStepToIntervalsFormat(c.step).dump(), c.json) << c.json;
  IntervalsWorkoutUnits miles;
  // A pace is held in seconds per pace unit. With the mile as that unit, 1609.344 m / 402.336 s
  // gives 4 m/s; the cases above used the default of a kilometre.
  miles.metresPerPaceUnit = 1609.344;
  EXPECT_EQ(IntervalsWorkoutMapper::convertStepToIntervalsFormat(
                planStep(IntensityClass::active, LengthUnit::second, 1, planTarget(IntensityUnit::pace, 402.336)), miles)
                .dump(),
            R"({"type":"interval","duration":1,"pace":{"units":"m/s","value":4.0}})");
  EXPECT_FALSE(IntervalsWorkoutMapper::toWorkoutDoc({}).has_value()) << "an empty tree sends no document";
}

TEST(IntervalsWorkoutMapperTest, StepsComeBackFromTheirIntervalsForm) {
  IntervalsWorkoutUnits units;
  // Shares of FTP can be turned into watts only with this figure; one of the targets below is read
  // without it to show the difference.
  units.ftp = 300;
  const auto read = [&](const char* json, const IntervalsWorkoutUnits& u) {
    return IntervalsWorkoutMapper::convertStepFromIntervalsFormat(Json::parse(json), u);
  };
  // The round trips of the common forms.
  const WorkoutStep threshold = read(R"({"type":"interval","distance":5000,"hr":{"units":"%lthr","value":90}})", units);
  // The way back is not exact: a step planned as 5 km returns as 5000 m, since the JSON holds
  // metres alone.
  EXPECT_EQ(threshold.length.unit, LengthUnit::meter);
  EXPECT_EQ(threshold.length.value, 5000);
  ASSERT_TRUE(threshold.intensityTarget);
  EXPECT_EQ(threshold.intensityTarget->unit, IntensityUnit::percentOfThresholdHr);
  EXPECT_DOUBLE_EQ(threshold.intensityTarget->value, 0.9);
  // The JSON carries no name for the step, so one is made from its class.
  EXPECT_EQ(threshold.name, "INTERVAL");

  // The block's value comes back as a repeat condition of 4, and its items as nested steps in
  // their order.
  const WorkoutStep repeat =
      read(R"({"type":"repeat","items":[{"type":"interval","duration":60},{"type":"recover","duration":30}],"value":4})",
           units);
  EXPECT_EQ(repeat.type, StepType::repetition);
  EXPECT_EQ(repeat.name, "REPEAT");
  ASSERT_TRUE(repeat.steps && repeat.repeatCondition);
  EXPECT_EQ(repeat.steps->size(), 2u);
  EXPECT_EQ((*repeat.steps)[1].name, "RECOVERY");
  EXPECT_EQ(repeat.repeatCondition->type, planning::RepeatConditionType::stepCount);
  EXPECT_EQ(repeat.repeatCondition->value, 4);
  EXPECT_EQ(repeat.repeatCondition->unit, "repetitions");

  // The word repeat is matched by its exact case. Written with a capital it reads as a plain
  // interval, and the items are not kept. The class of a step is not so strict, as WarmUp below
  // shows.
  const WorkoutStep capital = read(R"({"type":"Repeat","items":[{"type":"interval"}],"value":4})", units);
  EXPECT_EQ(capital.type, StepType::step);
  EXPECT_EQ(capital.name, "INTERVAL");
  EXPECT_FALSE(capital.steps.has_value());

  // A bare cadence becomes a range with equal ends, so it goes back out as a start and an end of
  // 90 and not as a number. With neither duration nor distance the length is 0 seconds, and that
  // zero is written back too.
  const WorkoutStep cadence = read(R"({"type":"WarmUp","cadence":90})", units);
  EXPECT_EQ(cadence.intensityClass, IntensityClass::warmUp);
  EXPECT_EQ(cadence.name, "WARMUP");
  EXPECT_EQ(cadence.length.unit, LengthUnit::second);
  EXPECT_EQ(cadence.length.value, 0);
  ASSERT_TRUE(cadence.cadenceTarget);
  EXPECT_EQ(IntervalsWorkoutMapper::convertStepToIntervalsFormat(cadence).dump(),
            R"({"type":"warmup","duration":0,"cadence":{"start":90,"end":90,"units":"rpm"}})");

  // Targets: a share of FTP becomes watts; the other forms keep their meaning.
  struct TargetCase {
    const char* json;
    bool withFtp;
    std::optional<IntensityUnit> unit;
    double value;
  };
  // 80 % of an FTP of 300 W is 240 W; without an FTP the target is dropped, since no watts can be
  // worked out. The unit may also stand directly under "power" with the value beside it, so 110 %
  // gives 330 W. 4 m/s becomes 1000 / 4 = 250 s per kilometre, and a speed of 0 gives no target. A
  // unit without a value gives none either.
  const TargetCase targets[] = {
      {R"({"power":{"units":"%ftp","value":80}})", true, IntensityUnit::power, 240},
      {R"({"power":{"units":"%ftp","value":80}})", false, std::nullopt, 0},
      {R"({"power":"%ftp","value":110})", true, IntensityUnit::power, 330},
      {R"({"power":"w","value":250})", true, IntensityUnit::power, 250},
      {R"({"power":{"units":"w"}})", true, std::nullopt, 0},
      {R"({"hr":{"units":"bpm","value":150}})", true, IntensityUnit::heartRate, 150},
      {R"({"hr":{"units":"hr_zone","value":3}})", true, IntensityUnit::heartRateZone, 3},
      {R"({"pace":{"units":"m/s","value":4}})", true, IntensityUnit::pace, 250},
      {R"({"pace":{"units":"m/s","value":0}})", true, std::nullopt, 0},
      {R"({"pace":{"units":"pace_zone","value":2}})", true, IntensityUnit::paceZone, 2},
      {R"({"hr":"bpm"})", true, std::nullopt, 0},
  };
  for (const TargetCase& c : targets) {
    const WorkoutStep s = read(c.json, c.withFtp ? units : IntervalsWorkoutUnits{});
    // An assertion and not an expectation, because the lines below read the target through the
    // optional.
    ASSERT_EQ(s.intensityTarget.has_value(), c.unit.has_value()) << c.json;
    if (!c.unit) continue;
    EXPECT_EQ(s.intensityTarget->unit, *c.unit) << c.json;
    EXPECT_DOUBLE_EQ(s.intensityTarget->value, c.value) << c.json;
    // The JSON has a single value, so no range is made up around it.
    EXPECT_FALSE(s.intensityTarget->minValue.has_value());
  }
  // The start is what makes a range: with no end it serves as both bounds, 80 to 80, and without
  // units the cadence is read as rpm.
  const char* cadences[][2] = {{R"({"cadence":{"start":80,"end":95}})", R"({"unit":"rpm","minValue":80.0,"maxValue":95.0})"},
                               {R"({"cadence":{"start":80,"units":"spm"}})", R"({"unit":"spm","minValue":80.0,"maxValue":80.0})"},
                               {R"({"cadence":{"end":95}})", ""},
                               {R"({"cadence":90.5})", ""},
                               {R"({"cadence":"90"})", ""}};
  for (const auto& c : cadences) {
    const WorkoutStep s = read(c[0], units);
    EXPECT_EQ(s.cadenceTarget ? s.cadenceTarget->toMap().dump() : std::string(), c[1]) << c[0];
  }
  // A document whose steps are null, or that has none, reads as an empty tree and does not throw.
  EXPECT_TRUE(IntervalsWorkoutMapper::fromWorkoutDoc(Json::parse(R"({"steps":null})")).empty());
  EXPECT_TRUE(IntervalsWorkoutMapper::fromWorkoutDoc(Json::object()).empty());
}

TEST(IntervalsEventMapperTest, SessionsAndEventsMapBothWays) {
  PlannedTrainingSession s(QStringLiteral("p1"), QStringLiteral("t1"), QDateTime(QDate(2025, 3, 9), QTime(7, 5)));
  // The end is the start plus the given seconds: 07:05 and 5400 s make 08:35. Both are written
  // without a zone, as the athlete's wall clock.
  EXPECT_EQ(IntervalsEventMapper::plannedSessionToIntervalsEvent(77, s, 5400).dump(),
            R"({"external_id":"p1","start_date_local":"2025-03-09T07:05:00","end_date_local":"2025-03-09T08:35:00",)"
            R"("plan_workout_id":77,"category":"WORKOUT"})");

  // The current time is passed in, so the creation date and the generated id below can be
  // predicted.
  const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
  const PlannedTrainingSession linked = IntervalsEventMapper::intervalsEventToPlannedSession(
      Json::parse(R"({"id":42,"external_id":"p9","start_date_local":"2025-03-09T07:05:00","updated":"2025-03-02T10:00:00Z"})"),
      QStringLiteral("t1"), now);
  // An event that carries an external_id gets it back as the session's id, which ties it to the
  // session it was sent from.
  EXPECT_EQ(linked.id, "p9");
  EXPECT_EQ(linked.templateId, "t1");
  EXPECT_EQ(linked.scheduledDate, QDateTime(QDate(2025, 3, 9), QTime(7, 5)));
  // The start has no zone and is read as local time, whereas "updated" ends in Z and is compared
  // as UTC below.
  EXPECT_EQ(linked.scheduledDate.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(linked.createdDate, now);
  ASSERT_TRUE(linked.integration);
  EXPECT_EQ(linked.integration->source, "intervals");
  EXPECT_EQ(linked.integration->externalId, "42");
  EXPECT_EQ(linked.integration->lastModifiedBySource, QDateTime(QDate(2025, 3, 2), QTime(10, 0), Qt::UTC));
  // Mapping alone does not mark a session as synced; that time is left empty here.
  EXPECT_FALSE(linked.integration->lastSynced.has_value());

  const PlannedTrainingSession generated = IntervalsEventMapper::intervalsEventToPlannedSession(
      Json::parse(R"({"id":42,"start_date_local":"2025-03-09T07:05:00","updated":"soon"})"), QStringLiteral("t1"), now);
  // Without an external_id the id is made from the event's id and the current milliseconds.
  EXPECT_EQ(generated.id, QStringLiteral("intervals_evt_42_%1").arg(now.toMSecsSinceEpoch()));
  // An unreadable "updated" costs nothing but that time. An unreadable start does throw, as the
  // next case shows.
  EXPECT_FALSE(generated.integration->lastModifiedBySource.has_value());
  // Never put on the day of the sync.
  for (const char* event : {R"({"id":42})", R"({"id":42,"start_date_local":"March"})"})
    EXPECT_THROW(IntervalsEventMapper::intervalsEventToPlannedSession(Json::parse(event), QStringLiteral("t1"), now),
                 std::invalid_argument)
        << event;
}

TEST(IntervalsWorkoutTypeTest, TypesMapBothWays) {
  using planning::WorkoutType;
  // Types from the service are matched whatever their capitals.
  EXPECT_EQ(IntervalsPlannedSessionSyncService::workoutTypeFromIntervals("VIRTUALRIDE"), WorkoutType::bike);
  // "Workout" reads as cross-training, although it is also what a type of other is sent as. The
  // pair does not survive a round trip, and so the loop below leaves other out.
  EXPECT_EQ(IntervalsPlannedSessionSyncService::workoutTypeFromIntervals("Workout"), WorkoutType::xTrain);
  EXPECT_EQ(IntervalsPlannedSessionSyncService::workoutTypeFromIntervals("Kayaking"), WorkoutType::other);
  EXPECT_EQ(IntervalsPlannedSessionSyncService::intervalsWorkoutType(WorkoutType::other), "Workout");
  EXPECT_EQ(IntervalsPlannedSessionSyncService::intervalsWorkoutType(WorkoutType::strength), "StrengthTraining");
  for (WorkoutType t : {WorkoutType::swim, WorkoutType::bike, WorkoutType::run, WorkoutType::xTrain, WorkoutType::mtb,
                        WorkoutType::strength, WorkoutType::xcSki, WorkoutType::rowing, WorkoutType::walk})
    EXPECT_EQ(IntervalsPlannedSessionSyncService::workoutTypeFromIntervals(
                  IntervalsPlannedSessionSyncService::intervalsWorkoutType(t)),
              t);
}

// The route handlers hold a pointer to the fixture and read its members when a request arrives, so
// a test can change the remote lists, the next ids or the create answer after SetUp and even
// between two runs.
class IntervalsPlannedSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(server.start());
    options.siteUrl = server.baseUrl();
    options.timers = timers;
    timers->setFireAtOnce([](std::chrono::milliseconds d) { return d.count() < 20000; });
    client = IntervalsApiClient::withCredentials(QStringLiteral("key"), QStringLiteral("i9"), options);
    // One path serves two calls: a POST creates a workout, anything else lists the library.
    // Created workouts are numbered upwards from 77 unless createWorkoutAnswer is set.
    server.route("/api/v1/athlete/i9/workouts", [this](const FakeHttpRequest& r) {
      if (r.method == "POST")
        return createWorkoutAnswer ? *createWorkoutAnswer
                                   : FakeHttpResponse{200, QByteArray::fromStdString(Json{{"id", nextWorkoutId++}}.dump())};
      return FakeHttpResponse{200, QByteArray::fromStdString(remoteWorkouts.dump())};
    });
    // Workout 12 is served on its own path and is not put into remoteWorkouts by the tests, so the
    // sync meets it solely through an event that names it and has to fetch it.
    server.route("/api/v1/athlete/i9/workouts/12",
                 FakeHttpResponse{200, R"({"id":12,"name":"Hills","type":"Run","workout_doc":{"steps":[{"duration":600}]}})"});
    server.route("/api/v1/athlete/i9/events", [this](const FakeHttpRequest& r) {
      // New events are numbered upwards from 900, a range apart from the workouts' ids, so a
      // mixed-up link shows in the checks.
      if (r.method == "POST") return FakeHttpResponse{200, QByteArray::fromStdString(Json{{"id", nextEventId++}}.dump())};
      return FakeHttpResponse{200, QByteArray::fromStdString(remoteEvents.dump())};
    });
  }

  // Each run builds a new service, so what a later run knows of an earlier one comes from the
  // repositories. The range covers March 2025, and the last day counts in full although its end is
  // given as midnight: a session at 23:30 on the 31st is still inside.
  SyncResult sync() {
    IntervalsPlannedSessionSyncService service(*client, planned, templates);
    return service.syncPlannedSessions(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
  }

  // Pulled templates get ids the test does not choose, so they are looked up by title. The first
  // match is returned as a copy.
  std::optional<TrainingSessionTemplate> templateTitled(const QString& title) {
    for (auto& t : templates->getTemplates())
      if (t.title == title) return t;
    return std::nullopt;
  }

  // Gives the parsed bodies in order of arrival. The whole path must match, and GET requests to
  // the same path are left out.
  std::vector<Json> posted(const QString& path) {
    std::vector<Json> out;
    for (const auto& r : server.requests())
      if (r.method == "POST" && r.path == path) out.push_back(Json::parse(r.body.toStdString()));
    return out;
  }

  // Works on raw bytes, so a second run that rewrites nothing but a time stamp shows up too.
  QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Must stay above the repositories: members are initialised in the order of their declaration,
  // and both repositories take dir.path(). It is also destroyed after them, so the folder outlives
  // them.
  QTemporaryDir dir;
  FakeHttpServer server;
  std::shared_ptr<test::ManualHttpTimers> timers = std::make_shared<test::ManualHttpTimers>();
  IntervalsClientOptions options;
  std::unique_ptr<IntervalsApiClient> client;
  std::shared_ptr<planning::FileTrainingSessionTemplateRepository> templates =
      std::make_shared<planning::FileTrainingSessionTemplateRepository>(dir.path());
  std::shared_ptr<planning::FilePlannedTrainingSessionRepository> planned =
      std::make_shared<planning::FilePlannedTrainingSessionRepository>(dir.path());
  Json remoteWorkouts = Json::array();
  Json remoteEvents = Json::array();
  // When set, this answers each POST of a workout in place of a new id; when empty, the handler
  // numbers the workout itself.
  std::optional<FakeHttpResponse> createWorkoutAnswer;
  qint64 nextWorkoutId = 77;
  qint64 nextEventId = 900;
};

TEST_F(IntervalsPlannedSyncTest, BothSidesAreLinkedAndASecondRunChangesNothing) {
  // The second entry has no id and could not be linked to anything, so the run has to pass over
  // it.
  remoteWorkouts = Json::parse(R"([{"id":11,"name":"Threshold","type":"Ride","description":"2x20",
      "updated":"2025-02-01T10:00:00Z","workout_doc":{"steps":[{"type":"warmup","duration":600},
      {"type":"repeat","value":2,"items":[{"duration":1200,"power":{"units":"w","value":280}},{"type":"recover","duration":300}]}]}},
      {"name":"no id"}])");
  // Events 501 to 503 are complete. 501 points at a workout of the library, the other two at
  // workout 12, which the library does not list. The last three lack a workout, a start and an id
  // in turn.
  remoteEvents = Json::parse(R"([{"id":501,"plan_workout_id":11,"start_date_local":"2025-03-04T18:00:00","updated":"2025-02-02T10:00:00Z"},
      {"id":502,"plan_workout_id":12,"start_date_local":"2025-03-05T18:00:00"},
      {"id":503,"plan_workout_id":12,"start_date_local":"2025-03-06T18:00:00","external_id":"mine"},
      {"id":504,"start_date_local":"2025-03-07T18:00:00"},
      {"id":505,"plan_workout_id":11},
      {"plan_workout_id":11,"start_date_local":"2025-03-08T18:00:00"}])");
  TrainingSessionTemplate local(QStringLiteral("tl"), QStringLiteral("Local Tempo"), planning::WorkoutType::run,
                                QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
  // Planned time is in hours. It sets the end of the pushed event: 23:30 plus 1.5 h is 01:00 on
  // the next day.
  local.totalTimePlanned = 1.5;
  local.description = QStringLiteral("steady");
  local.structure = {planStep(IntensityClass::active, LengthUnit::kilometer, 5,
                              planTarget(IntensityUnit::percentOfThresholdHr, 0.9))};
  templates->saveTemplate(local);
  // A template with neither description nor structure, to show which keys the request then leaves
  // out.
  TrainingSessionTemplate bare(QStringLiteral("tb"), QStringLiteral("Bare"), planning::WorkoutType::other,
                               QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
  templates->saveTemplate(bare);
  // These two sessions lie an hour apart on either side of the end of the range, so the first is
  // pushed and the second is not.
  planned->savePlannedSession(PlannedTrainingSession(QStringLiteral("p1"), QStringLiteral("tl"),
                                                     QDateTime(QDate(2025, 3, 31), QTime(23, 30))));
  planned->savePlannedSession(PlannedTrainingSession(QStringLiteral("p-out"), QStringLiteral("tl"),
                                                     QDateTime(QDate(2025, 4, 1), QTime(0, 30))));

  const SyncResult result = sync();
  ASSERT_TRUE(std::holds_alternative<SyncResultSuccess>(result));
  // The count covers workout 11 from the library. Workout 12, fetched for the calendar, and the
  // two templates that were pushed are not in it.
  EXPECT_EQ(std::get<SyncResultSuccess>(result).workoutsSynced, 1);
  EXPECT_EQ(std::get<SyncResultSuccess>(result).sessionsSynced, 3) << "the events without workout, start or id create nothing";

  // Pulled: the library workout and the workout only the calendar named, fetched once.
  const auto threshold = templateTitled("Threshold");
  ASSERT_TRUE(threshold);
  EXPECT_EQ(threshold->workoutType, planning::WorkoutType::bike);
  EXPECT_EQ(threshold->description, "2x20");
  ASSERT_EQ(threshold->structure.size(), 2u);
  EXPECT_EQ(threshold->structure[1].steps->size(), 2u);
  EXPECT_EQ(threshold->integration->externalId, "11");
  EXPECT_EQ(threshold->integration->lastModifiedBySource, QDateTime(QDate(2025, 2, 1), QTime(10, 0), Qt::UTC));
  const auto hills = templateTitled("Hills");
  ASSERT_TRUE(hills);
  EXPECT_EQ(hills->integration->externalId, "12");
  // Two events name this workout, and one request must serve both.
  EXPECT_EQ(server.requestsTo("/api/v1/athlete/i9/workouts/12").size(), 1u);
  const auto fromEvent = planned->getSessionByIntegrationId("501", "intervals");
  ASSERT_TRUE(fromEvent);
  // The session refers to the template by its local id, not by the service's 11.
  EXPECT_EQ(fromEvent->templateId, threshold->id);
  EXPECT_EQ(fromEvent->scheduledDate, QDateTime(QDate(2025, 3, 4), QTime(18, 0)));
  // This event came with an external_id, which becomes the id of the stored session.
  EXPECT_EQ(planned->getSessionByIntegrationId("503", "intervals")->id, "mine");
  EXPECT_EQ(planned->getSessionByIntegrationId("502", "intervals")->templateId, hills->id);

  // Pushed: both unlinked templates (the bare one without a document), then the session of the range.
  const std::vector<Json> workouts = posted("/api/v1/athlete/i9/workouts");
  ASSERT_EQ(workouts.size(), 2u);
  // The template's own id goes out as external_id, the counterpart of the link stored from the
  // answer.
  EXPECT_EQ(workouts[0].dump(), R"({"name":"Local Tempo","type":"Run","external_id":"tl","description":"steady",)"
                                R"("workout_doc":{"steps":[{"type":"interval","distance":5000,"hr":{"units":"%lthr","value":90}}]}})");
  EXPECT_EQ(workouts[1].dump(), R"({"name":"Bare","type":"Workout","external_id":"tb"})");
  // The link is written from the create answer. It has to be there before the sessions are pushed,
  // because an event names its workout by this number.
  EXPECT_EQ(templates->getTemplateByIntegrationId("77", "intervals")->id, "tl");
  const std::vector<Json> events = posted("/api/v1/athlete/i9/events");
  ASSERT_EQ(events.size(), 1u) << "the session outside the range waits";
  // The plan_workout_id of 77 shows that the template pushed earlier in the same run was already
  // linked. The end falls in April although the session belongs to March.
  EXPECT_EQ(events[0].dump(), R"({"start_date_local":"2025-03-31T23:30:00","end_date_local":"2025-04-01T01:00:00",)"
                              R"("external_id":"p1","category":"WORKOUT","plan_workout_id":77})");
  const auto p1 = planned->getSessionByIntegrationId("900", "intervals");
  ASSERT_TRUE(p1);
  // Pushing links the existing session and does not store a second one under another id.
  EXPECT_EQ(p1->id, "p1");
  EXPECT_TRUE(p1->integration->lastSynced.has_value());

  // The library now also lists the pushed workout; nothing changes on either side.
  remoteWorkouts.push_back(Json::parse(R"({"id":77,"name":"Local Tempo","type":"Run","updated":"2025-02-03T10:00:00Z"})"));
  // Both files are compared byte for byte, so even a renewed sync time would count as a change.
  const QByteArray templatesBefore = fileBytes(templates->filePath());
  const QByteArray plannedBefore = fileBytes(planned->filePath());
  // The posts of the first run stay in the server's list, hence the totals before and after.
  const std::size_t postsBefore = posted("/api/v1/athlete/i9/workouts").size() + posted("/api/v1/athlete/i9/events").size();
  const SyncResult again = sync();
  ASSERT_TRUE(std::holds_alternative<SyncResultSuccess>(again));
  EXPECT_EQ(std::get<SyncResultSuccess>(again).workoutsSynced, 0);
  EXPECT_EQ(std::get<SyncResultSuccess>(again).sessionsSynced, 0);
  EXPECT_EQ(fileBytes(templates->filePath()), templatesBefore);
  EXPECT_EQ(fileBytes(planned->filePath()), plannedBefore);
  EXPECT_EQ(posted("/api/v1/athlete/i9/workouts").size() + posted("/api/v1/athlete/i9/events").size(), postsBefore);
}

TEST_F(IntervalsPlannedSyncTest, ANewerIntervalsVersionWinsAndAnOlderOneDoesNot) {
  TrainingSessionTemplate t(QStringLiteral("t1"), QStringLiteral("Old"), planning::WorkoutType::run,
                            QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
  // The template is linked to workout 11 but carries neither of its two times, so it has no record
  // of a version pulled earlier.
  t.integration = IntegrationMetadata{QStringLiteral("intervals"), QStringLiteral("11"), std::nullopt, std::nullopt};
  t.tagIds = {QStringLiteral("tag")};
  templates->saveTemplate(t);
  PlannedTrainingSession s(QStringLiteral("p1"), QStringLiteral("t1"), QDateTime(QDate(2025, 3, 4), QTime(18, 0)));
  s.integration = IntegrationMetadata{QStringLiteral("intervals"), QStringLiteral("501"), std::nullopt, std::nullopt};
  s.notes = QStringLiteral("kept");
  planned->savePlannedSession(s);
  planned->updatePlannedSession(s);  // stamped now: newer than the old event below
  // A date in 2099 lies after whatever the local clock says, so this version is the newer one on
  // every run. It has no type, which tests what becomes of the local one.
  remoteWorkouts = Json::parse(R"([{"id":11,"name":"New","updated":"2099-01-01T00:00:00Z"}])");
  // The event dates from January 2025, before the stamp the update above has just set, so the
  // local session wins.
  remoteEvents = Json::parse(R"([{"id":501,"plan_workout_id":11,"start_date_local":"2025-03-05T07:00:00","updated":"2025-01-01T00:00:00Z"}])");

  const SyncResult result = sync();
  ASSERT_TRUE(std::holds_alternative<SyncResultSuccess>(result));
  EXPECT_EQ(std::get<SyncResultSuccess>(result).workoutsSynced, 1);
  EXPECT_EQ(std::get<SyncResultSuccess>(result).sessionsSynced, 0);
  const auto updated = templates->getTemplates().at(0);
  EXPECT_EQ(updated.title, "New");
  EXPECT_EQ(updated.workoutType, planning::WorkoutType::run) << "absent keys keep the local value";
  // Tags have no place in the listed workout, and taking over its new title must not clear them.
  EXPECT_EQ(updated.tagIds, std::vector<QString>{QStringLiteral("tag")});
  EXPECT_EQ(planned->getPlannedSessions().at(0).scheduledDate, QDateTime(QDate(2025, 3, 4), QTime(18, 0)))
      << "the local session is newer";

  // The same event with a version later than the local stamp: now the service's start replaces the
  // local one.
  remoteEvents = Json::parse(R"([{"id":501,"plan_workout_id":11,"start_date_local":"2025-03-05T07:00:00","updated":"2099-01-01T00:00:00Z"}])");
  const SyncResult second = sync();
  // The 2099 workout is still in the list and is still later than any local time. It is left alone
  // because the version stored at the first pull is the same; a comparison with the local clock
  // would pull it again on each run.
  EXPECT_EQ(std::get<SyncResultSuccess>(second).workoutsSynced, 0) << "that version was pulled already";
  EXPECT_EQ(std::get<SyncResultSuccess>(second).sessionsSynced, 1);
  const auto moved = planned->getPlannedSessions().at(0);
  EXPECT_EQ(moved.scheduledDate, QDateTime(QDate(2025, 3, 5), QTime(7, 0)));
  // The event has no notes, so the move to the new start leaves the local ones in place.
  EXPECT_EQ(moved.notes, "kept");
}

TEST_F(IntervalsPlannedSyncTest, FailedPhasesAreCountedAndFailedPushesTriedAgain) {
  TrainingSessionTemplate local(QStringLiteral("tl"), QStringLiteral("Local"), planning::WorkoutType::run,
                                QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
  templates->saveTemplate(local);
  planned->savePlannedSession(PlannedTrainingSession(QStringLiteral("p1"), QStringLiteral("tl"),
                                                     QDateTime(QDate(2025, 3, 10), QTime(8, 0))));
  createWorkoutAnswer = FakeHttpResponse{422, R"({"error":"bad"})"};
  // Replaces the fixture's route: the library list now fails with 500 and each create gets the 422
  // set above.
  server.route("/api/v1/athlete/i9/workouts", [this](const FakeHttpRequest& r) {
    if (r.method == "POST") return *createWorkoutAnswer;
    return FakeHttpResponse{500, "{}"};
  });
  SyncResult result = sync();
  ASSERT_TRUE(std::holds_alternative<SyncResultPartial>(result));
  // The library list is the phase that failed. The refused template does not fail its own push
  // phase, so one bad item does not count against the rest.
  EXPECT_EQ(std::get<SyncResultPartial>(result).succeededPhases, 3);
  EXPECT_EQ(std::get<SyncResultPartial>(result).failedPhases, 1);
  EXPECT_EQ(std::get<SyncResultPartial>(result).message, "Partial sync completed: 3/4 phases succeeded");
  EXPECT_TRUE(posted("/api/v1/athlete/i9/events").empty()) << "the session's template is not linked";
  // The session stays without a link, and that is what makes the next run try it again.
  EXPECT_FALSE(planned->getPlannedSessions().at(0).integration.has_value());

  createWorkoutAnswer.reset();
  // The list still answers 500 while creates succeed, so the outcome remains partial even though
  // the pushes go through.
  server.route("/api/v1/athlete/i9/workouts", [this](const FakeHttpRequest& r) {
    if (r.method == "POST") return createWorkoutAnswer ? *createWorkoutAnswer : FakeHttpResponse{200, R"({"id":77})"};
    return FakeHttpResponse{500, "{}"};
  });
  result = sync();
  EXPECT_TRUE(std::holds_alternative<SyncResultPartial>(result));
  // A single run is enough: the template is pushed and linked first, and the session can then name
  // workout 77.
  EXPECT_EQ(posted("/api/v1/athlete/i9/events").size(), 1u) << "both went out in the next run";
  EXPECT_EQ(planned->getPlannedSessions().at(0).integration->externalId, "900");

  // A reply without an id ends the push phase; with every list down too, all four failed.
  TrainingSessionTemplate other(QStringLiteral("t2"), QStringLiteral("Other"), planning::WorkoutType::run,
                                QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
  templates->saveTemplate(other);
  // The status is 200, so the request itself succeeds, but there is no id to link the template
  // with.
  createWorkoutAnswer = FakeHttpResponse{200, R"({"name":"no id"})"};
  // From here the calendar's path answers 404 to listing and creating alike.
  server.route("/api/v1/athlete/i9/events", FakeHttpResponse{404, "{}"});
  TrainingSessionTemplate broken = templates->getTemplateByIntegrationId("77", "intervals").value();
  // An event needs its workout's id as a number. This link cannot be turned into one, and the
  // session p2 saved below uses this very template, which brings down the last phase as well.
  broken.integration->externalId = QStringLiteral("seventy-seven");
  templates->updateTemplate(broken);
  planned->savePlannedSession(PlannedTrainingSession(QStringLiteral("p2"), QStringLiteral("tl"),
                                                     QDateTime(QDate(2025, 3, 11), QTime(8, 0))));
  result = sync();
  ASSERT_TRUE(std::holds_alternative<SyncResultFailure>(result));
  EXPECT_EQ(std::get<SyncResultFailure>(result).message, "All sync phases failed");
  // A push without an id in the answer must not leave a half-made link, or a later run would take
  // the template for one already sent.
  for (const auto& t : templates->getTemplates())
    if (t.id == "t2") {
      EXPECT_FALSE(t.integration.has_value());
    }
}

}  // namespace
}  // namespace vadavuv::integrations
