#pragma once

#include "widget_spec/vadavuv_filter.h"

#include <QStringList>

#include <optional>

namespace vadavuv::ui::components {

// The filter text grammar: "metric op value[,value...]" on one line, with the operators
// =, !=, <, >, <= and >=. Lists (OR) only with = and !=; blanks inside a value are kept and
// only blanks around the operator and the commas are trimmed.

// The operators in the order suggestions list them.
QStringList filterTextOperators();

// True when the text contains an operator.
bool containsFilterOperator(const QString& text);
// The text split at every operator (an operator pair such as "<=" counts once).
QStringList splitAtFilterOperators(const QString& text);

// True when the text is one complete condition: a metric name (words joined by dots), one
// operator, and a value part whose list elements are not empty; an ordering comparison's value
// that is written as a date (d.m.yyyy, "." or "-") must be a real calendar date.
bool isValidFilter(const QString& text);

// True for a metric name of the grammar ("training.type", "tags").
bool isValidFilterMetricName(const QString& text);

// A day.month.four-digit-year text ("." or "-" between); a real date is one whose day exists in
// that month.
bool looksLikeFilterDate(const QString& text);
bool isRealFilterDate(const QString& text);
// Sign, fraction and exponent allowed.
bool isDecimalNumberText(const QString& text);

struct ParsedFilterText {
  QString metric;
  QueryableItemFilterComparison comparison = QueryableItemFilterComparison::equal;
  QStringList values;
};
enum class FilterParseError { notOneOperator, unknownOperator };
// Splits a condition text (no grammar check): metric, comparison, values (= and != split at
// commas, empty elements dropped; other comparisons one trimmed value).
std::optional<ParsedFilterText> parseFilterText(const QString& text, FilterParseError* error = nullptr);

// A condition as the text field shows it: "metric op value", a list joined with ",".
QString filterToText(const VadavuvFilter& filter);

// The text with whatever follows its first operator replaced by `value`; the operator keeps
// one blank on each side when it had one on either side.
QString replaceValueInFilter(const QString& text, const QString& value);

// Metric names of `names` containing the text (lower case), distinct, in order.
QStringList metricNameSuggestions(const QStringList& names, const QString& text);

// The condition's values as texts.
QStringList filterValueTexts(const VadavuvFilter& filter);

}  // namespace vadavuv::ui::components
