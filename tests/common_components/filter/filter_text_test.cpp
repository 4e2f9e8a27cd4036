/*
 * Checks the text form of filter conditions in both directions, along with the helpers that
 * complete metric names, replace a value and recognise dates and numbers. Validation and parsing
 * are tested apart because they differ: a text can parse to a condition and still be refused as
 * invalid. Most checks are tables of text and expected result, with the text printed on failure.
 */
#include "common_components/filter/filter_text.h"

#include <gtest/gtest.h>

namespace vadavuv::ui::components {
namespace {

using C = QueryableItemFilterComparison;

struct ValidityCase {
  const char* text;
  bool valid;
};

// Stricter than parsing: "a = x,,y" is invalid here, although the parser further down reads it as
// x and y. Dates are checked after an ordering operator but not after "=", where "31.2.2024" is
// plain text.
TEST(FilterText, ValidityOfConditionTexts) {
  const ValidityCase cases[] = {
      {"training.type = running, cycling", true},
      {"training.type != walking", true},
      {"training.distance > 10000", true},
      {"training.start_time < 1.6.2024", true},
      {"  tags=long_run  ", true},
      {"training.type = Morning run", true},     // blanks inside a value
      {"hr = 5", true},                          // one-character values
      {"hr > -5", true},
      {"hr <= 150", true},                       // the visual editor's operators parse here too
      {"hr >= 150", true},
      {"training.start_time > 29.2.2024", true},  // a leap day
      {"training.start_time > 31.2.2024", false},  // no such date
      {"training.start_time < 31-04-2024", false},
      {"training.type = 31.2.2024", true},  // a list value is a text, not a date
      {"hr < = 5", false},
      {"a = x,,y", false},
      {"a = x, ,y", false},
      {"a = x,", false},
      {"a = b = c", false},
      {"a > 5 < 6", false},
      {"training. type = x", false},
      {"= running", false},
      {"training.type =", false},
      {"training.type running", false},
      {"", false},
      {"a = -", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidFilter(QString::fromUtf8(c.text)), c.valid) << c.text;
}

struct ParseCase {
  const char* text;
  const char* metric;
  C comparison;
  QStringList values;
};

// Commas split values for = and != but not for ordering operators, so "> 10,20" keeps the single
// value "10,20". Outer blanks are trimmed while the double blank in "Evening  ride" is kept, and a
// repeated value is not merged. "hr<=150" must be read with the two-character operator, or the
// value would become "=150".
TEST(FilterText, ParsesConditions) {
  const ParseCase cases[] = {
      {"training.type = running, cycling", "training.type", C::equal, {"running", "cycling"}},
      {"training.type != walking", "training.type", C::notEqual, {"walking"}},
      {"training.distance > 10000", "training.distance", C::moreThan, {"10000"}},
      {"training.start_time < 1.6.2024", "training.start_time", C::lessThan, {"1.6.2024"}},
      {"training.distance > 10,20", "training.distance", C::moreThan, {"10,20"}},
      {"training.type = running, running", "training.type", C::equal, {"running", "running"}},
      {"training.name = Morning run,  Evening  ride ", "training.name", C::equal, {"Morning run", "Evening  ride"}},
      {"hr<=150", "hr", C::lessThanOrEqual, {"150"}},
      {"hr >= 150", "hr", C::moreThanOrEqual, {"150"}},
      {"a = x,,y", "a", C::equal, {"x", "y"}},
  };
  for (const auto& c : cases) {
    const auto parsed = parseFilterText(QString::fromUtf8(c.text));
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(parsed->metric, c.metric) << c.text;
    EXPECT_EQ(parsed->comparison, c.comparison) << c.text;
    EXPECT_EQ(parsed->values, c.values) << c.text;
  }
  FilterParseError error{};
  EXPECT_FALSE(parseFilterText("a = b = c", &error));
  // Two operators and none at all give the same error, since a condition needs exactly one.
  EXPECT_EQ(error, FilterParseError::notOneOperator);
  EXPECT_FALSE(parseFilterText("no operator", &error));
  EXPECT_EQ(error, FilterParseError::notOneOperator);
}

TEST(FilterText, RendersConditionsBackAsText) {
  const VadavuvFilter list{"training.type", C::equal, {Json("running"), Json("cycling")}, "1"};
  // Values are joined by a comma without a blank, unlike the ", " of the typed examples; the
  // parser reads both.
  EXPECT_EQ(filterToText(list), "training.type = running,cycling");
  const VadavuvFilter number{"training.distance", C::moreThan, {Json(10000)}, "2"};
  EXPECT_EQ(filterToText(number), "training.distance > 10000");
  const VadavuvFilter orEqual{"hr", C::lessThanOrEqual, {Json("150")}, "3"};
  EXPECT_EQ(filterToText(orEqual), "hr <= 150");
  EXPECT_TRUE(isValidFilter(filterToText(orEqual)));  // now committable from the text field
  const VadavuvFilter empty{"tags", C::notEqual, {}, "4"};
  // Without values the text still ends in the blank after the operator, ready for a value to be
  // typed.
  EXPECT_EQ(filterToText(empty), "tags != ");
  // Each rendered text parses back to the same condition.
  for (const auto& f : {list, number, orEqual}) {
    const auto parsed = parseFilterText(filterToText(f));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->metric, f.metric);
    EXPECT_EQ(parsed->comparison, f.comparison);
    // Compared as texts, because the number 10000 comes back from the parser as the string "10000"
    // and would not equal the stored JSON number.
    EXPECT_EQ(parsed->values, filterValueTexts(f));
  }
}

// The spacing before the operator decides the spacing after it: "type =run" becomes "type =
// running", while "type=run" gets no blank. A text without an operator has no value part and comes
// back unchanged.
TEST(FilterText, ReplacesTheValuePartKeepingTheOperatorsSpacing) {
  EXPECT_EQ(replaceValueInFilter("training.type = run", "running"), "training.type = running");
  EXPECT_EQ(replaceValueInFilter("training.type =run", "running"), "training.type = running");
  EXPECT_EQ(replaceValueInFilter("training.type=run", "running"), "training.type=running");
  EXPECT_EQ(replaceValueInFilter("hr<=1", "150"), "hr<=150");
  EXPECT_EQ(replaceValueInFilter("no operator", "x"), "no operator");
}

TEST(FilterText, MetricNameSuggestionsAreDistinctCaseInsensitiveAndInOrder) {
  const QStringList names = {"training.distance", "sleep.score", "training.Distance_km", "training.distance"};
  // The repeated "training.distance" appears once. "training.Distance_km" is a different name, so
  // it stays, with its own spelling and in its place in the input order.
  EXPECT_EQ(metricNameSuggestions(names, "DIST"), (QStringList{"training.distance", "training.Distance_km"}));
  EXPECT_TRUE(metricNameSuggestions(names, "xyz").isEmpty());
}

// Dates are read as day, month, year with dots or dashes. 2023 has no 29 February, there is no
// month 13, and the year-first form is not accepted.
TEST(FilterText, DatesAreRealCalendarDates) {
  EXPECT_TRUE(isRealFilterDate("1.2.2024"));
  EXPECT_TRUE(isRealFilterDate("29-02-2024"));
  EXPECT_FALSE(isRealFilterDate("29.2.2023"));
  EXPECT_FALSE(isRealFilterDate("31.2.2024"));
  EXPECT_FALSE(isRealFilterDate("1.13.2024"));
  EXPECT_FALSE(isRealFilterDate("2024-02-01"));
  // Looks at the shape alone, so "31.2.2024" passes here but fails isRealFilterDate. The
  // difference tells a mistyped date from other text.
  EXPECT_TRUE(looksLikeFilterDate("31.2.2024"));
  EXPECT_TRUE(isDecimalNumberText("1e3"));
  EXPECT_TRUE(isDecimalNumberText("-1.5"));
  EXPECT_TRUE(isDecimalNumberText(".5"));
  // Two points cannot belong to one decimal number, so a date is not mistaken for a number.
  EXPECT_FALSE(isDecimalNumberText("1.2.2024"));
  EXPECT_FALSE(isDecimalNumberText("abc"));
}

}  // namespace
}  // namespace vadavuv::ui::components
