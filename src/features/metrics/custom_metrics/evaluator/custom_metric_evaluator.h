#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vadavuv::metrics {

// A formula that does not parse ("Invalid expression: ...") or whose evaluation failed
// ("Error evaluating expression: ...").
class FormulaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a formula may hold: longer or more deeply nested text is refused as an invalid
// expression, so that no stored or typed formula sizes the stack.
inline constexpr int kMaxFormulaLength = 10'000;  // characters
inline constexpr int kMaxFormulaNesting = 100;    // parentheses inside parentheses

enum class ExpressionKind { number, variable, negation, modulo, power, multiplication, division, addition, subtraction };

// One node of a formula's tree; values are IEEE doubles, never rounded or checked.
struct ExpressionNode {
  ExpressionNode() = default;
  ExpressionNode(const ExpressionNode&) = delete;
  ExpressionNode& operator=(const ExpressionNode&) = delete;
  // Frees the operands without recursing: a flat sum is a left-leaning chain as long as its terms.
  ~ExpressionNode();

  ExpressionKind kind = ExpressionKind::number;
  double value = 0.0;
  QString name;       // variable
  int slot = -1;      // variable: index into the formula's variables
  std::unique_ptr<ExpressionNode> left;   // the only operand of negation and modulo
  std::unique_ptr<ExpressionNode> right;

  // Post-order: operands left to right, then the node; walks without recursing.
  void visit(const std::function<void(const ExpressionNode&)>& callback) const;
};

// A formula parsed once: its variables in order of first appearance, evaluated many times
// over values given in that order.
class ParsedFormula {
 public:
  const QStringList& variables() const { return variables_; }
  // values[i] is the value of variables()[i]. Evaluates without recursing.
  double evaluate(const double* values) const;
  const ExpressionNode& root() const { return *root_; }

 private:
  friend class CustomMetricEvaluator;
  std::unique_ptr<ExpressionNode> root_;
  QStringList variables_;
  // The tree in post-order, walked once at parse: an evaluation, run per day and metric,
  // allocates nothing for formulas whose operands stack no deeper than kInlineDepth.
  std::vector<const ExpressionNode*> program_;
  std::size_t depth_ = 0;
  static constexpr std::size_t kInlineDepth = 32;
};

// Formulas over metric keys: numbers, names (a letter, word characters, "."-joined segments),
// prefix "-", postfix "%" (the fractional part), "^" (right-associative), "*", "/", "+", "-",
// parentheses. Stateless; shareable across threads.
class CustomMetricEvaluator {
 public:
  // Throws FormulaError("Invalid expression: ..."), also for text longer than kMaxFormulaLength
  // or nested deeper than kMaxFormulaNesting.
  ParsedFormula parse(const QString& expression) const;
  // Throws FormulaError: "Invalid expression: ..." or "Error evaluating expression: ...".
  double evaluate(const QString& expression, const QHash<QString, double>& variables) const;
  // Each name once, in order of first appearance; throws like parse.
  QStringList extractVariables(const QString& expression) const;
};

}  // namespace vadavuv::metrics
