/*
 * Checks how storage names get their prefix and how a config is built from defaults, a JSON file
 * and environment variables, in rising order of precedence. The load tests write a file into a
 * temporary directory, call load on its path and compare fields with defaults(). Two kinds of
 * process-wide state link the tests: environment variables, which ScopedEnv puts back, and the
 * list of refused documents, which takeWaitingRefusedDocuments empties.
 */
#include "vadavuv_config/vadavuv_config.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "utils/refused_documents.h"
#include "vadavuv_config/storage_names.h"

namespace vadavuv {
namespace {

TEST(StorageNames, PrefixIsPutInFrontUnchanged) {
  struct Case {
    const char* name;
    const char* stored;
  };
  const Case cases[] = {
      {"", "beta-"},
      {"app_settings", "beta-app_settings"},
      {"vadavuv.sqlite", "beta-vadavuv.sqlite"},
      {"vadavuv-duckdb.duckdb", "beta-vadavuv-duckdb.duckdb"},
      {"Garmin_last_sync", "beta-Garmin_last_sync"},
      {"/odd name", "beta-/odd name"},
  };
  // No name is special: an empty one yields the bare prefix, and a slash or space passes through
  // unescaped.
  for (const Case& c : cases) EXPECT_EQ(namespacedStorageName(c.name), QString(c.stored)) << c.name;
  EXPECT_EQ(storageNamespacePrefix(), "beta-");
  EXPECT_EQ(vadavuvStorageDirectoryName(), "beta-vadavuv");
}

// Sets an environment variable for the lifetime of the object. The name pointer is kept, not
// copied, so it must outlive the object, as a string literal does.
class ScopedEnv {
 public:
  // The old state is read in the initialisers, before the body overwrites it. had_ separates a
  // variable that was unset from one set to an empty value, since qgetenv returns an empty array
  // for both.
  ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)),
                                                         old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(VadavuvConfig, DefaultsReachNothingAndCarryNoKey) {
  const VadavuvConfig config = VadavuvConfig::defaults();
  // The .invalid top-level domain is reserved and never resolves, so an unconfigured build cannot
  // contact a real host.
  for (const QString& url : {config.apiBaseUrl, config.webBaseUrl, config.authServiceUrl}) {
    EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
    EXPECT_TRUE(url.endsWith(".invalid")) << url.toStdString();
  }
  EXPECT_TRUE(config.authServiceAnonKey.isEmpty());
  EXPECT_FALSE(config.demoMode);
}

TEST(VadavuvConfig, TheDemoSwitchIsOnOnlyWhenSaidSo) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/config.json";
  // The QFile closes when the lambda returns, so the content is on disk before load reads it. A
  // failed ASSERT_TRUE leaves only the lambda, not the test.
  auto writeFile = [&](const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  };
  writeFile(R"({"demoMode": true})");
  EXPECT_TRUE(VadavuvConfig::load(path).demoMode);
  // A string is not a JSON boolean, so the default of false stands.
  writeFile(R"({"demoMode": "yes"})");
  EXPECT_FALSE(VadavuvConfig::load(path).demoMode);
  struct Case {
    const char* value;
    bool on;
  };
  const Case cases[] = {{"1", true}, {"TRUE", true}, {"0", false}, {"false", false}, {"", false}, {"on", false}};
  // With true in the file, each row expecting false shows the variable overriding it, even when
  // set to "" or an unrecognised word such as "on".
  writeFile(R"({"demoMode": true})");
  for (const Case& c : cases) {
    ScopedEnv demo("VADAVUV_DEMO_MODE", c.value);
    EXPECT_EQ(VadavuvConfig::load(path).demoMode, c.on) << c.value;
  }
}

TEST(VadavuvConfig, FileOverridesDefaultsAndEnvironmentOverridesFile) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/config.json";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"apiBaseUrl": "http://127.0.0.1:1234", "webBaseUrl": "http://127.0.0.1:1235", "authServiceAnonKey": 5})");
  // Flushes the buffered text; load opens the path separately and could otherwise see an empty
  // file.
  file.close();

  {
    const VadavuvConfig config = VadavuvConfig::load(path);
    EXPECT_EQ(config.apiBaseUrl, "http://127.0.0.1:1234");
    EXPECT_EQ(config.webBaseUrl, "http://127.0.0.1:1235");
    EXPECT_EQ(config.authServiceUrl, VadavuvConfig::defaults().authServiceUrl);
    // A value of the wrong kind is ignored.
    EXPECT_TRUE(config.authServiceAnonKey.isEmpty());
  }
  // Set only after the file-only checks above, which would otherwise see these values. Both last
  // until the test ends.
  ScopedEnv api("VADAVUV_API_BASE_URL", "http://127.0.0.1:9");
  ScopedEnv key("VADAVUV_AUTH_SERVICE_ANON_KEY", "anon");
  const VadavuvConfig config = VadavuvConfig::load(path);
  EXPECT_EQ(config.apiBaseUrl, "http://127.0.0.1:9");
  // No variable is set here for this field, so the file's value survives: overriding works per
  // field.
  EXPECT_EQ(config.webBaseUrl, "http://127.0.0.1:1235");
  EXPECT_EQ(config.authServiceAnonKey, "anon");
}

TEST(VadavuvConfig, MissingOrBrokenFileKeepsDefaults) {
  QTemporaryDir dir;
  EXPECT_EQ(VadavuvConfig::load(dir.path() + "/absent.json").apiBaseUrl, VadavuvConfig::defaults().apiBaseUrl);
  const QString path = dir.path() + "/broken.json";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[1, 2");
  file.close();
  EXPECT_EQ(VadavuvConfig::load(path).apiBaseUrl, VadavuvConfig::defaults().apiBaseUrl);
}


// A file the reader refuses is left byte for byte, the defaults apply, and the user is to be
// told its name and why.
TEST(VadavuvConfig, ARefusedFileIsKeptAndNamedForTheUser) {
  QTemporaryDir dir;
  // Drops entries left by earlier tests that loaded broken files, because each case below expects
  // exactly one entry.
  takeWaitingRefusedDocuments();
  struct Case {
    QByteArray content;
    QString reason;
  };
  // The first case has balanced brackets, so only its depth, far beyond 64, is at fault. The last
  // is valid JSON whose top level is an array.
  const Case cases[] = {
      {"{\"apiBaseUrl\": " + QByteArray(20000, '[') + QByteArray(20000, ']') + "}", "nested deeper than 64 levels"},
      {"[1, 2", "not valid JSON (at byte 6)"},
      {"[1, 2]", "not a JSON object"},
  };
  for (const Case& c : cases) {
    const QString path = dir.path() + "/config.json";
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.content);
    }
    EXPECT_EQ(VadavuvConfig::load(path).apiBaseUrl, VadavuvConfig::defaults().apiBaseUrl);
    // Taking the list also clears it for the next case. The entry holds the bare file name, not
    // the full path.
    EXPECT_EQ(takeWaitingRefusedDocuments(), std::vector<RefusedDocument>({{"config.json", c.reason}}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), c.content);
  }
}

}  // namespace
}  // namespace vadavuv
