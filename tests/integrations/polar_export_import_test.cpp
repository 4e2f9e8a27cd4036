/*
 * Checks the import of a Polar data export, first the parsers by themselves and then whole runs
 * from a zip or a folder into the stores. A run sorts files by name into kinds, parses them, saves
 * sessions and days in groups, and returns a report with imported, already stored and refused
 * counts per kind. Sleep nights draw on heart rate, recovery and score files as well as their own.
 * Relational rows go to one database and sample series to an analytical store, so many tests
 * compare both before and after a run. A rerun of the same export must change neither, and the
 * scratch folder must be empty afterwards.
 */
#include "integrations/polar/history_file_parsing/polar_history_data_parse_and_save.h"

#include <gtest/gtest.h>

#include "integrations/screens/historical_import_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <numeric>

#include "export_fixture.h"
#include "export_generator.h"
#include "features/training/data/save_session.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/hr/hr_samples.h"
#include "data/duckdb/met/met_samples.h"
#include "data/duckdb/sleep/sleep_samples.h"
#include "data/duckdb/steps/step_samples.h"
#include "integrations/polar/history_file_parsing/polar_history_day_parsers.h"
#include "integrations/polar/history_file_parsing/polar_history_nightly_recovery_parser.h"
#include "integrations/polar/history_file_parsing/polar_history_sleep_data_parser.h"
#include "integrations/polar/history_file_parsing/polar_history_training_data_parser.h"
#include "support/failing_sample_store.h"
#include "support/local_time.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations::polar {
namespace {

using history::ExportImportReport;

// Lower case matters here: the id is picked out of a file name in this form, while the same shape
// in upper case is left as part of the name.
const char* kSessionId = "0a1b2c3d-0000-4000-8000-00000000abcd";

// One hour of training with a single recorded lap of 30 minutes and 5100 m, so that the parser has
// to make the closing lap itself. Heart rates lie 15 minutes apart, which puts the five values at
// 0, 15, 30, 45 and 60 minutes, and the two speeds lie 30 minutes apart. The start and stop are
// used for the session and for its exercise alike, so the two agree whatever times a caller
// passes.
QByteArray sessionJson(const char* start = "2024-05-01T10:00:00", const char* stop = "2024-05-01T11:00:00",
                       const char* heartRates = "120, 130, 0, 150, 160") {
  return QStringLiteral(R"({"startTime": "%1", "stopTime": "%2", "durationMillis": 3600000, "distanceMeters": 10000,
    "calories": 650.7, "hrAvg": 141.9, "deviceId": "A1B2", "timezoneOffsetMinutes": 180,
    "loadInformation": {"cardioLoad": 80.5, "muscleLoad": -1, "perceivedLoad": 12},
    "exercises": [{"startTime": "%1", "stopTime": "%2", "distanceMeters": 10000, "sport": {"id": 27},
      "autoLaps": [{"durationMillis": 1800000, "distanceMeters": 5100}],
      "samples": {"samples": [{"type": "HEART_RATE", "intervalMillis": 900000, "values": [%3]},
                             {"type": "SPEED", "intervalMillis": 1800000, "values": [20.0, 30.0]}]}}]})")
      .arg(QLatin1String(start), QLatin1String(stop), QLatin1String(heartRates))
      .toUtf8();
}

// Two of the four samples are valid. The zero and the one before the day's start are dropped,
// which leaves 50 and 70: the mean of 60 and the minimum of 50 that the zip test expects in the
// day's summary.
const char* kHeartRate = R"({"deviceDays": [{"date": "2024-05-01", "samples": [
  {"heartRate": 50, "secondsFromDayStart": 3600}, {"heartRate": 0, "secondsFromDayStart": 3660},
  {"heartRate": 70, "secondsFromDayStart": 7200}, {"heartRate": 61, "secondsFromDayStart": -1}]}]})";

// The values probe the parser's choices: a level given twice, two spellings that both count as
// moderate, a duration with a fraction, a daily MET figure of 0 beside usable samples, a MET value
// under 1 and a step sample of 0. Other helpers replace the date and the text 8000 in this
// document, so both must stay as they are written.
const char* kActivity = R"({"date": "2024-05-01", "summary": {"stepCount": 8000, "calories": 2400,
  "stepsDistance": 5.4321, "dailyMetMinutes": 0, "activityLevels": [
    {"level": "LIGHT", "duration": "PT10M"}, {"level": "LIGHT", "duration": "PT20M"},
    {"level": "CONTINUOS_MODERATE", "duration": "PT10M"}, {"level": "INTERMITTENT_MODERATE", "duration": "PT5M"},
    {"level": "SEDENTARY", "duration": "PT59.9S"}]},
  "samples": {"mets": [{"localTime": "08:15:30.500", "value": 1.0}, {"localTime": "08:16:00", "value": 3.0},
                       {"localTime": "08:17:00", "value": 0.875}],
              "steps": [{"localTime": "08:15:00", "value": 12}, {"localTime": "08:16:00", "value": 0}]}})";

TEST(PolarExportFiles, KindsIdsAndNumbersFollowTheNames) {
  struct Case {
    const char* name;
    PolarHistoryFileType kind;
  };
  // Matching respects case, hence the unknown "Activity-". Markers may sit inside the name, and
  // where one name holds both sleep_result and sleep_score the sleep result wins.
  const Case cases[] = {{"activity-2023-05-17-abc.json", PolarHistoryFileType::activity},
                        {"Activity-2023-05-17.json", PolarHistoryFileType::unknown},
                        {"ppi-samples-1.json", PolarHistoryFileType::ppiSamples},
                        {"x_sleep_result_sleep_score.json", PolarHistoryFileType::sleepResult},
                        {"247ohr_2024.json", PolarHistoryFileType::hr247},
                        {"training-session-2024-01-01-x.json", PolarHistoryFileType::trainingSession}};
  for (const Case& c : cases) EXPECT_EQ(getFileType(QString::fromLatin1(c.name)), c.kind) << c.name;
  // The folder, the file extension and the text before the id are all cut away. Where no
  // lower-case id is found, as in the next two checks, the whole name without its extension serves
  // as the id.
  EXPECT_EQ(extractIdFromFilePath(QStringLiteral("/x/training-session-2023-05-17-%1.json").arg(QLatin1String(kSessionId))),
            QLatin1String(kSessionId));
  EXPECT_EQ(extractIdFromFilePath(QStringLiteral("training-session-2023-05-17-0A1B2C3D-0000-4000-8000-00000000ABCD.json")),
            QStringLiteral("training-session-2023-05-17-0A1B2C3D-0000-4000-8000-00000000ABCD"));
  EXPECT_EQ(extractIdFromFilePath(QStringLiteral("training-session-2023-05-17.json")), QStringLiteral("training-session-2023-05-17"));
  // Text is read with a decimal point, and a number is taken as it is. A decimal comma, an object
  // and the text NaN all give 0, so a caller cannot tell an unreadable value from a real zero.
  const Json values[] = {Json("12.5"), Json("12,5"), Json(7), Json::object(), Json("NaN")};
  const double expected[] = {12.5, 0.0, 7.0, 0.0, 0.0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(parseNumeric(&values[k]), expected[k]) << values[k].dump();
}

TEST(PolarExportParsers, DailyActivityLevelsSamplesAndEmptyDays) {
  const auto day = parseActivity(Json::parse(kActivity));
  ASSERT_TRUE(day);
  // The two LIGHT entries are not added up: the later one stands, 20 minutes or 1200 s. The two
  // moderate levels are different names and do add up below, 10 + 5 minutes or 900 s.
  EXPECT_EQ(day->lowActivityTime, 1200);
  EXPECT_EQ(day->mediumActivityTime, 900);
  // The fraction of a second is cut, not rounded: 59.9 s gives 59.
  EXPECT_EQ(day->sedentaryTime, 59);
  // Low and medium activity together, in seconds like its two parts: 1200 + 900 = 2100.
  EXPECT_EQ(day->activeTimeMinutes, 2100);
  // The export counts this distance in kilometres: 5.4321 km is 5432 whole metres.
  EXPECT_EQ(day->equivalentWalkingDistanceMeters, 5432);
  // The summary's figure is 0, so the mean comes from the samples. The 0.875 is left out first:
  // (1.0 + 3.0) / 2 = 2.0, where all three would give 1.625.
  EXPECT_DOUBLE_EQ(day->averageMetMinutes, 2.0);
  ASSERT_EQ(day->metSamples.size(), 2u);
  // Sample times are cut to the whole second, from 08:15:30.500 to 08:15:30.
  EXPECT_EQ(day->metSamples[0].first, QDateTime(QDate(2024, 5, 1), QTime(8, 15, 30)));
  ASSERT_EQ(day->stepSamples.size(), 1u);
  // A day on which the watch was not worn or recorded just sleep yields no activity at all, so no
  // empty row is stored for it.
  EXPECT_FALSE(parseActivity(Json::parse(
      R"({"date": "2024-05-02", "summary": {"activityLevels": [{"level": "NON_WEAR", "duration": "PT8H"}, {"level": "SLEEP", "duration": "PT16H"}]}})")));
  // A whole number written as a real reads as the number; a fraction where a count belongs is a fault.
  EXPECT_EQ(parseActivity(Json::parse(R"({"date": "2024-05-02", "summary": {"stepCount": 1234.0}})"))->steps, 1234);
  EXPECT_THROW(parseActivity(Json::parse(R"({"date": "2024-05-02", "summary": {"stepCount": 1234.5}})")), std::invalid_argument);
}

TEST(PolarExportParsers, HeartRateDaysKeepValidSamplesAtElapsedSeconds) {
  const auto days = parseHrData(Json::parse(kHeartRate));
  ASSERT_EQ(days.size(), 1u);
  ASSERT_EQ(days[0].data.size(), 2u);
  // Seconds count from local midnight, so 3600 is 01:00. The zero heart rate and the negative
  // offset are the two samples that are gone.
  EXPECT_EQ(days[0].data[0].first, QDateTime(QDate(2024, 5, 1), QTime(1, 0)).toMSecsSinceEpoch());
  EXPECT_TRUE(parseHrData(Json::parse("{}")).empty());
  // An object without days is an empty export, but a list at the top is not this kind of file and
  // is a fault.
  EXPECT_THROW(parseHrData(Json::parse("[]")), std::invalid_argument);
  // 72.0 is read as 72; an unreadable day is left out and named, and the file's other days are kept.
  std::vector<history::Refusal> refused;
  // The two empty options leave the date range open. With a list to put refusals in, a bad day is
  // recorded there and the reading goes on.
  const auto mixed = parseHrData(Json::parse(R"({"deviceDays": [
      {"date": "2024-05-01", "samples": [{"heartRate": 72.0, "secondsFromDayStart": 1}]},
      {"date": "2024-05-02", "samples": [{"heartRate": 72.5, "secondsFromDayStart": 1}]},
      "not a day",
      {"date": "someday", "samples": [{"heartRate": 60, "secondsFromDayStart": 1}]},
      {"date": "2024-05-03", "samples": [{"heartRate": 64, "secondsFromDayStart": 2}, 7]},
      {"date": "2024-05-04", "samples": [{"heartRate": 66, "secondsFromDayStart": 3}]}]})"),
                                 std::nullopt, std::nullopt, &refused);
  // The first and the last day are kept. 3 May is refused as a whole although its first sample is
  // fine, so a day is stored complete or not at all.
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(mixed[0].data[0].second, 72);
  EXPECT_EQ(mixed[1].date.date(), QDate(2024, 5, 4));
  ASSERT_EQ(refused.size(), 4u);
  EXPECT_EQ(refused[0].file, QStringLiteral("2024-05-02"));
  // An entry without a date to show is named by its position, counted from 1.
  EXPECT_EQ(refused[1].file, QStringLiteral("day 3"));
  EXPECT_EQ(refused[2].file, QStringLiteral("someday"));
  EXPECT_EQ(refused[3].file, QStringLiteral("2024-05-03"));
  EXPECT_FALSE(refused[0].reason.isEmpty());
  // Clocks move forward at 03:00 in Helsinki on 2024-03-31: 10800 s after midnight is 04:00.
  const auto dst = parseHrData(Json::parse(R"({"deviceDays": [{"date": "2024-03-31", "samples": [{"heartRate": 60, "secondsFromDayStart": 10800}]}]})"));
  // The offset is elapsed time, not a clock reading; adding it to the clock would give 03:00, an
  // hour that does not exist on this day.
  EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(dst[0].data[0].first).time(), QTime(4, 0));
}

TEST(PolarExportParsers, TrainingSessionLapsSamplesAndLoads) {
  // The session's id comes from the file name, as the JSON holds none. The tests with stored
  // sessions rely on it to recognise the same session in a later run.
  const auto session = PolarHistoryTrainingDataParser::parseTrainingSessionFile(
      Json::parse(sessionJson()), QStringLiteral("training-session-2024-05-01-%1.json").arg(QLatin1String(kSessionId)));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->id, QLatin1String(kSessionId));
  EXPECT_EQ(session->type, QStringLiteral("cycling"));  // sport id 27: road_biking
  // Calories and average heart rate are cut to whole numbers: 650.7 gives 650, and 141.9 gives 141
  // where rounding would give 142.
  EXPECT_EQ(session->caloriesTotal, 650);
  EXPECT_EQ(session->hrAverage, 141);
  // A load of -1 in the file means that there is none, so the value stays unset and is not stored
  // as a negative load.
  EXPECT_FALSE(session->polarMuscleLoad.has_value());
  EXPECT_DOUBLE_EQ(*session->polarCardioLoad, 80.5);
  ASSERT_EQ(session->sessions.size(), 1u);
  const auto& laps = session->sessions[0].laps;
  ASSERT_EQ(laps.size(), 2u);  // the recorded half and a closing lap
  EXPECT_EQ(laps[1].id, QStringLiteral("%1_0_1").arg(QLatin1String(kSessionId)));
  // The closing lap takes what the recorded laps leave of the exercise: 10000 - 5100 = 4900 m,
  // over the second half hour.
  EXPECT_DOUBLE_EQ(laps[1].totalDistance, 4900.0);
  EXPECT_EQ(laps[0].hrSamples.size(), 2u);  // 10:00 and 10:15; 10:30 begins lap 1
  EXPECT_EQ(laps[1].hrSamples.size(), 2u);  // 10:30 (0) and 10:45; 11:00 is the stop
  EXPECT_EQ(laps[1].hrAverage, 150);        // recalculated over the values above 0
  // Pace is in minutes per kilometre. The 30 km/h sample lies at 30 minutes and so belongs to this
  // lap: 60 / 30 = 2.
  EXPECT_DOUBLE_EQ(laps[1].paceAverage, 2.0);
  // A lap keeps its speeds in m/s, as a FIT file's laps do: the 30 km/h sample reads 30 / 3.6.
  EXPECT_DOUBLE_EQ(laps[1].speedMax, 30.0 / 3.6);
  EXPECT_DOUBLE_EQ(laps[1].speedAvg, 30.0 / 3.6);
  // Outside the chosen range: nothing.
  EXPECT_FALSE(PolarHistoryTrainingDataParser::parseTrainingSessionFile(
      Json::parse(sessionJson()), QStringLiteral("a.json"), QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 1))));
  // A session without exercises is an error, unlike one outside the range, which gives an empty
  // result. An import reports the first as refused and passes over the second.
  EXPECT_THROW(PolarHistoryTrainingDataParser::parseTrainingSessionFile(Json::parse(R"({"startTime": "2024-05-01T10:00:00", "stopTime": "2024-05-01T11:00:00", "exercises": []})"),
                                                                         QStringLiteral("a.json")),
               std::invalid_argument);
}

// A night from 23:00 to 07:00; the hypnogram's changes at 0 s, 95 s and 100 s.
QByteArray sleepNight(const char* night, const char* start, const char* end, const char* extraEvaluation = "") {
  // The extra text is put straight after the interruptions inside the evaluation, so it has to
  // begin with its own comma. The time asleep (7 h 30 min) is shorter than the span (8 h), which
  // lets a test tell which of the two became the night's duration.
  return QStringLiteral(R"({"night": "%1", "evaluation": {"sleepType": "SLEEP", "sleepSpan": "PT8H",
      "asleepDuration": "PT7H30M", "analysis": {"continuityIndex": 3.5, "continuityClass": 3.0},
      "interruptions": {"totalDuration": "PT30M"}%4},
    "sleepResult": {"hypnogram": {"sleepStart": "%2", "sleepEnd": "%3", "rating": "SLEPT_NORMALLY",
      "sleepStateChanges": [{"offsetFromStart": "PT0S", "state": "NONREM2"}, {"offsetFromStart": "PT95S", "state": "REM"},
                            {"offsetFromStart": "PT100S", "state": "WAKE"}]},
      "sleepCycles": {"cycles": {"sleepCycleModels": [1, 2, 3]}}}})")
      .arg(QLatin1String(night), QLatin1String(start), QLatin1String(end), QLatin1String(extraEvaluation))
      .toUtf8();
}

TEST(PolarExportParsers, NightlyRecoverySummariesSeriesAndTheirFigures) {
  // Summaries are filed by their night, series by the day on which they start. Of the six entries
  // the first gives a summary, the third and fourth give a series each, the second and fifth are
  // refused for text where a number belongs, and the last has no samples and leaves nothing
  // behind.
  const auto maps = parseNightlyRecovery(Json::parse(R"([
    {"night": "2024-03-04", "ansStatus": 3, "meanNightlyRecoveryRmssd": 0},
    {"night": "2024-03-05", "recoveryIndicator": "high"},
    {"hrvData": [{"startTime": "2024-03-04T23:50:00", "samples": [0, 20, 40]}]},
    {"hrvData": [{"startTime": "2024-03-06T01:00:00", "samples": [20.5, 21]}],
     "breathingRateData": [{"startTime": "2024-03-07T01:00:00", "samples": [14, 15]}]},
    {"hrvData": [{"startTime": "2024-03-08T01:00:00", "samples": [20, "x"]}]},
    {"hrvData": [{"startTime": "2024-03-09T01:00:00", "samples": []}]}])"),
                                         QDateTime(QDate(2024, 3, 4), QTime(0, 0)));
  ASSERT_EQ(maps.recoveryDataPoints.size(), 1u);
  EXPECT_EQ(maps.recoveryDataPoints.at(QDate(2024, 3, 4)).ansStatus, 3.0);
  ASSERT_EQ(maps.refused.size(), 2u);  // the text indicator and the text sample
  EXPECT_EQ(maps.refused[0].file, QStringLiteral("2024-03-05"));
  ASSERT_EQ(maps.recoverySamples.size(), 2u);
  const auto& first = maps.recoverySamples.at(QDate(2024, 3, 4));
  // HRV samples lie 301 s apart, breathing samples 300 s. Giving both one spacing would shift the
  // times of a whole night's series.
  EXPECT_EQ(first.hrvSamples[1].first - first.hrvSamples[0].first, 301000);
  // The zero counts in the mean but not in the minimum: (0 + 20 + 40) / 3 = 20, while the lowest
  // value above 0 is also 20.
  EXPECT_EQ(first.hrvAvg(), 20);
  EXPECT_EQ(first.hrvMin(), 20);
  EXPECT_EQ(first.hrvMax(), 40);
  const auto& both = maps.recoverySamples.at(QDate(2024, 3, 7));  // stored once, under the breathing day
  // The mean is rounded: (20.5 + 21) / 2 = 20.75 gives 21.
  EXPECT_EQ(both.hrvAvg(), 21);
  EXPECT_EQ(both.breathingSamples[1].first - both.breathingSamples[0].first, 300000);
  // Here an object at the top reads as empty, whereas the sleep parser refuses one.
  EXPECT_TRUE(parseNightlyRecovery(Json::object()).recoverySamples.empty());
}

// The night's heart rate is taken from the whole night, on purpose: samples after 23:59:59 of the
// start's day count too (00:30 and 03:00 here), each as the minute from its time.
TEST(PolarExportParsers, SleepNightsHypnogramHeartRateOfTheWholeNightPastMidnightAndRefusedNights) {
  PolarHeartRateByDay heartRate;
  // Clock times of a day in May as epoch milliseconds in the machine's zone, the form in which the
  // series keep their instants.
  const auto at = [](int day, int h, int m) { return QDateTime(QDate(2024, 5, day), QTime(h, m)).toMSecsSinceEpoch(); };
  // The samples sit around both edges of the night. A sample covers the minute from its time, so
  // the one at 22:59:30 reaches past 23:00 and belongs to the night, the one at 22:58 has ended by
  // then, and the one at 07:00 begins just as the sleep ends.
  heartRate[QDate(2024, 5, 1)] = {{at(1, 22, 58), 90}, {at(1, 22, 59) + 30000, 0}, {at(1, 23, 30), 55}};
  heartRate[QDate(2024, 5, 2)] = {{at(2, 0, 30), 62}, {at(2, 3, 0), 310}, {at(2, 7, 0), 99}};
  std::map<QDate, PolarNightlyRecoveryDataPoint> recovery{{QDate(2024, 5, 1), {QDate(2024, 5, 1).startOfDay(), 2.5, 4, 0}}};
  std::map<QDate, PolarNightlyRecoverySampleDataPoint> samples;
  // Both samples lie at midday, outside the sleep. They show the fallback: when no HRV sample
  // falls in the night, those filed under the day on which it starts are taken.
  samples[QDate(2024, 5, 1)].hrvSamples = {{at(1, 12, 0), 30.0}, {at(1, 13, 0), 50.0}};  // none inside: the start's day
  PolarSleepScores scores{{QStringLiteral("2024-05-01"), Json::parse(R"({"night": "2024-05-01", "sleepScoreResult": {"sleepScore": 81.5, "remScore": 70}})")}};
  // The context holds pointers to the maps above, which therefore have to live as long as the
  // parsing. The range has no start and ends at noon on 1 May.
  const PolarSleepContext context{std::nullopt, QDateTime(QDate(2024, 5, 1), QTime(12, 0)), &heartRate, &recovery, &samples, &scores};
  const QByteArray file = "[" + sleepNight("2024-05-01", "2024-05-01T23:00:00", "2024-05-02T07:00:00") + "," +
                          sleepNight("2024-04-30", "2024-04-30T23:00:00", "2024-05-01T07:00:00", R"(, "phaseDurations": {"rem": "PT1H"})") +
                          "," + sleepNight("2024-05-02", "2024-05-02T23:00:00", "2024-05-03T07:00:00") + "]";
  const auto parsed = PolarHistorySleepDataParser::parseSleepEntries(Json::parse(file.toStdString()), context);
  // The night of 1 May is kept although its sleep begins at 23:00, after the end of the range; so
  // the sleep's start is not what the range is held against.
  ASSERT_EQ(parsed.nights.size(), 1u);  // 2024-05-02 lies after the range
  ASSERT_EQ(parsed.refused.size(), 1u);
  EXPECT_EQ(parsed.refused[0].file, QStringLiteral("2024-04-30"));  // its phase durations lack "wake"
  const sleep::Sleep& night = parsed.nights[0];
  EXPECT_EQ(night.id, QStringLiteral("polar_2024-05-01"));
  // The time asleep, 7.5 * 3600 = 27000 s, not the span of 8 hours.
  EXPECT_EQ(night.duration, 27000);
  const QDateTime start(QDate(2024, 5, 1), QTime(23, 0));
  // The states are filled in steps of 30 s and the changes themselves are added: 0, 30, 60, 90, 95
  // and 100 s make six points.
  ASSERT_EQ(night.hypnogram.size(), 6u);
  EXPECT_EQ(night.hypnogram.at(start.addSecs(90)), sleep::SleepPhase::light);
  EXPECT_EQ(night.hypnogram.at(start.addSecs(95)), sleep::SleepPhase::rem);
  // A phase lasts until the next change: light sleep from 0 to 95 s and REM from 95 to 100 s. The
  // last state has no next change and counts as one step of 30 s.
  EXPECT_EQ(*night.lightSleepDuration, 95);
  EXPECT_EQ(*night.remDuration, 5);
  EXPECT_EQ(*night.awakeDuration, 30);
  // 22:59:30 (0), 23:30, 00:30 and 03:00 overlap the sleep; 22:58 and 07:00 do not.
  EXPECT_EQ(night.hrSamples.size(), 4u);
  // The zero is kept in the series but not in the figures: (55 + 62 + 310) / 3 = 142.3, cut or
  // rounded to 142. With the zero the mean would be near 107 and the minimum 0.
  EXPECT_EQ(night.hrAvg, 142);
  EXPECT_EQ(night.hrMax, 310);
  EXPECT_EQ(*night.hrMin, 55);
  EXPECT_EQ(night.hrvAvg, 40);  // the summary's 0 gives way to the samples' mean
  EXPECT_EQ(night.hrvSamples.size(), 2u);
  // The score is rounded, 81.5 to 82, unlike the calories and heart rates of a session, which are
  // cut.
  EXPECT_EQ(*night.sleepScore, 82);
  const Json& extras = *night.integrationData;
  // The rating's name becomes a number. The cycles figure below is the length of the list of cycle
  // models, not a value read from it.
  EXPECT_EQ(extras["sleep_rating"], 3);
  EXPECT_EQ(extras["sleep_cycles"], 3);
  EXPECT_EQ(extras["continuity_class"], 3);
  EXPECT_EQ(extras["total_interruption_duration"], 1800);
  EXPECT_EQ(extras["rem_score"], 70.0);
  EXPECT_EQ(extras["has_score_data"], true);
  EXPECT_EQ(extras["ans_charge"], 2.5);
  EXPECT_EQ(night.weekday, QStringLiteral("Wednesday"));
  EXPECT_EQ(night.startTimeFromMidnightMinutes, 23 * 60);
  EXPECT_THROW(PolarHistorySleepDataParser::parseSleepEntries(Json::object(), context), std::invalid_argument);
}

// Every series instant keeps its own local clock, also on a night whose UTC offset changes.
TEST(PolarExportParsers, SleepSeriesKeepEachInstantsLocalClockAcrossAnOffsetChange) {
  // One plain night and the two in 2024 on which European clocks change. The zone is the machine's
  // own, so in a zone without these changes all three are plain nights and the test still holds.
  for (const QDate night : {QDate(2024, 5, 1), QDate(2024, 10, 26), QDate(2024, 3, 30)}) {
    SCOPED_TRACE(night.toString(Qt::ISODate).toStdString());
    const QDate next = night.addDays(1);
    PolarHeartRateByDay heartRate;
    // In Helsinki the clocks change between these two samples, so the later one has another UTC
    // offset than the start of the night.
    heartRate[next] = {{QDateTime(next, QTime(2, 30)).toMSecsSinceEpoch(), 50}, {QDateTime(next, QTime(5, 0)).toMSecsSinceEpoch(), 52}};
    std::map<QDate, PolarNightlyRecoverySampleDataPoint> recovery;
    recovery[night].hrvSamples = {{QDateTime(night, QTime(23, 30)).toMSecsSinceEpoch(), 40.0},
                                  {QDateTime(next, QTime(6, 0)).toMSecsSinceEpoch(), 44.0}};
    // No range, no recovery summaries and no scores: the night must be built without them.
    const PolarSleepContext context{std::nullopt, std::nullopt, &heartRate, nullptr, &recovery, nullptr};
    const QByteArray day = night.toString(Qt::ISODate).toUtf8(), after = next.toString(Qt::ISODate).toUtf8();
    const QByteArray file = R"([{"night": ")" + day + R"(", "evaluation": {"sleepType": "SLEEP", "sleepSpan": "PT8H"},
        "sleepResult": {"hypnogram": {"sleepStart": ")" + day + R"(T23:00:00", "sleepEnd": ")" + after + R"(T07:00:00",
          "sleepStateChanges": [{"offsetFromStart": "PT0S", "state": "NONREM2"}, {"offsetFromStart": "PT7H", "state": "WAKE"}]}}}])";
    const auto parsed = PolarHistorySleepDataParser::parseSleepEntries(Json::parse(file.toStdString()), context);
    ASSERT_EQ(parsed.nights.size(), 1u);
    const sleep::Sleep& s = parsed.nights[0];
    ASSERT_EQ(s.hrSamples.size(), 2u);
    ASSERT_EQ(s.hrvSamples.size(), 2u);
    // The distance is measured in elapsed seconds, so the count also fits on a night with a
    // missing or repeated hour. Both changes lie on the 30 s grid: seven hours make 7 * 120 + 1 =
    // 841 points.
    EXPECT_EQ(s.hypnogram.size(), std::size_t(s.hypnogram.begin()->first.secsTo(s.hypnogram.rbegin()->first) / 30 + 1));
    // Rebuilds the instant in the local zone and compares what the clock shows. Comparing the two
    // times directly would prove nothing, because equal instants compare equal even when one of
    // them still carries the offset from before the change.
    const auto sameClock = [](const QDateTime& t) {
      const QDateTime local = QDateTime::fromMSecsSinceEpoch(t.toMSecsSinceEpoch());
      return t.date() == local.date() && t.time() == local.time();
    };
    for (const auto& [t, v] : s.hrSamples) EXPECT_TRUE(sameClock(t)) << t.toString(Qt::ISODate).toStdString();
    for (const auto& [t, v] : s.hrvSamples) EXPECT_TRUE(sameClock(t)) << t.toString(Qt::ISODate).toStdString();
    for (const auto& [t, v] : s.hypnogram) ASSERT_TRUE(sameClock(t)) << t.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(s.hrSamples.begin()->first.time(), QTime(2, 30));
    EXPECT_EQ(s.hrSamples.rbegin()->first.time(), QTime(5, 0));
  }
}

// A change far outside the night (millions of hours on, or before the epoch's night) would size
// the 30-second fill: it is dropped, the night's own changes kept and filled.
TEST(PolarExportParsers, SleepStateChangesOutsideTheNightAreDroppedBeforeTheFill) {
  struct Case {
    const char* stray;
    std::size_t points;  // 23:00 to 06:30 in 30 s steps and the closing change; a kept stray adds its fill
  };
  // 7.5 hours at 120 steps an hour and the point at the start make 901. The stray at 8 h 59 min is
  // within an hour of the night's end, so it is kept and the fill runs on to it: 1078 steps and
  // one make 1079. One second past nine hours is already too far.
  const Case cases[] = {{"PT10000000H", 901}, {"PT100000H", 901}, {"PT9H1S", 901}, {"PT8H59M", 1079}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stray);
    const QByteArray file = R"([{"night": "2024-05-01", "evaluation": {"sleepType": "SLEEP", "sleepSpan": "PT8H"},
        "sleepResult": {"hypnogram": {"sleepStart": "2024-05-01T23:00:00", "sleepEnd": "2024-05-02T07:00:00",
          "sleepStateChanges": [{"offsetFromStart": "PT0S", "state": "NONREM2"}, {"offsetFromStart": "PT7H30M", "state": "WAKE"},
                                {"offsetFromStart": ")" + QByteArray(c.stray) + R"(", "state": "REM"}]}}}])";
    // An empty context: no range and no maps, since the dropping depends on the night's own times
    // alone.
    const PolarSleepContext context{};
    const auto parsed = PolarHistorySleepDataParser::parseSleepEntries(Json::parse(file.toStdString()), context);
    ASSERT_EQ(parsed.nights.size(), 1u);
    const sleep::Hypnogram& hypnogram = parsed.nights[0].hypnogram;
    const QDateTime start(QDate(2024, 5, 1), QTime(23, 0));
    // An hour past the end (08:00) is the last instant kept: a second later is dropped.
    EXPECT_EQ(hypnogram.size(), c.points);
    EXPECT_EQ(hypnogram.begin()->first, start);
    EXPECT_LE(hypnogram.rbegin()->first, start.addSecs(9 * 3600));
  }
}

// Holds the stores and limits that the import runs are given. Tests change these two members
// before a run, for example to set another saver or a cancel flag, and the later calls of run()
// use what they then hold.
class PolarExportImportTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    TrainingStorageTest::SetUp();
    // The import unpacks archives below this folder. It belongs to the test, so a test can ask
    // whether it is empty again and thereby prove that a run cleaned up after itself.
    options.limits.scratchParent = dir_.filePath(QStringLiteral("scratch"));
    QDir().mkpath(options.limits.scratchParent);
    services.database = db_.get();
    services.analytical = duck_.get();
    // Saves several sessions at a time. The member named services hides the inherited function of
    // that name, so the base class has to be named here.
    services.saveSessions = training::saveTrainingSessions(*db_, TrainingStorageTest::services());
  }
  // The short way to a run: three kinds, no date range, no overriding and no progress callback.
  // Tests that need other kinds, a range or a callback call the import directly.
  ExportImportReport run(const QString& path) {
    return PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, path, {PolarHistoryFileType::trainingSession, PolarHistoryFileType::activity, PolarHistoryFileType::hr247},
        std::nullopt, std::nullopt, false, {}, options);
  }
  PolarHistoryImportServices services;
  history::ExportImportOptions options;
};

TEST_F(PolarExportImportTest, AZippedExportStoresSessionsDaysAndHeartRateAndASecondRunChangesNoRow) {
  const QString zip = dir_.filePath(QStringLiteral("polar-user-data-export.zip"));
  // Three good files and one session whose start time is a number. The broken one must cost no
  // more than itself.
  std::vector<testing::ZipEntry> entries{
      {QStringLiteral("polar/training-session-2024-05-01-%1.json").arg(QLatin1String(kSessionId)), sessionJson()},
      {"polar/training-session-2024-05-02-broken.json", "{\"startTime\": 5}"},
      {"polar/activity-2024-05-01-1.json", kActivity},
      {"polar/247ohr_2024_05.json", kHeartRate}};
  // An entry that climbs out refuses the whole export by its name (this used to import the others).
  std::vector<testing::ZipEntry> hostile = entries;
  // The bad entry comes last, so the check of names has to cover the whole archive before the
  // first row is stored.
  hostile.push_back({"../polar/evil.json", "{}"});
  testing::writeZip(zip, hostile);
  // The run has to throw; getting past it counts as a failure. The message must quote the entry as
  // it stands in the archive, so that the user can find it.
  try {
    run(zip);
    ADD_FAILURE() << "imported";
  } catch (const history::ExportImportError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("\"../polar/evil.json\""))) << e.message().toStdString();
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM polar_activity_summary")), 0);
  // The scratch folder has to be empty after a refusal too, not just after a finished import.
  EXPECT_TRUE(QDir(options.limits.scratchParent).isEmpty());

  // The same path is written again without the bad entry, which shows that a refused export leaves
  // nothing behind that hinders the next try.
  testing::writeZip(zip, entries);
  const ExportImportReport first = run(zip);
  EXPECT_EQ(first.imported(QStringLiteral("trainingSession")), 1);
  EXPECT_EQ(first.imported(QStringLiteral("activity")), 1);
  EXPECT_EQ(first.imported(QStringLiteral("hr247")), 1);
  // The refusal names the bare file name, without the folder it has inside the archive.
  ASSERT_EQ(first.find(QStringLiteral("trainingSession"))->refused.size(), 1u);
  EXPECT_EQ(first.find(QStringLiteral("trainingSession"))->refused[0].file, QStringLiteral("training-session-2024-05-02-broken.json"));
  EXPECT_TRUE(first.archiveRefusals.empty());
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions WHERE id = ?"), {QString::fromLatin1(kSessionId)}), 1);
  // The day's heart-rate figures come from the 24/7 file of the same run.
  EXPECT_EQ(count(QStringLiteral("SELECT average_heart_rate FROM polar_activity_summary")), 60);
  // The mean of 60 and the minimum of 50 come from the two valid samples of the heart rate file,
  // so that file has to be taken into account when the day's summary is written.
  EXPECT_EQ(count(QStringLiteral("SELECT min_heart_rate FROM polar_activity_summary")), 50);
  EXPECT_TRUE(QDir(options.limits.scratchParent).isEmpty());

  // Whole summary rows, so that a rerun that changes any column is noticed; of the sessions the id
  // and the two times are compared.
  const auto rows = [this] {
    return testing::rowsOf(*db_, {"SELECT * FROM polar_activity_summary", "SELECT id, start_time, end_time FROM training_sessions"});
  };
  const QStringList before = rows();
  const ExportImportReport second = run(zip);
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(second.find(QStringLiteral("trainingSession"))->alreadyStored, 1);
  EXPECT_EQ(second.find(QStringLiteral("activity"))->alreadyStored, 1);
}

// The export road cuts the day's average MET to a whole number as the sync does (1.75 is 1, not 2),
// and whole numbers written as reals read as whole in a session file.
TEST_F(PolarExportImportTest, AverageMetIsCutAndWholeNumbersWrittenAsRealsReadAsWhole) {
  const QString folder = dir_.filePath(QStringLiteral("export"));
  // The mean of 1.5 and 2.0 is 1.75. Rounding would store 2, so this pair of values tells cutting
  // from rounding.
  testing::writeFile(folder + QStringLiteral("/activity-2024-05-03-1.json"),
                     R"({"date": "2024-05-03", "summary": {"stepCount": 100, "activityLevels": [{"level": "LIGHT", "duration": "PT10M"}]},
                        "samples": {"mets": [{"localTime": "08:00:00", "value": 1.5}, {"localTime": "08:01:00", "value": 2.0}]}})");
  QByteArray session = sessionJson();
  // Plain replacement in the text. It has to match the spelling in sessionJson exactly, or the
  // file would go through with whole numbers and show nothing.
  session.replace("\"timezoneOffsetMinutes\": 180", "\"timezoneOffsetMinutes\": 180.0");
  session.replace("\"intervalMillis\": 900000", "\"intervalMillis\": 900000.0");
  testing::writeFile(folder + QStringLiteral("/training-session-2024-05-01-%1.json").arg(QLatin1String(kSessionId)), session);
  const ExportImportReport report = run(folder);
  EXPECT_EQ(count(QStringLiteral("SELECT average_met_minutes FROM polar_activity_summary")), 1);
  // Checked before the pointer is used below, because find() gives null for a kind the report has
  // no line for.
  ASSERT_NE(report.find(QStringLiteral("trainingSession")), nullptr);
  EXPECT_TRUE(report.find(QStringLiteral("trainingSession"))->refused.empty());
  // 180.0 minutes are stored as 10800 seconds.
  EXPECT_EQ(count(QStringLiteral("SELECT start_time_utc_offset FROM training_sessions WHERE id = ?"), {QString::fromLatin1(kSessionId)}),
            180 * 60);
}

// Sessions on consecutive days from 2024-05-01, the one at `refused` with a heart rate the
// analytical store refuses (once it is made to refuse 200 and above).
struct PolarSessionFolder {
  QString path;
  // Both lists run in the order of the days: position i of each belongs to the session i days
  // after 1 May.
  std::vector<QString> ids, files;
};
// Pass -1 as the refused position to get a folder in which every session can be stored, since no
// index matches it.
PolarSessionFolder writeSessionFolder(const QString& path, int sessions, int refused) {
  PolarSessionFolder out{path, {}, {}};
  QDir().mkpath(path);
  for (int i = 0; i < sessions; ++i) {
    const QDateTime start(QDate(2024, 5, 1).addDays(i), QTime(10, 0));
    // The index, padded with zeros to twelve digits, ends the id, so session 3 ends in
    // 000000000003 and lies on 4 May. With the date at the front, the names sort in the order in
    // which the sessions were written.
    const QString id = QStringLiteral("0a1b2c3d-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    const QString name = QStringLiteral("training-session-%1-%2.json").arg(start.date().toString(Qt::ISODate), id);
    QFile file(path + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the session file");
    const QByteArray from = start.toString(Qt::ISODate).toUtf8(), to = start.addSecs(3600).toString(Qt::ISODate).toUtf8();
    // The refused session differs in its second heart rate alone, 200 in place of 130. It parses
    // like the others and fails when its samples are saved.
    file.write(sessionJson(from.constData(), to.constData(),
                           i == refused ? "120, 200, 0, 150, 160" : "120, 130, 0, 150, 160"));
    out.ids.push_back(id);
    out.files.push_back(name);
  }
  return out;
}

TEST_F(PolarExportImportTest, ASessionWhoseSamplesFailIsRefusedAloneAndTheOtherSessionsOfTheExportAreStored) {
  // More sessions than one save holds, the refused one among the first.
  const int sessions = static_cast<int>(training::kSessionGroupSessions) + 6;
  // Session 3 sits within the first group, so sessions before and after it in the same save have
  // to survive its failure, as well as those of the second group.
  const PolarSessionFolder folder = writeSessionFolder(dir_.filePath(QStringLiteral("polar-sessions")), sessions, 3);
  ::vadavuv::testing::rejectTrainingSamplesFromHr(*duck_, 200);
  std::vector<int> done;
  const auto runWithProgress = [&] {
    done.clear();
    // The progress callback keeps the done count of each call for this kind. done is cleared
    // first, so the list describes one run.
    return PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, folder.path, {PolarHistoryFileType::trainingSession}, std::nullopt, std::nullopt, false,
        [&](const history::ExportImportProgress& p) {
          if (p.kind == QLatin1String("trainingSession")) done.push_back(p.done);
        },
        options);
  };
  // The expected progress is 1, 2, 3 and so on up to the number of files: no file is skipped or
  // told twice, even though the group with the bad session has to be saved again.
  std::vector<int> everyFile(sessions);
  std::iota(everyFile.begin(), everyFile.end(), 1);

  const ExportImportReport first = runWithProgress();
  EXPECT_EQ(first.imported(QStringLiteral("trainingSession")), sessions - 1);
  const history::KindReport* kind = first.find(QStringLiteral("trainingSession"));
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->imported, sessions - 1);
  ASSERT_EQ(kind->refused.size(), 1u);
  EXPECT_EQ(kind->refused[0].file, folder.files[3]);
  EXPECT_FALSE(kind->refused[0].reason.isEmpty());
  // A refused file counts as done too, so the progress reaches the end.
  EXPECT_EQ(first.filesDone, sessions);
  EXPECT_EQ(done, everyFile);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), sessions - 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions WHERE id = ?"), {folder.ids[3]}), 0);
  // Counts the sessions that have samples, joined through the mapping from the analytical ids to
  // the relational ones. The refused session must not leave samples behind when it has no row.
  const auto samples = duck_->getConnection()->query(QStringLiteral(
      "SELECT COUNT(DISTINCT sqlite_session_id) FROM training_samples JOIN session_mapping USING (duckdb_session_id)"));
  EXPECT_EQ(duck::toInt(samples.rows.at(0).at(0)), sessions - 1);

  // Again: the stored ones are found, the refused one is refused again, no row changes.
  const auto rows = [this] {
    return testing::rowsOf(*db_, {"SELECT id, start_time, end_time FROM training_sessions ORDER BY id",
                                  "SELECT id FROM training_session_laps ORDER BY id"});
  };
  const QStringList before = rows();
  // The bad session was not stored, so it is tried and refused again, while the others are found
  // by their id. The laps are compared as well, since a second save could double them unseen.
  const ExportImportReport second = runWithProgress();
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(second.find(QStringLiteral("trainingSession"))->alreadyStored, sessions - 1);
  EXPECT_EQ(second.find(QStringLiteral("trainingSession"))->refused.size(), 1u);
  EXPECT_EQ(done, everyFile);
}

// The sample times one session file of writeSessionFolder counts in a group.
std::size_t sampleTimesOfASessionFile() {
  // Asks the group itself for its count of sample times, so the test that sets a limit from this
  // figure keeps fitting when the way of counting changes.
  training::TrainingSessionGroup group;
  group.add(*PolarHistoryTrainingDataParser::parseTrainingSessionFile(
                Json::parse(sessionJson()), QStringLiteral("training-session-2024-05-01-%1.json").arg(QLatin1String(kSessionId))),
            QString());
  return group.sampleTimes;
}

// The group sizes an import is given decide how many sessions each save holds; every session is
// stored whatever the size.
TEST_F(PolarExportImportTest, TheGroupSizesOfTheOptionsDecideHowManySessionsEachSaveHolds) {
  // The two sizes are limits, and whichever is reached first closes a group. The last member lists
  // the number of sessions expected in each save, in order.
  struct Case {
    const char* what;
    int sessions;
    std::size_t sessionsPerGroup, samplesPerGroup;
    std::vector<std::size_t> groups;
  };
  const std::size_t full = training::kSessionGroupSessions;
  // A size of 0 stands for the saver's own limit, so six sessions over it give a full group and
  // one of 6. Ten sessions by fours give 4, 4 and 2. A limit of one sample time is reached by the
  // first session, which is still stored, alone. Limits above the export give a single group.
  const Case cases[] = {
      {"the saver's own sizes", static_cast<int>(full) + 6, 0, 0, {full, 6}},
      {"four sessions a group", 10, 4, 0, {4, 4, 2}},
      {"one sample time fills a group", 3, 0, 1, {1, 1, 1}},
      {"larger than the export", 5, 100, 1000000, {5}},
  };
  // The real saver is kept aside, because each round puts a counting wrapper in its place.
  const auto save = services.saveSessions;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rounds use the same ids. Without clearing the table the next round would find its
    // sessions already stored and save none of them.
    db_->execute(QStringLiteral("DELETE FROM training_sessions"));
    std::vector<std::size_t> groups;
    // Notes the size of the group and passes it on to the real saver, so the sessions are stored
    // as well as counted. The list belongs to the current round and is captured by reference.
    services.saveSessions = [&](const std::vector<training::TrainingSession>& sessions,
                                training::SaveTrainingSessionOptions o) {
      groups.push_back(sessions.size());
      return save(sessions, o);
    };
    options.sessionsPerGroup = c.sessionsPerGroup;
    options.samplesPerGroup = c.samplesPerGroup;
    // The folder is numbered by the case's place in the array. A shared folder would still hold
    // the files of a larger case before it.
    const PolarSessionFolder folder =
        writeSessionFolder(dir_.filePath(QStringLiteral("groups-%1").arg(&c - cases)), c.sessions, -1);
    const ExportImportReport report = PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, folder.path, {PolarHistoryFileType::trainingSession}, std::nullopt, std::nullopt, false, {}, options);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(report.imported(QStringLiteral("trainingSession")), c.sessions);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), c.sessions);
  }
}

// From an archive, with the files of kinds not chosen left packed and each session file removed
// once it is read: every session is stored as one group of them all stores it, in the same order,
// and a second run stores nothing.
TEST_F(PolarExportImportTest, AZippedExportStoresTheSessionsOfOneGroupOfAllAndARerunNothing) {
  // Seventeen sessions with groups closed at ten give saves of 10 and 7.
  const int sessions = 17;
  // Groups full at ten sessions' sample times: two saves.
  options.samplesPerGroup = 10 * sampleTimesOfASessionFile();
  // The same files serve both roads: this folder is read directly for the reference, and its files
  // are packed into the zip for the run under test.
  const PolarSessionFolder folder = writeSessionFolder(dir_.filePath(QStringLiteral("zipped")), sessions, -1);
  std::vector<testing::ZipEntry> entries;
  for (const QString& name : folder.files) {
    QFile file(folder.path + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    entries.push_back({QStringLiteral("polar/") + name, file.readAll()});
  }
  // Forty activity files of a kind that is not asked for. The day runs from 01 to 28 and starts
  // over, so the index at the end keeps the names apart. They follow the sessions in the list,
  // which the last part of the test relies on.
  for (int i = 0; i < 40; ++i)
    entries.push_back({QStringLiteral("polar/activity-2024-06-%1-%2.json").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i), kActivity});
  const QString zip = dir_.filePath(QStringLiteral("polar-user-data-export.zip"));
  testing::writeZip(zip, entries);

  // Each store's groups as the ids they saved, in order.
  const auto recording = [](training::SaveTrainingSessionsFunction save, std::vector<std::vector<QString>>& groups) {
    return [save = std::move(save), &groups](const std::vector<training::TrainingSession>& group,
                                             training::SaveTrainingSessionOptions o) {
      groups.emplace_back();
      for (const auto& session : group) groups.back().push_back(session.id);
      return save(group, o);
    };
  };
  // Whole rows of sessions and laps, in an order that does not depend on when they were written.
  // Laps are sorted by session and start time.
  const auto rows = [](db::Database& database) {
    return testing::rowsOf(database, {"SELECT * FROM training_sessions ORDER BY id",
                                      "SELECT * FROM training_session_laps ORDER BY session_id, start_time"});
  };
  // One line per session with its sample count and the sum of the hashes of time and heart rate. A
  // sum is the same in any order, so two stores agree when they hold the same samples, even if
  // these were written in another order or under other internal ids.
  const auto samples = [](duck::DuckDBService& store) {
    QStringList out;
    const auto found = store.getConnection()->query(QStringLiteral(
        "SELECT sqlite_session_id, COUNT(*), SUM(hash(timestamp, hr)) FROM training_samples "
        "JOIN session_mapping USING (duckdb_session_id) GROUP BY 1 ORDER BY 1"));
    for (const auto& row : found.rows) {
      QStringList cells;
      for (const auto& cell : row) cells << duck::toText(cell).value_or(QStringLiteral("-"));
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  };

  // One group of them all, read from the folder (nothing unpacked), into a store of its own.
  const QString otherFolder = dir_.filePath(QStringLiteral("one-group"));
  QDir().mkpath(otherFolder);
  // The reference import gets a relational and an analytical store of its own, so both results can
  // stand side by side.
  db::VadavuvDatabase oneDb(QDir(otherFolder).filePath(QStringLiteral("vadavuv.sqlite")));
  duck::DuckDBService oneDuck(otherFolder, QStringLiteral("one.duckdb"));
  oneDuck.initialize();
  training::TrainingServices oneServices = TrainingStorageTest::services();
  // The store is a local object, so the shared pointer gets a deleter that does nothing; the usual
  // one would delete an object that lives on the stack.
  oneServices.analytical = std::shared_ptr<duck::DuckDBService>(&oneDuck, [](duck::DuckDBService*) {});
  std::vector<std::vector<QString>> oneGroups, groups;
  // A copy of the fixture's services with the stores and the saver exchanged. All three have to be
  // changed together, or the reference would write into the stores of the run under test.
  PolarHistoryImportServices one = services;
  one.database = &oneDb;
  one.analytical = &oneDuck;
  one.saveSessions = recording(training::saveTrainingSessions(oneDb, oneServices), oneGroups);
  history::ExportImportOptions oneOptions = options;
  // Back to the saver's own limits, which have to be large enough for all 17 sessions; the check
  // of oneGroups below makes sure of that.
  oneOptions.sessionsPerGroup = 0;
  oneOptions.samplesPerGroup = 0;
  ASSERT_EQ(PolarHistoryDataParseAndSave()
                .parseAndSaveHistoryData(one, folder.path, {PolarHistoryFileType::trainingSession}, std::nullopt,
                                         std::nullopt, false, {}, oneOptions)
                .imported(QStringLiteral("trainingSession")),
            sessions);
  ASSERT_EQ(oneGroups.size(), 1u);
  ASSERT_EQ(samples(oneDuck).size(), sessions);

  // The saver is passed by value, so the wrapper holds the old one before the member is replaced.
  // From here on each save through services is noted in groups.
  services.saveSessions = recording(services.saveSessions, groups);
  const auto importZip = [&] {
    groups.clear();
    return PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, zip, {PolarHistoryFileType::trainingSession}, std::nullopt, std::nullopt, false, {}, options);
  };
  const ExportImportReport report = importZip();
  EXPECT_EQ(report.imported(QStringLiteral("trainingSession")), sessions);
  EXPECT_TRUE(report.find(QStringLiteral("trainingSession"))->refused.empty());
  // The first save closes at ten sessions' worth of sample times, and the remaining seven follow
  // in the second.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups.front().size(), 10u);
  std::vector<QString> saved = groups.front();
  saved.insert(saved.end(), groups.back().begin(), groups.back().end());
  // Put end to end, the groups must give the ids in the order of the single group. Grouping may
  // cut the list but not reorder it.
  EXPECT_EQ(saved, oneGroups.front());
  const QStringList stored = rows(*db_), storedSamples = samples(*duck_);
  // The same rows, laps and samples as in the reference, although these sessions came out of an
  // archive in two saves.
  EXPECT_EQ(stored, rows(oneDb));
  EXPECT_EQ(storedSamples, samples(oneDuck));
  EXPECT_TRUE(QDir(options.limits.scratchParent).isEmpty());

  const ExportImportReport again = importZip();
  EXPECT_EQ(again.imported(QStringLiteral("trainingSession")), 0);
  EXPECT_EQ(again.find(QStringLiteral("trainingSession"))->alreadyStored, sessions);
  // The rerun may still call the saver, but then with no sessions in the group.
  for (const auto& group : groups) EXPECT_TRUE(group.empty());
  EXPECT_EQ(rows(*db_), stored);
  EXPECT_EQ(samples(*duck_), storedSamples);
  oneDuck.close();
  oneDb.close();

  // An export of days only, its sessions asked for: its files are left packed, and it is still
  // an export with nothing to import, not one without Polar files.
  testing::writeZip(zip, std::vector<testing::ZipEntry>(entries.begin() + sessions, entries.end()));
  // The zip now holds the 40 activity files alone, because the 17 session entries at the front of
  // the list were left out. The run must return a report with nothing imported; an error here
  // would tell the user that the export is not one of Polar's.
  const ExportImportReport daysOnly = importZip();
  EXPECT_EQ(daysOnly.imported(QStringLiteral("trainingSession")), 0);
  EXPECT_TRUE(daysOnly.archiveRefusals.empty());
  EXPECT_TRUE(QDir(options.limits.scratchParent).isEmpty());
}

TEST_F(PolarExportImportTest, ACancelStoresTheSessionsReadBeforeItAndStartsNoOther) {
  // Cancelled while the first session waits for the rest of its group.
  const PolarSessionFolder folder = writeSessionFolder(dir_.filePath(QStringLiteral("polar-cancel")), 6, -1);
  // The import is given the address of this flag and looks at it while it runs. It is atomic so
  // that it may be set from another thread; here the progress callback sets it.
  std::atomic<bool> cancel{false};
  options.cancel = &cancel;
  const ExportImportReport report = PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
      services, folder.path, {PolarHistoryFileType::trainingSession}, std::nullopt, std::nullopt, false,
      [&](const history::ExportImportProgress& p) {
        if (p.kind == QLatin1String("trainingSession")) cancel = true;
      },
      options);
  EXPECT_TRUE(report.cancelled);
  // The flag goes up with the first progress report, so no second file is begun.
  EXPECT_EQ(report.filesDone, 1);
  // The one session read by then is waiting in a group that is not full. The cancel must still
  // save it, or a file counted as done would be lost.
  EXPECT_EQ(report.imported(QStringLiteral("trainingSession")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions WHERE id = ?"), {folder.ids[0]}), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 1);
}

// Thirty activity days, each with its own step count, in an export folder.
QString writeActivityFolder(const QString& folder, int days) {
  QDir().mkpath(folder);
  for (int i = 0; i < days; ++i) {
    const QString date = QDate(2024, 5, 1).addDays(i).toString(Qt::ISODate);
    // Day i gets its own date and a step count of 8000 + i, so mixed-up days show in the rows. 3
    // May, for instance, has i = 2 and 8002 steps, a figure the commit test replaces.
    QByteArray json = QByteArray(kActivity).replace("2024-05-01", date.toLatin1()).replace("8000", QByteArray::number(8000 + i));
    QFile file(QDir(folder).filePath(QStringLiteral("activity-%1-1.json").arg(date)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
  }
  return folder;
}

// Days are saved in groups of one transaction: the window hears one change per group, whether it
// takes each notice at once or only at the import's steps, and the rows are those of the
// day-by-day save.
TEST_F(PolarExportImportTest, ActivityDaysAreSavedInGroupsWithOneChangeNoticeEachAndTheRowsOfOneByOne) {
  const QString folder = writeActivityFolder(dir_.filePath(QStringLiteral("days")), 30);
  using Takes = testing::WindowBesideARun::Takes;
  // Runs one import into the given database and reports through the pointer how many change
  // notices the summary table sent. services.database is changed for good, so each round sets it
  // anew.
  const auto importInto = [&](db::Database& database, std::size_t perGroup, Takes takes, int* notices) {
    services.database = &database;
    options.activityDaysPerGroup = perGroup;
    // The listener stands for the app's window. It is tied to the database's watcher before the
    // import starts, so the first group's notice is heard as well.
    testing::WindowBesideARun window(database.watcher());
    ExportImportReport report;
    window.run(takes, [&](const std::function<void()>& step) {
      // Each progress report calls step(), the moment at which a window that takes notices at the
      // steps gets its turn.
      report = PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
          services, folder, {PolarHistoryFileType::activity}, std::nullopt, std::nullopt, false,
          [&](const history::ExportImportProgress&) { step(); }, options);
    });
    *notices = window.heard[QStringLiteral("polar_activity_summary")];
    return report;
  };
  const auto rows = [](db::Database& database) { return testing::rowsOf(database, {"SELECT * FROM polar_activity_summary ORDER BY date"}); };
  struct Case {
    std::size_t perGroup;
    int notices;
  };
  QStringList oneByOne;
  for (const Takes takes : {Takes::atSteps, Takes::atOnce}) {
    // Thirty days by one give 30 notices, and by four 8: seven full groups and one of 2. The third
    // case uses the default size and expects two, so that size has to lie between 15 and 29 for
    // this test to hold.
    for (const Case& c : {Case{1, 30}, Case{4, 8}, Case{history::ExportImportOptions{}.activityDaysPerGroup, 2}}) {
      SCOPED_TRACE(QStringLiteral("%1 a group, the window takes notices %2")
                       .arg(c.perGroup)
                       .arg(takes == Takes::atOnce ? QStringLiteral("at once") : QStringLiteral("at steps"))
                       .toStdString());
      // A new database file for each round, or the days would be found as already stored. The
      // analytical store is shared by all rounds; this test compares relational rows alone.
      db::VadavuvDatabase database(dir_.filePath(QStringLiteral("days-%1-%2.sqlite").arg(c.perGroup).arg(int(takes))));
      int notices = 0;
      const ExportImportReport report = importInto(database, c.perGroup, takes, &notices);
      EXPECT_EQ(report.imported(QStringLiteral("activity")), 30);
      EXPECT_EQ(notices, c.notices);
      // The first round saves one day at a time, and its rows become the measure for the rounds
      // that follow.
      if (oneByOne.isEmpty()) oneByOne = rows(database);
      ASSERT_EQ(oneByOne.size(), 30);
      EXPECT_EQ(rows(database), oneByOne);
    }
  }
}

TEST_F(PolarExportImportTest, ACancelAmongTheDaysKeepsWholeDaysARerunCompletesAndAThirdChangesNothing) {
  const QString folder = writeActivityFolder(dir_.filePath(QStringLiteral("days")), 30);
  const auto rows = [this] { return testing::rowsOf(*db_, {"SELECT * FROM polar_activity_summary ORDER BY date"}); };
  // A second database takes an uninterrupted import, one day at a time, to get the rows that the
  // cancelled and resumed import has to arrive at.
  db::VadavuvDatabase reference(dir_.filePath(QStringLiteral("reference.sqlite")));
  services.database = &reference;
  options.activityDaysPerGroup = 1;
  run(folder);
  const QStringList whole = testing::rowsOf(reference, {"SELECT * FROM polar_activity_summary ORDER BY date"});
  ASSERT_EQ(whole.size(), 30);

  services.database = db_.get();
  options.activityDaysPerGroup = 4;
  std::atomic<bool> cancel{false};
  options.cancel = &cancel;
  const ExportImportReport cancelled = PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
      services, folder, {PolarHistoryFileType::activity}, std::nullopt, std::nullopt, false,
      [&](const history::ExportImportProgress& p) {
        // The flag goes up at the tenth day, in the middle of the third group of four, so the
        // cancel falls between two commits.
        if (p.kind == QLatin1String("activity") && p.done == 10) cancel = true;
      },
      options);
  EXPECT_TRUE(cancelled.cancelled);
  // The days read before the cancel are stored, each whole (the row the full import writes).
  const QStringList part = rows();
  // What the report says was imported has to be exactly what is in the table, also after a cancel.
  EXPECT_EQ(part.size(), cancelled.imported(QStringLiteral("activity")));
  // The ten days already read must be there, though the open group was not full. More than ten are
  // allowed, since the check does not tie the stop to an exact day, but it must come before the
  // end.
  EXPECT_GE(part.size(), 10);
  EXPECT_LT(part.size(), 30);
  for (const QString& row : part) EXPECT_TRUE(whole.contains(row)) << row.toStdString();

  // options still points at this flag; left raised, it would stop the rerun as well.
  cancel = false;
  const ExportImportReport rerun = run(folder);
  // The rerun brings just the missing days, and the stored ones count as already stored, so the
  // two figures add up to 30.
  EXPECT_EQ(rerun.imported(QStringLiteral("activity")), 30 - part.size());
  EXPECT_EQ(rerun.find(QStringLiteral("activity"))->alreadyStored, part.size());
  EXPECT_EQ(rows(), whole);
  const ExportImportReport third = run(folder);
  EXPECT_EQ(third.imported(QStringLiteral("activity")), 0);
  EXPECT_EQ(third.find(QStringLiteral("activity"))->alreadyStored, 30);
  EXPECT_EQ(rows(), whole);
}

// The step and MET samples stored within a local day, as "steps|met time=value; ...".
std::string daySamples(duck::DuckDBService* duck, const QDate& day) {
  // Turns the series into one text, so that a failed comparison shows which sample differs. A
  // value that is not a number appears as -1.
  QStringList out;
  const auto put = [&](const char* kind, const std::vector<duck::SeriesRow>& rows) {
    for (const duck::SeriesRow& row : rows) {
      out << QLatin1String(kind) + QLatin1Char(' ') + row.timestamp.toString(Qt::ISODateWithMs) + QLatin1Char('=') +
                 QString::number(duck::toDouble(row.value).value_or(-1));
    }
  };
  // The borders are local midnights, worked out from the calendar day rather than by adding 24
  // hours. Steps come first, then MET, so the text has a fixed order.
  put("steps", duck::getStepSamplesForRange(duck, day.startOfDay(), day.addDays(1).startOfDay()));
  put("met", duck::getMetSamplesForRange(duck, day.startOfDay(), day.addDays(1).startOfDay()));
  return out.join(QStringLiteral("; ")).toStdString();
}

// The relational commit of a group fails after its samples were written (a deferred constraint
// a trigger breaks, checked at the commit): the group is saved again day by day, the day whose
// commit fails is refused and the store holds for it what it held before, samples included,
// whether the day is new or a changed one; a rerun completes it and a third run changes nothing.
class PolarFailingCommitTest : public PolarExportImportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PolarFailingCommitTest, ADayWhoseCommitFailsLeavesItsSamplesAsTheyWereARerunCompletesAndAThirdChangesNothing) {
  // The third of six days. With groups of four it falls among the first group, so its failure also
  // hits three days that are sound.
  const QDate failing(2024, 5, 3);
  // False runs the case of a day that is new, true that of a day stored earlier with other
  // content.
  const bool storedBefore = GetParam();
  const QString folder = writeActivityFolder(dir_.filePath(QStringLiteral("days")), 6);
  const QString day = QDir(folder).filePath(QStringLiteral("activity-2024-05-03-1.json"));
  const auto importOnce = [&] {
    return PolarHistoryDataParseAndSave().parseAndSaveHistoryData(services, folder, {PolarHistoryFileType::activity},
                                                                  std::nullopt, std::nullopt, false, {}, options);
  };
  const auto rows = [this] { return testing::rowsOf(*db_, {"SELECT * FROM polar_activity_summary ORDER BY date"}); };
  // The table keeps a day as the epoch seconds of its local midnight. The same number finds the
  // row in the dump and picks the day in the trigger.
  const QString dayKey = QString::number(failing.startOfDay().toSecsSinceEpoch());
  const auto rowOfTheDay = [&] {
    QStringList out;
    // The key is looked for with the separators on both sides, so a number that merely contains
    // these digits does not match.
    for (const QString& row : rows())
      if (row.contains(QLatin1Char('|') + dayKey + QLatin1Char('|'))) out << row;
    return out.join(QLatin1Char('\n')).toStdString();
  };
  // The export as a later one has it: the day's steps at another minute and count.
  QFile file(day);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray current = file.readAll();
  file.close();
  QByteArray changed = current;
  // 3 May is two days after the first and so has 8002 steps. The earlier version moves a sample to
  // another minute and raises the total, so both the row and the series differ from the current
  // file. The check that follows catches a replacement that found nothing.
  changed.replace(R"({"localTime": "08:15:00", "value": 12})", R"({"localTime": "09:30:00", "value": 40})")
      .replace("\"stepCount\": 8002", "\"stepCount\": 9002");
  ASSERT_NE(changed, current);
  // For the changed day the earlier version is imported and then the current file is put back. The
  // failing run thus has to replace a day, and the earlier samples are what must still be there
  // afterwards.
  if (storedBefore) {
    testing::writeFile(day, changed);
    importOnce();
    testing::writeFile(day, current);
  }
  const std::string rowBefore = rowOfTheDay(), samplesBefore = daySamples(duck_.get(), failing);
  ASSERT_EQ(rowBefore.empty(), !storedBefore);
  ASSERT_EQ(samplesBefore.empty(), !storedBefore);

  // The child row points at a parent that does not exist. Because the constraint is deferred, the
  // insert itself succeeds and the error comes at the commit, when the samples of the group have
  // already been written. A plain constraint would fail too early to test this.
  db_->execute(QStringLiteral("CREATE TABLE commit_guard_parent (id INTEGER PRIMARY KEY)"));
  db_->execute(QStringLiteral("CREATE TABLE commit_guard (parent INTEGER REFERENCES commit_guard_parent (id) "
                              "DEFERRABLE INITIALLY DEFERRED)"));
  db_->execute(QStringLiteral("CREATE TRIGGER fail_commit AFTER INSERT ON polar_activity_summary WHEN NEW.date = %1 "
                              "BEGIN INSERT INTO commit_guard (parent) VALUES (1); END")
                   .arg(dayKey));
  // The days fall into groups of 1 to 4 May and 5 to 6 May; the trigger breaks the commit of the
  // first.
  options.activityDaysPerGroup = 4;
  const ExportImportReport failed = importOnce();
  const history::KindReport* activity = failed.find(QStringLiteral("activity"));
  ASSERT_TRUE(activity);
  ASSERT_EQ(activity->refused.size(), 1u);
  EXPECT_EQ(activity->refused[0].file, QStringLiteral("activity-2024-05-03-1.json"));
  EXPECT_TRUE(activity->refused[0].reason.contains(QStringLiteral("FOREIGN KEY"))) << activity->refused[0].reason.toStdString();
  // A new export imports the five other days, while in the changed case they are already stored.
  // The sum covers both.
  EXPECT_EQ(activity->imported + activity->alreadyStored, 5);
  // Row and samples are compared with what stood before the run. For a new day both are empty, so
  // samples without a row would show up here.
  EXPECT_EQ(rowOfTheDay(), rowBefore);
  EXPECT_EQ(daySamples(duck_.get(), failing), samplesBefore);
  // The days of the group whose commit failed are whole, saved again one by one.
  const QString may2 = QString::fromStdString(daySamples(duck_.get(), QDate(2024, 5, 2)));
  // The days come from one template and differ in date and step total, so the samples of 2 May
  // with the date exchanged are what any other day has to hold.
  const auto samplesOf = [&](const QDate& other) {
    return QString(may2).replace(QStringLiteral("2024-05-02"), other.toString(Qt::ISODate)).toStdString();
  };
  // One step sample and two MET samples remain of the template, the zero step count and the MET of
  // 0.875 being dropped. This guards the comparisons below against two empty texts.
  ASSERT_EQ(may2.count(QLatin1Char('=')), 3) << may2.toStdString();
  // 1 and 4 May shared the failed commit and were saved again; 6 May lies in the group that went
  // through.
  for (const QDate& other : {QDate(2024, 5, 1), QDate(2024, 5, 4), QDate(2024, 5, 6)}) {
    EXPECT_EQ(daySamples(duck_.get(), other), samplesOf(other));
  }

  db_->execute(QStringLiteral("DROP TRIGGER fail_commit"));
  const ExportImportReport rerun = importOnce();
  // With the trigger gone just the refused day is left to import. It could not be recognised as
  // stored, because the failed run left it as it was before.
  EXPECT_EQ(rerun.imported(QStringLiteral("activity")), 1);
  EXPECT_EQ(rerun.find(QStringLiteral("activity"))->alreadyStored, 5);
  const QStringList whole = rows();
  ASSERT_EQ(whole.size(), 6);
  const std::string samples = daySamples(duck_.get(), failing);
  EXPECT_EQ(samples, samplesOf(failing));
  const ExportImportReport third = importOnce();
  EXPECT_EQ(third.imported(QStringLiteral("activity")), 0);
  EXPECT_EQ(rows(), whole);
  EXPECT_EQ(daySamples(duck_.get(), failing), samples);
}

// Names the two runs by what they test rather than by 0 and 1.
INSTANTIATE_TEST_SUITE_P(NewOrChangedDay, PolarFailingCommitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Changed" : "New"; });

TEST_F(PolarExportImportTest, AnUnreadableHeartRateDayIsRefusedAloneAndTheFilesOtherDaysAreStored) {
  const QString folder = dir_.filePath(QStringLiteral("polar-hr"));
  QDir().mkpath(folder);
  QFile file(folder + QStringLiteral("/247ohr_2024_05.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The middle day has text where a number belongs, and the last writes 70 as 70.0, which is a
  // valid whole number.
  file.write(R"({"deviceDays": [
      {"date": "2024-05-01", "samples": [{"heartRate": 50, "secondsFromDayStart": 3600}]},
      {"date": "2024-05-02", "samples": [{"heartRate": "fast", "secondsFromDayStart": 3600}]},
      {"date": "2024-05-03", "samples": [{"heartRate": 70.0, "secondsFromDayStart": 3600}]}]})");
  file.close();
  const ExportImportReport first = run(folder);
  EXPECT_EQ(first.imported(QStringLiteral("hr247")), 2);
  const history::KindReport* hr = first.find(QStringLiteral("hr247"));
  ASSERT_TRUE(hr);
  EXPECT_EQ(hr->imported, 2);
  ASSERT_EQ(hr->refused.size(), 1u);
  // A file can hold many days, so the refusal gives the file's name and the day in brackets.
  EXPECT_EQ(hr->refused[0].file, QStringLiteral("247ohr_2024_05.json (2024-05-02)"));
  // The range covers all three days, so the two samples prove that the bad day left nothing and
  // that the day after it was still read.
  const auto stored = duck::getHrSamplesForRange(duck_.get(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)),
                                                 QDateTime(QDate(2024, 5, 4), QTime(0, 0)), QStringLiteral("polar"));
  ASSERT_EQ(stored.size(), 2u);
  const ExportImportReport second = run(folder);
  EXPECT_EQ(duck::getHrSamplesForRange(duck_.get(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)),
                                       QDateTime(QDate(2024, 5, 4), QTime(0, 0)), QStringLiteral("polar"))
                .size(),
            2u);
  // The refusal comes back on a rerun, since nothing was stored for that day that could hide it.
  EXPECT_EQ(second.find(QStringLiteral("hr247"))->refused.size(), 1u);
}

TEST_F(PolarExportImportTest, ARepeatedHeartRateDayIsAlreadyStoredAndAChangedDayIsWrittenAgain) {
  const QString folder = dir_.filePath(QStringLiteral("polar-hr-again"));
  QDir().mkpath(folder);
  // Writes the file anew with the same first day and the second day as given, the samples being
  // passed as a JSON list. Truncating matters, because a shorter text would otherwise leave the
  // end of the old one behind.
  const auto writeDays = [&](const char* secondDay) {
    QFile file(folder + QStringLiteral("/247ohr_2024_05.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(R"({"deviceDays": [
        {"date": "2024-05-01", "samples": [{"heartRate": 50, "secondsFromDayStart": 3600},
                                           {"heartRate": 55, "secondsFromDayStart": 3660}]},
        {"date": "2024-05-02", "samples": )") + secondDay + "}]}");
  };
  const auto samples = [&] {
    QStringList out;
    for (const duck::SeriesRow& row : duck::getHrSamplesForRange(duck_.get(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)),
                                                                  QDateTime(QDate(2024, 5, 3), QTime(0, 0)),
                                                                  QStringLiteral("polar"))) {
      out << row.timestamp.toString(Qt::ISODate) + QLatin1Char('=') + QString::number(duck::toInt(row.value).value_or(-1));
    }
    return out;
  };
  const auto imported = [](const ExportImportReport& report) { return report.find(QStringLiteral("hr247"))->imported; };
  const auto alreadyStored = [](const ExportImportReport& report) {
    return report.find(QStringLiteral("hr247"))->alreadyStored;
  };
  writeDays(R"([{"heartRate": 60, "secondsFromDayStart": 7200}])");
  const ExportImportReport first = run(folder);
  // Days are counted, not samples: two days that hold three samples between them.
  EXPECT_EQ(imported(first), 2);
  EXPECT_EQ(alreadyStored(first), 0);
  const QStringList before = samples();
  ASSERT_EQ(before.size(), 3);
  const auto rows = [this] { return testing::rowsOf(*db_, {"SELECT * FROM polar_activity_summary"}); };
  const QStringList rowsBefore = rows();

  // The same export again, with or without overriding: nothing to write.
  for (const bool overriding : {false, true}) {
    // Overriding does not force the writing of a heart rate day. Its samples are compared with the
    // stored ones, and equal ones count as already stored either way.
    SCOPED_TRACE(overriding);
    const ExportImportReport again = PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, folder, {PolarHistoryFileType::hr247}, std::nullopt, std::nullopt, overriding, {}, options);
    EXPECT_EQ(imported(again), 0);
    EXPECT_EQ(alreadyStored(again), 2);
    EXPECT_TRUE(again.find(QStringLiteral("hr247"))->refused.empty());
    EXPECT_EQ(samples(), before);
    EXPECT_EQ(rows(), rowsBefore);
  }

  // A day with a changed value or a sample more is written; the unchanged day is not.
  for (const char* changed : {R"([{"heartRate": 64, "secondsFromDayStart": 7200}])",
                              R"([{"heartRate": 64, "secondsFromDayStart": 7200}, {"heartRate": 66, "secondsFromDayStart": 7260}])"}) {
    // The first round changes 60 to 64 at the same instant; the second keeps the 64 and adds a
    // sample a minute later. Each must be noticed as a change of 2 May, while 1 May stays already
    // stored.
    SCOPED_TRACE(changed);
    writeDays(changed);
    const ExportImportReport third = run(folder);
    EXPECT_EQ(imported(third), 1);
    EXPECT_EQ(alreadyStored(third), 1);
  }
  const QStringList after = samples();
  // Two samples of the first day and two of the second. The old value of 60 was replaced, not kept
  // beside the new one.
  ASSERT_EQ(after.size(), 4);
  EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
  EXPECT_TRUE(after[2].endsWith(QStringLiteral("=64")));
  EXPECT_TRUE(after[3].endsWith(QStringLiteral("=66")));
}

// The first row where two dumps of a store part, or nothing when they are the same.
std::string firstDifference(const QStringList& before, const QStringList& after) {
  for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i) {
    if (before[i] != after[i]) return (before[i] + QStringLiteral(" became ") + after[i]).toStdString();
  }
  // Reached when one list is the start of the other, where the loop finds no difference.
  if (before.size() != after.size()) return QStringLiteral("%1 rows became %2").arg(before.size()).arg(after.size()).toStdString();
  return {};
}

// The analytical tables the Polar import writes, each as its row count and the digest of its
// rows' text in order.
QStringList analyticalRows(duck::DuckDBService& duck) {
  return duck.executeWithConnection([](duck::DuckDBConnection& c) {
    QStringList out;
    for (const char* table : {"hr_samples", "step_samples", "met_samples", "sleep_mapping", "sleep_samples"}) {
      // Rows are turned to text and sorted by it, so the digest does not depend on the order of
      // storage. An empty table has nothing to aggregate and gives null, which becomes an empty
      // text beside a count of 0. The digest also notices a row replaced by another, which a count
      // alone would miss.
      const auto rows = c.query(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR) || ' ' || COALESCE(md5(string_agg(CAST(t AS VARCHAR), "
                                               "'|' ORDER BY CAST(t AS VARCHAR))), '') FROM %1 t")
                                    .arg(QLatin1String(table)))
                            .rows;
      out << QLatin1String(table) + QLatin1Char(' ') + duck::toText(rows.at(0).at(0)).value_or(QString());
    }
    return out;
  });
}

// The generator's Polar export of 2023-2024 read on a machine in Helsinki, across the changes of
// 26 March and 29 October 2023 and of 31 March (its last hour is April's file's) and 27 October
// 2024: a watch on Helsinki's clock writes 23- and 25-hour days; one that kept UTC writes 24 hours
// every day, so the spring days run an hour into the next; two devices write the same instants.
// An instant holds the value of the day it lies in, else of the later day, and a second run
// writes nothing.
struct SharedInstantsCase {
  const char* name;
  // Tells the generator whose clock the watch follows and how many devices write each day. The
  // empty shape is a single watch on the local clock.
  bench::PolarHeartRateShape shape;
  // The heart rate days the report must count. 2023 and 2024 have 365 + 366 = 731 days, and two
  // devices give 1462, because each device's day is counted by itself even where both write the
  // same instants.
  int records;
  // The value stored at local midnight of these days (a day's first sample is 55).
  std::vector<std::pair<QDate, int>> midnights;
};

class PolarHeartRateDaysTest : public PolarExportImportTest, public ::testing::WithParamInterface<SharedInstantsCase> {};

TEST_P(PolarHeartRateDaysTest, DaysThatShareInstantsAreStoredOnceAndASecondRunChangesNothing) {
  // Has to be in force before the export is written and stay so during the import, since both work
  // out local midnights from it.
  const ScopedTimeZone helsinki("Europe/Helsinki");
  const SharedInstantsCase& c = GetParam();
  const QString zip = dir_.filePath(QStringLiteral("polar-user-data-export.zip"));
  bench::writePolarExport(zip, 0, 2, 2023, bench::kFirstDayMs, c.shape);
  const auto importOnce = [&] {
    // Takes all the kinds whose rows or series the second run could disturb. The two sleep kinds
    // bring the nights along, so the sleep tables are part of the comparison as well.
    return PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, zip,
        {PolarHistoryFileType::activity, PolarHistoryFileType::hr247, PolarHistoryFileType::sleepResult,
         PolarHistoryFileType::sleepScore},
        std::nullopt, std::nullopt, false, {}, options);
  };
  const auto relational = [this] {
    return testing::rowsOf(*db_, {"SELECT * FROM polar_activity_summary ORDER BY date", "SELECT * FROM polar_sleeps ORDER BY date"});
  };
  const ExportImportReport first = importOnce();
  EXPECT_EQ(first.imported(QStringLiteral("hr247")), c.records);
  EXPECT_TRUE(first.find(QStringLiteral("hr247"))->refused.empty());
  const QStringList rows = relational(), samples = analyticalRows(*duck_);
  // 731 activity days and 730 nights. The exact sum makes sure that the comparison with the second
  // run is not made on missing rows.
  ASSERT_EQ(rows.size(), 731 + 730);
  for (const auto& [day, hr] : c.midnights) {
    const qint64 midnight = day.startOfDay().toMSecsSinceEpoch();
    // Both borders are the same instant and one sample is expected, so the range includes its two
    // ends.
    const auto stored = duck::getStoredHrByInstant(duck_.get(), QStringLiteral("polar"), midnight, midnight);
    ASSERT_EQ(stored.size(), 1u) << day.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(stored.begin()->second, hr) << day.toString(Qt::ISODate).toStdString();
  }

  // Comes after the reads above, which change nothing, so the dumps taken before it still describe
  // the first run.
  const ExportImportReport second = importOnce();
  // Written out by kind, because one kind that is stored again would be enough to send change
  // notices on each rerun.
  for (const char* kind : {"hr247", "activity", "sleepResult"}) EXPECT_EQ(second.imported(QString::fromLatin1(kind)), 0) << kind;
  EXPECT_EQ(second.find(QStringLiteral("hr247"))->alreadyStored, c.records);
  EXPECT_EQ(firstDifference(rows, relational()), "");
  EXPECT_EQ(firstDifference(samples, analyticalRows(*duck_)), "");
}

// Both dates are the day after a spring change. With a watch on UTC the day before runs over this
// midnight, and the expected 55 is the first sample of the later day itself, not the last hour of
// the day before. With two devices the midnight holds 58.
INSTANTIATE_TEST_SUITE_P(
    Watches, PolarHeartRateDaysTest,
    ::testing::Values(
        SharedInstantsCase{"LocalClock", {}, 731, {{QDate(2023, 3, 27), 55}, {QDate(2024, 4, 1), 55}}},
        SharedInstantsCase{"Utc", {QTimeZone::utc(), 1}, 731, {{QDate(2023, 3, 27), 55}, {QDate(2024, 4, 1), 55}}},
        SharedInstantsCase{"TwoDevices", {std::nullopt, 2}, 1462, {{QDate(2023, 3, 27), 58}, {QDate(2024, 4, 1), 58}}}),
    [](const ::testing::TestParamInfo<SharedInstantsCase>& info) { return std::string(info.param.name); });

// A watch on the local clock writes the spring day's 23 hours and the autumn day's 25: each of
// its samples is stored at its own instant.
TEST_F(PolarExportImportTest, AWatchOnTheLocalClockWritesEachDayAsLongAsItIs) {
  // Fixes the zone for the generator and for the day borders used below alike.
  const ScopedTimeZone helsinki("Europe/Helsinki");
  const QString zip = dir_.filePath(QStringLiteral("polar-2023.zip"));
  bench::writePolarExport(zip, 0, 1, 2023);
  PolarHistoryDataParseAndSave().parseAndSaveHistoryData(services, zip, {PolarHistoryFileType::hr247}, std::nullopt,
                                                         std::nullopt, false, {}, options);
  // The counts fit one sample every five minutes, twelve an hour: 23 * 12 = 276 on the spring day,
  // 25 * 12 = 300 on the autumn day, and 288 on the plain day after it.
  for (const auto& [day, samples] : {std::pair{QDate(2023, 3, 26), 276}, std::pair{QDate(2023, 10, 29), 300},
                                     std::pair{QDate(2023, 10, 30), 288}}) {
    // The upper border is included, so one millisecond is taken off; otherwise the first sample of
    // the next day would be counted too.
    const auto stored = duck::getStoredHrByInstant(duck_.get(), QStringLiteral("polar"), day.startOfDay().toMSecsSinceEpoch(),
                                                   day.addDays(1).startOfDay().toMSecsSinceEpoch() - 1);
    EXPECT_EQ(static_cast<int>(stored.size()), samples) << day.toString(Qt::ISODate).toStdString();
  }
}

TEST_F(PolarExportImportTest, SleepNightsAreCompletedFromHeartRateRecoveryAndScoresAndStoredOncePerNight) {
  const QString zip = dir_.filePath(QStringLiteral("polar-sleep.zip"));
  const QByteArray nights = "[" + sleepNight("2024-05-01", "2024-05-01T23:00:00", "2024-05-02T07:00:00") + "," +
                            sleepNight("2024-04-30", "2024-04-30T23:00:00", "2024-05-01T07:00:00", R"(, "phaseDurations": {"rem": "PT1H"})") + "]";
  // The offsets put one heart rate on each side of midnight: 84600 s is 23:30 and 1800 s is 00:30.
  // The last file holds a good night and one whose phase durations are incomplete.
  testing::writeZip(zip, {{"polar/247ohr_2024_05.json", R"({"deviceDays": [
                             {"date": "2024-05-01", "samples": [{"heartRate": 55, "secondsFromDayStart": 84600}]},
                             {"date": "2024-05-02", "samples": [{"heartRate": 65, "secondsFromDayStart": 1800}]}]})"},
                          {"polar/nightly_recovery_1.json", R"([{"night": "2024-05-01", "meanNightlyRecoveryRmssd": 45, "ansStatus": 1.5},
                             {"hrvData": [{"startTime": "2024-05-01T23:10:00", "samples": [40, 50]}],
                              "breathingRateData": [{"startTime": "2024-05-01T23:10:00", "samples": [14.0, 16.0]}]}])"},
                          {"polar/sleep_score_1.json", R"([{"night": "2024-05-01", "sleepScoreResult": {"sleepScore": 77}}])"},
                          {"polar/sleep_result_1.json", nights}});
  // Sleep results and scores alone are chosen. The heart rate and recovery files are still read,
  // since the nights take their figures from them.
  const auto runSleep = [&] {
    return PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, zip, {PolarHistoryFileType::sleepResult, PolarHistoryFileType::sleepScore}, std::nullopt, std::nullopt, false, {},
        options);
  };
  const ExportImportReport first = runSleep();
  EXPECT_EQ(first.imported(QStringLiteral("sleepResult")), 1);
  // Sleep results have their line first; the score file completes its night and has no count of
  // its own.
  ASSERT_GE(first.kinds.size(), 1u);
  EXPECT_EQ(first.kinds[0].first, QStringLiteral("sleepResult"));
  EXPECT_FALSE(first.find(QStringLiteral("sleepScore")));
  // Heart rate and recovery taken in for the nights only are not news of their own.
  EXPECT_EQ(historicalImportHeadline(HistoryImportProvider::polar, first, false), QStringLiteral("1 sleep records"));
  const history::KindReport* sleepReport = first.find(QStringLiteral("sleepResult"));
  ASSERT_TRUE(sleepReport);
  ASSERT_EQ(sleepReport->refused.size(), 1u);  // the broken night alone; the file's other night is stored
  EXPECT_EQ(sleepReport->refused[0].file, QStringLiteral("sleep_result_1.json (2024-04-30)"));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM polar_sleeps")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT sleep_score FROM polar_sleeps WHERE date = '2024-05-01'")), 77);
  // (55 + 65) / 2 = 60, which needs the samples of both calendar days.
  EXPECT_EQ(count(QStringLiteral("SELECT heart_rate_avg FROM polar_sleeps")), 60);  // 23:30 and 00:30
  // The summary's value of 45 and the mean of the samples 40 and 50 are the same, so this holds
  // whichever of the two is used.
  EXPECT_EQ(count(QStringLiteral("SELECT hrv_avg FROM polar_sleeps")), 45);
  EXPECT_EQ(count(QStringLiteral("SELECT CAST(breathing_rate_max AS INTEGER) FROM polar_sleeps")), 16);
  // The series are read back on their night, not at offsets from 1970.
  const auto samples = duck::getMultipleSleepSamplesFromDuckDB(*duck_, {QStringLiteral("2024-05-01")})[QStringLiteral("2024-05-01")];
  // Two samples, at 23:30 and 00:30. The first must carry its full date, because a time kept
  // without its night would be read back in 1970.
  ASSERT_EQ(samples.hrSamples.size(), 2u);
  EXPECT_EQ(samples.hrSamples.begin()->first, QDateTime(QDate(2024, 5, 1), QTime(23, 30)));
  EXPECT_EQ(samples.hrvSamples.size(), 2u);
  // The six points of the filled hypnogram, at 0, 30, 60, 90, 95 and 100 s.
  EXPECT_EQ(samples.sleepPhaseSamples.size(), 6u);
  EXPECT_TRUE(QDir(options.limits.scratchParent).isEmpty());

  const auto rows = [this] { return testing::rowsOf(*db_, {"SELECT * FROM polar_sleeps"}); };
  const QStringList before = rows();
  const ExportImportReport second = runSleep();
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(second.find(QStringLiteral("sleepResult"))->alreadyStored, 1);
  EXPECT_EQ(second.imported(QStringLiteral("sleepResult")), 0);
  EXPECT_FALSE(second.find(QStringLiteral("sleepScore")));
  // Nothing new gives an empty headline, so a rerun is not announced as news.
  EXPECT_EQ(historicalImportHeadline(HistoryImportProvider::polar, second, false), QString());
}

// The relational commit of a file's nights fails for one night (a deferred constraint a trigger
// breaks, checked at the commit): that night alone is refused and has neither row nor series, the
// file's other nights are whole; a rerun imports it and a third run changes nothing.
TEST_F(PolarExportImportTest, ANightWhoseCommitFailsIsRefusedAloneWithoutItsSeriesARerunImportsIt) {
  const QString folder = dir_.filePath(QStringLiteral("polar-sleep"));
  QDir().mkpath(folder);
  // Three nights in one file, built as a JSON list with a comma before each but the first. Their
  // content differs in the dates alone, so the number of phase points can be compared between
  // them.
  QByteArray nights = "[";
  for (int day = 1; day <= 3; ++day) {
    const QDate night(2024, 5, day);
    if (day > 1) nights += ",";
    const QByteArray date = night.toString(Qt::ISODate).toLatin1(), start = date + "T23:00:00",
                     end = night.addDays(1).toString(Qt::ISODate).toLatin1() + "T07:00:00";
    nights += sleepNight(date.constData(), start.constData(), end.constData());
  }
  testing::writeFile(QDir(folder).filePath(QStringLiteral("sleep_result_1.json")), nights + "]");
  const auto runSleep = [&] {
    return PolarHistoryDataParseAndSave().parseAndSaveHistoryData(services, folder, {PolarHistoryFileType::sleepResult},
                                                                  std::nullopt, std::nullopt, false, {}, options);
  };
  // How many phase points are stored for a night; 0 when it has no series. It shows whether the
  // analytical store kept something for a night without a row.
  const auto phasesOf = [&](const char* night) {
    const QString key = QString::fromLatin1(night);
    return duck::getMultipleSleepSamplesFromDuckDB(*duck_, {key})[key].sleepPhaseSamples.size();
  };
  // The same means as in the test of the activity days: the insert passes and the commit fails, by
  // which time the series may already have been written.
  db_->execute(QStringLiteral("CREATE TABLE commit_guard_parent (id INTEGER PRIMARY KEY)"));
  db_->execute(QStringLiteral("CREATE TABLE commit_guard (parent INTEGER REFERENCES commit_guard_parent (id) "
                              "DEFERRABLE INITIALLY DEFERRED)"));
  // This table keeps its date as text, so the trigger compares it with the text of the night and
  // not with epoch seconds.
  db_->execute(QStringLiteral("CREATE TRIGGER fail_commit AFTER INSERT ON polar_sleeps WHEN NEW.date = '2024-05-02' "
                              "BEGIN INSERT INTO commit_guard (parent) VALUES (1); END"));
  const ExportImportReport failed = runSleep();
  const history::KindReport* report = failed.find(QStringLiteral("sleepResult"));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->imported, 2);
  ASSERT_EQ(report->refused.size(), 1u);
  EXPECT_EQ(report->refused[0].file, QStringLiteral("sleep_result_1.json (2024-05-02)"));
  EXPECT_TRUE(report->refused[0].reason.contains(QStringLiteral("FOREIGN KEY"))) << report->refused[0].reason.toStdString();
  // Neither a row nor a series may be left. A series without its night would show no error
  // anywhere, which is why both stores are asked.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM polar_sleeps WHERE date = '2024-05-02'")), 0);
  EXPECT_EQ(phasesOf("2024-05-02"), 0u);
  const std::size_t phases = phasesOf("2024-05-01");
  EXPECT_GT(phases, 0u);
  // The nights before and after the refused one have equally long series, so the repeated save did
  // not shorten or double one of them.
  EXPECT_EQ(phasesOf("2024-05-03"), phases);

  db_->execute(QStringLiteral("DROP TRIGGER fail_commit"));
  const ExportImportReport rerun = runSleep();
  // The refused night is the one still missing; the two others are recognised by their rows.
  EXPECT_EQ(rerun.imported(QStringLiteral("sleepResult")), 1);
  EXPECT_EQ(rerun.find(QStringLiteral("sleepResult"))->alreadyStored, 2);
  EXPECT_EQ(phasesOf("2024-05-02"), phases);
  const auto rows = [this] { return testing::rowsOf(*db_, {"SELECT * FROM polar_sleeps ORDER BY date"}); };
  const QStringList whole = rows();
  ASSERT_EQ(whole.size(), 3);
  const ExportImportReport third = runSleep();
  EXPECT_EQ(third.imported(QStringLiteral("sleepResult")), 0);
  EXPECT_EQ(rows(), whole);
  EXPECT_EQ(phasesOf("2024-05-02"), phases);
}

// Chosen dates that leave out the whole export: nothing is stored or counted, and the report
// names the days the export holds. A range that holds part of it says nothing of the kind.
TEST_F(PolarExportImportTest, ARangeThatLeavesOutTheWholeExportNamesTheDaysItHolds) {
  const QString zip = dir_.filePath(QStringLiteral("polar-user-data-export.zip"));
  // The export's days run from 30 April, known from the recovery file alone, to 1 May. The first
  // day therefore shows whether files that merely complete the nights are counted in what the
  // export holds.
  testing::writeZip(zip, {{QStringLiteral("polar/training-session-2024-05-01-%1.json").arg(QLatin1String(kSessionId)),
                           sessionJson()},
                          {"polar/activity-2024-05-01-1.json", kActivity},
                          {"polar/247ohr_2024_05.json", kHeartRate},
                          {"polar/nightly_recovery_1.json", R"([{"night": "2024-04-30", "meanNightlyRecoveryRmssd": 45}])"}});
  // The range goes from the start of the first day to the end of the last, so both days are
  // included in full.
  const auto runIn = [&](const QDate& first, const QDate& last) {
    return PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, zip,
        {PolarHistoryFileType::trainingSession, PolarHistoryFileType::activity, PolarHistoryFileType::hr247,
         PolarHistoryFileType::sleepResult},
        first.startOfDay(), last.endOfDay(), false, {}, options);
  };
  const ExportImportReport outside = runIn(QDate(2025, 12, 1), QDate(2026, 11, 30));
  // Files outside the range are not refusals either; all three counts have to be zero for each
  // kind in the report.
  for (const auto& [kind, counts] : outside.kinds) {
    EXPECT_EQ(counts.imported + counts.alreadyStored + int(counts.refused.size()), 0) << kind.toStdString();
  }
  // The recovery night sets the first day, since sleep results are among the chosen kinds and
  // their recovery files are read with them.
  EXPECT_EQ(outside.heldFirst, QDate(2024, 4, 30));
  EXPECT_EQ(outside.heldLast, QDate(2024, 5, 1));
  EXPECT_EQ(outside.rangeNotice(), QStringLiteral("This export holds 2024-04-30 – 2024-05-01; nothing is in the chosen range"));
  EXPECT_TRUE(outside.summaryText().contains(outside.rangeNotice()));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);

  const ExportImportReport inside = runIn(QDate(2024, 1, 1), QDate(2024, 12, 31));
  EXPECT_EQ(inside.imported(QStringLiteral("trainingSession")), 1);
  // As soon as something lies in the range the two dates stay unset, and the notice that is made
  // from them is empty.
  EXPECT_FALSE(inside.heldFirst.has_value());
  EXPECT_TRUE(inside.rangeNotice().isEmpty());
}

TEST_F(PolarExportImportTest, StoredNightsAreLeftAloneAndTheirRecoveryIsAlreadyStoredUnlessOverriding) {
  const QString folder = dir_.filePath(QStringLiteral("polar-nights"));
  QDir().mkpath(folder);
  // The samples at 23:30 and 00:30 belong to the night of 1 May. The second night gets neither
  // heart rate nor recovery, so it shows what is stored for a night that cannot be completed.
  testing::writeFile(folder + QStringLiteral("/247ohr_2024_05.json"), R"({"deviceDays": [
      {"date": "2024-05-01", "samples": [{"heartRate": 55, "secondsFromDayStart": 84600}]},
      {"date": "2024-05-02", "samples": [{"heartRate": 65, "secondsFromDayStart": 1800}]}]})");
  testing::writeFile(folder + QStringLiteral("/nightly_recovery_1.json"),
                     R"([{"night": "2024-05-01", "meanNightlyRecoveryRmssd": 45, "ansStatus": 1.5},
                         {"hrvData": [{"startTime": "2024-05-01T23:10:00", "samples": [40, 50]}]}])");
  // A night no sleep result has: the file brings nothing to store, and is counted in nothing.
  testing::writeFile(folder + QStringLiteral("/nightly_recovery_2.json"),
                     R"([{"night": "2024-06-10", "meanNightlyRecoveryRmssd": 30}])");
  testing::writeFile(folder + QStringLiteral("/sleep_result_1.json"),
                     "[" + sleepNight("2024-05-01", "2024-05-01T23:00:00", "2024-05-02T07:00:00") + "," +
                         sleepNight("2024-05-02", "2024-05-02T23:00:00", "2024-05-03T07:00:00") + "]");
  // Recovery is one of the chosen kinds here, so it has counts of its own in the report, unlike in
  // the test above that reads it for the nights alone.
  const auto runSleep = [&](bool overriding) {
    return PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
        services, folder, {PolarHistoryFileType::sleepResult, PolarHistoryFileType::nightlyRecovery}, std::nullopt,
        std::nullopt, overriding, {}, options);
  };
  // Imported, already stored and refused as one list to compare. A kind without a line in the
  // report gives an empty list, so this differs from a line with three zeros.
  const auto figures = [](const ExportImportReport& report, const char* kind) {
    const history::KindReport* k = report.find(QString::fromLatin1(kind));
    return k ? std::vector<std::size_t>{std::size_t(k->imported), std::size_t(k->alreadyStored), k->refused.size()}
             : std::vector<std::size_t>{};
  };
  const auto samples = [this] {
    QStringList out;
    const QStringList nights{QStringLiteral("2024-05-01"), QStringLiteral("2024-05-02")};
    const auto stored = duck::getMultipleSleepSamplesFromDuckDB(*duck_, nights);
    for (const QString& night : nights) {
      const duck::SleepSamplesData& s = stored[night];
      out << QStringLiteral("%1 hr %2 hrv %3 phases %4")
                 .arg(night)
                 .arg(s.hrSamples.size())
                 .arg(s.hrvSamples.size())
                 .arg(s.sleepPhaseSamples.size());
    }
    return out;
  };
  const ExportImportReport first = runSleep(false);
  EXPECT_EQ(figures(first, "sleepResult"), (std::vector<std::size_t>{2, 0, 0}));
  // One, not two: the recovery file for 10 June finds no night and is counted neither as imported
  // nor as refused.
  EXPECT_EQ(figures(first, "nightlyRecovery"), (std::vector<std::size_t>{1, 0, 0}));
  EXPECT_EQ(count(QStringLiteral("SELECT hrv_avg FROM polar_sleeps WHERE date = '2024-05-01'")), 45);
  const QStringList storedSamples = samples();
  // The first night has two heart rates, two HRV samples and six phase points; the second has its
  // phases alone.
  EXPECT_EQ(storedSamples, (QStringList{QStringLiteral("2024-05-01 hr 2 hrv 2 phases 6"),
                                        QStringLiteral("2024-05-02 hr 0 hrv 0 phases 6")}));

  // A stored night is neither completed nor written again: a change made since stays.
  db_->execute(QStringLiteral("UPDATE polar_sleeps SET hrv_avg = 1 WHERE date = '2024-05-01'"));
  // The row now holds an HRV average of 1 that no file contains, so a run that wrote the night
  // again would be seen at once.
  const auto rows = [this] { return testing::rowsOf(*db_, {"SELECT * FROM polar_sleeps ORDER BY date"}); };
  const QStringList before = rows();
  const ExportImportReport again = runSleep(false);
  EXPECT_EQ(figures(again, "sleepResult"), (std::vector<std::size_t>{0, 2, 0}));
  // The recovery follows its night: as the night was left alone, its recovery counts as already
  // stored.
  EXPECT_EQ(figures(again, "nightlyRecovery"), (std::vector<std::size_t>{0, 1, 0}));
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(samples(), storedSamples);

  // Overriding writes every night again, with its recovery.
  const ExportImportReport overridden = runSleep(true);
  EXPECT_EQ(figures(overridden, "sleepResult"), (std::vector<std::size_t>{2, 0, 0}));
  EXPECT_EQ(figures(overridden, "nightlyRecovery"), (std::vector<std::size_t>{1, 0, 0}));
  // Overriding brings back the 45 from the export over the changed value. The number of nights and
  // of samples stays the same, so the old ones were replaced and not added to.
  EXPECT_EQ(count(QStringLiteral("SELECT hrv_avg FROM polar_sleeps WHERE date = '2024-05-01'")), 45);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM polar_sleeps")), 2);
  EXPECT_EQ(samples(), storedSamples);
}

// An archive that holds only other archives, and a folder without an export, hold no Polar data:
// said, not reported as an import of 0 of 0 files.
TEST_F(PolarExportImportTest, AnArchiveOfOnlyArchivesAndAFolderWithoutAnExportSayNoPolarDataWasFound) {
  const QString zip = dir_.filePath(QStringLiteral("nested-only.zip"));
  // Both inner archives would be good exports by themselves. They are not opened in search of data
  // when the chosen archive has no Polar file of its own.
  testing::writeZip(zip, {{"a.zip", testing::zipBytes({{"polar/activity-2024-05-01-1.json", kActivity}},
                                                      dir_.filePath(QStringLiteral("tmp.zip")))},
                          {"more/b.zip", testing::zipBytes({{"polar/247ohr_2024_05.json", kHeartRate}},
                                                           dir_.filePath(QStringLiteral("tmp.zip")))}});
  const QString folder = dir_.filePath(QStringLiteral("not-an-export"));
  testing::writeFile(folder + QStringLiteral("/notes.json"), "[]");
  // Both paths must end in the same message: a zip that has to be unpacked and a folder whose one
  // JSON file has a name of no known kind.
  for (const QString& path : {zip, folder}) {
    SCOPED_TRACE(path.toStdString());
    try {
      run(path);
      ADD_FAILURE() << "imported";
    } catch (const history::ExportImportError& e) {
      EXPECT_EQ(e.message(),
                QStringLiteral("No Polar export files found in the selected path. Please check your Polar export data."));
    }
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM polar_activity_summary")), 0);
  EXPECT_TRUE(QDir(options.limits.scratchParent).isEmpty());
}

// An archive holding archives ten deep (each holding the next, the last an activity) is refused by
// the entry past the depth limit, named by its path inside the chosen archive, and the limit;
// nothing is stored and the scratch folder goes.
TEST_F(PolarExportImportTest, AnArchiveNestedTenDeepIsRefusedNamingTheEntryPastTheLimit) {
  // The innermost archive holds a real activity file, so an import that went all the way down
  // would store a row, and the count at the end would show it.
  QByteArray inner = testing::zipBytes({{"polar/activity-2024-05-01-1.json", kActivity}}, dir_.filePath(QStringLiteral("tmp.zip")));
  // Builds from the inside out: level10.zip holds the activity, level9.zip holds level10.zip, and
  // so on to level2.zip. The chosen file is itself the first level, which makes ten archives in
  // all.
  for (int level = 10; level >= 2; --level) {
    inner = testing::zipBytes({{QStringLiteral("inner/level%1.zip").arg(level), inner}},
                              dir_.filePath(QStringLiteral("tmp.zip")));
  }
  const QString zip = dir_.filePath(QStringLiteral("nested-ten.zip"));
  testing::writeFile(zip, inner);
  try {
    run(zip);
    ADD_FAILURE() << "imported";
  } catch (const history::ExportImportError& e) {
    // The chosen file, level2 and level3 are the three levels allowed, so level4.zip is the first
    // entry too deep. The message gives the path through the archives, as the bare name would not
    // tell where the entry lies.
    EXPECT_EQ(e.message(), QStringLiteral("nested-ten.zip was refused: its entry \"inner/level2.zip/inner/level3.zip/inner/level4.zip\" "
                                          "is an archive nested deeper than 3 levels; nothing was imported"));
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM polar_activity_summary")), 0);
  EXPECT_TRUE(QDir(options.limits.scratchParent).isEmpty());
}

TEST_F(PolarExportImportTest, APathThatIsNeitherZipNorFolderIsRefusedWithItsType) {
  testing::writeFile(dir_.filePath(QStringLiteral("one.json")), "{}");
  // A single JSON file exists but is neither a zip nor a folder, and the second path does not
  // exist. The message has to tell these two apart by the type it names.
  for (const auto& [path, type] : {std::pair{dir_.filePath(QStringLiteral("one.json")), "file"},
                                   std::pair{dir_.filePath(QStringLiteral("missing")), "notFound"}}) {
    try {
      run(path);
      ADD_FAILURE() << path.toStdString();
    } catch (const history::ExportImportError& e) {
      EXPECT_EQ(e.message(), QStringLiteral("Unsupported path type: %1 for %2").arg(QLatin1String(type), path));
    }
  }
  // The path is refused before anything is unpacked, so no scratch folder is left here either.
  EXPECT_TRUE(QDir(options.limits.scratchParent).isEmpty());
}

}  // namespace
}  // namespace vadavuv::integrations::polar
