/*
 * Runs the Polar, Oura and Garmin activity and heart rate syncs against a fake HTTP server and
 * checks both stores they write to: the app's database for day rows and the analytical store for
 * samples. A test serves an answer on a route, runs a sync, then compares the returned counts with
 * what was stored. Many tests run the same sync again, since a rerun must neither duplicate nor
 * change rows. Polar's heart rate figures are written onto an existing day row, so the activity
 * sync has to come before them.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "data/duckdb/activity/activity_samples.h"
#include "data/duckdb/hr/hr_samples.h"
#include "features/activity/data/polar_activity_table.h"
#include "features/activity/sync/continuous_hr_sync.h"
#include "features/activity/sync/daily_activity_sync.h"
#include "features/activity/sync/polar_activity_sync.h"
#include "http/api_error.h"
#include "support/failing_sample_store.h"
#include "support/provider_sync_fixture.h"
#include "utils/provider_json_values.h"

namespace vadavuv::activity {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;

const char* kActivitiesPath = "/api/polar/proxy/v3/users/activities";
const char* kHr247Path = "/api/polar/proxy/v3/users/continuous-heart-rate";

// One day as the activities route sends it. Only the day's total follows the steps argument; the
// two samples are always 40 at 10:00 and 55 at 10:01, which is why tests expect two step samples
// per day whatever the total.
Json polarDay(const std::string& date, const std::string& created, int steps) {
  return Json{{"date", date},       {"created", created},           {"duration", "PT3H10M"},
              {"calories", 2400},   {"active-calories", 600},       {"active-steps", steps},
              {"average-met-minutes", 1.9},
              {"samples", {{"steps", {{"samples", Json::array({{{"timestamp", date + "T10:00:00"}, {"steps", 40}},
                                                               {{"timestamp", date + "T10:01:00"}, {"steps", 55}}})}}}}}};
}

TEST(PolarActivityNormalise, StartTimeZonesAndOlderKeyNames) {
  // Deliberately out of time order. A zone lasts until the next sample, so the samples must be
  // sorted before durations are taken: LIGHT runs from 10:00 to 10:05, which is the 300 seconds
  // expected below.
  const Json zones = Json::array({{{"timestamp", "2024-05-03T10:20:00"}, {"zone", "high"}},
                                  {{"timestamp", "2024-05-03T10:00:00"}, {"zone", "LIGHT"}},
                                  {{"timestamp", "2024-05-03T10:05:00"}, {"zone", "VIGOROUS"}}});
  // Uses the underscore key names and gives no date, created or id, so the normaliser has to
  // derive them. The end time closes the last zone, from 10:20 to 10:30.
  Json r = normalizePolarActivity(Json{{"start_time", "2024-05-03T07:00:00"},
                                       {"end_time", "2024-05-03T10:30:00"},
                                       {"steps", 9000},
                                       {"active_calories", 500},
                                       {"samples", {{"activity_zones", {{"samples", zones}}}}}});
  // Without a date of its own the day comes from the start time, and so does created.
  EXPECT_EQ(r["date"], "2024-05-03");
  EXPECT_EQ(r["created"], "2024-05-03T07:00:00");
  // The id is the date's digits read as a number, so any answer for the same day gets the same id.
  EXPECT_EQ(r["id"], 20240503);
  EXPECT_EQ(r["active-steps"], 9000);
  EXPECT_EQ(r["active-calories"], 500);
  EXPECT_EQ(r["light-activity-time-seconds"], 300);
  EXPECT_EQ(r["high-activity-time-seconds"], 1500);  // VIGOROUS 900 + HIGH 600
  ASSERT_EQ(r["zone_samples"]["samples"].size(), 3u);
  EXPECT_EQ(r["zone_samples"]["samples"][0]["time"], "2024-05-03T10:00:00");  // time order

  // Without an end the last sample counts nothing; no zone is sedentary; NON_WEAR is index 0.
  Json open = normalizePolarActivity(Json{
      {"date", "2024-05-03"},
      {"samples",
       {{"activity_zones",
         {{"samples", Json::array({{{"timestamp", "2024-05-03T10:00:00"}},
                                   {{"timestamp", "2024-05-03T10:10:00"}, {"zone", "NON_WEAR"}},
                                   {{"timestamp", "2024-05-03T10:30:00"}, {"zone", "HIGH"}}})}}}}}});
  // The sample at 10:00 has no zone and lasts until 10:10, hence 600 sedentary seconds. NON_WEAR
  // then runs to 10:30, 1200 seconds, and HIGH has nothing after it to measure against, so it
  // stays 0.
  EXPECT_EQ(open["sedentary-time-seconds"], 600);
  EXPECT_EQ(open["non-wear-time-seconds"], 1200);
  EXPECT_EQ(open["high-activity-time-seconds"], 0);
  // Samples are joined by commas and their fields by semicolons. This takes the second sample and
  // drops its first field, leaving zone index 0 and its 1200 seconds.
  EXPECT_EQ(polarZoneSamplesText(open).section(QLatin1Char(','), 1, 1).section(QLatin1Char(';'), 1), "0;1200");
}

class PolarActivitySyncTest : public test::ProviderSyncTest {
 protected:
  // Builds the sync anew and runs it over 1 to 3 May, so a second call is a full rerun against
  // whatever the route serves by then.
  SyncStepResult runChunk() {
    return syncPolarActivityForRange(*backend_, savePolarActivitySummaryJson(*db_), duck_.get())(
        QDateTime(QDate(2024, 5, 1), QTime()), QDateTime(QDate(2024, 5, 3), QTime()), *devices_);
  }
  // Reads the step samples back from the analytical store, apart from the day row's own step total
  // in the app's database.
  std::map<QDateTime, int> stepsOf(const QDate& day) {
    return duck::getMultipleActivitySamplesFromDuckDB(*duck_, {day}, QStringLiteral("polar"))[day].stepSamples;
  }
};

TEST_F(PolarActivitySyncTest, OneRowPerDayLatestCreatedWinsBadDayCountedRerunChangesNothing) {
  // A day without calories cannot be stored. It must be counted as failed without stopping the
  // days around it.
  Json broken = polarDay("2024-05-02", "2024-05-02T23:00:00", 1);
  broken.erase("calories");
  serveJson(kActivitiesPath, 200,
            Json{{"activities", Json::array({polarDay("2024-05-01", "2024-05-01T22:00:00", 7000),
                                             polarDay("2024-05-01", "2024-05-01T23:00:00", 8000),
                                             polarDay("2024-05-01", "2024-05-01T23:00:00", 9999), broken,
                                             polarDay("2024-05-03", "2024-05-03T21:00:00", 5000)})}});
  // 1 May is sent three times. The later created time beats 7000, and of the two created at 23:00
  // the first one sent is kept, so 8000 wins over 9999. Saved counts days, not items: 1 and 3 May
  // make 2.
  const SyncStepResult first = runChunk();
  EXPECT_EQ(first.saved, 2);
  EXPECT_EQ(first.failed, 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM polar_activity_summary"), 2);
  EXPECT_EQ(count("SELECT active_steps FROM polar_activity_summary WHERE id = 20240501"), 8000);
  // The 1.9 that was sent is cut to a whole number, not rounded to 2.
  EXPECT_EQ(count("SELECT average_met_minutes FROM polar_activity_summary WHERE id = 20240501"), 1);
  // The answer names no device, and the row is still linked to one: a placeholder product that the
  // join can find.
  EXPECT_EQ(text("SELECT p.product FROM polar_activity_summary a JOIN devices p ON p.id = a.device_id"),
            "Unknown Polar Device");
  const auto steps = stepsOf(QDate(2024, 5, 1));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps.at(QDateTime(QDate(2024, 5, 1), QTime(10, 1))), 55);
  // The fake server records the path with its query. The zones have to be asked for explicitly,
  // and from is the chunk's first day.
  const QUrlQuery query(QUrl(server_.requestsTo(kActivitiesPath).front().path).query());
  EXPECT_EQ(query.queryItemValue("from"), "2024-05-01");
  EXPECT_EQ(query.queryItemValue("activity_zones"), "true");

  // Id, steps and created of each row in one string, so a rerun that rewrote a day with other
  // values would show. The rerun still reports 2 saved although nothing changes.
  const QString before = text("SELECT group_concat(id || ':' || active_steps || ':' || created) FROM polar_activity_summary");
  EXPECT_EQ(runChunk().saved, 2);
  EXPECT_EQ(text("SELECT group_concat(id || ':' || active_steps || ':' || created) FROM polar_activity_summary"), before);
}

TEST_F(PolarActivitySyncTest, SamplesThatFailToStoreFailTheirDaysAndARerunStoresThem) {
  serveJson(kActivitiesPath, 200,
            Json::array({polarDay("2024-05-01", "2024-05-01T23:00:00", 8000), polarDay("2024-05-02", "2024-05-02T21:00:00", 5000)}));
  // The analytical write fails after the day's row is written, as a full disk would.
  const auto putBack = vadavuv::testing::takeSampleTableAway(*duck_, QStringLiteral("activity_samples"));
  const SyncStepResult failing = runChunk();
  // A day counts as saved only when its samples are stored too. Both rows exist by now, yet both
  // days are reported as failed so that the caller knows to run them again.
  EXPECT_EQ(failing.saved, 0);
  EXPECT_EQ(failing.failed, 2);
  EXPECT_FALSE(failing.ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM polar_activity_summary"), 2);  // the rows stay

  putBack();
  // The rows already hold the same created time as the answer. The rerun must not skip such days,
  // or their samples would stay missing.
  const SyncStepResult rerun = runChunk();
  EXPECT_EQ(rerun.saved, 2);
  EXPECT_EQ(rerun.failed, 0);
  EXPECT_EQ(stepsOf(QDate(2024, 5, 1)).size(), 2u);
  EXPECT_EQ(stepsOf(QDate(2024, 5, 2)).size(), 2u);

  const QString rows = text("SELECT group_concat(id || ':' || active_steps || ':' || created) FROM polar_activity_summary");
  const auto steps = stepsOf(QDate(2024, 5, 2));
  EXPECT_TRUE(runChunk().ok());
  EXPECT_EQ(text("SELECT group_concat(id || ':' || active_steps || ':' || created) FROM polar_activity_summary"), rows);
  EXPECT_EQ(stepsOf(QDate(2024, 5, 2)), steps);
  // Two days with two samples each. After two successful runs the count is still 4, so a rerun
  // replaces a day's samples instead of adding to them.
  EXPECT_EQ(duck_->getConnection()->query(QStringLiteral("SELECT COUNT(*) FROM activity_samples")).rows.front().front(),
            duck::DuckValue{int64_t{4}});
}

TEST_F(PolarActivitySyncTest, NewerStoredDayStaysWhileAnOlderExportRowIsReplaced) {
  // An export's row of 1 May (its own id, created at import) and a later-created one of 3 May.
  for (const auto& [id, day, created] : {std::tuple{1714510800000LL, QDate(2024, 5, 1), QDateTime(QDate(2024, 5, 1), QTime(1, 0))},
                                        std::tuple{1714683600000LL, QDate(2024, 5, 3), QDateTime(QDate(2024, 6, 1), QTime())}}) {
    PolarActivitySummaryCompanion c;
    c.id = id;
    c.date = day.startOfDay();
    // This time decides which row wins. 01:00 on 1 May is older than the fetched 23:00, so that
    // row is replaced; 1 June is newer than the fetched 3 May, so that row keeps its single step.
    c.created = created;
    c.calories = 1;
    c.activeCalories = 1;
    c.duration = QStringLiteral("PT1S");
    c.activeSteps = 1;
    c.stepSamples = QString();
    c.zoneSamples = QString();
    db_->insert(c);
  }
  serveJson(kActivitiesPath, 200,
            Json::array({polarDay("2024-05-01", "2024-05-01T23:00:00", 8000), polarDay("2024-05-03", "2024-05-03T21:00:00", 5000)}));
  EXPECT_TRUE(runChunk().ok());
  // The stored ids are not the date numbers a fetch would use, so the count stays at 2 only if a
  // fetched day is matched to its stored row by date.
  EXPECT_EQ(count("SELECT COUNT(*) FROM polar_activity_summary"), 2);
  EXPECT_EQ(count("SELECT active_steps FROM polar_activity_summary WHERE date = ?", {db::DateTime::toSql(QDate(2024, 5, 1).startOfDay())}), 8000);
  EXPECT_EQ(count("SELECT active_steps FROM polar_activity_summary WHERE date = ?", {db::DateTime::toSql(QDate(2024, 5, 3).startOfDay())}), 1);
  EXPECT_EQ(stepsOf(QDate(2024, 5, 3)).size(), 2u);  // the samples still follow the fetch
}

TEST_F(PolarActivitySyncTest, FetchFailuresAreReportedAndSaveNothing) {
  // A null failure stands for an answer that is no error. Status 204 is that case: nothing to save
  // and nothing to report.
  struct Case {
    FakeHttpResponse answer;
    const char* failure;
  };
  // The body matters as well as the status. A 503 whose body is not JSON reads as an unavailable
  // service, while a 503 with a JSON object that carries no code gets the general message.
  for (const Case& c : {Case{{204, {}}, nullptr}, Case{{404, "{}"}, "Failed to fetch activities: 404"},
                        Case{{200, R"({"data": 1})"}, "Invalid API response structure"},
                        Case{{503, "not json"}, "The Polar service is temporarily unavailable. Please try again."},
                        Case{{503, "{}"}, "An unexpected error occurred. Please try again later."}}) {
    server_.route(kActivitiesPath, c.answer);
    const SyncStepResult r = runChunk();
    // An absent failure and a null expectation both become empty text here, which Qt compares as
    // equal.
    EXPECT_EQ(r.fetchFailure.value_or(QString()), QString::fromLatin1(c.failure ? c.failure : "")) << c.answer.status;
    EXPECT_EQ(r.saved, 0);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM polar_activity_summary"), 0);
}

TEST_F(PolarActivitySyncTest, Hr247SamplesAndTheDaysFiguresFromTheChunksFirstDay) {
  serveJson(kActivitiesPath, 200, Json::array({polarDay("2024-05-03", "2024-05-03T21:00:00", 5000)}));
  // Stores the row of 3 May first, as the heart rate sync below sets its averages on that row.
  runChunk();
  // The readings of 0 must stay out of the day's figures: (55 + 61 + 70) / 3 = 62, with 55 as the
  // lowest instead of 0. 2 May has only a zero reading and no activity row.
  serveJson(kHr247Path, 200,
            Json{{"heart_rates",
                  Json::array({{{"date", "2024-05-03"},
                                {"heart_rate_samples", Json::array({{{"sample_time", "07:05:09"}, {"heart_rate", 55}},
                                                                    {{"sample_time", "07:06:00"}, {"heart_rate", 0}},
                                                                    {{"sample_time", "07:07:00"}, {"heart_rate", 61}},
                                                                    {{"sample_time", "07:08:00"}, {"heart_rate", 70}}})}},
                               {{"date", "2024-05-02"},
                                {"heart_rate_samples", Json::array({{{"sample_time", "08:00:00"}, {"heart_rate", 0}}})}}})}});
  const auto sync = syncPolarHr247ForRange(*backend_, saveContinuousHrData(duck_.get()), setPolarHrDataAverages(*db_));
  // The range starts weeks before the days in the answer, to check that the request carries the
  // chunk's own first and last day.
  const SyncStepResult r = sync(QDateTime(QDate(2024, 4, 5), QTime()), QDateTime(QDate(2024, 5, 3), QTime()));
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(server_.requestsTo(kHr247Path).back().path, QString(kHr247Path) + "?from=2024-04-05&to=2024-05-03");
  EXPECT_EQ(text("SELECT average_heart_rate || '/' || max_heart_rate || '/' || min_heart_rate FROM polar_activity_summary"),
            "62/70/55");
  const auto rows = duck::getHrSamplesForRange(duck_.get(), QDate(2024, 5, 2).startOfDay(), QDate(2024, 5, 4).startOfDay(),
                                               QStringLiteral("polar"));
  ASSERT_EQ(rows.size(), 5u);  // zeros are kept as samples
  // Rows come in time order. The single reading of 2 May is first, so index 1 is the earliest of 3
  // May.
  EXPECT_EQ(rows[1].timestamp, QDateTime(QDate(2024, 5, 3), QTime(7, 5, 9)));

  // A malformed day saves nothing of the chunk; an answer without the list ends the run.
  serveJson(kHr247Path, 200,
            Json{{"heart_rates", Json::array({{{"date", "2024-05-04"},
                                               {"heart_rate_samples", Json::array({{{"sample_time", "7:05"}, {"heart_rate", 50}}})}}})}});
  // The time "7:05" lacks the two-digit hour and the seconds of the other samples. It is counted
  // as a failure and not thrown.
  EXPECT_EQ(sync(QDate(2024, 5, 4).startOfDay(), QDate(2024, 5, 4).startOfDay()).failed, 1);
  serveJson(kHr247Path, 200, Json::object());
  // An answer without the heart_rates list is thrown instead of being returned as a step result,
  // so a caller must be ready for both.
  EXPECT_THROW(sync(QDate(2024, 5, 4).startOfDay(), QDate(2024, 5, 4).startOfDay()), std::runtime_error);
  // Neither of the two bad answers may have left a sample on 4 May.
  EXPECT_EQ(duck::getHrSamplesForRange(duck_.get(), QDate(2024, 5, 4).startOfDay(), QDate(2024, 5, 5).startOfDay(),
                                       QStringLiteral("polar"))
                .size(),
            0u);
}

TEST_F(PolarActivitySyncTest, OuraHeartRateByUtcDayAndItsFailures) {
  const std::vector<Json> samples = {Json{{"timestamp", "2024-05-03T22:30:00+00:00"}, {"bpm", 50}},
                                     Json{{"timestamp", "2024-05-03T23:30:00+00:00"}, {"bpm", 52}},
                                     Json{{"timestamp", "2024-05-04T00:10:00+00:00"}, {"bpm", 54}}};
  const auto records = convertOuraHrDataToContinuousHrData(samples);
  ASSERT_EQ(records.size(), 2u);  // all three fall on 4 May in Helsinki, yet on two UTC days
  EXPECT_EQ(records[0].date, QDate(2024, 5, 3));
  // 22:30 and 23:30 UTC belong to 3 May; the reading at 00:10 starts the second record.
  EXPECT_EQ(records[0].data.size(), 2u);
  // One unreadable timestamp fails the whole conversion; the sample is not skipped.
  EXPECT_THROW(convertOuraHrDataToContinuousHrData({Json{{"timestamp", "x"}, {"bpm", 1}}}), JsonValueError);

  const QString path = "/api/oura/proxy/v2/usercollection/heartrate";
  std::vector<QString> notices;
  // The callback receives the error behind a failed fetch. Its codes are collected here so that
  // their order can be checked at the end.
  const auto sync = syncOuraContinuousHrForRange(*backend_, saveContinuousHrData(duck_.get()),
                                                 [&](const http::ApiError& e) { notices.push_back(e.errorCode()); });
  serveJson(path, 200, Json{{"data", samples}});
  // Saved counts day records, so three readings over two UTC days give 2.
  EXPECT_EQ(sync(QDateTime(QDate(2024, 5, 3), QTime(14, 30)), QDate(2024, 5, 5).startOfDay()).saved, 2);
  // The sync was started from 14:30, but the request goes back to midnight, so the first day is
  // fetched whole.
  EXPECT_TRUE(server_.requestsTo(path).back().path.contains("start_datetime=2024-05-03T00:00:00&"));
  serveJson(path, 401, Json::object());
  EXPECT_EQ(sync(QDate(2024, 5, 3).startOfDay(), QDate(2024, 5, 5).startOfDay()).fetchFailure,
            "Your Oura connection has expired. Please reconnect.");
  // The status alone says only that the server failed. The code in the body marks an expired
  // connection, and the callback must still hear of it.
  serveJson(path, 500, Json{{"errorCode", "integrationTokenExpired"}});
  EXPECT_TRUE(sync(QDate(2024, 5, 3).startOfDay(), QDate(2024, 5, 5).startOfDay()).fetchFailure);
  // A refused answer's own code comes before its status's.
  serveJson(path, 403, Json{{"errorCode", "integrationNotActive"}});
  EXPECT_EQ(sync(QDate(2024, 5, 3).startOfDay(), QDate(2024, 5, 5).startOfDay()).fetchFailure,
            "Please connect your Oura account first");
  // One notice per failed call, in call order. The 401 came without a code and gets one from its
  // status; the first, successful call adds none.
  EXPECT_EQ(notices, (std::vector<QString>{"integrationUnauthorized", "integrationTokenExpired", "integrationNotActive"}));
}

// A complete daily document that the sync accepts, so a test can remove a single key and know that
// its absence caused the refusal. The score is null on purpose, to show how a missing score is
// stored.
Json ouraActivityDocument(const std::string& id, const std::string& day) {
  Json d{{"id", id}, {"day", day}, {"average_met_minutes", 3}, {"score", nullptr}, {"contributors", Json::object()}};
  for (const char* key : {"active_calories", "total_calories", "target_calories", "steps", "equivalent_walking_distance",
                          "target_meters", "meters_to_target", "high_activity_met_minutes", "high_activity_time",
                          "medium_activity_met_minutes", "medium_activity_time", "low_activity_met_minutes",
                          "low_activity_time", "sedentary_met_minutes", "sedentary_time", "resting_time", "non_wear_time",
                          "inactivity_alerts"}) {
    d[key] = 100;
  }
  return d;
}

TEST_F(PolarActivitySyncTest, OuraDocumentsAsSentRefusedOneCountedSamplesStored) {
  Json withMet = ouraActivityDocument("a1", "2024-05-03");
  // Three MET items starting at 04:00 with a +03:00 offset, which is the local time the first
  // stored sample is compared with.
  withMet["met"] = {{"interval", 60.0}, {"items", Json::array({1.2, 0.9, 3})}, {"timestamp", "2024-05-03T04:00:00+03:00"}};
  withMet["class_5_min"] = "0123";
  Json noContributors = ouraActivityDocument("a2", "2024-05-02");
  // The contributors object is required even though it may be empty. Without it the document is
  // refused and counted, and the other two are still saved.
  noContributors.erase("contributors");
  serveJson("/api/oura/proxy/v2/usercollection/daily_activity", 200,
            Json{{"data", Json::array({withMet, noContributors, ouraActivityDocument("a3", "2024-05-01")})}});
  const ActivityStores stores{*db_, duck_.get()};
  const auto from = QDate(2024, 5, 1).startOfDay();
  const auto to = QDate(2024, 5, 3).startOfDay();
  SyncStepResult r = syncOuraActivitySummaries(*backend_, stores, from, to, *devices_);
  EXPECT_EQ(r.saved, 2);
  EXPECT_EQ(r.failed, 1);
  // The integer 3 is kept in a real column and reads back as 3.0, and the null score is stored as
  // 0.
  EXPECT_EQ(text("SELECT average_met_minutes || '/' || score FROM oura_activity_summary WHERE id = 'a1'"), "3.0/0");
  const auto day = duck::getMultipleActivitySamplesFromDuckDB(*duck_, {QDate(2024, 5, 3)}, QStringLiteral("oura"))[QDate(2024, 5, 3)];
  EXPECT_EQ(day.metSamples.size(), 3u);
  EXPECT_EQ(day.metSamples.begin()->first, QDateTime(QDate(2024, 5, 3), QTime(4, 0)));
  r = syncOuraActivitySummaries(*backend_, stores, from, to, *devices_);
  // The second run finds both documents stored and updates them, so no row is added.
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_activity_summary"), 2);

  // A 403 without a code is read as missing permissions. With integrationNotActive in the body, as
  // served next, the code decides and the message asks for a connection instead.
  serveJson("/api/oura/proxy/v2/usercollection/daily_activity", 403, Json::object());
  EXPECT_EQ(syncOuraActivitySummaries(*backend_, stores, from, to, *devices_).fetchFailure,
            "You need to grant additional permissions for Oura");
  serveJson("/api/oura/proxy/v2/usercollection/daily_activity", 403, Json{{"errorCode", "integrationNotActive"}});
  EXPECT_EQ(syncOuraActivitySummaries(*backend_, stores, from, to, *devices_).fetchFailure,
            "Please connect your Oura account first");
}

TEST_F(PolarActivitySyncTest, GarminDailyFilesOneFailingFileIsSkipped) {
  serveJson("/api/garmin/data/dailies-1.json", 200,
            Json{{"summaryId", "s1"}, {"calendarDate", "2024-05-03"}, {"steps", 9000}, {"deviceName", "unknown"},
                 {"startTimeInSeconds", 1714683600}, {"timeOffsetHeartRateSamples", {{"0", 60}, {"900", 64}}}});
  serveJson("/api/garmin/data/dailies-3.json", 200,
            Json{{"summaryId", "s3"}, {"calendarDate", "2024-05-02"}, {"deviceName", "Forerunner 965"}});
  const ActivityStores stores{*db_, duck_.get()};
  const std::vector<QString> files{"dailies-1.json", "dailies-2.json", "dailies-3.json"};
  GarminDailySyncResult r = syncGarminDailyActivities(*backend_, stores, *devices_, files);
  EXPECT_EQ(r.step.saved, 2);
  // The 404 is counted but does not end the loop: dailies-3, which comes after it, is stored.
  EXPECT_EQ(r.step.failed, 1);  // dailies-2 answers 404
  ASSERT_EQ(r.stored.size(), 2u);
  // This file sent neither heart rate samples nor a stress qualifier, so both were given defaults:
  // an empty JSON object as text, and "unknown".
  EXPECT_EQ(r.stored[1].timeOffsetHeartRateSamples, "{}");
  EXPECT_EQ(r.stored[1].stressQualifier, "unknown");
  // The device name sent was "unknown". It is not stored as a product but replaced by a general
  // one of type watch.
  EXPECT_EQ(text("SELECT d.product || '/' || d.device_type FROM garmin_daily_activity_entities g JOIN devices d "
                 "ON d.id = g.device_id WHERE g.summary_id = 's1'"),
            "Garmin Device/watch");
  // One sample for each of the two offsets in the file, 0 and 900.
  EXPECT_EQ(duck::getMultipleActivitySamplesFromDuckDB(*duck_, {QDate(2024, 5, 3)}, QStringLiteral("garmin"))[QDate(2024, 5, 3)]
                .hrSamples.size(),
            2u);
  r = syncGarminDailyActivities(*backend_, stores, *devices_, files);
  EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_daily_activity_entities"), 2);
}

TEST_F(PolarActivitySyncTest, AGarminDailyFileNested100000DeepIsRefusedAndTheOthersAreStored) {
  serveJson("/api/garmin/data/dailies-1.json", 200,
            Json{{"summaryId", "s1"}, {"calendarDate", "2024-05-03"}, {"deviceName", "Forerunner 965"}});
  // Written as raw text. Each bracket is closed, so the JSON is well formed and its depth is the
  // only ground for refusing it.
  server_.route("/api/garmin/data/dailies-deep.json",
                FakeHttpResponse{200, R"({"summaryId":"s2","calendarDate":"2024-05-02","timeOffsetHeartRateSamples":)" +
                                          QByteArray(100000, '[') + QByteArray(100000, ']') + "}"});
  const ActivityStores stores{*db_, duck_.get()};
  const GarminDailySyncResult r = syncGarminDailyActivities(*backend_, stores, *devices_, {"dailies-1.json", "dailies-deep.json"});
  EXPECT_EQ(r.step.saved, 1);
  // A refused file is listed by name and left out of the failed count, which keeps it apart from
  // files whose fetch failed.
  EXPECT_EQ(r.step.failed, 0);
  EXPECT_EQ(r.refused, std::vector<QString>{"dailies-deep.json"});
  EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_daily_activity_entities"), 1);
  EXPECT_EQ(text("SELECT summary_id FROM garmin_daily_activity_entities"), "s1");
}

// The daily-file loop ends when a request fails (a backend that does not answer would hold every
// further file as long) and when a stop is asked between files; a file that can never be stored
// is refused by name and the next one follows.
TEST_F(PolarActivitySyncTest, GarminDailyFilesEndOnAFailedFetchOrAStopAndRefuseWhatCanNeverBeStored) {
  const Json day{{"summaryId", "s1"}, {"calendarDate", "2024-05-03"}, {"steps", 9000}};
  // The failed count is for a fetch that went wrong, refused for a file that arrived but cannot be
  // stored. thirdAsked tells whether the loop went on to d-3 after the second file.
  struct Case {
    const char* name;
    test::FakeHttpResponse second;
    bool stopAfterFirst;
    int saved;
    int failed;
    std::vector<QString> refused;
    bool thirdAsked;
  };
  test::FakeHttpResponse dropped;
  dropped.dropConnection = true;
  const Case cases[] = {
      {"a dropped connection", dropped, false, 1, 1, {}, false},
      {"a stop between files", {200, "{}"}, true, 1, 0, {}, false},
      {"a file that is no JSON object", {200, "[1, 2]"}, false, 2, 0, {"d-2.json"}, true},
      {"a file with a value of the wrong kind", {200, R"({"summaryId": "s2", "calendarDate": "2024-05-02", "steps": "many"})"},
       false, 2, 0, {"d-2.json"}, true},
  };
  const ActivityStores stores{*db_, duck_.get()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serveJson("/api/garmin/data/d-1.json", 200, day);
    server_.route("/api/garmin/data/d-2.json", c.second);
    serveJson("/api/garmin/data/d-3.json", 200, Json{{"summaryId", "s3"}, {"calendarDate", "2024-05-01"}});
    // The server's request log runs on through the cases, so only the difference from this count
    // belongs to the current one.
    const std::size_t thirdBefore = server_.requestsTo("/api/garmin/data/d-3.json").size();
    int files = 0;
    // False on the first call and true from the second on: files goes from 0 to 1, and then 1 > 0
    // holds. The first file is therefore handled, and the loop ends before the second is fetched.
    const auto stop = [&] { return c.stopAfterFirst && files++ > 0; };
    const GarminDailySyncResult r =
        syncGarminDailyActivities(*backend_, stores, *devices_, {"d-1.json", "d-2.json", "d-3.json"}, stop);
    // Rows from earlier cases are still in the database. Saved counts the files written in this
    // run, so storing s1 again still counts.
    EXPECT_EQ(r.step.saved, c.saved);
    EXPECT_EQ(r.step.failed, c.failed);
    EXPECT_EQ(r.refused, c.refused);
    // Only the dropped connection sets a fetch failure. A requested stop and a refused file both
    // end without one.
    EXPECT_EQ(r.step.fetchFailure.has_value(), c.failed > 0);
    EXPECT_EQ(server_.requestsTo("/api/garmin/data/d-3.json").size() - thirdBefore, c.thirdAsked ? 1u : 0u);
  }
}

}  // namespace
}  // namespace vadavuv::activity
