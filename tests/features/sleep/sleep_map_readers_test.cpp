/*
 * Feeds Oura, Polar and Garmin hypnogram texts and whole query rows to the sleep readers and
 * compares the stages, their local times and the logged messages. Each parser returns a map from
 * time to stage. A bad entry costs a warning and is skipped or read as awake, while a text that is
 * unusable as a whole gives an empty map and an error. The row tests go through the same parsers
 * by way of sleepFromMap, which first finds the provider and throws when a needed value is missing
 * or of the wrong type. The log comparisons rely on the fixture, which gives each test a fresh
 * recording logger.
 */
#include "features/sleep/model/sleep_map_readers.h"

#include "core/query_row.h"
#include "features/sleep/model/sleep_mappers.h"
#include "features/sleep/sleep_store_fixture.h"
#include "support/local_time.h"
#include "vadavuv_logger/log_manager.h"

#include <gtest/gtest.h>

#include <mutex>

namespace vadavuv::sleep {
namespace {

// Keeps messages in two lists for exact comparison. Everything below or beside the error level
// lands in warnings, so an extra info message would show up there as well.
class RecordingSleepLogger : public Logger {
 public:
  void log(LogLevel level, const QString& message, const QString&, const QString&) override {
    std::lock_guard lock(mutex);
    (level == LogLevel::error ? errors : warnings) << message;
  }
  std::mutex mutex;
  QStringList warnings;
  QStringList errors;
};

class SleepParsers : public ::testing::Test {
 protected:
  void SetUp() override {
    auto logger = std::make_unique<RecordingSleepLogger>();
    // The plain pointer is taken before the move, which leaves the unique pointer empty. The log
    // manager owns the logger from then on, and the test just reads through this pointer until
    // TearDown.
    log = logger.get();
    LogManager::installForTesting(std::move(logger));
  }
  void TearDown() override { LogManager::resetForTesting(); }
  RecordingSleepLogger* log = nullptr;
};

TEST_F(SleepParsers, OuraOneCharacterPerFiveMinutes) {
  const QDateTime start = localTime(2024, 3, 9, 23, 0);
  // Oura's digits: 1 deep, 2 light, 3 REM, 4 awake.
  EXPECT_EQ(parseOuraHypnogram(QStringLiteral("1234"), start),
            (Hypnogram{{localTime(2024, 3, 9, 23, 0), SleepPhase::deep},
                       {localTime(2024, 3, 9, 23, 5), SleepPhase::light},
                       {localTime(2024, 3, 9, 23, 10), SleepPhase::rem},
                       {localTime(2024, 3, 9, 23, 15), SleepPhase::awake}}));
  // Both characters become awake, but only "x" is worth a warning; "0" passes silently. An
  // unreadable character still takes up its five minutes, so the stages after it keep their times.
  // Positions in the message count from 0.
  EXPECT_EQ(parseOuraHypnogram(QStringLiteral("0x"), start),
            (Hypnogram{{localTime(2024, 3, 9, 23, 0), SleepPhase::awake}, {localTime(2024, 3, 9, 23, 5), SleepPhase::awake}}));
  EXPECT_EQ(log->warnings, QStringList{"Invalid Oura phase at position 1: \"x\" (code 120), defaulting to awake"});
  // Blank texts and "null" mean no hypnogram, not a broken one: the exact error list below holds
  // nothing from them.
  for (const char* empty : {"", "   ", "null"}) EXPECT_TRUE(parseOuraHypnogram(QString::fromLatin1(empty), start).empty());
  // One character over the limit refuses the whole text instead of cutting it; exactly 10000 is
  // still read.
  EXPECT_TRUE(parseOuraHypnogram(QString(10'001, QLatin1Char('2')), start).empty());
  EXPECT_EQ(log->errors, QStringList{"Oura hypnogram too long: 10001 chars, max is 10000"});
  EXPECT_EQ(parseOuraHypnogram(QString(10'000, QLatin1Char('2')), start).size(), 10'000u);
}

// The clock graph reads a night's stages from its query row, the details and the workbench from its
// stored row (or the store, which saves the same reading): one Oura night shows the same stages on
// every screen.
TEST_F(SleepParsers, AnOuraNightsStagesReadTheSameFromItsQueryRowAndItsStoredRow) {
  // Ten characters of five minutes each fill the 3000 s of this night exactly.
  const QDateTime start = localTime(2024, 3, 9, 23, 0);
  const QString phases = QStringLiteral("4422211133");
  OuraSleep row = testing::ouraNight("o1", "2024-03-10", start, start.addSecs(3000));
  row.sleepPhase5Min = phases;
  const Sleep stored = sleepFromOura(row);
  const Json queryRow{{"sleep.id", "o1"}, {"integration", "oura"}, {"sleep.date", "2024-03-10"},
                      {"sleep.start_time", start.toMSecsSinceEpoch()},
                      {"sleep.end_time", start.addSecs(3000).toMSecsSinceEpoch()},
                      {"sleep.sleep_phase", phases.toStdString()}};
  const Sleep queried = sleepFromMap(queryRow);
  // Checked first, so that the comparison after it cannot pass with two empty maps.
  ASSERT_EQ(stored.hypnogram.size(), std::size_t(phases.size()));
  EXPECT_EQ(queried.hypnogram, stored.hypnogram);
}

TEST_F(SleepParsers, PolarClockTimesFallOnTheNightsDays) {
  // The early 00:10 shows that the night crosses midnight, so 23:30 goes to the evening before the
  // reference day. Polar numbers the stages differently from Oura: 1 is light and 2 is deep.
  const QDateTime reference = localTime(2024, 3, 10, 1, 0);
  EXPECT_EQ(parsePolarHypnogram(QStringLiteral(R"({"23:30": 1, "00:10": "2", "07:45": 3})"), reference),
            (Hypnogram{{localTime(2024, 3, 9, 23, 30), SleepPhase::light},
                       {localTime(2024, 3, 10, 0, 10), SleepPhase::deep},
                       {localTime(2024, 3, 10, 7, 45), SleepPhase::rem}}));
  // No early hour: a daytime nap on the reference day.
  EXPECT_EQ(parsePolarHypnogram(QStringLiteral(R"({"13:00": 0, "15:30": 2.0})"), reference),
            (Hypnogram{{localTime(2024, 3, 10, 13, 0), SleepPhase::awake}, {localTime(2024, 3, 10, 15, 30), SleepPhase::deep}}));
  // The stage given as the text "2" and the one given as 2.0 are both read without complaint.
  EXPECT_TRUE(log->warnings.isEmpty());
  EXPECT_EQ(parsePolarHypnogram(QStringLiteral(R"({"01:00": "x", "7:5:0": 1, "24:00": 1, "ab": 2})"), reference),
            (Hypnogram{{localTime(2024, 3, 10, 1, 0), SleepPhase::awake}}));
  // The warnings follow the order of the entries in the text. Sorted keys would put "24:00" before
  // "7:5:0".
  EXPECT_EQ(log->warnings, (QStringList{"Invalid Polar phase value: \"x\", defaulting to awake",
                                        "Invalid Polar time format: \"7:5:0\", skipping",
                                        "Invalid Polar time: \"24:00\", skipping",
                                        "Invalid Polar time format: \"ab\", skipping"}));
}

TEST_F(SleepParsers, PolarAcrossTheSpringForwardNight) {
  // Helsinki moves from 03:00 to 04:00 on 31 March 2024.
  const Hypnogram h = parsePolarHypnogram(QStringLiteral(R"({"23:00": 1, "02:30": 2, "04:30": 3})"),
                                          localTime(2024, 3, 31, 0, 30));
  ASSERT_EQ(h.size(), 3u);
  auto it = h.begin();
  EXPECT_EQ(it->first, localTime(2024, 3, 30, 23, 0));
  ++it;
  ++it;
  EXPECT_EQ(it->first.secsTo(localTime(2024, 3, 31, 4, 30)), 0);
  // The clock skips the hour from 03:00 to 04:00, so 23:00 to 04:30 is 16200 s. Adding wall-clock
  // differences to the first entry would land an hour late.
  EXPECT_EQ(h.begin()->first.secsTo(it->first), 4.5 * 3600) << "five and a half wall-clock hours, four and a half elapsed";
}

TEST_F(SleepParsers, GarminOffsetsAndLevels) {
  const QDateTime start = localTime(2024, 3, 9, 23, 0);
  // The keys are seconds after the start, with 0 and 86400 both allowed. Levels are read without
  // regard to case or surrounding spaces, and an unknown level keeps its time as awake, whereas an
  // offset out of range is dropped.
  EXPECT_EQ(parseGarminHypnogram(QStringLiteral(R"({"0": " DEEP ", "86400": "rem", "86401": "light", "-1": "light",
    "60": "unmeasurable"})"), start),
            (Hypnogram{{start, SleepPhase::deep}, {start.addSecs(60), SleepPhase::awake}, {start.addSecs(86400), SleepPhase::rem}}));
  EXPECT_EQ(log->warnings,
            (QStringList{"Invalid Garmin timestamp offset: \"86401\" (must be 0-86400 seconds), skipping",
                         "Invalid Garmin timestamp offset: \"-1\" (must be 0-86400 seconds), skipping",
                         "Unknown Garmin sleep level: \"unmeasurable\", defaulting to awake"}));
}

TEST_F(SleepParsers, JsonHypnogramsThatAreNoObjectGiveNothing) {
  const QDateTime start = localTime(2024, 3, 9, 23, 0);
  EXPECT_TRUE(parseGarminHypnogram(QStringLiteral("[1, 2]"), start).empty());
  EXPECT_TRUE(parsePolarHypnogram(QStringLiteral("{\"23:00\": "), start).empty());
  EXPECT_TRUE(parsePolarHypnogram(QString(100'001, QLatin1Char(' ')) + QStringLiteral("{}"), start).empty());
  EXPECT_TRUE(parseGarminHypnogram(QStringLiteral("null"), start).empty());
  // Four texts but three errors, because "null" counts as no hypnogram. The size is tested before
  // parsing: 100001 spaces and "{}" make 100003 characters of otherwise valid JSON.
  ASSERT_EQ(log->errors.size(), 3);
  EXPECT_TRUE(log->errors[0].startsWith(QStringLiteral("Garmin hypnogram: ")));
  EXPECT_TRUE(log->errors[1].startsWith(QStringLiteral("Polar hypnogram: Invalid JSON - ")));
  EXPECT_EQ(log->errors[2], QStringLiteral("Polar hypnogram: Input too large (100003 chars), max is 100000"));
}

TEST_F(SleepParsers, QueryRowsBecomeSleepsOfTheirProvider) {
  // The start comes as a date-time value and the end as milliseconds, and both must be understood
  // within one row. The average of 55.7 is cut to 55, not rounded.
  const Json polarRow{{"polar.sleep.id", "2024-03-10"},
                      {"polar.sleep.date", "2024-03-10"},
                      {"polar.sleep.start_time", core::dateTimeValue(DateTime::fromQDateTime(localTime(2024, 3, 9, 23, 0)))},
                      {"polar.sleep.end_time", localTime(2024, 3, 10, 7, 0).toMSecsSinceEpoch()},
                      {"polar.sleep.sleep_phase", R"({"23:30": 1, "01:00": 2})"},
                      {"polar.sleep.hr_average", 55.7}};
  const Sleep polar = sleepFromMap(polarRow);
  EXPECT_EQ(polar.integration, QStringLiteral("polar"));
  EXPECT_EQ(polar.id, QStringLiteral("2024-03-10"));
  EXPECT_EQ(polar.hrAvg, 55);
  EXPECT_EQ(polar.endTime, localTime(2024, 3, 10, 7, 0));
  // Dated from the morning: a night begun at 23:00 keeps its 23:30 on the evening before.
  EXPECT_EQ(polar.hypnogram, (Hypnogram{{localTime(2024, 3, 9, 23, 30), SleepPhase::light},
                                        {localTime(2024, 3, 10, 1, 0), SleepPhase::deep}}));
  EXPECT_EQ(polar.deviceId, QString());

  // Plain "sleep." keys, so the provider comes from the integration value, and the times are ISO
  // texts. 1380 minutes are 23:00; the end's hours are absent and read as 0.
  const Json ouraRow{{"sleep.id", "1"},         {"integration", "oura"},           {"sleep.date", "2024-03-10"},
                     {"sleep.start_time", "2024-03-09T23:00:00"}, {"sleep.end_time", "2024-03-10T07:00:00"},
                     {"sleep.sleep_phase", "41"}, {"sleep.start_time_from_midnight_minutes", 1380}};
  const Sleep oura = sleepFromMap(ouraRow);
  EXPECT_EQ(oura.integration, QStringLiteral("oura"));
  EXPECT_EQ(oura.hypnogram.size(), 2u);
  EXPECT_EQ(oura.startTimeFromMidnightMinutes, 1380);
  EXPECT_EQ(oura.endTimeFromMidnightHours, 0);

  // With neither an integration value nor a provider's prefix the row is still read, but its
  // stages are not, since the digits mean different stages for different providers.
  Json unknown = ouraRow;
  unknown.erase("integration");
  EXPECT_EQ(detectSleepIntegration(unknown), QStringLiteral("unknown"));
  EXPECT_TRUE(sleepFromMap(unknown).hypnogram.empty());
  // A stated integration wins over the provider named by another key's prefix.
  EXPECT_EQ(detectSleepIntegration(Json{{"x.sleep.integration", "garmin"}, {"oura.sleep.id", "1"}}), QStringLiteral("garmin"));

  // Never dated now: a row without its times is refused.
  Json noStart = ouraRow;
  noStart.erase("sleep.start_time");
  EXPECT_THROW(sleepFromMap(noStart), SleepMapError);
  // A number written as text is refused here, although the Polar parser takes a stage written that
  // way.
  Json textNumber = ouraRow;
  textNumber["sleep.hr_average"] = "55";
  EXPECT_THROW(sleepFromMap(textNumber), SleepMapError);
}

}  // namespace
}  // namespace vadavuv::sleep
