// Script metrics over dates: a session script's rows completed with its used metrics in one
// batch (and one at a time when the batch fails), a date script over a range with its history
// window, and script metrics for one date, all run against a scripted fake evaluator and the
// real custom-metric store; then a session-script metric charted through the engine.
#include <gtest/gtest.h>

#include "core/vadavuv_metric_query.h"
#include "features/metrics/custom_metrics/custom_metric_query_source.h"
#include "features/metrics/custom_metrics/evaluator/temporal_custom_metric_evaluator.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

namespace vadavuv::metrics {
namespace {

QDateTime smMay(int day, int hour = 0) { return QDateTime(QDate(2026, 5, day), QTime(hour, 0)); }
QDateTime smJune(int day) { return QDateTime(QDate(2026, 6, day), QTime(0, 0)); }

Json smRow(const QDateTime& at, std::initializer_list<std::pair<const char*, Json>> values = {}) {
  Json row = Json::object();
  row["date"] = core::dateTimeValue(DateTime::fromQDateTime(at));
  for (const auto& [key, value] : values) row[key] = value;
  return row;
}

int smDayOf(const Json& row) {
  const auto it = row.find("date");
  if (it == row.end()) return 0;
  const auto d = core::dateTimeOf(*it);
  return d ? d->day() : 0;
}

// Runs scripts as told and remembers what it was given.
class ScriptedEvaluator : public CustomScriptEvaluator, public AbstractCustomScriptRepository {
 public:
  std::vector<CustomVadavuvScript> getScripts() override {
    std::lock_guard lock(mutex_);
    return scripts;
  }
  // A session script: each row back with "out" = 2 × its "sleep.a" (0 without).
  CustomScriptEvaluateResult evaluate(const CustomVadavuvScript&, const std::vector<Json>& rows,
                                      const std::vector<Json>& preCalculated) override {
    std::lock_guard lock(mutex_);
    sessionRuns.push_back(rows);
    preCalculatedRuns.push_back(preCalculated);
    Json out = Json::array();
    for (Json row : rows) {
      const auto a = row.find("sleep.a");
      row["out"] = 2.0 * (a != row.end() && a->is_number() ? a->get<double>() : 0.0);
      out.push_back(std::move(row));
    }
    return {out, {}, {}};
  }
  CustomScriptEvaluateResult evaluateScriptWithHistoricalData(const CustomVadavuvScript& script,
                                                              const std::vector<Json>& rows) override {
    std::lock_guard lock(mutex_);
    dateRuns.push_back(rows);
    return dateResult ? dateResult(script, rows) : CustomScriptEvaluateResult{Json::object(), {}, {}};
  }
  CustomScriptEvaluateResult evaluateSingle(const CustomVadavuvScript&, const Json& parameter) override {
    std::lock_guard lock(mutex_);
    singleRuns.push_back(parameter);
    return single ? single(parameter) : CustomScriptEvaluateResult{parameter, {}, {}};
  }

  std::vector<CustomVadavuvScript> scripts;
  std::function<CustomScriptEvaluateResult(const CustomVadavuvScript&, const std::vector<Json>&)> dateResult;
  std::function<CustomScriptEvaluateResult(const Json&)> single;
  std::vector<std::vector<Json>> sessionRuns, preCalculatedRuns, dateRuns;
  std::vector<Json> singleRuns;

 private:
  std::recursive_mutex mutex_;
};

// The engine as scripts reach it: stored days of May with their values, each call remembered.
struct FakeMetricData {
  std::map<int, Json> days;  // day of May -> values
  bool failBatches = false;
  bool failAll = false;
  std::vector<std::pair<QStringList, DateTimeRange>> calls;
  CustomMetricDataQuery query() {
    return [this](const QStringList& metrics, const DateTimeRange& range) {
      calls.push_back({metrics, range});
      if (failAll || (failBatches && metrics.size() > 1)) throw std::runtime_error("the batch failed");
      core::QueryRows rows;
      for (const auto& [day, values] : days) {
        const QDateTime at = smMay(day, 7);
        if (at < range.start || at >= range.end) continue;
        Json row = values;
        row["date"] = core::dateTimeValue(DateTime::fromQDateTime(at));
        rows.push_back(std::move(row));
      }
      return rows;
    };
  }
};

CustomVadavuvScript smScript(const QString& id, ScriptType type, QStringList used, QStringList results = {}) {
  return CustomVadavuvScript{id, id + QStringLiteral(" script"), type, std::move(used), std::move(results)};
}

class ScriptMetricsOverDatesTest : public ::testing::Test {
 protected:
  void storeScriptMetric(const QString& name, const QString& expression, const QString& scriptId) {
    CustomMetric m;
    m.name = name;
    m.expression = expression;
    m.type = CustomMetricType::script;
    m.scriptId = scriptId;
    metrics_->saveCustomMetric(m);
  }
  void storeFormula(const QString& name, const QString& expression) {
    CustomMetric m;
    m.name = name;
    m.expression = expression;
    m.type = CustomMetricType::calculation;
    metrics_->saveCustomMetric(m);
  }
  TemporalCustomMetricEvaluator evaluator() { return TemporalCustomMetricEvaluator(metrics_, scripts_, scripts_, data_.query()); }

  QTemporaryDir dir_;
  std::shared_ptr<LocalCustomMetricRepository> metrics_ = std::make_shared<LocalCustomMetricRepository>(dir_.path());
  std::shared_ptr<ScriptedEvaluator> scripts_ = std::make_shared<ScriptedEvaluator>();
  FakeMetricData data_;
};

// Rows of 3, 3 and 7 May with the used metrics sleep.a and custom.b: one query over 3 to 8 May,
// one evaluation of custom.b, and the rows completed before the script runs once per row.
TEST_F(ScriptMetricsOverDatesTest, ASessionScriptsRowsAreCompletedInOneBatch) {
  data_.days[3] = Json{{"sleep.a", 4.0}};
  data_.days[7] = Json{{"sleep.a", 6.0}};
  // custom.b comes from a date script: 5 on 3 May, null on 7 May.
  scripts_->scripts.push_back(smScript("sb", ScriptType::date, {}, {"b"}));
  storeScriptMetric("custom.b", "b", "sb");
  scripts_->dateResult = [](const CustomVadavuvScript&, const std::vector<Json>&) {
    Json list = Json::array();
    list.push_back(smRow(smMay(3, 12), {{"b", 5.0}}));
    list.push_back(smRow(smMay(7, 12), {{"b", nullptr}}));
    return CustomScriptEvaluateResult{list, {}, {}};
  };
  const auto script = smScript("s", ScriptType::session, {"sleep.a", "custom.b"});
  std::vector<Json> rows{smRow(smMay(3, 8), {{"sleep.a", 1.0}}), smRow(smMay(3, 20)), smRow(smMay(7, 9), {{"own", 1}})};

  const auto result = evaluator().evaluateScriptReturningMapOnParameters(script, rows);
  EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join(", ").toStdString();
  ASSERT_EQ(data_.calls.size(), 1u);
  EXPECT_EQ(data_.calls[0].first, (QStringList{"sleep.a", "custom.b"}));
  EXPECT_EQ(data_.calls[0].second, (DateTimeRange{smMay(3), smMay(8)}));

  // Completed in place: the day's fetched value overwrites the row's own.
  EXPECT_EQ(rows[0]["sleep.a"], 4.0);
  EXPECT_EQ(rows[1]["sleep.a"], 4.0);
  EXPECT_EQ(rows[2]["sleep.a"], 6.0);
  EXPECT_EQ(rows[0]["custom.b"], 5.0);
  EXPECT_EQ(rows[1]["b"], 5.0);
  EXPECT_TRUE(rows[2].contains("custom.b"));
  EXPECT_TRUE(rows[2]["custom.b"].is_null());
  EXPECT_EQ(rows[2]["own"], 1);

  // One pre-calculated entry per row that got a value, none for the null.
  ASSERT_EQ(scripts_->preCalculatedRuns.size(), 1u);
  const auto& entries = scripts_->preCalculatedRuns[0];
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]["metric"], "custom.b");
  EXPECT_EQ(entries[0]["value"], 5.0);
  EXPECT_EQ(entries[0]["custom.b"], 5.0);
  EXPECT_EQ(entries[0]["b"], 5.0);
  EXPECT_EQ(smDayOf(entries[0]), 3);
  EXPECT_TRUE(QString::fromStdString(entries[0]["parameter_date"].get<std::string>()).startsWith("2026-05-03T00:00:00"));

  ASSERT_TRUE(result.originalResult.is_array());
  ASSERT_EQ(result.originalResult.size(), 3u);
  EXPECT_EQ(result.originalResult[2]["out"], 12.0);
}

TEST_F(ScriptMetricsOverDatesTest, AFailedBatchFallsBackToOneQueryPerRowAndMetric) {
  data_.days[3] = Json{{"sleep.a", 4.0}, {"sleep.c", 1.0}};
  data_.failBatches = true;
  const auto script = smScript("s", ScriptType::session, {"sleep.a", "sleep.c"});
  std::vector<Json> rows{smRow(smMay(3, 6)), smRow(smMay(4, 6), {{"sleep.a", 9.0}})};
  const auto result = evaluator().evaluateScriptReturningMapOnParameters(script, rows);
  EXPECT_TRUE(result.errors.isEmpty());
  // The batch, then each row's own day for each metric, from the row's own time.
  ASSERT_EQ(data_.calls.size(), 5u);
  EXPECT_EQ(data_.calls[1].first, QStringList{"sleep.a"});
  EXPECT_EQ(data_.calls[1].second, (DateTimeRange{smMay(3, 6), smMay(4, 6)}));
  EXPECT_EQ(rows[0]["sleep.a"], 4.0);
  EXPECT_EQ(rows[0]["sleep.c"], 1.0);
  // Nothing stored on 4 May: the row keeps its own value, and the script sees 0 for what it lacks.
  EXPECT_EQ(rows[1]["sleep.a"], 9.0);
  EXPECT_FALSE(rows[1].contains("sleep.c"));

  // When the single queries fail too, the run ends with the error and no rows.
  data_.failAll = true;
  const auto failed = evaluator().evaluateScriptReturningMapOnParameters(script, rows);
  EXPECT_EQ(failed.errors, QStringList{"Temporal script evaluation error: the batch failed"});
  EXPECT_EQ(failed.originalResult, Json::array());
  EXPECT_EQ(scripts_->sessionRuns.size(), 1u);
}

TEST_F(ScriptMetricsOverDatesTest, RowsWithoutADateRunWithoutFetchingAndACycleAmongCustomInputsLeavesTheRows) {
  const auto script = smScript("s", ScriptType::session, {"sleep.a"});
  std::vector<Json> rows{Json{{"sleep.a", 2.0}}, Json{{"x", 1}}};
  const auto result = evaluator().evaluateScriptReturningMapOnParameters(script, rows);
  EXPECT_TRUE(data_.calls.empty());
  ASSERT_EQ(scripts_->sessionRuns.size(), 1u);
  EXPECT_EQ(scripts_->sessionRuns[0].size(), 2u);
  EXPECT_EQ(result.originalResult[0]["out"], 4.0);

  // A custom used metric whose evaluation cannot even order its metrics (a cycle) falls back to
  // one date at a time, which logs and leaves the rows as they were; the script still runs.
  scripts_->scripts.push_back(smScript("sa", ScriptType::session, {"custom.loop_b"}));
  scripts_->scripts.push_back(smScript("sb", ScriptType::session, {"custom.loop_a"}));
  storeScriptMetric("custom.loop_a", "", "sa");
  storeScriptMetric("custom.loop_b", "", "sb");
  std::vector<Json> dated{smRow(smMay(3, 8))};
  const auto looped = evaluator().evaluateScriptReturningMapOnParameters(smScript("s2", ScriptType::session, {"custom.loop_a"}), dated);
  EXPECT_TRUE(looped.errors.isEmpty());
  EXPECT_FALSE(dated[0].contains("custom.loop_a"));
  ASSERT_TRUE(looped.originalResult.is_array());
  EXPECT_EQ(looped.originalResult.size(), 1u);
}

TEST_F(ScriptMetricsOverDatesTest, ADateScriptOverARangeFetchesItsWindowAndSeesEveryDay) {
  const auto session = smScript("s", ScriptType::session, {"sleep.a"});
  const auto refused = evaluator().evaluateScriptForDateRange(session, {smJune(10), smJune(12)});
  EXPECT_EQ(refused.errors, QStringList{"Script is not a date-type script"});
  EXPECT_TRUE(data_.calls.empty());
  EXPECT_TRUE(scripts_->dateRuns.empty());

  data_.days[3] = Json{{"sleep.a", 4.0}};
  auto script = smScript("d", ScriptType::date, {"sleep.a"});
  (void)evaluator().evaluateScriptForDateRange(script, {smJune(10), smJune(12)});
  ASSERT_EQ(data_.calls.size(), 1u);
  EXPECT_EQ(data_.calls[0].second, (DateTimeRange{smJune(10).addSecs(-90LL * 86'400), smJune(12)}));
  ASSERT_EQ(scripts_->dateRuns.size(), 1u);
  const auto& input = scripts_->dateRuns[0];
  ASSERT_EQ(input.size(), 3u);  // 3 May from the history, then 10 and 11 June
  EXPECT_EQ(input[0]["sleep.a"], 4.0);
  EXPECT_EQ(smDayOf(input[1]), 10);
  EXPECT_EQ(input[1].size(), 1u);
  EXPECT_EQ(smDayOf(input[2]), 11);

  script.usedMetrics << QStringLiteral("custom.other");
  (void)evaluator().evaluateScriptForDateRange(script, {smJune(10), smJune(12)});
  ASSERT_EQ(data_.calls.size(), 2u);
  EXPECT_EQ(data_.calls[1].second.start, smJune(10).addSecs(-180LL * 86'400));
}

TEST_F(ScriptMetricsOverDatesTest, ScriptMetricsForOneDate) {
  data_.days[3] = Json{{"sleep.a", 4.0}};
  // A session script: its base row is the day's data, with "targetDate" and the values so far.
  scripts_->scripts.push_back(smScript("sx", ScriptType::session, {"sleep.a"}, {"x"}));
  storeScriptMetric("custom.x", "custom.x", "sx");
  scripts_->single = [](const Json& parameter) {
    Json out = parameter;
    out["x"] = parameter.value("sleep.a", 0.0) + 1;
    out["custom.x"] = 99.0;
    return CustomScriptEvaluateResult{out, {}, {}};
  };
  auto values = evaluator().evaluateCustomMetricsForDate({"custom.x"}, smMay(3)).values;
  ASSERT_EQ(scripts_->singleRuns.size(), 1u);
  EXPECT_EQ(scripts_->singleRuns[0]["sleep.a"], 4.0);
  EXPECT_TRUE(QString::fromStdString(scripts_->singleRuns[0]["targetDate"].get<std::string>()).startsWith("2026-05-03T00:00:00"));
  EXPECT_EQ(data_.calls.back().second, (DateTimeRange{smMay(3), smMay(4)}));
  // The expression names custom.x, which the script does not declare: the value stands under x only.
  EXPECT_EQ(values, (Json{{"x", 5.0}}));
  scripts_->scripts[0].resultQueryableVariables = {QStringLiteral("custom.x")};
  values = evaluator().evaluateCustomMetricsForDate({"custom.x"}, smMay(3)).values;
  EXPECT_EQ(values, (Json{{"custom.x", 99.0}}));

  // A date script: of two elements of the day, the later one's values.
  scripts_->scripts.push_back(smScript("sd", ScriptType::date, {"sleep.a"}, {"d"}));
  storeScriptMetric("custom.d", "d", "sd");
  scripts_->dateResult = [](const CustomVadavuvScript&, const std::vector<Json>&) {
    Json list = Json::array();
    list.push_back(smRow(smMay(3, 10), {{"d", 1.0}}));
    list.push_back(smRow(smMay(3, 12), {{"d", 2.0}}));
    list.push_back(smRow(smMay(4, 12), {{"d", 3.0}}));
    return CustomScriptEvaluateResult{list, {}, {}};
  };
  values = evaluator().evaluateCustomMetricsForDate({"custom.d"}, smMay(3)).values;
  EXPECT_EQ(values, (Json{{"d", 2.0}, {"custom.d", 2.0}}));
  EXPECT_EQ(data_.calls.back().second, (DateTimeRange{smMay(3).addSecs(-90LL * 86'400), smMay(4)}));

  // A formula has no value on this road; a name that is not stored empties the answer.
  storeFormula("custom.f", "sleep.a * 2");
  values = evaluator().evaluateCustomMetricsForDate({"custom.f"}, smMay(3)).values;
  EXPECT_EQ(values, (Json{{"custom.f", nullptr}}));
  EXPECT_TRUE(evaluator().evaluateCustomMetricsForDate({"custom.f", "custom.none"}, smMay(3)).values.empty());

  // A script that fails gives no values for its metric and stops no other.
  scripts_->single = [](const Json& parameter) {
    return CustomScriptEvaluateResult{parameter, {QStringLiteral("Script returned a number, expected a Map")}, {}};
  };
  values = evaluator().evaluateCustomMetricsForDate({"custom.x", "custom.d"}, smMay(3)).values;
  EXPECT_FALSE(values.contains("custom.x"));
  EXPECT_EQ(values["custom.d"], 2.0);

  // The unavailable runner answers why, and nothing is invented.
  TemporalCustomMetricEvaluator unavailable(metrics_, scripts_, std::make_shared<UnavailableScriptEvaluator>(), data_.query());
  EXPECT_TRUE(unavailable.evaluateCustomMetricsForDate({"custom.x"}, smMay(3)).values.empty());
}

TEST_F(ScriptMetricsOverDatesTest, ScriptMetricsThatUseEachOtherGiveNoValuesForADate) {
  scripts_->scripts.push_back(smScript("sa", ScriptType::session, {"custom.b"}, {"a"}));
  scripts_->scripts.push_back(smScript("sb", ScriptType::session, {"custom.a"}, {"b"}));
  storeScriptMetric("custom.a", "a", "sa");
  storeScriptMetric("custom.b", "b", "sb");
  EXPECT_TRUE(evaluator().evaluateCustomMetricsForDate({"custom.a"}, smMay(3)).values.empty());
  EXPECT_TRUE(scripts_->singleRuns.empty());
}

// Through the engine, wired as the application wires it (scripts fetch through the engine
// itself): a session-script metric gets its day rows completed with its used metric and charts
// the result variable its expression names under its own name too.
class SmSleepReader : public core::DomainReader {
 public:
  QString domain() const override { return QStringLiteral("sleep"); }
  core::QueryRows read(const core::DomainReadRequest& request) override {
    core::QueryRows rows;
    for (int d : {2, 3}) {
      if (smMay(d, 7) < request.start || smMay(d, 7) > request.end) continue;
      rows.push_back(smRow(smMay(d, 7), {{"sleep.a", 10.0 * d}}));
    }
    return rows;
  }
};

// The metric over 1 to 5 May through the engine, whose custom source reads back through it.
core::MetricQueryResult queryThroughTheEngineOf(const std::shared_ptr<LocalCustomMetricRepository>& metrics,
                                                const std::shared_ptr<ScriptedEvaluator>& scripts, const QString& metric) {
  auto self = std::make_shared<std::weak_ptr<core::VadavuvMetricQuery>>();
  auto query = [self](const QStringList& names, const DateTimeRange& range) {
    const auto engine = self->lock();
    return engine ? engine->query(names, range).rows : core::QueryRows{};
  };
  auto source = std::make_shared<CustomMetricQuerySource>(metrics, scripts, scripts, nullptr, query);
  auto engine = std::make_shared<core::VadavuvMetricQuery>(
      std::vector<std::shared_ptr<core::DomainReader>>{std::make_shared<SmSleepReader>()}, nullptr, source);
  *self = engine;
  return engine->query({metric}, {smMay(1), smMay(5)});
}

TEST_F(ScriptMetricsOverDatesTest, ASessionScriptMetricChartsThroughTheEngine) {
  scripts_->scripts.push_back(smScript("s", ScriptType::session, {"sleep.a"}, {"out"}));
  storeScriptMetric("custom.doubled", "out", "s");
  const auto result = queryThroughTheEngineOf(metrics_, scripts_, "custom.doubled");
  EXPECT_TRUE(result.errors.empty());
  std::map<int, Json> out, named;
  for (const auto& row : result.rows) {
    if (row.contains("out")) out[smDayOf(row)] = row["out"];
    if (row.contains("custom.doubled")) named[smDayOf(row)] = row["custom.doubled"];
  }
  EXPECT_EQ(out, (std::map<int, Json>{{1, 0.0}, {2, 40.0}, {3, 60.0}, {4, 0.0}}));
  EXPECT_EQ(named, out);
  ASSERT_EQ(scripts_->sessionRuns.size(), 1u);
  EXPECT_EQ(scripts_->sessionRuns[0].size(), 4u);
}

// The script store saves a result variable "out" as the metric "custom.out" whose expression is
// that name too, while the script returns it as "out" (as its test run shows it): the chart of
// custom.out gets those values, not nothing.
TEST_F(ScriptMetricsOverDatesTest, AStoredScriptsBareResultChartsUnderItsMetricName) {
  scripts_->scripts.push_back(smScript("s", ScriptType::session, {"sleep.a"}, {"custom.out"}));
  storeScriptMetric("custom.out", "custom.out", "s");
  const auto result = queryThroughTheEngineOf(metrics_, scripts_, "custom.out");
  EXPECT_TRUE(result.errors.empty());
  std::map<int, Json> named;
  for (const auto& row : result.rows)
    if (row.contains("custom.out")) named[smDayOf(row)] = row["custom.out"];
  EXPECT_EQ(named, (std::map<int, Json>{{1, 0.0}, {2, 40.0}, {3, 60.0}, {4, 0.0}}));
}

}  // namespace
}  // namespace vadavuv::metrics
