/*
 * Pins the plain map form of sessions, sub-sessions, laps and devices, written by toMap and read
 * back by fromMap. The tests cover round trips, the encoding of times, durations and absent
 * values, the older key spellings, and the inputs that reading must refuse. Reading returns a
 * MapResult, whose error names the offending key. Most cases start from the fixture's valid map
 * and change one thing, so that a failure points at that change.
 */
#include "features/training/model/map_codec.h"
#include "features/training/model/session_model.h"
#include "features/training/model/session_with_tags.h"
#include "support/training_session_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vadavuv;
using namespace vadavuv::training;

namespace {

// Writes the map as text and parses it again, which shows whether number types survive. A real
// written without its decimal point would return as an integer, and a real series refuses
// integers.
Json viaText(const Json& m) { return Json::parse(m.dump()); }

// Unwraps a read result. A failure is recorded against the test and a default T is returned, so
// the caller carries on and its own comparison usually fails too.
template <class T>
T mustRead(const MapResult<T>& r) {
  if (r.isFailure()) ADD_FAILURE() << r.error().message.toStdString();
  return r.isSuccess() ? r.value() : T{};
}

}  // namespace

// Every record of the fixture reads back equal from its own map and from the JSON text of it.
TEST(TrainingSessionMapForm, RecordsRoundTripThroughMapAndJsonText) {
  const TrainingSession s = fixtures::multiSportSession();
  struct Case {
    const char* name;
    // The flag picks the route: false reads the map directly, true sends it through JSON text
    // first.
    std::function<bool(bool throughText)> roundTrips;
  };
  const std::vector<Case> cases = {
      {"session",
       [&](bool t) {
         auto m = t ? viaText(s.toMap()) : s.toMap();
         return mustRead(TrainingSession::fromMap(m)) == s;
       }},
      {"ride sub-session",
       [&](bool t) {
         auto m = t ? viaText(s.sessions[0].toMap()) : s.sessions[0].toMap();
         return mustRead(TrainingSubSession::fromMap(m)) == s.sessions[0];
       }},
      {"run lap",
       [&](bool t) {
         const Lap& l = s.sessions[1].laps[0];
         return mustRead(Lap::fromMap(t ? viaText(l.toMap()) : l.toMap())) == l;
       }},
      {"device",
       [&](bool t) { return mustRead(Device::fromMap(t ? viaText(s.device->toMap()) : s.device->toMap())) == *s.device; }},
      {"session device",
       [&](bool t) {
         const SessionDevice& d = (*s.sessionDevices)[1];
         return mustRead(SessionDevice::fromMap(t ? viaText(d.toMap()) : d.toMap())) == d;
       }},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.roundTrips(false)) << c.name;
    EXPECT_TRUE(c.roundTrips(true)) << c.name << " through JSON text";
  }
}

// A secondary window rebuilds the session from the map toMap wrote: the fields that equality
// ignores come back too.
TEST(TrainingSessionMapForm, SessionFromOwnMapKeepsUncomparedFields) {
  const TrainingSession s = fixtures::multiSportSession();
  const TrainingSession back = mustRead(TrainingSession::fromMap(viaText(s.toMap())));
  EXPECT_EQ(back.sessionDevices, s.sessionDevices);
  EXPECT_EQ(back.hrZone2, s.hrZone2);
  EXPECT_EQ(back.paceZone3, s.paceZone3);
  EXPECT_EQ(back.proteinPercentage, s.proteinPercentage);
  EXPECT_EQ(back.runningIndex, s.runningIndex);
  EXPECT_EQ(back.polarCardioLoad, s.polarCardioLoad);
  EXPECT_EQ(back.userRpe, s.userRpe);
  // Compares the instant alone, not whether the time is local or UTC.
  EXPECT_TRUE(back.date.isAtSameMomentAs(s.date));
  EXPECT_EQ(back.sessions[0].laps[1].positionSamples.size(), s.sessions[0].laps[1].positionSamples.size());
}

// The mixed-case summary keys that fromMap has always read still work, and take precedence.
TEST(TrainingSessionMapForm, SessionFromMixedCaseKeys) {
  Json m = fixtures::multiSportSession().toMap();
  const std::pair<const char*, const char*> renames[] = {
      {"cadence_average", "cadenceAverage"}, {"pace_average", "paceAverage"}, {"speed_avg", "speedAvg"},
      {"hr_average", "hrAverage"},           {"hr_max", "hrMax"},             {"steps_total", "stepsTotal"},
      {"trigger_method", "triggerMethod"},   {"power_max", "powerMax"}};
  for (const auto& [lower, mixed] : renames) {
    m[mixed] = m[lower];
    // With the lower-case key gone, the values checked below can only have come from the
    // mixed-case one.
    m.erase(lower);
  }
  m["speedAvg"] = 99.5;
  m["speed_avg"] = 1.5;  // ignored: the mixed-case key is there
  const TrainingSession s = mustRead(TrainingSession::fromMap(m));
  EXPECT_EQ(s.speedAvg, 99.5);
  EXPECT_EQ(s.hrAverage, 141);
  EXPECT_EQ(s.triggerMethod, QStringLiteral("manual"));
}

TEST(TrainingSessionMapForm, EncodingsOfTimesDurationsAndAbsentValues) {
  TrainingSession s = fixtures::multiSportSession();
  s.device.reset();
  s.deviceId.reset();
  s.sessionDevices.reset();
  s.exerciseLoad.reset();
  // The argument is in microseconds: 90.9 s, written below as 90, so the fraction is cut off and
  // not rounded up to 91.
  s.duration = Duration(90'900'000);
  const Json m = s.toMap();
  EXPECT_EQ(m.size(), 70u);
  EXPECT_TRUE(m["device"].is_null());
  EXPECT_TRUE(m["device_id"].is_null());
  EXPECT_TRUE(m["session_devices"].is_null());
  EXPECT_EQ(m["training_effect"], Json(0.0));
  // Needed beside the comparison above, since Json treats 0 and 0.0 as equal.
  EXPECT_TRUE(m["training_effect"].is_number_float());
  EXPECT_EQ(m["duration"], Json(90));
  EXPECT_EQ(m["startTime"], Json(fixtures::kFixtureStartSeconds * 1000));
  // The mixed-case spellings are accepted when reading but not written.
  EXPECT_FALSE(m.contains("cadenceAverage"));

  // A session without device or device id still reads back (null device id, no device).
  const TrainingSession back = mustRead(TrainingSession::fromMap(viaText(m)));
  EXPECT_FALSE(back.device.has_value());
  EXPECT_FALSE(back.deviceId.has_value());
  EXPECT_FALSE(back.sessionDevices.has_value());

  // An empty device list and an absent one stay distinct: the first is written as [], the second
  // as null.
  s.sessionDevices = std::vector<SessionDevice>{};
  EXPECT_EQ(s.toMap()["session_devices"], Json::array());

  const Json sub = s.sessions[0].toMap();
  EXPECT_EQ(sub.size(), 39u);
  EXPECT_EQ(sub["date"], sub["start_time"]);
  EXPECT_EQ(s.sessions[0].laps[0].toMap().size(), 58u);
}

TEST(TrainingSessionMapForm, SeriesKeysAreDecimalMillisecondsIncludingBeforeEpoch) {
  Lap l;
  l.startTime = DateTime::utcFromSeconds(-1);
  l.endTime = DateTime::utcFromSeconds(0);
  l.hrSamples.insert(DateTime::utcFromMilliseconds(-1000), 100);
  l.hrSamples.insert(DateTime::fromMicroseconds(1'000'400, true), 101);
  // 1,000,400 and 1,000,900 microseconds both fall in millisecond 1000, so three inserted samples
  // become two keys and 102 replaces 101.
  l.hrSamples.insert(DateTime::fromMicroseconds(1'000'900, true), 102);  // same millisecond: one key, last value
  const Json m = l.toMap();
  EXPECT_EQ(m["hr_samples"].dump(), R"({"-1000":100,"1000":102})");
  const Lap back = mustRead(Lap::fromMap(m));
  EXPECT_EQ(back.hrSamples.size(), 2u);
  EXPECT_EQ(back.hrSamples.valueAt(DateTime::utcFromMilliseconds(-1000)), 100);
}

TEST(TrainingSessionMapForm, LocalTimesComeBackAsUtcOfTheSameInstant) {
  Lap l = fixtures::multiSportSession().sessions[0].laps[0];
  l.startTime = l.startTime.toLocal();
  const Lap back = mustRead(Lap::fromMap(l.toMap()));
  EXPECT_TRUE(back.startTime.isUtc());
  EXPECT_TRUE(back.startTime.isAtSameMomentAs(l.startTime));
  // Equality tells local from UTC even at the same instant. The round-trip tests above therefore
  // depend on fixture times that are already UTC.
  EXPECT_FALSE(back == l);
}

// Maps that break a reading rule are refused, naming the key.
TEST(TrainingSessionMapForm, ReadErrors) {
  const TrainingSession s = fixtures::multiSportSession();
  const Json lap = s.sessions[0].laps[0].toMap();
  const Json sub = s.sessions[0].toMap();
  const Json session = s.toMap();
  struct Case {
    const char* name;
    std::function<bool()> refused;
    const char* key;
  };
  // Changes one key in a copy of a valid lap map, so a refusal can only be due to that value.
  auto lapWith = [&](const char* k, Json v) {
    Json m = lap;
    m[k] = std::move(v);
    return Lap::fromMap(m);
  };
  // Returns the key named by the error, or an empty string if the map was accepted, so a wrongly
  // accepted map shows up as a mismatch with the expected key.
  auto lapError = [&](const char* k, Json v) {
    auto r = lapWith(k, std::move(v));
    return r.isFailure() ? r.error().key : QString();
  };
  // Number types are strict both ways: 5 is refused in a real series and 140.0 in an integer one.
  // The key 9000000000000000000 still fits a signed 64-bit integer (maximum about 9.22e18), so
  // parsing alone would let it through and a narrower time range has to refuse it.
  const std::vector<std::pair<const char*, std::pair<QString, QString>>> lapCases = {
      {"real series holding an integer", {lapError("speed_samples", Json{{"1000", 5}}), "speed_samples"}},
      {"hr series holding a real", {lapError("hr_samples", Json{{"1000", 140.0}}), "hr_samples"}},
      {"series key not an integer", {lapError("power_samples", Json{{"12a", 5.0}}), "power_samples"}},
      {"series key out of range", {lapError("power_samples", Json{{"9000000000000000000", 5.0}}), "power_samples"}},
      {"position without lng", {lapError("position_samples", Json{{"1000", {{"lat", 1.0}}}}), "position_samples"}},
      {"text for a number", {lapError("distance", "far"), "distance"}},
      {"start time as real", {lapError("start_time", 1.5), "start_time"}},
      {"duration missing", {lapError("duration", nullptr), "duration"}},
      {"zone share as integer", {lapError("hr_percentage_in_zones", Json{{"Zone 1", 50}}), "hr_percentage_in_zones"}},
  };
  for (const auto& [name, got] : lapCases) EXPECT_EQ(got.first, got.second) << name;

  // The accepted twin of the first case: only 5.0 in place of 5 differs, so the type caused that
  // refusal.
  EXPECT_TRUE(lapWith("speed_samples", Json{{"1000", 5.0}}).isSuccess());

  // "laps" must be present but may be empty, whereas a missing "type" reads as an empty string.
  Json noLaps = sub;
  noLaps.erase("laps");
  EXPECT_TRUE(TrainingSubSession::fromMap(noLaps).isFailure());
  Json emptyLaps = sub;
  emptyLaps["laps"] = Json::array();
  EXPECT_TRUE(mustRead(TrainingSubSession::fromMap(emptyLaps)).laps.empty());
  Json noType = sub;
  noType.erase("type");
  EXPECT_EQ(mustRead(TrainingSubSession::fromMap(noType)).type, QString());

  // A missing device_id is refused although a null one is accepted, as the encoding test shows. A
  // missing strides_total just reads as 0.
  Json noDeviceId = session;
  noDeviceId.erase("device_id");
  auto r = TrainingSession::fromMap(noDeviceId);
  ASSERT_TRUE(r.isFailure());
  EXPECT_EQ(r.error().key, QStringLiteral("device_id"));
  Json noStrides = session;
  noStrides.erase("strides_total");
  EXPECT_EQ(mustRead(TrainingSession::fromMap(noStrides)).stridesTotal, 0);
  // One bad sample deep inside a lap fails the whole session; the lap is not silently dropped.
  Json badLapInside = session;
  badLapInside["sessions"][1]["laps"][0]["hr_samples"] = Json{{"1000", "x"}};
  EXPECT_TRUE(TrainingSession::fromMap(badLapInside).isFailure());
  EXPECT_TRUE(TrainingSession::fromMap(Json::array()).isFailure());
}

TEST(TrainingSessionMapForm, ToJsonRefusesNonFiniteRealsAndKeepsRealsReal) {
  Lap l = fixtures::multiSportSession().sessions[0].laps[0];
  l.cadenceAverage = 5.0;
  // The ".0" must stay in the text, or the value would read back as an integer.
  EXPECT_NE(l.toJson().indexOf(QStringLiteral("\"cadence_average\":5.0")), -1);
  l.paceAverage = std::numeric_limits<double>::infinity();
  // JSON has no infinity, so toJson throws and no text is produced.
  EXPECT_THROW(l.toJson(), codec::JsonWriteError);
}

TEST(TrainingSessionMapForm, RolesParseOnlyTheirStoredText) {
  // Matching is exact: other casing, the enumerator's own name and empty text all give other.
  const std::pair<const char*, SessionDeviceRole> cases[] = {
      {"power_meter", SessionDeviceRole::powerMeter}, {"hr_monitor", SessionDeviceRole::hrMonitor},
      {"POWER_METER", SessionDeviceRole::other},      {"powerMeter", SessionDeviceRole::other},
      {"", SessionDeviceRole::other},                 {"trainer", SessionDeviceRole::trainer}};
  for (const auto& [textIn, role] : cases) EXPECT_EQ(sessionDeviceRoleFromString(QString::fromLatin1(textIn)), role) << textIn;
  // toString is not the inverse of the parser: it gives the qualified enumerator name, not the
  // stored "power_meter".
  EXPECT_EQ(toString(SessionDeviceRole::powerMeter), QStringLiteral("SessionDeviceRole.powerMeter"));
}

TEST(TrainingSessionMapForm, DeviceWithoutIdRoundTripsAndMissingIdIsRefused) {
  const Device d{std::nullopt, QStringLiteral("X"), QStringLiteral("m-1"), QStringLiteral("Apple"), QStringLiteral("Watch"),
                 QStringLiteral("watch")};
  EXPECT_EQ(mustRead(Device::fromMap(d.toMap())), d);
  Json m = d.toMap();
  // An id that is null reads back as absent, but the key itself must be there.
  m.erase("id");
  EXPECT_TRUE(Device::fromMap(m).isFailure());
}

TEST(TrainingSessionMapForm, SessionWithTagsNestsBothMaps) {
  TrainingSessionWithTags st{fixtures::multiSportSession(), {}};
  tags::TagModel tag;
  tag.id = QStringLiteral("t1");
  tag.startTime = QDateTime::fromSecsSinceEpoch(10, Qt::UTC);
  st.tags.push_back(tag);
  const Json m = st.toMap();
  EXPECT_EQ(m["trainingSession"]["id"], "s-1");
  ASSERT_EQ(m["tags"].size(), 1u);
  // Tag times are milliseconds too: 10 s becomes 10000.
  EXPECT_EQ(m["tags"][0]["start_time"], 10000);
  // Only two fields were set on the tag, yet its map has twelve keys.
  EXPECT_EQ(m["tags"][0].size(), 12u);
}
