/*
 * Checks the values a row can hold: date-times stored inside Json, ISO text turned into instants,
 * and the text form of any value. A date-time must survive the trip through a row with its
 * microseconds and its local or UTC base, and must not be taken for another kind of value. Parsing
 * follows one rule for the base: text with a zone becomes UTC, text without one is local.
 */
#include "core/query_row.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace vadavuv::core {
namespace {

qint64 localMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime).toMSecsSinceEpoch();
}
qint64 utcMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toMSecsSinceEpoch();
}

TEST(QueryRowTest, DateTimeValuesKeepMicrosecondsAndTheirBase) {
  for (bool utc : {false, true}) {
    // The last digits, 456, would be lost if the value were kept in milliseconds.
    const DateTime t = DateTime::fromMicroseconds(1'709'632'800'123'456, utc);
    const Json v = dateTimeValue(t);
    ASSERT_TRUE(isDateTimeValue(v));
    EXPECT_EQ(dateTimeOf(v), t);
    // Not a text, number or map to any other row step.
    EXPECT_FALSE(v.is_string() || v.is_number() || v.is_object());
  }
  // A text or a number that could be read as a date is still not a date-time value. Turning such
  // values into dates is a separate step.
  EXPECT_FALSE(dateTimeOf(Json("2024-03-05")).has_value());
  EXPECT_FALSE(dateTimeOf(Json(1709632800000)).has_value());
}

TEST(QueryRowTest, ParsesIsoDatesLocalWithoutZoneAndUtcWithOne) {
  struct Case {
    const char* text;
    std::optional<qint64> us;
    bool utc;
  };
  // The July case ties these expectations to a process zone that is three hours ahead of UTC in
  // summer. An offset is subtracted to get UTC: 10:30 at -01:30 is 12:00. A fraction may have
  // fewer than six digits, so ".5" is 500 milliseconds.
  const Case cases[] = {
      {"2024-03-05", localMs(2024, 3, 5) * 1000, false},
      {"2024-03-05T10:30:00", localMs(2024, 3, 5, 10, 30) * 1000, false},
      {"2024-03-05 10:30:15.5", localMs(2024, 3, 5, 10, 30, 15, 500) * 1000, false},
      {"2024-03-05T10:30:00.123456Z", utcMs(2024, 3, 5, 10, 30) * 1000 + 123456, true},
      {"2024-03-05T10:30:00+02:00", utcMs(2024, 3, 5, 8, 30) * 1000, true},
      {"2024-03-05T10:30:00-0130", utcMs(2024, 3, 5, 12, 0) * 1000, true},
      // In summer the local offset is +3 h: local midnight is 21:00 UTC the day before.
      {"2024-07-01", utcMs(2024, 6, 30, 21) * 1000, false},
      {"05.03.2024", std::nullopt, false},
      {"2024-02-30", std::nullopt, false},
      {"2024-03-05T25:00", std::nullopt, false},
      {"", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parseIsoDateTime(QString::fromLatin1(c.text));
    // An assertion and not an expectation, as the lines below read the optional of the case.
    ASSERT_EQ(parsed.has_value(), c.us.has_value());
    if (!parsed) continue;
    EXPECT_EQ(parsed->microseconds(), *c.us);
    EXPECT_EQ(parsed->isUtc(), c.utc);
  }
}

TEST(QueryRowTest, TextFormKeepsIntegerApartFromReal) {
  EXPECT_EQ(valueText(Json(7000)), QStringLiteral("7000"));
  // A whole real keeps its ".0", so 7000 and 7000.0 remain different texts.
  EXPECT_EQ(valueText(Json(7000.0)), QStringLiteral("7000.0"));
  EXPECT_EQ(valueText(Json(2.5)), QStringLiteral("2.5"));
  EXPECT_EQ(valueText(Json("Running")), QStringLiteral("Running"));
  EXPECT_EQ(valueText(Json(true)), QStringLiteral("true"));
  EXPECT_EQ(valueText(Json::array({"a", 1})), QStringLiteral("[\"a\",1]"));
  // A UTC instant is written with milliseconds and a closing Z.
  EXPECT_EQ(valueText(dateTimeValue(DateTime::utcFromSeconds(0))), QStringLiteral("1970-01-01T00:00:00.000Z"));
}

}  // namespace
}  // namespace vadavuv::core
