/*
 * Checks the registry's basic contract: an entry is keyed by type and optional tag, the first
 * registration of a key holds until replace, and a lazy builder runs at most once. Distinct widget
 * ids show which registration a lookup returned.
 */
#include "dependency_injection/service_registry.h"

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

struct Widget {
  int id = 0;
};

class ServiceRegistryTest : public ::testing::Test {
 protected:
  ServiceRegistry registry;
};

TEST_F(ServiceRegistryTest, FirstRegistrationWinsAndTagsAreSeparateEntries) {
  auto first = registry.put(std::make_shared<Widget>(Widget{1}));
  auto second = registry.put(std::make_shared<Widget>(Widget{2}));
  EXPECT_EQ(first, second);
  EXPECT_EQ(registry.find<Widget>()->id, 1);

  // The same type under a tag is a new key, so this put is not ignored as the second untagged one
  // was.
  registry.put(std::make_shared<Widget>(Widget{3}), "cloud");
  EXPECT_EQ(registry.find<Widget>("cloud")->id, 3);
  EXPECT_EQ(registry.find<Widget>()->id, 1);
}

TEST_F(ServiceRegistryTest, LazyEntryIsBuiltOnceOnFirstLookup) {
  int builds = 0;
  registry.lazyPut<Widget>([&] { ++builds; return std::make_shared<Widget>(Widget{7}); });
  EXPECT_EQ(builds, 0);
  auto a = registry.find<Widget>();
  auto b = registry.find<Widget>();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(a, b);
  // Once the key is built, a later lazyPut changes nothing: the id stays 7, not 8.
  registry.lazyPut<Widget>([&] { ++builds; return std::make_shared<Widget>(Widget{8}); });
  EXPECT_EQ(registry.find<Widget>()->id, 7);
}

TEST_F(ServiceRegistryTest, MissingKeyFailsNamingTypeAndTag) {
  try {
    registry.find<Widget>("sleep_charts");
    FAIL() << "expected an error";
  } catch (const ServiceNotFoundError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("Widget"), std::string::npos);
    EXPECT_NE(what.find("sleep_charts"), std::string::npos);
  }
  // Unlike find, tryFind answers a missing key with null instead of throwing.
  EXPECT_EQ(registry.tryFind<Widget>(), nullptr);
}

TEST_F(ServiceRegistryTest, ReplaceSwapsOnlyTheUntaggedEntry) {
  registry.put(std::make_shared<Widget>(Widget{1}));
  registry.put(std::make_shared<Widget>(Widget{2}), "cloud");
  registry.replace(std::make_shared<Widget>(Widget{5}));
  EXPECT_EQ(registry.find<Widget>()->id, 5);
  EXPECT_EQ(registry.find<Widget>("cloud")->id, 2);
}

}  // namespace
}  // namespace vadavuv
