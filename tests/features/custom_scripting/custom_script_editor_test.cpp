/*
 * Checks the rules the editor applies to script text and what the page controller does with a test
 * run. Formatting, name validation and the search for used metrics are called as plain functions.
 * The controller gets a factory for its evaluator, so a case can put a fixed answer behind it and
 * judge only the controller's own error texts and log lines. The logger is shared by the whole
 * process, so the parameterised case installs a recording one and resets it after the run.
 */
#include "features/custom_scripting/editor/custom_scripts_page_controller.h"
#include "features/custom_scripting/editor/lua_formatter.h"
#include "features/custom_scripting/screens/custom_script_text_field.h"
#include "features/metrics/custom_metrics/evaluator/temporal_custom_metric_evaluator.h"

#include "core/query_row.h"
#include "utils/date_time.h"
#include "vadavuv_logger/log_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace vadavuv::custom_scripting {
namespace {

TEST(LuaFormatter, IndentsBlocksAndKeepsStringsAndComments) {
  // The words end, then and do inside the string and the comment must not move the depth, and the
  // spaces after "return out" must go.
  const QString in =
      "function f(days)\n"
      "local out = {\n"
      "a = 1,\n"
      "}\n"
      "for _, d in ipairs(days) do\n"
      "if d.x then\n"
      "out.a = \"end\" -- then do\n"
      "elseif d.y then\n"
      "out.b = 2\n"
      "else\n"
      "out.c = [[\n"
      "  kept as written\n"
      "]]\n"
      "end\n"
      "end\n"
      "return out   \n"
      "end";
  // else and elseif stand at the depth of their if, here 4 spaces with bodies at 6. The lines
  // inside [[ ]] keep their own spacing, as a change there would alter the string's value.
  const QString expected =
      "function f(days)\n"
      "  local out = {\n"
      "    a = 1,\n"
      "  }\n"
      "  for _, d in ipairs(days) do\n"
      "    if d.x then\n"
      "      out.a = \"end\" -- then do\n"
      "    elseif d.y then\n"
      "      out.b = 2\n"
      "    else\n"
      "      out.c = [[\n"
      "  kept as written\n"
      "]]\n"
      "    end\n"
      "  end\n"
      "  return out\n"
      "end";
  EXPECT_EQ(formatLuaCode(in).toStdString(), expected.toStdString());
  // Formatting its own output again changes nothing, so repeated use cannot drift.
  EXPECT_EQ(formatLuaCode(expected), expected);
  EXPECT_EQ(formatLuaCode("local f = function() return 1 end"), "local f = function() return 1 end");
  // A block left open, an end with nothing to close and an unclosed long string throw instead of
  // giving a guessed layout.
  for (const char* broken : {"function f()\n", "end\n", "x = [[\nopen"}) EXPECT_THROW(formatLuaCode(broken), std::invalid_argument) << broken;
}

TEST(ScriptEditorRules, NamesMustBeUrlSafeAndBeTheFunction) {
  // A null error means the name is accepted. "my script" does follow the word function in its
  // text, so it is the character rule that refuses it. The name has to match whole: hr is not
  // found in hr_tss, though a space before the parenthesis is fine.
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } cases[] = {
      {"  ", "function x() end", "Script name cannot be empty"},
      {"my script", "function my script() end", "Script name must contain only alphanumeric characters, hyphens, and underscores"},
      {"hr_tss", "function other() end", "Script name \"hr_tss\" must appear as a function name in the script content"},
      {"hr_tss", "function hr_tss (s) end", nullptr},
      {"hr", "function hr_tss(s) end", "Script name \"hr\" must appear as a function name in the script content"},
  };
  for (const auto& c : cases) {
    const auto error = validateScriptName(c.name, c.text);
    if (c.error) EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.name;
    else EXPECT_FALSE(error) << c.name;
  }
  // Both quote styles count as a read, and sleep.score, read twice, is listed once.
  const std::vector<ui::VadavuvQueryableMetric> results{{"hr_tss", "d"}};
  EXPECT_EQ(parseUsedMetrics(
                "local a = s['sleep.score'] + s[\"training.duration\"] + s['sleep.score']\nreturn {[\"custom.hr_tss\"] = a}", results),
            QStringList({"sleep.score", "training.duration"}));
  // What the script writes is no metric it reads, declared as a result or not; a comparison reads.
  EXPECT_EQ(parseUsedMetrics("return {[\"custom.x\"] = s['training.distance'] / 1000}", {}),
            QStringList{"training.distance"});
  EXPECT_EQ(parseUsedMetrics("s['custom.y']  =  1\nif s[\"sleep.score\"] == 70 then end", {}),
            QStringList{"sleep.score"});
  EXPECT_EQ(parseUsedMetrics("s['a'] = s['a'] * 2", {}), QStringList{"a"});
}

TEST(CustomScriptsPage, ATestRunNeedsItsInputsBeforeAnythingRuns) {
  int made = 0;
  CustomScriptsPageController controller(nullptr, nullptr, [&made] {
    ++made;
    return std::unique_ptr<metrics::TemporalCustomMetricEvaluator>();
  });
  CustomVadavuvScript session;
  session.name = "s";
  EXPECT_EQ(controller.executeScript(session, Json::object()).errors, QStringList{"No training session selected for testing"});
  CustomVadavuvScript date = session;
  date.scriptType = ScriptType::date;
  EXPECT_EQ(controller.executeScript(date, Json::object()).errors,
            QStringList{"Date range not properly configured for date-type script testing"});
  // Both dates are there, so the check for a missing range passes and their order is what fails.
  Json backwards = Json::object();
  backwards["startDate"] = core::dateTimeValue(DateTime::localMidnight(2025, 1, 2));
  backwards["endDate"] = core::dateTimeValue(DateTime::localMidnight(2025, 1, 1));
  EXPECT_EQ(controller.executeScript(date, backwards).errors, QStringList{"End date must be after start date"});
}

// A session test run that reads custom metrics names those the first outcome row got, under the
// full name or the bare one, and only after a run without errors.
struct ResolvedCase {
  const char* what;
  Json outcome;
  QStringList errors;
  QStringList expectedLines;
};

// gtest finds this through the argument's namespace and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ResolvedCase& c, std::ostream* os) { *os << c.what; }

// Gives one fixed answer from all three entry points, so the case does not depend on which of them
// the controller's run goes through.
class OutcomeEvaluator : public metrics::CustomScriptEvaluator {
 public:
  explicit OutcomeEvaluator(metrics::CustomScriptEvaluateResult answer) : answer_(std::move(answer)) {}
  metrics::CustomScriptEvaluateResult evaluate(const CustomVadavuvScript&, const std::vector<Json>&,
                                               const std::vector<Json>&) override {
    return answer_;
  }
  metrics::CustomScriptEvaluateResult evaluateScriptWithHistoricalData(const CustomVadavuvScript&,
                                                                       const std::vector<Json>&) override {
    return answer_;
  }
  metrics::CustomScriptEvaluateResult evaluateSingle(const CustomVadavuvScript&, const Json&) override { return answer_; }

 private:
  metrics::CustomScriptEvaluateResult answer_;
};

class ResolvedDependencies : public ::testing::TestWithParam<ResolvedCase> {};

TEST_P(ResolvedDependencies, AreLoggedFromTheFirstOutcomeRow) {
  const ResolvedCase& c = GetParam();
  struct Recording : Logger {
    explicit Recording(QStringList* out) : lines(out) {}
    void log(LogLevel, const QString& message, const QString&, const QString&) override { lines->append(message); }
    // Not owned: the list belongs to the test body and has to outlive the logger.
    QStringList* lines;
  };
  QStringList lines;
  LogManager::installForTesting(std::make_unique<Recording>(&lines));
  const auto answer = std::make_shared<OutcomeEvaluator>(metrics::CustomScriptEvaluateResult{c.outcome, c.errors, {}});
  CustomScriptsPageController controller(nullptr, nullptr, [answer] {
    return std::make_unique<metrics::TemporalCustomMetricEvaluator>(nullptr, nullptr, answer);
  });
  CustomVadavuvScript script;
  script.name = "s";
  script.usedMetrics = {"training.distance", "custom.hr_tss", "custom.other"};
  Json inputs = Json::object();
  inputs["selectedSession"] = Json{{"training.id", "t1"}};
  controller.executeScript(script, inputs);
  // Must come while lines is still alive, since the installed logger writes through a pointer to
  // it.
  LogManager::resetForTesting();
  QStringList logged;
  for (const QString& line : lines)
    if (line.startsWith("Resolved dependencies") || line.startsWith("Script has custom metric dependencies")) logged << line;
  EXPECT_EQ(logged, c.expectedLines) << c.what;
}

// training.distance is declared too but has no custom. prefix, so it is not named. The line is
// expected in all five cases, the failed run included.
const QString kDependencyLine = QStringLiteral("Script has custom metric dependencies: custom.hr_tss, custom.other");

// A first row holding neither name still gives the "Resolved" line, with nothing after the colon;
// a run with errors or without rows gives no such line at all.
INSTANTIATE_TEST_SUITE_P(
    SessionTestRun, ResolvedDependencies,
    ::testing::Values(
        ResolvedCase{"full name", Json::array({Json{{"custom.hr_tss", 40}}}), {},
                     {kDependencyLine, "Resolved dependencies: custom.hr_tss"}},
        ResolvedCase{"bare name", Json::array({Json{{"hr_tss", 40}, {"other", 1}}, Json{{"x", 1}}}), {},
                     {kDependencyLine, "Resolved dependencies: custom.hr_tss, custom.other"}},
        ResolvedCase{"none held", Json::array({Json{{"x", 1}}}), {}, {kDependencyLine, "Resolved dependencies: "}},
        ResolvedCase{"a failed run", Json::array({Json{{"custom.hr_tss", 40}}}), {"boom"}, {kDependencyLine}},
        ResolvedCase{"no outcome rows", Json::array(), {}, {kDependencyLine}}));

}  // namespace
}  // namespace vadavuv::custom_scripting
