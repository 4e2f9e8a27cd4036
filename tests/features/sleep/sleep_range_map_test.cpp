#include "features/sleep/data/sleep_domain_reader.h"
#include "features/sleep/data/sleep_range_map.h"
#include "features/sleep/model/sleep_map_readers.h"

#include "core/canonical_metrics.h"
#include "core/vadavuv_metric_query.h"
#include "sleep_store_fixture.h"
#include "support/local_time.h"

#include <gtest/gtest.h>

namespace vadavuv::sleep {
namespace {

using testing::appleNight;
using testing::garminNight;
using testing::ouraNight;
using testing::polarNight;

QStringList keysOf(const Json& row) {
  QStringList keys;
  for (auto it = row.begin(); it != row.end(); ++it) keys << QString::fromStdString(it.key());
  return keys;
}

QStringList integrationsOf(const core::QueryRows& rows) {
  QStringList out;
  for (const Json& r : rows) out << QString::fromStdString(r.value("integration", std::string()));
  return out;
}

class SleepRangeMap : public testing::SleepStoreTest {
 protected:
  void SetUp() override {
    testing::SleepStoreTest::SetUp();
    store(ouraNight("oura-1", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
    store(ouraNight("oura-nap", "2024-03-05", localTime(2024, 3, 5, 14, 0), localTime(2024, 3, 5, 14, 30),
                    QStringLiteral("sleep")));
    store(polarNight("2024-03-06", localTime(2024, 3, 5, 23, 30), localTime(2024, 3, 6, 6, 45)));
    store(garminNight("garmin-1", "2024-03-07", localTime(2024, 3, 6, 22, 45), localTime(2024, 3, 7, 6, 15)));
    store(appleNight("apple-1", "2024-03-08", localTime(2024, 3, 7, 23, 15), localTime(2024, 3, 8, 7, 15)));
  }
  core::QueryRows read(SleepRangeMapOptions options = {}) {
    return getSleepForRangeMap(db(), start, end, options);
  }
  const QDateTime start = localTime(2024, 3, 4);
  const QDateTime end = QDateTime(QDate(2024, 3, 8), QTime(23, 59, 59));
};

TEST_F(SleepRangeMap, WithoutVariablesRowsHoldTheBaseColumnsOnly) {
  const auto rows = read();
  ASSERT_EQ(integrationsOf(rows), (QStringList{"oura", "oura", "polar", "garmin", "apple_health"}));
  EXPECT_EQ(keysOf(rows[0]), (QStringList{"id", "sleep.start_time", "sleep.end_time", "date", "sleep.provider_key",
                                          "sleep.provider_label", "integration", "sleep.calendar_date"}));
  EXPECT_EQ(rows[0]["id"], "oura-nap") << "latest start first";
  EXPECT_EQ(rows[0]["date"], "2024-03-05");
  EXPECT_EQ(core::dateTimeOf(rows[0]["sleep.start_time"])->toQDateTime(), localTime(2024, 3, 5, 14, 0));
  EXPECT_EQ(rows[2]["id"], rows[2]["date"]) << "a Polar night's id is its date";
  EXPECT_EQ(rows[2]["sleep.date"], "2024-03-06");
  EXPECT_EQ(rows[3]["sleep.calendar_date"], "2024-03-07");
  EXPECT_EQ(rows[3]["sleep.id"], "garmin-1");
  EXPECT_EQ(rows[4]["sleep.provider_key"], "apple_health:watch-1");
  EXPECT_EQ(rows[4]["sleep.provider_label"], "Apple Health / Apple Watch");
  EXPECT_FALSE(rows[4].contains("sleep.source_name"));
  EXPECT_FALSE(rows[0].contains("sleep.duration"));
}

TEST_F(SleepRangeMap, ProvidersComeFromTheIntegrationElseTheList) {
  struct Case {
    std::optional<QString> integration;
    std::optional<QStringList> integrations;
    QStringList read;
  };
  const Case cases[] = {
      {QStringLiteral("oura"), QStringList{"polar"}, {"oura", "oura"}},
      {std::nullopt, QStringList{}, {"oura", "oura", "polar", "garmin", "apple_health"}},
      {std::nullopt, QStringList{"garmin", "Polar", "polar"}, {"garmin", "polar"}},
      {QStringLiteral("intervals"), std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SleepRangeMapOptions options;
    options.integration = c.integration;
    options.integrations = c.integrations;
    EXPECT_EQ(integrationsOf(read(options)), c.read);
  }
  SleepRangeMapOptions longOnly;
  longOnly.longSleepOnly = true;
  EXPECT_EQ(integrationsOf(read(longOnly)), (QStringList{"oura", "polar", "garmin", "apple_health"}));
}

TEST_F(SleepRangeMap, RequestedVariablesSelectTheirColumnsUnderCanonicalNames) {
  SleepRangeMapOptions options;
  options.variables = {"sleep.duration", "sleep.awake_duration", "sleep.sleep_charge", "sleep.hr_average",
                       "training.total_sleep_duration", "sleep.rem_sleep_duration", "sleep.weekday",
                       "sleep.start_time_from_midnight_minutes", "sleep.latency",
                       // No definition: skipped, never written into the statement.
                       "sleep.id FROM oura_sleeps; --", "a.b.c"};
  const auto rows = read(options);
  ASSERT_EQ(rows.size(), 5u);
  const Json& oura = rows[1];
  EXPECT_EQ(oura["sleep.duration"], 8 * 3600) << "end minus start, not the stored sleep time";
  EXPECT_EQ(oura["sleep.awake_duration"], 1200);
  EXPECT_DOUBLE_EQ(oura["sleep.hr_average"].get<double>(), 57.9);
  EXPECT_EQ(oura["sleep.weekday"], "Tuesday");
  EXPECT_EQ(oura["sleep.start_time_from_midnight_minutes"], 1380);
  const Json& polar = rows[2];
  EXPECT_EQ(polar["sleep.awake_duration"], 1500);
  EXPECT_EQ(polar["sleep.total_interruption_duration"], 1500);
  EXPECT_EQ(polar["sleep.sleep_charge"], 4);
  EXPECT_EQ(polar["sleep.weekday"], "Wednesday") << "the provider's day, not the start's";
  const Json& garmin = rows[3];
  EXPECT_EQ(garmin["sleep.duration"], 27000);
  EXPECT_EQ(garmin["domainType"], "sleep");
  const Json& apple = rows[4];
  // Whole minutes in the table, seconds in the rows.
  EXPECT_EQ(apple["sleep.rem_sleep_duration"], 90 * 60);
  EXPECT_EQ(apple["sleep.latency"], 15 * 60);
  EXPECT_EQ(apple["sleep.duration"], 8 * 3600) << "the alias selects the column, the computed value wins";
}

TEST(SleepRowKeys, PrefixRewrites) {
  EXPECT_EQ(keysOf(convertToDomainPrefixed(
                Json{{"garmin.sleep.duration", 1}, {"sleep.x", 2}, {"a.b", 3}, {"garmin.sleep.a.b", 4}, {"x.sleep.", 5}})),
            (QStringList{"sleep.duration", "sleep.x", "a.b", "sleep.a.b", "x.sleep."}));
  EXPECT_EQ(keysOf(addSleepPrefix(Json{{"duration", 1}, {"id", 2}, {"date", 3}, {"tags", 4}, {"integration", 5}, {"a.b", 6}})),
            (QStringList{"sleep.duration", "id", "date", "tags", "integration", "a.b"}));
  EXPECT_EQ(extractFieldNamesFromVariables({"sleep.duration", "training.distance", "hr_min", "a.b.c"}),
            (QStringList{"duration", "distance", "hr_min"}));
}

TEST_F(SleepRangeMap, NightsEndingUpToADayAfterTheRangeAreReadAndThoseBeforeItNot) {
  store(ouraNight("oura-after", "2024-03-09", localTime(2024, 3, 8, 23, 0), localTime(2024, 3, 9, 7, 0)));
  store(ouraNight("oura-before", "2024-03-03", localTime(2024, 3, 2, 23, 0), localTime(2024, 3, 3, 7, 0)));
  SleepRangeMapOptions options;
  options.integration = QStringLiteral("oura");
  QStringList ids;
  for (const Json& r : read(options)) ids << QString::fromStdString(r["id"].get<std::string>());
  EXPECT_EQ(ids, (QStringList{"oura-after", "oura-nap", "oura-1"}));
}

TEST_F(SleepRangeMap, TheEngineChartsEveryProvidersNightsOnTheirDays) {
  // Read by the day's reach, yet the next day's nights are not the range's.
  store(ouraNight("oura-after", "2024-03-09", localTime(2024, 3, 8, 23, 0), localTime(2024, 3, 9, 7, 0)));
  store(polarNight("2024-03-09", localTime(2024, 3, 8, 23, 30), localTime(2024, 3, 9, 6, 45)));
  store(garminNight("garmin-after", "2024-03-09", localTime(2024, 3, 8, 22, 45), localTime(2024, 3, 9, 6, 15)));
  store(appleNight("apple-after", "2024-03-09", localTime(2024, 3, 8, 23, 15), localTime(2024, 3, 9, 7, 15)));
  auto reader = std::make_shared<SleepDomainReader>(db());
  const core::VadavuvMetricQuery engine({reader}, nullptr);
  core::DomainReadRequest request;
  request.start = start;
  request.end = end;
  request.variables = {QStringLiteral("sleep.duration")};
  QStringList readDays;
  for (const Json& r : reader->read(request)) readDays << QString::fromStdString(r.value("sleep.calendar_date", std::string()));
  EXPECT_FALSE(readDays.contains("2024-03-09")) << readDays.join(", ").toStdString();
  EXPECT_EQ(readDays.size(), 5);
  const auto result = engine.query({QStringLiteral("sleep.duration"), QStringLiteral("sleep.sleep_score")},
                                   DateTimeRange{start, end});
  EXPECT_TRUE(result.errors.empty());
  QStringList days;
  for (const Json& r : result.rows) days << QString::fromStdString(r.value("sleep.calendar_date", std::string()));
  days.sort();
  EXPECT_EQ(days, (QStringList{"2024-03-05", "2024-03-05", "2024-03-06", "2024-03-07", "2024-03-08"}));

  // A stored night that cannot be read is left out (and logged); the others still chart.
  db().execute(QStringLiteral("UPDATE garmin_sleeps SET calendar_date = '2024-03-07x'"));
  core::MetricQueryOptions noMerge;
  noMerge.performDateCombining = false;
  const auto skipped = engine.query({QStringLiteral("sleep.duration")}, DateTimeRange{start, end}, noMerge);
  EXPECT_TRUE(skipped.errors.empty());
  QStringList left;
  for (const Json& r : skipped.rows) left << QString::fromStdString(r.value("sleep.calendar_date", std::string()));
  left.sort();
  EXPECT_EQ(left, (QStringList{"2024-03-05", "2024-03-05", "2024-03-06", "2024-03-08"}));
}

// The clock graph's phase modes ask for the start, end and phases and map each row as the
// sleep model reads it: every provider's stored phases give its night a hypnogram.
TEST_F(SleepRangeMap, ThePhaseModesRowsGiveEveryProvidersNightItsPhases) {
  db().execute(QStringLiteral("UPDATE apple_health_sleeps SET hypnogram_json = ?"),
               {QStringLiteral(R"({"2024-03-07T23:15:00.000": "light", "2024-03-08T01:00:00.000": "deep"})")});
  auto reader = std::make_shared<SleepDomainReader>(db());
  const core::VadavuvMetricQuery engine({reader}, nullptr);
  core::MetricQueryOptions noMerge;
  noMerge.performDateCombining = false;
  const auto result = engine.query({QStringLiteral("sleep.start_time"), QStringLiteral("sleep.end_time"),
                                    QStringLiteral("sleep.sleep_phase")},
                                   DateTimeRange{start, end}, noMerge);
  ASSERT_TRUE(result.errors.empty());
  QStringList withPhases, without;
  for (const Json& row : result.rows) {
    try {
      const Sleep night = sleepFromMap(row);
      (night.hypnogram.empty() ? without : withPhases) << night.integration;
    } catch (const std::exception& e) {
      without << QString::fromStdString(row.value("integration", std::string("?"))) + ": " + QString::fromUtf8(e.what());
    }
  }
  withPhases.sort();
  EXPECT_TRUE(without.isEmpty()) << without.join(", ").toStdString();
  EXPECT_EQ(withPhases, (QStringList{"apple_health", "garmin", "oura", "oura", "polar"}));
}

// Every sleep name the metric picker offers for a provider charts that provider's stored night
// under the picked name; before, 48 name and provider pairs charted nothing though their columns
// were stored (Oura's contributors, temperatures and restless periods, Polar's continuity, cycles, groups and
// beat-to-beat figures, Garmin's stress and score parts, validation and unmeasurable sleep, and
// the provider itself).
TEST_F(SleepRangeMap, EveryPickedNameOfAProviderChartsItsStoredNight) {
  // Every column a night can leave empty gets a value of its type.
  for (const char* table : {"oura_sleeps", "polar_sleeps", "garmin_sleeps", "apple_health_sleeps"}) {
    for (const auto& column : db().select(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)))) {
      const QString name = db::sqlValueToString(column.value(u"name"));
      const QString type = db::sqlValueToString(column.value(u"type")).toUpper();
      if (name.endsWith(QLatin1String("device_id"))) continue;
      const QString value = type.contains(QLatin1String("TEXT")) ? QStringLiteral("'{}'")
                            : type.contains(QLatin1String("REAL")) ? QStringLiteral("7.5") : QStringLiteral("7");
      db().execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(QLatin1String(table), name, value));
    }
  }
  auto reader = std::make_shared<SleepDomainReader>(db());
  const core::VadavuvMetricQuery engine({reader}, nullptr);
  core::MetricQueryOptions apart;
  apart.performDateCombining = false;
  QStringList empty;
  int checked = 0;
  for (const auto& metric : core::canonicalMetrics()) {
    if (!metric.variable.startsWith(QLatin1String("sleep.")) || metric.kind == ui::MetricKind::sample) continue;
    const auto result = engine.query({metric.variable}, DateTimeRange{start, end}, apart);
    for (const QString& provider : metric.supportedIntegrations) {
      const auto it = std::find_if(result.rows.begin(), result.rows.end(), [&](const Json& r) {
        return r.value("integration", std::string()) == provider.toStdString();
      });
      ++checked;
      if (it == result.rows.end()) {
        empty << metric.variable + QStringLiteral(" (no ") + provider + QStringLiteral(" night)");
        continue;
      }
      const auto value = it->find(metric.variable.toStdString());
      if (value == it->end() || value->is_null()) empty << metric.variable + QStringLiteral(" of ") + provider;
    }
  }
  EXPECT_TRUE(empty.isEmpty()) << empty.join(", ").toStdString();
  EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace vadavuv::sleep
