/*
 * Parses arithmetic formulas over named variables and computes their value. The parser builds a
 * tree and gives each distinct name a slot; parse() then lists the nodes operands first, so that a
 * formula can be run many times as a flat program over an array of values. Formula length and
 * nesting of parentheses are limited, and the walks over the tree use loops with their own stack,
 * so a long formula does not use up the call stack. Invalid text throws FormulaError.
 */
#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <utility>

namespace vadavuv::metrics {

namespace {

// Wider than ASCII: line breaks, no-break spaces and U+FEFF count too, so a formula may span
// several lines.
bool isFormulaSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isWordChar(char16_t c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_'; }

// One method for each level of binding, loosest first: additive, multiplicative, power, postfix,
// prefix, primary. A leading minus therefore binds tighter than "^": "-2^2" is (-2)^2 = 4. The
// text and the variable list are held by reference and must outlive the parser.
class FormulaParser {
 public:
  FormulaParser(const QString& text, QStringList& variables) : s_(text), variables_(variables) {}

  std::unique_ptr<ExpressionNode> parseAll() {
    // Checked before any parsing, so the size of the tree is bounded as well.
    if (s_.size() > kMaxFormulaLength)
      throw FormulaError(QStringLiteral("Invalid expression: longer than %1 characters").arg(kMaxFormulaLength).toStdString());
    skip();
    auto node = additive();
    skip();
    // Whatever is left over makes the formula invalid: "2 3" stops here after the 2.
    if (pos_ < s_.size()) fail(QStringLiteral("end of input expected"));
    return node;
  }

 private:
  [[noreturn]] void fail(const QString& what) const {
    throw FormulaError(QStringLiteral("Invalid expression: %1 at %2").arg(what).arg(pos_).toStdString());
  }
  // Gives 0 at the end of the text, which is no operator, digit or letter, so the callers need no
  // range check of their own.
  char16_t peek() const { return pos_ < s_.size() ? s_.at(pos_).unicode() : u'\0'; }
  void skip() {
    while (pos_ < s_.size() && isFormulaSpace(s_.at(pos_).unicode())) ++pos_;
  }
  static std::unique_ptr<ExpressionNode> binary(ExpressionKind kind, std::unique_ptr<ExpressionNode> l,
                                                std::unique_ptr<ExpressionNode> r) {
    auto n = std::make_unique<ExpressionNode>();
    n->kind = kind;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }
  static std::unique_ptr<ExpressionNode> unary(ExpressionKind kind, std::unique_ptr<ExpressionNode> operand) {
    auto n = std::make_unique<ExpressionNode>();
    n->kind = kind;
    n->left = std::move(operand);
    return n;
  }

  // Each round makes the tree so far the left operand, so equal operators group from the left:
  // "10-4-3" is (10-4)-3 = 3.
  std::unique_ptr<ExpressionNode> additive() {
    auto node = multiplicative();
    for (;;) {
      skip();
      const char16_t c = peek();
      if (c != u'+' && c != u'-') return node;
      ++pos_;
      skip();
      node = binary(c == u'+' ? ExpressionKind::addition : ExpressionKind::subtraction, std::move(node), multiplicative());
    }
  }
  std::unique_ptr<ExpressionNode> multiplicative() {
    auto node = power();
    for (;;) {
      skip();
      const char16_t c = peek();
      if (c != u'*' && c != u'/') return node;
      ++pos_;
      skip();
      node = binary(c == u'*' ? ExpressionKind::multiplication : ExpressionKind::division, std::move(node), power());
    }
  }
  // Right-associative, gathered in a loop and folded from the right: a long chain never recurses.
  std::unique_ptr<ExpressionNode> power() {
    std::vector<std::unique_ptr<ExpressionNode>> operands;
    operands.push_back(postfix());
    for (;;) {
      skip();
      if (peek() != u'^') break;
      ++pos_;
      skip();
      operands.push_back(postfix());
    }
    // Starts from the last operand and works back: "2^3^2" first makes 3^2 = 9, then 2^9 = 512. A
    // single operand is returned as it is.
    auto node = std::move(operands.back());
    for (std::size_t i = operands.size() - 1; i-- > 0;)
      node = binary(ExpressionKind::power, std::move(operands[i]), std::move(node));
    return node;
  }
  // "%" follows one operand and takes its fractional part; it does not join two. "7.25%" is 0.25,
  // while "7 % 3" fails at the 3.
  std::unique_ptr<ExpressionNode> postfix() {
    auto node = prefix();
    for (;;) {
      const int save = pos_;
      skip();
      if (peek() != u'%') {
        // Gives back the spaces skipped in search of a "%", so the position is right behind the
        // operand again.
        pos_ = save;
        return node;
      }
      ++pos_;
      node = unary(ExpressionKind::modulo, std::move(node));
    }
  }
  // Any number of "-", counted rather than recursed into; the nearest applies first.
  std::unique_ptr<ExpressionNode> prefix() {
    int minus = 0;
    while (peek() == u'-') {
      ++pos_;
      skip();
      ++minus;
    }
    auto node = primary();
    for (; minus > 0; --minus) node = unary(ExpressionKind::negation, std::move(node));
    return node;
  }
  std::unique_ptr<ExpressionNode> primary() {
    const char16_t c = peek();
    if (c == u'(') {
      // Parentheses are the only way the parser calls itself again, so this limit bounds the depth
      // of the call stack.
      if (nesting_ >= kMaxFormulaNesting) fail(QStringLiteral("parentheses nested deeper than %1 levels").arg(kMaxFormulaNesting));
      ++nesting_;
      ++pos_;
      skip();
      auto inner = additive();
      --nesting_;
      skip();
      if (peek() != u')') fail(QStringLiteral("\")\" expected"));
      ++pos_;
      return inner;
    }
    if (isAsciiDigit(c)) return number();
    if (isAsciiLetter(c)) return identifier();
    fail(pos_ >= s_.size() ? QStringLiteral("number, name or \"(\" expected, found the end")
                           : QStringLiteral("number, name or \"(\" expected"));
  }
  // Digits, with a dot only if a digit follows. There is no exponent form: "1e3" reads as 1, and
  // the rest is then rejected.
  std::unique_ptr<ExpressionNode> number() {
    const int start = pos_;
    while (isAsciiDigit(peek())) ++pos_;
    if (peek() == u'.' && pos_ + 1 < s_.size() && isAsciiDigit(s_.at(pos_ + 1).unicode())) {
      ++pos_;
      while (isAsciiDigit(peek())) ++pos_;
    }
    auto n = std::make_unique<ExpressionNode>();
    n->kind = ExpressionKind::number;
    n->value = std::strtod(s_.mid(start, pos_ - start).toLatin1().constData(), nullptr);
    return n;
  }
  std::unique_ptr<ExpressionNode> identifier() {
    const int start = pos_;
    ++pos_;
    while (isWordChar(peek())) ++pos_;
    // A dot belongs to the name only if a word character follows, so "custom.load" is one name. A
    // "-" ends the name: "a-b" is a subtraction.
    while (peek() == u'.' && pos_ + 1 < s_.size() && isWordChar(s_.at(pos_ + 1).unicode())) {
      ++pos_;
      while (isWordChar(peek())) ++pos_;
    }
    auto n = std::make_unique<ExpressionNode>();
    n->kind = ExpressionKind::variable;
    n->name = s_.mid(start, pos_ - start);
    // A repeated name shares its slot: "a + b * a" has the variables a, b with slots 0 and 1. The
    // slot is the name's index in the list, so the list must keep its order.
    const auto known = slots_.constFind(n->name);
    if (known != slots_.constEnd()) {
      n->slot = *known;
    } else {
      n->slot = static_cast<int>(variables_.size());
      slots_.insert(n->name, n->slot);
      variables_ << n->name;
    }
    return n;
  }

  const QString& s_;
  QStringList& variables_;
  QHash<QString, int> slots_;
  int pos_ = 0;
  int nesting_ = 0;
};

double apply(const ExpressionNode& n, double l, double r) {
  switch (n.kind) {
    case ExpressionKind::number: return n.value;
    case ExpressionKind::variable: return l;
    case ExpressionKind::negation: return -l;
    case ExpressionKind::modulo: {
      // Infinity and NaN have no fractional part. For other values it is measured from the floor,
      // so it is not negative for negative input: -0.25 gives -0.25 - (-1) = 0.75.
      if (!std::isfinite(l)) return std::numeric_limits<double>::quiet_NaN();
      const double fraction = l - std::floor(l);
      return fraction == 0.0 ? 0.0 : fraction;
    }
    case ExpressionKind::power: return std::pow(l, r);
    case ExpressionKind::multiplication: return l * r;
    // A zero divisor is not caught: the result is an infinity or NaN, and the caller has to deal
    // with it.
    case ExpressionKind::division: return l / r;
    case ExpressionKind::addition: return l + r;
    case ExpressionKind::subtraction: return l - r;
  }
  return 0.0;
}

// Post-order over an explicit stack: each node is met once going down (its operands pushed,
// the right below the left so the left comes first) and once coming back up.
template <typename OnNode>
void walkPostOrder(const ExpressionNode& root, OnNode&& onNode) {
  // The flag tells whether the node's operands have been pushed already. For "a - b" the callback
  // gets a, b and then the subtraction.
  std::vector<std::pair<const ExpressionNode*, bool>> stack;
  stack.emplace_back(&root, false);
  while (!stack.empty()) {
    auto [node, expanded] = stack.back();
    stack.pop_back();
    if (expanded || (!node->left && !node->right)) {
      onNode(*node);
      continue;
    }
    stack.emplace_back(node, true);
    if (node->right) stack.emplace_back(node->right.get(), false);
    if (node->left) stack.emplace_back(node->left.get(), false);
  }
}

}  // namespace

ExpressionNode::~ExpressionNode() {
  // Takes the operands out and frees them in a loop. Left to the members, destruction would
  // recurse once per level, and a long "1+1+1+..." is a tree about as deep as its number of terms.
  std::vector<std::unique_ptr<ExpressionNode>> pending;
  if (left) pending.push_back(std::move(left));
  if (right) pending.push_back(std::move(right));
  while (!pending.empty()) {
    std::unique_ptr<ExpressionNode> node = std::move(pending.back());
    pending.pop_back();
    if (node->left) pending.push_back(std::move(node->left));
    if (node->right) pending.push_back(std::move(node->right));
  }  // each node goes with no operands left, so its own destructor has nothing to walk
}

void ExpressionNode::visit(const std::function<void(const ExpressionNode&)>& callback) const {
  walkPostOrder(*this, callback);
}

// Runs the program on a stack of numbers. `values` needs one entry for each name in variables(),
// in that order, and the formula must come from parse(), as an empty program would leave no result
// to return.
double ParsedFormula::evaluate(const double* values) const {
  double inlineStack[kInlineDepth];
  std::vector<double> deep;
  double* results = inlineStack;
  // depth_ is the most values ever held at once, so the usual small formula runs without
  // allocating.
  if (depth_ > kInlineDepth) {
    deep.resize(depth_);
    results = deep.data();
  }
  std::size_t top = 0;  // values on the stack
  for (const ExpressionNode* n : program_) {
    switch (n->kind) {
      case ExpressionKind::number: results[top++] = n->value; break;
      case ExpressionKind::variable: results[top++] = values[n->slot]; break;
      case ExpressionKind::negation:
      case ExpressionKind::modulo: results[top - 1] = apply(*n, results[top - 1], 0.0); break;
      default:
        // The right operand is on top because it was computed last. With 7 and 2 on the stack, a
        // subtraction stores 7 - 2 = 5 in the place of the 7.
        --top;
        results[top - 1] = apply(*n, results[top - 1], results[top]);
    }
  }
  return results[top - 1];
}

ParsedFormula CustomMetricEvaluator::parse(const QString& expression) const {
  ParsedFormula f;
  FormulaParser parser(expression, f.variables_);
  f.root_ = parser.parseAll();
  std::size_t depth = 0;
  walkPostOrder(*f.root_, [&](const ExpressionNode& n) {
    // The program points at nodes owned by the tree, so it is valid only as long as root_ is.
    f.program_.push_back(&n);
    switch (n.kind) {
      case ExpressionKind::number:
      // An operand adds a value, a unary operator replaces one and a binary operator turns two
      // into one. "a + b * c" climbs to 3 at c, then falls to 2 and 1, so depth_ is 3.
      case ExpressionKind::variable: f.depth_ = std::max(f.depth_, ++depth); break;
      case ExpressionKind::negation:
      case ExpressionKind::modulo: break;
      default: --depth;
    }
  });
  return f;
}

// Parses on each call; to compute one formula for many rows, parse() once and run the result.
// Names in `variables` that the formula does not use are ignored, and one it uses but that is not
// given throws.
double CustomMetricEvaluator::evaluate(const QString& expression, const QHash<QString, double>& variables) const {
  const ParsedFormula f = parse(expression);
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(f.variables().size()));
  for (const QString& name : f.variables()) {
    const auto it = variables.constFind(name);
    if (it == variables.constEnd())
      throw FormulaError(
          (QStringLiteral("Error evaluating expression: Invalid argument(s): Variable ") + name + QStringLiteral(" not provided."))
              .toStdString());
    // Pushed in the order of variables(), which is the slot order the program reads by.
    values.push_back(*it);
  }
  return f.evaluate(values.data());
}

// Each name once, in order of first appearance. The whole formula is parsed for this, so an
// invalid one throws instead of giving a partial list.
QStringList CustomMetricEvaluator::extractVariables(const QString& expression) const { return parse(expression).variables(); }

}  // namespace vadavuv::metrics
