#include "features/training/data/training_domain_reader.h"

#include "core/day_merge.h"
#include "core/query_row.h"
#include "core/vadavuv_metric_query.h"
#include "features/devices/device_table.h"
#include "features/tags/query_tag_source.h"
#include "features/explorer/training/explorer_rows.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "widget_spec/vadavuv_time_range.h"
#include "support/training_session_fixtures.h"
#include "support/local_time.h"
#include "support/training_storage_fixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <map>

namespace vadavuv::training {
namespace {

class TrainingDomainReaderTest : public fixtures::TrainingStorageTest {
 protected:
  void save(const QString& id, qint64 startSeconds) {
    TrainingSession s = fixtures::multiSportSession();
    s.id = id;
    s.device.reset();
    s.sessionDevices.reset();
    fixtures::giveSessionId(s, id);
    saveTrainingSession(*db_, services())(s, {});
    db_->execute(QStringLiteral("UPDATE training_sessions SET start_time = ? WHERE id = ?"), {startSeconds, id});
  }
  // The session's stored instants and its UTC offset as a sync would have stored them.
  void store(const QString& id, qint64 startSeconds, qint64 utcOffsetSeconds) {
    save(id, startSeconds);
    db_->execute(QStringLiteral("UPDATE training_sessions SET end_time = ?, start_time_utc_offset = ? WHERE id = ?"),
                 {startSeconds + 3600, utcOffsetSeconds, id});
  }
  static QStringList idsOf(const core::QueryRows& rows) {
    QStringList out;
    for (const Json& row : rows) out << QString::fromStdString(row.value("id", std::string()));
    return out;
  }
  core::QueryRows read(const QStringList& variables, std::optional<QStringList> integrations = std::nullopt) {
    core::DomainReadRequest r;
    r.start = QDateTime::fromSecsSinceEpoch(fixtures::kFixtureStartSeconds - 86400, Qt::UTC);
    r.end = QDateTime::fromSecsSinceEpoch(fixtures::kFixtureStartSeconds, Qt::UTC);
    r.variables = variables;
    r.requestedNames = variables;
    r.integrations = std::move(integrations);
    return TrainingDomainReader(*db_, services()).read(r);
  }
};

TEST_F(TrainingDomainReaderTest, DateTimeColumnsBecomeLocalDateTimes) {
  save(QStringLiteral("a"), fixtures::kFixtureStartSeconds);
  const auto rows = read({QStringLiteral("training.start_time"), QStringLiteral("training.distance")});
  ASSERT_EQ(rows.size(), 1u);
  const auto start = core::dateTimeOf(rows[0]["training.start_time"]);
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, DateTime::fromMicroseconds(fixtures::kFixtureStartSeconds * 1'000'000, false));
  EXPECT_TRUE(core::isDateTimeValue(rows[0]["training.end_time"]));
  EXPECT_TRUE(rows[0]["training.distance"].is_number_float());
  EXPECT_EQ(rows[0]["domainType"], "training");
}

TEST_F(TrainingDomainReaderTest, RequestedSampleSeriesBecomeTimedRowLists) {
  save(QStringLiteral("a"), fixtures::kFixtureStartSeconds);
  save(QStringLiteral("b"), fixtures::kFixtureStartSeconds - 3600);
  const auto rows = read({QStringLiteral("training.hr_samples"), QStringLiteral("training.power_samples")});
  ASSERT_EQ(rows.size(), 2u);
  for (const Json& row : rows) {
    SCOPED_TRACE(row["id"].get<std::string>());
    const Json& hr = row["training.hr_samples"];
    const Json& power = row["training.power_samples"];
    ASSERT_TRUE(hr.is_array() && power.is_array());
    ASSERT_FALSE(hr.empty());
    EXPECT_EQ(hr.size(), power.size());
    // Times ascend and are local; each sample row holds its value under the requested name.
    const auto first = core::dateTimeOf(hr[0]["time"]);
    const auto second = core::dateTimeOf(hr[1]["time"]);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->isUtc());
    EXPECT_TRUE(first->isBefore(*second));
    EXPECT_TRUE(hr[0]["training.hr_samples"].is_number_integer());
    EXPECT_TRUE(power[0]["training.power_samples"].is_number_float());
  }
  // Sample names select no zone durations of their own.
  EXPECT_FALSE(rows[0].contains("training.hr_zone_1"));
}

TEST_F(TrainingDomainReaderTest, IntegrationsNarrowTheSessions) {
  save(QStringLiteral("a"), fixtures::kFixtureStartSeconds);
  EXPECT_EQ(read({QStringLiteral("training.distance")}, QStringList{QStringLiteral("polar")}).size(), 0u);
  EXPECT_EQ(read({QStringLiteral("training.distance")}, QStringList{QStringLiteral("garmin")}).size(), 1u);
}

TEST_F(TrainingDomainReaderTest, TheEngineSumsBothSessionsOfADayAndAddsTheirTags) {
  // Two sessions on 4 May (local), one the day before.
  save(QStringLiteral("a"), fixtures::kFixtureStartSeconds);
  save(QStringLiteral("b"), fixtures::kFixtureStartSeconds + 3600);
  save(QStringLiteral("c"), fixtures::kFixtureStartSeconds - 86400);
  db_->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                              "VALUES ('race', 'race', 'Race', 'vadavuv', '#f00')"));
  db_->execute(QStringLiteral("INSERT INTO tags (id, abstract_tag_id, start_time, end_time, start_day, end_day, "
                              "session_id, comment, integration) VALUES ('t1', 'race', ?, ?, ?, ?, 'b', NULL, 'vadavuv')"),
               {fixtures::kFixtureStartSeconds, fixtures::kFixtureStartSeconds, fixtures::kFixtureStartSeconds,
                fixtures::kFixtureStartSeconds});
  core::VadavuvMetricQuery engine({std::make_shared<TrainingDomainReader>(*db_, services())},
                                  std::make_shared<tags::DatabaseQueryTagSource>(*db_));
  const DateTimeRange range{QDateTime::fromSecsSinceEpoch(fixtures::kFixtureStartSeconds - 2 * 86400),
                            QDateTime::fromSecsSinceEpoch(fixtures::kFixtureStartSeconds + 3600)};

  core::MetricQueryOptions daily;
  daily.rollupType = ui::RollupType::sum;
  daily.rollupTimeframe = ui::RollupTimeframe::day;
  daily.orderBy = QStringLiteral("date");
  daily.orderDirection = ui::OrderType::ascending;
  const auto sums = engine.query({QStringLiteral("training.distance")}, range, daily);
  ASSERT_TRUE(sums.errors.empty());
  ASSERT_EQ(sums.rows.size(), 2u);
  const double one = sums.rows[0]["training.distance"].get<double>();
  EXPECT_DOUBLE_EQ(sums.rows[1]["training.distance"].get<double>(), 2 * one);
  EXPECT_EQ(core::dateTimeOf(sums.rows[1]["date"]), DateTime::localMidnight(2024, 5, 4));

  core::MetricQueryOptions tagged;
  tagged.performDateCombining = false;
  const auto rows = engine.query({QStringLiteral("training.distance"), QStringLiteral("tags")}, range, tagged).rows;
  ASSERT_EQ(rows.size(), 3u);
  for (const Json& row : rows) {
    SCOPED_TRACE(row["id"].get<std::string>());
    EXPECT_EQ(row.contains("tags"), row["id"] == "b");
  }
}

// A tag placed on a session from its page or a table row keeps the session's start as its start
// time and the session's day in its day columns, so lookups by day find it; before, the day
// columns held the start time and a day's lookup missed the tag. A tag stored that old way still
// reads with its day.
TEST_F(TrainingDomainReaderTest, ASessionTagMarksItsDayAndOldTagsReadWithTheirDay) {
  save(QStringLiteral("b"), fixtures::kFixtureStartSeconds + 3600);
  DatabaseSessionTagStore store(*db_);
  tags::AbstractTag race;
  race.id = QStringLiteral("race");
  race.tagTypeCode = QStringLiteral("race");
  race.integration = QStringLiteral("vadavuv");
  race.color = QStringLiteral("#f00");
  store.insertAbstractTag(race);
  const QDateTime start = QDateTime::fromSecsSinceEpoch(fixtures::kFixtureStartSeconds + 3600);
  store.insertTag(buildAssignedTag(QStringLiteral("race"), QStringLiteral("b"), start, QStringLiteral("t2")));
  const QDateTime day = start.toLocalTime().date().startOfDay();
  const auto stored = db_->select(QStringLiteral("SELECT start_time, start_day, end_day FROM tags WHERE id = 't2'"));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value(u"start_time"), db::SqlValue(start.toSecsSinceEpoch()));
  EXPECT_EQ(stored[0].value(u"start_day"), db::SqlValue(day.toSecsSinceEpoch()));
  EXPECT_EQ(stored[0].value(u"end_day"), db::SqlValue(day.toSecsSinceEpoch()));

  tags::DatabaseQueryTagSource source(*db_);
  const DateTime midnight = DateTime::fromQDateTime(day);
  const auto onTheDay = source.tagsForDateRange(midnight, midnight);
  ASSERT_EQ(onTheDay.size(), 1u);
  EXPECT_EQ(onTheDay[0].id, "t2");

  db_->execute(QStringLiteral("INSERT INTO tags (id, abstract_tag_id, start_time, end_time, start_day, end_day, "
                              "session_id, comment, integration) VALUES ('t1', 'race', ?, ?, ?, ?, 'b', NULL, 'vadavuv')"),
               {start.toSecsSinceEpoch(), start.toSecsSinceEpoch(), start.toSecsSinceEpoch(), start.toSecsSinceEpoch()});
  const auto ofSession = source.tagsForSessions({QStringLiteral("b")});
  ASSERT_EQ(ofSession.size(), 2u);
  for (const auto& t : ofSession) {
    EXPECT_EQ(t.startDay, midnight) << t.id.toStdString();
    EXPECT_EQ(t.endDay, midnight) << t.id.toStdString();
  }
}

TEST_F(TrainingDomainReaderTest, PreviousWeekOpenedOnAMondayHoldsItsSundayButNotThatMonday) {
  const auto local = [](int month, int day, int hour) {
    return QDateTime(QDate(2024, month, day), QTime(hour, 0)).toSecsSinceEpoch();
  };
  save(QStringLiteral("sunday-before"), local(4, 28, 12));
  save(QStringLiteral("monday"), local(4, 29, 7));
  save(QStringLiteral("sunday"), local(5, 5, 21));
  save(QStringLiteral("next-monday"), local(5, 6, 8));
  ui::VadavuvTimeRange preset;
  preset.type = ui::VadavuvTimeRangeQuickSelection::previousCalendarWeek;
  const DateTimeRange range = preset.toDateTimeRangeAt(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
  ASSERT_EQ(range.end.time(), QTime(23, 59, 59, 999));

  core::VadavuvMetricQuery engine({std::make_shared<TrainingDomainReader>(*db_, services())}, nullptr);
  core::MetricQueryOptions each;
  each.performDateCombining = false;
  EXPECT_EQ(idsOf(engine.query({QStringLiteral("training.distance")}, range, each).rows),
            (QStringList{"sunday", "monday"}));

  // A range given by whole days (ending at the midnight that opens its last day) still holds that day.
  const DateTimeRange days{QDateTime(QDate(2024, 4, 29), QTime(0, 0)), QDateTime(QDate(2024, 5, 5), QTime(0, 0))};
  EXPECT_EQ(idsOf(engine.query({QStringLiteral("training.distance")}, days, each).rows),
            (QStringList{"sunday", "monday"}));
}

TEST_F(TrainingDomainReaderTest, ANewYorkRunAtHalfPastElevenFallsOnItsOwnDayOnAHelsinkiMachine) {
  // 23:30 on 10 January in New York (UTC-5): 04:30 UTC and 06:30 in Helsinki on the 11th.
  const qint64 start = QDateTime(QDate(2024, 1, 11), QTime(4, 30), Qt::UTC).toSecsSinceEpoch();
  store(QStringLiteral("new-york"), start, -5 * 3600);
  // A ride from a file without a zone keeps the machine's clock: 08:00 in Helsinki on the 11th.
  store(QStringLiteral("file"), QDateTime(QDate(2024, 1, 11), QTime(8, 0)).toSecsSinceEpoch(), 0);
  core::VadavuvMetricQuery engine({std::make_shared<TrainingDomainReader>(*db_, services())}, nullptr);
  const auto day = [](int d) {
    return DateTimeRange{QDate(2024, 1, d).startOfDay(), QDate(2024, 1, d).endOfDay()};
  };

  core::MetricQueryOptions daily;
  daily.rollupType = ui::RollupType::sum;
  daily.rollupTimeframe = ui::RollupTimeframe::day;
  const auto tenth = engine.query({QStringLiteral("training.start_time"), QStringLiteral("training.distance")}, day(10), daily);
  ASSERT_TRUE(tenth.errors.empty());
  ASSERT_EQ(tenth.rows.size(), 1u);
  EXPECT_EQ(core::dateTimeOf(tenth.rows[0]["date"]), DateTime::localMidnight(2024, 1, 10));

  core::MetricQueryOptions each;
  each.performDateCombining = false;
  EXPECT_EQ(idsOf(engine.query({QStringLiteral("training.start_time")}, day(11), each).rows), QStringList{"file"});
  const auto rows = engine.query({QStringLiteral("training.start_time")}, day(10), each).rows;
  ASSERT_EQ(idsOf(rows), QStringList{"new-york"});
  // The explorer reads the row's start as the run's own clock.
  const auto shown = explorer::rowStartTime(rows[0]);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->date(), QDate(2024, 1, 10));
  EXPECT_EQ(shown->time(), QTime(23, 30));
  // Its samples move with it: both sessions hold the same stored samples, the run's read seven
  // hours earlier (its wall clock as Helsinki local time).
  const auto firstSample = [&](int d) {
    core::DomainReadRequest request;
    request.start = day(d).start;
    request.end = day(d).end;
    request.variables = request.requestedNames = QStringList{QStringLiteral("training.hr_samples")};
    const auto sampled = TrainingDomainReader(*db_, services()).read(request);
    EXPECT_EQ(sampled.size(), 1u);
    return sampled.empty() ? std::optional<DateTime>() : core::dateTimeOf(sampled[0]["training.hr_samples"][0]["time"]);
  };
  const auto run = firstSample(10), file = firstSample(11);
  ASSERT_TRUE(run && file);
  EXPECT_FALSE(run->isUtc());
  EXPECT_EQ(file->microseconds() - run->microseconds(), 7 * 3600 * 1'000'000LL);
}


// A reader that gives its rows only, so the engine rolls them up row by row.
class RowsOnlyReader : public core::DomainReader {
 public:
  explicit RowsOnlyReader(std::shared_ptr<core::DomainReader> inner) : inner_(std::move(inner)) {}
  QString domain() const override { return inner_->domain(); }
  core::QueryRows read(const core::DomainReadRequest& request) override { return inner_->read(request); }

 private:
  std::shared_ptr<core::DomainReader> inner_;
};

// A caller that takes a roll-up as a table gets the rows as a table of its buckets, row for row
// the rows; ordered or limited it gets the rows.
void expectTheSameRowsAsATable(const core::VadavuvMetricQuery& engine, const QStringList& metrics,
                               const DateTimeRange& range, core::MetricQueryOptions options,
                               const core::QueryRows& rows) {
  options.tableRows = true;
  const core::MetricQueryResult asTable = engine.query(metrics, range, options);
  EXPECT_TRUE(asTable.errors.empty());
  ASSERT_TRUE(asTable.table);
  EXPECT_TRUE(asTable.rows.empty());
  EXPECT_EQ(asTable.table->rows(0), rows);
  options.limit = 3;
  const core::MetricQueryResult limited = engine.query(metrics, range, options);
  EXPECT_FALSE(limited.table);
  EXPECT_EQ(limited.rows, core::QueryRows(rows.begin(), rows.begin() + std::min<std::ptrdiff_t>(3, std::ssize(rows))));
}

// The whole-history roll-ups read the sessions column by column; they give what the roll-ups of
// the rows give: each session on its own wall clock's day (a run in New York, one in Tokyo), the
// device's texts, a value the store holds no more of, month and year buckets.
TEST_F(TrainingDomainReaderTest, RollUpsOfTheColumnReadEqualThoseOfTheRows) {
  store(QStringLiteral("a"), fixtures::kFixtureStartSeconds, 0);
  store(QStringLiteral("b"), fixtures::kFixtureStartSeconds + 3600, -5 * 3600);
  store(QStringLiteral("c"), fixtures::kFixtureStartSeconds - 86400, 9 * 3600);
  store(QStringLiteral("d"), fixtures::kFixtureStartSeconds - 40 * 86400, 0);
  store(QStringLiteral("e"), fixtures::kFixtureStartSeconds - 400 * 86400, 0);
  const qint64 device = db_->insert(devices::DevicesCompanion::insert("SN1", "Garmin", "Edge 1040", "bike_computer"));
  db_->execute(QStringLiteral("UPDATE training_sessions SET device_id = ? WHERE id IN ('a', 'd')"), {device});
  db_->execute(QStringLiteral("UPDATE training_sessions SET hr_average = NULL, calories_total = NULL WHERE id = 'b'"));
  auto reader = std::make_shared<TrainingDomainReader>(*db_, services());
  const core::VadavuvMetricQuery columns({reader}, nullptr);
  const core::VadavuvMetricQuery rows({std::make_shared<RowsOnlyReader>(reader)}, nullptr);
  const DateTimeRange range{QDateTime::fromSecsSinceEpoch(fixtures::kFixtureStartSeconds - 500 * 86400),
                            QDateTime::fromSecsSinceEpoch(fixtures::kFixtureStartSeconds + 86400)};
  const QStringList metrics{QStringLiteral("training.distance"), QStringLiteral("training.duration"),
                            QStringLiteral("training.hr_average"), QStringLiteral("training.calories"),
                            QStringLiteral("training.start_time"), QStringLiteral("training.type")};

  core::DomainReadRequest request;
  request.start = range.start;
  request.end = range.end;
  request.variables = request.requestedNames = metrics;
  const auto table = reader->readTable(request);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->rowCount(), 5u);
  EXPECT_EQ(table->rows(), reader->read(request));

  using RT = ui::RollupType;
  using TF = ui::RollupTimeframe;
  for (const RT type : {RT::sum, RT::avg, RT::max, RT::count}) {
    for (const TF timeframe : {TF::hour, TF::day, TF::month, TF::year}) {
      for (const bool merged : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(type) << ", timeframe "
                                          << static_cast<int>(timeframe) << ", day merge " << merged);
        core::MetricQueryOptions options;
        options.rollupType = type;
        options.rollupTimeframe = timeframe;
        options.performDateCombining = merged;
        const auto byColumn = columns.query(metrics, range, options);
        EXPECT_TRUE(byColumn.errors.empty());
        EXPECT_FALSE(byColumn.rows.empty());
        EXPECT_EQ(byColumn.rows, rows.query(metrics, range, options).rows);
      }
    }
  }
  // Sample lists are rows of their own: those reads go by rows.
  request.variables << QStringLiteral("training.hr_samples");
  EXPECT_FALSE(reader->readTable(request));
}

// The whole-history daily and monthly queries of a generated store, as the roll-up of the column
// read merged by day gives them, and as the rows' way gives them: sums that are reals, integers
// and missing values; days without sessions; days of two sessions; the days Helsinki's clocks
// go forward (a wall clock in the gap) and back (the repeated hour), Santiago's midnight that
// falls in its gap.
TEST_F(TrainingDomainReaderTest, WholeHistoryRollUpsEqualTheRollUpThenTheDayMerge) {
  const QTimeZone helsinki("Europe/Helsinki");
  int n = 0;
  std::map<QDate, double> distanceByDay;  // by each session's own wall-clock day
  // A session at `utc` with Helsinki's offset there (or its own), with its figures.
  const auto generate = [&](const QDateTime& utc, std::optional<qint64> offset = std::nullopt) {
    const QString id = QStringLiteral("g%1").arg(n);
    const qint64 utcOffset = offset.value_or(helsinki.offsetFromUtc(utc));
    store(id, utc.toSecsSinceEpoch(), utcOffset);
    const double distance = 1000.1 * (n % 7) + 0.3;
    distanceByDay[utc.addSecs(utcOffset).date()] += distance;
    db_->execute(QStringLiteral("UPDATE training_sessions SET total_distance = ?, duration_seconds = ?, "
                                "hr_average = ?, calories_total = ? WHERE id = ?"),
                 {distance, qint64(1800 + 60 * (n % 11)),
                  n % 5 == 0 ? db::SqlValue(std::monostate{}) : db::SqlValue(qint64(120 + n % 30)),
                  n % 6 == 0 ? db::SqlValue(std::monostate{}) : db::SqlValue(qint64(400 + 13 * n)), id});
    ++n;
  };
  const auto utcAt = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); };
  for (const QDate first : {QDate(2024, 3, 26), QDate(2024, 9, 4), QDate(2024, 10, 23)}) {
    for (int day = 0; day < 9; ++day) {
      if (day % 4 == 3) continue;  // a day without sessions
      const QDate d = first.addDays(day);
      generate(utcAt(d.year(), d.month(), d.day(), 5, 10));
      if (day % 2 == 0) generate(utcAt(d.year(), d.month(), d.day(), 20, 45));  // and an evening's
    }
  }
  generate(utcAt(2024, 3, 30, 21, 50));       // 23:50 on the eve of the change
  generate(utcAt(2024, 3, 31, 1, 30), 7200);  // 03:30 by its own clock: in Helsinki's gap
  generate(utcAt(2024, 3, 31, 1, 30));        // 04:30 summer time
  generate(utcAt(2024, 10, 27, 0, 15));       // 03:15 summer time
  generate(utcAt(2024, 10, 27, 1, 15));       // 03:15 again, winter time
  generate(utcAt(2024, 10, 27, 21, 59));      // 23:59
  generate(utcAt(2024, 9, 8, 4, 30), -4 * 3600);  // Santiago's first hour of summer time

  auto reader = std::make_shared<TrainingDomainReader>(*db_, services());
  const core::VadavuvMetricQuery columns({reader}, nullptr);
  const core::VadavuvMetricQuery rows({std::make_shared<RowsOnlyReader>(reader)}, nullptr);
  const DateTimeRange whole{QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 1, 1), QTime(0, 0))};
  const QStringList metrics{QStringLiteral("training.distance"), QStringLiteral("training.duration"),
                            QStringLiteral("training.hr_average"), QStringLiteral("training.calories")};
  core::DomainReadRequest request;
  request.start = whole.start;
  request.end = whole.end;
  request.variables = request.requestedNames = metrics;

  using RT = ui::RollupType;
  using TF = ui::RollupTimeframe;
  for (const char* zone : {"Europe/Helsinki", "America/Santiago"}) {
    const ScopedTimeZone scoped(zone);
    const auto table = reader->readTable(request);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), static_cast<std::size_t>(n));
    for (const RT type : {RT::sum, RT::avg, RT::min, RT::max, RT::count}) {
      for (const TF timeframe : {TF::day, TF::week, TF::month}) {
        SCOPED_TRACE(::testing::Message() << zone << ", type " << static_cast<int>(type) << ", timeframe "
                                          << static_cast<int>(timeframe));
        core::MetricQueryOptions options;
        options.rollupType = type;
        options.rollupTimeframe = timeframe;
        const auto byColumn = columns.query(metrics, whole, options);
        EXPECT_TRUE(byColumn.errors.empty());
        EXPECT_EQ(byColumn.rows, core::mergeRowsByDay(core::applyRollup(*table, type, timeframe)));
        EXPECT_EQ(byColumn.rows, rows.query(metrics, whole, options).rows);
        expectTheSameRowsAsATable(columns, metrics, whole, options, byColumn.rows);
        if (timeframe != TF::day || type != RT::sum || std::string(zone) != "Europe/Helsinki") continue;
        // A row for each day with sessions and none between, dated by the day's start, with
        // the day's sessions summed (the days the clocks change hold three each).
        ASSERT_EQ(byColumn.rows.size(), distanceByDay.size());
        for (const Json& row : byColumn.rows) {
          const auto date = core::dateTimeOf(row["date"]);
          ASSERT_TRUE(date);
          const QDateTime local = date->toQDateTime();
          EXPECT_EQ(local, local.date().startOfDay());
          ASSERT_TRUE(distanceByDay.count(local.date())) << local.toString(Qt::ISODate).toStdString();
          EXPECT_DOUBLE_EQ(row["training.distance"].get<double>(), distanceByDay[local.date()]);
        }
      }
    }
  }
}

// Several years of sessions, copied in the store from one saved session: the whole-history
// roll-ups of the column read give the rows' roll-ups row for row, over spans past the reach of
// one look-up of the zone's changes. Weeks without sessions, days of one, two and three, heart
// rates and calories missing, runs that start before midnight and end after it, sessions kept
// with New York's and Tokyo's offsets, a device on some.
TEST_F(TrainingDomainReaderTest, YearsOfGeneratedSessionsRollUpAsTheirRows) {
  const QTimeZone helsinki("Europe/Helsinki");
  store(QStringLiteral("seed"), fixtures::kFixtureStartSeconds, 0);
  const qint64 device = db_->insert(devices::DevicesCompanion::insert("SN2", "Polar", "Vantage V3", "watch"));
  const QDateTime first(QDate(2019, 11, 20), QTime(0, 0), Qt::UTC);
  db_->execute(QStringLiteral("CREATE TEMP TABLE seed AS SELECT * FROM training_sessions WHERE id = 'seed'"));
  const db::SqlValue noDevice =
      db_->select(QStringLiteral("SELECT device_id FROM training_sessions WHERE id = 'seed'")).at(0).value(u"device_id");
  int n = 0;
  std::map<QDate, int> sessionsByDay;  // by each session's own wall-clock day
  const auto copy = [&](const QDateTime& utc, qint64 utcOffset, qint64 seconds) {
    const QString id = QStringLiteral("y%1").arg(n);
    db_->execute(QStringLiteral("UPDATE temp.seed SET id = ?, start_time = ?, end_time = ?, "
                                "start_time_utc_offset = ?, total_distance = ?, duration_seconds = ?, "
                                "hr_average = ?, calories_total = ?, device_id = ?"),
                 {id, utc.toSecsSinceEpoch(), utc.toSecsSinceEpoch() + seconds, utcOffset, 3000.25 + 17.5 * (n % 13),
                  seconds, n % 4 == 1 ? db::SqlValue(std::monostate{}) : db::SqlValue(qint64(110 + n % 40)),
                  n % 9 == 2 ? db::SqlValue(std::monostate{}) : db::SqlValue(qint64(300 + 7 * n)),
                  n % 3 == 0 ? db::SqlValue(device) : noDevice});
    db_->execute(QStringLiteral("INSERT INTO training_sessions SELECT * FROM temp.seed"));
    ++sessionsByDay[utc.addSecs(utcOffset).date()];
    ++n;
  };
  for (int day = 0; day < 4 * 365 + 40; ++day) {
    if ((day / 60) % 5 == 4 && day % 60 < 25) continue;  // some weeks without sessions
    if (day % 3 == 1) continue;                          // and days
    const QDateTime morning = first.addDays(day).addSecs(6 * 3600 + 60 * (day % 50));
    copy(morning, helsinki.offsetFromUtc(morning), 1800 + 60 * (day % 7));
    if (day % 5 == 0) {  // an evening run past midnight by its own clock
      const QDateTime late = first.addDays(day).addSecs(21 * 3600 + 30 * 60);
      copy(late, helsinki.offsetFromUtc(late), 5400);
    }
    if (day % 11 == 0) copy(first.addDays(day).addSecs(14 * 3600), day % 22 == 0 ? -5 * 3600 : 9 * 3600, 2400);
  }
  db_->execute(QStringLiteral("DELETE FROM training_sessions WHERE id = 'seed'"));

  auto reader = std::make_shared<TrainingDomainReader>(*db_, services());
  const core::VadavuvMetricQuery columns({reader}, nullptr);
  const core::VadavuvMetricQuery rows({std::make_shared<RowsOnlyReader>(reader)}, nullptr);
  const DateTimeRange whole{QDateTime(QDate(2019, 11, 1), QTime(0, 0)), QDateTime(QDate(2024, 2, 1), QTime(0, 0))};
  const QStringList metrics{QStringLiteral("training.distance"), QStringLiteral("training.duration"),
                            QStringLiteral("training.hr_average"), QStringLiteral("training.calories")};
  core::DomainReadRequest request;
  request.start = whole.start;
  request.end = whole.end;
  request.variables = request.requestedNames = metrics;
  ASSERT_TRUE(reader->readTable(request));

  using RT = ui::RollupType;
  using TF = ui::RollupTimeframe;
  for (const RT type : {RT::sum, RT::avg, RT::min, RT::count}) {
    for (const TF timeframe : {TF::day, TF::month}) {
      SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(type) << ", timeframe " << static_cast<int>(timeframe));
      core::MetricQueryOptions options;
      options.rollupType = type;
      options.rollupTimeframe = timeframe;
      const auto byColumn = columns.query(metrics, whole, options);
      EXPECT_TRUE(byColumn.errors.empty());
      EXPECT_EQ(byColumn.rows, rows.query(metrics, whole, options).rows);
      expectTheSameRowsAsATable(columns, metrics, whole, options, byColumn.rows);
      if (timeframe != TF::day || type != RT::count) continue;
      // A row for each day with sessions, newest first, counting that day's sessions.
      ASSERT_EQ(byColumn.rows.size(), sessionsByDay.size());
      auto day = sessionsByDay.rbegin();
      for (const Json& row : byColumn.rows) {
        const auto date = core::dateTimeOf(row.at("date"));
        ASSERT_TRUE(date);
        EXPECT_EQ(date->toQDateTime().date(), day->first);
        EXPECT_EQ(row.at("training.distance"), day->second);
        ++day;
      }
    }
  }
}

}  // namespace
}  // namespace vadavuv::training
