// The wellness FIT parsers of the FIT codec and the Garmin converters, on files from our
// encoder, and their road through the Garmin export run.
#include "integrations/garmin/history_file_parsing/garmin_fit_wellness_converters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "export_fixture.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "integrations/garmin/history_file_parsing/garmin_data_merger.h"
#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_fit_codec/src/parsers/monitoring_parser.h"
#include "vadavuv_fit_codec/src/parsers/sleep_parser.h"

namespace vadavuv::integrations::garmin {
namespace {

namespace fitfix = training::testing;
using fitfix::i;
using fitfix::r;

// Reads the wall time in the zone of the test process, so the expected values below hold for
// Helsinki time: 2024-03-09 23:05 is 21:05 UTC there.
std::int64_t localMs(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)).toMSecsSinceEpoch();
}

// Global message numbers of the FIT profile. The number at the head of a pair in the messages
// below is a field number; 253 is the timestamp field that FIT messages share, while the stress
// message carries its time in field 1.
constexpr std::uint16_t kSleepLevel = 275, kSleepAssessment = 346, kMonitoring = 55, kStress = 227, kDeviceInfo = 23,
                        kRecord = 20;

// Builds one night whose expected figures follow from its numbers. A level lasts until the next
// one, so the five levels give 1800 s light, 1800 s deep, 1800 s REM and 600 s awake, and the
// fifth only closes the night 6000 s after the start: from 23:05 to 00:45. Times go in as epoch
// milliseconds.
std::vector<std::uint8_t> sleepFileOn(const QDate& date, int startHour, int startMinute) {
  fitfix::FitFixture fit;
  fit.fileId({{fitfix::fid::type, i(49)}, {fitfix::fid::manufacturer, i(1)}});
  fit.message(kDeviceInfo, {{1, i(9)}, {2, i(1)}, {3, i(3990001)}, {4, i(4315)}});
  const std::int64_t start = QDateTime(date, QTime(startHour, startMinute)).toMSecsSinceEpoch();
  const int levels[] = {2, 3, 4, 1, 2};  // light, deep, rem, awake, light
  const int offsets[] = {0, 1800, 3600, 5400, 6000};
  for (int k = 0; k < 5; ++k) fit.message(kSleepLevel, {{253, i(start + offsets[k] * 1000LL)}, {0, i(levels[k])}});
  fit.message(kSleepLevel, {{0, i(3)}});  // no time: left out
  // FIT timestamps count whole seconds, so 1,499 ms comes back as second 1. The tests look for
  // this sample at key 1 of the map and at 23:05:01 in the store.
  fit.message(kMonitoring, {{253, i(start + 1499)}, {27, i(50)}});
  fit.message(kMonitoring, {{253, i(start + 600'000)}, {27, i(60)}});
  fit.message(kMonitoring, {{253, i(start - 60'000)}, {27, i(90)}});  // before the window
  // This message offers a second source of heart rate within the night. Mixed with the monitoring
  // readings it would lift the mean to about 77, so the expected 55 shows that one source is used,
  // not both.
  fit.message(kRecord, {{253, i(start + 900'000)}, {3, i(120)}});     // monitoring wins
  for (int k = 0; k < 4; ++k) {
    const int values[] = {-1, -2, -4, -5};
    fit.message(kStress, {{0, i(values[k])}, {1, i(start + (k + 1) * 60'000LL)}});
  }
  // Field 6 is the overall score, 80, and the 72 in field 9 becomes the REM qualifier. The 24.5 in
  // field 15 must not replace the stress average, which comes from the samples: (-1 - 2 - 4 - 5) /
  // 4 = -3.
  fit.message(kSleepAssessment, {{6, i(80)}, {9, i(72)}, {15, r(24.5)}});
  return fit.bytes();
}

std::vector<std::uint8_t> sleepFile(int startHour, int startMinute, int day = 9) {
  return sleepFileOn(QDate(2024, 3, day), startHour, startMinute);
}

TEST(GarminWellnessFit, ASleepFileGivesItsNightStagesSeriesScoresAndDevice) {
  const auto sleep = fit::parseSleep(sleepFile(23, 5));
  ASSERT_TRUE(sleep);
  EXPECT_EQ(sleep->id, QStringLiteral("garmin_sleep_2024-03-09_2305"));
  EXPECT_EQ(sleep->duration.count(), 6000'000);
  EXPECT_EQ(*sleep->lightSleepDuration, 1800);  // the last level adds nothing
  EXPECT_EQ(*sleep->deepSleepDuration, 1800);
  EXPECT_EQ(*sleep->remSleepDuration, 1800);
  EXPECT_EQ(*sleep->awakeDuration, 600);
  EXPECT_EQ(sleep->hrSamples.size(), 2u);
  EXPECT_EQ(sleep->hrAverage, 55);
  EXPECT_EQ(*sleep->hrMin, 50);
  EXPECT_EQ(*sleep->stressAverage, -3);
  EXPECT_EQ(*sleep->stressMin, -5);
  EXPECT_EQ(sleep->device.deviceType, QStringLiteral("unknown"));
  EXPECT_EQ(sleep->device.serialNumber, QStringLiteral("3990001"));
  EXPECT_EQ(*sleep->overallSleepScore, 80);
  // 02:35 no longer shares 23:05's id.
  EXPECT_EQ(fit::parseSleep(sleepFile(2, 35))->id, QStringLiteral("garmin_sleep_2024-03-09_0235"));

  const Json map = convertParsedSleepToMap(*sleep);
  QStringList levelKeys;
  for (auto it = map["sleepLevelsMap"].begin(); it != map["sleepLevelsMap"].end(); ++it) levelKeys << QString::fromStdString(it.key());
  EXPECT_EQ(levelKeys, QStringList({"0", "1800", "3600", "5400", "6000"}));
  EXPECT_EQ(map["sleepLevelsMap"]["3600"], "rem");
  EXPECT_EQ(map["heartRateSamples"]["1"], 50);  // 1,499 ms after the start
  EXPECT_EQ(map["overallSleepScore"]["qualifierKey"], "EXCELLENT");
  EXPECT_EQ(map["sleepScores"].dump(), R"({"remPercentage":{"qualifierKey":"GOOD"}})");
  EXPECT_EQ(map["stressAverage"], -3);
  // The file has no HRV messages, yet the key must be there with a null value: [] on a const Json
  // has no defined result for an absent key.
  EXPECT_TRUE(map["hrvSamples"].is_null());
  EXPECT_EQ(map["validation"], "FIT");
  EXPECT_EQ(map["startTimeOffsetInSeconds"], 7200);  // Helsinki in March
}

// Covers three ways to fail: a file with a file id but no sleep levels, one with a level but no
// file id, and bytes that are no FIT file. Each must come back as an empty result, not as an
// exception.
TEST(GarminWellnessFit, NotASleepFileGivesNothing) {
  fitfix::FitFixture noLevels;
  noLevels.fileId({{fitfix::fid::type, i(32)}});
  noLevels.message(kMonitoring, {{253, i(localMs(2024, 3, 9, 10, 0))}, {27, i(60)}});
  fitfix::FitFixture noFileId;
  noFileId.message(kSleepLevel, {{253, i(localMs(2024, 3, 9, 10, 0))}, {0, i(2)}});
  // Three bytes are shorter than the smallest FIT header, so a parser that read the header before
  // checking the length would run past the end.
  const std::vector<std::uint8_t> garbage{1, 2, 3};
  EXPECT_FALSE(fit::parseSleep(noLevels.bytes()));
  EXPECT_FALSE(fit::parseSleep(noFileId.bytes()));
  EXPECT_FALSE(fit::parseSleep(garbage));
  EXPECT_FALSE(fit::parseDailyActivity(garbage));
}

// Steps are counters that grow through the day, one per kind of activity, so the day takes the
// largest and not the sum: 4000 from field 3 for kind 6, not 4000 + 1500. Kind 2 is cycling, so
// its 9999 does not count as steps.
TEST(GarminWellnessFit, AMonitoringFileGivesOneDayOfLargestCountersAndHeartRate) {
  fitfix::FitFixture fit;
  fit.fileId({{fitfix::fid::type, i(32)}});
  const std::int64_t evening = localMs(2024, 3, 9, 22, 0);
  fit.message(kMonitoring, {{253, i(evening)}, {5, i(6)}, {3, i(4000)}, {27, i(60)}, {19, i(300)}, {7, i(1)}});
  // The heart rate 0 must add no sample; counted in, it would pull the mean down to 48. Field 33
  // holds 25 minutes, which come out as 1500 s; the 1500 in field 3 is a counter and has no part
  // in that.
  fit.message(kMonitoring, {{253, i(evening + 60'000)}, {5, i(1)}, {3, i(1500)}, {27, i(0)}, {33, i(25)}});
  fit.message(kMonitoring, {{253, i(evening + 120'000)}, {5, i(2)}, {3, i(9999)}, {27, i(61)}, {2, r(1234.5)}});
  // Only a 16-bit timestamp: 30 s after the last full one.
  const std::int64_t fitSeconds = (evening + 120'000 - 631065600000LL) / 1000;
  // Field 26 keeps the low 16 bits of the FIT seconds. The parser has to take the upper bits from
  // the full timestamp before it, which puts this reading at evening + 150 s. 631065600000 is the
  // FIT epoch, 31 December 1989, in Unix milliseconds.
  fit.message(kMonitoring, {{26, i((fitSeconds + 30) & 0xFFFF)}, {27, i(70)}});
  const auto day = fit::parseDailyActivity(fit.bytes());
  ASSERT_TRUE(day);
  EXPECT_EQ(day->summaryId, QStringLiteral("garmin_activity_2024-03-09"));
  EXPECT_EQ(day->steps, 4000);  // the largest counter, cycling adds none
  EXPECT_EQ(day->activeKilocalories, 300);
  EXPECT_EQ(day->bmrKilocalories, 0);  // no calories field: not -300
  EXPECT_EQ(day->moderateIntensityDurationInSeconds, 1500);
  EXPECT_DOUBLE_EQ(day->distanceInMeters, 1234.5);
  ASSERT_EQ(day->hrSamples.size(), 3u);
  EXPECT_EQ(day->hrSamples.entries().back().first.toMSecsSinceEpoch(), evening + 150'000);
  EXPECT_EQ(day->averageHeartRateInBeatsPerMinute, 64);  // (60 + 61 + 70) / 3 = 63.67
  const Json map = convertParsedDailyActivityToMap(*day);
  // The offsets are seconds from local midnight, not from the first sample: 22:00 is 79200, the
  // third message 120 s later is 79320 and the rebuilt one 79350. The value is a string that holds
  // the list, so its exact text counts.
  EXPECT_EQ(map["timeOffsetHeartRateSamples"], "[[79200,60],[79320,61],[79350,70]]");
  EXPECT_EQ(map["fitMetadata"]["activityClassSamples"].dump(), R"({"79200":1})");
  EXPECT_EQ(map["activityType"], "DAILY_FIT");
}

// Heart rates that carry only a 16-bit timestamp count in the night as they do in the day, at the
// same instants, also across the 16-bit roll-over and after a later full timestamp.
TEST(GarminWellnessFit, SleepAndMonitoringRebuildCompressedTimestampsAlike) {
  const std::int64_t start = localMs(2024, 3, 9, 23, 0);
  // The same instant in FIT seconds. With the start at 21:00 UTC its low 16 bits are 33232, so
  // they roll over 65536 - 33232 = 32304 s later, shortly before 08:00.
  const std::int64_t fitSeconds = (start - 631065600000LL) / 1000;
  // Seconds after the start of each heart rate, and whether it has only the 16-bit timestamp.
  struct Reading {
    std::int64_t after;
    bool compressed;
  };
  // Where the 16-bit seconds roll over inside the night (past the first hour).
  std::int64_t wrap = 0x10000 - (fitSeconds & 0xFFFF);
  // Moving a near roll-over on by one full cycle keeps the list below in rising order: wrap - 30
  // is then past the reading at 3660. The moved value stays below 69536, so the last reading still
  // lies before the closing level at 80000 s.
  if (wrap < 4000) wrap += 0x10000;
  // The hard step is from wrap - 30 to wrap + 30. The low bits go from 65506 to 30, and the
  // difference taken modulo 65536 is 60 s; a plain subtraction would put the reading about 18
  // hours back.
  const std::vector<Reading> readings = {{0, false},           {60, true},          {120, true},
                                         {3600, false},        {3660, true},        {wrap - 30, false},
                                         {wrap + 30, true},    {wrap + 100, false}, {wrap + 160, true}};
  fitfix::FitFixture fit;
  fit.fileId({{fitfix::fid::type, i(49)}, {fitfix::fid::manufacturer, i(1)}});
  fit.message(kSleepLevel, {{253, i(start)}, {0, i(2)}});
  // The sleep level above has a full time, but it does not serve as a base for field 26: no
  // monitoring message with a full timestamp comes before this reading, so both parsers must drop
  // it and the counts below leave it out.
  fit.message(kMonitoring, {{26, i((fitSeconds + 10) & 0xFFFF)}, {27, i(99)}});  // before any full time: none
  for (const Reading& reading : readings) {
    const std::int64_t hr = 50 + reading.after % 40;
    if (reading.compressed) fit.message(kMonitoring, {{26, i((fitSeconds + reading.after) & 0xFFFF)}, {27, i(hr)}});
    else fit.message(kMonitoring, {{253, i(start + reading.after * 1000)}, {27, i(hr)}});
  }
  // A night runs to its last level, so this one stretches it over the readings, which end before
  // 80000 s wherever the roll-over falls.
  fit.message(kSleepLevel, {{253, i(start + 80000 * 1000LL)}, {0, i(1)}});
  const auto bytes = fit.bytes();
  const auto night = fit::parseSleep(bytes);
  const auto day = fit::parseMonitoring(bytes);
  ASSERT_TRUE(night);
  ASSERT_TRUE(day);
  ASSERT_EQ(night->hrSamples.size(), readings.size());
  ASSERT_EQ(day->hrSamples.size(), readings.size());
  for (std::size_t k = 0; k < readings.size(); ++k) {
    SCOPED_TRACE(readings[k].after);
    EXPECT_EQ(night->hrSamples.entries()[k].first.toMSecsSinceEpoch(), start + readings[k].after * 1000);
    EXPECT_EQ(day->hrSamples.entries()[k].first.toMSecsSinceEpoch(), start + readings[k].after * 1000);
    EXPECT_EQ(night->hrSamples.entries()[k].second, day->hrSamples.entries()[k].second);
  }
}

class GarminWellnessImportTest : public fixtures::TrainingStorageTest {};

// Both sources describe one night: 21:05 to 22:45 GMT in the JSON is 23:05 to 00:45 local, the
// 6000 s of the FIT file. They differ in light sleep, 999 s against 1800 s, which shows whose
// summary wins, while the zero deep sleep shows what counts as a gap to fill.
TEST_F(GarminWellnessImportTest, FitSleepSamplesReachTheStoreOnTheirNightAndJsonWinsTheSummary) {
  const QString root = dir_.filePath(QStringLiteral("export/DI_CONNECT"));
  const auto bytes = sleepFile(23, 5);
  testing::writeZip(root + QStringLiteral("/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip"),
                    {{"2024-03-09_sleep.fit", QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))}});
  testing::writeFile(root + QStringLiteral("/DI-Connect-Wellness/1_sleepData.json"),
                     R"([{"calendarDate": "2024-03-09", "sleepStartTimestampGMT": "2024-03-09T21:05:00.0",
                          "sleepEndTimestampGMT": "2024-03-09T22:45:00.0", "deepSleepSeconds": 0, "lightSleepSeconds": 999}])");
  GarminHistoryImportServices services;
  services.database = db_.get();
  services.analytical = duck_.get();
  services.saveSessions = training::saveTrainingSessions(*db_, TrainingStorageTest::services());
  history::ExportImportOptions options;
  options.limits.scratchParent = dir_.filePath(QStringLiteral("scratch"));
  QDir().mkpath(options.limits.scratchParent);
  const auto report = GarminHistoryDataParseAndSave().parseAndSaveHistoryData(
      services, {GarminHistoryFileType::sleepData, GarminHistoryFileType::dailyActivity}, {}, false,
      dir_.filePath(QStringLiteral("export")), options);
  EXPECT_EQ(report.imported(QStringLiteral("sleepData")), 1);  // one night: the JSON summary and the FIT file merged
  EXPECT_EQ(count(QStringLiteral("SELECT light_sleep_duration_in_seconds FROM garmin_sleeps WHERE summary_id = 'garmin_sleep_2024-03-09'")), 999);
  // The JSON summary's zero deep sleep is filled from the FIT night.
  EXPECT_EQ(count(QStringLiteral("SELECT deep_sleep_duration_in_seconds FROM garmin_sleeps WHERE summary_id = 'garmin_sleep_2024-03-09'")), 1800);
  // Takes the earliest sample of the whole table. An empty table gives a NULL minimum and so 0,
  // which the lower bound below turns into a failure.
  const qint64 firstSample = duck_->executeWithConnection([](duck::DuckDBConnection& c) {
    const auto rows = c.query(QStringLiteral("SELECT CAST(epoch_ms(MIN(timestamp)) AS BIGINT) FROM sleep_samples"));
    return duck::toInt(rows.rows.at(0).at(0)).value_or(0);
  });
  EXPECT_GT(firstSample, localMs(2024, 3, 9, 0, 0)) << "the samples must lie on their night, not in 1970";
  EXPECT_LT(firstSample, localMs(2024, 3, 11, 0, 0));
}

// Dates cannot pair these sources: the FIT night of the ninth belongs to the summary dated the
// tenth, and a FIT file dated the tenth is there too. It takes the overlap in time, 23:05 to 00:45
// against 23:00 to 00:45, to find the right pair.
TEST_F(GarminWellnessImportTest, EachFitNightJoinsTheJsonNightItOverlapsWithItsPhasesAtTheirInstants) {
  // Two nights from 23:05. The FIT files are dated by the day a night starts, the JSON summaries
  // by the day it ends, and the first summary starts five minutes before its FIT file.
  const QString root = dir_.filePath(QStringLiteral("export/DI_CONNECT"));
  auto asBytes = [](const std::vector<std::uint8_t>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
  };
  testing::writeZip(root + QStringLiteral("/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip"),
                    {{"2024-03-09_sleep.fit", asBytes(sleepFile(23, 5, 9))}, {"2024-03-10_sleep.fit", asBytes(sleepFile(23, 5, 10))}});
  testing::writeFile(root + QStringLiteral("/DI-Connect-Wellness/1_sleepData.json"),
                     R"([{"calendarDate": "2024-03-10", "sleepStartTimestampGMT": "2024-03-09T21:00:00.0",
                          "sleepEndTimestampGMT": "2024-03-09T22:45:00.0", "lightSleepSeconds": 999},
                         {"calendarDate": "2024-03-11", "sleepStartTimestampGMT": "2024-03-10T21:05:00.0",
                          "sleepEndTimestampGMT": "2024-03-10T22:45:00.0", "lightSleepSeconds": 998}])");
  GarminHistoryImportServices services;
  services.database = db_.get();
  services.analytical = duck_.get();
  services.saveSessions = training::saveTrainingSessions(*db_, TrainingStorageTest::services());
  history::ExportImportOptions options;
  options.limits.scratchParent = dir_.filePath(QStringLiteral("scratch"));
  QDir().mkpath(options.limits.scratchParent);
  const auto report = GarminHistoryDataParseAndSave().parseAndSaveHistoryData(
      services, {GarminHistoryFileType::sleepData, GarminHistoryFileType::dailyActivity}, {}, false,
      dir_.filePath(QStringLiteral("export")), options);
  EXPECT_EQ(report.imported(QStringLiteral("sleepData")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_sleeps")), 2);  // one row per night

  using P = sleep::SleepPhase;
  for (int night : {9, 10}) {
    const QString id = QStringLiteral("garmin_sleep_2024-03-%1").arg(night + 1);
    const auto stored = sleep::getSleepByIdWithSamples(*db_, duck_.get(), id);
    ASSERT_TRUE(stored) << id.toStdString();
    EXPECT_EQ(*stored->lightSleepDuration, night == 9 ? 999 : 998);
    // Hours before noon belong to the day after the start, since h < 12 adds 1 to the day: for
    // night 9, at(23, 5) is on the ninth and at(0, 5) on the tenth.
    auto at = [night](int h, int m) { return QDateTime::fromMSecsSinceEpoch(localMs(2024, 3, night + (h < 12), h, m)); };
    // The night's own phases, each at its FIT instant.
    const sleep::Hypnogram expected{{at(23, 5), P::light}, {at(23, 35), P::deep}, {at(0, 5), P::rem},
                                    {at(0, 35), P::awake}, {at(0, 45), P::light}};
    EXPECT_EQ(stored->hypnogram, expected) << id.toStdString();
    ASSERT_FALSE(stored->hrSamples.empty()) << id.toStdString();
    EXPECT_EQ(stored->hrSamples.begin()->first, at(23, 5).addSecs(1)) << id.toStdString();  // 1.499 s: whole seconds
  }
}

// An export of many nights over several archives: FIT nights that join a JSON night, FIT nights
// alone, JSON nights alone, and one FIT file uploaded twice.
class GarminNightBatchTest : public GarminWellnessImportTest {
 protected:
  // The 120 joined nights are part of the 150 FIT nights, so 30 FIT nights stand alone and the
  // store ends with 150 + 20 = 170 rows.
  static constexpr int kFitNights = 150, kJoined = 120, kJsonAlone = 20;

  void SetUp() override {
    GarminWellnessImportTest::SetUp();
    const QString root = dir_.filePath(QStringLiteral("export/DI_CONNECT"));
    auto asBytes = [](const std::vector<std::uint8_t>& b) {
      return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    };
    const QDate first(2023, 1, 1);
    std::vector<testing::ZipEntry> part;
    int partIndex = 0;
    for (int d = 0; d < kFitNights; ++d) {
      // The FIT nights alone a day apart from the last JSON night.
      const QDate day = first.addDays(d < kJoined ? d : d + 1);
      // Start minutes run from 5 to 24, so the latest FIT night ends at 01:04 and still overlaps a
      // JSON night from 23:00 to 01:00.
      part.push_back({day.toString(Qt::ISODate) + QStringLiteral("_sleep.fit"), asBytes(sleepFileOn(day, 23, 5 + d % 20))});
      // Cuts the files into archives of 40, 40, 40 and 31. The last one also holds the copy of
      // night 3, built with that night's date and its minute 5 + 3, so it repeats a file of the
      // first archive and turns up far from it.
      if (part.size() == 40 || d + 1 == kFitNights) {
        if (d + 1 == kFitNights)
          part.push_back({QStringLiteral("2023-01-04_sleep_copy.fit"), asBytes(sleepFileOn(first.addDays(3), 23, 8))});
        testing::writeZip(root + QStringLiteral("/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part%1.zip").arg(++partIndex), part);
        part.clear();
      }
    }
    QByteArray json = "[";
    // Light sleep is 900 + d, a figure of its own for each night, so a wrong pairing shows in the
    // rows: night 3 must read 903. The nights standing alone begin 520 days after the first, in
    // June 2024.
    for (int d = 0; d < kJoined + kJsonAlone; ++d) {
      // The first nights end the day after their FIT file starts; the last stand alone a year later.
      const QDate start = d < kJoined ? first.addDays(d) : first.addDays(400 + d);
      const QByteArray end = start.addDays(1).toString(Qt::ISODate).toUtf8();
      // Local times are turned to UTC per date, so the hour follows summer time: 23:00 is 21:00
      // UTC in January and 20:00 in April, and the overlap with the FIT nights holds.
      const QByteArray utc = QDateTime(start, QTime(23, 0)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.0")).toUtf8();
      const QByteArray utcEnd = QDateTime(start.addDays(1), QTime(1, 0)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.0")).toUtf8();
      json += QByteArray(d ? "," : "") + "{\"calendarDate\": \"" + end + "\", \"sleepStartTimestampGMT\": \"" + utc +
              "\", \"sleepEndTimestampGMT\": \"" + utcEnd + "\", \"lightSleepSeconds\": " + QByteArray::number(900 + d) + "}";
    }
    testing::writeFile(root + QStringLiteral("/DI-Connect-Wellness/1_sleepData.json"), json + "]");
  }

  // Runs the same export into whichever stores are passed in, so batch size, piece size and
  // cancelling are what differs between two calls. The cancel flag is handed on as a pointer and
  // must live until the call returns. No session saver is set, as the run covers sleep and daily
  // activity alone.
  history::ExportImportReport import(db::VadavuvDatabase& database, duck::DuckDBService& analytical, std::size_t perBatch,
                                     const history::ExportImportProgressCallback& onProgress = {},
                                     std::size_t filesPerPiece = history::kDayFilesPerPiece,
                                     const std::atomic<bool>* cancel = nullptr) {
    GarminHistoryImportServices services;
    services.database = &database;
    services.analytical = &analytical;
    history::ExportImportOptions options;
    options.nightsPerBatch = perBatch;
    options.dayFilesPerPiece = filesPerPiece;
    options.cancel = cancel;
    options.limits.scratchParent = dir_.filePath(QStringLiteral("scratch"));
    QDir().mkpath(options.limits.scratchParent);
    return GarminHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, {GarminHistoryFileType::sleepData, GarminHistoryFileType::dailyActivity}, onProgress, false,
        dir_.filePath(QStringLiteral("export")), options);
  }

  static QStringList rowsOf(db::VadavuvDatabase& database) {
    QStringList rows;
    for (const auto& row : database.select(QStringLiteral("SELECT * FROM garmin_sleeps ORDER BY summary_id"))) {
      QStringList cells;
      for (const auto& v : row.values()) cells << db::sqlValueToString(v);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  static int alreadyStored(const history::ExportImportReport& report) {
    for (const auto& [kind, counts] : report.kinds) {
      if (kind == QLatin1String("sleepData")) return counts.alreadyStored;
    }
    return -1;
  }
  static QStringList idsOf(db::VadavuvDatabase& database) {
    QStringList ids;
    for (const auto& row : database.select(QStringLiteral("SELECT summary_id FROM garmin_sleeps ORDER BY summary_id")))
      ids << db::sqlValueToString(row.values().front());
    return ids;
  }
};

TEST_F(GarminNightBatchTest, NightsSavedInBatchesWhileFilesAreReadEqualThoseSavedAllAtTheEnd) {
  // Every night held until the end, in a store of its own.
  QTemporaryDir whole;
  db::VadavuvDatabase wholeDb(whole.filePath(QStringLiteral("vadavuv.sqlite")));
  duck::DuckDBService wholeDuck(whole.path(), QStringLiteral("whole.duckdb"));
  wholeDuck.initialize();
  const auto atOnce = import(wholeDb, wholeDuck, 1'000'000);

  // Batches of 8, saved as the files stream: nights are stored before the last file is read.
  qint64 storedWhileReading = 0;
  const auto batched = import(*db_, *duck_, 8, [&](const history::ExportImportProgress& p) {
    if (p.statusText.startsWith(QLatin1String("Processing files")) && p.done == p.total - 1)
      storedWhileReading = count(QStringLiteral("SELECT COUNT(*) FROM garmin_sleeps"));
  });
  // Up to two batches of 8 may still be open at that moment, hence 150 - 16 = 134.
  EXPECT_GE(storedWhileReading, kFitNights - 16) << "the FIT nights wait for the end instead of being saved in batches";

  // One row a night: the joined ones, the FIT ones alone, the JSON ones alone; the file seen
  // twice counts once.
  const int nightsTotal = kFitNights + kJsonAlone;
  for (const auto* report : {&atOnce, &batched}) {
    EXPECT_EQ(report->imported(QStringLiteral("sleepData")), nightsTotal);
    EXPECT_EQ(alreadyStored(*report), 0);
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_sleeps")), nightsTotal);
  EXPECT_EQ(rowsOf(*db_), rowsOf(wholeDb));
  const QStringList ids = idsOf(*db_);
  ASSERT_EQ(ids, idsOf(wholeDb));
  for (const QString& id : ids) {
    const auto a = sleep::getSleepByIdWithSamples(*db_, duck_.get(), id);
    const auto b = sleep::getSleepByIdWithSamples(wholeDb, &wholeDuck, id);
    ASSERT_TRUE(a && b) << id.toStdString();
    EXPECT_EQ(*a, *b) << id.toStdString();
    // A night without phases is allowed when its id holds 2024: those are the nights with a JSON
    // summary alone. The FIT nights lie in 2023.
    EXPECT_FALSE(a->hypnogram.empty() && !id.contains(QLatin1String("2024"))) << id.toStdString();
  }
  // A FIT night joins the JSON night it overlaps, under the JSON night's date.
  const auto joined = sleep::getSleepByIdWithSamples(*db_, duck_.get(), QStringLiteral("garmin_sleep_2023-01-05"));
  ASSERT_TRUE(joined);
  // Night 3: the summary gives 903 s of light sleep, the FIT file the phases, whose first one
  // starts at 23:08 and not at the 23:00 of the summary.
  EXPECT_EQ(*joined->lightSleepDuration, 903);
  ASSERT_FALSE(joined->hypnogram.empty());
  EXPECT_EQ(joined->hypnogram.begin()->first, QDateTime(QDate(2023, 1, 4), QTime(23, 8)));

  // Again: nothing changes and every night reads as stored.
  const QStringList before = rowsOf(*db_);
  const auto again = import(*db_, *duck_, 8);
  EXPECT_EQ(again.imported(QStringLiteral("sleepData")), 0);
  EXPECT_EQ(alreadyStored(again), nightsTotal);
  EXPECT_EQ(rowsOf(*db_), before);
  wholeDuck.close();
  wholeDb.close();
}

// A worker takes a day's files in pieces: the nights stored and the report are those of files
// handed over one by one. An import cancelled in the middle stores every night it stores whole,
// and the import run again completes it to the same rows; a third run changes nothing.
TEST_F(GarminNightBatchTest, FilesParsedInPiecesStoreWhatFilesOneByOneStoreAlsoAfterACancel) {
  QTemporaryDir byOne;
  db::VadavuvDatabase byOneDb(byOne.filePath(QStringLiteral("vadavuv.sqlite")));
  duck::DuckDBService byOneDuck(byOne.path(), QStringLiteral("one.duckdb"));
  byOneDuck.initialize();
  const auto single = import(byOneDb, byOneDuck, 8, {}, 1);

  std::atomic<bool> cancel{false};
  const auto cancelled = import(*db_, *duck_, 8, [&](const history::ExportImportProgress& p) {
    // The flag is raised from inside the run, so the place of the stop is fixed: the 60 files done
    // by then count and no later one does.
    if (p.statusText.startsWith(QLatin1String("Processing files")) && p.done == 60) cancel = true;
  }, history::kDayFilesPerPiece, &cancel);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.filesDone, 60);
  const QStringList partIds = idsOf(*db_);
  EXPECT_FALSE(partIds.isEmpty());
  EXPECT_LT(partIds.size(), idsOf(byOneDb).size());
  // A night in the cut store must have an id of the finished one and the same content. A FIT night
  // saved under its own date, before the summary it belongs to was seen, would fail here.
  for (const QString& id : partIds) {
    const auto a = sleep::getSleepByIdWithSamples(*db_, duck_.get(), id);
    const auto b = sleep::getSleepByIdWithSamples(byOneDb, &byOneDuck, id);
    ASSERT_TRUE(a && b) << id.toStdString();
    EXPECT_EQ(*a, *b) << "a night stored in part: " << id.toStdString();
  }

  const auto completed = import(*db_, *duck_, 8);
  // Nights kept from the cancelled run read as stored and the rest as imported; the split may
  // vary, the sum is 170.
  EXPECT_EQ(completed.imported(QStringLiteral("sleepData")) + alreadyStored(completed), kFitNights + kJsonAlone);
  const QStringList ids = idsOf(*db_);
  ASSERT_EQ(ids, idsOf(byOneDb));
  EXPECT_EQ(rowsOf(*db_), rowsOf(byOneDb));
  for (const QString& id : ids) {
    const auto a = sleep::getSleepByIdWithSamples(*db_, duck_.get(), id);
    const auto b = sleep::getSleepByIdWithSamples(byOneDb, &byOneDuck, id);
    ASSERT_TRUE(a && b) << id.toStdString();
    EXPECT_EQ(*a, *b) << id.toStdString();
  }

  // In a fresh store the pieces give the very report of files one by one.
  QTemporaryDir fresh;
  db::VadavuvDatabase freshDb(fresh.filePath(QStringLiteral("vadavuv.sqlite")));
  duck::DuckDBService freshDuck(fresh.path(), QStringLiteral("fresh.duckdb"));
  freshDuck.initialize();
  const auto inPieces = import(freshDb, freshDuck, 8);
  EXPECT_EQ(inPieces.summaryText(), single.summaryText());
  EXPECT_EQ(rowsOf(freshDb), rowsOf(byOneDb));

  const QStringList before = rowsOf(*db_);
  const auto again = import(*db_, *duck_, 8);
  EXPECT_EQ(again.imported(QStringLiteral("sleepData")), 0);
  EXPECT_EQ(rowsOf(*db_), before);
  for (auto* duck : {&byOneDuck, &freshDuck}) duck->close();
  byOneDb.close();
  freshDb.close();
}

}  // namespace
}  // namespace vadavuv::integrations::garmin
