#include <gtest/gtest.h>

#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/util/parsing_helpers/training_file_error.h"
#include "fit_fixture.h"
#include "support/fit_bytes.h"
#include "vadavuv_fit_codec/src/fit_error.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace vadavuv::training {
namespace {

using namespace testing;
using fitparser::parseFit;

const std::int64_t kParserStart = utcMs("2024-03-10T10:00:00Z");
constexpr std::int64_t kMin = 60'000;

FitFields garminId(std::int64_t created = utcMs("2024-03-10T12:00:00Z")) {
  return {{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(created)}};
}

FitFields runSession(std::int64_t start, double seconds, FitFields extra = {}) {
  FitFields f{{ses::startTime, i(start)}, {ses::totalElapsedTime, r(seconds)}, {ses::sport, i(1)},
              {ses::sportProfileName, s("Run")}};
  f.insert(f.end(), extra.begin(), extra.end());
  return f;
}

FitFields lapAt(std::int64_t start, double seconds, FitFields extra = {}) {
  FitFields f{{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(seconds)}};
  f.insert(f.end(), extra.begin(), extra.end());
  return f;
}

FitFields recordAt(std::int64_t ms, FitFields extra = {}) {
  FitFields f{{rec::timestamp, i(ms)}};
  f.insert(f.end(), extra.begin(), extra.end());
  return f;
}

TrainingSession parsed(const FitFixture& fixture, fitparser::FitParseOptions options = {}) {
  const auto bytes = fixture.bytes();
  auto session = parseFit(bytes, options);
  EXPECT_TRUE(session.has_value());
  return session.value_or(TrainingSession{});
}

std::string errorOf(const FitFixture& fixture) {
  try {
    parseFit(fixture.bytes());
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(FitParserFileType, OnlyActivityAndWorkoutAreAccepted) {
  const struct {
    std::optional<std::int64_t> type;
    bool valid;
  } cases[] = {{std::nullopt, false}, {4, true}, {5, true}, {6, false}, {2, false}, {1, false}, {200, false}};
  for (const auto& c : cases) EXPECT_EQ(fitparser::isValidFile(c.type), c.valid) << c.type.value_or(-1);
}

TEST(FitParserFileType, OtherFilesGiveNothingAndRaiseNothing) {
  for (std::int64_t type : {6, 2, 200}) {
    FitFixture f;
    f.fileId({{fid::type, i(type)}, {fid::manufacturer, i(1)}}).session(runSession(kParserStart, 60));
    EXPECT_FALSE(parseFit(f.bytes()).has_value()) << type;
  }
  FitFixture noFileId;
  noFileId.session(runSession(kParserStart, 60));
  EXPECT_FALSE(parseFit(noFileId.bytes()).has_value());
}

TEST(FitParserErrors, WorkoutWithoutSessionSaysNoActivity) {
  FitFixture f;
  f.fileId({{fid::type, i(5)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kParserStart)}});
  EXPECT_EQ(errorOf(f), "no activity in file");
}

TEST(FitParserErrors, DamagedBytesAndMissingTimesRaise) {
  auto bytes = FitFixture().fileId(garminId()).session(runSession(kParserStart, 60)).bytes();
  bytes[bytes.size() / 2] ^= 0x5A;
  EXPECT_THROW(parseFit(bytes), fit::FitError);
  const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'f', 'i', 't'};
  EXPECT_THROW(parseFit(junk), fit::FitError);

  FitFixture noStart;
  noStart.fileId(garminId()).session({{ses::totalElapsedTime, r(60)}});
  EXPECT_THROW(parseFit(noStart.bytes()), TrainingFileError);
  FitFixture lapWithoutElapsed;
  lapWithoutElapsed.fileId(garminId()).session(runSession(kParserStart, 60)).lap({{lapf::startTime, i(kParserStart)}});
  EXPECT_THROW(parseFit(lapWithoutElapsed.bytes()), TrainingFileError);
}

// From a quarter of a megabyte a file's CRC is computed beside its decoding. A large file then
// has the outcome a small one has, faults in the same order: the decoding's own, then the CRC,
// then those of the session the records make. Its first record has fewer fields than the rest,
// whose values go past the room the first one made. Parsed alone (its records then read on
// several threads), it has the same outcomes.
TEST(FitParserErrors, LargeFilesHaveTheOutcomesOfSmallOnesInTheSameOrder) {
  // Each file is written once and copied for every case that spoils it.
  std::map<std::tuple<int, std::int64_t, bool>, std::vector<std::uint8_t>> written;
  const auto file = [&written](int records, std::int64_t type, bool withSession) {
    auto& bytes = written[{records, type, withSession}];
    if (!bytes.empty()) return bytes;
    FitFixture f;
    f.fileId({{fid::type, i(type)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kParserStart)}});
    if (withSession) f.session(runSession(kParserStart, records));
    f.record(recordAt(kParserStart, {{rec::heartRate, i(100)}}));
    for (int k = 1; k < records; ++k)
      f.record(recordAt(kParserStart + k * 1000LL, {{rec::heartRate, i(100 + k % 80)}, {rec::distance, r(k * 3.0)},
                                              {rec::power, i(k % 1000)}, {rec::cadence, i(k % 200)}}));
    bytes = f.bytes();
    return bytes;
  };
  const auto flipCrc = [](std::vector<std::uint8_t>& b) { b.back() ^= 0xFF; };
  // A data record of a local type no definition gave, where the first definition was.
  const auto undefinedFirst = [](std::vector<std::uint8_t>& b) { b[b[0]] = 0x0F; };
  const struct Case {
    const char* what;
    std::int64_t type;
    bool withSession;
    std::vector<std::function<void(std::vector<std::uint8_t>&)>> spoil;
    std::string outcome;  // what the error starts with; "session" or "nothing" without one
  } cases[] = {
      {"intact", 4, true, {}, "session"},
      {"its CRC changed", 4, true, {flipCrc}, "FIT file CRC mismatch: calculated "},
      {"not an activity", 6, true, {}, "nothing"},
      {"not an activity, its CRC changed", 6, true, {flipCrc}, "FIT file CRC mismatch: calculated "},
      {"without a session", 4, false, {}, "no activity in file"},
      {"without a session, its CRC changed", 4, false, {flipCrc}, "FIT file CRC mismatch: calculated "},
      {"a record undefined, the CRC changed", 4, true, {undefinedFirst, flipCrc},
       "DefinitionMessage not defined for localId: 15"},
  };
  for (const int records : {20, 25'000}) {
    for (const bool alone : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(records) + " records, " + c.what + (alone ? ", parsed alone" : ""));
        fitparser::FitParseOptions options;
        options.alone = alone;
        auto bytes = file(records, c.type, c.withSession);
        if (records > 20) {
          ASSERT_GE(bytes.size(), 256u * 1024);
        }
        for (const auto& spoil : c.spoil) spoil(bytes);
        std::string outcome;
        try {
          const auto session = parseFit(bytes, options);
          outcome = session ? "session" : "nothing";
          if (session) {
            const Lap& lap = session->sessions.front().laps.front();
            ASSERT_EQ(lap.hrSamples.size(), static_cast<std::size_t>(records));
            const DateTime last = DateTime::utcFromMilliseconds(kParserStart + (records - 1) * 1000LL);
            EXPECT_EQ(*lap.hrSamples.valueAt(last), 100 + (records - 1) % 80);
            EXPECT_EQ(*lap.distanceSamples.valueAt(last), (records - 1) * 3.0);
            EXPECT_EQ(*lap.powerSamples.valueAt(last), (records - 1) % 1000);
            EXPECT_EQ(*lap.cadenceSamples.valueAt(last), (records - 1) % 200);
            EXPECT_FALSE(lap.powerSamples.valueAt(DateTime::utcFromMilliseconds(kParserStart)).has_value());
          }
        } catch (const std::exception& e) {
          outcome = e.what();
        }
        EXPECT_EQ(outcome.substr(0, c.outcome.size()), c.outcome) << outcome;
      }
    }
  }
}

TEST(FitParserIds, FromTheFileIdByManufacturer) {
  const std::int64_t created = utcMs("2024-03-10T12:00:00Z");
  const struct {
    FitFields fileId;
    QString id;
    QString integration;
  } cases[] = {
      {garminId(created), QString::number(created), "garmin"},
      {{{fid::type, i(4)}, {fid::manufacturer, i(123)}, {fid::timeCreated, i(created)}},
       QStringLiteral("run_%1").arg(kParserStart), "polar"},
      {{{fid::type, i(4)}, {fid::manufacturer, i(263)}, {fid::timeCreated, i(created)}, {fid::serialNumber, i(777)}},
       QStringLiteral("%1_777").arg(created), "unknown"},
      {{{fid::type, i(4)}, {fid::manufacturer, i(263)}, {fid::timeCreated, i(created)}},
       QStringLiteral("%1_4").arg(created), "unknown"},
      // Without time_created the first record's timestamp stands in.
      {{{fid::type, i(4)}, {fid::manufacturer, i(263)}}, QStringLiteral("%1_4").arg(kParserStart + 1000), "unknown"},
  };
  for (const auto& c : cases) {
    FitFixture f;
    f.fileId(c.fileId).session(runSession(kParserStart, 60)).record(recordAt(kParserStart + 1000, {{rec::heartRate, i(100)}}));
    const TrainingSession session = parsed(f);
    EXPECT_EQ(session.id, c.id);
    EXPECT_EQ(session.integration, c.integration);
  }
  FitFixture given;
  given.fileId(garminId()).session(runSession(kParserStart, 60));
  EXPECT_EQ(parsed(given, {QStringLiteral("export-42"), QStringLiteral("garmin")}).id, "export-42");
}

TEST(FitParserIds, FilesWithoutAnyTimeGetDistinctIds) {
  // No time_created, no serial, no record: two different rides must not share an id.
  auto make = [](double seconds) {
    FitFixture f;
    f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(263)}}).session(runSession(kParserStart, seconds));
    return parsed(f).id;
  };
  const QString a = make(60), b = make(61);
  EXPECT_NE(a, b);
  EXPECT_FALSE(a.contains("null"));
  EXPECT_EQ(a, make(60));  // the same file keeps its id, so a re-import replaces it
}

TEST(FitParserDevice, ProductAndManufacturer) {
  FitFixture garmin;
  garmin.fileId(garminId()).session(runSession(kParserStart, 60));
  Device d = parsed(garmin).device.value();
  EXPECT_EQ(d.manufacturer, "garmin");
  EXPECT_EQ(d.product, "GarminProduct.fr945");
  EXPECT_EQ(d.serialNumber, "-1");
  EXPECT_EQ(d.deviceType, "unknown");
  EXPECT_FALSE(d.id.has_value());

  FitFields named = garminId();
  named.push_back({fid::productName, s("Forerunner X")});
  FitFixture withName;
  withName.fileId(named).session(runSession(kParserStart, 60));
  EXPECT_EQ(parsed(withName).device->product, "Forerunner X");

  // A ride computer is named by its product number too.
  FitFields edge = garminId();
  for (auto& [field, value] : edge)
    if (field == fid::product) value = i(3121);
  FitFixture ride;
  ride.fileId(edge).session(runSession(kParserStart, 60));
  EXPECT_EQ(parsed(ride).device->product, "GarminProduct.edge530");

  FitFixture other;
  other.fileId({{fid::type, i(4)}, {fid::manufacturer, i(263)}, {fid::timeCreated, i(kParserStart)}})
      .session(runSession(kParserStart, 60));
  EXPECT_EQ(parsed(other).device->manufacturer, "unknown");
  EXPECT_EQ(parsed(other).device->product, "unknown");
}

TEST(FitParserSession, TimesDateTypeAndDuration) {
  const std::int64_t lateStart = utcMs("2024-03-10T23:30:00Z");
  FitFixture f;
  f.fileId(garminId()).session(runSession(lateStart, 90.9, {{ses::sportProfileName, s("Trail Run")}}));
  const TrainingSession session = parsed(f);
  EXPECT_EQ(session.type, "running");  // the sport field; the profile name stays in the id
  EXPECT_EQ(session.startTime, DateTime::utcFromMilliseconds(lateStart));
  EXPECT_EQ(session.duration, vadavuv::seconds(90));
  EXPECT_EQ(session.endTime, DateTime::utcFromMilliseconds(lateStart + 90'000));
  EXPECT_EQ(session.date, DateTime::localMidnight(2024, 3, 10));  // in Helsinki it is already the 11th
  EXPECT_EQ(session.startTimeUtcOffset, 0);
  EXPECT_EQ(session.sessions.front().id, QStringLiteral("trail run_%1").arg(lateStart));

  FitFixture noSport;
  noSport.fileId(garminId()).session({{ses::startTime, i(kParserStart)}, {ses::totalElapsedTime, r(60)}});
  const TrainingSession unknown = parsed(noSport);
  EXPECT_EQ(unknown.sessions.front().type, "unknown");
  EXPECT_EQ(unknown.sessions.front().id, QStringLiteral("Unknown_%1").arg(kParserStart));
}

TEST(FitParserSession, GarminSumsEffectsOthersDoNot) {
  FitFixture garmin;
  garmin.fileId(garminId())
      .session(runSession(kParserStart, 600, {{ses::totalTrainingEffect, r(3.0)}, {ses::totalCalories, i(300)}}))
      .session(runSession(kParserStart + 600'000, 600, {{ses::totalTrainingEffect, r(2.5)}, {ses::totalCalories, i(200)}}));
  const TrainingSession g = parsed(garmin);
  EXPECT_EQ(g.type, "multisport");
  EXPECT_NEAR(g.aerobicTrainingEffect, 5.5, 1e-9);
  EXPECT_EQ(g.caloriesTotal, 500);
  EXPECT_EQ(g.duration, vadavuv::seconds(1200));

  FitFixture other;
  other.fileId({{fid::type, i(4)}, {fid::manufacturer, i(263)}, {fid::timeCreated, i(kParserStart)}})
      .session(runSession(kParserStart, 600, {{ses::totalTrainingEffect, r(3.2)}}));
  const TrainingSession o = parsed(other);
  EXPECT_EQ(o.aerobicTrainingEffect, 0.0);
  EXPECT_NEAR(o.sessions.front().aerobicTrainingEffect, 3.2, 1e-9);
}

TEST(FitParserLaps, RecordsGoToExactlyOneLap) {
  // Laps 10:00-10:05 and 10:05-10:10, then a third after a 60 s gap.
  FitFixture f;
  f.fileId(garminId()).session(runSession(kParserStart, 1000));
  f.lap(lapAt(kParserStart, 300)).lap(lapAt(kParserStart + 5 * kMin, 300)).lap(lapAt(kParserStart + 11 * kMin, 300));
  const std::int64_t times[] = {kParserStart,                       // start of the first lap, no earlier lap
                                kParserStart + 5 * kMin,            // shared boundary: the second lap only
                                kParserStart + 7 * kMin,            // inside the second
                                kParserStart + 10 * kMin + 10'000,  // 10 s after the second, 50 s before the third
                                kParserStart + 10 * kMin + 30'000,  // halfway between the second and the third
                                kParserStart + 12 * kMin};
  for (std::int64_t t : times) f.record(recordAt(t, {{rec::heartRate, i(120)}}));
  const TrainingSession session = parsed(f);
  ASSERT_EQ(session.sessions.size(), 1u);
  const auto& laps = session.sessions.front().laps;
  ASSERT_EQ(laps.size(), 3u);
  EXPECT_EQ(laps[0].hrSamples.size(), 1u);
  EXPECT_EQ(laps[1].hrSamples.size(), 4u);  // its start, and both out-of-lap records, the tie to the earlier lap
  EXPECT_EQ(laps[2].hrSamples.size(), 1u);
  EXPECT_TRUE(laps[1].hrSamples.valueAt(DateTime::utcFromMilliseconds(kParserStart + 5 * kMin)).has_value());
  std::size_t total = 0;
  for (const auto& l : laps) total += l.hrSamples.size();
  EXPECT_EQ(total, std::size(times));
}

TEST(FitParserLaps, OverlappingLapsShareNoSample) {
  FitFixture f;
  f.fileId(garminId()).session(runSession(kParserStart, 600));
  f.lap(lapAt(kParserStart, 300)).lap(lapAt(kParserStart + 200'000, 300));
  for (int k = 1; k <= 50; ++k) f.record(recordAt(kParserStart + k * 10'000, {{rec::heartRate, i(100 + k)}}));
  const TrainingSession session = parsed(f);  // kept: the laps are read from it
  const auto& laps = session.sessions.front().laps;
  EXPECT_EQ(laps[0].hrSamples.size() + laps[1].hrSamples.size(), 50u);
}

TEST(FitParserLaps, AttachmentToOneSubSession) {
  // Two sub-sessions; lap ends 4.9 s after the first sub-session's end (belongs), another lap starts
  // 1 s before the second (belongs to neither).
  FitFixture f;
  f.fileId(garminId()).session(runSession(kParserStart, 600)).session(runSession(kParserStart + 600'000, 600));
  f.lap(lapAt(kParserStart, 604.9)).lap(lapAt(kParserStart + 599'000, 100)).lap(lapAt(kParserStart + 700'000, 300));
  const TrainingSession session = parsed(f);
  ASSERT_EQ(session.sessions.size(), 2u);
  ASSERT_EQ(session.sessions[0].laps.size(), 1u);
  EXPECT_EQ(session.sessions[0].laps[0].subSessionId, session.sessions[0].id);
  ASSERT_EQ(session.sessions[1].laps.size(), 1u);
  EXPECT_EQ(session.sessions[1].laps[0].id, QString::number(kParserStart + 700'000));

  FitFixture late;
  late.fileId(garminId()).session(runSession(kParserStart, 600)).lap(lapAt(kParserStart, 605));
  EXPECT_TRUE(parsed(late).sessions[0].laps.empty());
}

TEST(FitParserLaps, SameLapInTwoSubSessionsIsAttachedOnce) {
  // Two session messages over the same span: the lap goes to the first only.
  FitFixture f;
  f.fileId(garminId()).session(runSession(kParserStart, 600)).session(runSession(kParserStart, 600));
  f.lap(lapAt(kParserStart, 600)).record(recordAt(kParserStart + 1000, {{rec::heartRate, i(100)}}));
  const TrainingSession session = parsed(f);
  EXPECT_EQ(session.sessions[0].laps.size(), 1u);
  EXPECT_TRUE(session.sessions[1].laps.empty());
  EXPECT_EQ(session.getLaps().size(), 1u);
}

TEST(FitParserLaps, WithoutLapMessagesTheFirstSubSessionBecomesOneLap) {
  FitFixture f;
  f.fileId(garminId())
      .session(runSession(kParserStart, 600, {{ses::enhancedAvgSpeed, r(3.0)}, {ses::totalDistance, r(1800)},
                                        {ses::totalCalories, i(80)}}))
      .record(recordAt(kParserStart + 1000, {{rec::heartRate, i(100)}}));
  const TrainingSession session = parsed(f);
  const auto& laps = session.sessions.front().laps;
  ASSERT_EQ(laps.size(), 1u);
  EXPECT_EQ(laps[0].id, session.sessions.front().id);
  EXPECT_EQ(laps[0].type, "running");
  EXPECT_NEAR(laps[0].speedAvg, 3.0, 1e-9);  // laps keep m/s
  EXPECT_EQ(laps[0].totalDistance, 1800);
  EXPECT_EQ(laps[0].hrSamples.size(), 1u);
}

TEST(FitParserLaps, PolarClosingLap) {
  auto make = [](double lapSeconds) {
    FitFixture f;
    f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(123)}, {fid::timeCreated, i(kParserStart)}})
        .session(runSession(kParserStart, 600))
        .lap(lapAt(kParserStart, lapSeconds));
    return parsed(f).sessions.front().laps;
  };
  const auto closed = make(590);
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[1].id, QString::number(kParserStart + 590'000));
  EXPECT_EQ(closed[1].duration, vadavuv::seconds(10));
  EXPECT_EQ(make(598.9).size(), 1u);  // whole seconds: a 2 s gap
}

TEST(FitParserSamples, ConversionsAndUnits) {
  FitFixture f;
  f.fileId(garminId()).session(runSession(kParserStart, 600, {{ses::enhancedAvgSpeed, r(3.0)}}));
  f.lap(lapAt(kParserStart, 600, {{lapf::avgSpeed, r(2.5)}, {lapf::sport, i(1)}, {lapf::lapTrigger, i(7)}}));
  f.record(recordAt(kParserStart + 1000, {{rec::speed, r(2.0)}, {rec::enhancedSpeed, r(2.5)}, {rec::stepLength, r(1200)},
                                    {rec::leftTorqueEffectiveness, r(85)}, {rec::stanceTimeBalance, r(51.2)}}));
  f.record(recordAt(kParserStart + 2000, {{rec::speed, r(0.0)}, {rec::positionLat, r(60.1699)}}));
  const TrainingSession session = parsed(f);
  const TrainingSubSession& sub = session.sessions.front();
  EXPECT_NEAR(sub.speedAvg, 10.8, 1e-9);
  EXPECT_NEAR(session.paceAverage, 60.0 / 10.8, 1e-9);
  const Lap& lap = sub.laps.front();
  EXPECT_EQ(lap.type, "running");
  EXPECT_EQ(lap.triggerMethod, "7");
  EXPECT_NEAR(lap.speedAvg, 2.5, 1e-9);
  EXPECT_NEAR(lap.paceAverage, 60.0 / 9.0, 1e-9);
  const DateTime t1 = DateTime::utcFromMilliseconds(kParserStart + 1000);
  const DateTime t2 = DateTime::utcFromMilliseconds(kParserStart + 2000);
  EXPECT_NEAR(*lap.speedSamples.valueAt(t1), 9.0, 1e-6);
  EXPECT_NEAR(*lap.paceSamples.valueAt(t1), 60.0 / 9.0, 1e-5);
  EXPECT_EQ(*lap.speedSamples.valueAt(t2), 0.0);
  EXPECT_FALSE(lap.paceSamples.valueAt(t2).has_value());  // no infinite pace is stored
  EXPECT_NEAR(lap.paceMin, 60.0 / 9.0, 1e-5);
  EXPECT_NEAR(*lap.runningStrideLengthSamples.valueAt(t1), 1.2, 1e-9);
  EXPECT_NEAR(*lap.leftTorqueEffectivenessSamples.valueAt(t1), 0.85, 1e-9);
  EXPECT_NEAR(*lap.stanceTimeBalanceSamples.valueAt(t1), 51.2, 1e-9);
  EXPECT_TRUE(lap.positionSamples.isEmpty());  // latitude without longitude
}

TEST(FitParserSamples, GarminAndOtherMakersStoreTheSameFigures) {
  auto make = [](int manufacturer) {
    FitFixture f;
    f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(manufacturer)}, {fid::timeCreated, i(kParserStart)},
              {fid::serialNumber, i(5)}})
        .session(runSession(kParserStart, 120, {{ses::avgSpeed, r(2.5)}, {ses::maxSpeed, r(3.0)}}))
        .lap(lapAt(kParserStart, 120, {{lapf::avgSpeed, r(2.5)}, {lapf::maxSpeed, r(3.0)}}));
    for (int k = 1; k <= 3; ++k) f.record(recordAt(kParserStart + k * 1000, {{rec::speed, r(2.0 + k * 0.25)}}));
    return parsed(f);
  };
  const TrainingSession garmin = make(1), other = make(263);
  EXPECT_EQ(other.integration, "unknown");
  EXPECT_DOUBLE_EQ(garmin.speedAvg, other.speedAvg);
  EXPECT_DOUBLE_EQ(garmin.speedMax, other.speedMax);
  EXPECT_DOUBLE_EQ(garmin.paceAverage, other.paceAverage);
  EXPECT_NEAR(other.speedAvg, 9.0, 1e-9);
  const Lap& g = garmin.sessions[0].laps[0];
  const Lap& o = other.sessions[0].laps[0];
  EXPECT_EQ(g.speedSamples, o.speedSamples);
  EXPECT_EQ(g.paceSamples, o.paceSamples);
  EXPECT_DOUBLE_EQ(g.paceAverage, o.paceAverage);
  EXPECT_DOUBLE_EQ(g.speedAvg, o.speedAvg);
}

TEST(FitParserSamples, SubSessionFillsFromLaps) {
  FitFixture f;
  f.fileId(garminId()).session(runSession(kParserStart, 600, {{ses::totalCalories, i(0)}}));
  f.lap(lapAt(kParserStart, 300, {{lapf::totalCalories, i(120)}})).lap(lapAt(kParserStart + 300'000, 300, {{lapf::totalCalories, i(80)}}));
  f.record(recordAt(kParserStart + 1000, {{rec::altitude, r(100)}})).record(recordAt(kParserStart + 301'000, {{rec::altitude, r(140)}}));
  const TrainingSession session = parsed(f);
  EXPECT_EQ(session.sessions[0].caloriesTotal, 200);
  EXPECT_EQ(session.caloriesTotal, 0);  // the session keeps the figure as read
  EXPECT_NEAR(session.sessions[0].altitudeAverage, 120, 1e-6);
  EXPECT_NEAR(session.sessions[0].altitudeMax, 140, 1e-6);
  EXPECT_NEAR(session.sessions[0].altitudeMin, 100, 1e-6);
}

// Records written with compressed-timestamp headers (time offset in the header, no field 253)
// once all landed on the Unix epoch, each replacing the one before.
// Records out of time order land sorted; a time recorded twice keeps one sample, the later
// record's value, and its pace follows.
TEST(FitParserSamples, RecordsOutOfOrderAndRepeatedTimesKeepOneSortedSamplePerTime) {
  FitFixture f;
  f.fileId(garminId()).session(runSession(kParserStart, 600));
  const std::vector<std::pair<std::int64_t, std::int64_t>> records = {
      {3, 130}, {1, 110}, {2, 120}, {2, 125}, {5, 150}, {4, 140}, {5, 155}};
  for (const auto& [second, hr] : records)
    f.record(recordAt(kParserStart + second * 1000, {{rec::heartRate, i(hr)}, {rec::speed, r(static_cast<double>(hr) / 50.0)}}));
  const TrainingSession session = parsed(f);
  const Lap& lap = session.sessions.front().laps.front();
  const std::vector<std::pair<std::int64_t, qint64>> expected = {{1, 110}, {2, 125}, {3, 130}, {4, 140}, {5, 155}};
  ASSERT_EQ(lap.hrSamples.size(), expected.size());
  ASSERT_EQ(lap.speedSamples.size(), expected.size());
  ASSERT_EQ(lap.paceSamples.size(), expected.size());
  std::size_t k = 0;
  for (const auto& e : lap.hrSamples) {
    EXPECT_EQ(e.us, (kParserStart + expected[k].first * 1000) * 1000) << k;
    EXPECT_EQ(e.value, expected[k].second) << k;
    ++k;
  }
  const DateTime two = DateTime::utcFromMilliseconds(kParserStart + 2000);
  EXPECT_NEAR(*lap.speedSamples.valueAt(two), 125.0 / 50.0 * 3.6, 1e-6);
  EXPECT_NEAR(*lap.paceSamples.valueAt(two), 60.0 / (125.0 / 50.0 * 3.6), 1e-6);
  EXPECT_TRUE(lap.hrSamples.isUtc());
}

// A long file parsed alone has its records read in slices side by side and its laps filled side
// by side: the samples are those of a reading in file order. Records of two field sets alternate (each with
// values of its own number), and at each quarter of the file a record repeats a time of the
// quarter before it, whose later value must win.
TEST(FitParserSamples, LongFilesKeepEveryRecordInFileOrder) {
  constexpr int kSeconds = 30'000, kLapSeconds = 5'000;
  const auto hrAt = [](int s) { return 100 + s % 80; };
  const auto hasPower = [](int s) { return s % 7 != 0; };
  FitFixture f;
  f.fileId(garminId()).session(runSession(kParserStart, kSeconds));
  for (int l = 0; l * kLapSeconds < kSeconds; ++l) f.lap(lapAt(kParserStart + l * kLapSeconds * 1000LL, kLapSeconds));
  std::map<int, int> repeated;  // second -> heart rate of the later record
  for (int s = 1; s <= kSeconds; ++s) {
    FitFields values{{rec::heartRate, i(hrAt(s))}, {rec::distance, r(s * 3.0)}};
    if (hasPower(s)) values.push_back({rec::power, i(s % 1000)});
    f.record(recordAt(kParserStart + s * 1000LL, values));
    if (s % (kSeconds / 4) == 10 && s > kSeconds / 4) {
      const int earlier = s - 2000;
      repeated[earlier] = 50;
      f.record(recordAt(kParserStart + earlier * 1000LL, {{rec::heartRate, i(50)}, {rec::distance, r(earlier * 3.0)}}));
    }
  }
  ASSERT_EQ(repeated.size(), 3u);
  fitparser::FitParseOptions alone;
  alone.alone = true;
  const TrainingSession session = parsed(f, alone);
  const auto& laps = session.sessions.front().laps;
  ASSERT_EQ(laps.size(), static_cast<std::size_t>(kSeconds / kLapSeconds));
  for (std::size_t l = 0; l < laps.size(); ++l) {
    SCOPED_TRACE("lap " + std::to_string(l));
    const Lap& lap = laps[l];
    // A lap holds [start, start + elapsed): the first has no record at its start, and the last
    // keeps the one at its end, the file's last.
    const int first = std::max(1, static_cast<int>(l) * kLapSeconds);
    const int last = l + 1 == laps.size() ? kSeconds : static_cast<int>(l + 1) * kLapSeconds - 1;
    ASSERT_EQ(lap.hrSamples.size(), static_cast<std::size_t>(last - first + 1));
    int s = first;
    for (const auto& e : lap.hrSamples) {
      ASSERT_EQ(e.us, (kParserStart + s * 1000LL) * 1000) << s;
      EXPECT_EQ(e.value, repeated.count(s) ? repeated.at(s) : hrAt(s)) << s;
      ++s;
    }
    std::size_t powered = 0;
    for (int t = first; t <= last; ++t) powered += hasPower(t);
    // The later record of a repeated time has no power: the earlier one's stays.
    ASSERT_EQ(lap.powerSamples.size(), powered);
    for (const auto& e : lap.powerSamples) {
      const int t = static_cast<int>(e.us / 1000 - kParserStart) / 1000;
      EXPECT_TRUE(hasPower(t)) << t;
      EXPECT_EQ(e.value, t % 1000) << t;
    }
    EXPECT_EQ(*lap.distanceSamples.valueAt(DateTime::utcFromMilliseconds(kParserStart + last * 1000LL)), last * 3.0);
  }
}

TEST(FitParserSamples, CompressedTimestampRecordsKeepTheirInstants) {
  const auto le32 = [](std::uint32_t v) {
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                     static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  };
  const std::uint32_t t = 1000000030;  // FIT seconds, low five bits 30
  fit::testing::FitBytes b;
  // file_id: type 4, manufacturer 1, product 3113, time_created t.
  b.add({0x40, 0, 0, 0, 0, 4, 0, 1, 0x00, 1, 2, 0x84, 2, 2, 0x84, 4, 4, 0x86});
  b.add({0x00, 4, 1, 0, 0x29, 0x0C}).addBytes(le32(t));
  // session: start t, 60 s.
  b.add({0x42, 0, 0, 18, 0, 2, 2, 4, 0x86, 7, 4, 0x86}).add({0x02}).addBytes(le32(t)).addBytes(le32(60000));
  // A full record, then records of heart rate only under compressed headers.
  b.add({0x43, 0, 0, 20, 0, 2, 253, 4, 0x86, 3, 1, 0x02}).add({0x03}).addBytes(le32(t)).add({100});
  b.add({0x41, 0, 0, 20, 0, 1, 3, 1, 0x02});
  for (int offset : {31, 0, 1, 3}) b.add({0xA0 | offset, 100 + offset});
  const auto session = parseFit(b.finish());
  ASSERT_TRUE(session.has_value());
  const Lap& lap = session->sessions[0].laps[0];
  const std::int64_t startMs = (std::int64_t{t} + 631065600LL) * 1000;
  ASSERT_EQ(lap.hrSamples.size(), 5u);
  const std::vector<std::pair<int, qint64>> expected = {{0, 100}, {1, 131}, {2, 100}, {3, 101}, {5, 103}};
  for (const auto& [seconds, hr] : expected)
    EXPECT_EQ(lap.hrSamples.valueAt(DateTime::utcFromMilliseconds(startMs + seconds * 1000)), hr) << seconds;
}

// A track session of many short laps as the project's writer makes it: laps of 10 s meeting at a
// record, records 1 to 8 s apart. Up to the bound every lap is kept with its records; one lap
// more and the file is refused in words before any lap is built.
TEST(FitParserLaps, AFileOfMoreLapsThanAnyRecordingIsRefusedInWordsAndOneAtTheBoundIsRead) {
  const auto manyLaps = [](int laps) {
    FitFixture f;
    f.fileId(garminId()).session(runSession(kParserStart, laps * 10));
    std::int64_t t = kParserStart;
    int step = 0;
    for (int n = 0; n < laps; ++n) {
      f.lap(lapAt(kParserStart + n * 10'000LL, 10));
      for (; t < kParserStart + (n + 1) * 10'000LL; t += (1 + step++ % 8) * 1000LL) f.record(recordAt(t, {{rec::heartRate, i(130 + n % 20)}}));
    }
    return f;
  };
  const TrainingSession atBound = parsed(manyLaps(10'000));
  ASSERT_EQ(atBound.sessions.size(), 1u);
  EXPECT_EQ(atBound.sessions.front().laps.size(), 10'000u);

  const FitFixture past = manyLaps(10'001);
  try {
    parseFit(past.bytes());
    ADD_FAILURE() << "a file of 10,001 laps was read";
  } catch (const fit::FitError& e) {
    EXPECT_NE(std::string(e.what()).find("more than 10000 laps"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vadavuv::training
