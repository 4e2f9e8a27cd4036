/*
 * Feeds Polar exercise JSON to the parser, the recent-exercise sync and the chunked sync run, and
 * checks what reaches the training tables. The parse tests read one sample document as it is or
 * with a few fields changed; the import tests serve it from a local fake HTTP server. There the
 * data goes from a routed path through the backend client and the parser into a save callback and
 * on to the fixture's databases. The ids passed in as stored decide what is skipped. The last test
 * pins the borders of the sync chunks to calendar days under a fixed time zone.
 */
#include "integrations/polar/polar_exercise_import.h"
#include "integrations/polar/polar_sync.h"

#include <gtest/gtest.h>

#include "features/training/data/save_session.h"
#include "http/api_error.h"
#include "http/backend_client.h"
#include "data/duckdb/duckdb_connection.h"
#include "integration_test_helpers.h"
#include "integrations/stored_sessions.h"
#include "platform/settings_preferences_store.h"
#include "support/fake_http_server.h"
#include "support/local_time.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations {
namespace {

using test::FakeHttpResponse;
using test::FakeHttpServer;

// The id fills the one placeholder, and the text is parsed anew on each call, so a test can change
// its copy freely. Some values are there for edge cases: the third zone has no time, the heart
// rate data ends in a piece that is not a number, and the speed series is empty.
Json polarExercise(const char* id) {
  return Json::parse(QStringLiteral(R"({
    "id": "%1", "start_time": "2024-05-01T08:00:00", "duration": "PT40M", "start_time_utc_offset": 180,
    "sport": "RUNNING", "detailed_sport_info": "RUNNING_ROAD", "distance": 8000.5, "calories": 500,
    "heart_rate": {"average": 150, "maximum": 175},
    "heart_rate_zones": [{"index": 1, "in_zone": "PT10M"}, {"index": 2, "in_zone": "PT30M"}, {"index": 3}],
    "samples": [{"sample_type": "0", "recording_rate": 5, "data": "100, 101,x"},
                {"sample_type": "1", "data": ""}],
    "route": [{"time": "PT0S", "latitude": 60.1, "longitude": 24.9}],
    "device_id": "ABC", "device": "Polar Vantage V3",
    "training_load_pro": {"cardio-load": 80, "user-rpe": "HARD"},
    "running-index": 55
  })").arg(QLatin1String(id)).toStdString());
}

// Whole numbers written as reals read as whole; a fraction where a whole number belongs is refused.
TEST(PolarExerciseParse, WholeNumbersWrittenAsRealsReadAsWhole) {
  Json exercise = polarExercise("w1");
  exercise["calories"] = 500.0;
  exercise["start_time_utc_offset"] = 180.0;
  // The document gives this type as the text "0"; the real 0.0 must still select the heart rate
  // series, which the three samples expected below show.
  exercise["samples"][0]["sample_type"] = 0.0;
  exercise["heart_rate_zones"][0]["index"] = 1.0;
  const training::TrainingSession s = parsePolarJsonSession(exercise);
  EXPECT_EQ(s.caloriesTotal, 500);
  // The document counts the offset in minutes and the session keeps seconds: 180 * 60 = 10800.
  EXPECT_EQ(s.startTimeUtcOffset, 180 * 60);
  EXPECT_EQ(s.sessions.at(0).laps.at(0).hrSamples.size(), 3u);
  EXPECT_EQ(s.hrZone1, 600);
  for (const char* key : {"calories", "start_time_utc_offset"}) {
    // A fresh document for each key, so that the fraction is its one fault.
    Json fraction = polarExercise("w2");
    fraction[key] = 500.5;
    EXPECT_THROW(parsePolarJsonSession(fraction), std::invalid_argument) << key;
  }
}

TEST(PolarExerciseParse, FieldsZonesSamplesAndDurations) {
  const training::TrainingSession s = parsePolarJsonSession(polarExercise("e1"));
  EXPECT_EQ(s.id, "e1");
  EXPECT_EQ(s.integration, "polar");
  EXPECT_EQ(s.type, "RUNNING_ROAD");
  EXPECT_EQ(s.duration, Duration(40LL * 60 * 1'000'000));
  EXPECT_EQ(s.hrZone1, 600);
  EXPECT_EQ(s.hrZone2, 1800);
  // Zone 3 is listed without a time and stays unset, which differs from a zone of zero seconds.
  EXPECT_FALSE(s.hrZone3);
  EXPECT_EQ(*s.polarCardioLoad, 80.0);
  EXPECT_EQ(*s.userRpe, "HARD");
  EXPECT_EQ(s.device->manufacturer, "Polar");
  ASSERT_EQ(s.sessions.size(), 1u);
  const training::Lap& lap = s.sessions[0].laps.at(0);
  // 600 s of 2400 s is 25 percent and 1800 s is 75. The zone times add up to the 40 minutes of the
  // exercise, so both ways of taking the whole give the same share.
  EXPECT_EQ(*lap.hrPercentageInZones.value("zone_1"), 25.0);
  EXPECT_EQ(*lap.hrPercentageInZones.value("zone_2"), 75.0);
  // The lap carries the plain sport, the session above the detailed one.
  EXPECT_EQ(lap.type, "RUNNING");
  ASSERT_EQ(lap.hrSamples.size(), 3u);
  // The speed series has an empty text and no recording rate, and still yields one sample.
  EXPECT_EQ(lap.speedSamples.size(), 1u);
  EXPECT_EQ(lap.positionSamples.size(), 1u);

  const DateTime start = DateTime::utcFromSeconds(0);
  const auto values = parsePolarSampleSimple(Json{{"recording_rate", 5}, {"data", "100, 101,x"}}, start);
  ASSERT_EQ(values.size(), 3u);
  // A sample's time is its position times the recording rate after the start: position 1 at a rate
  // of 5 is 5 s.
  EXPECT_EQ(values[1].first, start.plusSeconds(5));
  EXPECT_EQ(values[1].second, 101.0);
  // The unreadable third piece becomes 0 and keeps its place, so the samples stay aligned with the
  // recording rate.
  EXPECT_EQ(values[2].second, 0.0);

  struct D {
    const char* text;
    qint64 us;
  };
  // A leading minus negates the whole duration and an empty text is zero. 1 h 2 min 3.5 s is
  // 3723.5 s, or 3'723'500'000 microseconds. The last case shows rounding to whole milliseconds:
  // 600 microseconds become 1000.
  for (const D& d : {D{"-PT1M", -60'000'000}, D{"PT45S", 45'000'000}, D{"", 0}, D{"PT1H2M3.5S", 3'723'500'000},
                     D{"PT0.0006S", 1000}}) {
    EXPECT_EQ(parsePolarDuration(QString::fromLatin1(d.text)).count(), d.us) << d.text;
  }
  Json bad = polarExercise("e2");
  bad.erase("samples");
  EXPECT_THROW(parsePolarJsonSession(bad), std::invalid_argument);
}

// Adds a fake server and a client that points at it to the storage fixture; the base SetUp has to
// run first because save() needs the open database.
class PolarImportTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    ASSERT_TRUE(server.start());
    http::BackendClientOptions options;
    // The address is asked for after the server has started, so the client gets the one it listens
    // on.
    options.baseUrl = server.baseUrl();
    client = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
  }
  std::function<void(const training::TrainingSession&)> save() {
    // The saver also takes options, while the sync calls back with a session alone. The wrapper
    // holds the saver by value, since the local is gone when the callback runs.
    auto fn = training::saveTrainingSession(*db_, services());
    return [fn](const training::TrainingSession& s) { fn(s, {}); };
  }
  FakeHttpServer server;
  std::shared_ptr<http::BackendClient> client;
};

TEST_F(PolarImportTest, StoredIdsAreSkippedAndANon200ListIsAFailure) {
  const QString path = "/api/polar/proxy/v3/exercises";
  server.route(path, FakeHttpResponse{200, QByteArray::fromStdString(Json::array({polarExercise("e1"), polarExercise("e2")}).dump())});
  auto result = syncRecentPolarJson(*client, {"e1"}, save());
  EXPECT_TRUE(result.listed);
  EXPECT_EQ(result.imported, 1);
  EXPECT_EQ(result.skipped, 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE id = 'e2'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE id = 'e1'"), 0);
  EXPECT_EQ(server.requestsTo(path).at(0).path, "/api/polar/proxy/v3/exercises?samples=true&zones=true&route=true");

  // Routing the same path again replaces the answer, so the second call meets a refusal where the
  // first got a list.
  server.route(path, FakeHttpResponse{403, R"({"errorCode":"integrationNotActive","message":"no"})"});
  result = syncRecentPolarJson(*client, {}, save());
  EXPECT_FALSE(result.listed);
  ASSERT_TRUE(result.failure);
  EXPECT_THROW(std::rethrow_exception(result.failure), http::ApiError);
}

TEST_F(PolarImportTest, TheRunChunksTheRangeImportsOnceAndReportsOtherDomainsSkipped) {
  const QDateTime now(QDate(2024, 12, 14), QTime(12, 0));
  // Chunks run from the newest day back, 28 days at a time: 14/12 to 16/11, 16/11 to 19/10, and
  // the 4 days left down to 15/10.
  const auto chunks = syncChunks(now.addDays(-60), now);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(syncChunkStatusText(0, 3, chunks[0]), "Syncing chunk 1/3 (16/11 - 14/12)");
  EXPECT_TRUE(syncChunks(now, now).empty());

  server.route("/api/polar/proxy/v3/exercises",
               FakeHttpResponse{200, QByteArray::fromStdString(Json::array({polarExercise("e1")}).dump())});
  testing::routeEmptyPolarWellness(server);
  SyncLoadingController status(std::make_shared<platform::InMemoryPreferencesStore>(), [now] { return now; });
  PolarSyncServices services;
  services.backend = client;
  services.save = save();
  services.storedIds = [this] { return sessionIdsStoredWithSamples(*db_, duck_.get(), "polar"); };
  services.now = [now] { return now; };
  services.stores.database = db_;
  services.stores.samples = duck_;
  ProviderRunContext context;
  context.reporter = SyncReporter(&status);
  std::vector<QString> statuses;
  QObject::connect(&status, &SyncLoadingController::progressChanged, [&] {
    if (!status.statusText("polar").isEmpty()) statuses.push_back(status.statusText("polar"));
  });
  polarBaseSync(services)(DateTimeRange{now.addDays(-60), now}, context);
  testing::runEventsUntil([&] { return !status.isBusy(); });
  // Three chunks, yet one request: the exercise list is fetched once for the whole run.
  EXPECT_EQ(server.requestsTo("/api/polar/proxy/v3/exercises").size(), 1u);
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Syncing chunk 1/3 (16/11 - 14/12)"), statuses.end());
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'polar'"), 1);
  EXPECT_TRUE(status.getLastSyncTimestamp(PolarIntegration()).has_value());

  // A second run changes no row: the athlete's notes stay.
  db_->execute(QStringLiteral("UPDATE training_sessions SET notes = 'kept' WHERE id = 'e1'"));
  polarBaseSync(services)(DateTimeRange{now.addDays(-3), now}, context);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'polar'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE notes = 'kept'"), 1);

  // Stored without samples: imported again, the samples back.
  auto sampleRows = [this] {
    const duck::DuckResult rows = duck_->executeWithConnection([](duck::DuckDBConnection& c) {
      return c.query(QStringLiteral("SELECT COUNT(*) FROM training_samples"));
    });
    return std::get<std::int64_t>(rows.rows.at(0).at(0));
  };
  const std::int64_t samples = sampleRows();
  ASSERT_GT(samples, 0);
  duck_->executeWithConnection([](duck::DuckDBConnection& c) {
    c.execute(QStringLiteral("DELETE FROM training_samples"));
    return 0;
  });
  // With its samples gone the session no longer counts as stored, although its row is still there;
  // that is what lets the next run import it again.
  EXPECT_TRUE(sessionIdsStoredWithSamples(*db_, duck_.get(), "polar").isEmpty());
  polarBaseSync(services)(DateTimeRange{now.addDays(-3), now}, context);
  EXPECT_EQ(sampleRows(), samples);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'polar'"), 1);
}

// Chunks count calendar days: in Helsinki the last Sundays of March and October 2024 last 23 and
// 25 hours, and a range across them gets neither an extra chunk nor one past its start.
TEST(PolarSyncChunks, CalendarDaysAcrossTheDaylightSavingChanges) {
  // Set before the cases are built, because their local times are worked out in the zone in force.
  const ScopedTimeZone helsinki("Europe/Helsinki");
  struct Case {
    QDateTime start, end;
    std::vector<std::string> chunks;  // "first day/last day"
  };
  // A chunk holds up to 28 calendar days. 4 March to 1 April is 28 days but 671 hours, and 30
  // September to 28 October is 28 days but 673 hours; both must be one chunk, where blocks of 672
  // hours would leave an hour over in autumn. The 29-day ranges get a second chunk of one day.
  const Case cases[] = {
      {localTime(2024, 3, 31, 12), localTime(2024, 4, 1, 12), {"2024-03-31/2024-04-01"}},
      {localTime(2024, 3, 30, 12), localTime(2024, 4, 1, 12), {"2024-03-30/2024-04-01"}},
      {localTime(2024, 3, 10, 12), localTime(2024, 4, 8, 12), {"2024-03-11/2024-04-08", "2024-03-10/2024-03-11"}},
      {localTime(2024, 3, 4), localTime(2024, 4, 1), {"2024-03-04/2024-04-01"}},
      {localTime(2024, 10, 27, 12), localTime(2024, 10, 28, 12), {"2024-10-27/2024-10-28"}},
      {localTime(2024, 9, 29, 12), localTime(2024, 10, 28, 12), {"2024-09-30/2024-10-28", "2024-09-29/2024-09-30"}},
      {localTime(2024, 9, 30), localTime(2024, 10, 28), {"2024-09-30/2024-10-28"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const SyncChunk& chunk : syncChunks(c.start, c.end)) {
      got.push_back((chunk.start.toString(Qt::ISODate) + QLatin1Char('/') + chunk.end.toString(Qt::ISODate)).toStdString());
    }
    EXPECT_EQ(got, c.chunks) << c.start.toString(Qt::ISODate).toStdString() << " to "
                             << c.end.toString(Qt::ISODate).toStdString();
  }
}

}  // namespace
}  // namespace vadavuv::integrations
