/*
 * Checks the registry's rules where lazy entries, repeated puts, throwing builders and tags meet.
 * The fixture gives each test a fresh registry, and results are seen through returned pointers,
 * build counters and exception text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "dependency_injection/service_registry.h"

namespace vadavuv {
namespace {

struct Client {
  QString name;
};

class RegistryRulesTest : public ::testing::Test {
 protected:
  ServiceRegistry registry;
};

TEST_F(RegistryRulesTest, PutOverALazyEntryBuildsAndReturnsTheFirstRegistration) {
  registry.lazyPut<Client>([] { return std::make_shared<Client>(Client{"authenticated"}); });
  // The key still holds an unbuilt lazy entry, so put runs that builder and returns its object;
  // the "plain" client passed in is dropped.
  auto again = registry.put(std::make_shared<Client>(Client{"plain"}));
  EXPECT_EQ(again->name, "authenticated");
  EXPECT_EQ(registry.find<Client>(), again);
}

TEST_F(RegistryRulesTest, FailingBuilderIsKeptSoTheNextLookupRetries) {
  int attempts = 0;
  registry.lazyPut<Client>([&] {
    // Only the first call throws. The entry has to survive that, or the second find would report a
    // missing service.
    if (++attempts == 1) throw std::runtime_error("not ready");
    return std::make_shared<Client>(Client{"second try"});
  });
  EXPECT_THROW(registry.find<Client>(), std::runtime_error);
  auto client = registry.find<Client>();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->name, "second try");
  EXPECT_EQ(attempts, 2);
}

TEST_F(RegistryRulesTest, IsRegisteredDoesNotBuildAndRemoveDropsOneKey) {
  int builds = 0;
  registry.lazyPut<Client>([&] { ++builds; return std::make_shared<Client>(); }, "local-only");
  EXPECT_TRUE(registry.isRegistered<Client>("local-only"));
  EXPECT_FALSE(registry.isRegistered<Client>());
  EXPECT_EQ(builds, 0);
  // An untagged entry beside the tagged one shows that removing "local-only" leaves the other key
  // of the same type alone.
  registry.put(std::make_shared<Client>());
  EXPECT_TRUE(registry.remove<Client>("local-only"));
  EXPECT_FALSE(registry.remove<Client>("local-only"));
  EXPECT_TRUE(registry.isRegistered<Client>());
}

TEST_F(RegistryRulesTest, MissingUntaggedKeyNamesTheType) {
  try {
    registry.find<Client>();
    FAIL() << "expected an error";
  } catch (const ServiceNotFoundError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("vadavuv::(anonymous namespace)::Client"), std::string::npos) << what;
    EXPECT_EQ(what.find("tag"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace vadavuv
