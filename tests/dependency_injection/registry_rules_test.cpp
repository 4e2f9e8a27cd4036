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
  auto again = registry.put(std::make_shared<Client>(Client{"plain"}));
  EXPECT_EQ(again->name, "authenticated");
  EXPECT_EQ(registry.find<Client>(), again);
}

TEST_F(RegistryRulesTest, FailingBuilderIsKeptSoTheNextLookupRetries) {
  int attempts = 0;
  registry.lazyPut<Client>([&] {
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

struct Controller : ServiceLifecycle {
  int inits = 0;
  int closes = 0;
  void onInit() override { ++inits; }
  void onClose() override { ++closes; }
};

TEST_F(RegistryRulesTest, LifecycleHooksRunOnceOnFirstLookupAndOnRemoval) {
  auto eager = registry.put(std::make_shared<Controller>(), "graph-1");
  EXPECT_EQ(eager->inits, 1);
  registry.find<Controller>("graph-1");
  registry.put(std::make_shared<Controller>(), "graph-1");
  EXPECT_EQ(eager->inits, 1);

  std::shared_ptr<Controller> built;
  registry.lazyPut<Controller>([&] { return built = std::make_shared<Controller>(); }, "graph-2");
  EXPECT_EQ(built, nullptr);
  registry.find<Controller>("graph-2");
  registry.find<Controller>("graph-2");
  EXPECT_EQ(built->inits, 1);

  EXPECT_TRUE(registry.remove<Controller>("graph-1"));
  EXPECT_EQ(eager->closes, 1);
  EXPECT_FALSE(registry.isRegistered<Controller>("graph-1"));

  // A lazy entry that was never looked up is removed without closing anything.
  registry.lazyPut<Controller>([] { return std::make_shared<Controller>(); }, "graph-3");
  EXPECT_TRUE(registry.remove<Controller>("graph-3"));

  auto first = registry.put(std::make_shared<Controller>());
  auto second = registry.replace(std::make_shared<Controller>());
  EXPECT_EQ(first->closes, 1);
  EXPECT_EQ(second->inits, 1);
}

}  // namespace
}  // namespace vadavuv
