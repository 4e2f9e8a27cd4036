/*
 * Checks integration descriptors, the rule for which of them are active, the JSON form of their
 * metadata, the Polar sport lookups and the probe that finds integrations in stored training
 * sessions. The active rule reads the signed-in user's list through a fake source. The probe runs
 * on a test database filled by saving sessions, and its cache takes the time from a lambda, so
 * expiry is tested without waiting.
 */
#include "integrations/available_integrations.h"
#include "integrations/models/integration_metadata.h"
#include "integrations/polar/polar_sport_tables.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "features/training/data/save_session.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations {
namespace {

class FixedSignIn : public ConnectedIntegrationsSource {
 public:
  // Starts as nullopt, so the source first answers with no list at all, which differs from an
  // empty list.
  std::optional<std::vector<IntegrationWithMethod>> active;
  std::optional<std::vector<IntegrationWithMethod>> activeIntegrations() override { return active; }
};

TEST(AvailableIntegrations, DescriptorsCompareByValueAndListInTheirOrders) {
  EXPECT_EQ(PolarIntegration(), PolarIntegration());
  EXPECT_EQ(PolarIntegration().hash(), PolarIntegration().hash());
  EXPECT_FALSE(PolarIntegration() == GarminIntegration());
  EXPECT_EQ(PolarIntegration().icon(), GarminIntegration().icon());
  // The second Polar descriptor equals the first and hashes alike, so three insertions leave two
  // elements.
  std::unordered_set<AvailableIntegration> set{PolarIntegration(), PolarIntegration(), OuraIntegration()};
  EXPECT_EQ(set.size(), 2u);

  QStringList names;
  for (const auto& i : getAvailableIntegrations()) names << i.displayName();
  EXPECT_EQ(names, (QStringList{"Oura", "Polar Flow", "Garmin Connect", "Intervals.icu"}));
  QStringList keys;
  // Comparing lists, not sets, makes the order of the map's keys part of the check.
  for (const auto& [key, i] : getAvailableIntegrationsMap()) keys << key;
  EXPECT_EQ(keys, getIntegrationNames());
  // Neither name is among the four listed above: one comes back unchanged, the other has a display
  // name of its own.
  EXPECT_EQ(getIntegrationDisplayName("apple_health"), "apple_health");
  EXPECT_EQ(getIntegrationDisplayName("vadavuv"), "Vadavuv");
  EXPECT_EQ(PolarIntegration().toString(),
            "AvailableIntegration(name: polar, displayName: Polar Flow, url: https://flow.polar.com, description: "
            "Polar integration works through Polar Accesslink.)");
  EXPECT_EQ((IntegrationWithMethod{"oura"}).toJson(), R"({"name":"oura","method":"oauth"})");
  EXPECT_EQ((IntegrationWithMethod{"oura"}).toString(), "IntegrationWithMethod(name: oura, method: IntegrationMethod.oauth)");
}

TEST(AvailableIntegrations, ActiveFollowsTheSignedInUsersIntegrations) {
  FixedSignIn signIn;
  // The app's own integration is active even without a source; Polar needs one that lists it.
  EXPECT_TRUE(isIntegrationActive(VadavuvIntegration(), nullptr));
  EXPECT_FALSE(isIntegrationActive(PolarIntegration(), nullptr));
  EXPECT_FALSE(isIntegrationActive(PolarIntegration(), &signIn));
  signIn.active = std::vector<IntegrationWithMethod>{{"polar"}, {"intervals"}};
  EXPECT_TRUE(isIntegrationActive(PolarIntegration(), &signIn));
  EXPECT_FALSE(isIntegrationActive(OuraIntegration(), &signIn));
  // intervals is in the list just set, yet the answer is false: being listed is not enough for it.
  EXPECT_FALSE(isIntegrationActive(IntervalsIntegration(), &signIn));
  EXPECT_FALSE(isIntegrationActive(AppleHealthIntegration(), &signIn));
}

TEST(IntegrationMetadataTest, MapRoundTripWithNullsAndTypeErrors) {
  const IntegrationMetadata bare = IntegrationMetadata::fromMap(Json{{"source", "intervals"}});
  EXPECT_FALSE(bare.externalId);
  EXPECT_FALSE(bare.lastSynced);
  // Absent keys become empty optionals, and toMap writes these as explicit nulls instead of
  // dropping the keys.
  const Json map = bare.toMap();
  EXPECT_TRUE(map.at("externalId").is_null());
  EXPECT_TRUE(map.at("lastSynced").is_null());
  EXPECT_TRUE(map.at("lastModifiedBySource").is_null());

  IntegrationMetadata full{"intervals", "e1", QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC), std::nullopt};
  EXPECT_EQ(full.toMap().at("lastSynced"), "2024-05-01T10:00:00.000Z");
  EXPECT_EQ(IntegrationMetadata::fromMap(full.toMap()), full);
  // A value of the wrong type throws, even for the optional externalId, while a missing one is
  // accepted.
  EXPECT_THROW(IntegrationMetadata::fromMap(Json{{"source", 3}}), std::invalid_argument);
  EXPECT_THROW(IntegrationMetadata::fromMap(Json{{"source", "x"}, {"externalId", 4}}), std::invalid_argument);
}

class IntegrationsProbeTest : public fixtures::TrainingStorageTest {
 protected:
  void insertSession(const QString& id, const QString& integration) {
    training::TrainingSession session = fixtures::multiSportSession(integration);
    session.device.reset();
    session.sessionDevices.reset();
    training::saveTrainingSessionWithId(*db_, services())(session, id);
  }
};

TEST_F(IntegrationsProbeTest, NamesFollowStoredRowsAndTheCacheLivesThirtySeconds) {
  EXPECT_TRUE(getIntegrationsBasedOnDbData(*db_).isEmpty());
  insertSession("g1", "garmin");
  EXPECT_EQ(getIntegrationsBasedOnDbData(*db_), QStringList{"garmin"});

  qint64 now = 1'000'000;
  // The clock captures now by reference, so adding to now moves the time the cache sees.
  CachedIntegrationsProbe cached([&now] { return now; });
  EXPECT_EQ(cached.get(*db_), QStringList{"garmin"});
  insertSession("a1", "apple_health");
  now += 29'000;
  EXPECT_EQ(cached.get(*db_), QStringList{"garmin"});
  // Now 31,000 ms after the first read, so the rows are read again; the read at 29,000 ms did not
  // extend the cache's life.
  now += 2'000;
  EXPECT_EQ(cached.get(*db_), (QStringList{"garmin", "apple_health"}));
}

TEST(PolarSportTables, LookupsAreCaseFreeWithTheirFallbacks) {
  EXPECT_EQ(polarExerciseTableSize(), 171);
  EXPECT_EQ(polarSportTableSize(), 171);
  struct Case {
    const char* exercise;
    // Null means that no sport is expected for the exercise.
    const char* sport;
    const char* fit;
  };
  // Having a sport name does not imply a FIT sport: triathlon is found, yet its FIT sport falls
  // back to generic.
  for (const Case& c : {Case{"ROAD_BIKING", "road cycling", "cycling"}, Case{"e_bike", "electric biking", "e_biking"},
                        Case{"no_such_sport", nullptr, "generic"}, Case{"triathlon", "triathlon", "generic"},
                        Case{"les_mills_shbam", "les mills sh'bam", "generic"}, Case{"riding", "riding", "horseback_riding"}}) {
    const auto sport = polarSportForExercise(QString::fromLatin1(c.exercise));
    if (c.sport) {
      // ASSERT ends the test here, before the next line would dereference an empty optional.
      ASSERT_TRUE(sport) << c.exercise;
      EXPECT_EQ(*sport, QString::fromUtf8(c.sport));
    } else {
      EXPECT_FALSE(sport);
    }
    EXPECT_EQ(polarExerciseFitSport(QString::fromLatin1(c.exercise)), QString::fromLatin1(c.fit)) << c.exercise;
  }
}

}  // namespace
}  // namespace vadavuv::integrations
