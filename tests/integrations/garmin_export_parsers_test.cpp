// The Garmin export's JSON parsers and the per-day merge on hand-written records.
#include "integrations/garmin/history_file_parsing/garmin_data_merger.h"
#include "integrations/garmin/history_file_parsing/garmin_history_file_types.h"
#include "integrations/garmin/history_file_parsing/garmin_history_json_parsers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "export_fixture.h"

namespace vadavuv::integrations::garmin {
namespace {

// Writes the text under the given name into the test's temporary directory and hands back a file
// entry that holds only the path, its second member null. The directory is passed by reference
// because QTemporaryDir deletes its contents on destruction, so it has to outlive each parse of
// the returned file.
GarminFile jsonFile(QTemporaryDir& dir, const char* name, const char* text) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  testing::writeFile(path, text);
  return GarminFile{path, nullptr};
}

TEST(GarminExportFileKinds, TheFirstMatchingRowOfTheNameDecides) {
  // Both the name pattern and the extension count. A .fit name without a daily pattern, such as
  // run.fit, falls through to trainingSession, the upper-case SLEEPDATA.JSON still matches, and
  // udsfile_1.txt stays unknown because of its extension.
  const std::pair<const char*, GarminHistoryFileType> cases[] = {
      {"monitoring_data.fit", GarminHistoryFileType::dailyActivity}, {"2024-03-01.fit", GarminHistoryFileType::dailyActivity},
      {"abc_activity.fit", GarminHistoryFileType::dailyActivity},    {"run.fit", GarminHistoryFileType::trainingSession},
      {"SLEEPDATA.JSON", GarminHistoryFileType::sleepData},          {"udsfile_1.txt", GarminHistoryFileType::unknown},
      {"x_heartRateZones.json", GarminHistoryFileType::heartRateZones}, {"notes.json", GarminHistoryFileType::unknown}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(getFileType(QString::fromLatin1(name)), kind) << name;
}

TEST(GarminExportParsers, DailySummaryDefaultsAndDroppedRecords) {
  QTemporaryDir dir;
  // Of the four elements two survive: the bare 7 is no object, and the calendarDate 20240502 is a
  // number, not a string. A bad element costs only itself, not the rest of the list.
  const auto records = parseGarminUdsJsonData(jsonFile(dir, "UDSFile.json",
      R"([{"calendarDate": "2024-05-01"}, 7, {"calendarDate": 20240502}, {"calendarDate": "2024-05-03", "minHeartRate": 0,
         "maxHeartRate": 150, "moderateIntensityMinutes": 12.7}])"));
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  const Json& first = (*records)[0];
  EXPECT_EQ(first["summaryId"], "garmin_uds_2024-05-01");
  EXPECT_EQ(first["floorsClimbedGoal"], 10);
  EXPECT_EQ(first["intensityDurationGoalInSeconds"], 9000);
  EXPECT_EQ(first["startTimeInSeconds"], 0);
  // The value is a string of serialised JSON, not a nested object, so key order and the 0.0
  // spelling are part of what is compared.
  EXPECT_EQ(first["bodyBatteryData"], R"({"chargedValue":0,"drainedValue":0,"bodyBatteryVersion":0.0,"statList":[]})");
  // A minimum of 0 counts as no reading: the average stays 0 instead of the midpoint of 0 and 150,
  // which would be 75.
  EXPECT_EQ((*records)[1]["averageHeartRateInBeatsPerMinute"], 0);
  // Minutes are cut to whole ones before the conversion: 12.7 becomes 12, and 12 x 60 = 720, not
  // 762.
  EXPECT_EQ((*records)[1]["moderateIntensityDurationInSeconds"], 720);
  // A list with elements but no usable record yields no result at all, which callers must tell
  // apart from the empty list below.
  EXPECT_FALSE(parseGarminUdsJsonData(jsonFile(dir, "only_numbers_UDSFile.json", "[1, 2]")));
  const auto none = parseGarminUdsJsonData(jsonFile(dir, "empty_UDSFile.json", "[]"));
  ASSERT_TRUE(none) << "an empty list is no data, not a refusal";
  EXPECT_TRUE(none->empty());
  // Malformed JSON comes out as an exception, not as an empty optional, so a caller has to handle
  // both.
  EXPECT_THROW(parseGarminUdsJsonData(jsonFile(dir, "broken_UDSFile.json", "{")), std::exception);
}

TEST(GarminExportParsers, SleepScoresAndTimes) {
  QTemporaryDir dir;
  const auto records = parseGarminSleepData(jsonFile(dir, "sleepData.json",
      R"([{"calendarDate": "2024-01-10", "sleepStartTimestampGMT": "2024-01-09T22:30:00.0Z", "sleepEndTimestampGMT": "2024-01-10T06:45:30.0Z",
           "sleepScores": {"overallScore": 85, "durationScore": 80, "recoveryScore": 79, "awakeningsCountScore": 60,
                           "remScore": 40, "restfulnessScore": 39, "lightScore": 120.0}},
          {"calendarDate": "2024-01-11", "sleepStartTimestampGMT": "2024-01-10T22:30:00.0", "sleepScores": {"durationScore": 80}},
          {"sleepStartTimestampGMT": "2024-01-11T22:30:00.0"}])"));
  ASSERT_TRUE(records);
  // The third night has no calendarDate and is dropped.
  ASSERT_EQ(records->size(), 2u);
  const Json& night = (*records)[0];
  // From 22:30:00 to 06:45:30 the next day is 8 h 15 min 30 s, 28800 + 930 seconds.
  EXPECT_EQ(night["durationInSeconds"], 29730);
  EXPECT_EQ(night["validation"], "AUTO");
  // The overall score of 85 isn't graded, unlike the single scores below.
  EXPECT_EQ(night["overallSleepScore"]["qualifierKey"], "UNKNOWN");
  // The scores sit on the edges of the grades: 80 is EXCELLENT, 79 and 60 are GOOD, 40 is FAIR and
  // 39 is POOR. A real of 120.0 is still EXCELLENT, and the deep score, absent from the input,
  // gives UNKNOWN.
  const char* expected[][2] = {{"totalDuration", "EXCELLENT"}, {"stress", "GOOD"}, {"awakeCount", "GOOD"},
                               {"remPercentage", "FAIR"}, {"restlessness", "POOR"}, {"lightPercentage", "EXCELLENT"},
                               {"deepPercentage", "UNKNOWN"}};
  for (const auto& [entry, qualifier] : expected) EXPECT_EQ(night["sleepScores"][entry]["qualifierKey"], qualifier) << entry;
  // Without an end time the night is kept, with a duration of 0.
  EXPECT_EQ((*records)[1]["durationInSeconds"], 0);
  EXPECT_FALSE((*records)[1].contains("sleepScores"));  // no overall score
  // An empty list is no data, not a refusal.
  const auto none = parseGarminSleepData(jsonFile(dir, "empty_sleepData.json", "[]"));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(GarminExportParsers, PowerZonesTakeTheCyclingFtpAndTheLastListOfASport) {
  QTemporaryDir dir;
  const auto zones = parseGarminPowerZones(jsonFile(dir, "powerZones.json", R"([
    {"sport": "RUNNING", "functionalThresholdPower": 280, "zone1Floor": 0, "zone2Floor": 150, "zone3Floor": 200,
     "zone4Floor": 240, "zone5Floor": 280, "zone6Floor": 320, "zone7Floor": 400},
    {"sport": "CYCLING", "functionalThresholdPower": 250.5, "zone1Floor": 0.0, "zone2Floor": 140.0, "zone3Floor": 190.0,
     "zone4Floor": 230.0, "zone5Floor": 260.0, "zone6Floor": 300.0, "zone7Floor": 380.0},
    {"sport": "SWIMMING", "functionalThresholdPower": 100.0}])"));
  ASSERT_TRUE(zones);
  // Cycling's 250.5 is cut to 250 and used although running is listed first.
  EXPECT_EQ(zones->ftp, 250);
  // Swimming has an FTP but no zone floors, so it adds no zone list.
  ASSERT_EQ(zones->zonesBySport.size(), 2u);
  EXPECT_EQ(zones->zonesBySport[1].first, QStringLiteral("cycling"));
  // Per cent of the one FTP (250, read from a real), each zone up to the next one's floor; the
  // last one up to 1.5 x its sport's FTP: running's 420 W.
  EXPECT_DOUBLE_EQ(zones->zonesBySport[0].second[6].lowerBound, 160.0);
  EXPECT_DOUBLE_EQ(zones->zonesBySport[0].second[6].upperBound, 168.0);
  // Cycling's 375.75 W lies below its 380 W floor: the settings' top of 200 % instead.
  EXPECT_DOUBLE_EQ(zones->zonesBySport[1].second[6].lowerBound, 152.0);
  EXPECT_DOUBLE_EQ(zones->zonesBySport[1].second[6].upperBound, 200.0);
  // Index 3 is zone 4: 230 / 250 is 92 %, and zone 5's floor of 260 W closes it at 104 %.
  EXPECT_DOUBLE_EQ(zones->zonesBySport[1].second[3].lowerBound, 92.0);
  EXPECT_DOUBLE_EQ(zones->zonesBySport[1].second[3].upperBound, 104.0);
  // 150 / 250 gives 60 %; measured against running's own 280 W it would be about 53.6 %.
  EXPECT_DOUBLE_EQ(zones->zonesBySport[0].second[0].upperBound, 60.0);  // running's 150 W
  EXPECT_FALSE(parseGarminHeartRateZones(jsonFile(dir, "heartRateZones.json", R"([{"zone1Floor": 100}])")));
}

TEST(GarminExportMerge, ThePrimaryWinsWhereItHoldsAValueAndTheSecondaryFillsTheRest) {
  // The empty string, the zero step count and the text "{}" all count as unset, so the secondary
  // may fill them; the goal of 9000 is a real value and stays.
  const Json primary = Json::parse(R"({"summaryId": "", "steps": 0, "stepsGoal": 9000, "startTimeOffsetInSeconds": 0,
    "timeOffsetHeartRateSamples": "{}", "activityType": "DAILY_UDS"})");
  const Json secondary = Json::parse(R"({"summaryId": "garmin_activity_2024-05-01", "steps": 8500, "stepsGoal": 1,
    "startTimeOffsetInSeconds": -18000, "timeOffsetHeartRateSamples": "[[0,58]]", "fitMetadata": {"a": 1}, "extra": true})");
  const Json merged = *mergeDailyActivityData(primary, secondary);
  EXPECT_EQ(merged["summaryId"], "garmin_activity_2024-05-01");
  EXPECT_EQ(merged["steps"], 8500);
  EXPECT_EQ(merged["stepsGoal"], 9000);
  EXPECT_EQ(merged["startTimeOffsetInSeconds"], 0);  // a negative secondary never replaces a zero
  EXPECT_EQ(merged["timeOffsetHeartRateSamples"], "[[0,58]]");
  // Neither side has this field, yet the merged record carries it as null.
  EXPECT_TRUE(merged["restingHeartRateInBeatsPerMinute"].is_null());
  // A key found only in the secondary is carried over.
  EXPECT_EQ(merged["extra"], true);
  EXPECT_FALSE(mergeDailyActivityData(std::nullopt, std::nullopt));

  // Empty strings and empty objects are unset here too, while sleepScores is merged entry by
  // entry: stress stays GOOD and only the missing remPercentage comes from the second night.
  const Json sleepA = Json::parse(R"({"validation": "", "sleepLevelsMap": {}, "overallSleepScore": {},
    "sleepScores": {"stress": {"qualifierKey": "GOOD"}}})");
  const Json sleepB = Json::parse(R"({"validation": "FIT", "sleepLevelsMap": {"0": "light"}, "overallSleepScore": {"value": 70},
    "sleepScores": {"stress": {"qualifierKey": "POOR"}, "remPercentage": {"qualifierKey": "FAIR"}}})");
  const Json sleep = *mergeSleepData(sleepA, sleepB);
  EXPECT_EQ(sleep["validation"], "FIT");
  EXPECT_EQ(sleep["sleepLevelsMap"].dump(), R"({"0":"light"})");
  EXPECT_EQ(sleep["overallSleepScore"]["value"], 70);
  EXPECT_EQ(sleep["sleepScores"]["stress"]["qualifierKey"], "GOOD");
  EXPECT_EQ(sleep["sleepScores"]["remPercentage"]["qualifierKey"], "FAIR");
}

// The FIT night's series move onto the merged start and the JSON night's readings win on a shared
// instant in its place; the others keep their order, the JSON night's own after them.
TEST(GarminExportMerge, ASeriesMovesOntoTheMergedStartAndTheJsonNightWinsOnASharedInstant) {
  const Json json = Json::parse(R"({"startTimeInSeconds": 1000, "heartRateSamples": {"1830": 70, "5000": 52}})");
  const Json fit = Json::parse(R"({"startTimeInSeconds": 2800, "heartRateSamples": {"0": 60, "30": 61, "60": 62, "note": 1},
    "sleepLevelsMap": {"0": "light", "30": "deep"}})");
  const Json night = *mergeSleepData(json, fit);
  EXPECT_EQ(night["startTimeInSeconds"], 1000);
  // The starts differ by 2800 - 1000 = 1800 s, so 0, 30 and 60 become 1800, 1830 and 1860. At 1830
  // the JSON night's 70 replaces 61, the non-numeric key "note" passes unshifted, and 5000 goes
  // last. Comparing the dump checks the order as well.
  EXPECT_EQ(night["heartRateSamples"].dump(), R"({"1800":60,"1830":70,"1860":62,"note":1,"5000":52})");
  // The shift also applies to a map that only the FIT night holds.
  EXPECT_EQ(night["sleepLevelsMap"].dump(), R"({"1800":"light","1830":"deep"})");
}

}  // namespace
}  // namespace vadavuv::integrations::garmin
