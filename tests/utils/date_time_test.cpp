#include "utils/date_time.h"

#include "support/local_time.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <thread>

namespace vadavuv {
namespace {

qint64 utcMicros(int year, int month, int day) {
  return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() * 1000;
}

// The one date-time type serves both the analysis code (plain years, truncated milliseconds,
// UTC default) and the versioned JSON files (expanded years, floored milliseconds, local
// stamps); each row pins what one of those callers asks for.
TEST(DateTime, EachCallersRoundingYearFormAndDefaultHoldThroughTheOneType) {
  struct Case {
    const char* name;
    DateTime value;
    bool utc;
    qint64 truncatedMs;
    qint64 flooredMs;
    const char* plain;     // analysis texts and toString's form
    const char* expanded;  // versioned JSON files
  };
  const Case cases[] = {
      {"default is the UTC epoch", DateTime(), true, 0, 0, "1970-01-01T00:00:00.000Z", "1970-01-01T00:00:00.000Z"},
      {"before 1970 with microseconds", DateTime::fromMicroseconds(-1500, true), true, -1, -2,
       "1969-12-31T23:59:59.998500Z", "1969-12-31T23:59:59.998500Z"},
      {"before 1970 on a whole millisecond", DateTime::fromMicroseconds(-2000, true), true, -2, -2,
       "1969-12-31T23:59:59.998Z", "1969-12-31T23:59:59.998Z"},
      {"after 1970 with microseconds", DateTime::fromMicroseconds(1500, true), true, 1, 1,
       "1970-01-01T00:00:00.001500Z", "1970-01-01T00:00:00.001500Z"},
      {"year past 9999", DateTime::fromMicroseconds(utcMicros(12000, 1, 2), true), true, utcMicros(12000, 1, 2) / 1000,
       utcMicros(12000, 1, 2) / 1000, "12000-01-02T00:00:00.000Z", "+012000-01-02T00:00:00.000Z"},
      {"year before the common era", DateTime::fromMicroseconds(utcMicros(-44, 3, 15), true), true,
       utcMicros(-44, 3, 15) / 1000, utcMicros(-44, 3, 15) / 1000, "-0044-03-15T00:00:00.000Z",
       "-000044-03-15T00:00:00.000Z"},
      {"year 9999 stays four digits", DateTime::fromMicroseconds(utcMicros(9999, 12, 31), true), true,
       utcMicros(9999, 12, 31) / 1000, utcMicros(9999, 12, 31) / 1000, "9999-12-31T00:00:00.000Z",
       "9999-12-31T00:00:00.000Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.isUtc(), c.utc);
    EXPECT_EQ(c.value.milliseconds(), c.truncatedMs);
    EXPECT_EQ(c.value.milliseconds(DateTime::Rounding::towardZero), c.truncatedMs);
    EXPECT_EQ(c.value.milliseconds(DateTime::Rounding::floor), c.flooredMs);
    // Qt's view of the instant floors, whichever rounding the caller reads.
    EXPECT_EQ(c.value.toQDateTime().toMSecsSinceEpoch(), c.flooredMs);
    EXPECT_EQ(c.value.toIso8601String(), QString::fromLatin1(c.plain));
    EXPECT_EQ(c.value.toIso8601String(DateTime::YearForm::plain), QString::fromLatin1(c.plain));
    EXPECT_EQ(c.value.toIso8601String(DateTime::YearForm::expanded), QString::fromLatin1(c.expanded));
    // Both written forms read back to the same value.
    EXPECT_EQ(DateTime::tryParse(QString::fromLatin1(c.plain)), c.value);
    EXPECT_EQ(DateTime::tryParse(QString::fromLatin1(c.expanded)), c.value);
  }
}

TEST(DateTime, LocalValuesKeepTheirBaseThroughTextAndQt) {
  const DateTime localEpoch = DateTime::fromMicroseconds(0, false);
  EXPECT_FALSE(localEpoch.isUtc());
  EXPECT_NE(localEpoch, DateTime());
  EXPECT_TRUE(localEpoch.isAtSameMomentAs(DateTime()));

  const DateTime stamp = DateTime::fromMicroseconds(1740816930250001LL, false);
  const QString text = stamp.toIso8601String(DateTime::YearForm::expanded);
  EXPECT_FALSE(text.endsWith(QLatin1Char('Z')));
  EXPECT_EQ(DateTime::tryParse(text), stamp);
  EXPECT_EQ(DateTime::fromQDateTime(stamp.toQDateTime()), DateTime::fromMicroseconds(1740816930250000LL, false));
  EXPECT_FALSE(DateTime::now().isUtc());
  EXPECT_NE(qHash(stamp), qHash(stamp.toUtc()));
  EXPECT_EQ(qHash(stamp), qHash(DateTime::fromMicroseconds(1740816930250001LL, false)));
}

TEST(DateTime, StrictParseRefusesLooseTexts) {
  for (const char* text : {" 2025-03-01", "2025-03-01 ", "2025-03-01Z", "2025-03-01T10:00  Z", "2025-02-30", "later"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DateTime::tryParse(QString::fromLatin1(text)));
  }
  EXPECT_TRUE(DateTime::tryParse(QStringLiteral("2025-03-01T10:00 Z")));
}

// Midnights are kept once worked out; a zone change must not hand out the last zone's, and a
// day that starts in a daylight-saving gap starts where Qt says (Santiago's 8 September 2024
// begins at 01:00).
TEST(DateTime, LocalMidnightsFollowTheZoneTheyAreAskedIn) {
  const auto midnight = [](int y, int m, int d) { return DateTime::localMidnight(y, m, d).microseconds() / 1000; };
  const auto qtMidnight = [](int y, int m, int d) { return QDate(y, m, d).startOfDay(Qt::LocalTime).toMSecsSinceEpoch(); };
  const int days[][3] = {{2024, 9, 8}, {2024, 3, 31}, {2024, 10, 27}, {1969, 12, 31}, {2024, 2, 29}};
  for (const char* zone : {"Europe/Helsinki", "America/Santiago", "UTC", "Europe/Helsinki"}) {
    ScopedTimeZone tz(zone);
    for (const auto& d : days) {
      EXPECT_EQ(midnight(d[0], d[1], d[2]), qtMidnight(d[0], d[1], d[2])) << zone << " " << d[0] << "-" << d[1] << "-" << d[2];
      EXPECT_EQ(midnight(d[0], d[1], d[2]), qtMidnight(d[0], d[1], d[2])) << zone << " asked again";
    }
    // Another thread keeps its own days under the same zone.
    qint64 other = 0;
    std::thread([&] { other = midnight(2024, 9, 8); }).join();
    EXPECT_EQ(other, qtMidnight(2024, 9, 8)) << zone;
  }
  {
    ScopedTimeZone tz("America/Santiago");
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(midnight(2024, 9, 8)).time(), QTime(1, 0));
  }
  EXPECT_FALSE(QDate(2024, 2, 30).isValid());
  EXPECT_EQ(midnight(2024, 2, 30), QDate(2024, 2, 30).startOfDay(Qt::LocalTime).toMSecsSinceEpoch());
}

}  // namespace
}  // namespace vadavuv
