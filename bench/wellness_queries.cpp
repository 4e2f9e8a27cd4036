// Daily activity, stress, vital-sign and readiness reads over a generated store and prints the
// times: three years of Oura, Polar and Garmin days (minute samples for the last 30), their
// stress and vital-sign rows, a training-load history in the analytical store and one Oura
// night a day in the sleep tables. Then one Polar 28-day chunk (activity with minute steps and
// zones, 24/7 heart rate, cardio load, bio-sensing) served by the loopback fake and saved.
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/activity/activity_samples.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/hr/hr_samples.h"
#include "data/vadavuv_database.h"
#include "features/activity/data/activity_summary_rows.h"
#include "features/activity/data/daily_activity_reads.h"
#include "features/activity/sync/continuous_hr_sync.h"
#include "features/activity/sync/polar_activity_sync.h"
#include "features/devices/device_service.h"
#include "features/sensing/sync/sensing_sync.h"
#include "features/stress/sync/stress_sync.h"
#include "http/backend_client.h"
#include "support/fake_http_server.h"
#include "features/sensing/data/sensing_reads.h"
#include "features/stress/data/stress_reads.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "features/wellness/readiness/readiness_sleep_source.h"
#include "features/wellness/readiness/wellness_domain_reader.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <algorithm>

namespace {

using namespace vadavuv;

// Three years with one leap day: 3 * 365 + 1.
constexpr int kDays = 1096;
// The samples cover the last 30 of the kDays days, today included, so a query that needs them has
// to ask for a recent day.
constexpr int kSampleDays = 30;
// 20 * 365 days and five leap days.
constexpr int kAllTimeDays = 7305;  // twenty years

// The target itself already counts as over. Only the text tells; the exit code stays the same.
void printFigure(const char* what, qint64 ms, qint64 targetMs) {
  std::printf("%-66s %6lld ms (target < %lld ms)%s\n", what, static_cast<long long>(ms), static_cast<long long>(targetMs),
              ms < targetMs ? "" : "  OVER");
}

// Runs a query `times` times and prints the median beside the target, then the rows, the first
// run and the worst; `run` gives the query's result. Each result is let go after its run's clock
// has stopped: the time is the query's, not the freeing of the rows the run before returned.
template <class Run>
void printMedianFigure(const char* what, int times, qint64 targetMs, Run&& run) {
  // `times` must be at least 1, because the first run is read from the list below. With seven runs
  // the median is index 3, with five index 2; an even number would give the upper of the two
  // middle runs.
  std::vector<qint64> runs;
  std::size_t rows = 0;
  for (int i = 0; i < times; ++i) {
    QElapsedTimer one;
    one.start();
    const core::MetricQueryResult result = run();
    // The clock is read while `result` is still alive; its rows are freed at the end of the round.
    // The division drops the fraction, so 29.9 ms counts as 29.
    runs.push_back(one.nsecsElapsed() / 1'000'000);
    rows = result.rows.size();
  }
  // Taken before the sort, which would otherwise put the fastest run in its place.
  const qint64 first = runs.front();
  std::sort(runs.begin(), runs.end());
  printFigure(what, runs[runs.size() / 2], targetMs);
  std::printf("  (%zu rows; first run %lld ms, worst %lld ms)\n", rows, static_cast<long long>(first),
              static_cast<long long>(runs.back()));
}

// On Linux ru_maxrss is in kilobytes and is the highest value since the process started, so it
// also covers the making of the store and not only the queries.
long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A night of eight hours whose parts fit together: 28,800 s in bed and 96 phases of five minutes.
// `day` is the date of waking, so a bedtime of 23:00 on 9 May belongs to 10 May. The sleep total
// goes from 25,000 to 28,600 s and so stays below the time in bed.
sleep::OuraSleepsCompanion benchOuraNight(int i, const QDateTime& bedtime) {
  return sleep::OuraSleepsCompanion::insert(
      {.id = QStringLiteral("night-%1").arg(i), .averageBreath = 14.0, .averageHeartRate = 50.0 + i % 8,
       .minHeartRate = 44.0, .maxHeartRate = 70.0, .averageHrv = 40 + i % 20, .minHrv = 20, .maxHrv = 110,
       .awakeTime = 900, .bedtimeEnd = bedtime.addSecs(8 * 3600), .bedtimeStart = bedtime,
       .day = bedtime.addSecs(8 * 3600).date().toString(Qt::ISODate), .deepSleepDuration = 4800, .efficiency = 90,
       .latency = 600, .lightSleepDuration = 13000, .lowBatteryAlert = false, .lowestHeartRate = 43, .period = 0,
       .readinessScore = 80, .readinessScoreActivityBalance = 81, .readinessScoreBodyTemperature = 82,
       .readinessScoreHrvBalance = 83, .readinessScorePreviousDayActivity = 84, .readinessScorePreviousNight = 85,
       .readinessScoreRecoveryIndex = 86, .readinessScoreRestingHeartRate = 87, .readinessScoreSleepBalance = 88,
       .sleepScore = 70 + i % 25, .sleepScoreDeepSleep = 70, .sleepScoreEfficiency = 71, .sleepScoreLatency = 72,
       .sleepScoreRemSleep = 73, .sleepScoreRestfulness = 74, .sleepScoreTiming = 75, .sleepScoreTotalSleep = 76,
       .temperatureDeviation = -0.2, .temperatureTrendDeviation = 0.1, .readinessScoreDelta = std::nullopt,
       .remSleepDuration = 5400, .restlessPeriods = 200, .sleepPhase5Min = QString(96, QLatin1Char('2')),
       .sleepScoreDelta = std::nullopt, .timeInBed = 28800, .totalSleepDuration = 25000 + (i % 7) * 600,
       .type = "long_sleep"});
}

// Fills both stores. The daily rows go to SQLite, nine for each day; the minute samples and the
// training efforts go to the analytical store. The ids made from `i` tie the two together, so the
// loops must count the days in the same way.
void fillStore(db::VadavuvDatabase& database, duck::DuckDBService& duck, const QDate& firstDay) {
  // One transaction for the nearly 10,000 rows; committing each by itself would make the set-up
  // far slower.
  database.transaction([&] {
    for (int i = 0; i < kDays; ++i) {
      // The start of the day in the process's time zone, which main has pinned before. All of a
      // day's rows are dated from this value.
      const QDateTime day = firstDay.addDays(i).startOfDay();
      activity::OuraActivity o;
      o.id = QStringLiteral("oura-%1").arg(i);
      o.day = day;
      o.metSampleTimeStamp = day;
      o.steps = 6000 + i % 4000;
      o.activeCalories = 300 + i % 300;
      o.totalCalories = 2200 + i % 500;
      o.sedentaryTime = 30000;
      o.lowActivityTime = 3600;
      o.mediumActivityTime = 1800;
      o.highActivityTime = 600;
      o.score = 70 + i % 30;
      // 288 classes of five minutes make the 1,440 minutes of a day.
      o.class5min = QString(288, QLatin1Char('2'));
      database.insert(activity::OuraActivity::table(), o.toColumns());
      activity::PolarActivity p;
      p.id = i + 1;
      p.date = day;
      p.created = day;
      p.calories = 2500;
      p.activeCalories = 500;
      p.activeSteps = 8000 + i % 3000;
      p.duration = QStringLiteral("PT1H30M");
      p.sedentaryTimeSeconds = 28000;
      database.insert(activity::PolarActivity::table(), p.toColumns());
      activity::GarminDailyActivity g;
      g.summaryId = QStringLiteral("g-%1").arg(i);
      g.day = day;
      g.activityType = QStringLiteral("WALKING");
      g.steps = 9000 + i % 2000;
      g.activeKilocalories = 600;
      g.bmrKilocalories = 1700;
      g.distanceInMeters = 7000.5;
      // An empty JSON object: the heart-rate samples of the last days are saved to the analytical
      // store further down.
      g.timeOffsetHeartRateSamples = QStringLiteral("{}");
      g.stressQualifier = QStringLiteral("calm");
      database.insert(activity::GarminDailyActivity::table(), g.toColumns());

      stress::OuraStressEntity os;
      os.id = QStringLiteral("os-%1").arg(i);
      os.date = day;
      os.stressHigh = 3600;
      os.recoveryHigh = 1800;
      os.daySummary = QStringLiteral("normal");
      os.level = QStringLiteral("solid");
      database.insert(stress::OuraStressEntity::table(), os.toColumns());
      stress::PolarCardioLoadEntity pc;
      // The id is made from the date, as in "2024-05-10_polar", so there can be one such row a
      // day.
      pc.id = day.date().toString(Qt::ISODate) + QStringLiteral("_polar");
      pc.date = day;
      pc.cardioLoadStatus = QStringLiteral("MAINTAINING");
      pc.cardioLoad = 50 + i % 20;
      database.insert(stress::PolarCardioLoadEntity::table(), pc.toColumns());
      stress::GarminStressEntity gs;
      gs.id = QStringLiteral("gs-%1").arg(i);
      gs.date = day;
      gs.startTime = day;
      QStringList levels;
      // A level every 180 s, 480 in all, which fills the 86,400 s of a day. The keys are seconds
      // from its start: on the first day m = 2 gives "360":14. Each row so carries about 5 KB of
      // text, in all three years and not only in the last 30 days.
      for (int m = 0; m < 480; ++m) levels << QStringLiteral("\"%1\":%2").arg(m * 180).arg((m * 7 + i) % 100);
      gs.timeOffsetStressLevelValues = QLatin1Char('{') + levels.join(QLatin1Char(',')) + QLatin1Char('}');
      // The four letters of a JSON null as text, not a missing value in the column.
      gs.timeOffsetBodyBatteryValues = QStringLiteral("null");
      database.insert(stress::GarminStressEntity::table(), gs.toColumns());

      sensing::OuraSensingEntity se;
      se.date = day;
      se.timestamp = day.addSecs(7 * 3600);
      se.vo2Max = 48;
      se.spo2Percentage = 97;
      database.insert(sensing::OuraSensingEntity::table(), se.toColumns());
      sensing::PolarSensingEntity ps;
      ps.id = QStringLiteral("ps-%1").arg(i);
      ps.date = day;
      ps.temperatureCelsius = 34.5;
      database.insert(sensing::PolarSensingEntity::table(), ps.toColumns());

      // The night starts at 23:00 on the evening before, which makes its waking date the day of
      // the other rows.
      database.upsert(benchOuraNight(i, day.addSecs(-3600)), {QStringLiteral("id")});
    }
  });

  // Minute samples of the last 30 days for each provider, and the day's 24/7 heart rate.
  for (int i = kDays - kSampleDays; i < kDays; ++i) {
    // `i` goes on counting from the first day, so "oura-%1" and "g-%1" below name records that the
    // transaction above has already stored.
    const QDateTime day = firstDay.addDays(i).startOfDay();
    QStringList met, classes, steps, hr;
    for (int m = 0; m < 1440; ++m) {
      // Values from 1.0 to 3.9 that repeat every half hour.
      met << QString::number(1.0 + (m % 30) / 10.0);
      // Each step entry is the minute's time in milliseconds, a semicolon and the count.
      steps << QStringLiteral("%1;%2").arg(day.addSecs(m * 60).toMSecsSinceEpoch()).arg(m % 120);
      // The key is the offset from the start of the day in seconds: the third minute gives
      // "120":57.
      hr << QStringLiteral("\"%1\":%2").arg(m * 60).arg(55 + m % 40);
    }
    for (int s = 0; s < 288; ++s) classes << QStringLiteral("low");
    duck::saveOuraActivitySamples(&duck, QStringLiteral("oura-%1").arg(i), met.join(QLatin1Char(',')),
                                  classes.join(QLatin1Char(',')), day, 60);
    duck::savePolarActivitySamples(&duck, day, steps.join(QLatin1Char(',')), QString());
    duck::saveGarminActivitySamples(&duck, QStringLiteral("g-%1").arg(i), day.date(),
                                    QLatin1Char('{') + hr.join(QLatin1Char(',')) + QLatin1Char('}'),
                                    day.toSecsSinceEpoch(), 0);
    std::vector<duck::ContinuousHrData> continuous;
    // Garmin is left out here, as its heart rate has just gone in with its activity samples.
    for (const char* provider : {"oura", "polar"}) {
      duck::ContinuousHrData d;
      d.integration = QString::fromLatin1(provider);
      d.date = day.date();
      // Keyed by the minute's time, 1,440 entries for each provider, so one save below takes 2,880
      // samples.
      for (int m = 0; m < 1440; ++m) d.data[day.addSecs(m * 60)] = 55 + m % 40;
      continuous.push_back(std::move(d));
    }
    duck::saveHrSamples(&duck, continuous);
  }

  // A training-load history: one session a day with an effort of 40 to 120.
  std::vector<duck::DuckRow> efforts;
  // Stepping by 13 within 80 goes through all 80 values before one comes again: day 7 has 91 % 80
  // = 11, an effort of 51. The highest is 119. Ids start at 1.
  for (int i = 0; i < kDays; ++i)
    efforts.push_back({duck::DuckValue{int64_t{i + 1}},
                       duck::DuckValue{duck::DuckTimestamp::fromDateTime(firstDay.addDays(i).startOfDay().addSecs(18 * 3600))},
                       duck::DuckValue{40.0 + (i * 13) % 80}});
  // The rows are made beforehand and inserted in one transaction, so the many single inserts share
  // one commit.
  duck.executeInTransaction([&](duck::DuckDBConnection& c) {
    for (const auto& row : efforts)
      c.execute(QStringLiteral("INSERT INTO training_samples (duckdb_session_id, timestamp, effort_score) VALUES ($1, $2, $3)"),
                row);
  });
}

// Twenty years of one Oura and one Polar night a day, for readiness over "All time".
void fillTwentyYearsOfNights(db::VadavuvDatabase& database, const QDate& firstDay) {
  database.transaction([&] {
    for (int i = 0; i < kAllTimeDays; ++i) {
      const QDate day = firstDay.addDays(i);
      const QString dayText = day.toString(Qt::ISODate);
      // The evening before `day`, between 22:30 and 22:58. The remainder by 29 keeps the minute
      // below 60, where QTime would otherwise be invalid.
      const QDateTime start(day.addDays(-1), QTime(22, 30 + i % 29));
      // From 7 h to 8 h 29 min in bed. The latest night ends at 07:27, so each one ends on `day`,
      // the date written in its row.
      const qint64 bed = 7 * 3600 + (i % 90) * 60;
      const QDateTime end = start.addSecs(bed);
      // The values have to follow the order of the question marks, since the columns in between
      // are filled with literals. Times are stored as seconds since the epoch, and the total sleep
      // is half an hour less than the time in bed.
      database.execute(
          QStringLiteral("INSERT INTO oura_sleeps (id, average_breath, average_heart_rate, average_hrv, awake_time, "
                         "bedtime_end, bedtime_start, day, deep_sleep_duration, efficiency, latency, light_sleep_duration, "
                         "low_battery_alert, lowest_heart_rate, readiness_score, sleep_score, rem_sleep_duration, "
                         "restless_periods, sleep_phase5_min, time_in_bed, total_sleep_duration, type) VALUES (?, 14.5, ?, "
                         "?, 1200, ?, ?, ?, 4800, 90, 600, 13000, 0, 45, 80, ?, 5400, 150, ?, ?, ?, 'long_sleep')"),
          {QStringLiteral("oura-%1").arg(i), 50.0 + i % 9, qint64(40 + i % 30), qint64(end.toSecsSinceEpoch()),
           qint64(start.toSecsSinceEpoch()), dayText, qint64(60 + i % 35), QString(96, QLatin1Char('2')), bed, bed - 1800});
      // The same night as seen by the second provider: it starts five minutes later and ends at
      // the same moment, so each day has two nights that overlap.
      database.execute(
          QStringLiteral("INSERT INTO polar_sleeps (date, start_time, end_time, device_id, continuity, continuity_class, "
                         "light_sleep, deep_sleep, rem_sleep, unrecognized_sleep, sleep_score, total_interruption_duration, "
                         "short_interruption_duration, long_interruption_duration, sleep_charde, sleep_goal, hypnogram, "
                         "heart_rate_avg, hrv_avg, breathing_rate_avg, nightly_recharge_status) VALUES (?, ?, ?, 'A1', 3.2, "
                         "3, 14000, 5000, 6000, 300, ?, 1500, 900, 600, 4, 28800, '{\"23:30\": 1, \"01:10\": 2}', ?, ?, "
                         "13.5, 4)"),
          {dayText, qint64(start.addSecs(300).toSecsSinceEpoch()), qint64(end.toSecsSinceEpoch()), qint64(65 + i % 30),
           qint64(50 + i % 10), qint64(35 + i % 20)});
    }
  });
}

// The Polar proxy's answers for the 28 days ending at `last`: minute steps and a zone change
// every ten minutes per day, a 24/7 heart-rate sample a minute, cardio load and temperatures.
void routePolarChunk(test::FakeHttpServer& server, const QDate& last) {
  Json activities = Json::array();
  Json heartRates = Json::array();
  Json cardio = Json::array();
  Json temperatures = Json::array();
  // A change every ten minutes steps through the five names in turn: minute 130 is change 13, and
  // 13 % 5 = 3 gives VIGOROUS.
  static const char* zones[] = {"SEDENTARY", "LIGHT", "MODERATE", "VIGOROUS", "HIGH"};
  // 29 rounds because both ends count: the first day is 28 before `last` and the final one is
  // `last` itself, the same days that main asks for.
  for (int d = 0; d < 29; ++d) {
    const QDate day = last.addDays(-28 + d);
    const std::string date = day.toString(Qt::ISODate).toStdString();
    Json steps = Json::array();
    Json zoneSamples = Json::array();
    Json hr = Json::array();
    for (int m = 0; m < 1440; ++m) {
      // The clock time alone, as in "01:15:00" for minute 75. Steps and zones put the date in
      // front of it; heart-rate samples do not, as their date stands once in the record around
      // them.
      const std::string time = QTime(0, 0).addSecs(m * 60).toString(QStringLiteral("HH:mm:ss")).toStdString();
      steps.push_back({{"timestamp", date + "T" + time}, {"steps", m % 90}});
      if (m % 10 == 0) zoneSamples.push_back({{"timestamp", date + "T" + time}, {"zone", zones[(m / 10) % 5]}});
      hr.push_back({{"sample_time", time}, {"heart_rate", 55 + m % 40}});
    }
    // A braced list made up of pairs that start with a string becomes a JSON object. That is why
    // the nested levels need no type here, and why the temperatures below say Json::array where a
    // list is meant.
    activities.push_back({{"start_time", date + "T00:00:00"}, {"end_time", date + "T23:59:59"}, {"calories", 2400},
                          {"active_calories", 600}, {"steps", 9000 + d}, {"active_duration", "PT3H"},
                          {"samples", {{"steps", {{"samples", steps}}}, {"activity_zones", {{"samples", zoneSamples}}}}}});
    heartRates.push_back({{"date", date}, {"heart_rate_samples", hr}});
    cardio.push_back({{"date", date}, {"cardio_load", 50 + d}, {"strain", 40}, {"tolerance", 45},
                      {"cardio_load_level", {{"very_low", 1}, {"low", 2}, {"medium", 3}, {"high", 4}, {"very-high", 5}}}});
    temperatures.push_back({{"date", date}, {"source_device_id", "BENCH"}, {"samples", Json::array({{{"temperature_celsius", 36.4}}})}});
  }
  const auto answer = [](const Json& body) { return test::FakeHttpResponse{200, QByteArray::fromStdString(body.dump())}; };
  server.route(QStringLiteral("/api/polar/proxy/v3/users/activities"), answer(activities));
  server.route(QStringLiteral("/api/polar/proxy/v3/users/continuous-heart-rate"), answer(Json{{"heart_rates", heartRates}}));
  server.route(QStringLiteral("/api/polar/proxy/v3/users/cardio-load/date"), answer(cardio));
  server.route(QStringLiteral("/api/polar/proxy/v3/users/biosensing/bodytemperature"), answer(temperatures));
  // These two kinds answer with an empty list, so of the bio-sensing kinds only the body
  // temperature brings values into the chunk.
  server.route(QStringLiteral("/api/polar/proxy/v3/users/biosensing/skintemperature"), answer(Json::array()));
  server.route(QStringLiteral("/api/polar/proxy/v3/users/biosensing/spo2"), answer(Json::array()));
}

}  // namespace

int main(int argc, char** argv) {
  // "--repeat-stress N" and "--repeat-all-time N" run the stress and sensing query or the
  // "All time" readiness N more times (identical loops to profile); the figures stay those of
  // the usual runs.
  int repeatStress = 0, repeatAllTime = 0;
  // Stops one short of the end, so a flag always has an argument after it. An argument that is no
  // number reads as 0 and a negative one is raised to 0, which leaves the extra loops out.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--repeat-stress") == 0) repeatStress = std::max(0, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--repeat-all-time") == 0) repeatAllTime = std::max(0, std::atoi(argv[i + 1]));
  }
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QCoreApplication app(argc, argv);
  // Declared before the stores, so it is destroyed after them and the files are not removed while
  // a store is still open.
  QTemporaryDir dir;
  db::VadavuvDatabase database(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench.duckdb"));
  duck->initialize();
  // Read once and used for all the dates below, so a run across midnight still asks for the days
  // it has generated.
  const QDate today = QDate::currentDate();
  // One less than kDays because today is one of the days.
  const QDate firstDay = today.addDays(-(kDays - 1));
  QElapsedTimer timer;
  timer.start();
  fillStore(database, *duck, firstDay);
  std::printf("generated %d days of three providers in %lld ms\n", kDays, static_cast<long long>(timer.elapsed()));

  // The database lives on the stack, but the loader takes a shared pointer. The empty deleter
  // keeps that pointer from destroying it; in return, nothing that holds the pointer may be used
  // once the database is gone.
  auto shared = std::shared_ptr<db::VadavuvDatabase>(&database, [](db::VadavuvDatabase*) {});
  wellness::ReadinessDataSource readiness(wellness::storedNightsLoader(shared), duck);
  core::VadavuvMetricQuery engine(
      {std::make_shared<activity::ActivityDomainReader>(database, duck), std::make_shared<stress::StressDomainReader>(database),
       std::make_shared<sensing::SensingDomainReader>(database), std::make_shared<wellness::WellnessDomainReader>(readiness)},
      nullptr);
  // From midnight 364 days ago to the last millisecond of today, 365 days in all: 86,399,999 ms is
  // a day less one.
  const DateTimeRange year{today.addDays(-364).startOfDay(), today.startOfDay().addMSecs(86'399'999)};

  timer.start();
  auto r = engine.query(wellness::readinessMetricNames(), year);
  printFigure("readiness, every day of a year, through the engine", timer.elapsed(), 150);
  std::printf("  (%zu rows)\n", r.rows.size());

  core::MetricQueryOptions three;
  // A single filter with three values names all the providers that the store was filled with.
  ui::VadavuvFilter providers;
  providers.metric = QStringLiteral("integration");
  providers.comparison = ui::QueryableItemFilterComparison::equal;
  providers.values = {"oura", "polar", "garmin"};
  three.filters = {providers};
  timer.start();
  r = engine.query({"activity.steps", "activity.calories_total", "activity.calories_active", "activity.sedentary_time"}, year,
                   three);
  printFigure("daily activity metrics, a year, three providers (no samples)", timer.elapsed(), 50);
  std::printf("  (%zu rows)\n", r.rows.size());

  // One run alone swings by half under a loaded machine: the first (cold) run and the median and
  // worst of seven are printed, the target judged on the median.
  {
    const QStringList stressAndSensing{"stress.stress_high", "stress.cardio_load", "sensing.vo2_max", "sensing.temperature_celsius"};
    printMedianFigure("stress and sensing metrics, a year (median of 7)", 7, 30,
                      [&] { return engine.query(stressAndSensing, year); });
    // Timed apart from the median above, so that a long profiling loop leaves the figure alone.
    if (repeatStress > 0) {
      timer.start();
      for (int i = 0; i < repeatStress; ++i) r = engine.query(stressAndSensing, year);
      std::printf("  (%d more runs: %lld ms)\n", repeatStress, static_cast<long long>(timer.elapsed()));
    }
  }

  {
    // A file of its own, so that these nights do not mix with the three years in the other store.
    // The analytical store is shared, which means that only the last 1,096 of these days have
    // training efforts behind them.
    db::VadavuvDatabase allTimeDatabase(dir.filePath(QStringLiteral("all_time.sqlite")));
    fillTwentyYearsOfNights(allTimeDatabase, today.addDays(-(kAllTimeDays - 1)));
    auto allTimeShared = std::shared_ptr<db::VadavuvDatabase>(&allTimeDatabase, [](db::VadavuvDatabase*) {});
    wellness::ReadinessDataSource allTimeReadiness(wellness::storedNightsLoader(allTimeShared), duck);
    core::VadavuvMetricQuery allTimeEngine({std::make_shared<wellness::WellnessDomainReader>(allTimeReadiness)}, nullptr);
    // The same ends as the yearly range, over the days just filled: the first night's date up to
    // the end of today.
    const DateTimeRange allTime{today.addDays(-(kAllTimeDays - 1)).startOfDay(), today.startOfDay().addMSecs(86'399'999)};
    // As the stress figure: the first run (fresh connections and a file just written, each day's
    // midnight worked out once) and the median and worst of five, the target on the median.
    printMedianFigure("readiness over \"All time\" (20 years, two providers; median of 5)", 5, 150,
                      [&] { return allTimeEngine.query(wellness::readinessMetricNames(), allTime); });
    if (repeatAllTime > 0) {
      timer.start();
      for (int i = 0; i < repeatAllTime; ++i) allTimeEngine.query(wellness::readinessMetricNames(), allTime);
      std::printf("  (%d more runs: %lld ms)\n", repeatAllTime, static_cast<long long>(timer.elapsed()));
    }
  }

  timer.start();
  // Yesterday is within the last 30 days, the only ones with samples; for an older day the figure
  // would leave out the reading of samples.
  const auto details = activity::getDailyActivitySummaryForDate(database, duck.get(), today.addDays(-1).startOfDay());
  printFigure("one day's activity details with samples (three providers)", timer.elapsed(), 50);
  // The MET and step samples are lists of lists. Only the first inner list is counted, and the
  // check for empty comes before it because indexing an empty list is undefined.
  std::size_t points = 0;
  for (const auto& a : details) points += a.hrSamples.size() + a.activityClasses.size() + (a.metSamples.empty() ? 0 : a.metSamples[0].size()) +
                                          (a.stepSamples.empty() ? 0 : a.stepSamples[0].size());
  std::printf("  (%zu records, %zu sample points)\n", details.size(), points);

  // One Polar chunk as the Polar run takes it: cardio load, bio-sensing, activity, 24/7 heart rate.
  test::FakeHttpServer server;
  // Without the fake the chunk has no one to ask, so the bench ends with 1; the figures above have
  // been printed by then.
  if (!server.start()) return 1;
  routePolarChunk(server, today);
  http::BackendClientOptions options;
  options.baseUrl = server.baseUrl();
  const http::BackendClient backend(options, nullptr, nullptr);
  devices::DeviceService devices(database);
  // The same 29 dates that routePolarChunk has answers for; changing one range means changing the
  // other.
  const QDateTime chunkStart = today.addDays(-28).startOfDay();
  const QDateTime chunkEnd = today.startOfDay();
  // One clock over the whole chunk: requests over loopback, parsing and saving, for all four steps
  // together.
  timer.start();
  // The first call only builds the step from the client and the save function; the second pair of
  // brackets runs it for the range. The results of the later steps are added to this one, so the
  // line printed below is the sum of the four.
  SyncStepResult chunk = stress::syncPolarCardioLoadForRange(backend, stress::savePolarCardioLoadEntityJson(database),
                                                             {})(chunkStart, chunkEnd, devices);
  chunk += sensing::syncPolarSensing(backend, sensing::savePolarSensingJson(database));
  chunk += activity::syncPolarActivityForRange(backend, activity::savePolarActivitySummaryJson(database), duck.get())(
      chunkStart, chunkEnd, devices);
  chunk += activity::syncPolarHr247ForRange(backend, activity::saveContinuousHrData(duck.get()),
                                            activity::setPolarHrDataAverages(database))(chunkStart, chunkEnd);
  printFigure("one Polar 28-day chunk from the loopback fake, saved (no pauses)", timer.elapsed(), 2000);
  std::printf("  (%d saved, %d failed%s)\n", chunk.saved, chunk.failed, chunk.fetchFailure ? ", fetch failed" : "");

  std::printf("peak memory %ld MB\n", peakKilobytes() / 1024);
  // Closed by hand because the readers above were given the same shared pointer: resetting this
  // one alone might not be the last use of the store.
  duck->close();
  return 0;
}
