/*
 * Runs the Polar base sync end to end against a fake HTTP server and checks what ends up in the
 * SQL database and in DuckDB. The fixture wires the server, the stores and a status controller
 * together, then `run` performs one sync and hands back the exception that ended it, if there was
 * one. Results are read from three places: `snapshot` for the stored rows, `last` for the latest
 * status per domain, and the server's request log for what was asked. A step can fail without an
 * exception, so the tests check the returned error and the statuses separately. State accumulates
 * within a test, so the tests that loop over cases clear tables, statuses and counters before each
 * run.
 */
#include <gtest/gtest.h>

#include "data/duckdb/activity/activity_samples.h"
#include "data/duckdb/hr/hr_samples.h"
#include "features/training/data/save_session.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "integration_test_helpers.h"
#include "integrations/polar/polar_sync.h"
#include "platform/settings_preferences_store.h"
#include "support/failing_sample_store.h"
#include "support/fake_http_server.h"
#include "support/fake_vadavuv_backend.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations {
namespace {

using test::FakeHttpResponse;

// Builds one activity day whose daily total is `steps`, with a single step sample at 09:00. The
// sample's 30 steps are independent of the total, so summary rows and sample rows can be checked
// apart.
Json polarRunDay(const std::string& date, int steps) {
  return Json{{"date", date},     {"created", date + "T23:00:00"}, {"duration", "PT2H"}, {"calories", 2300},
              {"active-calories", 500}, {"active-steps", steps},
              {"samples", {{"steps", {{"samples", Json::array({{{"timestamp", date + "T09:00:00"}, {"steps", 30}}})}}}}}};
}

class PolarWellnessRunTest : public fixtures::TrainingStorageTest {
 protected:
  // The base fixture is set up first because `db_` and `duck_` are handed to the services below,
  // and the server must be started before its base URL is read.
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    ASSERT_TRUE(server.start());
    http::BackendClientOptions options;
    options.baseUrl = server.baseUrl();
    services.backend = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
    // Sessions are dropped by default; a test that checks stored sessions replaces this callback
    // before it runs the sync.
    services.save = [](const training::TrainingSession&) {};
    services.storedIds = [] { return QSet<QString>(); };
    services.now = [this] { return now; };
    services.stores.database = db_;
    services.stores.samples = duck_;
    context.reporter = SyncReporter(&status);
    // Copies each reported status into `last`, where a newer status overwrites the older one of
    // the same domain. The `count` check is needed because `at` throws while no "polar" entry
    // exists.
    QObject::connect(&status, &SyncLoadingController::progressChanged, [this] {
      const auto all = status.getAllSyncProgress();
      if (!all.count("polar")) return;
      for (const auto& p : all.at("polar")) last[p.dataType] = p.status;
    });
    routeTheProvider();
  }
  // Installs the default answers. Tests override single routes afterwards and can call this again
  // to restore them.
  void routeTheProvider() {
    server.route("/api/polar/proxy/v3/exercises", FakeHttpResponse{200, "[]"});
    server.route("/api/polar/proxy/v3/users/sleep", FakeHttpResponse{200, R"({"nights": []})"});
    server.route("/api/polar/proxy/v3/users/nightly-recharge", FakeHttpResponse{200, R"({"recharges": []})"});
    // The text in `calories` makes this one day unreadable. It stands between two good days, so a
    // sync that stopped at the first bad record would lose 30 May.
    Json broken = polarRunDay("2024-05-28", 1);
    broken["calories"] = "many";
    serve("/api/polar/proxy/v3/users/activities",
          Json::array({polarRunDay("2024-05-29", 8000), broken, polarRunDay("2024-05-30", 4000)}));
    // Samples of 60 and 64 average to (60 + 64) / 2 = 62, the heart rate expected for 29 May in
    // the snapshots. 30 May has none, so its average stays null.
    serve("/api/polar/proxy/v3/users/continuous-heart-rate",
          Json{{"heart_rates", Json::array({{{"date", "2024-05-29"},
                                             {"heart_rate_samples", Json::array({{{"sample_time", "10:00:00"}, {"heart_rate", 60}},
                                                                                 {{"sample_time", "10:01:00"}, {"heart_rate", 64}}})}}})}});
    serve("/api/polar/proxy/v3/users/cardio-load/date",
          Json::array({{{"date", "2024-05-29"}, {"cardio_load", 55.5}, {"cardio_load_status", "MAINTAINING"}}}));
    serve("/api/polar/proxy/v3/users/biosensing/bodytemperature",
          Json::array({{{"date", "2024-05-29"}, {"samples", Json::array({{{"temperature_celsius", 36.5}}})}}}));
    serve("/api/polar/proxy/v3/users/biosensing/skintemperature", Json::array());
    serve("/api/polar/proxy/v3/users/biosensing/spo2", Json::array());
  }
  void serve(const QString& path, const Json& body) {
    server.route(path, FakeHttpResponse{200, QByteArray::fromStdString(body.dump())});
  }
  std::exception_ptr run(const QDateTime& start) { return run(start, now); }
  // Returns the exception instead of letting it escape, so a null result means only that nothing
  // was thrown; a step may still have been marked failed in `last`.
  std::exception_ptr run(const QDateTime& start, const QDateTime& end) {
    std::exception_ptr error;
    try {
      polarBaseSync(services)(DateTimeRange{start, end}, context);
    } catch (...) {
      error = std::current_exception();
    }
    // Events are processed until the controller is no longer busy, so the statuses are settled
    // before a test reads them.
    testing::runEventsUntil([this] { return !status.isBusy(); });
    return error;
  }
  // Renders four tables as one comparable string, joined by " | ". An empty table leaves its part
  // blank, and a null average heart rate shows as "-".
  QString snapshot() {
    QStringList parts;
    // `group_concat` yields NULL over no rows, hence the outer `ifnull`. The activity query sorts
    // in a subquery because it is the one expected to hold two rows, whose order would otherwise
    // be open.
    for (const char* sql : {"SELECT ifnull(group_concat(id || ':' || active_steps || ':' || ifnull(average_heart_rate, '-')), '') "
                            "FROM (SELECT * FROM polar_activity_summary ORDER BY id)",
                            "SELECT ifnull(group_concat(id || ':' || cardio_load), '') FROM polar_cardio_load_entities",
                            "SELECT ifnull(group_concat(id || ':' || temperature_celsius), '') FROM polar_sensing_entities",
                            "SELECT COUNT(*) FROM devices"}) {
      const auto rows = db_->select(QString::fromLatin1(sql));
      // An aggregate without GROUP BY returns exactly one row even for an empty table, so `front`
      // is valid here.
      const db::SqlValue& v = rows.front().values().front();
      // The concatenations arrive as text and the device count as an integer; any other variant
      // type would throw.
      parts << (std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString::number(std::get<qint64>(v)));
    }
    return parts.join(" | ");
  }

  // The fixed clock shared by the services and the status controller. Ranges are counted back from
  // it, so `now.addDays(-3)` is 27 May at noon.
  QDateTime now{QDate(2024, 5, 30), QTime(12, 0)};
  test::FakeHttpServer server;
  PolarSyncServices services;
  SyncLoadingController status{std::make_shared<platform::InMemoryPreferencesStore>(), [this] { return now; }};
  ProviderRunContext context;
  // Latest status seen per domain. It is not reset between runs, and `operator[]` on a domain that
  // was never reported inserts a default value.
  std::map<SyncDomain, SyncDataTypeStatus> last;
};

TEST_F(PolarWellnessRunTest, ARunStoresTheDaysWithTheirSamplesSkipsTheBadDayAndARerunChangesNoRow) {
  ASSERT_FALSE(run(now.addDays(-3)));
  const QString stored = snapshot();
  // 29 May has its total and average, 30 May has no average, and the unreadable 28 May is absent.
  // The final 1 is the device count.
  EXPECT_EQ(stored,
            "20240529:8000:62,20240530:4000:- | 2024-05-29T00:00:00.000_polar:55.5 | "
            "2024-05-29T00:00:00.000_null_body_temp:36.5 | 1");
  const QDate may29(2024, 5, 29);
  EXPECT_EQ(duck::getMultipleActivitySamplesFromDuckDB(*duck_, {may29}, "polar")[may29].stepSamples.size(), 1u);
  EXPECT_EQ(duck::getHrSamplesForRange(duck_.get(), may29.startOfDay(), may29.addDays(1).startOfDay(), "polar").size(), 2u);
  // The refused day makes the activity step (and the run) fail; the other steps complete.
  EXPECT_EQ(last[SyncDomain::activity], SyncDataTypeStatus::failed);
  EXPECT_EQ(last[SyncDomain::stress], SyncDataTypeStatus::completed);
  EXPECT_EQ(last[SyncDomain::sensing], SyncDataTypeStatus::completed);
  // No exception reached the caller, yet the failed activity step is enough to withhold the last
  // sync time.
  EXPECT_FALSE(status.getLastSyncTimestamp(PolarIntegration()).has_value());
  EXPECT_EQ(context.failedSaves->count.load(), 1) << "the refused day is counted for the run's warning";

  // Fifty days are two chunks: bio-sensing is fetched once, the rest per chunk.
  ASSERT_FALSE(run(now.addDays(-50)));
  EXPECT_EQ(snapshot(), stored);
  // The request log covers both runs: one fetch from the first and one from the second make 2. The
  // chunked endpoints below add two in the second run, giving 1 + 2 = 3.
  EXPECT_EQ(server.requestsTo("/api/polar/proxy/v3/users/biosensing/bodytemperature").size(), 2u);
  EXPECT_EQ(server.requestsTo("/api/polar/proxy/v3/users/activities").size(), 3u);
  EXPECT_EQ(server.requestsTo("/api/polar/proxy/v3/users/continuous-heart-rate").size(), 3u);
}

TEST_F(PolarWellnessRunTest, StepSamplesThatFailToStoreFailTheActivityStepAndARerunStoresThem) {
  // Replaces the default list to leave out the unreadable day, so the failures counted below come
  // from storage alone.
  serve("/api/polar/proxy/v3/users/activities", Json::array({polarRunDay("2024-05-29", 8000), polarRunDay("2024-05-30", 4000)}));
  const QDate may29(2024, 5, 29);
  const auto steps = [&] { return duck::getMultipleActivitySamplesFromDuckDB(*duck_, {may29}, "polar")[may29].stepSamples; };
  // The table is gone until `putBack` is called, so `steps`, which queries DuckDB on each call, is
  // first used after that.
  const auto putBack = vadavuv::testing::takeSampleTableAway(*duck_, QStringLiteral("activity_samples"));
  ASSERT_FALSE(run(now.addDays(-3)));
  EXPECT_EQ(last[SyncDomain::activity], SyncDataTypeStatus::failed);
  EXPECT_EQ(last[SyncDomain::stress], SyncDataTypeStatus::completed);
  EXPECT_FALSE(status.getLastSyncTimestamp(PolarIntegration()).has_value());
  EXPECT_EQ(context.failedSaves->count.load(), 2) << "both days' samples failed";
  EXPECT_EQ(count("SELECT COUNT(*) FROM polar_activity_summary"), 2);  // the rows stay

  putBack();
  ASSERT_FALSE(run(now.addDays(-3)));
  EXPECT_EQ(last[SyncDomain::activity], SyncDataTypeStatus::completed);
  EXPECT_TRUE(status.getLastSyncTimestamp(PolarIntegration()).has_value());
  EXPECT_EQ(steps().size(), 1u);
  const QString stored = snapshot();
  // A third run over the same range shows that samples already stored are not added again.
  ASSERT_FALSE(run(now.addDays(-3)));
  EXPECT_EQ(snapshot(), stored);
  EXPECT_EQ(steps().size(), 1u);
}

// Unlike an unreadable day, which is skipped and counted, a 404 for heart rate reaches the caller
// as an exception. The two readable days were already written by then and stay.
TEST_F(PolarWellnessRunTest, AFailedHeartRateFetchEndsTheRunAsFailed) {
  server.route("/api/polar/proxy/v3/users/continuous-heart-rate", FakeHttpResponse{404, "{}"});
  EXPECT_TRUE(run(now.addDays(-3)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM polar_activity_summary"), 2);  // the activity step came first
  EXPECT_FALSE(status.getLastSyncTimestamp(PolarIntegration()).has_value());
}

// An expired connection met by any one step of a range of older dates (no exercise list is asked
// there) ends the run with the refusal, whose code asks the user to reconnect; the other steps'
// data is stored, and the run after reconnecting stores each item once.
TEST_F(PolarWellnessRunTest, AnExpiredConnectionMetByAnyStepEndsTheRunWithTheRefusalAndKeepsTheRest) {
  // The trailing slash sets the per-day requests apart from the sleep list route, which has none.
  const QString sleepDays = QStringLiteral("/api/polar/proxy/v3/users/sleep/");
  const QString all = "20240529:8000:62,20240530:4000:- | 2024-05-29T00:00:00.000_polar:55.5 | "
                      "2024-05-29T00:00:00.000_null_body_temp:36.5 | 1";
  struct Case {
    const char* path;  // the one the provider refuses
    SyncDomain domain;
    // The expected snapshot while one path is refused. Refusing activities blanks the first part,
    // whereas refusing heart rate keeps both days and turns 62 into "-".
    QString storedMeanwhile;
  };
  const Case cases[] = {
      {"/api/polar/proxy/v3/users/cardio-load/date", SyncDomain::stress,
       "20240529:8000:62,20240530:4000:- |  | 2024-05-29T00:00:00.000_null_body_temp:36.5 | 1"},
      {"/api/polar/proxy/v3/users/activities", SyncDomain::activity,
       " | 2024-05-29T00:00:00.000_polar:55.5 | 2024-05-29T00:00:00.000_null_body_temp:36.5 | 1"},
      {"/api/polar/proxy/v3/users/continuous-heart-rate", SyncDomain::activity,
       "20240529:8000:-,20240530:4000:- | 2024-05-29T00:00:00.000_polar:55.5 | "
       "2024-05-29T00:00:00.000_null_body_temp:36.5 | 1"},
      {"/api/polar/proxy/v3/users/biosensing/bodytemperature", SyncDomain::sensing,
       "20240529:8000:62,20240530:4000:- | 2024-05-29T00:00:00.000_polar:55.5 |  | 1"},
      {"/api/polar/proxy/v3/users/sleep/", SyncDomain::sleep, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Emptied for each case so that rows from the previous one cannot satisfy the check. The
    // devices table is left alone, so its count stays at 1.
    for (const char* table : {"polar_activity_summary", "polar_cardio_load_entities", "polar_sensing_entities"})
      db_->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    const QString refused = QString::fromLatin1(c.path);
    // The days of the older range, one by one: a day without a night, or the refusal.
    server.routePrefix(sleepDays, [&](const test::FakeHttpRequest&) {
      return refused == sleepDays ? test::providerTokenExpired("polar") : FakeHttpResponse{404, R"({"error":"not found"})"};
    });
    if (refused != sleepDays) server.route(refused, test::providerTokenExpired("polar"));
    context.failedSaves = std::make_shared<FailedSaveCount>();
    last.clear();
    // The request log keeps growing across cases, so the count of sleep requests starts from this
    // index.
    const std::size_t sleepAsked = server.requests().size();
    // The range runs from 31 March to 25 April, but the fake server's fixed bodies still carry the
    // late May days, which is why those appear in the expected snapshots.
    const std::exception_ptr error = run(now.addDays(-60), now.addDays(-35));
    ASSERT_TRUE(error) << "the refusal was swallowed";
    try {
      std::rethrow_exception(error);
    } catch (const http::ApiError& e) {
      EXPECT_EQ(e.errorCode(), "integrationTokenExpired");
      EXPECT_TRUE(http::needsUserAction(e)) << "the dispatcher's reconnect notice needs it";
    } catch (const std::exception& e) {
      ADD_FAILURE() << "ended with " << e.what();
    }
    EXPECT_EQ(last[c.domain], SyncDataTypeStatus::failed);
    // Compared as `std::string`, which gtest prints as readable text when the check fails.
    EXPECT_EQ(snapshot().toStdString(), c.storedMeanwhile.toStdString());
    if (refused == sleepDays) {
      // The first refused day ends the days: each further one would be refused alike.
      std::size_t days = 0;
      for (std::size_t i = sleepAsked; i < server.requests().size(); ++i)
        if (server.requests()[i].path.startsWith(sleepDays)) ++days;
      EXPECT_EQ(days, 1u);
    }

    // Reconnected: the provider answers again.
    server.routePrefix(sleepDays, [](const test::FakeHttpRequest&) { return FakeHttpResponse{404, R"({"error":"not found"})"}; });
    // The per-day sleep handler is not among the default routes, so it is replaced separately
    // above. The unreadable day is served again here; it fails its step without making `run`
    // return an error.
    routeTheProvider();
    ASSERT_FALSE(run(now.addDays(-60), now.addDays(-35)));
    EXPECT_EQ(snapshot().toStdString(), all.toStdString());
  }
}

// Only the id varies, and the stored sessions are later looked up by it.
Json polarRunExercise(const std::string& id) {
  return Json{{"id", id}, {"start_time", "2024-05-29T08:00:00"}, {"duration", "PT30M"}, {"start_time_utc_offset", 180},
              {"sport", "RUNNING"}, {"samples", Json::array({{{"sample_type", "0"}, {"data", "120,121"}}})}};
}

// One bad answer costs only itself: a refused exercise list, an exercise or an activity record
// that cannot be read leave every other domain, chunk and record of the run stored.
TEST_F(PolarWellnessRunTest, ABadExerciseListExerciseOrActivityRecordCostsOnlyItself) {
  // The qualified call is needed because the fixture's `services` member hides the base class
  // function of the same name.
  auto save = training::saveTrainingSession(*db_, fixtures::TrainingStorageTest::services());
  services.save = [save](const training::TrainingSession& session) { save(session, {}); };
  Json noStart = polarRunExercise("bad");
  noStart.erase("start_time");
  Json zonesNotAList = polarRunDay("2024-05-27", 10);
  // A string where a list of zones belongs makes this record unreadable inside a nested field
  // rather than at its top level.
  zonesNotAList["samples"]["activity_zones"] = {{"samples", "many"}};
  const Json goodDays = Json::array({polarRunDay("2024-05-29", 8000), polarRunDay("2024-05-30", 4000)});
  struct Case {
    const char* name;
    FakeHttpResponse exercises;
    Json activities;
    // Empty when the run is expected to return no error, even though one of its steps fails.
    std::optional<QString> errorCode;  // of the run's error
    qint64 sessions;
    // With two unreadable records, the bad zones and the bare 42, two chunks count 2 x 2 = 4. The
    // unreadable exercise counts once for the whole run.
    int failedSaves;  // both chunks read the same activity list
    bool trainingFailed;
  };
  const Case cases[] = {
      {"a refused exercise list",
       FakeHttpResponse{403, R"({"errorCode":"integrationNotActive","message":"not connected"})"}, goodDays,
       QStringLiteral("integrationNotActive"), 0, 0, true},
      {"an unreadable exercise between two good ones",
       FakeHttpResponse{200, QByteArray::fromStdString(
                                 Json::array({polarRunExercise("e1"), noStart, polarRunExercise("e3")}).dump())},
       goodDays, std::nullopt, 2, 1, true},
      {"an unreadable activity record",
       FakeHttpResponse{200, "[]"},
       Json::array({polarRunDay("2024-05-29", 8000), zonesNotAList, 42, polarRunDay("2024-05-30", 4000)}),
       std::nullopt, 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->execute(QStringLiteral("DELETE FROM training_sessions"));
    db_->execute(QStringLiteral("DELETE FROM polar_activity_summary"));
    db_->execute(QStringLiteral("DELETE FROM polar_cardio_load_entities"));
    server.route("/api/polar/proxy/v3/exercises", c.exercises);
    serve("/api/polar/proxy/v3/users/activities", c.activities);
    // Taken before the run because the log is cumulative; the run's own two requests are checked
    // as a difference.
    const std::size_t activityRequests = server.requestsTo("/api/polar/proxy/v3/users/activities").size();
    context.failedSaves = std::make_shared<FailedSaveCount>();
    last.clear();

    const std::exception_ptr error = run(now.addDays(-50));
    if (c.errorCode) {
      ASSERT_TRUE(error);
      try {
        std::rethrow_exception(error);
      } catch (const http::ApiError& e) {
        EXPECT_EQ(e.errorCode(), *c.errorCode) << "the dispatcher's reconnect notice needs the code";
      }
    } else {
      EXPECT_FALSE(error);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'polar'"), c.sessions);
    if (c.sessions == 2) {
      // The ids show that the exercises before and after the unreadable one were both stored.
      EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE id IN ('e1', 'e3')"), 2);
    }
    // Both chunks ran every other step, and the readable days are stored.
    EXPECT_EQ(server.requestsTo("/api/polar/proxy/v3/users/activities").size(), activityRequests + 2);
    // Both chunks receive the same list, so two rows rather than four also shows that a repeated
    // day is not stored twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM polar_activity_summary"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM polar_cardio_load_entities"), 1);
    EXPECT_EQ(last[SyncDomain::stress], SyncDataTypeStatus::completed);
    // An empty exercise list counts as completed, so in the last case the activity failure alone
    // withholds the sync time.
    EXPECT_EQ(last[SyncDomain::training], c.trainingFailed ? SyncDataTypeStatus::failed : SyncDataTypeStatus::completed);
    EXPECT_EQ(context.failedSaves->count.load(), c.failedSaves);
    EXPECT_FALSE(status.getLastSyncTimestamp(PolarIntegration()).has_value()) << "none of these runs is a success";
  }
}

}  // namespace
}  // namespace vadavuv::integrations
