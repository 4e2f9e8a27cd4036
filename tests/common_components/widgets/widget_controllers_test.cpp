/*
 * Checks how stat cards, progress bars, data tables and notes get what they show, first in the
 * plain functions that combine rows or resolve column keys, then in the controllers that query
 * through a fake engine. A controller takes its document through updateWidget, which also loads,
 * while fetchData loads again with the current settings. The fake reader records its requests and
 * can be told to fail, so the tests can prove both that a query was skipped and that an old value
 * was dropped. The last test runs two controllers from the registry on the pool and needs an event
 * loop to see their answers.
 */
#include <gtest/gtest.h>

#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "common_components/note/note_widget_controller.h"
#include "common_components/progress_bar/progress_bar_controller.h"
#include "common_components/stat_card/text_query_widget_controller.h"
#include "fake_engine.h"
#include "widget_specs.h"

#include <QEventLoop>

#include <cmath>
#include <limits>

namespace vadavuv::ui::components {
namespace {

using testing::localTime;
using testing::makeEngine;
using testing::querySpec;
using testing::when;

// The false runs queries inside the calling method, so results can be checked on the next line.
// Now is fixed at noon on 20 March 2024.
const WidgetQueryOptions kInPlace{false, QDateTime(QDate(2024, 3, 20), QTime(12, 0))};

// The value is taken as Json so that a case can pass null or infinity as easily as a number.
Json dayRow(const QDateTime& t, const char* key, Json value) {
  Json row = Json::object();
  row["date"] = when(t);
  row[key] = std::move(value);
  return row;
}

// Period totals combined; under TZ=Europe/Helsinki the 23:30 local rows would land on the next
// day if the grouping read UTC dates.
TEST(ComputeTextQueryResult, CombinesPeriodTotals) {
  using CT = CalculationType;
  using TT = CalculationTimeType;
  const char* k = "sleep.duration";
  struct Case {
    const char* name;
    std::vector<Json> rows;
    CT type;
    TT time;
    double value;
    qint64 count;
  };
  // Rows are first added up per day, week or month, and the calculation then runs over those
  // totals. Two rows of 5 and 7 on one day therefore have a maximum of 12, not 7. Weeks start on
  // Monday: 7 April 2024 is a Sunday, so 7 and 8 April are two weeks with a minimum of 5, while 8
  // to 14 April is one week totalling 12.
  const std::vector<Case> cases = {
      {"average of three days",
       {dayRow(localTime(2024, 3, 1, 23, 30), k, 28000), dayRow(localTime(2024, 3, 2, 23, 30), k, 30000),
        dayRow(localTime(2024, 3, 3, 23, 30), k, 26000)},
       CT::average, TT::daily, 28000, 3},
      {"max of one day's two rows is their total",
       {dayRow(localTime(2024, 3, 1, 8), k, 5), dayRow(localTime(2024, 3, 1, 23, 30), k, 7)}, CT::max, TT::daily, 12, 2},
      {"Sunday and Monday are two weeks",
       {dayRow(localTime(2024, 4, 7, 23, 30), k, 5), dayRow(localTime(2024, 4, 8, 0, 30), k, 7)}, CT::min, TT::weekly, 5, 2},
      {"Monday to Sunday is one week",
       {dayRow(localTime(2024, 4, 8, 0, 30), k, 5), dayRow(localTime(2024, 4, 14, 23, 30), k, 7)}, CT::min, TT::weekly, 12, 2},
      {"months", {dayRow(localTime(2024, 3, 31, 23, 30), k, 5), dayRow(localTime(2024, 4, 1, 0, 30), k, 7)},
       CT::average, TT::monthly, 6, 2},
      {"cumulative is the sum", {dayRow(localTime(2024, 3, 1), k, 5), dayRow(localTime(2024, 3, 9), k, 7)},
       CT::cumulative, TT::daily, 12, 2},
      {"no rows", {}, CT::average, TT::daily, 0, 0},
      {"rows without a value are not counted", {dayRow(localTime(2024, 3, 1), k, nullptr), dayRow(localTime(2024, 3, 2), k, 4)},
       CT::sum, TT::daily, 4, 1},
      {"infinite sum is zero", {dayRow(localTime(2024, 3, 1), k, std::numeric_limits<double>::infinity())}, CT::sum,
       TT::daily, 0, 1},
  };
  for (const auto& c : cases) {
    const auto r = computeTextQueryResult(c.rows, QueryValueMetric{k, c.type, c.time});
    // An average over no rows is 0, not a division by zero, and a sum that is not finite also
    // becomes 0 so that a card has a number to show.
    EXPECT_DOUBLE_EQ(r.resultValue.get<double>(), c.value) << c.name;
    // The count is of rows that have a value, not of periods: two rows on one day count as 2. The
    // null row is left out, but the infinite one still counts although its result is 0.
    EXPECT_EQ(r.itemCountForResult, c.count) << c.name;
  }
}

TEST(ComputeTextQueryResult, RowWithValueButNoDateRaises) {
  // A value without a date fits no period. It raises an error rather than being left out, because
  // a total that silently missed a row would look right.
  EXPECT_THROW(computeTextQueryResult({Json{{"sleep.duration", 3}}}, QueryValueMetric{"sleep.duration"}),
               std::runtime_error);
}

// Sessions s1 and s2 share 2 March and s3 is on 5 March, so the distances 5, 30 and 8 make day
// totals of 35 and 8 and a sum of 43. The January session's 99 is larger than those together, so a
// range that lets it in changes the maximum and the sum.
std::vector<Json> trainingRecords() {
  return {
      Json{{"id", "s1"}, {"training.start_time", when(localTime(2024, 3, 2, 8))}, {"training.distance", 5.0},
           {"training.duration", 1800}},
      Json{{"id", "s2"}, {"training.start_time", when(localTime(2024, 3, 2, 18))}, {"training.distance", 30.0},
           {"training.duration", 3600}},
      Json{{"id", "s3"}, {"training.start_time", when(localTime(2024, 3, 5, 8))}, {"training.distance", 8.0},
           {"training.duration", 2400}},
      Json{{"id", "old"}, {"training.start_time", when(localTime(2024, 1, 5, 8))}, {"training.distance", 99.0}},
  };
}

TEST(TextQueryWidgetController, QueriesItsMetricOverItsRange) {
  auto e = makeEngine("training", trainingRecords());
  StatCardPresentation card;
  // Maximum tells three outcomes apart: 35 from day totals, 30 if single sessions were compared,
  // and 99 if January got in.
  card.calculationType = CalculationType::max;
  TextQueryWidgetController c(querySpec("card", "training.distance", card), e.engine, kInPlace);
  c.updateWidget(c.spec());
  ASSERT_TRUE(c.result().has_value());
  // Day totals 35 and 8 from three rows; January is outside the range.
  EXPECT_DOUBLE_EQ(c.result()->resultValue.get<double>(), 35.0);
  EXPECT_EQ(c.result()->itemCountForResult, 3);
  EXPECT_FALSE(c.isLoading());
  EXPECT_EQ(c.metric().calculationType, CalculationType::max);
}

TEST(TextQueryWidgetController, SkipsQueriesItCannotRun) {
  auto e = makeEngine("training", trainingRecords());
  TextQueryWidgetController c(querySpec("card", "training.distance", StatCardPresentation{}), e.engine, kInPlace);
  c.updateWidget(c.spec());
  ASSERT_TRUE(c.result().has_value());
  // The number of reads after one good load. Neither of the two fetches below may raise it.
  const auto reads = e.reader->requests.size();

  // An empty metric keeps the previous result and queries nothing.
  c.metric.set(QueryValueMetric{""});
  c.fetchData();
  EXPECT_TRUE(c.result().has_value());
  // An empty domain part clears the result without a query.
  c.metric.set(QueryValueMetric{".distance"});
  c.fetchData();
  EXPECT_FALSE(c.result().has_value());
  EXPECT_EQ(e.reader->requests.size(), reads);
  // Both early exits must still leave the loading state, or the card would wait for an answer to a
  // query that was not sent.
  EXPECT_FALSE(c.isLoading());
}

TEST(TextQueryWidgetController, FailingReadShowsTheFixedText) {
  auto e = makeEngine("training", trainingRecords());
  // The reader fails from the first load on, so there is no earlier result that could hide a
  // missing one.
  e.reader->fail = true;
  TextQueryWidgetController c(querySpec("card", "training.distance", StatCardPresentation{}), e.engine, kInPlace);
  c.updateWidget(c.spec());
  EXPECT_TRUE(c.hasError());
  EXPECT_EQ(c.errorMessage(), "Failed to load data. Please try again.");
  EXPECT_FALSE(c.result().has_value());
  EXPECT_FALSE(c.isLoading());
}

TEST(ComputeProgressValue, CombinesRows) {
  const std::vector<Json> three = {Json{{"k", 2}}, Json{{"k", 6}}, Json{{"k", 4}}};
  const std::vector<Json> one = {Json{{"k", 7.5}}};
  const std::vector<Json> oneText = {Json{{"k", "x"}}};
  struct Case {
    const char* name;
    // Points at one of the vectors above, so several cases share the same rows; those vectors have
    // to outlive the table.
    const std::vector<Json>* rows;
    CalculationType type;
    double value;
  };
  // Here the rows are combined directly, with no grouping by date, so they need none: the average
  // of 2, 6 and 4 is 4. Cumulative adds several rows up, takes a single row's number as it is, and
  // gives 0 when that single value is text.
  const std::vector<Case> cases = {
      {"sum", &three, CalculationType::sum, 12},          {"average", &three, CalculationType::average, 4},
      {"min", &three, CalculationType::min, 2},           {"max", &three, CalculationType::max, 6},
      {"cumulative of several", &three, CalculationType::cumulative, 12},
      {"cumulative of one", &one, CalculationType::cumulative, 7.5},
      {"cumulative of one text", &oneText, CalculationType::cumulative, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(computeProgressValue(*c.rows, "k", c.type), c.value) << c.name;
}

TEST(ProgressBarController, ValueAndRatioAgainstTheTarget) {
  auto e = makeEngine("training", trainingRecords());
  ProgressBarPresentation p;
  p.target = 50;
  p.circular = true;
  ProgressBarController c(querySpec("bar", "training.distance", p), e.engine, kInPlace);
  c.updateWidget(c.spec());
  EXPECT_DOUBLE_EQ(c.currentValue(), 43.0);
  // The ratio is the value over the target, 43 / 50 = 0.86.
  EXPECT_DOUBLE_EQ(c.progress(), 43.0 / 50.0);
  EXPECT_EQ(c.progressType(), ProgressWidgetType::circular);

  // Changing p does nothing by itself; the controller sees the new target when updateWidget gets a
  // spec built from it. A target of 0 must give a ratio of 0 instead of a division by zero, while
  // the value itself stays 43.
  p.target = 0;
  c.updateWidget(querySpec("bar", "training.distance", p));
  EXPECT_DOUBLE_EQ(c.currentValue(), 43.0);
  EXPECT_DOUBLE_EQ(c.progress(), 0.0);
}

TEST(ProgressBarController, WithoutAMetricNothingIsQueried) {
  auto e = makeEngine("training", trainingRecords());
  ProgressBarPresentation p;
  p.target = 50;
  ProgressBarController c(querySpec("bar", "", p), e.engine, kInPlace);
  c.updateWidget(c.spec());
  // The empty metric is noticed before the engine is used, so no request is recorded, and loading
  // still ends.
  EXPECT_TRUE(e.reader->requests.empty());
  EXPECT_FALSE(c.isLoading());
  EXPECT_DOUBLE_EQ(c.currentValue(), 0.0);
}

TEST(ProgressBarController, FailingReadResetsTheValue) {
  auto e = makeEngine("training", trainingRecords());
  ProgressBarPresentation p;
  p.target = 50;
  ProgressBarController c(querySpec("bar", "training.distance", p), e.engine, kInPlace);
  // This first load succeeds and brings the value to 43, so the zeros at the end show a reset and
  // not just a starting value.
  c.updateWidget(c.spec());
  e.reader->fail = true;
  c.fetchData();
  EXPECT_TRUE(c.hasError());
  // The message is fixed wording for the user; the reader's own text is kept apart in errorReason.
  EXPECT_EQ(c.errorMessage(), "Failed to load progress data. Please try again.");
  // The tile also says why it shows nothing.
  EXPECT_TRUE(c.errorReason().contains(QStringLiteral("storage is gone"))) << c.errorReason().toStdString();
  // Value and ratio go back to 0 together, so the bar does not show the last good load beside an
  // error.
  EXPECT_DOUBLE_EQ(c.currentValue(), 0.0);
  EXPECT_DOUBLE_EQ(c.progress(), 0.0);
}

TEST(ResolveAnalyticsTableColumnKey, Cases) {
  AnalyticsQueryData aliases;
  // An alias maps a column to the metric path behind it. The second one maps to nothing, and its
  // column must fall back to the domain prefix.
  aliases.metrics = {QueryMetric{"avg_hr", "training.avg_hr"}, QueryMetric{"empty_alias", ""}};
  AnalyticsQueryData sleepSet;
  // The spaces are deliberate: the name has to be trimmed before it becomes a prefix. It also wins
  // over the domain passed in, so distance becomes sleep.distance although the case says training.
  sleepSet.dataset = " sleep ";
  struct Case {
    QString key;
    const AnalyticsQueryData* data;
    db::DomainType domain;
    QString expected;
  };
  // A bare key gets the domain as prefix, except tags, which stands alone. Keys that already begin
  // with sleep or custom are kept, after trimming, even for a training table. The foo in foo.bar
  // is no such prefix, so the whole key goes behind training. A blank key comes back exactly as
  // given, spaces included.
  const std::vector<Case> cases = {
      {"distance", nullptr, db::DomainType::training, "training.distance"},
      {"tags", nullptr, db::DomainType::training, "tags"},
      {" sleep.tags ", nullptr, db::DomainType::training, "sleep.tags"},
      {"distance", &sleepSet, db::DomainType::training, "sleep.distance"},
      {"avg_hr", &aliases, db::DomainType::training, "training.avg_hr"},
      {"empty_alias", &aliases, db::DomainType::sleep, "sleep.empty_alias"},
      {"custom.my_metric", nullptr, db::DomainType::training, "custom.my_metric"},
      {"foo.bar", nullptr, db::DomainType::training, "training.foo.bar"},
      {"  ", nullptr, db::DomainType::training, "  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveAnalyticsTableColumnKey(c.key, c.data, c.domain), c.expected) << c.key.toStdString();
  }
  // No order at all and a blank order stay different: the first remains empty, the second is
  // returned unchanged.
  EXPECT_EQ(resolveAnalyticsTableOrderBy(std::nullopt, nullptr, db::DomainType::training), std::nullopt);
  EXPECT_EQ(resolveAnalyticsTableOrderBy(QString(" "), nullptr, db::DomainType::training), QString(" "));
}

// The session id is what ties the tag to a record: it must equal the id of one of the training
// records, such as s1.
core::QueryTag sessionTag(const QString& id, const QString& session) {
  core::QueryTag t;
  t.id = id;
  t.tagTypeCode = "race";
  t.color = "0xFFFF0000";
  t.sessionId = session;
  return t;
}

TablePresentation table(std::vector<QString> columns, bool showTags) {
  TablePresentation t;
  t.columns = std::move(columns);
  t.showTags = showTags;
  return t;
}

TEST(DataTableWithDataQueryController, OrdersLimitsAndKeepsTagsOfAllRows) {
  auto e = makeEngine("training", trainingRecords(), {sessionTag("t1", "s1"), sessionTag("t3", "s3")});
  auto t = table({"distance"}, true);
  t.orderBy = "distance";
  t.orderType = OrderType::ascending;
  // The limit applies after sorting. Ascending distances are 5, 8 and 30, so the rows kept are 5
  // and 8; cutting the first two stored rows would have kept 5 and 30.
  t.maxItems = 2;
  DataTableWithDataQueryController c(querySpec("table", "", t), e.engine, kInPlace);
  c.updateWidget(c.spec());
  // The document says distance, but rows are keyed by full names, so the controller resolves the
  // column before it queries or sorts.
  EXPECT_EQ(c.columns(), QStringList{"training.distance"});
  ASSERT_EQ(c.rows().size(), 2u);
  EXPECT_EQ(c.rows()[0]["training.distance"], 5.0);
  EXPECT_EQ(c.rows()[1]["training.distance"], 8.0);
  // s3 (8 km) is kept, s1 (5 km) too; both tags come from all rows before the limit.
  EXPECT_EQ(c.tags().size(), 2u);
  ASSERT_FALSE(e.reader->requests.empty());
  // With tags shown, the tags key is requested on top of the columns, although it is not one of
  // them.
  EXPECT_TRUE(e.reader->requests.back().requestedNames.contains("tags"));
}

TEST(DataTableWithDataQueryController, AsksForTagsOnlyWhenShownOrFiltered) {
  auto e = makeEngine("training", trainingRecords(), {sessionTag("t1", "s1")});
  DataTableWithDataQueryController c(querySpec("table", "", table({"distance"}, false)), e.engine, kInPlace);
  // A tag for a session that is in no row, set by hand. It must survive the update below, since a
  // table that neither shows nor filters by tags leaves its tag list alone.
  c.tags.set({sessionTag("kept", "s9")});
  c.updateWidget(c.spec());
  EXPECT_EQ(c.queryKeys(), QStringList{"training.distance"});
  EXPECT_EQ(c.rows().size(), 3u);
  ASSERT_EQ(c.tags().size(), 1u);
  EXPECT_EQ(c.tags()[0].id, "kept");

  // A tag filter on a sleep table asks for tags but extracts none.
  auto sleep = makeEngine("sleep", {});
  auto sleepSpec = querySpec("sleep-table", "", table({"duration"}, false), QString("sleep"));
  VadavuvFilter tagFilter;
  tagFilter.metric = "tags";
  tagFilter.comparison = QueryableItemFilterComparison::equal;
  tagFilter.values = {Json("race")};
  sleepSpec.filters = {tagFilter};
  DataTableWithDataQueryController s(sleepSpec, sleep.engine, kInPlace);
  // The domain is already known from the spec's dataset on construction, before an update has run.
  EXPECT_EQ(s.domain, db::DomainType::sleep);
  s.updateWidget(sleepSpec);
  // The filter alone adds tags to the query, because rows cannot be matched on a field that was
  // not asked for.
  EXPECT_EQ(s.queryKeys(), (QStringList{"sleep.duration", "tags"}));
  EXPECT_TRUE(s.tags().empty());
}

TEST(DataTableWithDataQueryController, BeforeItsFirstUpdateItQueriesTheLastWeek) {
  auto e = makeEngine("training", trainingRecords());
  DataTableWithDataQueryController c(querySpec("table", "", table({"distance"}, false)), e.engine, kInPlace);
  // Called without updateWidget, so the range in the spec has not been applied yet and the
  // controller uses its own default, 13 March 12:00 to 20 March 12:00.
  c.fetchData();
  EXPECT_EQ(c.dateRange().start, kInPlace.now->addDays(-7));
  EXPECT_EQ(c.dateRange().end, *kInPlace.now);
}

TEST(DataTableWithDataQueryController, FailingReadEmptiesTheRows) {
  auto e = makeEngine("training", trainingRecords());
  DataTableWithDataQueryController c(querySpec("table", "", table({"distance"}, false)), e.engine, kInPlace);
  c.updateWidget(c.spec());
  ASSERT_FALSE(c.rows().empty());
  e.reader->fail = true;
  // The read error is caught inside the controller. The caller gets an empty table that is no
  // longer loading, not an exception.
  EXPECT_NO_THROW(c.fetchData());
  EXPECT_TRUE(c.rows().empty());
  EXPECT_FALSE(c.isLoading());
}

TEST(ExtractTableTags, SkipsUnreadableEntries) {
  const DateTime now = DateTime::fromQDateTime(localTime(2024, 3, 20));
  // Of four entries two are kept: the complete one and the one with just a custom name, whose
  // missing id becomes an empty string. The entry with a number as its id and the plain text are
  // passed over one by one, without losing their neighbours, and so is a row whose tags are not a
  // list.
  const std::vector<Json> rows = {
      Json{{"_tagObjects", Json::array({Json{{"id", "a"}, {"tagTypeCode", "race"}, {"sessionId", "s1"}},
                                        Json{{"id", 5}}, "not a map", Json{{"customName", "Long"}}})}},
      Json{{"_tagObjects", "not a list"}},
  };
  const auto tags = extractTableTags(rows, now);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].id, "a");
  // The entry names no colour, so it gets this default.
  EXPECT_EQ(tags[0].color, "0xFF000000");
  EXPECT_EQ(tags[1].id, "");
  EXPECT_EQ(tags[1].customName, QString("Long"));
}

TEST(NoteWidgetController, TakesTheTextFromTheDocument) {
  VadavuvWidgetSpecV2 spec;
  spec.id = "note";
  spec.presentation = NotePresentation{};
  NoteWidgetController c(spec);
  c.updateWidget(spec);
  // A document without content gives no text at all, which is kept apart from an empty note.
  EXPECT_EQ(c.noteText(), std::nullopt);
  spec.content = WidgetContent{"first line\nsecond"};
  c.updateWidget(spec);
  EXPECT_EQ(c.noteText(), QString("first line\nsecond"));
  EXPECT_EQ(c.spec(), spec);
}

}  // namespace
}  // namespace vadavuv::ui::components

namespace vadavuv::ui::components {
namespace {

// The application's path: registered in the widget controllers (onInit updates once the loop turns),
// the query on the pool, the answer back on this thread.
TEST(WidgetControllersOnThePool, RegisteredControllersFetchOnceTheLoopTurns) {
  auto e = makeEngine("training", trainingRecords());
  WidgetControllerRegistry registry;
  ProgressBarPresentation p;
  p.target = 100;
  // True sends the queries to the pool; now stays the same fixed time, so the values match those
  // of the tests run in place.
  const WidgetQueryOptions async{true, kInPlace.now};
  auto bar = getOrCreateWidgetController<ProgressBarController>(registry, "bar", [&] {
    return std::make_shared<ProgressBarController>(querySpec("bar", "training.distance", p), e.engine, async);
  });
  const auto tableSpec = querySpec("table", "", table({"distance"}, false));
  auto list = getOrCreateWidgetController<DataTableWithDataQueryController>(registry, "table", [&] {
    return std::make_shared<DataTableWithDataQueryController>(tableSpec, e.engine, async);
  });
  // Both controllers exist, yet nothing has been read: their first update waits for the event
  // loop.
  EXPECT_TRUE(e.reader->requests.empty());
  int finished = 0;
  QEventLoop loop;
  // Counts both controllers' signals in one place, so the loop ends after the second, whichever
  // finishes first.
  const auto done = [&] {
    if (++finished == 2) loop.quit();
  };
  // Connected before the loop runs, so neither signal can be missed. With the loop as context, the
  // lambda is disconnected when the loop is destroyed and cannot touch the counter afterwards.
  QObject::connect(bar.get(), &ProgressBarController::fetchFinished, &loop, done);
  QObject::connect(list.get(), &DataTableWithDataQueryController::fetchFinished, &loop, done);
  loop.exec();
  EXPECT_DOUBLE_EQ(bar->currentValue(), 43.0);
  EXPECT_FALSE(bar->isLoading());
  EXPECT_EQ(list->rows().size(), 3u);
}

}  // namespace
}  // namespace vadavuv::ui::components
