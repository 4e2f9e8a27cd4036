/*
 * Runs the Oura base sync against a fake HTTP server and the storage fixture's databases, then
 * checks the stored rows, the reported progress and the error notices. A run splits its date range
 * into chunks, fetches the collections for them and reports through the context to a
 * SyncLoadingController, whose signal the fixture turns into a list of sleep progress entries. Two
 * service callbacks collect what the user would be told. Routes, rows and the failed-save count
 * last for a whole test, so a second run is judged against what the first one left. A separate
 * test shows the notices in a real window.
 */
#include "integrations/oura/oura_sync.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "common_components/snackbar/oura_error_snackbar.h"
#include "data/duckdb/hr/hr_samples.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "integration_test_helpers.h"
#include "platform/settings_preferences_store.h"
#include "support/fake_http_server.h"
#include "support/training_storage_fixture.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::integrations {
namespace {

using test::FakeHttpResponse;

// The day is pasted in front of fixed times, so it must be written as yyyy-MM-dd. The night runs
// from 00:30 to 07:00 of that same day and carries two heart rate values.
Json ouraRunNight(const std::string& id, const std::string& day) {
  return Json{{"id", id},
              {"day", day},
              {"type", "long_sleep"},
              {"bedtime_start", day + "T00:30:00+03:00"},
              {"bedtime_end", day + "T07:00:00+03:00"},
              {"heart_rate", {{"items", Json::array({52, 50})}}},
              {"heart_rate_start", day + "T00:30:00+03:00"},
              {"heart_rate_interval", 300}};
}

class OuraRunTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    // Has to come first: the base class provides db_ and duck_, which are handed to the services
    // below.
    fixtures::TrainingStorageTest::SetUp();
    ASSERT_TRUE(server.start());
    // Gives the wellness collections empty answers, so that a test only routes the ones it is
    // about.
    testing::routeEmptyOuraWellness(server);
    http::BackendClientOptions options;
    options.baseUrl = server.baseUrl();
    services.backend = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
    services.stores.database = db_;
    services.stores.samples = duck_;
    // The two callbacks are kept apart because a failure can reach one or both: ouraErrors holds
    // codes, shown holds the text of error messages.
    services.onOuraError = [this](const http::ApiError& e) { ouraErrors.push_back(e.errorCode()); };
    services.showError = [this](const QString& title, const QString& message) { shown.push_back(title + ": " + message); };
    context.reporter = SyncReporter(&status);
    QObject::connect(&status, &SyncLoadingController::progressChanged, [this] {
      const auto all = status.getAllSyncProgress();
      // The signal can come before Oura has any progress, and at() would throw for the absent key.
      if (!all.count("oura")) return;
      for (const auto& p : all.at("oura")) {
        // Each signal appends the current sleep entry again, so the list may hold repeats; the
        // tests rely on its last element only.
        if (p.dataType == SyncDomain::sleep) sleepProgress.emplace_back(p.count, p.status);
      }
    });
  }
  void run(const QDateTime& start, const QDateTime& end) {
    ouraBaseSync(services)(DateTimeRange{start, end}, context);
    // Waits for the controller to settle, so that callers read the final progress and not a state
    // in between.
    testing::runEventsUntil([this] { return !status.isBusy(); });
  }

  test::FakeHttpServer server;
  OuraSyncServices services;
  // Declared before context, whose reporter points to it, so it is destroyed later.
  SyncLoadingController status{std::make_shared<platform::InMemoryPreferencesStore>()};
  // Shared by all runs of a test, which is why its failed-save count carries over from one run to
  // the next.
  ProviderRunContext context;
  std::vector<QString> ouraErrors;
  std::vector<QString> shown;
  std::vector<std::pair<int, SyncDataTypeStatus>> sleepProgress;
};

TEST_F(OuraRunTest, AThirtyDayRangeStoresTheNightsOfBothChunksWithTheirSeries) {
  const QDateTime end(QDate(2024, 5, 30), QTime(12, 0));
  const auto chunks = ouraChunks(end.addDays(-30), end);
  ASSERT_EQ(chunks.size(), 2u);
  // Chunks go from newest to oldest, and the last is not cut to the range: thirty days ask for two
  // chunks, which reach back 56 days to 2024-04-04.
  EXPECT_EQ(chunks[1].start, end.addDays(-56));
  EXPECT_TRUE(ouraChunks(end, end).empty());

  server.route("/api/oura/proxy/v2/usercollection/sleep", [](const test::FakeHttpRequest& r) {
    // The end date in the query tells the chunks apart, as only the newer one ends on 2024-05-30.
    const bool newer = r.path.contains("end_date=2024-05-30");
    Json data = newer ? Json::array({ouraRunNight("n1", "2024-05-29"), ouraRunNight("n2", "2024-05-30")})
                      : Json::array({ouraRunNight("n3", "2024-05-01"), Json{{"id", "broken"}}});
    return FakeHttpResponse{200, QByteArray::fromStdString(Json{{"data", data}}.dump())};
  });
  server.route("/api/oura/proxy/v2/usercollection/daily_sleep",
               FakeHttpResponse{200, R"({"data": [{"day": "2024-05-29", "score": 77, "id": "d"}]})"});
  // Each chunk brings its tags too.
  server.route("/api/oura/proxy/v2/usercollection/enhanced_tag", [](const test::FakeHttpRequest& r) {
    const bool newer = r.path.contains("end_date=2024-05-30");
    const Json data = newer ? Json::array({Json{{"id", "t1"}, {"tag_type_code", "tag_generic_coffee"}, {"custom_name", nullptr},
                                                {"start_time", "2024-05-29T08:00:00+03:00"}, {"start_day", "2024-05-29"}}})
                            : Json::array();
    return FakeHttpResponse{200, QByteArray::fromStdString(Json{{"data", data}, {"next_token", nullptr}}.dump())};
  });
  run(end.addDays(-30), end);
  EXPECT_EQ(count("SELECT COUNT(*) FROM tags WHERE integration = 'oura'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM abstract_tags WHERE id = 'tag_generic_coffee'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_sleeps"), 3);
  // The score comes from daily_sleep, whose record has the id "d", so it can only have found n1 by
  // their common day, 2024-05-29.
  EXPECT_EQ(count("SELECT sleep_score FROM oura_sleeps WHERE id = 'n1'"), 77);
  EXPECT_EQ(server.requestsTo("/api/oura/proxy/v2/usercollection/sleep").size(), 2u);
  // The record without bedtimes is a failed save: the step ends failed with three stored.
  ASSERT_FALSE(sleepProgress.empty());
  EXPECT_EQ(sleepProgress.back(), std::make_pair(3, SyncDataTypeStatus::failed));
  // A run with a failed step records no sync time; the clean rerun below does.
  EXPECT_FALSE(status.getLastSyncTimestamp(OuraIntegration()).has_value());
  EXPECT_EQ(context.failedSaves->count.load(), 1) << "the refused night is counted for the run's warning";
  EXPECT_TRUE(ouraErrors.empty());

  // A rerun changes no row.
  server.route("/api/oura/proxy/v2/usercollection/sleep",
               FakeHttpResponse{200, QByteArray::fromStdString(
                                         Json{{"data", Json::array({ouraRunNight("n1", "2024-05-29")})}}.dump())});
  // Three days fit into one chunk with the same end date, so the tag route again takes it for the
  // newer one and returns t1 a second time.
  run(end.addDays(-3), end);
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_sleeps"), 3);
  // The count is of nights saved in this run, not of new rows: n1 was already stored and still
  // counts as one.
  EXPECT_EQ(sleepProgress.back(), std::make_pair(1, SyncDataTypeStatus::completed));
  EXPECT_TRUE(status.getLastSyncTimestamp(OuraIntegration()).has_value());
  EXPECT_EQ(context.failedSaves->count.load(), 1) << "no new failed save";
  EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 1) << "the rerun stores its tag once";
  EXPECT_EQ(count("SELECT COUNT(*) FROM abstract_tags"), 1);
}

// A refused connection is one "Oura Sync Error" notice for the run, named by the proxy's own code
// when its body has one; another failed fetch shows its error once per chunk. The run goes on.
TEST_F(OuraRunTest, AFailedFetchIsToldOnceAsTheUsersActionOrOncePerChunkAndTheRunGoesOn) {
  struct Case {
    const char* name;
    FakeHttpResponse answer;
    // When true, several collections fail with the same answer, which shows that the single notice
    // holds for the run and not for each collection.
    bool everyCollection;
    std::vector<QString> notices;
    std::vector<QString> errors;
  };
  // The range below makes two chunks. Both 403 cases give one notice and no error text, while the
  // 404 gives two of each, one per chunk.
  const Case cases[] = {
      {"a 403 without a code", {403, "{}"}, false, {"integrationForbidden"}, {}},
      {"a 403 naming the cause, on every collection", {403, R"({"errorCode":"integrationNotActive","message":"x"})"},
       true, {"integrationNotActive"}, {}},
      {"a 404", {404, "", "text/plain"}, false, {"resourceNotFound", "resourceNotFound"},
       {"Error: Resource not found in Oura", "Error: Resource not found in Oura"}},
  };
  const QDateTime end(QDate(2024, 5, 30), QTime(12, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ouraErrors.clear();
    shown.clear();
    // Puts back the empty answers, because the case before may have left its failure on several
    // collections. It must precede the loop that sets this case's failures.
    testing::routeEmptyOuraWellness(server);
    server.route("/api/oura/proxy/v2/usercollection/daily_sleep", FakeHttpResponse{200, R"({"data": []})"});
    for (const char* collection : {"sleep", "heartrate", "daily_resilience", "daily_activity"}) {
      if (c.everyCollection || QLatin1String(collection) == QLatin1String("sleep")) {
        server.route(QStringLiteral("/api/oura/proxy/v2/usercollection/") + QLatin1String(collection), c.answer);
      }
    }
    EXPECT_NO_THROW(run(end.addDays(-30), end));
    EXPECT_EQ(ouraErrors, c.notices);
    EXPECT_EQ(shown, c.errors);
    // The list is not cleared between cases, so the last entry is the one that belongs to this
    // run.
    EXPECT_EQ(sleepProgress.back().second, SyncDataTypeStatus::failed);
  }
}

TEST_F(OuraRunTest, TheChunksStoreHeartRateActivityVitalsAndStressAndARerunChangesNoRow) {
  server.route("/api/oura/proxy/v2/usercollection/sleep", FakeHttpResponse{200, R"({"data": []})"});
  server.route("/api/oura/proxy/v2/usercollection/daily_sleep", FakeHttpResponse{200, R"({"data": []})"});
  server.route("/api/oura/proxy/v2/usercollection/heartrate",
               FakeHttpResponse{200, R"({"data": [{"timestamp": "2024-05-29T08:00:00+00:00", "bpm": 61}]})"});
  Json document{{"id", "act-1"}, {"day", "2024-05-29"}, {"average_met_minutes", 1.5}, {"contributors", Json::object()},
                {"met", {{"interval", 60}, {"items", Json::array({1.1, 1.2})}}}};
  // These fields only have to be present and numeric for the document to be accepted; the value 10
  // has no meaning of its own.
  for (const char* key : {"active_calories", "total_calories", "target_calories", "steps", "equivalent_walking_distance",
                          "target_meters", "meters_to_target", "high_activity_met_minutes", "high_activity_time",
                          "medium_activity_met_minutes", "medium_activity_time", "low_activity_met_minutes",
                          "low_activity_time", "sedentary_met_minutes", "sedentary_time", "resting_time", "non_wear_time",
                          "inactivity_alerts"}) {
    document[key] = 10;
  }
  // The second document has nothing but an id. It is refused while the first is stored, and it
  // alone keeps the sync time from being set.
  server.route("/api/oura/proxy/v2/usercollection/daily_activity",
               FakeHttpResponse{200, QByteArray::fromStdString(Json{{"data", Json::array({document, {{"id", "bad"}}})}}.dump())});
  server.route("/api/oura/proxy/v2/usercollection/daily_spo2",
               FakeHttpResponse{200, R"({"data": [{"day": "2024-05-29", "spo2_percentage": {"average": 97.5}}]})"});
  server.route("/api/oura/proxy/v2/usercollection/daily_stress",
               FakeHttpResponse{200, R"({"data": [{"id": "s-1", "day": "2024-05-29", "stress_high": 5400}]})"});
  const QDateTime end(QDate(2024, 5, 30), QTime(12, 0));
  // Joins four counts into one text, so that a single comparison covers all tables and a failure
  // shows which one differs. Each call queries again.
  const auto rows = [this] {
    return QStringLiteral("%1/%2/%3/%4")
        .arg(count("SELECT COUNT(*) FROM oura_activity_summary"))
        .arg(count("SELECT COUNT(*) FROM oura_sensing_entities WHERE spo2_percentage = 97.5"))
        .arg(count("SELECT COUNT(*) FROM oura_stress_entities WHERE stress_high = 5400"))
        .arg(count("SELECT COUNT(*) FROM devices"));
  };
  run(end.addDays(-30), end);
  // The fixed answers go to both chunks, so the same records can arrive twice within this run and
  // must still end as one row each.
  EXPECT_EQ(rows(), "1/1/1/1");
  // The sample is from 08:00 UTC on 29 May and lies inside the two days before noon on 30 May.
  EXPECT_EQ(duck::getHrSamplesForRange(duck_.get(), end.addDays(-2), end, "oura").size(), 1u);
  EXPECT_FALSE(status.getLastSyncTimestamp(OuraIntegration()).has_value());  // the refused document
  EXPECT_EQ(server.requestsTo("/api/oura/proxy/v2/usercollection/daily_activity").size(), 2u);  // one per chunk
  run(end.addDays(-3), end);
  EXPECT_EQ(rows(), "1/1/1/1");
}

TEST(OuraErrorNotice, OnlyTheCodesTheUserMustActOnShowIt) {
  QWidget window;
  window.resize(900, 700);
  window.show();
  auto* toaster = ui::VadavuvToaster::install(&window);
  struct Case {
    const char* code;
    bool shown;
  };
  for (const Case& c : {Case{"integrationNotActive", true}, Case{"integrationTokenExpired", true},
                        Case{"integrationForbidden", true}, Case{"integrationUnauthorized", false},
                        Case{"providerApiError", false}}) {
    // Clears the toast of the case before; otherwise integrationUnauthorized, which must show
    // nothing, would find the one left by integrationForbidden.
    toaster->hideToast();
    // The return value tells whether a notice was shown, and the toast read from the window below
    // has to agree with it.
    EXPECT_EQ(ui::components::handleOuraError(&window, c.code, http::getUserFriendlyMessage(c.code, "Oura")), c.shown)
        << c.code;
    const auto toast = test::shownToast(&window);
    EXPECT_EQ(toast.has_value(), c.shown) << c.code;
    // A failed EXPECT does not stop the test, so the toast is checked again before it is
    // dereferenced.
    if (c.shown && toast) {
      EXPECT_EQ(toast->title, "Oura Sync Error");
      EXPECT_EQ(toast->message, http::getUserFriendlyMessage(c.code, "Oura"));
    }
  }
  EXPECT_EQ(toaster->durationMs(), ui::VadavuvToaster::kDefaultDurationMs);
}

}  // namespace
}  // namespace vadavuv::integrations
