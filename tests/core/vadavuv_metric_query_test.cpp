/*
 * Checks the metric query from the names asked for to the rows returned, and the roll-up it uses.
 * The engine works out which domain readers are needed, hands them the variables, range and
 * integrations, and then expands samples, adds tags, filters, rolls up, merges by day, orders and
 * limits as the options say. Fake readers record their requests, so tests can check what was read
 * as well as what came out. Queries of one run can share reads through a DomainReadCache if each
 * is announced with expectQuery first.
 */
#include "core/vadavuv_metric_query.h"

#include "core/domain_reader.h"
#include "core/query_table.h"
#include "core/tag_source.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

namespace vadavuv::core {
namespace {

Json pointAt(int y, int m, int d, int h = 12) {
  return dateTimeValue(DateTime::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime)));
}
DateTime dayStart(int y, int m, int d) { return DateTime::localMidnight(y, m, d); }

// Answers each request with the same rows and ignores what was asked, so any row missing from a
// result was removed by the engine and not by the reader.
class FakeReader : public DomainReader {
 public:
  FakeReader(QString domain, QueryRows rows) : domain_(std::move(domain)), rows_(std::move(rows)) {}
  QString domain() const override { return domain_; }
  QueryRows read(const DomainReadRequest& request) override {
    // Stored before the failure is raised, so a failed read counts as a request too.
    requests.push_back(request);
    if (failure) throw std::runtime_error(failure->toStdString());
    return rows_;
  }
  std::vector<DomainReadRequest> requests;
  // Looked at on each read. A test can make a reader fail and recover while an engine is already
  // holding it.
  std::optional<QString> failure;

 private:
  QString domain_;
  QueryRows rows_;
};

// Gives the tag Race to session s2 whatever ids are asked for, so one row of the fixture can match
// a tag filter.
class FakeTags : public TagSource {
 public:
  std::vector<QueryTag> tagsForSessions(const QStringList&) override {
    return {QueryTag{"t1", "race", QStringLiteral("Race"), "#f00", QStringLiteral("s2"), dayStart(2024, 5, 2),
                     dayStart(2024, 5, 2), "a1"}};
  }
  std::vector<QueryTag> tagsForDateRange(const DateTime&, const DateTime&) override { return {}; }
  QStringList tagNameSuggestions() override { return {}; }
};

// The order of the keys matters: some tests compare rows with their keys in order. The distance is
// a real, so expected values are written as 5000.0.
Json session(const char* id, Json start, double distance) {
  return Json{{"training.start_time", std::move(start)}, {"training.distance", distance}, {"id", id},
              {"integration", "garmin"}, {"domainType", "training"}};
}
Json sleep(Json start, qint64 duration) {
  return Json{{"sleep.start_time", std::move(start)}, {"sleep.duration", duration}, {"domainType", "sleep"}};
}

ui::VadavuvFilter queryFilter(const char* metric, ui::QueryableItemFilterComparison comparison, QStringList values) {
  ui::VadavuvFilter f;
  f.metric = QString::fromLatin1(metric);
  f.comparison = comparison;
  for (const QString& v : values) f.values.push_back(v.toStdString());
  return f;
}

// Two sessions on 2 May, one on 3 May and one night on 2 May: the smallest set in which a day has
// two rows of one domain and one row of another.
class MetricQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    training = std::make_shared<FakeReader>(
        "training", QueryRows{session("s1", pointAt(2024, 5, 2, 7), 5000.0), session("s2", pointAt(2024, 5, 2, 18), 10000.0),
                              session("s3", pointAt(2024, 5, 3, 9), 8000.0)});
    sleepReader = std::make_shared<FakeReader>("sleep", QueryRows{sleep(pointAt(2024, 5, 2, 1), 28000)});
  }
  // Builds a new engine from the current readers at each call, so a test can replace training
  // first and have run() use it. Tests about what an engine remembers must keep one engine in a
  // variable.
  VadavuvMetricQuery engine(std::shared_ptr<TagSource> tags = nullptr) const {
    return VadavuvMetricQuery({training, sleepReader}, std::move(tags));
  }
  MetricQueryResult run(const QStringList& names, const MetricQueryOptions& options = {}) const {
    return engine().query(names, range, options);
  }

  // Local times that cover all of May 2024.
  DateTimeRange range{QDateTime(QDate(2024, 5, 1), QTime(0, 0)), QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59))};
  std::shared_ptr<FakeReader> training, sleepReader;
};

TEST_F(MetricQueryTest, NamesStartOneReadPerDomainWithTheVariables) {
  // No names means no work: the result is empty and no reader is called.
  EXPECT_TRUE(run({}).rows.empty());
  EXPECT_TRUE(training->requests.empty());

  MetricQueryOptions options;
  // The filter's metric isn't among the names, yet the filter needs its values, so it must be
  // added to the variables of the read.
  options.filters = {queryFilter("training.type", ui::QueryableItemFilterComparison::equal, {"running", "Running"})};
  run({"training.distance", "training.duration", "garmin.training.distance"}, options);
  ASSERT_EQ(training->requests.size(), 1u);
  EXPECT_TRUE(sleepReader->requests.empty());
  const DomainReadRequest& r = training->requests.front();
  // The names come first in the order they were asked for, and the filter's metric follows. The
  // name with "garmin." in front stays a variable of its own beside the plain one.
  EXPECT_EQ(r.variables,
            QStringList({"training.distance", "training.duration", "garmin.training.distance", "training.type"}));
  EXPECT_EQ(r.start, range.start);
  EXPECT_EQ(r.end, range.end);
  // No value means that the query sets no limit on integrations, which differs from an empty list.
  EXPECT_FALSE(r.integrations.has_value());

  run({"sleep.calendar_date", "training.start_time", "custom.my_metric", "wellness.readiness_score", "tags"});
  EXPECT_EQ(sleepReader->requests.size(), 1u);
  EXPECT_EQ(training->requests.size(), 2u);
  // The training reader gets the names of other domains as well. The custom one is the exception
  // and is left out.
  EXPECT_EQ(training->requests.back().variables,
            QStringList({"sleep.calendar_date", "training.start_time", "wellness.readiness_score", "tags"}));
  // Takes the first dotted part of each name, once each and in first-seen order. A qualified name
  // therefore gives its integration, "garmin", here.
  EXPECT_EQ(metricQueryDomains({"sleep.calendar_date", "training.start_time", "custom.x", "wellness.readiness_score",
                                "tags", "garmin.training.distance", "training.distance"}),
            QStringList({"sleep", "training", "custom", "wellness", "tags", "garmin"}));
}

TEST_F(MetricQueryTest, AFailingReaderIsReportedForItsDomainAndTheOthersStillAnswer) {
  training->failure = QStringLiteral("disk I/O error");
  MetricQueryOptions options;
  // Switched off so that the rows come back as read, without the day merge and its "date".
  options.performDateCombining = false;
  const auto result = run({"training.distance", "sleep.duration"}, options);
  // The error carries the domain and the text of the exception, while the rows of the sleep reader
  // are still delivered.
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0], (DomainQueryError{"training", "disk I/O error"}));
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0]["sleep.duration"], 28000);
  // A domain without a reader is no failure.
  EXPECT_TRUE(run({"activity.steps"}).errors.empty());
}

// The zone comes from a function given to the engine, not from a domain reader. It is called when
// one of its names is asked for and a filter on "training.type" names the sport.
TEST_F(MetricQueryTest, TheOptimalZoneIsReadBesideTheDomainsOnlyForItsNamesWithASport) {
  std::vector<std::tuple<QString, QDateTime, QDateTime>> asked;
  bool fails = false;
  // The function holds asked and fails by reference, so the test can see the calls and switch the
  // failure on later without a new engine.
  const VadavuvMetricQuery withZone({training, sleepReader}, nullptr, nullptr,
                                    [&](const QString& sport, const QDateTime& start, const QDateTime& end) {
                                      asked.emplace_back(sport, start, end);
                                      if (fails) throw std::runtime_error("database is locked");
                                      // "date" is an integer in milliseconds, one of the forms a
                                      // row date may take. "training.type" is there so that the
                                      // row can pass the same sport filter as the others.
                                      return QueryRows{Json{{"date", start.toMSecsSinceEpoch()},
                                                            {"type", sport.toStdString()},
                                                            {"training.type", sport.toStdString()},
                                                            {"training.optimal_hr_zone_min", 140},
                                                            {"training.optimal_hr_zone_max", 150},
                                                            {"domainType", "training"}}};
                                    });
  MetricQueryOptions running;
  running.performDateCombining = false;
  running.filters = {queryFilter("training.type", ui::QueryableItemFilterComparison::equal, {"running"})};
  // Without the zone's name, or without a sport, it is not read.
  withZone.query({"training.distance"}, range, running);
  MetricQueryOptions noSport = running;
  noSport.filters.clear();
  withZone.query({"training.optimal_hr_zone_min"}, range, noSport);
  // Both queries above lacked one of the two conditions: the first had a sport and no zone name,
  // the second a zone name and no sport.
  EXPECT_TRUE(asked.empty());

  // Its row follows the domain's rows and meets the filters like them.
  auto result = withZone.query({"training.optimal_hr_zone_min"}, range, running);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_tuple(QStringLiteral("running"), range.start, range.end));
  ASSERT_FALSE(result.rows.empty());
  EXPECT_EQ(result.rows.back()["training.optimal_hr_zone_min"], 140);

  // A query that could share the domain's read still gets the zone's row.
  DomainReadCache cache;
  MetricQueryOptions shared = running;
  shared.shareRows = true;
  withZone.expectQuery(cache, {"training.optimal_hr_zone_max"}, range, shared);
  result = withZone.query({"training.optimal_hr_zone_max"}, range, shared, cache);
  // The row is expected in rows and not in sharedRows: a read held in common by several queries
  // cannot carry a row that belongs to this one.
  ASSERT_FALSE(result.rows.empty());
  EXPECT_EQ(result.rows.back()["training.optimal_hr_zone_max"], 150);

  // A zone that cannot be read costs its row only.
  fails = true;
  const QStringList names{"training.optimal_hr_zone_min", "training.distance"};
  result = withZone.query(names, range, running);
  EXPECT_TRUE(result.errors.empty());
  // With the failure the result must equal that of an engine without the zone function, and no
  // error is reported for it.
  EXPECT_EQ(result.rows, engine().query(names, range, running).rows);
}

// Two rows for 2 May and one for 3 May. The night joins the first session, because that row holds
// no sleep yet.
TEST_F(MetricQueryTest, TheDayMergeJoinsDomainsAndKeepsEverySession) {
  const auto result = run({"training.distance", "sleep.duration"});
  ASSERT_EQ(result.rows.size(), 3u);
  // 2 May: the first session with the night's sleep, then the second session on its own row.
  EXPECT_EQ(result.rows[0]["training.distance"], 5000.0);
  EXPECT_EQ(result.rows[0]["sleep.duration"], 28000);
  EXPECT_EQ(result.rows[1]["training.distance"], 10000.0);
  EXPECT_EQ(dateTimeOf(result.rows[1]["date"]), dayStart(2024, 5, 2));
  EXPECT_EQ(dateTimeOf(result.rows[2]["date"]), dayStart(2024, 5, 3));
}

// The order of the steps shows here: the samples are first unfolded ahead of their session and
// then merged as rows of the domain "activity", apart from "training".
TEST_F(MetricQueryTest, SampleRowsMergeByDayKeyForKey) {
  // Two sessions of one day with their samples, one the next day, and a night on the first day:
  // every sample is a row of its own day, the sessions and the night join the day's first rows.
  // A row's own "date" is dropped for the day's, which comes last.
  auto withSamples = [](const char* id, Json start, double distance, std::vector<Json> samples) {
    Json row = session(id, std::move(start), distance);
    row["training.hr_samples"] = Json(std::move(samples));
    return row;
  };
  Json second = withSamples("s2", pointAt(2024, 5, 2, 18), 10000.0,
                            {Json{{"time", pointAt(2024, 5, 2, 18)}, {"training.hr_samples", 140}}});
  // A "date" of its own on a session. If the merge kept it in place, the key would stand before
  // the later ones and hold 18:00 in place of midnight.
  second["date"] = pointAt(2024, 5, 2, 18);
  // Replaces the fixture's reader. run() builds its engine afterwards and so picks up this one.
  training = std::make_shared<FakeReader>(
      "training",
      QueryRows{withSamples("s1", pointAt(2024, 5, 2, 7), 5000.0,
                            {Json{{"time", pointAt(2024, 5, 2, 7)}, {"training.hr_samples", 120}},
                             Json{{"time", pointAt(2024, 5, 2, 8)}, {"date", pointAt(2024, 5, 2, 8)}, {"training.hr_samples", 130}}}),
                std::move(second),
                withSamples("s3", pointAt(2024, 5, 3, 9), 8000.0,
                            {Json{{"time", pointAt(2024, 5, 3, 9)}, {"training.hr_samples", 150}}})});
  const QueryRows rows = run({"training.hr_samples", "sleep.duration"}).rows;
  const Json day2 = dateTimeValue(dayStart(2024, 5, 2));
  const Json day3 = dateTimeValue(dayStart(2024, 5, 3));
  // On 2 May there are three samples, two sessions and one night, hence three rows. In the first
  // the sample, then the session, then the night write "domainType", so "sleep" remains. In the
  // second the session writes last. The third sample finds no partner and stays "activity".
  const QueryRows expected{
      // 2 May: the samples of both sessions, the first session and the night in the first row,
      // the second session in the second.
      Json{{"time", pointAt(2024, 5, 2, 7)}, {"training.hr_samples", 120}, {"domainType", "sleep"},
           {"training.start_time", pointAt(2024, 5, 2, 7)}, {"training.distance", 5000.0}, {"id", "s1"},
           {"integration", "garmin"}, {"sleep.start_time", pointAt(2024, 5, 2, 1)}, {"sleep.duration", 28000},
           {"date", day2}},
      Json{{"time", pointAt(2024, 5, 2, 8)}, {"training.hr_samples", 130}, {"domainType", "training"},
           {"training.start_time", pointAt(2024, 5, 2, 18)}, {"training.distance", 10000.0}, {"id", "s2"},
           {"integration", "garmin"}, {"date", day2}},
      Json{{"time", pointAt(2024, 5, 2, 18)}, {"training.hr_samples", 140}, {"domainType", "activity"}, {"date", day2}},
      Json{{"time", pointAt(2024, 5, 3, 9)}, {"training.hr_samples", 150}, {"domainType", "training"},
           {"training.start_time", pointAt(2024, 5, 3, 9)}, {"training.distance", 8000.0}, {"id", "s3"},
           {"integration", "garmin"}, {"date", day3}},
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Comparing the text also separates 5000 from 5000.0, which compare as equal as Json values.
    EXPECT_EQ(rows[i].dump(), expected[i].dump()) << i;  // keys in their order, values alike
  }
}

TEST_F(MetricQueryTest, QueriesOfOneRunThatAskTheSameReadItOnce) {
  // The local variable hides the fixture's method of that name, hence the this->. A single engine
  // serves all queries of the test.
  const auto engine = this->engine();
  MetricQueryOptions far, near;
  far.filters = {queryFilter("training.distance", ui::QueryableItemFilterComparison::moreThan, {"6000"})};
  near.filters = {queryFilter("training.distance", ui::QueryableItemFilterComparison::lessThan, {"6000"})};
  // Each query run alone gives the reference for the shared runs: above 6000 are the sessions of
  // 10000 and 8000, below it the one of 5000.
  const auto farAlone = engine.query({"training.distance"}, range, far).rows;
  const auto nearAlone = engine.query({"training.distance"}, range, near).rows;
  // Forgets the two reads made for the references, so the counts below belong to the shared run.
  training->requests.clear();

  DomainReadCache reads;
  // Both queries are announced before either runs, so the cache knows that the read will be wanted
  // a second time.
  engine.expectQuery(reads, {"training.distance"}, range, far);
  engine.expectQuery(reads, {"training.distance"}, range, near);
  EXPECT_EQ(engine.query({"training.distance"}, range, far, reads).rows, farAlone);
  EXPECT_EQ(engine.query({"training.distance"}, range, near, reads).rows, nearAlone);
  EXPECT_EQ(training->requests.size(), 1u);  // the filter's metric is the one asked for
  // Proves that the filters really differ. If both gave the same rows, a mix-up between the two
  // queries would go unseen.
  EXPECT_NE(farAlone, nearAlone);
  // A query not announced reads on its own.
  engine.query({"training.distance", "sleep.duration"}, DateTimeRange{range.start, range.end.addDays(-1)}, far, reads);
  EXPECT_EQ(training->requests.size(), 2u);

  // A failed read is not kept: the next query of the run reads again and sees the rows.
  training->requests.clear();
  training->failure = QStringLiteral("storage is gone");
  DomainReadCache retry;
  // Announced twice because two queries follow: the one that fails and the one that reads again.
  engine.expectQuery(retry, {"training.distance"}, range, far);
  engine.expectQuery(retry, {"training.distance"}, range, far);
  const auto failed = engine.query({"training.distance"}, range, far, retry);
  ASSERT_EQ(failed.errors.size(), 1u);
  training->failure.reset();
  EXPECT_EQ(engine.query({"training.distance"}, range, far, retry).rows, farAlone);
  // The failed attempt and the repeated one. A single request would mean that the failure had been
  // kept as the answer.
  EXPECT_EQ(training->requests.size(), 2u);
}

// Series that differ only in their filters share a read; a query that keeps every row of it
// holds the read's rows themselves, and any other gets the rows the query alone gives.
TEST_F(MetricQueryTest, QueriesThatKeepAWholeReadShareItsRows) {
  // One engine runs the reference queries and the shared ones, so any difference comes from the
  // options.
  const auto engine = this->engine();
  // Sets what sharing needs: shareRows on and the day merge off, since merged rows would no longer
  // be the rows of the read.
  const auto options = [](std::vector<ui::VadavuvFilter> filters) {
    MetricQueryOptions o;
    o.filters = std::move(filters);
    o.performDateCombining = false;
    o.shareRows = true;
    return o;
  };
  // Above 10 holds for all three sessions, and so does below 1e6 in the next options, which shows
  // that two different filters can both keep a whole read. Above 6000 keeps two of the three.
  const MetricQueryOptions all = options({queryFilter("training.distance", ui::QueryableItemFilterComparison::moreThan, {"10"})});
  const MetricQueryOptions allToo = options({queryFilter("training.distance", ui::QueryableItemFilterComparison::lessThan, {"1e6"})});
  const MetricQueryOptions some = options({queryFilter("training.distance", ui::QueryableItemFilterComparison::moreThan, {"6000"})});
  MetricQueryOptions ordered = all;
  ordered.orderBy = QStringLiteral("training.distance");
  // Sharing is turned off for the references, so their rows are the query's own. The same options
  // serve again below with the other filter.
  MetricQueryOptions alone = all;
  alone.shareRows = false;
  const QueryRows every = engine.query({"training.distance"}, range, alone).rows;
  alone.filters = some.filters;
  const QueryRows far = engine.query({"training.distance"}, range, alone).rows;
  ASSERT_EQ(every.size(), 3u);
  ASSERT_EQ(far.size(), 2u);
  training->requests.clear();

  DomainReadCache reads;
  // All four queries differ only in their filters and order, not in what they read, so one read
  // can answer them.
  for (const MetricQueryOptions* o : std::initializer_list<const MetricQueryOptions*>{&all, &allToo, &some, &ordered}) engine.expectQuery(reads, {"training.distance"}, range, *o);
  const auto first = engine.query({"training.distance"}, range, all, reads);
  const auto second = engine.query({"training.distance"}, range, allToo, reads);
  const auto partial = engine.query({"training.distance"}, range, some, reads);
  const auto sorted = engine.query({"training.distance"}, range, ordered, reads);
  EXPECT_EQ(training->requests.size(), 1u);
  ASSERT_TRUE(first.sharedRows && second.sharedRows);
  // Compares the pointers: both results hold the same rows in memory, not two equal copies.
  EXPECT_EQ(first.sharedRows, second.sharedRows) << "both hold the one read";
  // The rows are in one place or the other. A caller that turns sharing on must look at sharedRows
  // first.
  EXPECT_TRUE(first.rows.empty());
  EXPECT_EQ(*first.sharedRows, every);
  // One session is filtered out, so the read as a whole is no longer the answer and the query gets
  // rows of its own.
  EXPECT_FALSE(partial.sharedRows);
  EXPECT_EQ(partial.rows, far);
  // Ordering is more than filtering: those rows are the query's own.
  EXPECT_FALSE(sorted.sharedRows);
  // The filter keeps all three, so it is the ordering alone that rules out sharing here.
  EXPECT_EQ(sorted.rows.size(), 3u);

  // A failed read is an error of its domain, as without sharing.
  training->failure = QStringLiteral("storage is gone");
  DomainReadCache failing;
  engine.expectQuery(failing, {"training.distance"}, range, all);
  const auto failed = engine.query({"training.distance"}, range, all, failing);
  ASSERT_EQ(failed.errors.size(), 1u);
  EXPECT_EQ(failed.errors[0].domain, QStringLiteral("training"));
  // A failed read must not leave an empty shared list behind, which could be taken for a read
  // without rows.
  EXPECT_FALSE(failed.sharedRows);
  EXPECT_TRUE(failed.rows.empty());
}

TEST_F(MetricQueryTest, ADailySumCountsBothSessionsOfADayBeforeTheMerge) {
  MetricQueryOptions options;
  options.rollupType = ui::RollupType::sum;
  options.rollupTimeframe = ui::RollupTimeframe::day;
  const auto result = run({"training.distance", "sleep.duration"}, options);
  ASSERT_EQ(result.rows.size(), 2u);
  // 5000 + 10000 from the two sessions of 2 May. The night of that day is rolled up on its own and
  // then joins the same row in the merge.
  EXPECT_EQ(result.rows[0]["training.distance"], 15000.0);
  EXPECT_EQ(result.rows[0]["sleep.duration"], 28000);
  EXPECT_EQ(dateTimeOf(result.rows[0]["date"]), dayStart(2024, 5, 2));
  EXPECT_EQ(result.rows[1]["training.distance"], 8000.0);

  // The average divides by the sessions of the bucket: 15000 / 2 = 7500.
  options.rollupType = ui::RollupType::avg;
  EXPECT_EQ(run({"training.distance"}, options).rows[0]["training.distance"], 7500.0);
  // A type without a timeframe rolls nothing up.
  options.rollupTimeframe.reset();
  EXPECT_EQ(run({"training.distance"}, options).rows.size(), 3u);
}

TEST_F(MetricQueryTest, OrderLimitAndTags) {
  MetricQueryOptions options;
  options.performDateCombining = false;
  options.orderBy = QStringLiteral("training.distance");
  auto rows = run({"training.distance"}, options).rows;
  // 10000, 8000, 5000: s2, s3, s1.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["id"], "s2");  // descending without a direction
  EXPECT_EQ(rows[2]["id"], "s1");
  // Zero is a limit like any other and gives no rows; it doesn't mean unlimited. A limit above the
  // row count, as below, changes nothing.
  options.limit = 0;
  EXPECT_TRUE(run({"training.distance"}, options).rows.empty());
  options.limit = 10;
  EXPECT_EQ(run({"training.distance"}, options).rows.size(), 3u);

  // Starts again from the defaults, which removes the order and the limit set above.
  options = {};
  options.performDateCombining = false;
  // The filter says "race" and the tag is named "Race" with the type code "race", so the match
  // doesn't depend on the exact display name.
  options.filters = {queryFilter("tags", ui::QueryableItemFilterComparison::notEqual, {"race"})};
  rows = engine(std::make_shared<FakeTags>()).query({"training.distance"}, range, options).rows;
  ASSERT_EQ(rows.size(), 1u);  // a tag filter means "has this tag" whatever its comparison
  EXPECT_EQ(rows[0]["id"], "s2");
  EXPECT_EQ(rows[0]["tags"], Json::array({"Race"}));
}

// An equal filter on the integration is passed to the reader and applied to the rows as well. The
// fake reader ignores the request and returns both sessions, so the single row left shows the
// second half.
TEST_F(MetricQueryTest, IntegrationFiltersReachTheReaderAndNotEqualExcludes) {
  auto polar = session("p1", pointAt(2024, 5, 4), 3000.0);
  polar["integration"] = "polar";
  training = std::make_shared<FakeReader>("training", QueryRows{session("g1", pointAt(2024, 5, 4), 1000.0), polar});
  MetricQueryOptions options;
  options.performDateCombining = false;
  options.filters = {queryFilter("integration", ui::QueryableItemFilterComparison::equal, {"polar"})};
  auto rows = run({"training.distance"}, options).rows;
  EXPECT_EQ(training->requests.back().integrations, QStringList{QStringLiteral("polar")});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], "p1");

  // The request has a list of integrations to include and the exclusion isn't sent in it, so the
  // reader is asked for everything and the engine drops the polar row afterwards.
  options.filters = {queryFilter("integration", ui::QueryableItemFilterComparison::notEqual, {"polar"})};
  rows = run({"training.distance"}, options).rows;
  EXPECT_FALSE(training->requests.back().integrations.has_value());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["id"], "g1");
}

// Two numbers against one text: the text "x" can't be placed among them and its row is dropped.
// The rest come in descending order, 3 before 1, because no direction was given, and the query
// reports no error.
TEST_F(MetricQueryTest, RowsThatCannotBeOrderedAreSkippedAndTheOthersStand) {
  training = std::make_shared<FakeReader>(
      "training", QueryRows{Json{{"training.type", 1}, {"date", "2024-05-01"}}, Json{{"training.type", "x"}, {"date", "2024-05-02"}},
                            Json{{"training.type", 3}, {"date", "2024-05-03"}}});
  MetricQueryOptions options;
  options.orderBy = QStringLiteral("training.type");
  const auto result = run({"training.type"}, options);
  EXPECT_TRUE(result.errors.empty());
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0]["training.type"], 3);
  EXPECT_EQ(result.rows[1]["training.type"], 1);
}

TEST_F(MetricQueryTest, TheAsynchronousCallGivesTheSameRows) {
  // Kept in a variable so that the engine lives until the background query has finished.
  const auto e = engine();
  auto future = e.queryAsync({"training.distance", "sleep.duration"}, range);
  future.waitForFinished();
  EXPECT_EQ(future.result().rows, e.query({"training.distance", "sleep.duration"}, range).rows);
}

// Uses rows on both sides of a week's end. 29 April 2024 is a Monday, so 1 May and Sunday 5 May at
// 23:00 fall in its week, while Monday 6 May at 00:00 opens the next.
TEST(ApplyRollupTest, BucketsAndValuesPerType) {
  using RT = ui::RollupType;
  using TF = ui::RollupTimeframe;
  const QueryRows rows{
      Json{{"time", pointAt(2024, 4, 29, 6)}, {"v", 2}, {"r", 1.5}, {"t", "a"}, {"domainType", "training"}},
      Json{{"time", pointAt(2024, 5, 1, 7)}, {"v", 4}, {"r", nullptr}, {"t", "b"}, {"extra", 9}},
      Json{{"time", pointAt(2024, 5, 5, 23)}, {"v", 9}, {"r", 2.5}},
      Json{{"time", pointAt(2024, 5, 6, 0)}, {"v", 1}},
      Json{{"v", 100}},  // no date: left out
  };
  struct Case {
    RT type;
    Json v, r, t;
  };
  // For v the first week holds 2, 4 and 9: sum 15, average 5.0. For r it holds 1.5, null and 2.5:
  // the null is skipped, so the average is 4.0 / 2 = 2.0. A text keeps its first value. A count
  // gives the rows of the bucket, so r and t are 3 in spite of a null and a missing cell.
  const Case cases[] = {
      {RT::sum, 15, 4.0, "a"}, {RT::avg, 5.0, 2.0, "a"}, {RT::min, 2, 1.5, "a"}, {RT::max, 9, 2.5, "a"}, {RT::count, 3, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const QueryRows out = applyRollup(rows, c.type, TF::week);
    // Two weeks, and no bucket for the row without a date.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["v"], c.v);
    EXPECT_EQ(out[0]["r"], c.r);
    EXPECT_EQ(out[0]["t"], c.t);
    EXPECT_EQ(out[0]["domainType"], "training");
    EXPECT_FALSE(out[0].contains("extra"));  // only the first row's keys
    EXPECT_EQ(dateTimeOf(out[0]["date"]), dayStart(2024, 4, 29));  // Monday, across the month
    EXPECT_EQ(dateTimeOf(out[1]["date"]), dayStart(2024, 5, 6));
  }
  // A single row is returned untouched and gets no "date".
  EXPECT_EQ(applyRollup({rows[0]}, RT::sum, TF::week), QueryRows{rows[0]});
  // The record timeframe groups nothing, so even the row without a date remains.
  EXPECT_EQ(applyRollup(rows, RT::sum, TF::record), rows);
}

TEST(ApplyRollupTest, SubDayBucketsStartAtTheirOwnFields) {
  using TF = ui::RollupTimeframe;
  // 10:37:48 lies on no boundary of the coarser buckets, so each timeframe has a different start:
  // 10:37:45 for five seconds, 10:35 for five minutes.
  const Json t = dateTimeValue(DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(10, 37, 48), Qt::LocalTime)));
  // Two rows are needed, since a single one would come back as it is, without a bucket start to
  // check.
  const QueryRows rows{Json{{"time", t}, {"v", 1}}, Json{{"time", t}, {"v", 2}}};
  struct Case {
    TF timeframe;
    QTime start;
  };
  for (const auto& c : {Case{TF::second, QTime(10, 37, 48)}, Case{TF::fiveSecond, QTime(10, 37, 45)},
                        Case{TF::min, QTime(10, 37)}, Case{TF::fiveMin, QTime(10, 35)}, Case{TF::hour, QTime(10, 0)}}) {
    const QueryRows out = applyRollup(rows, ui::RollupType::sum, c.timeframe);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(dateTimeOf(out[0]["date"]),
              DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 2), c.start, Qt::LocalTime)));
  }
  const QueryRows months = applyRollup(rows, ui::RollupType::sum, TF::month);
  EXPECT_EQ(dateTimeOf(months[0]["date"]), dayStart(2024, 5, 1));
  EXPECT_EQ(dateTimeOf(applyRollup(rows, ui::RollupType::sum, TF::year)[0]["date"]), dayStart(2024, 1, 1));
}

// A history of rows every seven hours through both daylight-saving changes, a key order of
// their own in every third row, one UTC row: each whole-day bucket holds exactly the rows of its
// local calendar days, in the first row's key order, summed as the rows say.
TEST(ApplyRollupTest, WholeDayBucketsHoldTheirLocalDaysThroughAYear) {
  using TF = ui::RollupTimeframe;
  const QDateTime first(QDate(2024, 1, 1), QTime(3, 0), Qt::LocalTime);
  QueryRows rows;
  std::vector<QDate> days;
  // 1400 steps of seven hours are about 408 days, so the rows run from January 2024 into February
  // 2025 and give two year buckets.
  for (int i = 0; i < 1400; ++i) {
    const QDateTime when = first.addSecs(i * 7 * 3600);
    const Json date = dateTimeValue(DateTime::fromQDateTime(when));
    // Every third row has "r" and "date" ahead of "v". When such a row is the first of its bucket,
    // the result must follow its order.
    if (i % 3 == 2)
      rows.push_back(Json{{"r", 0.5 * i}, {"date", date}, {"v", i}, {"t", std::to_string(i)}, {"domainType", "training"}});
    else
      rows.push_back(Json{{"v", i}, {"r", 0.5 * i}, {"t", std::to_string(i)}, {"date", date}, {"domainType", "training"}});
    days.push_back(when.date());
  }
  const QDate utcDay(2024, 6, 30);
  // 22:00 UTC on 30 June is already 1 July in a zone three hours ahead. Bucketed by local time it
  // would fall in the wrong day, week and month.
  rows.push_back(Json{{"v", 1}, {"r", 0.5}, {"t", "utc"},
                      {"date", dateTimeValue(DateTime::fromQDateTime(QDateTime(utcDay, QTime(22, 0), Qt::UTC)))}});
  days.push_back(utcDay);  // a UTC instant is bucketed by its own date

  struct Case {
    TF timeframe;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    QDate (*bucket)(const QDate&);
  };
  // Qt counts Monday as 1 and Sunday as 7, so the week's start is the day plus 1 - dayOfWeek: a
  // Sunday goes back six days, a Monday stays.
  const Case cases[] = {
      {TF::day, [](const QDate& d) { return d; }},
      {TF::week, [](const QDate& d) { return d.addDays(1 - d.dayOfWeek()); }},
      {TF::month, [](const QDate& d) { return QDate(d.year(), d.month(), 1); }},
      {TF::year, [](const QDate& d) { return QDate(d.year(), 1, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.timeframe));
    // The expected buckets in first-seen order: the first row's keys, sums of the numbers.
    std::vector<QDate> order;
    std::map<QDate, std::tuple<std::size_t, qint64, double>> expected;  // first row, sum of v, of r
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const QDate b = c.bucket(days[i]);
      // try_emplace leaves an existing entry alone, so the stored index remains that of the
      // bucket's first row while the sums go on growing.
      auto [it, inserted] = expected.try_emplace(b, i, 0, 0.0);
      if (inserted) order.push_back(b);
      std::get<1>(it->second) += rows[i]["v"].get<qint64>();
      std::get<2>(it->second) += rows[i]["r"].get<double>();
    }
    const QueryRows out = applyRollup(rows, ui::RollupType::sum, c.timeframe);
    ASSERT_EQ(out.size(), order.size());
    for (std::size_t k = 0; k < out.size(); ++k) {
      const auto& [firstRow, v, r] = expected.at(order[k]);
      // Starting from a copy of the first row fixes the key order and the text. The assignments
      // below replace values in place.
      Json want = rows[firstRow];
      want["v"] = v;
      want["r"] = r;
      // The start of the day is asked of Qt instead of assuming 00:00, as a day can begin later
      // where a clock change skips midnight.
      want["date"] = dateTimeValue(DateTime::fromQDateTime(order[k].startOfDay(Qt::LocalTime)));
      ASSERT_EQ(out[k], want) << order[k].toString(Qt::ISODate).toStdString();
    }
  }
}


// A table's roll-up is the roll-up of its rows, key for key: numbers of both kinds summed,
// averaged and picked in flat arrays, null and missing cells passed over, texts, flags and
// dates taken from each bucket's first row, a "date" column or none, buckets of one row.
TEST(ApplyRollupTest, ATablesRollUpIsTheRollUpOfItsRows) {
  using Kind = QueryTable::Kind;
  // Builds the same seven records each time and varies just the name of the date column, so the
  // roll-up must cope with a "date" that is already there and with one it has to add.
  const auto table = [](bool ownDateColumn) {
    QueryTable t;
    const std::size_t id = t.addColumn("training.id", Kind::text);
    const std::size_t start = t.addColumn(ownDateColumn ? "date" : "training.start_time", Kind::localDateTime);
    const std::size_t distance = t.addColumn("training.distance", Kind::real);
    const std::size_t beats = t.addColumn("training.hr_average", Kind::integer);
    const std::size_t indoor = t.addColumn("training.indoor", Kind::boolean);
    // A constant has one value for the whole table and appears in each row, here an empty list and
    // the domain.
    t.addConstant("crumbTrailLocations", Json::array());
    t.addConstant("domainType", "training");
    // Newest first, as a range read gives them: three on 30 March (one pointAt 23:30 before the
    // change to summer time), one alone on 29 March, two in February.
    const std::vector<std::tuple<QDateTime, std::optional<double>, std::optional<qint64>, bool>> rows{
        {QDateTime(QDate(2024, 3, 31), QTime(0, 30)), 12.5, 140, false},
        {QDateTime(QDate(2024, 3, 30), QTime(23, 30)), -0.0, std::nullopt, true},
        {QDateTime(QDate(2024, 3, 30), QTime(7, 0)), std::nullopt, 150, false},
        {QDateTime(QDate(2024, 3, 30), QTime(6, 0)), 3.25, 121, true},
        {QDateTime(QDate(2024, 3, 29), QTime(12, 0)), 7.0, 133, false},
        {QDateTime(QDate(2024, 2, 10), QTime(9, 0)), 1e-3, -4, false},
        {QDateTime(QDate(2024, 2, 1), QTime(9, 0)), 1e9, 190, true},
    };
    int n = 0;
    for (const auto& [pointAt, km, bpm, inside] : rows) {
      t.addText(id, "s" + std::to_string(++n));
      t.addLocalDateTime(start, pointAt.toMSecsSinceEpoch() * 1000);
      // An absent cell leaves the key out of its row, while a null cell keeps the key with a null
      // value. The distance uses the first form and the heart rate of the second record the other.
      if (km) t.addReal(distance, *km);
      else t.addAbsent(distance);
      if (bpm) t.addInteger(beats, *bpm);
      else if (n == 2) t.addNull(beats);
      else t.addAbsent(beats);
      t.addBoolean(indoor, inside);
      // Closes the record. By now each column has been given one cell, a value, a null or an
      // absence, which keeps the columns the same length.
      t.endRow();
    }
    return t;
  };
  using RT = ui::RollupType;
  using TF = ui::RollupTimeframe;
  for (const bool ownDateColumn : {false, true}) {
    const QueryTable t = table(ownDateColumn);
    // Two tables, five types and six timeframes make 60 combinations, which is why the trace names
    // all three.
    for (const RT type : {RT::sum, RT::avg, RT::min, RT::max, RT::count}) {
      for (const TF timeframe : {TF::record, TF::hour, TF::day, TF::week, TF::month, TF::year}) {
        SCOPED_TRACE(::testing::Message() << "date column " << ownDateColumn << ", type " << static_cast<int>(type)
                                          << ", timeframe " << static_cast<int>(timeframe));
        // The rows of the table, rolled up by applyRollupPerDomain, are the reference, so no
        // expected numbers are written out here.
        EXPECT_EQ(applyRollup(t, type, timeframe), applyRollupPerDomain(t.rows(), type, timeframe));
      }
    }
  }
}

}  // namespace
}  // namespace vadavuv::core

namespace vadavuv::core {
namespace {

// Keeps each entry's message, in any build type.
class MessagesLogger : public Logger {
 public:
  // Holds a reference, so the list must outlive the logger.
  explicit MessagesLogger(QStringList& lines) : lines_(lines) {}
  void log(LogLevel, const QString& message, const QString&, const QString&) override { lines_ << message; }

 private:
  QStringList& lines_;
};

// The explorer asks for the sessions' tags with every table load, and a window reloads pointAt every
// stored session while an import runs: what a query logs must not come again with each.
TEST_F(MetricQueryTest, TheTagsNameIsNoDomainAndAMissingReaderIsLoggedOnceForTheEngine) {
  // Declared ahead of the logger that writes to it and of the engine that logs.
  QStringList lines;
  LogManager::resetForTesting();
  LogManager::installForTesting(std::make_unique<MessagesLogger>(lines));
  // One engine for all loads, because "once" is counted per engine. Calling engine() inside the
  // loop would start afresh each time.
  const VadavuvMetricQuery withTags = engine(std::make_shared<FakeTags>());
  MetricQueryOptions options;
  options.performDateCombining = false;
  // Three loads of two queries: the first names the tags, the second a domain without a reader.
  // The missing domain must be logged once and not three times.
  for (int load = 0; load < 3; ++load) {
    const auto result = withTags.query({"training.id", "training.start_time", "tags"}, range, options);
    EXPECT_EQ(result.rows.size(), 3u);
    EXPECT_TRUE(result.errors.empty());
    (void)withTags.query({"oura.sleep_score", "training.distance"}, range, options);
  }
  // Takes the logger out before the list is read, so nothing is added while the messages are
  // counted.
  LogManager::resetForTesting();
  // Counts the log entries that contain the text, not how often it occurs in them.
  const auto mentions = [&](const QString& what) {
    return std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(what); });
  };
  // The name is looked for in quotes, the way a missing domain is reported, so other messages that
  // speak of tags don't count.
  EXPECT_EQ(mentions(QStringLiteral("\"tags\"")), 0) << lines.join(" | ").toStdString();
  EXPECT_EQ(mentions(QStringLiteral("no reader for the domain \"oura\"")), 1) << lines.join(" | ").toStdString();
}

}  // namespace
}  // namespace vadavuv::core
