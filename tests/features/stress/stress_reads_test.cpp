/*
 * Checks how stored stress days of four providers become one common model, and how they reach
 * callers as records or as rows of the metric engine. The factories at the top build one day per
 * provider; the first tests convert these directly, and the others insert them into a temporary
 * database. They are then read back with getStressForRange, or with StressDomainReader, either
 * directly or behind VadavuvMetricQuery. Because the engine's rows take a path of their own, the
 * last tests compare them one by one with the records, in content and in order.
 */
#include "features/stress/data/stress_reads.h"

#include "core/canonical_metrics.h"
#include "core/vadavuv_metric_query.h"
#include "features/stress/data/intervals_stress_table.h"
#include "data/vadavuv_database.h"
#include "support/catalogue_walk.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::stress {
namespace {

QDateTime day(int d) { return QDateTime(QDate(2024, 5, d), QTime(0, 0)); }

// The id is derived from the date, so two calls for the same day give the same id. An upsert by id
// then replaces the day, while tests that insert several rows for one date have to add a suffix.
GarminStressEntity garminStress(const QString& levels, const QDateTime& date = day(3)) {
  GarminStressEntity r;
  r.id = QStringLiteral("g-") + date.toString(Qt::ISODate);
  r.date = date;
  r.startTime = date;
  r.timeOffsetStressLevelValues = levels;
  r.timeOffsetBodyBatteryValues = QStringLiteral("null");
  return r;
}

// The stress and recovery values are seconds, the same unit the Garmin count produces, so 3600
// here and 60 from a single Garmin level can stand in one column.
OuraStressEntity ouraStress(const QDateTime& date) {
  OuraStressEntity r;
  r.id = QStringLiteral("o-") + date.toString(Qt::ISODate);
  r.date = date;
  r.stressHigh = 3600;
  r.recoveryHigh = 1800;
  r.daySummary = QStringLiteral("restored");
  r.level = QStringLiteral("solid");
  return r;
}

// Polar supplies a cardio load and no stress or recovery time, so the model has to fill those two
// itself.
PolarCardioLoadEntity polarLoad(const QDateTime& date) {
  PolarCardioLoadEntity r;
  r.id = date.toString(Qt::ISODate) + QStringLiteral("_polar");
  r.date = date;
  r.cardioLoadStatus = QStringLiteral("MAINTAINING");
  r.cardioLoad = 55;
  r.strain = 60;
  r.tolerance = 58;
  r.cardioLoadRatio = 1.03;
  return r;
}

// Each whole-number level above 70 adds 60 seconds of stress and each one below 30 adds 60 of
// recovery; 30 and 70 themselves add nothing. The summary follows from the two totals: 120 against
// 60 is elevated, 180 against 60 is high, and equal totals are balanced.
TEST(StressModelTest, GarminLevelsCountAMinuteAboveSeventyOrBelowThirty) {
  struct Case {
    const char* levels;
    double stress;
    double recovery;
    const char* summary;
  };
  // Some rules are visible only in the data. Negative levels count as recovery. Decimals, quoted
  // numbers, nested values and integers too large for 64 bits are passed over. Of a repeated key
  // the last value counts, wherever it stands, so 80 followed by 10 gives only recovery. Keys need
  // not be numbers, and "1" and "01" are two keys. A text that is broken anywhere gives 0 and 0,
  // even when valid levels come before the break.
  const Case cases[] = {
      {R"({"0":80,"180":75,"360":20})", 120, 60, "Elevated stress"},
      {R"({"0":90,"180":91,"360":92,"540":10})", 180, 60, "High stress day"},
      {R"({"0":30,"180":70})", 0, 0, "Balanced"},
      {R"({"0":-1,"180":-2})", 0, 120, "Good recovery"},
      {R"({"0":80,"180":10})", 60, 60, "Balanced"},
      {R"({"0":80.5,"180":"90","360":null})", 0, 0, "Balanced"},
      {"{}", 0, 0, "Balanced"},
      {"null", 0, 0, "Balanced"},
      {"not json", 0, 0, "Balanced"},
      // Texts the quick count leaves to the full reader, and broken ones.
      {R"( { "0" : 80 , "a\"b" : 81, "x": {"y": 99}, "z": [95] } )", 120, 0, "High stress day"},
      {R"({"0":80,"0":10})", 0, 60, "Good recovery"},
      {R"({"180":80,"0":10,"180":20})", 0, 120, "Good recovery"},
      {R"({"360":80,"0":10,"180":75})", 120, 60, "Elevated stress"},
      {R"({"9":80,"10":10,"a":75})", 120, 60, "Elevated stress"},
      {R"({"0":80,"180":true,"360":05})", 0, 0, "Balanced"},
      {R"({"0":80,"180":10} trailing)", 0, 0, "Balanced"},
      {R"({"0":80,)", 0, 0, "Balanced"},
      {R"({"0":99999999999999999999})", 0, 0, "Balanced"},
      // Levels of 18 and 19 digits, at the ends of the integers, and a minus zero.
      {R"({"0":123456789012345678,"180":-123456789012345678})", 60, 60, "Balanced"},
      {R"({"0":9223372036854775807,"180":-9223372036854775808})", 60, 60, "Balanced"},
      {R"({"0":-0,"180":10})", 0, 120, "Good recovery"},
      {R"({"0":-,"180":80})", 0, 0, "Balanced"},
      // Offsets of growing length, one out of order, one with a leading zero.
      {R"({"9":80,"10":75,"100":10,"1000":5})", 120, 120, "Balanced"},
      {R"({"90":80,"100":75,"99":10})", 120, 60, "Elevated stress"},
      {R"({"1":80,"01":75})", 120, 0, "High stress day"},
  };
  for (const Case& c : cases) {
    const StressModel m = stressFromGarmin(garminStress(QString::fromLatin1(c.levels)));
    EXPECT_EQ(m.stressHigh, c.stress) << c.levels;
    EXPECT_EQ(m.recoveryHigh, c.recovery) << c.levels;
    EXPECT_EQ(m.daySummary, QString::fromLatin1(c.summary)) << c.levels;
    EXPECT_EQ(m.integration, "garmin");
    // Garmin has no cardio load, and the field must stay empty rather than become 0.
    EXPECT_FALSE(m.cardioLoad.has_value());
  }
}

TEST(StressModelTest, MapFormsAndEqualityLeaveTheProviderAside) {
  const StressModel polar = stressFromPolar(polarLoad(day(3)));
  // Stress and recovery that Polar lacks become 0 and the summary an empty text, not null.
  EXPECT_EQ(polar.stressHigh, 0.0);
  EXPECT_EQ(polar.recoveryHigh, 0.0);
  EXPECT_EQ(polar.daySummary, QString(""));
  const Json plain = polar.toMap();
  // Fields without a value stay in the map as null, so they are part of the 18 keys. The prefixed
  // form has one more, domainType, which carries no prefix.
  ASSERT_EQ(plain.size(), 18u);
  EXPECT_TRUE(plain["device_id"].is_null());
  EXPECT_TRUE(plain["resilience_level"].is_null());
  EXPECT_EQ(plain["date"], day(3).toMSecsSinceEpoch());
  const Json prefixed = polar.toMapDomainPrefixed();
  ASSERT_EQ(prefixed.size(), 19u);
  EXPECT_EQ(prefixed.begin().key(), "domainType");
  EXPECT_TRUE(prefixed["stress.device_id"].is_null());

  StressModel other = polar;
  // Objects that compare equal must also hash alike, so the provider has to be left out of both;
  // strain, changed below, does count.
  other.integration = QStringLiteral("oura");
  EXPECT_EQ(other, polar);
  EXPECT_EQ(other.hash(), polar.hash());
  other.strain = 61;
  EXPECT_NE(other, polar);
  EXPECT_TRUE(polar.toString().startsWith(QStringLiteral("StressModel(id: ")));
}

class StressReadsTest : public ::testing::Test {
 protected:
  void SetUp() override { database_ = std::make_unique<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("v.sqlite"))); }
  // The directory is declared before the database so that it is destroyed after it: the database
  // is gone before its folder is removed.
  QTemporaryDir dir_;
  std::unique_ptr<db::VadavuvDatabase> database_;
};

TEST_F(StressReadsTest, ARangeListsOuraThenPolarThenGarminNewestFirstWithBothBoundsIn) {
  // Days 2 and 5 lie just outside the range and days 3 and 4 on its bounds, so a bound treated as
  // exclusive or a range too wide would change the count of 4.
  for (int d : {2, 3, 4, 5}) database_->insert(OuraStressEntity::table(), ouraStress(day(d)).toColumns());
  database_->insert(PolarCardioLoadEntity::table(), polarLoad(day(3)).toColumns());
  database_->insert(GarminStressEntity::table(), garminStress(QStringLiteral("{}"), day(3)).toColumns());
  const auto list = getStressForRange(*database_, day(3), day(4));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].date, day(4));
  EXPECT_EQ(list[0].integration, "oura");
  EXPECT_EQ(list[0].resilienceLevel, QStringLiteral("solid"));
  EXPECT_EQ(list[1].date, day(3));
  // The newest-first order holds within a provider only: the Polar and Garmin days come after all
  // of Oura's, whatever their dates.
  EXPECT_EQ(list[2].integration, "polar");
  EXPECT_EQ(list[3].integration, "garmin");
  EXPECT_TRUE(getStressForRange(*database_, day(20), day(21)).empty());
}

TEST_F(StressReadsTest, TheEngineChartsEachProvidersDayApart) {
  database_->insert(OuraStressEntity::table(), ouraStress(day(3)).toColumns());
  database_->insert(GarminStressEntity::table(), garminStress(QStringLiteral(R"({"0":80})"), day(3)).toColumns());
  core::VadavuvMetricQuery engine({std::make_shared<StressDomainReader>(*database_)}, nullptr);
  // The end is 23:59:59 of the same day. One level of 80 makes the 60 expected from Garmin, beside
  // the 3600 stored for Oura.
  const auto result = engine.query({"stress.stress_high"}, DateTimeRange{day(3), day(3).addSecs(86399)});
  ASSERT_TRUE(result.errors.empty());
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0]["stress.stress_high"], 3600.0);
  EXPECT_EQ(result.rows[1]["stress.stress_high"], 60.0);
  EXPECT_TRUE(core::isDateTimeValue(result.rows[0]["date"]));
}

// A day's count is kept between reads; a text changed since, of the same length or another, is
// counted as it stands now.
TEST_F(StressReadsTest, AGarminDayReadAgainIsCountedFromItsTextAsStoredNow) {
  // One engine, and so one reader, serves all the reads below; a new one for each read would have
  // no kept count that could be out of date.
  core::VadavuvMetricQuery engine({std::make_shared<StressDomainReader>(*database_)}, nullptr);
  const DateTimeRange range{day(3), day(3).addSecs(86399)};
  // Uses EXPECT because a lambda that returns a value cannot use ASSERT, and so has to guard
  // against an empty result itself before it takes the first row.
  const auto highAndRecovery = [&] {
    const auto result = engine.query({"stress.stress_high", "stress.recovery_high"}, range);
    EXPECT_EQ(result.rows.size(), 1u);
    return result.rows.empty() ? std::pair<Json, Json>() : std::pair(result.rows[0]["stress.stress_high"], result.rows[0]["stress.recovery_high"]);
  };
  database_->upsert(garminStress(QStringLiteral(R"({"0":80})")), {QStringLiteral("id")});
  EXPECT_EQ(highAndRecovery(), std::pair(Json(60.0), Json(0.0)));
  EXPECT_EQ(highAndRecovery(), std::pair(Json(60.0), Json(0.0)));
  // This text is exactly as long as the one before and has the same id and date, so a kept count
  // that was matched by length would still give 60 and 0.
  database_->upsert(garminStress(QStringLiteral(R"({"0":20})")), {QStringLiteral("id")});
  EXPECT_EQ(highAndRecovery(), std::pair(Json(0.0), Json(60.0)));
  database_->upsert(garminStress(QStringLiteral(R"({"0":20,"180":90,"360":95})")), {QStringLiteral("id")});
  EXPECT_EQ(highAndRecovery(), std::pair(Json(120.0), Json(60.0)));
}

// Every stress name the metric picker offers for a provider charts that provider's stored day
// under the picked name; before, Oura's contributors and stress, Garmin's start time and all of
// Intervals.icu's ratings charted nothing.
TEST_F(StressReadsTest, EveryPickedNameOfAProviderChartsItsStoredDay) {
  // The factories leave many fields empty, and a name whose field is empty would chart nothing.
  // The fields set here give those names a value to find.
  OuraStressEntity oura = ouraStress(day(3));
  oura.stress = 4500;
  oura.contributorSleepRecovery = 70;
  oura.contributorDaytimeRecovery = 55;
  database_->insert(OuraStressEntity::table(), oura.toColumns());
  PolarCardioLoadEntity polar = polarLoad(day(3));
  polar.veryLowLevel = 10;
  polar.lowLevel = 20;
  polar.mediumLevel = 30;
  polar.highLevel = 40;
  polar.veryHighLevel = 50;
  database_->insert(PolarCardioLoadEntity::table(), polar.toColumns());
  GarminStressEntity garmin = garminStress(QStringLiteral(R"({"0":80,"180":20})"), day(3));
  // The start lies three hours before the date, matching the offset of 10800 seconds, so a reader
  // that returned the date in place of the start time would be caught.
  garmin.startTime = day(3).addSecs(-3 * 3600);
  garmin.startTimeOffsetInSeconds = 10800;
  database_->insert(GarminStressEntity::table(), garmin.toColumns());
  IntervalsStressEntity intervals;
  intervals.id = QStringLiteral("i-2024-05-03");
  intervals.date = day(3);
  intervals.stress = 2;
  intervals.fatigue = 3;
  intervals.soreness = 1;
  intervals.mood = QStringLiteral("good");
  intervals.syncedAt = day(4);
  database_->insert(IntervalsStressEntity::table(), intervals.toColumns());

  core::VadavuvMetricQuery engine({std::make_shared<StressDomainReader>(*database_)}, nullptr);
  core::MetricQueryOptions apart;
  // Keeps the providers' rows of the same day apart, so that each can be found by its position in
  // the result.
  apart.performDateCombining = false;
  const int checked = test::expectEveryPickedNameHasAValue(engine, QStringLiteral("stress."), DateTimeRange{day(3), day(3).addSecs(86399)},
                                                          "stress.integration");
  // A lower limit on the names checked, so the test cannot pass because the walk found few or
  // none.
  EXPECT_GE(checked, 20);

  // The extra columns come only when asked for, and Intervals.icu's rows only for its names.
  const auto plain = engine.query({"stress.stress_high"}, DateTimeRange{day(3), day(3).addSecs(86399)}, apart);
  // Three rows are Oura, Polar and Garmin. The Intervals day is stored as well but stays out,
  // since stress_high is not one of its names.
  ASSERT_EQ(plain.rows.size(), 3u);
  EXPECT_FALSE(plain.rows[0].contains("stress.contributor_sleep_recovery"));
  const auto rated = engine.query({"stress.fatigue", "stress.mood", "stress.start_time"},
                                  DateTimeRange{day(3), day(3).addSecs(86399)}, apart);
  // Asking for fatigue and mood brings in the fourth row, placed last, while Garmin stays at index
  // 2 with its start time.
  ASSERT_EQ(rated.rows.size(), 4u);
  EXPECT_EQ(rated.rows[3]["stress.fatigue"], 3);
  EXPECT_EQ(rated.rows[3]["stress.mood"], "good");
  EXPECT_EQ(core::dateTimeOf(rated.rows[2]["stress.start_time"])->toQDateTime(), day(3).addSecs(-3 * 3600));
}

}  // namespace
}  // namespace vadavuv::stress

namespace vadavuv::stress {
namespace {

// The engine's rows carry the stored instants as local values without a time-zone round trip;
// they must equal the records' own map forms, on daylight-saving days (under the tests' zone),
// in the hour a fall-back repeats and before 1970, where the reader takes the QDateTime's way.
TEST_F(StressReadsTest, EngineRowsAreTheRecordsMapFormsOnDaylightSavingDaysAndBefore1970) {
  const QDateTime instants[] = {
      QDateTime(QDate(2024, 3, 31), QTime(0, 0)),                    // the spring day
      QDateTime(QDate(2024, 3, 31), QTime(4, 30)),                   // just after the gap
      QDateTime::fromSecsSinceEpoch(1'729'992'600, Qt::UTC).toLocalTime(),  // 03:30 the first time
      QDateTime::fromSecsSinceEpoch(1'729'996'200, Qt::UTC).toLocalTime(),  // 03:30 the second time
      QDateTime(QDate(1969, 12, 31), QTime(23, 0)),
  };
  int n = 0;
  for (const QDateTime& at : instants) {
    OuraStressEntity oura = ouraStress(at);
    // The running number keeps the ids distinct even if two instants print as the same local time;
    // n is raised here once per instant and reused for the other providers.
    oura.id += QString::number(++n);
    database_->insert(OuraStressEntity::table(), oura.toColumns());
    PolarCardioLoadEntity polar = polarLoad(at);
    polar.id += QString::number(n);
    database_->insert(PolarCardioLoadEntity::table(), polar.toColumns());
    GarminStressEntity garmin = garminStress(QStringLiteral(R"({"0":80,"180":10,"360":75})"), at);
    garmin.id += QString::number(n);
    database_->insert(GarminStressEntity::table(), garmin.toColumns());
  }
  const QDateTime from(QDate(1969, 12, 1), QTime(0, 0)), to(QDate(2024, 12, 1), QTime(0, 0));
  const auto records = getStressForRange(*database_, from, to);
  StressDomainReader reader(*database_);
  core::DomainReadRequest request;
  request.start = from;
  request.end = to;
  request.requestedNames = request.variables = QStringList{"stress.stress_high"};
  const auto rows = reader.read(request);
  ASSERT_EQ(rows.size(), records.size());
  // Five instants for three providers. Checking the fixed number as well keeps the comparison from
  // passing when both reads miss the same rows.
  ASSERT_EQ(rows.size(), 15u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Json expected = records[i].toMapDomainPrefixed();
    // The record's map holds the date as milliseconds, whereas the engine's row holds a date-time
    // value. Only this entry is converted before the whole rows are compared.
    expected["stress.date"] = core::dateTimeValue(DateTime::fromQDateTime(records[i].date));
    EXPECT_EQ(rows[i], expected) << i << " " << records[i].date.toString(Qt::ISODate).toStdString();
  }
  // Garmin's start time, asked for, likewise.
  request.variables = request.requestedNames = QStringList{"stress.start_time"};
  const auto started = reader.read(request);
  ASSERT_EQ(started.size(), 15u);
  // Rows 0 to 4 are Oura and 5 to 9 Polar, so Garmin's begin at 10. The factory sets its start
  // time equal to the date, which is why the record's date serves as the expected value.
  for (std::size_t i = 10; i < 15; ++i)
    EXPECT_EQ(started[i]["stress.start_time"], core::dateTimeValue(DateTime::fromQDateTime(records[i].date))) << i;
}

// The engine's rows are put newest first after the read, not by SQLite: days that share a date
// keep the table's order, as the records' query gives them.
TEST_F(StressReadsTest, EngineRowsOfOneDateKeepTheRecordsOrder) {
  // Day 4 occurs three times and day 2 twice, out of order, so a sort that does not keep equal
  // dates in place would be noticed. Polar gets the same days from the back, which gives it a
  // different sequence of ties.
  const int days[] = {4, 2, 4, 3, 2, 4};
  for (int i = 0; i < 6; ++i) {
    OuraStressEntity oura = ouraStress(day(days[i]));
    oura.id += QString::number(i);
    oura.stressHigh = 100 * i;
    database_->insert(OuraStressEntity::table(), oura.toColumns());
    PolarCardioLoadEntity polar = polarLoad(day(days[5 - i]));
    polar.id += QString::number(i);
    polar.cardioLoad = 10 * i;
    database_->insert(PolarCardioLoadEntity::table(), polar.toColumns());
  }
  const auto records = getStressForRange(*database_, day(1), day(5));
  StressDomainReader reader(*database_);
  core::DomainReadRequest request;
  request.start = day(1);
  request.end = day(5);
  request.requestedNames = request.variables = QStringList{"stress.stress_high", "stress.cardio_load"};
  const auto rows = reader.read(request);
  ASSERT_EQ(rows.size(), 12u);
  ASSERT_EQ(records.size(), 12u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The ids end in the insertion number, so comparing them shows the order among rows with the
    // same date, which the dates alone could not.
    EXPECT_EQ(rows[i]["stress.id"], records[i].id.toStdString()) << i;
    EXPECT_EQ(rows[i]["stress.date"], core::dateTimeValue(DateTime::fromQDateTime(records[i].date))) << i;
  }
  // Oura's day 4 was inserted at i = 0, 2 and 5, so these take rows 0 to 2 and the last of them
  // ends in 5. The fixed ids also catch a case where both reads share the same wrong order.
  EXPECT_EQ(rows[0]["stress.id"], "o-2024-05-04T00:00:000");
  EXPECT_EQ(rows[2]["stress.id"], "o-2024-05-04T00:00:005");
}

}  // namespace
}  // namespace vadavuv::stress
