#include <gtest/gtest.h>

#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"

#include <cmath>
#include <limits>

namespace vadavuv::metrics {
namespace {

struct FormulaCase {
  const char* formula;
  double expected;
};

TEST(CustomMetricFormula, EvaluatesByTheGrammarsPrecedenceAndIeeeRules) {
  const double inf = std::numeric_limits<double>::infinity();
  const FormulaCase cases[] = {
      {"1 + 2 * 3", 7},   {"(1 + 2) * 3", 9}, {"2^3^2", 512},   {"8/4/2", 1},     {"10 - 4 - 3", 3},
      {"-2^2", 4},        {"--2", 2},         {"2--3", 5},      {"2^-1", 0.5},    {"2*-3", -6},
      {"2.5%", 0.5},      {"-2.5%", 0.5},     {"10%", 0},       {"7.25%%", 0.25}, {"2^3%", 1},
      {"1/0", inf},       {"-1/0", -inf},     {"0^-1", inf},    {" \t3\n/\u00a0 2 ", 1.5},
  };
  const CustomMetricEvaluator evaluator;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(evaluator.evaluate(QString::fromUtf8(c.formula), {}), c.expected);
  }
  EXPECT_TRUE(std::isnan(evaluator.evaluate(QStringLiteral("0/0"), {})));
  EXPECT_TRUE(std::isnan(evaluator.evaluate(QStringLiteral("(-8)^0.5"), {})));
  EXPECT_FALSE(std::signbit(evaluator.evaluate(QStringLiteral("-2%"), {})));
}

TEST(CustomMetricFormula, RefusesTextOutsideTheGrammar) {
  const CustomMetricEvaluator evaluator;
  for (const char* bad : {"", "   ", "( )", "1 .5", ".5", "5.", "2 3", "+2", "_a", "a..b", "a.", "1a", "(1", "2 *"}) {
    SCOPED_TRACE(bad);
    try {
      evaluator.evaluate(QString::fromUtf8(bad), {{QStringLiteral("a"), 1.0}});
      ADD_FAILURE() << "parsed";
    } catch (const FormulaError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Invalid expression: "))) << e.what();
    }
  }
  try {
    evaluator.extractVariables(QStringLiteral("2 3"));
    ADD_FAILURE();
  } catch (const FormulaError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("end of input expected")));
  }
}

TEST(CustomMetricFormula, NamesVariablesInOrderOfFirstUseAndNeedsEveryOne) {
  const CustomMetricEvaluator evaluator;
  EXPECT_EQ(evaluator.extractVariables(QStringLiteral("b + a * b + custom.x.y")),
            (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("custom.x.y")}));
  EXPECT_TRUE(evaluator.extractVariables(QStringLiteral("3 * 4")).isEmpty());
  EXPECT_EQ(evaluator.extractVariables(QStringLiteral("sleep.hrv-avg")), (QStringList{QStringLiteral("sleep.hrv"), QStringLiteral("avg")}));
  EXPECT_EQ(evaluator.evaluate(QStringLiteral("a-b"), {{QStringLiteral("a"), 5.0}, {QStringLiteral("b"), 2.0}}), 3.0);
  EXPECT_EQ(evaluator.evaluate(QStringLiteral(" sleep.total_sleep_duration/3600 "), {{QStringLiteral("sleep.total_sleep_duration"), 7200.0}}), 2.0);
  try {
    evaluator.evaluate(QStringLiteral("x + 1"), {});
    ADD_FAILURE();
  } catch (const FormulaError& e) {
    const QString text = QString::fromUtf8(e.what());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error evaluating expression: "))) << e.what();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Variable x not provided."))) << e.what();
  }
}

}  // namespace
}  // namespace vadavuv::metrics
