/*
 * Runs Lua scripts through the evaluator and checks the three parts of its answer: the resulting
 * JSON, the error texts and the log lines. Session scripts get one row at a time and their result
 * is merged into it; date scripts get all the days at once. A failing script comes back as text in
 * errors, not as an exception. The clock belongs to the tests, so an endless loop ends after a
 * number of readings or, when the clock stands still, only by a stop. The evaluator remembers
 * time-outs, so the order of calls inside a case matters.
 */
#include "features/custom_scripting/evaluator/lua_custom_script_evaluator.h"

#include "core/query_row.h"
#include "scripting/lua_sandbox.h"
#include "utils/date_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vadavuv::custom_scripting {
namespace {

// Every reading moves a tenth of a second on: time-outs come from counting, not from waiting.
class SteppingClock : public scripting::ScriptClock {
 public:
  // With 100 ms a reading, the default limit of 5 seconds is 50 readings away.
  std::chrono::nanoseconds now() const override { return std::chrono::milliseconds(100) * ++reads_; }
  // Mutable because now() is const. The cases read it to tell whether a script was run at all.
  mutable long reads_ = 0;
};

// The name serves as the id too, and the text has to define a function of that name. The type is
// left at its default, which evaluates as a session script.
CustomVadavuvScript sessionScript(const QString& name, const QString& text, QStringList used = {}) {
  CustomVadavuvScript s;
  s.id = name;
  s.name = name;
  s.script = text;
  s.usedMetrics = std::move(used);
  return s;
}

class Evaluator : public ::testing::Test {
 protected:
  // Declared before the evaluator, which holds its address and must be destroyed first.
  SteppingClock clock_;
  LuaCustomScriptEvaluator evaluator_{&clock_};
};

TEST_F(Evaluator, SessionResultsMergeIntoTheInput) {
  // sleep.score is declared as used but missing from the input, so it is filled in as 0.0 in each
  // row. A table is laid over the input: a becomes 2, and b is 1 * 1.5 from the input's a. A plain
  // value or a list goes under "result", and nil or a function gives null there.
  struct Case {
    const char* body;
    const char* expected;
  } cases[] = {
      {"return 42", R"({"a":1,"sleep.score":0.0,"result":42})"},
      {"return {a = 2, b = s.a * 1.5}", R"({"a":2,"sleep.score":0.0,"b":1.5})"},
      {"return {1, 2}", R"({"a":1,"sleep.score":0.0,"result":[1,2]})"},
      {"return nil", R"({"a":1,"sleep.score":0.0,"result":null})"},
      {"return function() end", R"({"a":1,"sleep.score":0.0,"result":null})"},
  };
  for (const auto& c : cases) {
    const auto script = sessionScript("t", QStringLiteral("function t(s) %1 end").arg(QString::fromUtf8(c.body)), {"sleep.score"});
    const auto r = evaluator_.evaluateSingle(script, Json{{"a", 1}});
    EXPECT_TRUE(r.errors.isEmpty()) << c.body << r.errors.join(";").toStdString();
    EXPECT_EQ(r.originalResult, Json::parse(c.expected)) << c.body;
  }
  const auto present = evaluator_.evaluateSingle(sessionScript("t", "function t(s) return {seen = s['sleep.score'] == nil} end",
                                                               {"sleep.score"}),
                                                 Json{{"sleep.score", nullptr}});
  EXPECT_EQ(present.originalResult["seen"], true);  // a null stays null, not 0.0
}

TEST_F(Evaluator, TheHelpPagesScriptNamesItsResultAsACustomMetric) {
  const auto script = sessionScript("hr_tss",
                                    "function hr_tss(session)\n"
                                    "  local hours = session['training.duration'] / 3600\n"
                                    "  local score = hours * 100 * (session['training.avgHeartRate'] / 170) ^ 2\n"
                                    "  logger:log('hours ' .. hours)\n"
                                    "  return {['custom.hr_tss'] = score}\n"
                                    "end",
                                    {"training.duration", "training.avgHeartRate"});
  // One hour at 170 gives 1 * 100 * (170 / 170) ^ 2 = 100. Division in Lua yields a float, hence
  // "1.0" in the log.
  const auto r = evaluator_.evaluateSingle(script, Json{{"training.duration", 3600}, {"training.avgHeartRate", 170}});
  ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join(";").toStdString();
  EXPECT_DOUBLE_EQ(r.originalResult["custom.hr_tss"].get<double>(), 100.0);
  EXPECT_EQ(r.logs, QStringList{"hours 1.0"});
}

TEST_F(Evaluator, FailuresBecomeErrorTextsWithTheLinesLoggedBefore) {
  // Only the start of the error is compared. Lines logged before error() survive, two in the first
  // row, while the line logged before the time-out is not returned. The second row breaks on its
  // second line, so the message points at script:2.
  struct Case {
    const char* text;
    const char* errorStart;
    int logs;
  } cases[] = {
      {"function t(s) logger:log('a') logger:logWithLabel('b', 1) error('boom') end",
       "Script compilation or execution error: script:1: boom", 2},
      {"function t(s\n return 1 end", "Script compilation or execution error: script:2:", 0},
      {"function other(s) return 1 end", "Script compilation or execution error: the script defines no function named t", 0},
      {"function t(s) logger:log('lost') while true do end end",
       "Script execution timed out after 5 seconds. Please optimize your script.", 0},
  };
  for (const auto& c : cases) {
    const auto r = evaluator_.evaluateSingle(sessionScript("t", QString::fromUtf8(c.text)), Json{{"a", 1}});
    ASSERT_EQ(r.errors.size(), 1) << c.text;
    EXPECT_TRUE(r.errors[0].startsWith(QString::fromUtf8(c.errorStart))) << r.errors[0].toStdString();
    EXPECT_EQ(r.logs.size(), c.logs) << c.text;
    EXPECT_EQ(r.originalResult, Json({{"a", 1}})) << c.text;  // the input is kept
  }
  const auto labelled = evaluator_.evaluateSingle(
      sessionScript("t", "function t(s) logger:logWithLabel('a', 1) logger:log(nil) logger:logAll({1, 'x'}) return 1 end"),
      Json::object());
  // nil is logged as null, and logAll writes one line for each element.
  EXPECT_EQ(labelled.logs, QStringList({"a: 1", "null", "1", "x"}));
}

TEST_F(Evaluator, AReturnedFunctionIsSaidInTheLogs) {
  const auto r = evaluator_.evaluateSingle(sessionScript("t", "function t(s) logger:log('x') return function() end end"), Json::object());
  EXPECT_TRUE(r.errors.isEmpty());
  EXPECT_EQ(r.logs, QStringList({"x", "The result holds a function (at \"result\"), which has no JSON form: it became null"}));
}

// The date script the issue's user ran: an error table once crashed the application.
TEST_F(Evaluator, AnErrorTableIsTheRunsErrorText) {
  CustomVadavuvScript script = sessionScript("err_tab", "function err_tab(historicalData) error({ code = 7 }) end");
  script.scriptType = metrics::ScriptType::date;
  const auto r = evaluator_.evaluateScriptWithHistoricalData(script, {Json{{"a", 1}}});
  EXPECT_EQ(r.errors, QStringList{R"(Script compilation or execution error: {"code":7})"});
}

// Quitting stops a run that has no time-out in sight (its clock never moves), and the stop is
// not remembered against the stored script.
TEST(EvaluatorQuit, CancelStopsARunningScriptAndForgetsNothingAgainstIt) {
  // With the time always 0 the limit is never reached, so only a stop can end the loop.
  class FrozenClock : public scripting::ScriptClock {
   public:
    std::chrono::nanoseconds now() const override { return std::chrono::nanoseconds(0); }
  } frozen;
  LuaCustomScriptEvaluator evaluator(&frozen);
  std::atomic<bool> started{false};
  evaluator.setPreCalculatedQuery({});
  CustomVadavuvScript script = sessionScript("t", "function t(s) while true do end end");
  metrics::CustomScriptEvaluateResult result;
  // started is set before the call into the evaluator, so cancel() may come before the script's
  // first instruction; the same text is expected then.
  std::thread run([&] {
    started = true;
    result = evaluator.evaluateSingle(script, Json::object());
  });
  while (!started) std::this_thread::yield();
  evaluator.cancel();
  // result is written by the other thread without a lock and may be read only after the join.
  run.join();
  EXPECT_EQ(result.errors, QStringList{LuaCustomScriptEvaluator::stoppedText()});
  // A stop the caller scoped ends only its own runs.
  LuaCustomScriptEvaluator other(&frozen);
  // Already true before the run begins, and other itself is never cancelled, so the flag alone has
  // to end the loop. It is declared before the scope that points to it and outlives it.
  std::atomic<bool> stop{true};
  scripting::ScriptCancelScope scope(&stop);
  EXPECT_EQ(other.evaluateSingle(script, Json::object()).errors, QStringList{LuaCustomScriptEvaluator::stoppedText()});
}

TEST_F(Evaluator, ABatchDoesNotStartATimedOutScriptAgain) {
  // Only n = 2 loops. Row 3 would finish at once if it were started, so its missing "done" and
  // missing log line show that it was not. The result still has a place for each of the three
  // rows, in their order.
  const auto script = sessionScript("t", "function t(s) if s.n == 2 then while true do end end logger:log(s.n) return {done = true} end");
  std::vector<Json> rows{Json{{"n", 1}}, Json{{"n", 2}}, Json{{"n", 3}}};
  const auto r = evaluator_.evaluate(script, rows, {});
  ASSERT_EQ(r.originalResult.size(), 3u);
  EXPECT_EQ(r.originalResult[0]["done"], true);
  EXPECT_FALSE(r.originalResult[1].contains("done"));
  EXPECT_FALSE(r.originalResult[2].contains("done"));
  EXPECT_EQ(r.errors.size(), 2);
  EXPECT_EQ(r.logs, QStringList{"1"});
}

TEST_F(Evaluator, AStoredScriptThatRanOutOfTimeIsNotStartedAgainUntilItChanges) {
  auto script = sessionScript("t", "function t(s) while true do end end");
  EXPECT_EQ(evaluator_.evaluateSingle(script, Json::object()).errors.size(), 1);
  // A run reads the clock, so an unchanged count proves that the second answer came from memory.
  const long reads = clock_.reads_;
  EXPECT_EQ(evaluator_.evaluateSingle(script, Json::object()).errors,
            QStringList{LuaCustomScriptEvaluator::timeoutText(5)});
  EXPECT_EQ(clock_.reads_, reads);  // answered without a run
  // The id stays the same and only the text changes, which is enough to lift the refusal.
  script.script = "function t(s) return {ok = true} end";
  EXPECT_EQ(evaluator_.evaluateSingle(script, Json::object()).originalResult["ok"], true);
  // Under the id test_1 the same kind of loop is run a second time, unlike the one stored as t.
  auto test = sessionScript("test_1", "function test_1(s) while true do end end");
  evaluator_.evaluateSingle(test, Json::object());
  const long before = clock_.reads_;
  evaluator_.evaluateSingle(test, Json::object());
  EXPECT_GT(clock_.reads_, before);  // a test run always runs
}

TEST_F(Evaluator, DateScriptsSeeSortedDaysAndReturnMapsOrLists) {
  CustomVadavuvScript script = sessionScript("days",
                                             "function days(history)\n"
                                             "  local out = {}\n"
                                             "  for i, day in ipairs(history) do out[i] = {date = day.date, load = day['training.tss']} end\n"
                                             "  out[#out + 1] = 3\n"
                                             "  return out\n"
                                             "end",
                                             {"training.tss"});
  // The script still has the session type here and is refused for it.
  EXPECT_EQ(evaluator_.evaluateScriptWithHistoricalData(script, {}).errors,
            QStringList{"Script type must be date for historical data evaluation"});
  script.scriptType = metrics::ScriptType::date;
  const auto later = core::dateTimeValue(DateTime::localMidnight(2025, 1, 2));
  const auto earlier = core::dateTimeValue(DateTime::localMidnight(2025, 1, 1));
  // The later day is passed first, yet the script sees the earlier one first. That day has no
  // training.tss, so its load is the 0.0 filled in for a used metric. The trailing 3 is no map: it
  // is left out of the result, which keeps two items, and reported as one error.
  const auto r = evaluator_.evaluateScriptWithHistoricalData(
      script, {Json{{"date", later}, {"training.tss", 50}}, Json{{"date", earlier}}});
  ASSERT_TRUE(r.originalResult.is_array());
  ASSERT_EQ(r.originalResult.size(), 2u);
  EXPECT_EQ(r.originalResult[0]["date"], earlier);
  EXPECT_EQ(r.originalResult[0]["load"], 0.0);
  EXPECT_EQ(r.originalResult[1]["load"], 50);
  ASSERT_EQ(r.errors.size(), 1);
  EXPECT_TRUE(r.errors[0].startsWith("List item in script result is not a map: "));
}

TEST_F(Evaluator, PreCalculatedMetricsArriveAsDayRowsOverTheirLookback) {
  std::vector<std::pair<QStringList, DateTimeRange>> asked;
  evaluator_.setPreCalculatedQuery([&](const QStringList& names, const DateTimeRange& range) {
    asked.emplace_back(names, range);
    return std::vector<Json>{Json{{"training.distance", 5000}}, Json{{"training.distance", 7000}}};
  });
  auto script = sessionScript("t", "function t(s, pre) local sum = 0 for _, d in ipairs(pre) do sum = sum + d['training.distance'] end"
                                   " return {n = #pre, sum = sum} end");
  const Json session = Json{{"date", core::dateTimeValue(DateTime::localMidnight(2025, 3, 10))}};
  // Without declared metrics pre is an empty table and not nil, so #pre works, and the query is
  // not called: asked holds one entry after both runs.
  EXPECT_EQ(evaluator_.evaluateSingle(script, session).originalResult["n"], 0);  // none declared
  script.preCalculatedMetrics = QStringList{"training.distance.lookback(7)"};
  const auto r = evaluator_.evaluateSingle(script, session);
  EXPECT_EQ(r.originalResult["n"], 2);
  EXPECT_EQ(r.originalResult["sum"], 12000);
  ASSERT_EQ(asked.size(), 1u);
  // The lookback suffix is cut from the name and becomes the range. Seven days that end with the
  // session's day, 10 March, start on 4 March, and the range's end falls on the 11th.
  EXPECT_EQ(asked[0].first, QStringList{"training.distance"});
  EXPECT_EQ(asked[0].second.start.date(), QDate(2025, 3, 4));
  EXPECT_EQ(asked[0].second.end.date(), QDate(2025, 3, 11));
}

// A script's function bears the script's name, and the names the evaluator's own code calls are
// names like any other: the script that takes one still runs once and gives its own result.
TEST_F(Evaluator, AScriptMayBearAnyNameTheEvaluatorUses) {
  const char* names[] = {"rawget", "type", "setmetatable", "error", "ipairs", "pairs", "logger", "Logger", "_G",
                         "__text", "__session_entry", "__date_entry", "copyMap", "null"};
  for (const char* name : names) {
    const QString n = QString::fromUtf8(name);
    // A script named logger is itself the global logger; every other one logs through it.
    const QString log = n == "logger" ? QString() : QStringLiteral("logger:log('ran') ");
    // calls is a global that counts the runs: 1 + 1 gives 2, and a second call in the same state
    // would give 3.
    auto session = sessionScript(n, QStringLiteral("calls = 0 function %1(s) calls = calls + 1 %2return {value = s.a + calls} end")
                                        .arg(n, log));
    const auto r = evaluator_.evaluateSingle(session, Json{{"a", 1}});
    EXPECT_TRUE(r.errors.isEmpty()) << name << ": " << r.errors.join(";").toStdString();
    EXPECT_EQ(r.originalResult, Json::parse(R"({"a":1,"value":2})")) << name;
    EXPECT_EQ(r.logs, log.isEmpty() ? QStringList() : QStringList{"ran"}) << name;

    // Unlike a session result, this one is not merged into the input: value is the number of days,
    // 2, and no "a" appears beside it.
    auto date = sessionScript(n, QStringLiteral("function %1(days) %2return {value = #days} end").arg(n, log));
    date.scriptType = metrics::ScriptType::date;
    const auto d = evaluator_.evaluateScriptWithHistoricalData(date, {Json{{"a", 1}}, Json{{"a", 2}}});
    EXPECT_TRUE(d.errors.isEmpty()) << name << ": " << d.errors.join(";").toStdString();
    EXPECT_EQ(d.originalResult, Json::parse(R"({"value":2})")) << name;
  }
}

}  // namespace
}  // namespace vadavuv::custom_scripting
