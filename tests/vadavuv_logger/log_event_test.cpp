/*
 * Checks how a log event is turned into text: its local time, level name and emoji, printer lines
 * and the filtered text for the file. The functions are called directly, with no logger set up,
 * but the time cases hold only in the Helsinki time zone.
 */
#include "vadavuv_logger/log_event.h"

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

// Runs under TZ=Europe/Helsinki: the epoch is 02:00 local.
TEST(LogTimeText, LocalTimeWithMillisecondsAndOptionalMicroseconds) {
  EXPECT_EQ(logTimeText(0), "1970-01-01 02:00:00.000");
  EXPECT_EQ(logTimeText(1'234'000), "1970-01-01 02:00:01.234");
  // The last three digits appear only when the microseconds are not a whole millisecond, and then
  // keep their leading zeros.
  EXPECT_EQ(logTimeText(1'234'567), "1970-01-01 02:00:01.234567");
  EXPECT_EQ(logTimeText(1'000'005), "1970-01-01 02:00:01.000005");
  // Summer time: 2024-07-01 12:00 UTC is 15:00 in Helsinki.
  EXPECT_EQ(logTimeText(1'719'835'200'000'000), "2024-07-01 15:00:00.000");
}

TEST(LogLevels, NamesAndEmoji) {
  struct Case {
    LogLevel level;
    const char* name;
    const char* emoji;
  };
  const Case cases[] = {
      {LogLevel::trace, "trace", ""},
      {LogLevel::debug, "debug", "\U0001F41B"},
      {LogLevel::info, "info", "\u2139\uFE0F"},
      {LogLevel::warning, "warning", "\u26A0\uFE0F"},
      {LogLevel::error, "error", "\u274C"},
      {LogLevel::fatal, "fatal", "\U0001F480"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(levelName(c.level), QString::fromUtf8(c.name));
    EXPECT_EQ(levelEmoji(c.level), QString::fromUtf8(c.emoji)) << c.name;
  }
}

TEST(PrinterLines, ErrorAndStackTraceLines) {
  // At debug level the stack trace is dropped; at warning it follows its own heading. An empty
  // error adds no "Error:" line.
  EXPECT_EQ(printerLines({LogLevel::debug, "d", {}, "#0", 0}), QStringList{"[D] d"});
  EXPECT_EQ(printerLines({LogLevel::warning, "w", "bad", "#0 x", 0}),
            (QStringList{"[W] w", "Error: bad", "StackTrace:", "#0 x"}));
  EXPECT_EQ(printerLines({LogLevel::warning, "w", {}, "#0 x", 0}), (QStringList{"[W] w", "StackTrace:", "#0 x"}));
}

TEST(FileText, StripsEscapesControlAndNonAsciiThenTrims) {
  EXPECT_EQ(fileText({"  \x1B[1;32mok\x1B[K  "}), "ok");
  // A newline inside a line vanishes without a space, while separate lines are joined by one.
  EXPECT_EQ(fileText({"a\nb", "c"}), "ab c");
  EXPECT_EQ(fileText({QString::fromUtf8("caf\xC3\xA9 \xE2\x9C\x85")}), "caf");
  // Only colour and erase sequences are escapes; others lose just the escape character.
  EXPECT_EQ(fileText({"\x1B[2Jx"}), "[2Jx");
}

}  // namespace
}  // namespace vadavuv
