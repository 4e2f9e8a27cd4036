/*
 * Checks the export of a saved route as a Garmin course, from the mapping to JSON up to the course
 * id kept in the database. The mapper is tested alone on plain values; the export tests run the
 * export service and its API service through the backend client against a fake HTTP server, so
 * that headers, statuses and retries count too. The fixture writes the route, exports it and reads
 * the row back. A route without a course id leads to a POST and one with an id to a PUT; a PUT
 * answered with 404 is followed by a POST.
 */
#include "route_fixture.h"
#include "features/routes/export/garmin/backend_json_client.h"
#include "features/routes/export/garmin/garmin_course.h"
#include "features/routes/export/garmin/garmin_course_api_service.h"
#include "features/routes/export/garmin/garmin_course_export_service.h"
#include "http/backend_client.h"
#include "l10n/app_localizations.h"
#include "http/session_token_source.h"
#include "support/fake_http_server.h"
#include "support/manual_http_timers.h"

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

using namespace testing;
using test::FakeHttpResponse;
using test::FakeHttpServer;

const QString kCreatePath = QStringLiteral("/api/garmin/course-api/course");

// A signed-in session whose token the sign-in service will not renew.
class FixedCourseExportTokens : public http::SessionTokenSource {
 public:
  // The export test looks for this token in the authorization header as "Bearer tok-1".
  std::optional<QString> currentAccessToken() override { return QStringLiteral("tok-1"); }
  // As the renewal is refused, a 401 from the server stays the answer and reaches the user as the
  // message to reconnect.
  http::TokenRefreshOutcome refreshAccessToken() override { return http::TokenRefreshOutcome::refused; }
};

// The process's backend client over a fake: rate-limit waits pass at once.
std::shared_ptr<HttpBackendJsonClient> courseExportClient(const QUrl& base) {
  auto timers = std::make_shared<test::ManualHttpTimers>();
  // Only delays under 20 seconds pass this test and fire at once. The 429 cases depend on it, as
  // they would otherwise wait for real between tries.
  timers->setFireAtOnce([](std::chrono::milliseconds d) { return d < std::chrono::seconds(20); });
  http::BackendClientOptions options;
  options.baseUrl = base;
  options.timers = timers;
  return std::make_shared<HttpBackendJsonClient>(std::make_shared<http::BackendClient>(
      options, std::make_shared<FixedCourseExportTokens>(), nullptr));
}

// The figures are chosen to be told apart: the last distance, 222, differs from the route's total
// of 250, and the heights rise by 5 and then drop by 3.
std::vector<RoutePoint> points() {
  return {{0, 60.0, 24.0, 20.0, 0.0}, {1, 60.001, 24.0, 25.0, 111.0}, {2, 60.002, 24.0, 22.0, 222.0}};
}

// The id is fixed at r1, which storedCourseId reads back. With a courseId the route counts as
// exported before.
routes::SavedRoute route(std::optional<QString> courseId = std::nullopt) {
  routes::SavedRoute r;
  r.id = "r1";
  r.name = "Lakeside";
  r.sportType = "Run";
  r.routeHash = "h";
  r.totalDistance = 250.0;
  r.garminCourseId = courseId;
  r.createdAt = vadavuv::testing::sampleInstant();
  r.updatedAt = r.createdAt;
  return r;
}

TEST(GarminCourseMapperTest, CourseFromRoute) {
  struct SportCase {
    QString text;
    GarminCourseSportType type;
  };
  // Letter case does not matter, and several words lead to one type. A sport without a type of its
  // own, such as swimming, becomes other.
  for (const auto& c : std::vector<SportCase>{{"Run", GarminCourseSportType::running},
                                              {"running", GarminCourseSportType::running},
                                              {"BIKE", GarminCourseSportType::cycling},
                                              {"Biking", GarminCourseSportType::cycling},
                                              {"hike", GarminCourseSportType::hiking},
                                              {"swimming", GarminCourseSportType::other}})
    EXPECT_EQ(garminCourseSportTypeFromString(c.text), c.type) << c.text.toStdString();

  // The text is compared as a whole, so the order of the keys and the form of the numbers (60.0,
  // not 60) count as well. The gain adds up rises only: 20 to 25 gives 5, and the drop to 22 takes
  // nothing away.
  const GarminCourse course = GarminCourseMapper::routeToGarminCourse(route(), points());
  EXPECT_EQ(course.toJson().dump(),
            R"({"courseName":"Lakeside","sportType":"RUNNING","coursePoints":[)"
            R"({"latitude":60.0,"longitude":24.0,"elevation":20.0,"distanceFromStart":0.0},)"
            R"({"latitude":60.001,"longitude":24.0,"elevation":25.0,"distanceFromStart":111.0},)"
            R"({"latitude":60.002,"longitude":24.0,"elevation":22.0,"distanceFromStart":222.0}],)"
            R"("distanceInMeters":250.0,"elevationGainInMeters":5.0})");

  // Without a total distance the last point's distance; a route that only descends has no gain.
  routes::SavedRoute noTotals = route();
  noTotals.totalDistance.reset();
  auto descending = points();
  // Starting from 30 leaves no rise whichever way the missing middle height is treated. With the
  // original 20, going on to 22 could count as 2.
  descending[0].elevation = 30.0;
  descending[1].elevation.reset();
  const GarminCourse fallback = GarminCourseMapper::routeToGarminCourse(noTotals, descending);
  EXPECT_EQ(fallback.distanceInMeters, 222.0);
  EXPECT_FALSE(fallback.elevationGainInMeters);
  EXPECT_FALSE(fallback.toJson().contains("elevationGainInMeters"));
  // The outer parentheses keep the commas of the braced list from splitting the macro's argument.
  EXPECT_FALSE((GarminCoursePoint{1, 2, std::nullopt, std::nullopt}.toJson().contains("elevation")));

  routes::SavedRoute blank = route();
  // A name of spaces only counts as missing.
  blank.name = "   ";
  EXPECT_FALSE(GarminCourseMapper::canExportRoute(blank, points()));
  EXPECT_FALSE(GarminCourseMapper::canExportRoute(route(), {}));
  EXPECT_TRUE(GarminCourseMapper::canExportRoute(route(), points()));
  // Whoever calls the mapper directly has to ask canExportRoute first or be ready for this
  // exception.
  EXPECT_THROW(GarminCourseMapper::routeToGarminCourse(route(), {}), std::invalid_argument);
}

class GarminCourseExportTest : public RouteStoreTest {
 protected:
  // The server has to be running before its base URL is read for the client. A failed start ends
  // the setup, and the test body is then not run.
  void SetUp() override {
    RouteStoreTest::SetUp();
    ASSERT_TRUE(server.start());
    client = courseExportClient(server.baseUrl());
  }

  // Writes the row first, because the export reports success by changing it. Loops call this again
  // with the same id, so they rely on the insert replacing the earlier row, including a course id
  // left by the case before.
  GarminCourseExportResult exportStored(const routes::SavedRoute& r) {
    insertSavedRoute(db, r);
    GarminCourseApiService api(client);
    return GarminCourseExportService(api).exportRoute(db, points(), r);
  }
  // Reads through the row without checking for it, so r1 must have been stored before.
  std::optional<QString> storedCourseId() { return getSavedRouteById(db, "r1")->garminCourseId; }

  FakeHttpServer server;
  std::shared_ptr<HttpBackendJsonClient> client;
};

TEST_F(GarminCourseExportTest, FirstExportCreatesTheCourseAndKeepsItsId) {
  // The server sends the id as a number, while the result and the row hold it as text.
  server.route(kCreatePath, FakeHttpResponse{201, R"({"courseId": 98765})"});
  const auto result = exportStored(route());
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.garminCourseId, "98765");
  EXPECT_EQ(storedCourseId(), "98765");

  const auto sent = server.requestsTo(kCreatePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].headers.value("content-type"), "application/json");
  EXPECT_EQ(sent[0].headers.value("authorization"), "Bearer tok-1");
  const Json body = Json::parse(sent[0].body.toStdString());
  EXPECT_EQ(body["courseName"], "Lakeside");
  EXPECT_EQ(body["coursePoints"].size(), 3u);
}

TEST_F(GarminCourseExportTest, CreateStatusesBecomeTheirMessages) {
  struct Case {
    FakeHttpResponse response;
    QString message;
  };
  // A 200 alone is not success. JSON without a courseId is a failed creation, and a body that is
  // not JSON counts as a network error, just like a 503 or a dropped connection. 409 has no
  // message of its own and gets the general one.
  const std::vector<Case> cases = {
      {{200, R"({"other": 1})"}, "Failed to create course in Garmin Connect"},
      {{200, "not json"}, "Network error while creating course"},
      {{400, "{}"}, "Invalid course data sent to Garmin. Please check your course structure."},
      {{401, "{}"}, "Garmin authentication expired. Please reconnect your Garmin account."},
      {{403, "{}"}, "Access denied. You may not have permission to manage courses in Garmin Connect."},
      {{404, "{}"}, "Course not found in Garmin Connect. It may have been deleted."},
      {{412, "{}"}, "Missing course export permissions. Please grant Garmin Connect course access."},
      {{429, "{}"}, "Too many requests to Garmin. Please wait a few minutes and try again."},
      {{409, "{}"}, "Failed to sync course to Garmin Connect. Please try again later."},
      {{503, "{}"}, "Network error while creating course"},
      {{.status = 200, .body = {}, .dropConnection = true}, "Network error while creating course"},
  };
  for (const auto& c : cases) {
    // Setting the path again replaces the answer of the case before.
    server.route(kCreatePath, c.response);
    const auto result = exportStored(route());
    EXPECT_FALSE(result.success) << c.message.toStdString();
    EXPECT_EQ(result.errorMessage, c.message);
    // A failed creation must leave the row without an id, or the next export would try to update a
    // course that does not exist.
    EXPECT_FALSE(storedCourseId());
  }
}

// The toast shows the refusal as it comes back: in a Finnish window, in Finnish.
TEST_F(GarminCourseExportTest, ARefusalReadsInTheWindowsLanguage) {
  struct Case {
    FakeHttpResponse response;
    QString message;
  };
  const std::vector<Case> cases = {
      {{429, "{}"}, "Liian monta pyyntöä Garminille. Odota muutama minuutti ja yritä uudelleen."},
      {{401, "{}"}, "Garmin-tunnistautuminen on vanhentunut. Yhdistä Garmin-tilisi uudelleen."},
      {{503, "{}"}, "Verkkovirhe reittiä luotaessa"},
      {{200, R"({"other": 1})"}, "Reitin luonti Garmin Connectiin epäonnistui"},
  };
  // The locale outlives the test unless it is cleared, and the tests with English messages would
  // then get Finnish ones.
  l10n::AppLocalizations::setCurrentLocale("fi");
  for (const auto& c : cases) {
    server.route(kCreatePath, c.response);
    // EXPECT lets the loop go on after a mismatch, so the locale is still cleared below; ASSERT
    // would return before that.
    EXPECT_EQ(exportStored(route()).errorMessage, c.message);
  }
  l10n::AppLocalizations::clearCurrent();
}

TEST_F(GarminCourseExportTest, LaterExportsUpdateOrRecreateAStaleCourse) {
  struct Case {
    FakeHttpResponse update;
    bool success;
    std::optional<QString> resultId;
    QString storedAfter;
    int creates;
    QString message;
  };
  // Each route starts with c-1 stored. Only a 404 on the update leads to a new creation; other
  // failures keep c-1 and create nothing, so that a later export can update the same course. If
  // the creation fails as well, c-1 also stays.
  const std::vector<Case> cases = {
      {{200, "{}"}, true, "c-1", "c-1", 0, ""},
      {{204, ""}, true, "c-1", "c-1", 0, ""},
      {{404, "{}"}, true, "c-2", "c-2", 1, ""},  // gone: created again, the new id replaces the old
      {{503, "{}"}, false, std::nullopt, "c-1", 0, "Network error while updating course"},
      {{429, "{}"}, false, std::nullopt, "c-1", 0, "Too many requests to Garmin. Please wait a few minutes and try again."},
      {{404, "{}"}, false, std::nullopt, "c-1", 1, "Failed to sync course to Garmin Connect. Please try again later."},
  };
  // Besides naming the case in failures, the index picks the last one, whose creation is answered
  // with 409.
  int caseIndex = 0;
  for (const auto& c : cases) {
    // A new server for each case starts with no requests, so the counts below belong to this case
    // alone. The client has to be made anew to point at it.
    FakeHttpServer caseServer;
    ASSERT_TRUE(caseServer.start());
    client = courseExportClient(caseServer.baseUrl());
    caseServer.route("/api/garmin/course-api/course/c-1", c.update);
    // The last case: recreating fails too.
    caseServer.route(kCreatePath, caseIndex == 5 ? FakeHttpResponse{409, "{}"} : FakeHttpResponse{200, R"({"courseId":"c-2"})"});
    const auto result = exportStored(route("c-1"));
    EXPECT_EQ(result.success, c.success) << caseIndex;
    EXPECT_EQ(result.garminCourseId, c.resultId) << caseIndex;
    if (!c.message.isEmpty()) {
      EXPECT_EQ(result.errorMessage, c.message) << caseIndex;
    }
    EXPECT_EQ(storedCourseId(), c.storedAfter) << caseIndex;
    EXPECT_EQ(caseServer.requestsTo(kCreatePath).size(), static_cast<std::size_t>(c.creates)) << caseIndex;
    // For a 429 the count is 1 + 3 = 4; the other statuses, the 503 included, are sent once.
    const auto updates = caseServer.requestsTo("/api/garmin/course-api/course/c-1");
    // A 429 is tried three times more before it is the export's answer.
    ASSERT_EQ(updates.size(), c.update.status == 429 ? 4u : 1u);
    EXPECT_EQ(updates[0].method, "PUT");
    ++caseIndex;
  }
}

TEST_F(GarminCourseExportTest, RoutesThatCannotBeExportedSendNothing) {
  routes::SavedRoute blank = route();
  blank.name = " ";
  insertSavedRoute(db, blank);
  GarminCourseApiService api(client);
  const auto result = GarminCourseExportService(api).exportRoute(db, points(), blank);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.errorMessage, "Route cannot be exported: missing GPS points, name, or sport type");
  // The check comes before any request, so a route that cannot be mapped costs no call.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(GarminCourseApiException("Bad", 400).toString(), "GarminCourseApiException: Bad (400)");
}

}  // namespace
}  // namespace vadavuv::routes
