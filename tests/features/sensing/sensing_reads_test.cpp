/*
 * Stores Oura, Polar and Intervals.icu days in a temporary database and checks what comes back
 * along two paths: the direct range read that yields SensingModel records, and the metric query
 * engine that reads through SensingDomainReader. The last test ties the paths together by
 * comparing the reader's rows with the map forms of the same stored records. Throughout, a record
 * without a measurement time takes its day as timestamp, and Oura rows come before Polar rows.
 */
#include "features/sensing/data/sensing_reads.h"

#include "core/canonical_metrics.h"
#include "core/vadavuv_metric_query.h"
#include "features/sensing/data/intervals_sensing_table.h"
#include "data/vadavuv_database.h"
#include "support/catalogue_walk.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::sensing {
namespace {

QDateTime day(int d, int h = 0) { return QDateTime(QDate(2024, 5, d), QTime(h, 0)); }

// Leaves startTime unset, so a record built here gets its date as timestamp unless the test sets a
// start itself.
PolarSensingEntity polarSensing(const QString& id, const QDateTime& date) {
  PolarSensingEntity r;
  r.id = id;
  r.date = date;
  r.temperatureCelsius = 34.1;
  r.bloodOxygenPercent = 97;
  return r;
}

class SensingReadsTest : public ::testing::Test {
 protected:
  void SetUp() override { database_ = std::make_unique<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("v.sqlite"))); }
  // Through the insert form the sync uses: a day without a measurement time is keyed at its date.
  void storeOura(const QDateTime& date, std::optional<QDateTime> timestamp, double vo2) {
    // The column is left out of the insert when there is no timestamp, rather than being written
    // as null, so the insert form itself supplies the key.
    auto row = timestamp ? OuraSensingEntitiesCompanion::insert({.date = date, .timestamp = *timestamp, .vo2Max = vo2})
                         : OuraSensingEntitiesCompanion::insert({.date = date, .vo2Max = vo2});
    database_->insert(row);
  }
  // Declared before the database because members are destroyed in reverse order: the database goes
  // first, and only then is the directory holding its file removed.
  QTemporaryDir dir_;
  std::unique_ptr<db::VadavuvDatabase> database_;
};

TEST_F(SensingReadsTest, RecordsTakeTheirProvidersFieldsAndTheDayWhenNoTimeIsGiven) {
  storeOura(day(3), day(3, 7), 48.0);
  storeOura(day(4), std::nullopt, 49.0);
  PolarSensingEntity withoutOxygen = polarSensing(QStringLiteral("p2"), day(4));
  withoutOxygen.bloodOxygenPercent = std::nullopt;
  withoutOxygen.startTime = day(4, 3);
  database_->insert(PolarSensingEntity::table(), polarSensing(QStringLiteral("p1"), day(3)).toColumns());
  database_->insert(PolarSensingEntity::table(), withoutOxygen.toColumns());
  // Lies outside the range read below; a fifth record in the list would mean the upper bound is
  // ignored.
  database_->insert(PolarSensingEntity::table(), polarSensing(QStringLiteral("p0"), day(9)).toColumns());

  // Both bounds are inclusive: the records dated exactly day 4 at midnight are returned. Within
  // each provider the newer day comes first, so the order is Oura day 4, Oura day 3, Polar day 4,
  // Polar day 3.
  const auto list = getSensingForRange(*database_, day(3), day(4));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].date, day(4));
  EXPECT_EQ(list[0].timestamp, day(4));
  EXPECT_EQ(list[0].vo2Max, 49.0);
  EXPECT_EQ(list[1].timestamp, day(3, 7));
  EXPECT_EQ(list[2].timestamp, day(4, 3));
  // For Polar, spo2Percentage is filled from bloodOxygenPercent: a missing reading leaves both
  // empty, while the integer 97 also appears as 97.0.
  EXPECT_FALSE(list[2].spo2Percentage.has_value());
  EXPECT_FALSE(list[2].bloodOxygenPercent.has_value());
  EXPECT_EQ(list[3].timestamp, day(3));
  EXPECT_EQ(list[3].bloodOxygenPercent, 97);
  EXPECT_EQ(list[3].spo2Percentage, 97.0);
  EXPECT_FALSE(list[3].vo2Max.has_value());
}

// Equality and hash must agree on which fields count. A Polar temperature is outside that set, so
// changing it from 34.1 to 35.0 leaves the records equal with the same hash, whereas a changed
// spo2Percentage separates them.
TEST_F(SensingReadsTest, MapFormsHoldEveryKeyAndEqualityLooksAtTheOuraValuesOnly) {
  SensingModel a = sensingFromPolar(polarSensing(QStringLiteral("p1"), day(3)));
  SensingModel b = a;
  b.temperatureCelsius = 35.0;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  b.spo2Percentage = 95.0;
  EXPECT_NE(a, b);
  const Json plain = a.toMap();
  // Absent values keep their key with a null, so the size does not depend on what was measured.
  // The prefixed form has one entry more, the domainType.
  ASSERT_EQ(plain.size(), 18u);
  EXPECT_TRUE(plain["cardiovascular_age"].is_null());
  EXPECT_EQ(plain["timestamp"], day(3).toMSecsSinceEpoch());
  const Json prefixed = a.toMapDomainPrefixed();
  ASSERT_EQ(prefixed.size(), 19u);
  EXPECT_EQ(prefixed["domainType"], "sensing");
  EXPECT_TRUE(prefixed.contains("sensing.spo2_hrv_deviation_from_baseline"));
}

TEST_F(SensingReadsTest, TheEngineChartsOuraAndPolarOfADayApart) {
  storeOura(day(3), day(3, 7), 48.0);
  database_->insert(PolarSensingEntity::table(), polarSensing(QStringLiteral("p1"), day(3)).toColumns());
  core::VadavuvMetricQuery engine({std::make_shared<SensingDomainReader>(*database_)}, nullptr);
  // The end is 86399 seconds after midnight, 23:59:59, which keeps the range within the one day.
  const auto result = engine.query({"sensing.vo2_max", "sensing.spo2_percentage"}, DateTimeRange{day(3), day(3).addSecs(86399)});
  ASSERT_TRUE(result.errors.empty());
  ASSERT_EQ(result.rows.size(), 2u);
  // Polar's nulls do not blank Oura's VO2max: each provider keeps its own row of the day.
  EXPECT_EQ(result.rows[0]["sensing.vo2_max"], 48.0);
  EXPECT_EQ(result.rows[1]["sensing.spo2_percentage"], 97.0);
}

// Every vital-sign name the metric picker offers for Oura, Polar or Intervals.icu charts that
// provider's stored day under the picked name, and each row says whose it is; before, Polar's
// altitude and all of Intervals.icu's values charted nothing. (Apple Health's rows come from
// its own reader.)
TEST_F(SensingReadsTest, EveryPickedNameOfAProviderChartsItsStoredDay) {
  // The three providers get different VO2max, oxygen and other values for the same day, so a value
  // can be traced to its row.
  database_->insert(OuraSensingEntitiesCompanion::insert({.date = day(3), .timestamp = day(3, 7), .cardiovascularAge = 41.0,
                                                          .vo2Max = 48.0, .spo2Percentage = 96.5,
                                                          .breathingDisturbanceIndex = 3.0}));
  PolarSensingEntity polar = polarSensing(QStringLiteral("p1"), day(3));
  polar.sleepTimeSkinTemperatureCelsius = 33.2;
  polar.deviationFromBaselineCelsius = -0.2;
  polar.testStatus = QStringLiteral("OK");
  polar.spo2Class = QStringLiteral("NORMAL");
  polar.spo2ValueDeviationFromBaseline = QStringLiteral("NO_BASELINE");
  polar.spo2QualityAveragePercent = 90;
  polar.averageHeartRateBpm = 52;
  polar.spo2HrvDeviationFromBaseline = QStringLiteral("USUAL");
  polar.altitudeMeters = 120;
  database_->insert(PolarSensingEntity::table(), polar.toColumns());
  IntervalsSensingEntity intervals;
  intervals.id = QStringLiteral("i-2024-05-03");
  intervals.date = day(3);
  intervals.hrv = 61.0;
  intervals.rhr = 47.0;
  intervals.vo2max = 50.0;
  intervals.hrvSdnn = 70.0;
  intervals.spO2 = 97.0;
  intervals.syncedAt = day(4);
  database_->insert(IntervalsSensingEntity::table(), intervals.toColumns());

  core::VadavuvMetricQuery engine({std::make_shared<SensingDomainReader>(*database_)}, nullptr);
  core::MetricQueryOptions apart;
  // With combining off, each provider's row of the day stays separate, which the row counts below
  // rely on.
  apart.performDateCombining = false;
  const int checked = test::expectEveryPickedNameHasAValue(engine, QStringLiteral("sensing."), DateTimeRange{day(3), day(3).addSecs(86399)},
                                                          "sensing.integration", [](const QString& provider) { return provider == QLatin1String("apple_health"); });
  // A lower bound guards against a walk that finds few or no names and so passes without checking
  // anything.
  EXPECT_GE(checked, 20);

  // Intervals.icu's rows come only for names it measures.
  const auto temperature = engine.query({"sensing.temperature_celsius"}, DateTimeRange{day(3), day(3).addSecs(86399)}, apart);
  // Oura's row is still there although no temperature was stored for it; the rows are Oura's and
  // Polar's.
  EXPECT_EQ(temperature.rows.size(), 2u);
  const auto vo2 = engine.query({"sensing.vo2_max"}, DateTimeRange{day(3), day(3).addSecs(86399)}, apart);
  // Asserted before indexing, since the third row, after Oura and Polar, is the Intervals.icu one.
  ASSERT_EQ(vo2.rows.size(), 3u);
  EXPECT_EQ(vo2.rows[2]["sensing.vo2_max"], 50.0);
}

}  // namespace
}  // namespace vadavuv::sensing

namespace vadavuv::sensing {
namespace {

// The engine's rows carry the stored instants as local values without a time-zone round trip;
// they must equal the records' own map forms, on daylight-saving days (under the tests' zone),
// in the hour a fall-back repeats and before 1970, where the reader takes the QDateTime's way.
TEST_F(SensingReadsTest, EngineRowsAreTheRecordsMapFormsOnDaylightSavingDaysAndBefore1970) {
  // The two autumn instants are given as UTC seconds because a wall-clock time in a repeated hour
  // is ambiguous. They are 01:30 and 02:30 UTC on 27 October 2024, exactly one hour apart.
  const QDateTime instants[] = {
      QDateTime(QDate(2024, 3, 31), QTime(0, 0)),
      QDateTime(QDate(2024, 3, 31), QTime(4, 30)),
      QDateTime::fromSecsSinceEpoch(1'729'992'600, Qt::UTC).toLocalTime(),
      QDateTime::fromSecsSinceEpoch(1'729'996'200, Qt::UTC).toLocalTime(),
      QDateTime(QDate(1969, 12, 31), QTime(23, 0)),
  };
  int n = 0;
  for (const QDateTime& at : instants) {
    // Even rounds store a measurement time and odd rounds leave it out, so both the given time and
    // the fallback to the date are covered. Adding n to the value makes each row distinct, so a
    // swapped order shows up.
    storeOura(at, n % 2 == 0 ? std::optional(at.addSecs(600)) : std::nullopt, 40 + n);
    PolarSensingEntity polar = polarSensing(QStringLiteral("p-%1").arg(n), at);
    // Half an hour earlier can fall on the previous day: for the first instant, midnight of 31
    // March, the start is 23:30 on 30 March while the date stays 31 March.
    if (n % 2 == 0) polar.startTime = at.addSecs(-1800);
    polar.testStatus = QStringLiteral("OK");
    polar.heartRateVariabilityMs = 50 + n;
    polar.altitudeMeters = 120;
    database_->insert(PolarSensingEntity::table(), polar.toColumns());
    ++n;
  }
  // Begins before the 1969 instant, so that negative epoch times are part of the range.
  const QDateTime from(QDate(1969, 12, 1), QTime(0, 0)), to(QDate(2024, 12, 1), QTime(0, 0));
  const auto oura = getOuraSensingEntityForRange(*database_, from, to);
  const auto polar = getPolarSensingEntityForRange(*database_, from, to);
  SensingDomainReader reader(*database_);
  core::DomainReadRequest request;
  request.start = from;
  request.end = to;
  request.requestedNames = request.variables = QStringList{"sensing.temperature_celsius", "sensing.altitude_meters"};
  const auto rows = reader.read(request);
  ASSERT_EQ(oura.size(), 5u);
  // Must hold before the loops below, which index rows by the sizes of the two record lists.
  ASSERT_EQ(rows.size(), oura.size() + polar.size());
  // Builds the row the engine should give for a record. The map form holds times as epoch
  // milliseconds, so date and timestamp are overwritten with the engine's own date-time values,
  // and the provider is added.
  const auto expected = [](const SensingModel& m, const char* integration) {
    Json row = m.toMapDomainPrefixed();
    row["sensing.date"] = core::dateTimeValue(DateTime::fromQDateTime(m.date));
    row["sensing.timestamp"] = core::dateTimeValue(DateTime::fromQDateTime(m.timestamp));
    row["sensing.integration"] = integration;
    return row;
  };
  for (std::size_t i = 0; i < oura.size(); ++i) EXPECT_EQ(rows[i], expected(sensingFromOura(oura[i]), "oura")) << i;
  for (std::size_t i = 0; i < polar.size(); ++i) {
    Json row = expected(sensingFromPolar(polar[i]), "polar");
    // Altitude is set on top of the map form for Polar rows only; Oura rows are compared without
    // it.
    row["sensing.altitude_meters"] = 120;
    // Polar rows follow all Oura rows, hence the offset: with five Oura records, Polar record 0 is
    // row 5.
    EXPECT_EQ(rows[oura.size() + i], row) << i;
  }
}

}  // namespace
}  // namespace vadavuv::sensing
