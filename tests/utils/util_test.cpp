/*
 * Pins down the lenient parsers and small date and JSON helpers, mostly through tables of input
 * and expected result. A local enum with its own text function stands for the enums the parsers
 * take, and the same texts check EnumTexts, so both ways of naming a value have to agree. The date
 * tests depend on the process zone being Helsinki: they compare instants and, separately, whether
 * a value is held as local or UTC time.
 */
#include "utils/util.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace vadavuv {
namespace {

enum class StorageLocation { defaultLocation, custom, iCloudDrive };

// Gives the "Type.name" text of a value. It is both the text function handed to attemptToParseEnum
// and the reference that EnumTexts::toString has to equal, so a new enumerator needs a case here,
// an entry in kLocations and one in the EnumTexts table.
QString storageText(StorageLocation v) {
  switch (v) {
    case StorageLocation::defaultLocation: return "StorageLocation.defaultLocation";
    case StorageLocation::custom: return "StorageLocation.custom";
    case StorageLocation::iCloudDrive: return "StorageLocation.iCloudDrive";
  }
  // Reached only by a value outside the enumerators; the switch has no default.
  return {};
}

const std::vector<StorageLocation> kLocations{StorageLocation::defaultLocation, StorageLocation::custom,
                                              StorageLocation::iCloudDrive};

TEST(AttemptToParseEnum, MatchesFullTextOrNamePartCaseSensitively) {
  struct Case {
    const char* text;
    std::optional<StorageLocation> expected;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"StorageLocation.iCloudDrive", StorageLocation::iCloudDrive},
      {"iCloudDrive", StorageLocation::iCloudDrive},
      {"Anything.iCloudDrive", StorageLocation::iCloudDrive},
      {"a.b.custom", StorageLocation::custom},
      {"storagelocation.icloudDrive", std::nullopt},
      {"StorageLocation.", std::nullopt},
      {"StorageLocation", std::nullopt},
      {"custom ", std::nullopt},
  };
  for (const Case& c : cases) {
    // The type part need not match: "Anything.iCloudDrive" and "a.b.custom" are found by the part
    // after the last point. Case and spaces do count, so "custom " with its trailing space finds
    // nothing, and neither does a text that ends at the point.
    EXPECT_EQ(attemptToParseEnum(QString(c.text), kLocations, storageText), c.expected) << c.text;
  }
}

TEST(AttemptToParseEnum, DefaultIsGivenForEmptyAndUnknownTexts) {
  EXPECT_EQ(attemptToParseEnum(QString(), kLocations, storageText, StorageLocation::custom), StorageLocation::custom);
  EXPECT_EQ(attemptToParseEnum(QString("nope"), kLocations, storageText, StorageLocation::custom),
            StorageLocation::custom);
}

TEST(EnumTexts, RoundTripsTypeDotName) {
  const EnumTexts<StorageLocation> texts("StorageLocation", {{StorageLocation::defaultLocation, "defaultLocation"},
                                                             {StorageLocation::custom, "custom"},
                                                             {StorageLocation::iCloudDrive, "iCloudDrive"}});
  for (StorageLocation v : texts.values()) {
    EXPECT_EQ(texts.toString(v), storageText(v));
    EXPECT_EQ(texts.parse(texts.toString(v)), v);
    // The bare name has to parse as well as the full text, since callers may hold either form.
    EXPECT_EQ(texts.parse(texts.name(v)), v);
  }
  EXPECT_EQ(texts.parse("CUSTOM"), std::nullopt);
}

// Runs under TZ=Europe/Helsinki, so local and UTC differ by two or three hours.
TEST(AttemptToParseDateValue, IntegerTextsAreEpochMillisecondsInLocalTime) {
  struct Case {
    const char* text;
    qint64 ms;
  };
  const Case cases[] = {
      {"60000", 60000}, {"  60000 ", 60000}, {"+5", 5}, {"-1000", -1000}, {"0x10", 16}, {"-0x10", -16},
  };
  for (const Case& c : cases) {
    // A sign, surrounding spaces and a 0x prefix are accepted, so "-0x10" is 16 ms before the
    // epoch.
    const QDateTime value = attemptToParseDateValue(QString(c.text));
    EXPECT_EQ(value.toMSecsSinceEpoch(), c.ms) << c.text;
    EXPECT_EQ(value.timeSpec(), Qt::LocalTime) << c.text;
  }
  const QDateTime minute = attemptToParseDateValue(Json("60000"));
  EXPECT_EQ(minute.toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 1), Qt::UTC));
  // One minute past midnight UTC reads 02:01 here, because Helsinki was two hours ahead in January
  // 1970.
  EXPECT_EQ(minute.time(), QTime(2, 1));
}

TEST(AttemptToParseDateValue, IsoTextsKeepTheirZoneKind) {
  const QDateTime date = attemptToParseDateValue(Json("2024-05-01"));
  EXPECT_EQ(date, QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::LocalTime));
  EXPECT_EQ(date.timeSpec(), Qt::LocalTime);

  const QDateTime utc = attemptToParseDateValue(Json("2024-05-01T10:15:30.123456Z"));
  // The zone kind is checked on its own because QDateTime equality compares instants and would
  // accept the same moment held as local time.
  EXPECT_EQ(utc.timeSpec(), Qt::UTC);
  // QDateTime holds whole milliseconds, so .123456 ends as 123.
  EXPECT_EQ(utc, QDateTime(QDate(2024, 5, 1), QTime(10, 15, 30, 123), Qt::UTC));

  const QDateTime offset = attemptToParseDateValue(Json("2024-05-01 12:00:00+02:00"));
  // 12:00 at two hours ahead of UTC is 10:00 UTC. Only the instant is checked, not how the value
  // holds its zone.
  EXPECT_EQ(offset, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));

  EXPECT_EQ(attemptToParseDateValue(Json("2024-05-01T08:30")), QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::LocalTime));
}

TEST(AttemptToParseDateValue, MalformedTextsRaiseFormatError) {
  // Impossible dates are refused, not rolled over: 30 February does not become 1 March. The last
  // text is all digits, but its twenty digits exceed the range of qint64, so it fails too.
  for (const char* text : {"", "yesterday", "2024-13-01", "2024-02-30", "2024-05-01T25:00", "99999999999999999999"}) {
    EXPECT_THROW(attemptToParseDateValue(Json(text)), FormatError) << text;
  }
}

TEST(AttemptToParseDateValue, OtherValuesGiveNowOrThemselves) {
  EXPECT_EQ(attemptToParseDateValue(Json(60000)).toMSecsSinceEpoch(), 60000);
  // Taken before the calls, this is the lower bound for every "now" returned in the loop; the
  // upper bound allows one second more than the time after the call.
  const QDateTime before = QDateTime::currentDateTime();
  // A fraction, null, an array and a boolean yield the current time instead of an error, unlike
  // the malformed strings above.
  for (const Json& value : {Json(1.5), Json(nullptr), Json::array({1}), Json(true)}) {
    const QDateTime now = attemptToParseDateValue(value);
    EXPECT_GE(now, before) << value.dump();
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(1)) << value.dump();
  }
  const QDateTime given(QDate(2020, 2, 2), QTime(1, 2), Qt::UTC);
  EXPECT_EQ(attemptToParseDateValue(QVariant(given)), given);
  EXPECT_EQ(attemptToParseDateValue(QVariant(qint64(60000))).toMSecsSinceEpoch(), 60000);
}

TEST(GetIdFromDataPoint, IdThenFirstKeyContainingId) {
  struct Case {
    const char* json;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {R"({"id": 42})", QString("42")},
      {R"({"id": "abc", "session_id": 1})", QString("abc")},
      {R"({"sessionId": 7})", QString("7")},
      {R"({"value": 1, "width": 3, "session_id": 9})", QString("3")},
      // "id" itself is the first key containing "id", and it is null.
      {R"({"id": null, "session_id": 9})", std::nullopt},
      {R"({"session_id": null, "other_id": 9})", std::nullopt},
      {R"({"value": 1})", std::nullopt},
      {R"({"id": 4.5})", QString("4.5")},
      {R"({})", std::nullopt},
  };
  // Keys are searched in document order: "width" contains "id" and stands before "session_id", so
  // the answer is "3"; sorted keys would give "9". The first matching key settles the result even
  // when its value is null, and numbers come back as text.
  for (const Case& c : cases) EXPECT_EQ(getIdFromDataPoint(Json::parse(c.json)), c.expected) << c.json;
  // A value that is no object has no keys and gives no id.
  EXPECT_EQ(getIdFromDataPoint(Json::array()), std::nullopt);
}

TEST(GetVariableFieldName, TextAfterLastPoint) {
  EXPECT_EQ(getVariableFieldName("training.distance"), "distance");
  EXPECT_EQ(getVariableFieldName("a.b.c"), "c");
  EXPECT_EQ(getVariableFieldName("distance"), "distance");
  // A trailing point leaves an empty name, whereas a text without a point is returned whole.
  EXPECT_EQ(getVariableFieldName("trailing."), "");
}

TEST(DateOnly, KeepsTheCalendarDateAsHeldAtLocalMidnight) {
  const QDateTime utcLate(QDate(2024, 3, 1), QTime(23, 30), Qt::UTC);  // already 2 March in Helsinki
  // The date is read as the value holds it, without converting to local time first; converting
  // would give 2 March.
  EXPECT_EQ(dateOnly(utcLate), QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::LocalTime));
  EXPECT_EQ(dateOnly(utcLate).timeSpec(), Qt::LocalTime);
  const QDateTime local(QDate(2024, 3, 31), QTime(12, 0), Qt::LocalTime);
  EXPECT_EQ(dateOnly(local), QDateTime(QDate(2024, 3, 31), QTime(0, 0), Qt::LocalTime));
}

TEST(IsSameDate, ComparesDatesAsHeldWithoutConversion) {
  EXPECT_TRUE(isSameDate(QDateTime(QDate(2024, 3, 1), QTime(23, 0)), QDateTime(QDate(2024, 3, 1), QTime(1, 0))));
  const QDateTime utc(QDate(2024, 3, 1), QTime(23, 0), Qt::UTC);
  // Both arguments are the same instant, yet they differ, because each one's own calendar date is
  // compared.
  EXPECT_FALSE(isSameDate(utc, utc.toLocalTime()));  // 2 March 01:00 in Helsinki
  EXPECT_FALSE(isSameDate(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 2), QTime(0, 0))));
}

TEST(IsTestEnvironment, SetByTheTestRunner) { EXPECT_TRUE(isTestEnvironment()); }

// The text of a value nested past the documents' depth is a note, never a recursive dump.
TEST(JsonValueText, ValuesNestedTooDeeplyAreNotDumped) {
  Json deep = Json::array();
  // Starts at 1 because deep is already one array, so 100000 levels result. Each level is moved
  // into the next; copying would duplicate the whole nest at every step.
  for (int i = 1; i < 100000; ++i) {
    Json outer = Json::array();
    outer.push_back(std::move(deep));
    deep = std::move(outer);
  }
  EXPECT_EQ(jsonValueText(deep), "(nested deeper than 64 levels)");
  // Shallow values are still written as compact JSON, with the document's own order and
  // spacing-free form.
  EXPECT_EQ(jsonValueText(Json::parse("[[1],{\"a\":2}]")), "[[1],{\"a\":2}]");
}

}  // namespace
}  // namespace vadavuv
