#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/queries/session_map_query.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/queries/session_script_source.h"
#include "features/training/data/save_session.h"
#include "support/training_session_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace vadavuv::training {
namespace {

class DefaultSettingsRepository : public athlete::AbstractAthleteSettingsRepository {
 public:
  athlete::AthleteSettings loadAthleteSettings() override { return athlete::AthleteSettings::defaultSettings(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
};

// Scripts as functions of the map they receive.
class FakeScripts : public AbstractSessionScriptSource {
 public:
  struct Entry {
    SessionScript script;
    std::function<SessionScriptResult(const Json&)> run;
  };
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
    seen.push_back(map);
    for (const auto& e : entries)
      if (e.script.id == script.id) return e.run(map);
    return {};
  }
};

class SessionMapQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_shared<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("vadavuv.sqlite")));
    duck_ = std::make_shared<duck::DuckDBService>(dir_.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
    duck_->initialize();
    auto& r = ServiceRegistry::instance();
    r.remove<duck::DuckDBService>();
    r.remove<athlete::AbstractAthleteSettingsRepository>();
    r.put<duck::DuckDBService>(duck_);
    r.put<athlete::AbstractAthleteSettingsRepository>(std::make_shared<DefaultSettingsRepository>());
    TrainingSession s = fixtures::multiSportSession();
    s.device = s.device->copyWith();
    s.device->id.reset();
    for (auto& d : *s.sessionDevices) d.device.id.reset();
    saveTrainingSession(*db_)(s, {});
    expected_ = getTrainingSessionById(*db_, QStringLiteral("s-1"))()->toMapDomainPrefixed();
  }
  void TearDown() override {
    auto& r = ServiceRegistry::instance();
    r.remove<duck::DuckDBService>();
    r.remove<athlete::AbstractAthleteSettingsRepository>();
    duck_->close();
    db_->close();
  }
  std::optional<Json> load(const QString& id = QStringLiteral("s-1")) {
    return getTrainingSessionByIdAsMap(*db_, scripts_)(id);
  }

  QTemporaryDir dir_;
  std::shared_ptr<db::VadavuvDatabase> db_;
  std::shared_ptr<duck::DuckDBService> duck_;
  FakeScripts scripts_;
  Json expected_;
};

TEST_F(SessionMapQueryTest, UnknownIdGivesNone) { EXPECT_FALSE(load(QStringLiteral("nope")).has_value()); }

TEST_F(SessionMapQueryTest, WithoutScriptsTheDomainPrefixedMapComesBackUnchanged) {
  const auto map = load();
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(*map, expected_);
  EXPECT_EQ((*map)["domainType"], "training");
}

TEST_F(SessionMapQueryTest, ScriptsRunInTurnAndRecordTheirErrors) {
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
  Json rest = *map;
  rest.erase("_script_processing_error_general");
  EXPECT_EQ(rest, expected_);
}

}  // namespace
}  // namespace vadavuv::training
