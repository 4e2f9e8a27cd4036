/*
 * Pins down the formula language of CustomMetricEvaluator: its precedence, the text it refuses,
 * the variables it reports and its size limits. parse turns text into a tree, extractVariables
 * lists the names in it, and evaluate computes a value from a map of variables. Failures arrive as
 * FormulaError, whose message prefix tells a parse error from an evaluation error. Long formulas
 * within the limits run on a small stack to show that chains do not cost one call per term.
 */
#include <gtest/gtest.h>

#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"

#include <QThread>

#include <cmath>
#include <functional>
#include <limits>

namespace vadavuv::metrics {
namespace {

struct FormulaCase {
  const char* formula;
  double expected;
};

TEST(CustomMetricFormula, EvaluatesByTheGrammarsPrecedenceAndIeeeRules) {
  const double inf = std::numeric_limits<double>::infinity();
  // Power groups to the right, so 2^3^2 is 2^9 = 512, while 8/4/2 groups to the left and gives 1.
  // Unary minus binds tighter than power: -2^2 is (-2)^2 = 4. A trailing % takes the fractional
  // part, not a percentage, and binds tighter than power: 2^3% is 2^0 = 1. Its result is not
  // negative, even for -2.5. A no-break space counts as blank.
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
  // NaN compares unequal to everything, itself included, so these cases cannot sit in the table
  // above.
  EXPECT_TRUE(std::isnan(evaluator.evaluate(QStringLiteral("0/0"), {})));
  EXPECT_TRUE(std::isnan(evaluator.evaluate(QStringLiteral("(-8)^0.5"), {})));
  // Negative zero equals zero under EXPECT_EQ, so the sign bit has to be checked by itself.
  EXPECT_FALSE(std::signbit(evaluator.evaluate(QStringLiteral("-2%"), {})));
}

TEST(CustomMetricFormula, RefusesTextOutsideTheGrammar) {
  const CustomMetricEvaluator evaluator;
  for (const char* bad : {"", "   ", "( )", "1 .5", ".5", "5.", "2 3", "+2", "_a", "a..b", "a.", "1a", "(1", "2 *"}) {
    SCOPED_TRACE(bad);
    try {
      // `a` has a value here, so a refusal cannot be put down to a missing variable.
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
  // The second `b` adds no entry, and a dotted name counts as one variable.
  EXPECT_EQ(evaluator.extractVariables(QStringLiteral("b + a * b + custom.x.y")),
            (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("custom.x.y")}));
  EXPECT_TRUE(evaluator.extractVariables(QStringLiteral("3 * 4")).isEmpty());
  // A hyphen is not part of a name: this reads as sleep.hrv minus avg.
  EXPECT_EQ(evaluator.extractVariables(QStringLiteral("sleep.hrv-avg")), (QStringList{QStringLiteral("sleep.hrv"), QStringLiteral("avg")}));
  EXPECT_EQ(evaluator.evaluate(QStringLiteral("a-b"), {{QStringLiteral("a"), 5.0}, {QStringLiteral("b"), 2.0}}), 3.0);
  EXPECT_EQ(evaluator.evaluate(QStringLiteral(" sleep.total_sleep_duration/3600 "), {{QStringLiteral("sleep.total_sleep_duration"), 7200.0}}), 2.0);
  try {
    // The text parses, so the missing value only shows up during evaluation, under a different
    // message prefix.
    evaluator.evaluate(QStringLiteral("x + 1"), {});
    ADD_FAILURE();
  } catch (const FormulaError& e) {
    const QString text = QString::fromUtf8(e.what());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error evaluating expression: "))) << e.what();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Variable x not provided."))) << e.what();
  }
}

// Runs `work` on a thread with a small stack: a walk that recursed once per operand of a few
// thousand would overflow it.
void onSmallStack(const std::function<void()>& work) {
  QThread* thread = QThread::create(work);
  // The stack size takes effect only if set before start. Waiting lets `work` capture the caller's
  // locals by reference, and the thread must have finished before it is deleted.
  thread->setStackSize(256 * 1024);
  thread->start();
  thread->wait();
  delete thread;
}

QString repeated(const QString& piece, int times) { return piece.repeated(times); }

TEST(CustomMetricFormula, RefusesTextTooLongOrNestedTooDeep) {
  struct Case {
    const char* label;
    QString formula;
    const char* why;
  };
  // The first three exceed the length limit, the nested one with 30,001 characters. The last has
  // only 203, so it gets past that limit and must be stopped by the nesting limit.
  const Case cases[] = {
      {"15,000 nested parentheses", repeated(QStringLiteral("("), 15'000) + QStringLiteral("1") + repeated(QStringLiteral(")"), 15'000),
       "longer than 10000 characters"},
      {"100,000 leading minus", repeated(QStringLiteral("-"), 100'000) + QStringLiteral("1"), "longer than 10000 characters"},
      {"a flat sum of 100,000 terms", QStringLiteral("1") + repeated(QStringLiteral("+1"), 99'999), "longer than 10000 characters"},
      {"101 nested parentheses", repeated(QStringLiteral("("), 101) + QStringLiteral("x") + repeated(QStringLiteral(")"), 101),
       "parentheses nested deeper than 100 levels"},
  };
  const CustomMetricEvaluator evaluator;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each entry point must apply the limits itself, since callers may use any of them first.
    for (const auto& call : std::vector<std::function<void()>>{[&] { evaluator.parse(c.formula); },
                                                                [&] { evaluator.extractVariables(c.formula); },
                                                                [&] { evaluator.evaluate(c.formula, {{QStringLiteral("x"), 1.0}}); }}) {
      try {
        call();
        ADD_FAILURE() << "accepted";
      } catch (const FormulaError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Invalid expression: "))) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLatin1(c.why))) << e.what();
      }
    }
  }
  // Right at the bounds a formula still parses.
  EXPECT_EQ(evaluator.evaluate(repeated(QStringLiteral("("), 100) + QStringLiteral("x") + repeated(QStringLiteral(")"), 100),
                               {{QStringLiteral("x"), 3.0}}),
            3.0);
}

TEST(CustomMetricFormula, LongFormulasWithinTheBoundsEvaluateAndGoWithoutDeepCalls) {
  struct Case {
    const char* label;
    QString formula;
    double expected;
  };
  // Each is a chain as long as its terms: a left-leaning sum, a right-leaning power, stacked minus.
  const Case cases[] = {
      {"a flat sum of 4,999 terms", QStringLiteral("x") + repeated(QStringLiteral("+x"), 4'998), 4'999.0},
      {"a power chain of 3,333 terms", repeated(QStringLiteral("1^"), 3'332) + QStringLiteral("x"), 1.0},
      {"9,998 leading minus", repeated(QStringLiteral("-"), 9'998) + QStringLiteral("x"), 1.0},
      {"4,999 fractional parts", QStringLiteral("x") + repeated(QStringLiteral("%"), 4'999), 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Guards the table: a longer formula would be refused for its length and never test the walk.
    ASSERT_LE(c.formula.size(), kMaxFormulaLength);
    // No case expects -1, so a value that was never assigned cannot pass.
    double value = -1.0;
    int nodes = 0;
    QStringList variables;
    onSmallStack([&] {
      const CustomMetricEvaluator evaluator;
      value = evaluator.evaluate(c.formula, {{QStringLiteral("x"), 1.0}});
      const ParsedFormula parsed = evaluator.parse(c.formula);
      parsed.root().visit([&](const ExpressionNode&) { ++nodes; });
      variables = parsed.variables();
    });  // the trees are freed on the small stack too
    EXPECT_EQ(value, c.expected);
    // The shortest chain has 3,333 operands, so the tree must keep its terms and visit must reach
    // them.
    EXPECT_GT(nodes, 3'000);
    EXPECT_EQ(variables, QStringList{QStringLiteral("x")});
  }
}

TEST(CustomMetricFormula, ManyDistinctVariablesKeepTheirOrderOfFirstUse) {
  QStringList names;
  QString formula;
  // The 1,500 names and their plus signs take 7,889 characters, and the tail below adds 9, which
  // stays under the 10,000 limit.
  for (int i = 0; i < 1'500; ++i) {
    names << QStringLiteral("v%1").arg(i);
    formula += (i ? QStringLiteral("+") : QString()) + names.back();
  }
  // Repeating the first and the last name must neither add entries nor move them.
  formula += QStringLiteral("+v0+v1499");
  EXPECT_EQ(CustomMetricEvaluator().extractVariables(formula), names);
}

}  // namespace
}  // namespace vadavuv::metrics
