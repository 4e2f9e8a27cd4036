/*
 * Runs GarminApiService against a local fake HTTP server and checks both directions: the method,
 * path and body a call sends, and how an answer's status and body turn into a result. Tests set
 * routes first, make their calls, then read the recorded requests, which pile up during a test.
 * exportPlannedSession reports failures inside its result, createOrUpdateWorkout returns an empty
 * optional, and lists and deletes throw GarminApiException. The last test needs no server and
 * checks the mapping from template to workout, its JSON and its formatted figures.
 */
#include <gtest/gtest.h>

#include "features/planning/export/garmin_api_service.h"
#include "features/planning/export/garmin_workout_model_mapper.h"
#include "http/backend_client.h"
#include "l10n/app_localizations.h"
#include "support/fake_http_server.h"

namespace vadavuv::planning {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;
using test::FakeHttpServer;

const QString kSchedulePath = QStringLiteral("/api/garmin/workout-api/schedule/");
const QString kWorkoutPath = QStringLiteral("/api/garmin/workout-api/workout");

FakeHttpResponse answer(int status, QByteArray body = {}) {
  FakeHttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

class GarminApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    http::BackendClientOptions options;
    options.baseUrl = server.baseUrl();
    // Without retries in the client, a 429 reaches the service at once and the request counts in
    // the tests stay exact.
    options.rateLimitRetries = 0;
    client = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
    api = std::make_unique<GarminApiService>(client);
  }
  TrainingSessionTemplate withWorkoutId(const char* id) {
    TrainingSessionTemplate t(QStringLiteral("t1"), QStringLiteral("Tempo"), WorkoutType::run, QDateTime());
    if (id) t.garminWorkoutId = QString::fromLatin1(id);
    return t;
  }
  // 23:30 local time lies close to midnight on purpose of the date check: in a zone west of UTC, a
  // date taken after conversion to UTC would be the 15th, while the request must say 2025-03-14.
  PlannedTrainingSession session() const {
    return PlannedTrainingSession(QStringLiteral("p1"), QStringLiteral("t1"), QDateTime(QDate(2025, 3, 14), QTime(23, 30)),
                                  QDateTime::currentDateTime());
  }
  // Members are destroyed from the bottom up, so the service and the client go before the server
  // they talk to.
  FakeHttpServer server;
  std::shared_ptr<http::BackendClient> client;
  std::unique_ptr<GarminApiService> api;
};

TEST_F(GarminApiTest, ScheduleAnswersAreReadAsTheirThreeBodies) {
  struct Case {
    const char* label;
    FakeHttpResponse response;
    bool success;
    std::optional<QString> scheduleId;
    std::optional<QString> error;
    std::optional<int> status;
  };
  // The schedule id may arrive as a bare number or under scheduleId and comes back as text either
  // way. A 200 with an unusable body fails without a status code. Refused statuses are kept in the
  // result, 201 among them although it is a 2xx, while 503 is reported as a network error with
  // status 0.
  const std::vector<Case> cases{
      {"integer body", answer(200, "987"), true, QStringLiteral("987"), {}, {}},
      {"object body", answer(200, R"({"scheduleId":987})"), true, QStringLiteral("987"), {}, {}},
      {"object with null", answer(200, R"({"scheduleId":null})"), false, {}, QStringLiteral("Failed to create workout schedule"), {}},
      {"empty object", answer(200, "{}"), false, {}, QStringLiteral("Failed to create workout schedule"), {}},
      {"text body", answer(200, "scheduled"), false, {}, QStringLiteral("Failed to create workout schedule"), {}},
      {"412", answer(412), false, {},
       QStringLiteral("Missing workout import permissions. Please grant Garmin Connect workout import access."), 412},
      {"403", answer(403), false, {},
       QStringLiteral("Access denied. You may not have permission to create schedules in Garmin Connect."), 403},
      {"400", answer(400), false, {},
       QStringLiteral("Invalid schedule data sent to Garmin. Please check your workout structure."), 400},
      {"201 is not success", answer(201, "5"), false, {},
       QStringLiteral("Failed to sync schedule to Garmin Connect. Please try again later."), 201},
      {"503 is a network error", answer(503), false, {}, QStringLiteral("Network error while creating schedule"), 0}};
  for (const auto& c : cases) {
    server.route(kSchedulePath, c.response);
    // The server keeps the requests of earlier rows, so each row counts from here and expects
    // exactly one more.
    const auto before = server.requestsTo(kSchedulePath).size();
    const auto result = api->exportPlannedSession(session(), withWorkoutId("123"));
    EXPECT_EQ(result.success, c.success) << c.label;
    EXPECT_EQ(result.scheduleId, c.scheduleId) << c.label;
    EXPECT_EQ(result.errorMessage, c.error) << c.label;
    EXPECT_EQ(result.statusCode, c.status) << c.label;
    // A 200 with an unreadable body still returns workout id 123; the id is absent in the rows
    // that report a status.
    EXPECT_EQ(result.workoutId, c.status ? std::nullopt : std::optional<QString>(QStringLiteral("123"))) << c.label;
    EXPECT_EQ(server.requestsTo(kSchedulePath).size(), before + 1) << c.label;  // no retry
  }
  const auto sent = server.requestsTo(kSchedulePath).front();
  EXPECT_EQ(sent.method, "POST");
  // The template stores the workout id as text, but it is sent as a JSON number.
  EXPECT_EQ(sent.body, R"({"workoutId":123,"date":"2025-03-14"})");
  EXPECT_EQ(sent.headers.value("content-type"), "application/json");
}

TEST_F(GarminApiTest, WithoutAUsableWorkoutIdNothingIsSent) {
  EXPECT_EQ(api->exportPlannedSession(session(), withWorkoutId(nullptr)).errorMessage,
            "Template is not synced to Garmin. Please save the template first.");
  EXPECT_EQ(api->exportPlannedSession(session(), withWorkoutId("abc")).errorMessage, "Invalid Garmin workout ID: abc");
  EXPECT_TRUE(server.requests().empty());
}

// What the toast shows reads in the window's language.
TEST_F(GarminApiTest, RefusalsReadInTheWindowsLanguage) {
  // This locale is shared by the whole program, so it has to be cleared again below, or later
  // tests would compare English texts with Finnish ones. The checks in between are non-fatal
  // EXPECTs, which lets a mismatch still reach that line.
  l10n::AppLocalizations::setCurrentLocale("fi");
  EXPECT_EQ(api->exportPlannedSession(session(), withWorkoutId(nullptr)).errorMessage,
            "Pohjaa ei ole synkronoitu Garminiin. Tallenna pohja ensin.");
  EXPECT_EQ(GarminApiService::statusMessage(429, true),
            "Liian monta pyyntöä Garminille. Odota muutama minuutti ja yritä uudelleen.");
  EXPECT_EQ(GarminApiService::statusMessage(403, false),
            "Pääsy evätty. Sinulla ei ehkä ole oikeutta luoda harjoituksia Garmin Connectiin.");
  l10n::AppLocalizations::clearCurrent();
  EXPECT_EQ(GarminApiService::statusMessage(429, true),
            "Too many requests to Garmin. Please wait a few minutes and try again.");
}

TEST_F(GarminApiTest, AnUnknownWorkoutIsRecreatedOnceAndScheduledAgain) {
  // The first schedule request gets 404, which makes the service create the workout anew, receive
  // id 777 and schedule again with it. The result carries 777 and not 123, so the caller can learn
  // the new id.
  server.routeSequence(kSchedulePath, {answer(404), answer(200, "55")});
  server.route(kWorkoutPath, answer(200, R"({"workoutId":777})"));
  const auto result = api->exportPlannedSession(session(), withWorkoutId("123"));
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.workoutId, "777");
  EXPECT_EQ(result.scheduleId, "55");
  const auto schedules = server.requestsTo(kSchedulePath);
  ASSERT_EQ(schedules.size(), 2u);
  EXPECT_EQ(schedules[1].body, R"({"workoutId":777,"date":"2025-03-14"})");
  ASSERT_EQ(server.requestsTo(kWorkoutPath).size(), 1u);
  EXPECT_EQ(server.requestsTo(kWorkoutPath)[0].method, "POST");

  // Now the 404 repeats, while the workout route still answers 777. The service must stop after
  // its second attempt: two requests from the first half plus two here make the 4 checked below.
  server.route(kSchedulePath, answer(404));
  const auto twice = api->exportPlannedSession(session(), withWorkoutId("123"));
  EXPECT_FALSE(twice.success);
  EXPECT_EQ(twice.statusCode, 404);
  EXPECT_EQ(twice.errorMessage, "Garmin API error during retry for session p1: Garmin service temporarily unavailable. "
                                "Please try again later.");
  EXPECT_EQ(server.requestsTo(kSchedulePath).size(), 4u);
}

TEST_F(GarminApiTest, CreateAndUpdateSendTheMappedWorkoutAndAcceptOnlyTheirStatuses) {
  auto workout = GarminWorkoutModelMapper::convertTemplateToGarminWorkout(withWorkoutId(nullptr));
  server.route(kWorkoutPath, answer(200, R"({"workoutId":4711})"));
  EXPECT_EQ(api->createOrUpdateWorkout(workout), "4711");
  EXPECT_EQ(server.requestsTo(kWorkoutPath)[0].body, QByteArray::fromStdString(workout.toJson().dump()));
  server.route(kWorkoutPath, answer(201, R"({"workoutId":4712})"));
  EXPECT_EQ(api->createOrUpdateWorkout(workout), std::nullopt);
  server.route(kWorkoutPath, answer(403));
  EXPECT_EQ(api->createOrUpdateWorkout(workout), std::nullopt);

  workout.workoutId = 4711;
  const QString update = kWorkoutPath + QStringLiteral("/4711");
  // With an id set, the call is a PUT to the workout's own path, and 200 and 204 are accepted
  // while 201 is not. These answers have no body, so the returned 4711 is the id that was sent.
  for (auto [status, ok] : std::vector<std::pair<int, bool>>{{200, true}, {204, true}, {201, false}, {404, false}, {503, false}}) {
    server.route(update, answer(status));
    EXPECT_EQ(api->createOrUpdateWorkout(workout), ok ? std::optional<QString>(QStringLiteral("4711")) : std::nullopt)
        << status;
  }
  EXPECT_EQ(server.requestsTo(update).front().method, "PUT");

  // 04711 is updated as 4711 and comes back as 4711, which the caller then stores.
  server.route(update, answer(204));
  auto padded = withWorkoutId("04711");
  EXPECT_EQ(GarminTemplateExportService(*api).syncTemplateToGarmin(padded), "4711");
  server.route(kWorkoutPath, answer(200, R"({"workoutId":9})"));
  // A stored id that is not a number leads to a new workout here, unlike in exportPlannedSession,
  // which refuses "abc" and sends nothing.
  EXPECT_EQ(GarminTemplateExportService(*api).syncTemplateToGarmin(withWorkoutId("not a number")), "9");
}

TEST_F(GarminApiTest, ListsSkipAnUnreadableWorkoutAndDeletesAcceptAnyTwoHundred) {
  // Workout 2 has no sport and workout 3 has the floating-point id 3.0; both are dropped without
  // failing the list, which leaves 1 and 4.
  server.route(kWorkoutPath, answer(200, R"([{"workoutId":1,"workoutName":"A","sport":"RUNNING","workoutProvider":"Vadavuv"},
                                             {"workoutId":2,"workoutName":"B"},
                                             {"workoutId":3.0,"workoutName":"C","sport":"CYCLING"},
                                             {"workoutId":4,"workoutName":"D","sport":"CYCLING","segments":[]}])"));
  const auto listed = api->getWorkouts();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_TRUE(listed[0].isFromVadavuv());
  EXPECT_EQ(listed[1].workoutName, "D");
  server.route(kWorkoutPath, answer(401));
  try {
    api->getWorkouts();
    // Reached only when getWorkouts returns normally; without it a missing exception would pass
    // unnoticed.
    ADD_FAILURE();
  } catch (const GarminApiException& e) {
    EXPECT_EQ(e.statusCode(), 401);
    EXPECT_EQ(e.message(), "Garmin authentication expired. Please reconnect your Garmin account.");
  }
  for (int status : {200, 202, 204}) {
    server.route(kWorkoutPath + QStringLiteral("/8"), answer(status));
    server.route(QStringLiteral("/api/garmin/workout-api/schedule/9"), answer(status));
    EXPECT_TRUE(api->deleteWorkout(8));
    EXPECT_TRUE(api->deleteWorkoutSchedule(9));
  }
  server.route(QStringLiteral("/api/garmin/workout-api/schedule/9"), answer(429));
  EXPECT_THROW(api->deleteWorkoutSchedule(9), GarminApiException);
  EXPECT_EQ(server.requestsTo(kWorkoutPath + QStringLiteral("/8")).front().method, "DELETE");
}

TEST(GarminWorkoutRecordTest, WritesTheServiceKeysAndFormatsItsFigures) {
  TrainingSessionTemplate t(QStringLiteral("t"), QStringLiteral("Swim"), WorkoutType::swim, QDateTime());
  t.totalTimePlanned = 1.5;
  WorkoutStep a;
  a.name = QStringLiteral("a");
  a.length = {LengthUnit::mile, 2};
  WorkoutStep inner = a;
  inner.type = StepType::repetition;
  inner.steps = std::vector<WorkoutStep>{a, a};
  WorkoutStep outer = inner;
  outer.steps = std::vector<WorkoutStep>{inner, a};
  // The tree is numbered depth first, a parent before its children: outer 1, inner 2, its two
  // steps 3 and 4, the step after inner 5, and the last top-level step 6.
  t.structure = {outer, a};
  const auto w = GarminWorkoutModelMapper::convertTemplateToGarminWorkout(t);
  const Json json = w.toJson();
  EXPECT_FALSE(json.contains("steps"));
  // A missing distance is written as an explicit null, while the top-level steps key is left out
  // altogether.
  EXPECT_TRUE(json["segments"][0].contains("estimatedDistanceInMeters"));
  EXPECT_TRUE(json["segments"][0]["estimatedDistanceInMeters"].is_null());
  // Comparing the dumped text tells 25.0 from 25, which a numeric comparison would treat as equal.
  EXPECT_EQ(json["poolLength"].dump(), "25.0");
  // The planned time is in hours: 1.5 * 3600 gives 5400 seconds.
  EXPECT_EQ(json["estimatedDurationInSecs"], 5400);
  const auto& steps = json["segments"][0]["steps"];
  EXPECT_EQ(steps[0]["stepOrder"], 1);
  EXPECT_EQ(steps[0]["repeatValue"].dump(), "2.0");  // no condition: the number of nested steps
  EXPECT_EQ(steps[0]["steps"][0]["stepOrder"], 2);
  EXPECT_EQ(steps[0]["steps"][0]["steps"][1]["stepOrder"], 4);
  EXPECT_EQ(steps[0]["steps"][1]["stepOrder"], 5);
  EXPECT_EQ(steps[1]["stepOrder"], 6);
  EXPECT_DOUBLE_EQ(steps[1]["durationValue"].get<double>(), 2 * 1609.34);
  // Counts the top level alone, outer and the last step, although six steps were numbered.
  EXPECT_EQ(w.totalStepCount(), 2);

  struct Format {
    std::optional<std::int64_t> seconds;
    std::optional<double> metres;
    const char* duration;
    const char* distance;
  };
  // Durations round to the nearest minute before they are split into hours: 29 s gives 0m, 30 s
  // gives 1m, and 3599 s becomes 60 minutes, shown as 1h 0m. A distance of 0 is a real figure and
  // reads 0.0km; an absent value reads Open.
  for (const Format& f : {Format{29, 0, "0m", "0.0km"}, Format{30, 42195, "1m", "42.2km"}, Format{3599, {}, "1h 0m", "Open"},
                          Format{5400, 5000, "1h 30m", "5.0km"}, Format{{}, {}, "Open", "Open"}}) {
    GarminWorkout g;
    g.estimatedDurationInSecs = f.seconds;
    g.estimatedDistanceInMeters = f.metres;
    EXPECT_EQ(g.formattedDuration(), f.duration);
    EXPECT_EQ(g.formattedDistance(), f.distance);
  }
  // Whole seconds must be a JSON integer; 3600.0 is rejected even though its value is whole.
  EXPECT_THROW(GarminWorkout::fromJson(Json::parse(R"({"workoutName":"x","sport":"RUNNING","estimatedDurationInSecs":3600.0})")),
               std::invalid_argument);
  EXPECT_THROW(GarminWorkout::fromJson(Json::parse(R"({"workoutName":"x","sport":"R","steps":[{"type":"WorkoutStep","stepOrder":1}]})")),
               std::invalid_argument);
}

}  // namespace
}  // namespace vadavuv::planning
