#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"

#include <cstdlib>
#include <cmath>
#include <limits>

namespace vadavuv::metrics {

namespace {

bool isFormulaSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isWordChar(char16_t c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_'; }

class FormulaParser {
 public:
  FormulaParser(const QString& text, QStringList& variables) : s_(text), variables_(variables) {}

  std::unique_ptr<ExpressionNode> parseAll() {
    skip();
    auto node = additive();
    skip();
    if (pos_ < s_.size()) fail(QStringLiteral("end of input expected"));
    return node;
  }

 private:
  [[noreturn]] void fail(const QString& what) const {
    throw FormulaError(QStringLiteral("Invalid expression: %1 at %2").arg(what).arg(pos_).toStdString());
  }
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
  std::unique_ptr<ExpressionNode> power() {
    auto base = postfix();
    skip();
    if (peek() != u'^') return base;
    ++pos_;
    skip();
    return binary(ExpressionKind::power, std::move(base), power());
  }
  std::unique_ptr<ExpressionNode> postfix() {
    auto node = prefix();
    for (;;) {
      const int save = pos_;
      skip();
      if (peek() != u'%') {
        pos_ = save;
        return node;
      }
      ++pos_;
      node = unary(ExpressionKind::modulo, std::move(node));
    }
  }
  std::unique_ptr<ExpressionNode> prefix() {
    if (peek() == u'-') {
      ++pos_;
      skip();
      return unary(ExpressionKind::negation, prefix());
    }
    return primary();
  }
  std::unique_ptr<ExpressionNode> primary() {
    const char16_t c = peek();
    if (c == u'(') {
      ++pos_;
      skip();
      auto inner = additive();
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
    while (peek() == u'.' && pos_ + 1 < s_.size() && isWordChar(s_.at(pos_ + 1).unicode())) {
      ++pos_;
      while (isWordChar(peek())) ++pos_;
    }
    auto n = std::make_unique<ExpressionNode>();
    n->kind = ExpressionKind::variable;
    n->name = s_.mid(start, pos_ - start);
    n->slot = static_cast<int>(variables_.indexOf(n->name));
    if (n->slot < 0) {
      n->slot = static_cast<int>(variables_.size());
      variables_ << n->name;
    }
    return n;
  }

  const QString& s_;
  QStringList& variables_;
  int pos_ = 0;
};

double evaluateNode(const ExpressionNode& n, const double* values) {
  switch (n.kind) {
    case ExpressionKind::number: return n.value;
    case ExpressionKind::variable: return values[n.slot];
    case ExpressionKind::negation: return -evaluateNode(*n.left, values);
    case ExpressionKind::modulo: {
      const double x = evaluateNode(*n.left, values);
      if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
      const double r = x - std::floor(x);
      return r == 0.0 ? 0.0 : r;
    }
    case ExpressionKind::power: {
      const double l = evaluateNode(*n.left, values);
      return std::pow(l, evaluateNode(*n.right, values));
    }
    case ExpressionKind::multiplication: {
      const double l = evaluateNode(*n.left, values);
      return l * evaluateNode(*n.right, values);
    }
    case ExpressionKind::division: {
      const double l = evaluateNode(*n.left, values);
      return l / evaluateNode(*n.right, values);
    }
    case ExpressionKind::addition: {
      const double l = evaluateNode(*n.left, values);
      return l + evaluateNode(*n.right, values);
    }
    case ExpressionKind::subtraction: {
      const double l = evaluateNode(*n.left, values);
      return l - evaluateNode(*n.right, values);
    }
  }
  return 0.0;
}

}  // namespace

void ExpressionNode::visit(const std::function<void(const ExpressionNode&)>& callback) const {
  if (left) left->visit(callback);
  if (right) right->visit(callback);
  callback(*this);
}

double ParsedFormula::evaluate(const double* values) const { return evaluateNode(*root_, values); }

ParsedFormula CustomMetricEvaluator::parse(const QString& expression) const {
  ParsedFormula f;
  FormulaParser parser(expression, f.variables_);
  f.root_ = parser.parseAll();
  return f;
}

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
    values.push_back(*it);
  }
  return f.evaluate(values.data());
}

QStringList CustomMetricEvaluator::extractVariables(const QString& expression) const { return parse(expression).variables(); }

}  // namespace vadavuv::metrics
