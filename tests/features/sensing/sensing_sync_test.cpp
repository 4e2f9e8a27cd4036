/*
 * Runs the Polar and Oura sensing syncs against a fake HTTP server and a real database, then reads
 * the stored rows back with SQL. Each test routes JSON or an error status per endpoint, syncs, and
 * often changes a route and syncs again to see how existing rows are replaced. Values from several
 * endpoints meet in one row: Polar's by day and device, Oura's by day. A failing endpoint costs
 * only its own values as long as another one answers.
 */
#include <gtest/gtest.h>

#include "features/sensing/sync/sensing_sync.h"
#include "support/provider_sync_fixture.h"

namespace vadavuv::sensing {
namespace {

const char* kBodyPath = "/api/polar/proxy/v3/users/biosensing/bodytemperature";
const char* kSkinPath = "/api/polar/proxy/v3/users/biosensing/skintemperature";
const char* kSpo2Path = "/api/polar/proxy/v3/users/biosensing/spo2";

using SensingSyncTest = test::ProviderSyncTest;

TEST_F(SensingSyncTest, PolarSourcesMergePerDayIntoOneRowEach) {
  // The oxygen test carries a time in epoch seconds, not a date. Noon must be reduced to its local
  // day to meet the body temperature of 3 May in one row.
  const qint64 noonMay3 = QDateTime(QDate(2024, 5, 3), QTime(12, 0)).toSecsSinceEpoch();
  serveJson(kBodyPath, 200,
            Json::array({{{"date", "2024-05-03"}, {"source_device_id", "D1"}, {"measurement_type", "TM_CORE"},
                          {"samples", Json::array({{{"temperature_celsius", 36.4}, {"recording_time_delta_milliseconds", 0}}})}},
                         {{"date", "2024-05-04"}, {"samples", Json::array()}}}));  // no samples: skipped
  serveJson(kSkinPath, 200, Json::array({{{"sleep_date", "2024-05-02"}, {"sleep_time_skin_temperature_celsius", 33.1}}}));
  serveJson(kSpo2Path, 200, Json::array({{{"test_time", noonMay3}, {"source_device_id", "D1"}, {"blood_oxygen_percent", 97}, {"spo2_class", "NORMAL"}}}));
  const SyncStepResult r = syncPolarSensing(*backend_, savePolarSensingJson(*db_));
  // Four objects arrive but two rows are saved: body temperature and oxygen of D1 merge, the skin
  // temperature has no device and stands alone, and the day with an empty sample list counts
  // neither as saved nor as failed.
  EXPECT_EQ(r.saved, 2);
  EXPECT_TRUE(r.ok());
  // In SQL, joining text with a NULL gives NULL, so this match also proves that both sources'
  // values are in the row. The id keeps the body_temp suffix after the merge.
  EXPECT_EQ(text("SELECT id || '|' || temperature_celsius || '|' || blood_oxygen_percent FROM polar_sensing_entities "
                 "WHERE source_device_id = 'D1'"),
            "2024-05-03T00:00:00.000_D1_body_temp|36.4|97");
  // A missing device is the word null inside the id but a real NULL in the column.
  EXPECT_EQ(text("SELECT id FROM polar_sensing_entities WHERE source_device_id IS NULL"), "2024-05-02T00:00:00.000_null_skin_temp");

  // The device's type changed for that day: one row of the day and device remains.
  serveJson(kBodyPath, 200, Json::array());
  EXPECT_TRUE(syncPolarSensing(*backend_, savePolarSensingJson(*db_)).ok());
  // The id now ends in spo2, so a plain upsert by id would leave the old body_temp row beside it
  // and give three.
  EXPECT_EQ(count("SELECT COUNT(*) FROM polar_sensing_entities"), 2);
  EXPECT_EQ(text("SELECT group_concat(id) FROM polar_sensing_entities WHERE date = ?", {db::DateTime::toSql(QDate(2024, 5, 3).startOfDay())}),
            "2024-05-03T00:00:00.000_D1_spo2");
}

TEST_F(SensingSyncTest, PolarBrokenSourceDropsItsRestAndABadObjectIsCounted) {
  // A missing sample list is not the same as an empty one: it ends the reading of this source, so
  // 1 May is kept and the valid 3 May behind it is lost.
  serveJson(kBodyPath, 200,
            Json::array({{{"date", "2024-05-01"}, {"samples", Json::array({{{"temperature_celsius", 36.0}}})}},
                         {{"date", "2024-05-02"}},  // no samples list: the rest of this source goes
                         {{"date", "2024-05-03"}, {"samples", Json::array({{{"temperature_celsius", 36.2}}})}}}));
  // The 40.5 makes this object fail alone; it is counted and the sync goes on.
  serveJson(kSkinPath, 200, Json::array({{{"sleep_date", "2024-05-05"}, {"heart_rate_variability_ms", 40.5}}}));
  server_.route(kSpo2Path, test::FakeHttpResponse{503, "{}"});
  const SyncStepResult r = syncPolarSensing(*backend_, savePolarSensingJson(*db_));
  EXPECT_EQ(r.saved, 1);
  EXPECT_EQ(r.failed, 1);  // a real number where an integer belongs
  EXPECT_EQ(text("SELECT group_concat(id) FROM polar_sensing_entities"), "2024-05-01T00:00:00.000_null_body_temp");
}

TEST_F(SensingSyncTest, OuraDaysKeyedByTimestampOneRowPerDay) {
  const QString cva = "/api/oura/proxy/v2/usercollection/daily_cardiovascular_age";
  const QString spo2 = "/api/oura/proxy/v2/usercollection/daily_spo2";
  const QString vo2 = "/api/oura/proxy/v2/usercollection/vO2_max";
  serveJson(cva, 200, Json{{"data", Json::array({{{"day", "2024-05-01"}, {"vascular_age", 35}},
                                                 {{"day", "2024-05-02"}, {"vascular_age", 36}}})}});
  serveJson(spo2, 200, Json{{"data", Json::array({{{"day", "2024-05-02"}, {"breathing_disturbance_index", 2}}})}});
  // One refused endpoint does not stop the sync: the other two still give two days.
  serveJson(vo2, 401, Json::object());
  const auto sync = syncOuraSensingForRange(*backend_, saveOuraSensingEntityJson(*db_));
  const auto start = QDate(2024, 5, 1).startOfDay();
  const auto end = QDate(2024, 5, 3).startOfDay();
  EXPECT_EQ(sync(start, end).saved, 2);
  // ifnull keeps the whole text from turning NULL through the missing oxygen percentage. The
  // integers 36 and 2 come back as 36.0 and 2.0, so the columns hold reals.
  EXPECT_EQ(text("SELECT cardiovascular_age || '|' || breathing_disturbance_index || '|' || ifnull(spo2_percentage, 'null') "
                 "FROM oura_sensing_entities WHERE date = ?",
                 {db::DateTime::toSql(QDate(2024, 5, 2).startOfDay())}),
            "36.0|2.0|null");
  // Day 2's VO2max arrives with a timestamp: its row moves to that key, the day keeps one row.
  serveJson(vo2, 200, Json{{"data", Json::array({{{"day", "2024-05-02"}, {"timestamp", "2024-05-02T07:00:00"}, {"vo2_max", 48}}})}});
  EXPECT_TRUE(sync(start, end).ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_sensing_entities"), 2);
  EXPECT_EQ(count("SELECT timestamp FROM oura_sensing_entities WHERE vo2_max = 48"),
            QDateTime(QDate(2024, 5, 2), QTime(7, 0)).toSecsSinceEpoch());
  // Day 1 never received a timestamp and stays keyed at its local midnight.
  EXPECT_EQ(count("SELECT timestamp FROM oura_sensing_entities WHERE cardiovascular_age = 35"),
            QDate(2024, 5, 1).startOfDay().toSecsSinceEpoch());

  // Only when all three endpoints fail does the sync report a fetch failure, and the rows stored
  // earlier stay untouched.
  for (const QString& path : {cva, spo2, vo2}) serveJson(path, 401, Json::object());
  EXPECT_EQ(sync(start, end).fetchFailure, "Failed to fetch any Oura sensing data");
  EXPECT_EQ(count("SELECT COUNT(*) FROM oura_sensing_entities"), 2);
}

}  // namespace
}  // namespace vadavuv::sensing
