/*
 * Runs the Oura, Polar and Garmin stress steps against a fake HTTP server and a test database,
 * then compares the counts they return with the rows they leave. A test first sets the answer for
 * a path, then runs a step, then reads the tables with SQL. Setting a path again replaces its
 * earlier answer, which is how a later run sees new data. The merge of the two Oura lists is also
 * tested alone, without server or database.
 */
#include <gtest/gtest.h>

#include "features/stress/sync/stress_sync.h"
#include "http/api_error.h"
#include "support/provider_sync_fixture.h"

namespace vadavuv::stress {
namespace {

using test::FakeHttpResponse;

const char* kResiliencePath = "/api/oura/proxy/v2/usercollection/daily_resilience";
const char* kOuraStressPath = "/api/oura/proxy/v2/usercollection/daily_stress";
const char* kCardioPath = "/api/polar/proxy/v3/users/cardio-load/date";

class StressSyncTest : public test::ProviderSyncTest {
 protected:
  // Builds the step afresh and runs it at once for 1 to 3 May 2024, so the days the Oura tests
  // serve lie in that range.
  SyncStepResult ouraRange() {
    return syncOuraStressForRange(*backend_, saveOuraStressEntityJson(*db_, *devices_),
                                  [this](const http::ApiError& e) { notices.push_back(e.errorCode()); })(
        QDate(2024, 5, 1).startOfDay(), QDate(2024, 5, 3).startOfDay());
  }
  // Codes add up over runs, so a test that checks one run's codes clears the list first.
  std::vector<QString> notices;
};

TEST(OuraStressMerge, DaysInOrderStressEntriesWin) {
  const Json resilience = Json::array({{{"id", "r1"}, {"day", "2024-05-01"}, {"level", "solid"}},
                                       {{"id", "r2"}, {"day", "2024-05-02"}, {"level", "strong"}}});
  const Json stress = Json::array({{{"id", "s2"}, {"day", "2024-05-02"}, {"stress_high", 3600}},
                                   {{"id", "s3"}, {"day", "2024-05-03"}, {"stress_high", 1800}}});
  const auto days = mergeOuraStressDays(resilience, stress);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0]["id"], "r1");
  EXPECT_EQ(days[1]["id"], "s2");
  // The two 2 May entries merge key by key: id s2 overwrites r2, while level, which the stress
  // entry lacks, stays "strong".
  EXPECT_EQ(days[1]["level"], "strong");
  EXPECT_EQ(days[1]["stress_high"], 3600);
  EXPECT_EQ(days[2]["day"], "2024-05-03");
}

TEST_F(StressSyncTest, OuraDaysSavedOnceEachTheResilienceRowIsReplacedByTheStressRow) {
  serveJson(kResiliencePath, 200, Json{{"data", Json::array({{{"id", "r1"}, {"day", "2024-05-01"}, {"level", "solid"}},
                                                             {{"id", "r2"}, {"day", "2024-05-02"}}})}});
  serveJson(kOuraStressPath, 200, Json{{"data", Json::array({{{"day", "2024-05-03"}}})}});  // no id: refused
  SyncStepResult r = ouraRange();
  EXPECT_EQ(r.saved, 2);
  EXPECT_EQ(r.failed, 1);
  // Numbers absent from the answer are stored as 0.0, not NULL: in SQLite one NULL operand would
  // turn the whole || chain into NULL.
  EXPECT_EQ(text("SELECT level || '/' || stress || '/' || contributor_sleep_recovery FROM oura_stress_entities WHERE id = 'r1'"),
            "solid/0.0/0.0");
  // Later Oura has the day's stress document too: one row for the day, under the stress id.
  serveJson(kOuraStressPath, 200,
            Json{{"data", Json::array({{{"id", "s2"}, {"day", "2024-05-02"}, {"contributors", {{"stress", 55}}}}})}});
  // 2 May now merges under s2, so the r2 row of the first run has to go or the day would stand
  // twice.
  r = ouraRange();
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(text("SELECT group_concat(id) FROM (SELECT id FROM oura_stress_entities ORDER BY id)"), "r1,s2");
  EXPECT_EQ(text("SELECT stress FROM oura_stress_entities WHERE id = 's2'"), "55");
  ouraRange();
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_stress_entities"), 2);
}

// The code is the failed answer's: the resilience one's when it failed, else the stress one's.
TEST_F(StressSyncTest, OuraFailuresTakeTheFailedAnswersStatus) {
  struct Case {
    int resilience;
    int stress;
    const char* code;
  };
  // In the last case both answers fail and the resilience one decides: 404 gives resourceNotFound
  // although stress said 401.
  for (const Case& c : {Case{200, 401, "integrationUnauthorized"}, Case{200, 429, "rateLimitExceeded"},
                        Case{403, 200, "integrationForbidden"}, Case{404, 401, "resourceNotFound"}}) {
    // The body holds a readable day even under a failing status, so the failure has to come from
    // the status.
    serveJson(kResiliencePath, c.resilience, Json{{"data", Json::array({{{"id", "r1"}, {"day", "2024-05-01"}}})}});
    serveJson(kOuraStressPath, c.stress, Json{{"data", Json::array()}});
    notices.clear();
    const SyncStepResult r = ouraRange();
    EXPECT_EQ(r.fetchFailure, http::getUserFriendlyMessage(c.code, "Oura")) << c.code;
    EXPECT_EQ(notices, std::vector<QString>{c.code});
  }
  // The resilience answer's own code comes before its status's.
  serveJson(kResiliencePath, 403, Json{{"errorCode", "integrationNotActive"}, {"message", "x"}});
  notices.clear();
  EXPECT_EQ(ouraRange().fetchFailure, http::getUserFriendlyMessage("integrationNotActive", "Oura"));
  EXPECT_EQ(notices, std::vector<QString>{"integrationNotActive"});
  // A resilience answer without "data" is an empty success, even when stress has days.
  serveJson(kResiliencePath, 200, Json::object());
  serveJson(kOuraStressPath, 200, Json{{"data", Json::array({{{"id", "s1"}, {"day", "2024-05-01"}}})}});
  EXPECT_TRUE(ouraRange().ok());
  // The zero also covers the runs above: r1 came with a 200 beside a stress answer of 401 or 429
  // and was not stored.
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_stress_entities"), 0);
}

TEST_F(StressSyncTest, PolarCardioLoadWindowLevelsAndAFailedFetchEndsTheStep) {
  // The answer depends on the start date asked for, so the two requests can be told apart whatever
  // their order.
  server_.route(kCardioPath, [](const test::FakeHttpRequest& r) {
    Json days = Json::array();
    if (r.path.contains("from=2024-04-22")) {
      days.push_back({{"date", "2024-04-22"},
                      {"cardio_load", 41.5},
                      {"cardio_load_level", {{"very_low", 1}, {"very_high", 9}, {"high", 4}}}});
    } else {
      days.push_back({{"date", "2024-04-23"}, {"cardio_load_status", "MAINTAINING"}, {"cardio_load_level", {{"very-high", 7}}}});
      days.push_back(Json::array());  // not an object: refused and counted
    }
    return FakeHttpResponse{200, QByteArray::fromStdString(days.dump())};
  });
  // The clock is passed in and fixed at noon on 1 June 2024, so the requests do not depend on the
  // day the test runs.
  const auto sync = syncPolarCardioLoadForRange(*backend_, savePolarCardioLoadEntityJson(*db_),
                                                [] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
  const SyncStepResult r = sync(QDate(2024, 4, 22).startOfDay(), QDate(2024, 5, 20).startOfDay(), *devices_);
  const auto asked = server_.requestsTo(kCardioPath);
  ASSERT_EQ(asked.size(), 2u);  // before the 28-day window: the second day on, then the first day
  EXPECT_TRUE(asked[0].path.endsWith("from=2024-04-23&to=2024-05-20"));
  EXPECT_TRUE(asked[1].path.endsWith("from=2024-04-22&to=2024-04-23"));
  EXPECT_EQ(r.saved, 2);
  EXPECT_EQ(r.failed, 1);
  // The missing status is an empty string before the first slash. "very_high": 9 leaves 0.0 in
  // very_high_level, whereas the hyphenated "very-high": 7 of the next day is stored as 7.
  EXPECT_EQ(text("SELECT cardio_load_status || '/' || very_low_level || '/' || high_level || '/' || very_high_level "
                 "FROM polar_cardio_load_entities WHERE id = '2024-04-22T00:00:00.000_polar'"),
            "/1.0/4.0/0.0");
  EXPECT_EQ(text("SELECT very_high_level FROM polar_cardio_load_entities WHERE id = '2024-04-23T00:00:00.000_polar'"), "7");

  serveJson(kCardioPath, 404, Json::object());
  // Unlike the Oura step, which reports a failed fetch in its result, this one throws.
  EXPECT_THROW(sync(QDate(2024, 5, 20).startOfDay(), QDate(2024, 5, 30).startOfDay(), *devices_), std::runtime_error);
}

TEST_F(StressSyncTest, GarminStressFilesReplaceTheirRowsAndABadFileIsSkipped) {
  // The start is 21:00 UTC on 2 May; with the offset of 10800 s (3 h) it is local midnight on 3
  // May, the calendarDate.
  serveJson("/api/garmin/data/stress-1.json", 200,
            Json{{"summaryId", "g1"}, {"calendarDate", "2024-05-03"}, {"startTimeInSeconds", 1714683600},
                 {"startTimeOffsetInSeconds", 10800}, {"timeOffsetStressLevelValues", {{"0", 20}, {"180", 80}}}});
  // An array where an object is expected counts as the one failure and does not keep the third
  // file from being saved.
  serveJson("/api/garmin/data/stress-2.json", 200, Json::array({1, 2}));
  serveJson("/api/garmin/data/stress-3.json", 200,
            Json{{"summaryId", "g3"}, {"calendarDate", "2024-05-02"}, {"startTimeInSeconds", 1714597200},
                 {"startTimeOffsetInSeconds", 10800}});
  const std::vector<QString> files{"stress-1.json", "stress-2.json", "stress-3.json"};
  for (int run = 0; run < 2; ++run) {
    // The second run reports 2 saved again, because a known id is written over rather than
    // skipped; the row count below stays at 2.
    const SyncStepResult r = syncGarminStressData(*backend_, *db_, *devices_, files);
    EXPECT_EQ(r.saved, 2);
    EXPECT_EQ(r.failed, 1);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_stress_entities"), 2);
  // The absent body battery map is stored as the JSON text null, not as an SQL NULL.
  EXPECT_EQ(text("SELECT time_offset_stress_level_values || '|' || time_offset_body_battery_values FROM "
                 "garmin_stress_entities WHERE id = 'g1'"),
            R"({"0":20,"180":80}|null)");
  // The start is kept in UTC seconds as sent, without the offset added. count() serves here to
  // read one integer.
  EXPECT_EQ(count("SELECT start_time FROM garmin_stress_entities WHERE id = 'g3'"), 1714597200);
}

}  // namespace
}  // namespace vadavuv::stress
