/*
 * Converts filter conditions between their text and their parts, and judges whether a text is a
 * complete condition. One operator pattern serves the test, the split, the parse and the
 * replacement, so they agree on where an operator lies. `isValidFilter` checks the shape first and
 * then uses `parseFilterText` for the checks that need the values. Nothing is kept between calls
 * except the compiled patterns.
 */
#include "common_components/filter/filter_text.h"

#include "utils/util.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace vadavuv::ui::components {
namespace {

using C = QueryableItemFilterComparison;

// Longer operators first, so "<=" is never read as "<" followed by "=".
const QString kOperator = QStringLiteral("(?:<=|>=|!=|=|<|>)");

const QRegularExpression& operatorPattern() {
  static const QRegularExpression re(kOperator);
  return re;
}

// The value part must start with a word character, optionally after a minus, and end with one, so
// "tags = a," already fails here.
const QRegularExpression& conditionPattern() {
  static const QRegularExpression re(QStringLiteral("^\\s*\\w+(?:\\.\\w+)*\\s*") + kOperator +
                                     QStringLiteral("\\s*-?\\w(?:[\\w,\\s.-]*\\w)?\\s*\\z"));
  return re;
}

// `\z` matches only at the very end, whereas `$` would also accept a name followed by a line
// break.
const QRegularExpression& metricPattern() {
  static const QRegularExpression re(QStringLiteral("^\\w+(?:\\.\\w+)*\\z"));
  return re;
}

const QRegularExpression& datePattern() {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[.-](\\d{1,2})[.-](\\d{4})\\z"));
  return re;
}

bool isOrdering(C c) { return c != C::equal && c != C::notEqual; }

}  // namespace

QStringList filterTextOperators() {
  return {QStringLiteral("="), QStringLiteral("!="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="),
          QStringLiteral(">=")};
}

bool containsFilterOperator(const QString& text) { return operatorPattern().match(text).hasMatch(); }

QStringList splitAtFilterOperators(const QString& text) { return text.split(operatorPattern()); }

bool isValidFilterMetricName(const QString& text) { return metricPattern().match(text).hasMatch(); }

bool looksLikeFilterDate(const QString& text) { return datePattern().match(text).hasMatch(); }

bool isRealFilterDate(const QString& text) {
  const auto m = datePattern().match(text);
  if (!m.hasMatch()) return false;
  // The captures are day, month, year, and QDate takes them reversed: 31.2.2024 has the shape of a
  // date but QDate(2024, 2, 31) is invalid.
  return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

// "5.", ".5" and "-1e3" pass; ".", "1e" and "1,5" do not.
bool isDecimalNumberText(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?\\z"));
  return re.match(text).hasMatch();
}

bool isValidFilter(const QString& text) {
  if (!conditionPattern().match(text).hasMatch()) return false;
  const QStringList parts = splitAtFilterOperators(text);
  if (parts.size() != 2) return false;
  // Catches gaps inside a list: "tags = a,,b" matches the pattern but has an empty middle element.
  for (const QString& element : parts[1].split(QLatin1Char(','))) {
    if (element.trimmed().isEmpty()) return false;
  }
  const auto parsed = parseFilterText(text);
  if (!parsed) return false;
  if (isOrdering(parsed->comparison)) {
    const QString value = parsed->values.value(0);
    if (looksLikeFilterDate(value) && !isRealFilterDate(value)) return false;
  }
  return true;
}

// `error` is written only on failure, so a caller's variable keeps its old value after a success.
std::optional<ParsedFilterText> parseFilterText(const QString& text, FilterParseError* error) {
  const QStringList parts = splitAtFilterOperators(text);
  if (parts.size() != 2) {
    if (error) *error = FilterParseError::notOneOperator;
    return std::nullopt;
  }
  const auto match = operatorPattern().match(text);
  const auto comparison = getQueryableItemFilterComparisonFromString(match.captured(0).trimmed());
  if (!comparison) {
    if (error) *error = FilterParseError::unknownOperator;
    return std::nullopt;
  }
  ParsedFilterText out;
  out.metric = parts[0].trimmed();
  out.comparison = *comparison;
  const QString valuePart = parts[1].trimmed();
  // An ordering comparison always yields one value, which is empty for "pace <", while "pace ="
  // yields no values at all. "tags = a, ,b" gives "a" and "b".
  if (isOrdering(*comparison)) {
    out.values << valuePart;
  } else {
    for (const QString& element : valuePart.split(QLatin1Char(','))) {
      const QString v = element.trimmed();
      if (!v.isEmpty()) out.values << v;
    }
  }
  return out;
}

QStringList filterValueTexts(const VadavuvFilter& filter) {
  QStringList out;
  for (const Json& v : filter.values) out << jsonValueText(v);
  return out;
}

QString filterToText(const VadavuvFilter& filter) {
  QString text = filter.metric + QLatin1Char(' ') + getQueryableItemFilterComparisonString(filter.comparison) +
                 QLatin1Char(' ');
  const QStringList values = filterValueTexts(filter);
  // An ordering comparison writes only its first value; without values the text ends in the blank
  // after the operator.
  if (!isOrdering(filter.comparison) && values.size() >= 2) {
    text += values.join(QLatin1Char(','));
  } else if (!values.isEmpty()) {
    text += values.first();
  }
  return text;
}

// "pace<=5" with "6" becomes "pace<=6", and "pace <=5" becomes "pace <= 6". A text without an
// operator comes back unchanged.
QString replaceValueInFilter(const QString& text, const QString& value) {
  const auto match = operatorPattern().match(text);
  if (!match.hasMatch()) return text;
  const QString metric = text.left(match.capturedStart()).trimmed();
  const int start = static_cast<int>(match.capturedStart());
  const int end = static_cast<int>(match.capturedEnd());
  const bool spaced = (start > 0 && text.at(start - 1) == QLatin1Char(' ')) ||
                      (end < text.size() && text.at(end) == QLatin1Char(' '));
  const QString op = match.captured(0);
  return metric + (spaced ? QLatin1Char(' ') + op + QLatin1Char(' ') : op) + value;
}

// An empty text matches every name. The search ignores case, but duplicates are compared as
// written, so "Pace" and "pace" would both stay.
QStringList metricNameSuggestions(const QStringList& names, const QString& text) {
  QStringList out;
  QSet<QString> seen;
  const QString needle = text.toLower();
  for (const QString& name : names) {
    if (name.toLower().contains(needle) && !seen.contains(name)) {
      seen.insert(name);
      out << name;
    }
  }
  return out;
}

}  // namespace vadavuv::ui::components
