/*
 * Checks how ISO date texts are split into fields, then sends a few texts to two readers with
 * different tolerance. The table compares each field that parseIso8601 returns with what was
 * written. The later test uses surrounding blanks, a zone on a bare date and a wide gap before the
 * zone, which DateTime::tryParse refuses and tryParseIsoDateTime accepts.
 */
#include "utils/date_time.h"
#include "utils/iso8601.h"
#include "utils/util.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

TEST(Iso8601, ReadsEveryFormAndSaysWhichWasWritten) {
  struct Case {
    const char* text;
    bool parses;
    bool extended;
    bool hasTime;
    bool hasZone;
    // Signed and in minutes: "-01:30" gives -(60 + 30) = -90 and "+02" gives 120. Both Z and a
    // missing zone give 0, so only hasZone tells them apart.
    int offsetMinutes;
    // The digits as written, without the separator and not rounded: ",1234567891" keeps all ten.
    const char* fraction;
    const char* gap;
    bool blanks;
  };
  const Case cases[] = {
      {"2024-03-05", true, true, false, false, 0, "", "", false},
      {"20240305T1030", true, false, true, false, 0, "", "", false},
      {"2024-03-05 10:30:15,1234567891", true, true, true, false, 0, "1234567891", "", false},
      {"2024-03-05T10:30Z", true, true, true, true, 0, "", "", false},
      {"2024-03-05T10:30  -01:30", true, true, true, true, -90, "", "  ", false},
      {"2024-03-05+02", true, true, false, true, 120, "", "", false},
      {" 2024-03-05T10 ", true, true, true, false, 0, "", "", true},
      {"2024-02-30", false, false, false, false, 0, "", "", false},
      {"2024-03-05T24:00", false, false, false, false, 0, "", "", false},
      {"05.03.2024", false, false, false, false, 0, "", "", false},
      {"", false, false, false, false, 0, "", "", false},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto fields = parseIso8601(QString::fromLatin1(c.text));
    ASSERT_EQ(fields.has_value(), c.parses);
    // A refused text has no fields to compare, so its row ends here.
    if (!fields) continue;
    EXPECT_EQ(fields->extendedDate, c.extended);
    EXPECT_EQ(fields->hasTime, c.hasTime);
    EXPECT_EQ(fields->hasZone, c.hasZone);
    EXPECT_EQ(fields->offsetMinutes, c.offsetMinutes);
    EXPECT_EQ(fields->fraction, QString::fromLatin1(c.fraction));
    EXPECT_EQ(fields->zoneGap, QString::fromLatin1(c.gap));
    EXPECT_EQ(fields->surroundingBlanks, c.blanks);
  }
}

// The stored versions' reader takes the strict forms only; the lenient date reader takes them all.
TEST(Iso8601, EachReaderKeepsTheFormsItTakes) {
  for (const char* text : {" 2024-03-05T10:30", "2024-03-05Z", "2024-03-05T10:30  Z"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DateTime::tryParse(QString::fromLatin1(text)));
    EXPECT_TRUE(tryParseIsoDateTime(QString::fromLatin1(text)));
  }
  const auto offset = DateTime::tryParse(QStringLiteral("2024-03-05T10:30:00.1234567 +02:00"));
  ASSERT_TRUE(offset);
  EXPECT_TRUE(offset->isUtc());
  // 10:30 at +02:00 is 08:30 UTC, and the seventh fraction digit is cut, leaving 123456
  // microseconds.
  EXPECT_EQ(offset->microseconds(),
            QDateTime(QDate(2024, 3, 5), QTime(8, 30), Qt::UTC).toMSecsSinceEpoch() * 1000 + 123456);
  // QDateTime holds whole milliseconds, so the same fraction ends at 123 here.
  EXPECT_EQ(*tryParseIsoDateTime(QStringLiteral("2024-03-05T10:30:00.1234567 +02:00")),
            QDateTime(QDate(2024, 3, 5), QTime(8, 30, 0, 123), Qt::UTC));
}

}  // namespace
}  // namespace vadavuv
