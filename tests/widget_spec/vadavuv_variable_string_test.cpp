/*
 * Checks that a variable's dotted text is read into its domain, metric and optional clauses, and
 * that writing it back gives one fixed spelling. Good texts go through fromString and toString and
 * are then read again; malformed ones must throw a FormatError with an exact message. The last
 * test builds a value in memory to reach a half-filled rollup, which the parser refuses.
 */
#include "widget_spec/vadavuv_variable_string.h"

#include "utils/util.h"

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {

const char* kTwoPart = "Invalid variable string format. Expected \"type.metric\" (2-part format only)";

TEST(VadavuvVariableString, ParsesAndWritesTheCanonicalForm) {
  struct Case {
    QString input;
    QString canonical;
  };
  const Case cases[] = {
      {"sleep.score", "sleep.score"},
      {"sleep.score.rollup(avg,day)", "sleep.score.rollup(avg, day)"},
      {"sleep.score.rollup(avg,   day)", "sleep.score.rollup(avg, day)"},
      {"training.power.rollup(avg, 5second)", "training.power.rollup(avg, 5second)"},
      {"training.power.rollup(max, 5min).lookback(3)", "training.power.rollup(max, 5min).lookback(3)"},
      // Clauses are found wherever they stand.
      {"sleep.rollup(max, week).score", "sleep.score.rollup(max, week)"},
      {"activity.lookback(14).steps.rollup(sum, month)", "activity.steps.rollup(sum, month).lookback(14)"},
      {"activity.steps.lookback(14)", "activity.steps.lookback(14)"},
      {"sleep.", "sleep."},
  };
  for (const Case& c : cases) {
    const auto parsed = VadavuvVariableString::fromString(c.input);
    EXPECT_EQ(parsed.toString(), c.canonical) << c.input.toStdString();
    // The written form must be a fixed point: sleep.rollup(max, week).score becomes
    // sleep.score.rollup(max, week), and reading that again must give equal fields.
    EXPECT_EQ(VadavuvVariableString::fromString(parsed.toString()), parsed) << c.input.toStdString();
  }
  const auto v = VadavuvVariableString::fromString("activity.steps.rollup(count, hour).lookback(14)");
  EXPECT_EQ(v.domain, "activity");
  EXPECT_EQ(v.metric, "steps");
  EXPECT_EQ(v.rollupType, RollupType::count);
  EXPECT_EQ(v.rollupTimeframe, RollupTimeframe::hour);
  EXPECT_EQ(v.lookbackDays, 14);
  const auto plain = VadavuvVariableString::fromString("sleep.score");
  EXPECT_FALSE(plain.rollupType || plain.rollupTimeframe || plain.lookbackDays);
}

TEST(VadavuvVariableString, RejectsMalformedTextsWithTheirMessage) {
  const std::string domains =
      "Invalid variable string format. Expected valid domain \"type.metric\" where type is one of: "
      "training, sleep, activity, stress, sensing, custom";
  struct Case {
    QString input;
    // Held as std::string so that the comparison with e.what() compares characters, not two
    // pointers.
    std::string message;
  };
  // A minus sign spoils the form of the lookback clause and gives the two-part message, while
  // twenty digits have the right form but exceed 64 bits, so that message names the number.
  const Case cases[] = {
      {"training.power.rollup(avg, fiveSecond)", "Invalid rollup timeframe: fiveSecond"},
      // The type is checked before the timeframe.
      {"sleep.score.rollup(mean, week)", "Invalid rollup type: mean"},
      {"sleep.score.rollup(Avg, bogus)", "Invalid rollup type: Avg"},
      {"sleep.score.rollup( avg, day)", kTwoPart},
      {"sleep.score.rollup(avg)", kTwoPart},
      {"activity.steps.lookback(-1)", kTwoPart},
      {"sleep", kTwoPart},
      {" sleep.score", domains},  // not trimmed
      {"weather.temp", domains},
      {"activity.steps.lookback(99999999999999999999)", "Invalid lookback days: 99999999999999999999"},
  };
  for (const Case& c : cases) {
    try {
      VadavuvVariableString::fromString(c.input);
      ADD_FAILURE() << "parsed " << c.input.toStdString();
    } catch (const FormatError& e) {
      EXPECT_EQ(e.what(), c.message) << c.input.toStdString();
    }
  }
}

TEST(VadavuvVariableString, WritesARollupOnlyWithBothParts) {
  // A rollup type without a timeframe is left out of the text, since rollup(avg) alone is refused
  // on reading; the lookback does not depend on it and is still written.
  VadavuvVariableString v{"sleep", "score", RollupType::avg, std::nullopt, 7};
  EXPECT_EQ(v.toString(), "sleep.score.lookback(7)");
  // A member name cannot begin with a digit, so these texts differ from the names: reading takes
  // 5second and refuses fiveSecond.
  EXPECT_EQ(rollupTimeframeText(RollupTimeframe::fiveSecond), "5second");
  EXPECT_EQ(rollupTimeframeText(RollupTimeframe::fiveMin), "5min");
  EXPECT_EQ(rollupTimeframeText(RollupTimeframe::record), "record");
}

}  // namespace
}  // namespace vadavuv::ui
