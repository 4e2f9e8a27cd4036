/*
 * Pins the text that numbers become, and the numbers that typed text becomes, in the English and
 * the Finnish style. The table tests pass the style as an argument, so their results do not hang
 * on which language is in effect. The last test leaves the style out and switches the process-wide
 * localisation instead, which is the only state shared here; it clears that state before its first
 * check and again after its last switch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "l10n/app_localizations.h"
#include "l10n/number_format.h"

namespace vadavuv::l10n {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One value with its expected text in both styles; the Finnish text differs from the English in
// the decimal mark alone, so rounding, sign and digits must agree.
struct FixedCase {
  double value;
  int decimals;
  const char* english;
  const char* finnish;
};

// Rounding works on the double actually stored. 0.125 is stored exactly, so two decimals is a true
// tie and goes away from zero to 0.13, while -0.04 rounds to zero and still keeps its minus sign.
// With no decimals no mark is written, so 42 reads alike in both styles.
TEST(NumberFormat, FixedDecimalsInBothStyles) {
  for (const FixedCase& c : {
           FixedCase{0.208, 3, "0.208", "0,208"},
           FixedCase{28.8, 1, "28.8", "28,8"},
           FixedCase{-28.85, 1, "-28.9", "-28,9"},
           FixedCase{-0.04, 1, "-0.0", "-0,0"},
           FixedCase{2.675, 2, "2.67", "2,67"},  // the double below 2.675 rounds down
           FixedCase{0.125, 2, "0.13", "0,13"},
           FixedCase{42.0, 0, "42", "42"},
           FixedCase{1234567.891, 2, "1234567.89", "1234567,89"},  // ungrouped, as in English
           FixedCase{1e-9, 4, "0.0000", "0,0000"},
           FixedCase{1e20, 1, "100000000000000000000.0", "100000000000000000000,0"},
           FixedCase{kNaN, 1, "nan", "nan"},
           FixedCase{-kInf, 2, "-inf", "-inf"},
       }) {
    EXPECT_EQ(formatFixed(c.value, c.decimals, NumberStyle::english), QString::fromUtf8(c.english)) << c.english;
    EXPECT_EQ(formatFixed(c.value, c.decimals, NumberStyle::finnish), QString::fromUtf8(c.finnish)) << c.english;
    // The English style is QString::number's own text, character for character.
    EXPECT_EQ(formatFixed(c.value, c.decimals, NumberStyle::english), QString::number(c.value, 'f', c.decimals));
  }
}

// Carries no count of decimals: the formatter itself picks as many digits as the value needs.
struct ShortCase {
  double value;
  const char* english;
  const char* finnish;
};

// The shortest form has just enough digits to read back as the same double, which is why the
// smallest denormal is 5e-324 and the largest double needs seventeen digits. The comma replaces a
// point in the mantissa only: 1.5e-07 becomes 1,5e-07, but 1e-07 has no point to change.
TEST(NumberFormat, ShortestAndSignificantKeepTheirExponents) {
  for (const ShortCase& c : {
           ShortCase{0.1, "0.1", "0,1"},
           ShortCase{-3.25, "-3.25", "-3,25"},
           ShortCase{120.0, "120", "120"},
           ShortCase{1.5e-7, "1.5e-07", "1,5e-07"},
           ShortCase{1e-7, "1e-07", "1e-07"},
           ShortCase{6.02e23, "6.02e+23", "6,02e+23"},
           ShortCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308", "1,7976931348623157e+308"},
           ShortCase{std::numeric_limits<double>::denorm_min(), "5e-324", "5e-324"},
           ShortCase{kInf, "inf", "inf"},
       }) {
    EXPECT_EQ(formatShortest(c.value, NumberStyle::english), QString::fromUtf8(c.english)) << c.english;
    EXPECT_EQ(formatShortest(c.value, NumberStyle::finnish), QString::fromUtf8(c.finnish)) << c.english;
  }
  EXPECT_EQ(formatSignificant(3.14159, 3, NumberStyle::english), "3.14");
  EXPECT_EQ(formatSignificant(3.14159, 3, NumberStyle::finnish), "3,14");
  // Four significant digits cannot hold a nine-digit whole number, so the exponent form is used:
  // 1.23456789 rounds to 1.235, times ten to the eighth.
  EXPECT_EQ(formatSignificant(123456789.0, 4, NumberStyle::finnish), "1,235e+08");
}

// The rows sit at the group edges: 999 takes no separator, 1000 takes the first, and 100000 must
// not start with one. The lowest qint64 has no positive counterpart, so a formatter that negates
// before grouping would overflow on it.
TEST(NumberFormat, GroupsThousandsWithTheStylesSeparator) {
  struct Case {
    qint64 value;
    const char* english;
    const char* finnish;
  };
  for (const Case& c : {
           Case{0, "0", "0"},
           Case{999, "999", "999"},
           Case{1000, "1,000", "1\u00a0000"},
           Case{-1234, "-1,234", "-1\u00a0234"},
           Case{100000, "100,000", "100\u00a0000"},
           Case{1234567, "1,234,567", "1\u00a0234\u00a0567"},
           Case{std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808",
                "-9\u00a0223\u00a0372\u00a0036\u00a0854\u00a0775\u00a0808"},
       }) {
    // The no-break space is two bytes in a UTF-8 literal, so the expected text has to be decoded
    // as UTF-8 to compare as one character.
    EXPECT_EQ(formatGrouped(c.value, NumberStyle::english), QString::fromUtf8(c.english)) << c.english;
    EXPECT_EQ(formatGrouped(c.value, NumberStyle::finnish), QString::fromUtf8(c.finnish)) << c.english;
  }
}

TEST(NumberFormat, TypedNumbersReadPointAlwaysAndCommaInFinnish) {
  // An empty optional means the text is refused, which keeps a refusal apart from a typed zero.
  struct Case {
    const char* text;
    std::optional<double> english;
    std::optional<double> finnish;
  };
  for (const Case& c : {
           Case{"72.5", 72.5, 72.5},
           Case{"72,5", std::nullopt, 72.5},
           Case{" -0,25 ", std::nullopt, -0.25},
           Case{"\u22120,5", std::nullopt, -0.5},
           Case{"1\u00a0234,5", std::nullopt, 1234.5},
           Case{"1 234", std::nullopt, 1234.0},
           Case{"-1 234 567,5", std::nullopt, -1234567.5},
           Case{"1\u202f234", std::nullopt, 1234.0},
           // A space anywhere but between thousands is no separator: "72 5" is not 725.
           Case{"72 5", std::nullopt, std::nullopt},
           Case{"1 2345", std::nullopt, std::nullopt},
           Case{"1234 567", std::nullopt, std::nullopt},
           Case{"1 234,5 6", std::nullopt, std::nullopt},
           Case{"1e 3", std::nullopt, std::nullopt},
           Case{"1e3", 1000.0, 1000.0},
           Case{"1,5e-3", std::nullopt, 0.0015},
           Case{"1.234,5", std::nullopt, std::nullopt},
           Case{"1,2,3", std::nullopt, std::nullopt},
           Case{",", std::nullopt, std::nullopt},
           Case{"", std::nullopt, std::nullopt},
           Case{"abc", std::nullopt, std::nullopt},
           Case{"inf", std::nullopt, std::nullopt},
           Case{"1e999", std::nullopt, std::nullopt},
       }) {
    // The numbers are compared exactly, so "1,5e-3" must give the very double that 0.0015 is, not
    // one close to it.
    EXPECT_EQ(parseNumber(QString::fromUtf8(c.text), NumberStyle::english), c.english) << c.text;
    EXPECT_EQ(parseNumber(QString::fromUtf8(c.text), NumberStyle::finnish), c.finnish) << c.text;
  }
  // English text is handed back untouched for the caller's own reading.
  EXPECT_EQ(typedNumberText(QStringLiteral(" 1,5 "), NumberStyle::english), " 1,5 ");
  // The Finnish style trims the ends and turns the comma into a point, so a reader that knows only
  // the point can take the result.
  EXPECT_EQ(typedNumberText(QStringLiteral(" 1,5 "), NumberStyle::finnish), "1.5");
}

// With no localisation set the style falls back to English. Formatting and parsing must follow
// each switch at once: "0,5" is a half under Finnish and refused under English.
TEST(NumberFormat, FollowsTheLocalisationInEffect) {
  AppLocalizations::clearCurrent();
  EXPECT_EQ(currentNumberStyle(), NumberStyle::english);
  EXPECT_EQ(formatFixed(0.5, 1), "0.5");
  AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  EXPECT_EQ(currentNumberStyle(), NumberStyle::finnish);
  EXPECT_EQ(formatFixed(0.5, 1), "0,5");
  EXPECT_EQ(parseNumber(QStringLiteral("0,5")), 0.5);
  AppLocalizations::setCurrentLocale(QStringLiteral("en"));
  EXPECT_EQ(formatFixed(0.5, 1), "0.5");
  EXPECT_EQ(parseNumber(QStringLiteral("0,5")), std::nullopt);
  AppLocalizations::clearCurrent();
  // The style is found from the language code alone, so it works with no localisation in effect;
  // Swedish, which has no style of its own here, gets the English one.
  EXPECT_EQ(numberStyleOf(QStringLiteral("fi")), NumberStyle::finnish);
  EXPECT_EQ(numberStyleOf(QStringLiteral("sv")), NumberStyle::english);
}

}  // namespace
}  // namespace vadavuv::l10n
