/*
 * Checks which source wins when a folder is looked up: an override beats the environment variable,
 * which beats the fallback. The cloud drive locator is tested the same way, with its environment
 * variable ahead of the stored preference. Environment changes are scoped, so each test starts
 * from known values and puts the old ones back.
 */
#include "platform/directories.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/cloud_drive_locator.h"
#include "platform/settings_preferences_store.h"

namespace vadavuv::platform {
namespace {

class ScopedEnv {
 public:
  // The old state is saved before the body changes it. A null value unsets the variable, while an
  // empty but non-null one sets it to empty.
  ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)),
                                                         old_(qgetenv(name)) {
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(Directories, OverrideThenEnvironmentThenTestFolder) {
  ScopedEnv noDocs("VADAVUV_DOCUMENTS_DIR", QByteArray());
  ScopedEnv noTemp("VADAVUV_TEMP_DIR", QByteArray());
  const QString real = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_NE(documentsDirectory(), real);
  EXPECT_TRUE(documentsDirectory().startsWith(QDir::tempPath()));

  {
    ScopedEnv docs("VADAVUV_DOCUMENTS_DIR", "/tmp/from-env");
    ScopedEnv temp("VADAVUV_TEMP_DIR", "/tmp/temp-env");
    EXPECT_EQ(documentsDirectory(), "/tmp/from-env");
    EXPECT_EQ(temporaryDirectory(), "/tmp/temp-env");
    setDocumentsDirectoryOverride("/tmp/override");
    setTemporaryDirectoryOverride("/tmp/override-temp");
    EXPECT_EQ(documentsDirectory(), "/tmp/override");
    EXPECT_EQ(temporaryDirectory(), "/tmp/override-temp");
    // Overrides outlast the scope unless cleared; once they are, the environment value shows
    // through again.
    setDocumentsDirectoryOverride({});
    setTemporaryDirectoryOverride({});
    EXPECT_EQ(documentsDirectory(), "/tmp/from-env");
  }
  // Leaving the block restored the outer state, in which the variable is unset.
  EXPECT_EQ(temporaryDirectory(), QDir::tempPath());
}

TEST(CloudDriveLocator, ConfiguredFolderOnlyWhenItExists) {
  QTemporaryDir dir;
  ScopedEnv noEnv("VADAVUV_CLOUD_DRIVE_DIR", QByteArray());
  auto preferences = std::make_shared<InMemoryPreferencesStore>();
  ConfiguredCloudDriveLocator locator(preferences);
  EXPECT_EQ(locator.documentsPath(), std::nullopt);

  preferences->setString(ConfiguredCloudDriveLocator::kPreferenceKey, dir.path() + "/missing");
  EXPECT_EQ(locator.documentsPath(), std::nullopt);
  preferences->setString(ConfiguredCloudDriveLocator::kPreferenceKey, dir.path());
  EXPECT_EQ(locator.documentsPath(), dir.path());

  QTemporaryDir other;
  ScopedEnv env("VADAVUV_CLOUD_DRIVE_DIR", other.path().toUtf8());
  // The preference still names the first folder, which exists, so this shows the environment
  // taking precedence.
  EXPECT_EQ(locator.documentsPath(), other.path());

  FixedCloudDriveLocator fixed(std::nullopt);
  EXPECT_EQ(fixed.documentsPath(), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::platform
