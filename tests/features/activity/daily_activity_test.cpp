/*
 * Checks how a DailyActivity record turns into maps and text and when two records count as equal.
 * Every test starts from a new sampleActivity(), so a change made to one copy cannot reach
 * another. The map forms carry the date as a number of milliseconds, while the JSON text writes
 * times in readable form.
 */
#include "features/activity/model/daily_activity.h"

#include "core/query_row.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vadavuv::activity {
namespace {

// Heart rate figures and the device id stay unset, because the map test relies on them to see
// nulls.
DailyActivity sampleActivity() {
  DailyActivity a;
  a.date = QDateTime(QDate(2024, 5, 3), QTime(0, 0));
  a.integration = QStringLiteral("oura");
  a.steps = 8000;
  a.sedentaryTime = 30000;
  a.averageMetMinutes = 1.5;
  a.activityClasses = {{QDateTime(QDate(2024, 5, 3), QTime(0, 0)), 1}, {QDateTime(QDate(2024, 5, 3), QTime(0, 5)), 3}};
  return a;
}

TEST(DailyActivityTest, MapFormsHoldEveryKeyTheDateAsMillisecondsAndNullsForWhatIsAbsent) {
  const DailyActivity a = sampleActivity();
  const Json plain = a.toMap();
  ASSERT_EQ(plain.size(), 31u);
  // The keys keep the order in which they were added, from "date" to "device_id"; sorted keys
  // would put "activity_classes" ahead of "date".
  EXPECT_EQ(plain.begin().key(), "date");
  ASSERT_TRUE(plain["date"].is_number_integer());
  EXPECT_EQ(plain["date"].get<qint64>(), a.date.toMSecsSinceEpoch());
  for (const char* key : {"average_heart_rate", "max_heart_rate", "min_heart_rate", "device_id"}) {
    // The key has to exist and hold null, so a reader can tell an absent value from an unknown
    // key.
    ASSERT_TRUE(plain.contains(key)) << key;
    EXPECT_TRUE(plain[key].is_null()) << key;
  }
  EXPECT_EQ(plain["activity_classes"].size(), 2u);
  EXPECT_EQ((--plain.end()).key(), "device_id");

  const Json prefixed = a.toMapDomainPrefixed();
  // The 31 keys of the plain form plus "domainType", the one key without the prefix. That is why
  // the loop below starts at the second entry.
  ASSERT_EQ(prefixed.size(), 32u);
  EXPECT_EQ(prefixed.begin().key(), "domainType");
  EXPECT_EQ(prefixed["domainType"], "activity");
  for (auto it = std::next(prefixed.begin()); it != prefixed.end(); ++it)
    EXPECT_EQ(it.key().rfind("activity.", 0), 0u) << it.key();
  EXPECT_TRUE(prefixed["activity.device_id"].is_null());
  EXPECT_TRUE(prefixed["activity.date"].is_number_integer());
}

// Each case changes one thing in a new copy. Records that compare equal must also have equal
// hashes; unequal ones are not checked for different hashes, since collisions are allowed. The
// "date kind" case keeps the same instant, which QDateTime itself treats as equal, but the record
// must still differ.
TEST(DailyActivityTest, EqualityComparesTheSummaryAndClassesOnly) {
  struct Case {
    const char* what;
    std::function<void(DailyActivity&)> change;
    bool equal;
  };
  const Case cases[] = {
      {"active time", [](DailyActivity& a) { a.activeTimeMinutes = 99; }, true},
      {"heart rate", [](DailyActivity& a) { a.averageHeartRate = 60; }, true},
      {"samples",
       [](DailyActivity& a) {
         a.stepSamples = {{{QDateTime(QDate(2024, 5, 3), QTime(8, 0)), 100}}};
         a.hrSamples = {Json{{"time", 1}}};
       },
       true},
      {"same classes in another map", [](DailyActivity& a) { a.activityClasses = sampleActivity().activityClasses; }, true},
      {"one more class slot", [](DailyActivity& a) { a.activityClasses[QDateTime(QDate(2024, 5, 3), QTime(0, 10))] = 2; }, false},
      {"steps", [](DailyActivity& a) { a.steps += 1; }, false},
      {"integration", [](DailyActivity& a) { a.integration = QStringLiteral("polar"); }, false},
      {"date kind", [](DailyActivity& a) { a.date = a.date.toUTC(); }, false},
  };
  for (const Case& c : cases) {
    DailyActivity changed = sampleActivity();
    c.change(changed);
    EXPECT_EQ(changed == sampleActivity(), c.equal) << c.what;
    if (c.equal) {
      EXPECT_EQ(changed.hash(), sampleActivity().hash()) << c.what;
    }
  }
  // NaN is unequal even to itself, so an exact copy of this record is not equal to it. A
  // comparison of raw bytes would break this.
  DailyActivity nan = sampleActivity();
  nan.averageMetMinutes = std::nan("");
  DailyActivity copy = nan;
  EXPECT_FALSE(nan == copy);
}

TEST(DailyActivityTest, TextFormsNameTheRecordAndWriteTimesAsText) {
  DailyActivity a = sampleActivity();
  a.hrSamples = {Json{{"time", core::dateTimeValue(DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 3), QTime(7, 0))))},
                      {"oura.activity.hr_samples", 55.0}}};
  EXPECT_TRUE(a.toString().startsWith(QStringLiteral("DailyActivity(date: ")));
  EXPECT_TRUE(a.toString().endsWith(QLatin1Char(')')));
  // The active time is left out of the text, just as equality ignores it.
  EXPECT_FALSE(a.toString().contains(QStringLiteral("activeTimeMinutes")));
  const QString json = a.toJson();
  // The closing quote directly after the milliseconds shows that a local time is written without a
  // zone suffix.
  EXPECT_TRUE(json.contains(QStringLiteral("\"time\":\"2024-05-03T07:00:00.000\""))) << json.toStdString();
}

}  // namespace
}  // namespace vadavuv::activity
