/*
 * Pins the key names, key order and value encodings of the map that toMapDomainPrefixed writes for
 * a training session. Each test builds a fixture session, sometimes strips or replaces parts of
 * it, and inspects the resulting Json. At the top level most keys start with the integration name,
 * while nested sub-sessions and laps use a bare "training." prefix. Samples appear twice: inside
 * their lap, and again in session-wide lists at the end of the map.
 */
#include "features/training/model/session_model.h"
#include "support/training_session_fixtures.h"

#include <gtest/gtest.h>

using namespace vadavuv;
using namespace vadavuv::training;

namespace {

// Collects the keys in iteration order. The positional checks need Json to keep insertion order:
// sorted keys would put "garmin.training.date" ahead of "id".
std::vector<std::string> keysOf(const Json& m) {
  std::vector<std::string> out;
  for (auto it = m.begin(); it != m.end(); ++it) out.push_back(it.key());
  return out;
}

}  // namespace

TEST(TrainingSessionDomainMap, KeysCarryIntegrationAndComeInOrder) {
  const Json m = fixtures::multiSportSession("garmin").toMapDomainPrefixed();
  EXPECT_EQ(m.size(), 88u);
  const auto keys = keysOf(m);
  const std::vector<std::string> head = {"domainType", "id", "garmin.training.id", "garmin.training.type",
                                         "garmin.training.integration", "training.integration",
                                         "garmin.training.sessions", "garmin.training.date",
                                         "garmin.training.start_time"};
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + head.size()), head);
  EXPECT_EQ(m["domainType"], "training");
  EXPECT_EQ(m["training.device_name"], "Edge 540");
  EXPECT_EQ(m["training.device_serial_number"], "SN-123");
  EXPECT_FALSE(m.contains("garmin.training.session_devices"));
  EXPECT_TRUE(m.contains("garmin.training.distance_units"));
  // Every key ending in "_samples" is a series and the flattened lists come last.
  EXPECT_EQ(keys.back(), "garmin.training.physical_effort_samples");
  // With 88 keys the last index is 87, so twelve entries run from power_samples to the end. A key
  // added or dropped before them shifts this index.
  EXPECT_EQ(keys[76], "garmin.training.power_samples");
}

TEST(TrainingSessionDomainMap, EmptyIntegrationNoDeviceNoSubSessions) {
  TrainingSession s = fixtures::multiSportSession("");
  s.device.reset();
  s.exerciseLoad.reset();
  s.sessions.clear();
  const Json m = s.toMapDomainPrefixed();
  // Absent parts keep their keys, holding null, an empty array or 0.0, so the count matches that
  // of the full session.
  EXPECT_EQ(m.size(), 88u);
  // An empty integration removes only the name; the dot after it stays.
  EXPECT_TRUE(m.contains(".training.id"));
  EXPECT_TRUE(m[".training.device"].is_null());
  for (const char* k : {"training.device_name", "training.device_manufacturer", "training.device_type",
                        "training.device_serial_number"})
    EXPECT_TRUE(m[k].is_null()) << k;
  EXPECT_EQ(m[".training.sessions"], Json::array());
  EXPECT_EQ(m[".training.hr_samples"], Json::array());
  EXPECT_EQ(m[".training.training_effect"], Json(0.0));
}

TEST(TrainingSessionDomainMap, FlattenedSamplesFollowSubSessionsThenLaps) {
  const TrainingSession s = fixtures::multiSportSession("polar");
  const Json m = s.toMapDomainPrefixed();
  const Json& power = m["polar.training.power_samples"];
  std::size_t expected = 0;
  for (const auto& sub : s.sessions)
    for (const auto& l : sub.laps) expected += l.powerSamples.size();
  // Stops the test on a mismatch, because the lines below index into the list.
  ASSERT_EQ(power.size(), expected);
  // First lap's first sample, then the second lap's first sample right after the first lap's.
  const auto& lap1 = s.sessions[0].laps[0];
  EXPECT_EQ(power[0]["time"], std::to_string(lap1.startTime.milliseconds()));
  EXPECT_TRUE(power[0]["time"].is_string());
  EXPECT_EQ(power[lap1.powerSamples.size()]["time"], std::to_string(s.sessions[0].laps[1].startTime.milliseconds()));
  EXPECT_EQ(m["polar.training.position_samples"][0]["value"].size(), 2u);
}

TEST(TrainingSessionDomainMap, NestedMapsCarryNoIntegration) {
  const TrainingSession s = fixtures::multiSportSession("garmin");
  const Json sub = s.sessions[0].toMapDomainPrefixed("garmin");
  EXPECT_EQ(sub.size(), 40u);
  EXPECT_FALSE(sub.contains("training.date"));
  EXPECT_EQ(keysOf(sub)[2], "training.id");
  const Json lap = sub["training.laps"][0];
  EXPECT_EQ(lap.size(), 54u);
  EXPECT_TRUE(lap.contains("training.running_vertical_oscillation_samples"));
  EXPECT_FALSE(lap.contains("training.stance_time_balance_samples"));
  EXPECT_FALSE(lap.contains("training.right_pedal_smoothness_samples"));
  // The plain map of the same lap does have this key, so its absence above belongs to the domain
  // form and not to the lap's data.
  EXPECT_TRUE(s.sessions[0].laps[0].toMap().contains("right_pedal_smoothness_samples"));
  for (auto it = lap.begin(); it != lap.end(); ++it) EXPECT_EQ(it.key().find("garmin"), std::string::npos);
}

TEST(TrainingSessionDomainMap, SampleAtOneSecondIsListedAsText1000) {
  TrainingSession s = fixtures::multiSportSession("x");
  Lap l;
  l.powerSamples.insert(DateTime::utcFromSeconds(1), 5.0);
  TrainingSubSession sub;
  sub.laps = {l};
  s.sessions = {sub};
  const Json m = s.toMapDomainPrefixed();
  EXPECT_EQ(m["x.training.power_samples"][0]["time"], "1000");
  // Nested in the lap, the series is an object keyed by the millisecond text; the flattened list
  // above holds the same sample as an element with a "time" field.
  EXPECT_TRUE(m["x.training.sessions"][0]["training.laps"][0]["training.power_samples"].contains("1000"));
}
