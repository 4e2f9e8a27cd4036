#include "platform/settings_preferences_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vadavuv::platform {
namespace {

struct StoreKind {
  const char* name;
  std::function<std::shared_ptr<PreferencesStore>(const QString& dir)> make;
};

class PreferencesStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  QTemporaryDir dir;
};

TEST_P(PreferencesStoreTest, RoundTripOfEachKindAndRemoval) {
  auto store = GetParam().make(dir.path());
  const QString json = R"({"storageLocation": "StorageLocation.custom", "path": "C:\\x, y; =z", "list": [1, 2]})";
  EXPECT_TRUE(store->setString("beta-app_settings", json));
  EXPECT_TRUE(store->setBool("auto_check_updates_enabled", false));
  EXPECT_TRUE(store->setInt("count", -42));
  EXPECT_TRUE(store->setString("empty", ""));

  EXPECT_EQ(store->getString("beta-app_settings"), json);
  EXPECT_EQ(store->getBool("auto_check_updates_enabled"), false);
  EXPECT_EQ(store->getInt("count"), -42);
  EXPECT_EQ(store->getString("empty"), QString(""));
  EXPECT_TRUE(store->contains("empty"));

  EXPECT_EQ(store->getString("missing"), std::nullopt);
  EXPECT_EQ(store->getBool("beta-app_settings"), std::nullopt);
  EXPECT_EQ(store->getInt("auto_check_updates_enabled"), std::nullopt);

  EXPECT_TRUE(store->remove("count"));
  EXPECT_FALSE(store->contains("count"));
  EXPECT_EQ(store->getInt("count"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesStoreTest,
    ::testing::Values(StoreKind{"file",
                                [](const QString& dir) {
                                  return std::make_shared<SettingsPreferencesStore>(dir + "/prefs/preferences.ini");
                                }},
                      StoreKind{"memory", [](const QString&) { return std::make_shared<InMemoryPreferencesStore>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPreferencesStore, ValuesSurviveANewStoreOverTheSameFile) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/preferences.ini";
  {
    SettingsPreferencesStore store(path);
    store.setString("locale_code", "fi");
    store.setBool("flag", true);
  }
  SettingsPreferencesStore reopened(path);
  EXPECT_EQ(reopened.getString("locale_code"), QString("fi"));
  EXPECT_EQ(reopened.getBool("flag"), true);
}

// A file QSettings cannot parse (a crash mid-write, a disk error) is replaced by the first write.
// Each later write reports its own outcome, not the parse error met once at the start.
TEST(SettingsPreferencesStore, WritesOverADamagedFileReportTheirOwnOutcome) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/preferences.ini";
  {
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
    damaged.write(bytes);
  }
  SettingsPreferencesStore store(path);
  EXPECT_TRUE(store.setString("locale_code", "fi"));
  EXPECT_TRUE(store.setBool("auto_check_updates_enabled", false));
  EXPECT_TRUE(store.remove("locale_code"));
  EXPECT_TRUE(store.setInt("count", 3));

  SettingsPreferencesStore reopened(path);
  EXPECT_FALSE(reopened.contains("locale_code"));
  EXPECT_EQ(reopened.getBool("auto_check_updates_enabled"), false);
  EXPECT_EQ(reopened.getInt("count"), 3);
}

TEST(SettingsPreferencesStore, AWriteThatDoesNotReachTheFileFails) {
  QTemporaryDir dir;
  // A folder where the file should be: nothing can be written there, whoever runs the test.
  const QString path = dir.path() + "/preferences.ini";
  ASSERT_TRUE(QDir().mkpath(path));
  SettingsPreferencesStore store(path);
  EXPECT_FALSE(store.setString("locale_code", "fi"));
  EXPECT_FALSE(store.setBool("flag", true));
}

TEST(PreferencesStore, ProcessStoreCanBeReplaced) {
  auto memory = std::make_shared<InMemoryPreferencesStore>();
  setPreferencesStore(memory);
  EXPECT_EQ(preferencesStore(), memory);
  setPreferencesStore(nullptr);
  EXPECT_NE(preferencesStore(), memory);
  // Under the test runner the default file is never the user's own.
  EXPECT_TRUE(defaultPreferencesFilePath().contains("vadavuv-test-preferences-"));
}

}  // namespace
}  // namespace vadavuv::platform
