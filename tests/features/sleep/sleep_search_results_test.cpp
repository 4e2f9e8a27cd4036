/*
 * Stores nights of four providers in a real database and checks what the sleep queries make of
 * them: the search list, the range and day readers, and the averages. Each test gets its own empty
 * store from the fixture, inserts adjusted nights and then queries. The providers keep different
 * units and columns, so the expectations show how rows are brought to one form. The averages take
 * the current time as an argument, which keeps their window independent of the clock.
 */
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/data/sleep_search_results.h"
#include "features/sleep/model/sleep.h"

#include "sleep_store_fixture.h"
#include "support/local_time.h"

#include <gtest/gtest.h>

namespace vadavuv::sleep {
namespace {

using testing::appleNight;
using testing::garminNight;
using testing::ouraNight;
using testing::polarNight;

class SleepSearchResults : public testing::SleepStoreTest {};

TEST_F(SleepSearchResults, EveryStoredNightNewestDayFirstInSeconds) {
  EXPECT_TRUE(getSleepSearchResults(db()).empty());
  store(ouraNight("oura-1", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  store(polarNight("2024-03-06", localTime(2024, 3, 5, 23, 30), localTime(2024, 3, 6, 6, 45)));
  GarminSleep garmin = garminNight("garmin-1", "2024-03-07", localTime(2024, 3, 6, 22, 45), localTime(2024, 3, 7, 6, 15));
  // garminNight() already sets an average of 45. Even with the extremes added, the result is
  // expected to carry no HRV average.
  garmin.hrvMin = 30;
  garmin.hrvMax = 60;
  store(garmin);
  AppleHealthSleep apple = appleNight("apple-1", "2024-03-08", localTime(2024, 3, 7, 23, 15), localTime(2024, 3, 8, 7, 15));
  // A blank name and a null id both count as absent, which leads to the "Unknown Source" label.
  apple.sourceName = QStringLiteral("  ");
  apple.sourceDeviceId = QString();
  store(apple);

  const auto results = getSleepSearchResults(db());
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].id, QStringLiteral("apple-1"));
  // Apple Health rows hold minutes, so 420 becomes 25200 seconds and the 90 minutes of REM become
  // 5400.
  EXPECT_EQ(results[0].duration, 420 * 60);
  EXPECT_EQ(results[0].remSleepDuration, 90 * 60);
  EXPECT_EQ(results[0].providerLabelText(), QStringLiteral("Apple Health / Unknown Source"));
  EXPECT_EQ(results[1].id, QStringLiteral("garmin-1"));
  EXPECT_EQ(results[1].type, QStringLiteral("sleep"));
  EXPECT_EQ(results[1].hrAvg, std::nullopt);
  EXPECT_EQ(results[1].hrvAvg, std::nullopt);
  // From 22:45 to 06:15 is seven and a half hours, or 27000 seconds.
  EXPECT_EQ(results[1].duration, 27000);
  // A Polar night gets its id from its date and a "-polar" ending.
  EXPECT_EQ(results[2].id, QStringLiteral("2024-03-06-polar"));
  EXPECT_EQ(results[2].type, QStringLiteral("sleep"));
  EXPECT_EQ(results[2].readinessScore, std::nullopt);
  // The span is 7 h 15 min, or 26100 seconds. The phases that polarNight() sets add up to only
  // 25000 without the unrecognized sleep, so summing them would fail here.
  EXPECT_EQ(results[2].duration, localTime(2024, 3, 5, 23, 30).secsTo(localTime(2024, 3, 6, 6, 45)))
      << "Polar's sleep time, from its start to its end, as the night's page reads it";
  EXPECT_EQ(results[3].id, QStringLiteral("oura-1"));
  EXPECT_EQ(results[3].hrAvg, 57) << "57.9 cut to its integer part";
  EXPECT_EQ(results[3].readinessScore, 77);
  EXPECT_EQ(results[3].type, QStringLiteral("long_sleep"));

  const Json map = results[2].toMap();
  EXPECT_EQ(map["resultType"], "sleep");
  EXPECT_EQ(map["providerKey"], "integration:polar");
  EXPECT_EQ(map["providerLabel"], "Polar");
  EXPECT_EQ(map["date"], "2024-03-06T00:00:00.000");
  EXPECT_EQ(map["startTime"], "2024-03-05T23:30:00.000");
  // A missing score stays in the map as null, so its key can be relied on. Times are local ISO
  // text, and the day is written as its midnight.
  EXPECT_TRUE(map["readinessScore"].is_null());
}

// A row stored before days were checked, whose day is no date, is left out (and logged); every
// other night of every provider still lists.
TEST_F(SleepSearchResults, ARowWhoseDayIsNoDateIsLeftOutAndTheOthersList) {
  store(ouraNight("oura-bad", "5.3.2024", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  store(ouraNight("oura-empty", "", localTime(2024, 3, 3, 23, 0), localTime(2024, 3, 4, 7, 0)));
  store(ouraNight("oura-1", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  store(garminNight("garmin-bad", "someday", localTime(2024, 3, 6, 22, 45), localTime(2024, 3, 7, 6, 15)));
  store(polarNight("2024-03-06", localTime(2024, 3, 5, 23, 30), localTime(2024, 3, 6, 6, 45)));
  const auto results = getSleepSearchResults(db());
  // Three of the five stored nights go: one day in another notation, one empty and one that is a
  // word.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].id, QStringLiteral("2024-03-06-polar"));
  EXPECT_EQ(results[1].id, QStringLiteral("oura-1"));
}

// The readers of a range and of a day (readiness, the averages) leave such a row out too.
TEST_F(SleepSearchResults, RangeAndDayReadersLeaveOutARowWhoseDayIsNoDate) {
  // This night's times lie inside both the range and the day asked for, so only its empty day text
  // can keep it out.
  store(ouraNight("oura-empty", "", localTime(2024, 3, 4, 22, 0), localTime(2024, 3, 5, 6, 0)));
  store(ouraNight("oura-1", "2024-03-05", localTime(2024, 3, 4, 23, 0), localTime(2024, 3, 5, 7, 0)));
  store(garminNight("garmin-bad", "someday", localTime(2024, 3, 4, 22, 45), localTime(2024, 3, 5, 6, 15)));
  const auto range = getSleepForRange(db(), localTime(2024, 3, 1, 0, 0), localTime(2024, 3, 31, 0, 0));
  ASSERT_EQ(range.size(), 1u);
  EXPECT_EQ(range[0].id, QStringLiteral("oura-1"));
  const auto day = getSleepForDate(db(), localTime(2024, 3, 5, 0, 0));
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].id, QStringLiteral("oura-1"));
}

TEST_F(SleepSearchResults, AveragesOfTheLastTwentyEightDays) {
  const QDateTime now = localTime(2024, 3, 31, 12, 0);
  // With no nights at all a field averages to 0.0, not to null or a missing key.
  EXPECT_EQ(getAverageForSleepFields(db(), {"hr_average", "sleep_score"}, now),
            (Json{{"hr_average", 0.0}, {"sleep_score", 0.0}}));
  OuraSleep a = ouraNight("a", "2024-03-30", localTime(2024, 3, 29, 23, 0), localTime(2024, 3, 30, 7, 0));
  a.sleepScore = 80;
  OuraSleep b = ouraNight("b", "2024-03-20", localTime(2024, 3, 19, 23, 0), localTime(2024, 3, 20, 7, 0));
  b.sleepScore = 90;
  b.averageHeartRate = 61.2;
  // Ended before the 28 days.
  OuraSleep old = ouraNight("old", "2024-03-01", localTime(2024, 2, 29, 23, 0), localTime(2024, 3, 1, 7, 0));
  old.sleepScore = 10;
  store(a);
  store(b);
  store(old);
  PolarSleep p = polarNight("2024-03-25", localTime(2024, 3, 24, 23, 0), localTime(2024, 3, 25, 7, 0));
  p.sleepScore = 70;
  store(p);
  // A field asked for twice yields one key, and an unknown field yields 0.0, hence three entries.
  const Json averages = getAverageForSleepFields(db(), {"sleep_score", "hr_average", "sleep_score", "nothing"}, now);
  EXPECT_EQ(averages.size(), 3u);
  // (80 + 90 + 70) / 3 = 80, taken over Oura and Polar nights together.
  EXPECT_DOUBLE_EQ(averages["sleep_score"].get<double>(), 80.0);
  // Each night's heart rate is cut to a whole number before averaging: 57.9 counts as 57 and 61.2
  // as 61, beside Polar's 55.
  EXPECT_DOUBLE_EQ(averages["hr_average"].get<double>(), (57 + 61 + 55) / 3.0);
  EXPECT_DOUBLE_EQ(averages["nothing"].get<double>(), 0.0);
}

// A night whose provider measured no heart rate or score stores 0 for it: the averages are of the
// nights that hold a value, as the athlete reads them beside a night's own.
TEST_F(SleepSearchResults, ANightThatMeasuredNothingIsLeftOutOfTheAverages) {
  const QDateTime now = localTime(2024, 3, 31, 12, 0);
  OuraSleep measured = ouraNight("measured", "2024-03-30", localTime(2024, 3, 29, 23, 0), localTime(2024, 3, 30, 7, 0));
  measured.averageHeartRate = 50;
  measured.sleepScore = 80;
  OuraSleep other = ouraNight("other", "2024-03-28", localTime(2024, 3, 27, 23, 0), localTime(2024, 3, 28, 7, 0));
  other.averageHeartRate = 60;
  // This night has a heart rate but no score, so it must count for one field and not for the
  // other. Leaving out is decided per field, not per night.
  other.sleepScore = 0;
  OuraSleep nothing = ouraNight("nothing", "2024-03-29", localTime(2024, 3, 28, 23, 0), localTime(2024, 3, 29, 7, 0));
  nothing.averageHeartRate = 0;
  nothing.sleepScore = 0;
  store(measured);
  store(other);
  store(nothing);
  const Json averages = getAverageForSleepFields(db(), {"hr_average", "sleep_score"}, now);
  // Dividing by all three nights would give 36.67 instead of 55.
  EXPECT_DOUBLE_EQ(averages["hr_average"].get<double>(), (50 + 60) / 2.0);
  EXPECT_DOUBLE_EQ(averages["sleep_score"].get<double>(), 80.0);
}

}  // namespace
}  // namespace vadavuv::sleep
