/*
 * Runs the Oura fetch against a local fake server and the Oura save against the test's SQLite and
 * DuckDB stores, then checks what came back or was kept. A fetch asks for the nights, then for the
 * daily scores, and folds the two lists into one list of JSON records. A save turns such a record
 * into a row first and its heart-rate, HRV and phase series second, so a failure in the second
 * step has to undo the first. The tests therefore take a copy of row and samples before a failing
 * save and compare afterwards. Most start from one well-formed record and spoil a single field.
 */
#include "features/sleep/sync/oura_sleep_sync.h"

#include "features/sleep/data/oura_sleep_table.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/sync/sleep_night_batch.h"
#include "features/sleep/sync/sleep_rollback.h"
#include "http/api_error.h"
#include "support/event_driving.h"
#include "support/manual_http_timers.h"
#include "sync_fixture.h"

#include <QThread>

namespace vadavuv::sleep::testing {
namespace {

// Routes and requestsTo() are keyed by the bare path, while a recorded request's path still
// carries its query string.
const QString kOuraSleepPath = QStringLiteral("/api/oura/proxy/v2/usercollection/sleep");
const QString kOuraDailyPath = QStringLiteral("/api/oura/proxy/v2/usercollection/daily_sleep");

// A complete night that saves without error; tests override what they need. The series mix kinds
// on purpose: of the heart-rate items 255, 52, "48", null and "x", three become samples, but only
// 48 and 52 count for the row's extremes. The +03:00 offset makes 23:10 the instant 20:10 UTC,
// which later expectations rely on.
Json ouraRecord(const char* id, const char* day = "2024-05-04") {
  return Json{{"id", id},
              {"day", day},
              {"type", "long_sleep"},
              {"bedtime_start", "2024-05-03T23:10:00+03:00"},
              {"bedtime_end", "2024-05-04T07:00:00+03:00"},
              {"average_heart_rate", 52.5},
              {"average_hrv", 40},
              {"total_sleep_duration", 25200},
              {"time_in_bed", 28200},
              {"low_battery_alert", 1},
              {"sleep_phase_5_min", "1234"},
              {"readiness", {{"score", 80}, {"contributors", {{"hrv_balance", 70}}}}},
              {"heart_rate", {{"items", Json::array({255, 52, "48", nullptr, "x"})}}},
              {"heart_rate_start", "2024-05-03T23:10:00+03:00"},
              {"heart_rate_interval", 300},
              {"hrv", {{"items", Json::array({40, 38.9, "41"})}}},
              {"hrv_start", "2024-05-03T23:10:00+03:00"},
              {"hrv_interval", 300}};
}

class OuraSleepSyncTest : public SleepSyncTest {
 protected:
  // Reads the row back from SQLite by its stored id, which is the trimmed one; an absent row gives
  // an empty optional, so tests use it for existence checks too.
  std::optional<OuraSleep> row(const QString& id) { return db_->from<OuraSleep>().where("id", id).getSingleOrNull(); }
  // Grows with each reported error and is not reset by a fetch, so a test that fetches in a loop
  // has to clear it.
  std::vector<http::ApiError> reported;
  // The returned handler captures this fixture, so it must not be called after the test has ended.
  OuraErrorHandler handler() {
    return [this](const http::ApiError& e) { reported.push_back(e); };
  }
  // Local midnight in May 2024. The fetch uses only the date part, as the expected query string
  // shows.
  QDateTime day(int d) { return QDateTime(QDate(2024, 5, d), QTime(0, 0)); }
};

TEST_F(OuraSleepSyncTest, FetchMergesEachNightWithTheFirstDailyRecordOfItsDay) {
  // Nights "a" and "b" share 4 May and "c" is on 5 May, which covers a scored day with two nights
  // and a day without a score.
  serveJson(kOuraSleepPath, 200,
            {{"data", Json::array({ouraRecord("a"), ouraRecord("b"), ouraRecord("c", "2024-05-05")})}});
  // The record for 9 May matches no night and must not turn up in the result, hence three records
  // and not four.
  serveJson(kOuraDailyPath, 200,
            {{"data", Json::array({Json{{"id", "d1"}, {"day", "2024-05-04"}, {"score", 81}, {"contributors", {{"timing", 60}}}},
                                   Json{{"id", "d2"}, {"day", "2024-05-09"}, {"score", 10}}})},
             {"next_token", "ignored"}});
  const auto fetched = fetchOuraSleepForRange(*backend_, day(3), day(5), handler());
  ASSERT_TRUE(fetched.isSuccess());
  const auto& records = fetched.value();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["id"], "a");
  EXPECT_EQ(records[0]["sleep_score"], 81);
  EXPECT_EQ(records[0]["sleep_score_contributors"]["timing"], 60);
  // The day's score belongs to its first night only.
  EXPECT_TRUE(records[1]["sleep_score"].is_null());
  // Null and absent differ here: the second night of a scored day carries both keys with null,
  // whereas a night whose day has no daily record lacks the key altogether. The lookup is on a
  // const value, which needs the key to be present.
  EXPECT_TRUE(records[1]["sleep_score_contributors"].is_null());
  EXPECT_EQ(records[1]["id"], "b");
  EXPECT_FALSE(records[2].contains("sleep_score"));
  // Both ends of the range go out as plain dates, with the last day included as given.
  EXPECT_EQ(server_.requestsTo(kOuraSleepPath).at(0).path,
            kOuraSleepPath + QStringLiteral("?start_date=2024-05-03&end_date=2024-05-05"));
  EXPECT_EQ(server_.requestsTo(kOuraSleepPath).size(), 1u);  // no paging
  EXPECT_TRUE(reported.empty());
}

TEST_F(OuraSleepSyncTest, AFailedFetchReportsTheAnswerThatFailed) {
  struct Case {
    test::FakeHttpResponse sleep;
    test::FakeHttpResponse daily;
    const char* code;
    // Empty when the connection drops, because no status line ever arrived.
    std::optional<int> status;
    const char* text;
  };
  // An empty list is a successful answer, so in each case only the other request can cause the
  // failure.
  const test::FakeHttpResponse ok{200, R"({"data": []})"};
  test::FakeHttpResponse dropped;
  dropped.dropConnection = true;
  const Case cases[] = {
      {ok, {404, "{}"}, "resourceNotFound", 404, "Resource not found in Oura"},
      {{401, "{}"}, ok, "integrationUnauthorized", 401, "Your Oura connection has expired. Please reconnect."},
      {{403, "{}"}, ok, "integrationForbidden", 403, "You need to grant additional permissions for Oura"},
      // The proxy's own code comes before the status's.
      {{403, R"({"errorCode": "integrationNotActive", "message": "x"})"}, ok, "integrationNotActive", 403,
       "Please connect your Oura account first"},
      {ok, {401, R"({"errorCode": "integrationTokenExpired"})"}, "integrationTokenExpired", 401,
       "Your Oura connection has expired. Please reconnect."},
      {{409, "{}"}, ok, "proxyError", 409, "An unexpected error occurred. Please try again later."},
      {{503, ""}, ok, "providerApiError", 503, "The Oura service is temporarily unavailable. Please try again."},
      {dropped, ok, "proxyError", std::nullopt, "An unexpected error occurred. Please try again later."},
  };
  for (const Case& c : cases) {
    // The handler appends, so without this the check for exactly one report would fail from the
    // second case on.
    reported.clear();
    // Both routes are set again for each case, otherwise the failing answer of the previous case
    // would still be served.
    server_.route(kOuraSleepPath, c.sleep);
    server_.route(kOuraDailyPath, c.daily);
    const auto fetched = fetchOuraSleepForRange(*backend_, day(3), day(5), handler());
    ASSERT_TRUE(fetched.isFailure()) << c.code;
    EXPECT_EQ(fetched.error(), QString::fromLatin1(c.text)) << c.code;
    ASSERT_EQ(reported.size(), 1u) << c.code;
    EXPECT_EQ(reported[0].errorCode(), QString::fromLatin1(c.code));
    EXPECT_EQ(reported[0].httpStatus(), c.status) << c.code;
  }
  // A body that is no object is an unexpected answer, not a crash.
  server_.route(kOuraSleepPath, test::FakeHttpResponse{200, "[1, 2]"});
  // The daily route still gives the empty list from the last case, so the array body of the sleep
  // answer is the sole cause of this failure.
  const auto odd = fetchOuraSleepForRange(*backend_, day(3), day(5), handler());
  ASSERT_TRUE(odd.isFailure());
  EXPECT_EQ(odd.error(), "Failed to fetch Oura sleep data");
  // An object without "data" counts as no nights, not as a failure.
  serveJson(kOuraSleepPath, 200, Json::object());
  const auto none = fetchOuraSleepForRange(*backend_, day(3), day(5), handler());
  ASSERT_TRUE(none.isSuccess());
  EXPECT_TRUE(none.value().empty());
}

TEST_F(OuraSleepSyncTest, AHangingAnswerEndsAtTheClientsTimerAsAFailure) {
  test::FakeHttpResponse hanging;
  hanging.hang = true;
  server_.route(kOuraSleepPath, hanging);
  // Shared between the client's options and the test, so the test can move the clock the client's
  // timeouts run on.
  auto timers = std::make_shared<test::ManualHttpTimers>();
  http::BackendClientOptions options;
  options.baseUrl = server_.baseUrl();
  options.timers = timers;
  // A client of its own, since the manual timers have to be handed over at construction.
  const http::BackendClient client(options, nullptr, nullptr);
  std::optional<Result<std::vector<Json>, QString>> fetched;
  // The fetch blocks until it has a result, so it runs on a worker while this thread pumps events
  // and moves the clock. The lambda writes fetched by reference; nothing here may read it before
  // the worker has ended.
  std::unique_ptr<QThread> worker(QThread::create([&] { fetched = fetchOuraSleepForRange(client, day(3), day(5), handler()); }));
  worker->start();
  // Connected and sent: only the transfer timer is left; its time runs out on the test's clock.
  ASSERT_TRUE(test::pumpUntil([&] {
    // Waits until the request has reached the server and the 20-second timer has been started and
    // is no longer pending. Moving the clock earlier could let that timer expire instead, and the
    // test would then check a different timeout.
    return server_.requestsTo(kOuraSleepPath).size() == 1 && timers->startedCount(std::chrono::seconds(20)) >= 1 &&
           timers->pendingCount(std::chrono::seconds(20)) == 0;
  }));
  ASSERT_TRUE(test::pumpUntil([&] {
    // Advanced on each round rather than once, because a timer armed just after one advance runs
    // out only at a later one.
    timers->advance(std::chrono::seconds(120));
    return worker->isFinished();
  }));
  // Joins the worker, after which fetched and reported have no other writer and can be read.
  worker->wait();
  ASSERT_TRUE(fetched && fetched->isFailure());
  EXPECT_EQ(fetched->error(), "An unexpected error occurred. Please try again later.");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].errorCode(), "proxyError");
  // The requests go out in turn: once the sleep request has failed, the daily one is not sent.
  EXPECT_TRUE(server_.requestsTo(kOuraDailyPath).empty());
}

TEST_F(OuraSleepSyncTest, ASavedRecordHasItsRowItsSeriesAndASecondSaveUpdatesIt) {
  // The blanks around the id are trimmed before storing, so the row is found under "o-1".
  Json record = ouraRecord("  o-1 ");
  record["sleep_score"] = 81;
  saveOuraSleepJson(stores(), record, *devices_);
  auto stored = row("o-1");
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored->minHeartRate, 48.0);
  EXPECT_EQ(*stored->maxHeartRate, 52.0);
  // HRV extremes are whole numbers: 38.9 is cut to 38, not rounded to 39, and the text "41" counts
  // as 41.
  EXPECT_EQ(*stored->minHrv, 38);
  EXPECT_EQ(*stored->maxHrv, 41);
  EXPECT_TRUE(stored->lowBatteryAlert);
  EXPECT_EQ(stored->sleepPhase5Min, "1234");
  EXPECT_EQ(*stored->readinessScore, 80);
  EXPECT_EQ(*stored->readinessScoreHrvBalance, 70);
  // The record's readiness has only the hrv_balance contributor; one that was not sent stays empty
  // instead of becoming zero.
  EXPECT_FALSE(stored->readinessScoreSleepBalance);
  EXPECT_EQ(*stored->sleepScore, 81);
  // Compared as milliseconds since the epoch, so it does not matter in which zone the stored time
  // is expressed.
  EXPECT_EQ(stored->bedtimeStart.toMSecsSinceEpoch(), QDateTime::fromString("2024-05-03T20:10:00Z", Qt::ISODate).toMSecsSinceEpoch());
  EXPECT_EQ(count("SELECT COUNT(*) FROM devices WHERE manufacturer = 'Oura'"), 1);
  // Heart rate 255 is kept in the series (only the extremes skip it); "x" and null are no samples.
  const auto samples = samplesOf("o-1");
  EXPECT_EQ(samples.hrSamples.size(), 3u);
  EXPECT_EQ(samples.hrvSamples.size(), 2u);

  record["type"] = "rest";
  // The second save replaces the row as a whole: a field missing from the new record is cleared,
  // not carried over from the old row.
  record.erase("sleep_score");
  saveOuraSleepJson(stores(), record, *devices_);
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_sleeps"), 1);
  EXPECT_EQ(row("o-1")->type, "rest");
  EXPECT_FALSE(row("o-1")->sleepScore);
  EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1);
}

// The night's five-minute phases reach the analytical store, and the row alone gives the same
// hypnogram when the store has none: details, workbench and full screen read both roads.
TEST_F(OuraSleepSyncTest, ASavedNightHasItsHypnogramFromTheStoreAndFromItsRow) {
  Json record = ouraRecord("o-h");
  record["sleep_phase_5_min"] = "4 2x13";  // awake, light, deep, REM; the blank and "x" are no phase
  saveOuraSleepJson(stores(), record, *devices_);
  const QDateTime start = QDateTime::fromString("2024-05-03T20:10:00Z", Qt::ISODate);
  // Each character stands for 300 seconds by its position, including those that are no phase: "2"
  // at index 2 starts at 600, "1" at index 4 at 1200 and "3" at index 5 at 1500.
  const std::vector<std::pair<qint64, SleepPhase>> expected = {
      {0, SleepPhase::awake}, {600, SleepPhase::light}, {1200, SleepPhase::deep}, {1500, SleepPhase::rem}};
  const auto stored = samplesOf("o-h").sleepPhaseSamples;
  ASSERT_EQ(stored.size(), expected.size());
  // The null service makes the reader rebuild the hypnogram from the row's phase text. The cast
  // gives both list elements the same type.
  for (duck::DuckDBService* analytical : {duck_.get(), static_cast<duck::DuckDBService*>(nullptr)}) {
    SCOPED_TRACE(analytical ? "with the analytical store" : "from the row");
    const auto night = getSleepByIdWithSamples(*db_, analytical, QStringLiteral("o-h"), QStringLiteral("oura"));
    ASSERT_TRUE(night);
    ASSERT_EQ(night->hypnogram.size(), expected.size());
    std::size_t k = 0;
    for (const auto& [when, phase] : night->hypnogram) {
      EXPECT_EQ(when.toMSecsSinceEpoch(), start.addSecs(expected[k].first).toMSecsSinceEpoch()) << k;
      EXPECT_EQ(phase, expected[k].second) << k;
      ++k;
    }
  }
}

TEST_F(OuraSleepSyncTest, ARecordWithoutIdOrTimesIsRefusedAndNothingIsStored) {
  struct Case {
    const char* name;
    // Changes a fresh, valid record in place, so the one spoiled field is the only reason for the
    // refusal.
    std::function<void(Json&)> spoil;
  };
  const Case cases[] = {
      {"no id", [](Json& r) { r.erase("id"); }},
      {"blank id", [](Json& r) { r["id"] = "   "; }},
      {"id not text", [](Json& r) { r["id"] = 5; }},
      {"no bedtime start", [](Json& r) { r.erase("bedtime_start"); }},
      {"unreadable bedtime end", [](Json& r) { r["bedtime_end"] = "yesterday"; }},
      {"fraction for an integer", [](Json& r) { r["awake_time"] = 45.5; }},
      {"type not text", [](Json& r) { r["type"] = 3; }},
      // The provider day must be a date: a night stored without one empties the lists that read it.
      {"no day", [](Json& r) { r.erase("day"); }},
      {"day not a date", [](Json& r) { r["day"] = "yesterday"; }},
      {"day without leading zeros", [](Json& r) { r["day"] = "2024-5-4"; }},
      {"day that does not exist", [](Json& r) { r["day"] = "2024-02-30"; }},
      {"day with a time", [](Json& r) { r["day"] = "2024-05-04T00:00"; }},
  };
  for (const Case& c : cases) {
    Json record = ouraRecord("bad");
    c.spoil(record);
    EXPECT_ANY_THROW(saveOuraSleepJson(stores(), record, *devices_)) << c.name;
    EXPECT_EQ(count("SELECT COUNT(*) FROM oura_sleeps"), 0) << c.name;
    // Checked beside the row count, because a refused record must not leave samples without a row
    // either.
    EXPECT_TRUE(samplesOf("bad").isEmpty()) << c.name;
  }
  // Whole reals are the integers they hold.
  Json whole = ouraRecord("whole");
  // A real without a fraction is accepted, so 45.0 is stored as 45 while 45.5 above is refused;
  // likewise 0.0 reads as a false flag.
  whole["awake_time"] = 45.0;
  whole["low_battery_alert"] = 0.0;
  saveOuraSleepJson(stores(), whole, *devices_);
  EXPECT_EQ(row("whole")->awakeTime, 45);
  EXPECT_FALSE(row("whole")->lowBatteryAlert);
}

TEST_F(OuraSleepSyncTest, AFailedSeriesStepDeletesANewRowAndRestoresAReplacedOne) {
  Json good = ouraRecord("o-2");
  saveOuraSleepJson(stores(), good, *devices_);
  // Copies taken before the failing save; they are what the restored night is compared with.
  const OuraSleep before = *row("o-2");
  const auto samplesBefore = samplesOf("o-2");

  // 300 beats per minute does not fit the store's heart-rate column: the series write fails.
  Json broken = ouraRecord("o-2");
  broken["type"] = "changed";
  // 50 alone would fit. The single 300 fails the whole series, and the earlier samples must come
  // back with nothing of the new ones left.
  broken["heart_rate"] = Json{{"items", Json::array({50, 300})}};
  try {
    saveOuraSleepJson(stores(), broken, *devices_);
    // Without this line a save that wrongly succeeded would skip the catch block and pass the
    // test.
    ADD_FAILURE() << "the save succeeded";
  } catch (const SleepSaveException& e) {
    EXPECT_EQ(e.message(), "Failed to save Oura sleep samples: DuckDB write failed and SQLite record rolled back");
    EXPECT_TRUE(e.toString().startsWith(e.message() + ": Caused by "));
  }
  EXPECT_EQ(*row("o-2"), before);
  EXPECT_EQ(samplesOf("o-2").hrSamples, samplesBefore.hrSamples);

  // Under a new id there is no earlier row to restore, so undoing the save means deleting the row
  // just written.
  broken["id"] = "o-3";
  EXPECT_THROW(saveOuraSleepJson(stores(), broken, *devices_), SleepSaveException);
  EXPECT_FALSE(row("o-3"));

  // A series start that is no text fails the series step too.
  Json oddStart = ouraRecord("o-4");
  oddStart["heart_rate_start"] = 17;
  EXPECT_THROW(saveOuraSleepJson(stores(), oddStart, *devices_), SleepSaveException);
  EXPECT_FALSE(row("o-4"));
}

TEST_F(OuraSleepSyncTest, ARollbackThatFailsKeepsTheSeriesErrorAsCause) {
  // Undoing a new night needs a delete from this table, so refusing deletes makes the rollback
  // fail as well.
  refuseDeletes("oura_sleeps");
  Json broken = ouraRecord("o-5");
  broken["heart_rate"] = Json{{"items", Json::array({300})}};
  try {
    saveOuraSleepJson(stores(), broken, *devices_);
    ADD_FAILURE() << "the save succeeded";
  } catch (const SleepSaveException& e) {
    EXPECT_EQ(e.message(),
              "Failed to save Oura sleep samples: DuckDB write failed AND rollback failed. Database may be inconsistent.");
    // The cause is the series error that started the rollback, not the refused delete that
    // followed.
    EXPECT_THROW(std::rethrow_exception(e.cause()), SleepSamplesNotStored);
  }
  // The row stays behind because it could not be deleted, which is what the message warns about.
  EXPECT_TRUE(row("o-5"));
}

TEST_F(OuraSleepSyncTest, ABatchStoresEveryGoodNightWholeAndRollsBackTheBadOnesAlone) {
  Json earlier = ouraRecord("o-b");
  saveOuraSleepJson(stores(), earlier, *devices_);
  const OuraSleep rowBefore = *row("o-b");
  const auto samplesBefore = samplesOf("o-b");

  // The batch mixes three ways to fail between two good nights: a stored night with a bad series,
  // a record refused before its row, and a new night with a bad series.
  Json seriesFails = ouraRecord("o-b");
  seriesFails["type"] = "changed";
  seriesFails["heart_rate"] = Json{{"items", Json::array({50, 300})}};  // 300 does not fit the store
  Json rowFails = ouraRecord("o-c");
  rowFails.erase("bedtime_start");
  Json newFails = ouraRecord("o-e");
  newFails["heart_rate"] = Json{{"items", Json::array({300})}};
  const std::vector<Json> batch{ouraRecord("o-a"), seriesFails, rowFails, ouraRecord("o-d", "2024-05-05"), newFails};
  const auto errors = saveOuraSleepNights(stores(), batch, *devices_);
  // There is one entry per record, in batch order, and an empty one means the night was stored;
  // errors[1] thus belongs to "o-b".
  ASSERT_EQ(errors.size(), batch.size());
  EXPECT_FALSE(errors[0]);
  EXPECT_THROW(std::rethrow_exception(errors[1]), SleepSaveException);
  EXPECT_TRUE(errors[2]);
  EXPECT_FALSE(errors[3]);
  EXPECT_THROW(std::rethrow_exception(errors[4]), SleepSaveException);
  // The good nights are whole: row and every sample.
  for (const char* id : {"o-a", "o-d"}) {
    ASSERT_TRUE(row(id)) << id;
    EXPECT_EQ(samplesOf(id).hrSamples.size(), 3u) << id;
    EXPECT_EQ(samplesOf(id).hrvSamples.size(), 2u) << id;
  }
  // The bad ones are as they were: the replaced night restored, the new ones absent.
  EXPECT_EQ(*row("o-b"), rowBefore);
  EXPECT_EQ(samplesOf("o-b").hrSamples, samplesBefore.hrSamples);
  EXPECT_FALSE(row("o-c"));
  EXPECT_FALSE(row("o-e"));
  EXPECT_TRUE(samplesOf("o-e").isEmpty());
  // Rows of "o-a", "o-d" and the restored "o-b".
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_sleeps"), 3);

  // The same batch again changes nothing.
  auto snapshot = [&] {
    std::vector<std::pair<std::optional<OuraSleep>, std::map<QDateTime, int>>> out;
    // The absent nights are included too, as an empty row with no samples, so a bad night that
    // appeared on the second run would show as a difference.
    for (const char* id : {"o-a", "o-b", "o-c", "o-d", "o-e"}) out.emplace_back(row(id), samplesOf(id).hrSamples);
    return out;
  };
  const auto first = snapshot();
  const auto again = saveOuraSleepNights(stores(), batch, *devices_);
  // "o-b", "o-c" and "o-e" fail again; the two good nights are saved over themselves.
  EXPECT_EQ(failedSleepNights(again), 3);
  EXPECT_EQ(snapshot(), first);
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_sleeps"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1);
}

TEST_F(OuraSleepSyncTest, AStoppedBatchLeavesEveryStoredNightWholeAndStoresNothing) {
  saveOuraSleepJson(stores(), ouraRecord("o-1"), *devices_);
  const OuraSleep rowBefore = *row("o-1");
  const auto samplesBefore = samplesOf("o-1");
  Json changed = ouraRecord("o-1");
  changed["type"] = "changed";
  changed["heart_rate"] = Json{{"items", Json::array({60, 61, 62, 63})}};
  // One night that would replace a stored row and one that would be new, so undoing has to both
  // restore and leave absent.
  const std::vector<Json> batch{changed, ouraRecord("o-2")};
  // Stopped between the nights' rows, and after the last row before the series.
  for (int stopAt : {2, 3}) {
    int calls = 0;
    // A type of its own shows that the callback's exception leaves the batch unchanged and is not
    // turned into a night's error.
    struct Stopped : std::runtime_error {
      Stopped() : std::runtime_error("stopped") {}
    };
    EXPECT_THROW(saveOuraSleepNights(stores(), batch, *devices_,
                                     [&] {
                                       // The callback is the batch's chance to stop. With two
                                       // nights the second call falls between their rows and the
                                       // third after both rows, when no series has been written
                                       // yet.
                                       if (++calls == stopAt) throw Stopped();
                                     }),
                 Stopped)
        << stopAt;
    EXPECT_EQ(*row("o-1"), rowBefore) << stopAt;
    EXPECT_EQ(samplesOf("o-1").hrSamples, samplesBefore.hrSamples) << stopAt;
    EXPECT_FALSE(row("o-2")) << stopAt;
    EXPECT_TRUE(samplesOf("o-2").isEmpty()) << stopAt;
  }
}

TEST(OuraTimeSeriesText, EachFormOfTheValue) {
  EXPECT_EQ(convertOuraTimeSeries(Json{{"items", Json::array({1, nullptr, 2.5})}}), QStringLiteral("1,null,2.5"));
  // An object without "items" gives its values in key order. Json keeps keys sorted, so "a" comes
  // before "b" although it was listed second.
  EXPECT_EQ(convertOuraTimeSeries(Json{{"b", 2}, {"a", 1}}), QStringLiteral("1,2"));
  EXPECT_EQ(convertOuraTimeSeries(Json("3,4")), QStringLiteral("3,4"));
  EXPECT_EQ(convertOuraTimeSeries(Json()), std::nullopt);
  // A bare array is not taken as a series; the list has to sit under "items".
  EXPECT_EQ(convertOuraTimeSeries(Json::array({1, 2})), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::sleep::testing
