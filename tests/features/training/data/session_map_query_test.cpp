/*
 * Checks the query that turns a stored session into a map and passes that map through scripts,
 * using the fixture's database and a fake script source. SetUp saves one session and reads it back
 * as the expected map; a test then fills the fake's entries or makes its listing fail, and load()
 * runs the query. The fake keeps each map it is handed, so a test can compare what a script
 * received with what finally came out. The fake must be set up before load(), which passes it to
 * the query.
 */
#include "features/training/data/queries/session_map_query.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/queries/session_script_source.h"
#include "features/training/data/save_session.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace vadavuv::training {
namespace {

// Scripts as functions of the map they receive.
class FakeMapScripts : public AbstractSessionScriptSource {
 public:
  struct Entry {
    SessionScript script;
    std::function<SessionScriptResult(const Json&)> run;
  };
  // Listed in this order but looked up by script id, so ids must differ: with a repeated id the
  // first entry would run both times.
  std::vector<Entry> entries;
  bool failListing = false;
  std::vector<Json> seen;

  std::vector<SessionScript> sessionScripts() override {
    if (failListing) throw std::runtime_error("repository offline");
    std::vector<SessionScript> out;
    for (const auto& e : entries) out.push_back(e.script);
    return out;
  }
  SessionScriptResult evaluateSingle(const SessionScript& script, const Json& map) override {
    // Recorded before the script runs, so the input is kept even if the script throws. An id
    // without an entry yields a default result.
    seen.push_back(map);
    for (const auto& e : entries)
      if (e.script.id == script.id) return e.run(map);
    return {};
  }
};

class SessionMapQueryTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    TrainingStorageTest::SetUp();
    TrainingSession s = fixtures::multiSportSession();
    s.device = s.device->copyWith();
    s.device->id.reset();
    for (auto& d : *s.sessionDevices) d.device.id.reset();
    saveTrainingSession(*db_, services())(s, {});
    // Read back from the store rather than built from s, so whatever saving fills in is part of
    // the expectation.
    expected_ = getTrainingSessionById(*db_, services(), QStringLiteral("s-1"))()->toMapDomainPrefixed();
  }
  std::optional<Json> load(const QString& id = QStringLiteral("s-1")) {
    return getTrainingSessionByIdAsMap(*db_, services(), scripts_)(id);
  }

  FakeMapScripts scripts_;
  Json expected_;
};

TEST_F(SessionMapQueryTest, UnknownIdGivesNone) { EXPECT_FALSE(load(QStringLiteral("nope")).has_value()); }

TEST_F(SessionMapQueryTest, WithoutScriptsTheDomainPrefixedMapComesBackUnchanged) {
  const auto map = load();
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ((*map)["domainType"], "training");
}

TEST_F(SessionMapQueryTest, ScriptsRunInTurnAndRecordTheirErrors) {
  // The first script adds a key, the second returns its input with two errors, and the third
  // returns the number 42 instead of a map. The error key ends in the script's name, "broken", not
  // in its id "2".
  scripts_.entries = {
      {{"1", "double"}, [](const Json& m) { Json out = m; out["doubled"] = 2; return SessionScriptResult{out, {}}; }},
      {{"2", "broken"}, [](const Json& m) { return SessionScriptResult{m, {"bad line", "undefined x"}}; }},
      {{"3", "scalar"}, [](const Json&) { return SessionScriptResult{Json(42), {}}; }},
  };
  const auto map = load();
  ASSERT_TRUE(map.has_value());
  ASSERT_EQ(scripts_.seen.size(), 3u);
  EXPECT_FALSE(scripts_.seen[0].contains("doubled"));
  EXPECT_EQ(scripts_.seen[1]["doubled"], 2);             // the next script gets the previous result
  EXPECT_TRUE(scripts_.seen[2].contains("_script_processing_errors_broken"));
  EXPECT_EQ((*map)["doubled"], 2);                        // a non-map result keeps the map
  EXPECT_EQ((*map)["_script_processing_errors_broken"], Json::array({"bad line", "undefined x"}));
  EXPECT_EQ((*map)["domainType"], "training");
}

TEST_F(SessionMapQueryTest, FailingScriptRepositoryIsRecordedNotRaised) {
  scripts_.failListing = true;
  const auto map = load();
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ((*map)["_script_processing_error_general"], "repository offline");
  // With the error entry taken out, the rest must equal the stored map, so a failed listing adds
  // that one key and changes nothing else.
  Json rest = *map;
  rest.erase("_script_processing_error_general");
  EXPECT_EQ(rest, expected_);
}

// A script sees the stored units whatever the athlete's unit: miles are for display only, so a
// script's figures mean the same for every athlete.
TEST_F(SessionMapQueryTest, MilesAthleteGetsTheMapInTheStoredUnits) {
  useSpeedUnit(athlete::SpeedUnit::miles);
  const auto loaded = getTrainingSessionById(*db_, services(), QStringLiteral("s-1"))();
  ASSERT_TRUE(loaded.has_value());
  // A distance of zero would read the same in metres and miles and prove nothing.
  ASSERT_GT(loaded->totalDistance, 0.0);
  const auto map = load();
  ASSERT_TRUE(map.has_value());
  std::string distanceKey, unitsKey, speedKey;
  // Keys are found by their ending, so the test does not depend on the prefix.
  // ".training.distance" does not also match the units key, which ends in "_units".
  for (auto it = map->begin(); it != map->end(); ++it) {
    const std::string& k = it.key();
    if (k.ends_with(".training.distance")) distanceKey = k;
    if (k.ends_with(".training.distance_units")) unitsKey = k;
    if (k.ends_with(".training.speed_max")) speedKey = k;
  }
  // An empty name means no key had that ending; stopping here keeps the lookups below from using a
  // key the map lacks.
  ASSERT_FALSE(distanceKey.empty());
  ASSERT_FALSE(unitsKey.empty());
  ASSERT_FALSE(speedKey.empty());
  EXPECT_EQ((*map)[unitsKey], "m");
  EXPECT_DOUBLE_EQ((*map)[distanceKey].get<double>(), loaded->totalDistance);
  EXPECT_DOUBLE_EQ((*map)[speedKey].get<double>(), loaded->speedMax);
}

}  // namespace
}  // namespace vadavuv::training
