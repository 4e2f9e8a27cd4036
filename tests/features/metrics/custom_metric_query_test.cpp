/*
 * Runs formula, manual-input and script metrics through a real VadavuvMetricQuery, from the stored
 * definition to the value on a day. The fixture keeps a metric file and an SQLite database in one
 * temporary folder, and engine() joins them to a fake sleep reader and to whatever script
 * evaluator a test passes in. A test stores metrics under bare names, queries them under "custom."
 * names and reduces the rows to one value per day with byDay(). The evaluator is also called
 * directly, for the order of dependencies, the depth bound and the filling of days. Metrics may be
 * stored before or after the engine is built.
 */
#include <gtest/gtest.h>

#include "core/domain_reader.h"
#include "core/vadavuv_metric_query.h"
#include "data/table/column_types.h"
#include "data/vadavuv_database.h"
#include "features/metrics/custom_metrics/custom_metric_query_source.h"
#include "features/metrics/custom_metrics/evaluator/temporal_custom_metric_evaluator.h"
#include "features/metrics/custom_metrics/manually_inputable/custom_metric_manual_input_value.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"

#include <QTemporaryDir>
#include <QThread>

#include <mutex>

namespace vadavuv::metrics {
namespace {

// With no hour given this is midnight at the start of the day, so a range ending at cmDay(6) takes
// in day 5 but not a reading at 07:00 on day 6.
QDateTime cmDay(int day, int hour = 0) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0)); }

// Sleep rows on the given days of March with "sleep.a" = day and "sleep.b" = 2 (b missing on day 3).
class CmSleepReader : public core::DomainReader {
 public:
  explicit CmSleepReader(std::vector<int> days) : days_(std::move(days)) {}
  QString domain() const override { return QStringLiteral("sleep"); }
  // Both ends of the range are inclusive here, and every row is stamped 07:00 of its day.
  core::QueryRows read(const core::DomainReadRequest& request) override {
    std::lock_guard lock(mutex_);
    // Overwritten by each read, so it holds the variables of the latest request only. The tests
    // look at it without the lock, once query() has returned.
    asked = request.variables;
    core::QueryRows rows;
    for (int d : days_) {
      // With days {1, 2, 3} and a range from 1 to 6 March, all three pass: 07:00 on day 1 lies
      // after the start at midnight.
      if (cmDay(d, 7) < request.start || cmDay(d, 7) > request.end) continue;
      Json row = Json::object();
      row["date"] = core::dateTimeValue(DateTime::fromQDateTime(cmDay(d, 7)));
      row["sleep.a"] = d;
      // On day 3 the key is absent from the row, not null or zero, which is the case the ratio
      // test relies on.
      if (d != 3) row["sleep.b"] = 2.0;
      rows.push_back(std::move(row));
    }
    return rows;
  }
  QStringList asked;

 private:
  std::vector<int> days_;
  std::mutex mutex_;
};

// Plays both the evaluator and the script repository, so a test passes one object for both
// arguments of engine() and the script that is listed is also the one that is run.
class FakeDateScripts : public CustomScriptEvaluator, public AbstractCustomScriptRepository {
 public:
  std::vector<CustomVadavuvScript> getScripts() override { return scripts; }
  // Gives no points at all, so the value the date script test expects has to come from
  // evaluateScriptWithHistoricalData.
  CustomScriptEvaluateResult evaluate(const CustomVadavuvScript&, const std::vector<Json>&, const std::vector<Json>&) override {
    return {Json::array(), {}, {}};
  }
  // Answers with the same two points whatever the rows hold: x = 1 at 10:00 and x = 5 at 12:00,
  // both on 2 March. Two results on one day force the caller to choose between them.
  CustomScriptEvaluateResult evaluateScriptWithHistoricalData(const CustomVadavuvScript&, const std::vector<Json>& rows) override {
    historyRows = rows.size();
    Json out = Json::array();
    Json first = Json::object(), second = Json::object();
    first["date"] = core::dateTimeValue(DateTime::fromQDateTime(cmDay(2, 10)));
    first["x"] = 1.0;
    second["date"] = core::dateTimeValue(DateTime::fromQDateTime(cmDay(2, 12)));
    second["x"] = 5.0;
    out.push_back(first);
    out.push_back(second);
    return {out, {}, {}};
  }
  CustomScriptEvaluateResult evaluateSingle(const CustomVadavuvScript&, const Json& parameter) override {
    return {parameter, {}, {}};
  }
  std::vector<CustomVadavuvScript> scripts;
  std::size_t historyRows = 0;
};

class CustomMetricQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = std::make_shared<db::VadavuvDatabase>(dir_.path() + QStringLiteral("/v.sqlite"));
  }
  // Saves a metric without an id and leaves it to the repository to give one. The name is bare
  // here, while queries and other formulas refer to it as "custom." plus the name.
  void store(const QString& name, const QString& expression, CustomMetricType type = CustomMetricType::calculation,
             std::optional<QString> scriptId = std::nullopt) {
    CustomMetric m;
    m.name = name;
    m.expression = expression;
    m.type = type;
    m.scriptId = scriptId;
    // Manual values are stored as text, and the metric's value type says how to read them;
    // formulas and scripts leave it unset.
    if (type == CustomMetricType::manualInput) m.valueType = QStringLiteral("number");
    metrics_->saveCustomMetric(m);
  }
  // Each call makes a new reader and points reader_ at it, so reader_->asked belongs to the latest
  // engine. A null evaluator or script repository is replaced by one that has no scripts to offer.
  // The source shares metrics_ with the fixture, which lets a test store more metrics and query
  // the same engine again.
  core::VadavuvMetricQuery engine(std::vector<int> days, std::shared_ptr<CustomScriptEvaluator> evaluator = nullptr,
                                  std::shared_ptr<AbstractCustomScriptRepository> scripts = nullptr) {
    reader_ = std::make_shared<CmSleepReader>(std::move(days));
    if (!evaluator) evaluator = std::make_shared<UnavailableScriptEvaluator>();
    if (!scripts) scripts = std::make_shared<NoCustomScriptRepository>();
    auto source = std::make_shared<CustomMetricQuerySource>(metrics_, scripts, evaluator, database_);
    return core::VadavuvMetricQuery({reader_}, nullptr, source);
  }
  // Keys the values by day of the month, so the queried range must stay within one month. Rows
  // without a date or without the key are skipped, which makes a missing value show up as a
  // missing day. If two rows fall on one day, the later one in the list wins.
  static std::map<int, Json> byDay(const core::QueryRows& rows, const char* key) {
    std::map<int, Json> out;
    for (const auto& r : rows) {
      const auto it = r.find("date");
      if (it == r.end()) continue;
      const auto d = core::dateTimeOf(*it);
      if (d && r.contains(key)) out[d->day()] = r.at(key);
    }
    return out;
  }

  // Must stay the first member: metrics_ is built from its path, and since members are destroyed
  // in reverse order the folder is removed after the fixture has let go of the database.
  QTemporaryDir dir_;
  std::shared_ptr<LocalCustomMetricRepository> metrics_ = std::make_shared<LocalCustomMetricRepository>(dir_.path());
  std::shared_ptr<db::VadavuvDatabase> database_;
  std::shared_ptr<CmSleepReader> reader_;
};

TEST_F(CustomMetricQueryTest, AFormulaChartsPerDayFromItsFetchedVariablesAndInventsNothing) {
  store(QStringLiteral("ratio"), QStringLiteral("sleep.a / sleep.b"));
  auto query = engine({1, 2, 3});
  const auto result = query.query({QStringLiteral("custom.ratio")}, {cmDay(1), cmDay(6)});
  EXPECT_TRUE(result.errors.empty());
  // The query named only custom.ratio, so these two names can only have been taken from the
  // formula's text.
  EXPECT_TRUE(reader_->asked.contains(QStringLiteral("sleep.a")));
  EXPECT_TRUE(reader_->asked.contains(QStringLiteral("sleep.b")));
  // Day 3 lacks sleep.b: a ratio over a missing 0.0 is infinite and left out; days 4 and 5 have
  // no data at all and get no value, though they get a row.
  const auto values = byDay(result.rows, "custom.ratio");
  // Day 1 gives 1 / 2 = 0.5 and day 2 gives 2 / 2 = 1.0.
  EXPECT_EQ(values, (std::map<int, Json>{{1, 0.5}, {2, 1.0}}));
  // The range ends at midnight on 6 March, so it covers days 1 to 5 and the end day adds no row.
  EXPECT_EQ(result.rows.size(), 5u);
}

TEST_F(CustomMetricQueryTest, FormulasOverFormulasEvaluateTheirDependencyFirstAndCyclesAreReported) {
  // The referencing metric is stored first; it still sees the other one's values.
  store(QStringLiteral("double"), QStringLiteral("custom.base * 2"));
  store(QStringLiteral("base"), QStringLiteral("sleep.a + 1"));
  auto query = engine({1, 2});
  auto result = query.query({QStringLiteral("custom.double")}, {cmDay(1), cmDay(3)});
  EXPECT_TRUE(result.errors.empty());
  // On day 1 base is 1 + 1 = 2 and double is 4; on day 2 base is 3 and double is 6. Had double
  // been computed first, it would have found no custom.base in the row.
  EXPECT_EQ(byDay(result.rows, "custom.double"), (std::map<int, Json>{{1, 4.0}, {2, 6.0}}));

  // Each of the two names the other, so neither can come first. They are stored after the engine
  // was built and the next query still sees them.
  store(QStringLiteral("loop_a"), QStringLiteral("custom.loop_b"));
  store(QStringLiteral("loop_b"), QStringLiteral("custom.loop_a + sleep.a"));
  result = query.query({QStringLiteral("custom.loop_a")}, {cmDay(1), cmDay(3)});
  // A cycle comes back as one error entry beside the rows; query() does not throw for it. The size
  // is asserted because the next lines index the entry.
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].domain, QStringLiteral("custom"));
  EXPECT_TRUE(result.errors[0].message.startsWith(QStringLiteral("Circular dependency detected involving metric: custom.loop_a")));
}

TEST_F(CustomMetricQueryTest, ManualValuesChartOnlyInsideTheRangeAndScriptsSayTheyAreUnavailable) {
  store(QStringLiteral("weight"), QString(), CustomMetricType::manualInput);
  saveCustomMetricManualInputValue(*database_, cmDay(2, 9), QStringLiteral("custom.weight"), QStringLiteral("number"),
                                   QStringLiteral("71.5"), std::nullopt);
  // Same metric and same type as the value on day 2, so the time range alone can keep this one out
  // of the result.
  saveCustomMetricManualInputValue(*database_, cmDay(20, 9), QStringLiteral("custom.weight"), QStringLiteral("number"),
                                   QStringLiteral("90"), std::nullopt);
  // The reader has no days, so the value below comes from the database and not from a fetched row.
  auto query = engine({});
  auto result = query.query({QStringLiteral("custom.weight")}, {cmDay(1), cmDay(5)});
  EXPECT_TRUE(result.errors.empty());
  // The value was saved as the text "71.5" and has to arrive as a number to equal 71.5 here.
  EXPECT_EQ(byDay(result.rows, "custom.weight"), (std::map<int, Json>{{2, 71.5}}));

  store(QStringLiteral("scripted"), QStringLiteral("scripted"), CustomMetricType::script, QStringLiteral("s1"));
  // This engine was built without an evaluator, so the script metric meets
  // UnavailableScriptEvaluator, whose refusal must reach the caller as an error of the "custom"
  // domain.
  result = query.query({QStringLiteral("custom.scripted")}, {cmDay(1), cmDay(5)});
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0], (core::DomainQueryError{QStringLiteral("custom"), QStringLiteral("User scripts are not available yet")}));
}

// "nan" and "inf" are refused by the save; a row stored before they were is left out of the chart,
// and the day's good value still charts.
TEST_F(CustomMetricQueryTest, NonFiniteManualNumbersAreRefusedAndAStoredOneIsLeftOut) {
  store(QStringLiteral("weight"), QString(), CustomMetricType::manualInput);
  for (const char* text : {"nan", "inf", "-inf", "NaN"}) {
    // The check sits in the save itself, so a refused text leaves no row behind for the query
    // further down.
    EXPECT_THROW(saveCustomMetricManualInputValue(*database_, cmDay(2, 9), QStringLiteral("custom.weight"),
                                                  QStringLiteral("number"), QString::fromLatin1(text), std::nullopt),
                 std::invalid_argument)
        << text;
  }
  // Writes the row with plain SQL because the save function would throw on "nan". It lies on day
  // 3, apart from the good value on day 2, so a chart that kept it would show a second key in the
  // map.
  database_->execute(QStringLiteral("INSERT INTO custom_metric_manual_input_values (id, datetime, metric_name, type, value) "
                                    "VALUES ('old', ?, 'custom.weight', 'number', 'nan')"),
                     {db::DateTime::toSql(cmDay(3, 9))});
  saveCustomMetricManualInputValue(*database_, cmDay(2, 9), QStringLiteral("custom.weight"), QStringLiteral("number"),
                                   QStringLiteral("71.5"), std::nullopt);
  auto query = engine({});
  const auto result = query.query({QStringLiteral("custom.weight")}, {cmDay(1), cmDay(5)});
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(byDay(result.rows, "custom.weight"), (std::map<int, Json>{{2, 71.5}}));
}

TEST_F(CustomMetricQueryTest, ADateScriptMetricTakesTheLaterResultOfItsDayUnderItsName) {
  auto scripts = std::make_shared<FakeDateScripts>();
  // The id "s1" ties the metric stored below to this script, and "x", the script's result
  // variable, is what the metric's expression picks out of each result.
  scripts->scripts.push_back(CustomVadavuvScript{QStringLiteral("s1"), QStringLiteral("daily"), ScriptType::date,
                                                 {QStringLiteral("sleep.a")}, {QStringLiteral("x")}});
  store(QStringLiteral("x"), QStringLiteral("x"), CustomMetricType::script, QStringLiteral("s1"));
  // The same object goes in as evaluator and as repository.
  auto query = engine({1, 2}, scripts, scripts);
  const auto result = query.query({QStringLiteral("custom.x")}, {cmDay(1), cmDay(4)});
  EXPECT_TRUE(result.errors.empty());
  // The point at 12:00 replaces the one at 10:00, so 5.0 stands for day 2. The value is found
  // under the script's own variable name as well as under the metric's name, checked on the next
  // line.
  EXPECT_EQ(byDay(result.rows, "x"), (std::map<int, Json>{{2, 5.0}}));
  EXPECT_EQ(byDay(result.rows, "custom.x"), (std::map<int, Json>{{2, 5.0}}));
  EXPECT_EQ(TemporalCustomMetricEvaluator::calculateRequiredHistoryDays(scripts->scripts[0]), 90);
  // A script that itself reads a custom metric needs a longer history, as that metric may need
  // earlier days of its own: the result goes from 90 to 180.
  scripts->scripts[0].usedMetrics << QStringLiteral("custom.other");
  EXPECT_EQ(TemporalCustomMetricEvaluator::calculateRequiredHistoryDays(scripts->scripts[0]), 180);
}

TEST(TemporalCustomMetricEvaluatorTest, FillsEveryDayOfTheRangeAndKeepsPointsOutsideIt) {
  // evaluateWith is handed the metrics, the scripts and the points, and a plain formula needs
  // nothing more, so the three collaborators can be null.
  const TemporalCustomMetricEvaluator evaluator(nullptr, nullptr, nullptr);
  CustomMetric m;
  m.name = QStringLiteral("custom.twice");
  m.expression = QStringLiteral("sleep.x * 2");
  core::QueryRows points;
  for (const QDateTime& at : {cmDay(2, 8), cmDay(2, 20), cmDay(10, 8)}) {
    Json p = Json::object();
    p["date"] = core::dateTimeValue(DateTime::fromQDateTime(at));
    // The value is the hour of the point, so the result tells which point was used: 8 would give
    // 16 and 20 gives 40.
    p["sleep.x"] = at.time().hour();
    points.push_back(p);
  }
  // The range runs to midnight on 4 March and so covers days 1, 2 and 3. Day 10 lies outside it,
  // yet its row is kept, only without a value for the metric.
  const auto out = evaluator.evaluateWith({m}, {}, {m.name}, {cmDay(1), cmDay(4)}, points);
  ASSERT_EQ(out.rows.size(), 4u);  // day 2 (merged), day 10, then days 1 and 3 of the range
  EXPECT_EQ(out.rows[0].at("custom.twice"), 40.0);  // the later point of the day wins
  EXPECT_FALSE(out.rows[1].contains("custom.twice"));  // outside the range
  EXPECT_FALSE(out.rows[2].contains("custom.twice"));  // no data that day
  // The same start and end give no range rows.
  EXPECT_EQ(evaluator.evaluateWith({m}, {}, {m.name}, {cmDay(1), cmDay(1)}, {}).rows.size(), 0u);
}

// A chain of metrics each naming the next: one as deep as a metric may use others comes back
// dependencies first, without a call per link (the walk runs on a small stack) and without
// searching the list per name; one deeper (a tool can write 50,001 of them) is refused at the
// bound, and a cycle within it is named.
TEST(TemporalCustomMetricEvaluatorTest, AChainIsOrderedToTheDepthBoundRefusedPastItAndACycleInItNamed) {
  // For length 3 this gives m0 = m1 + 1, m1 = m2 + 1 and m2 = sleep.a, so the deepest metric is
  // the one that depends on no other.
  const auto chainOf = [](int length) {
    std::vector<CustomMetric> stored(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
      stored[i].name = QStringLiteral("custom.m%1").arg(i);
      stored[i].expression = i + 1 < length ? QStringLiteral("custom.m%1 + 1").arg(i + 1) : QStringLiteral("sleep.a");
    }
    return stored;
  };
  const auto orderOnSmallStack = [](const std::vector<CustomMetric>& stored) {
    QStringList order;
    QString error;
    // The lambda uses the locals by reference, which holds because wait() returns before they go
    // out of scope. Exceptions have to be caught inside it, since one that left the thread's
    // function would end the program.
    QThread* thread = QThread::create([&] {
      try {
        // Only the first metric is asked for; the others are reached by name. If the call throws,
        // order is not assigned and stays empty.
        order = TemporalCustomMetricEvaluator::resolveDependencyOrder({&stored.front()}, stored, {});
      } catch (const CustomMetricOrderError& e) {
        error = QString::fromUtf8(e.what());
      }
    });
    // Has to be set before start(). 256 KiB shared among 50,001 links would leave about 5 bytes a
    // link, so a walk with one call per link could not get through the long chain.
    thread->setStackSize(256 * 1024);
    thread->start();
    // The results may be read, and the thread object deleted, only after the thread has ended.
    thread->wait();
    delete thread;
    return std::make_pair(order, error);
  };
  constexpr int kDeepest = static_cast<int>(kMaxCustomMetricReferenceDepth);
  auto stored = chainOf(kDeepest);
  auto [order, error] = orderOnSmallStack(stored);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  ASSERT_EQ(order.size(), kDeepest);
  // The end of the chain needs only sleep.a and comes first; m0, which needs all the others, comes
  // last.
  EXPECT_EQ(order.front(), QStringLiteral("custom.m%1").arg(kDeepest - 1));
  EXPECT_EQ(order.back(), QStringLiteral("custom.m0"));

  for (int length : {kDeepest + 1, 50'001}) {
    // Both lengths must name the same metric, the first one past the bound, because the walk stops
    // there however much of the chain follows.
    std::tie(order, error) = orderOnSmallStack(chainOf(length));
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(error, QStringLiteral("Metric custom.m%1 is reached through more than 64 custom metrics that use each other")
                         .arg(kDeepest))
        << length;
  }

  // The chain is back at the allowed depth, so the bound does not trip. Walking from m0,
  // custom.m32 is the first name met a second time, which is why the message names it.
  stored.back().expression = QStringLiteral("custom.m32 * 2");  // closes a loop half way down
  std::tie(order, error) = orderOnSmallStack(stored);
  EXPECT_EQ(error, QStringLiteral("Circular dependency detected involving metric: custom.m32"));
}

TEST_F(CustomMetricQueryTest, AChainOfFormulasEvaluatesEveryLinkThroughTheEngineToTheDepthBound) {
  // Replaces the whole list in one write, where saving one by one would rewrite the file for every
  // link. Names are stored bare, and the expressions refer to them with the prefix.
  const auto storeChain = [&](int length) {
    std::vector<CustomMetric> chain(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
      chain[i].id = QStringLiteral("id%1").arg(i);
      chain[i].name = QStringLiteral("c%1").arg(i);
      chain[i].type = CustomMetricType::calculation;
      chain[i].expression = i + 1 < length ? QStringLiteral("custom.c%1 + 1").arg(i + 1) : QStringLiteral("sleep.a");
    }
    metrics_->replaceCustomMetrics(chain);
  };
  constexpr int kDeepest = static_cast<int>(kMaxCustomMetricReferenceDepth);
  storeChain(kDeepest);
  auto query = engine({2});
  auto result = query.query({QStringLiteral("custom.c0")}, {cmDay(2), cmDay(3)});
  EXPECT_TRUE(result.errors.empty());
  // The last link is sleep.a = 2 and every link above it adds 1: a chain of three would give 2, 3
  // and 4.
  EXPECT_EQ(byDay(result.rows, "custom.c0"), (std::map<int, Json>{{2, 2.0 + (kDeepest - 1)}}));

  // Past the bound the query says why and computes none of the chain (a longer chain costs only
  // the reading and writing of its file, linear in its length).
  storeChain(5'001);
  // The same engine is used again, so this also shows that a replaced list is picked up by the
  // next query.
  result = query.query({QStringLiteral("custom.c0")}, {cmDay(2), cmDay(3)});
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_TRUE(result.errors[0].message.contains(QStringLiteral("more than 64 custom metrics"))) << result.errors[0].message.toStdString();
  EXPECT_TRUE(byDay(result.rows, "custom.c0").empty());
}

// Thousands of formula metrics asked at once: each row finds and adds its keys without scanning
// them (every one's value lands on its day, and only there).
TEST_F(CustomMetricQueryTest, ThousandsOfFormulasEachLandOnTheirDay) {
  constexpr int kMany = 5'000;
  std::vector<CustomMetric> many(kMany);
  QStringList names;
  for (int i = 0; i < kMany; ++i) {
    many[i].id = QStringLiteral("id%1").arg(i);
    many[i].name = QStringLiteral("f%1").arg(i);
    many[i].type = CustomMetricType::calculation;
    many[i].expression = QStringLiteral("sleep.a * %1").arg(i);
    names << QStringLiteral("custom.f%1").arg(i);
  }
  metrics_->replaceCustomMetrics(many);
  auto query = engine({1, 2});
  const auto result = query.query(names, {cmDay(1), cmDay(3)});
  EXPECT_TRUE(result.errors.empty());
  // Metric f0 gives 0.0 on both days, and a zero is a value that must be charted, not taken for
  // missing data. Metric f2500 gives 2500 on day 1 and 5000 on day 2.
  for (int i : {0, 1, 2'500, kMany - 1}) {
    // Kept in a named string so that the pointer passed to byDay() stays valid during the call.
    const std::string key = QStringLiteral("custom.f%1").arg(i).toStdString();
    EXPECT_EQ(byDay(result.rows, key.c_str()), (std::map<int, Json>{{1, 1.0 * i}, {2, 2.0 * i}})) << key;
  }
}

}  // namespace
}  // namespace vadavuv::metrics
