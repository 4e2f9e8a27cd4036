/*
 * Pins down how the settings record is written to JSON, read back, normalised, copied and turned
 * into text. Exact strings are compared where key order and spelling matter, and round trips where
 * only the values do. Reading is strict about types and enum names but forgiving about missing
 * keys, unknown keys and unreadable dates, which the table of cases spells out. The password gets
 * special care: toJson() leaves it out and toString() masks it, though fromJson() accepts one.
 */
#include <gtest/gtest.h>

#include "app_settings/settings_model/settings_model.h"

namespace vadavuv::settings {
namespace {

// The pieces join into one line without spaces. Unset values are written as null and not left out,
// and the comparison is on text, so a reordered or renamed key fails.
constexpr const char* kDefaultJson =
    R"({"storageLocation":"StorageLocation.defaultLocation","customDirectoryPath":null,)"
    R"("customDirectoryBookmark":null,"customLLMUrl":null,)"
    R"("httpServer":{"enabled":false,"port":19001,"username":null},"iCloudBackupEnabled":false,)"
    R"("backupFrequency":"ICloudBackupFrequency.afterSync","lastICloudBackup":null,"lastICloudRestore":null,)"
    R"("backupLocation":"BackupLocation.none","lastCloudBackup":null,"hasSeenWelcomeDialog":false,)"
    R"("allowAiToolCallsByDefault":false,"aiFeaturesEnabled":true})";

TEST(SettingsModel, DefaultsWriteExactKeysInOrder) {
  EXPECT_EQ(SettingsModel().toJson(), kDefaultJson);
  // An empty object reads as the defaults, including aiFeaturesEnabled, whose default is true.
  EXPECT_EQ(SettingsModel::fromJson("{}"), SettingsModel());
  EXPECT_TRUE(SettingsModel::fromJson("{}").aiFeaturesEnabled);
}

TEST(SettingsModel, FullRecordRoundTripsWithoutPassword) {
  SettingsModel s;
  s.storageLocation = StorageLocation::custom;
  s.customDirectoryPath = "/Volumes/Data/Training";
  s.customDirectoryBookmark = "bookmark-bytes";
  s.customLLMUrl = "http://127.0.0.1:9000";
  // The values are enabled, port, username and password, in that order.
  s.httpServer = {true, 8080, QStringLiteral("me"), QStringLiteral("secret")};
  s.iCloudBackupEnabled = true;
  s.backupFrequency = ICloudBackupFrequency::daily;
  s.lastICloudBackup = DateTime::tryParse("2025-03-01T08:15:30.250");
  // The microsecond count ends in 250001, so a format that kept only milliseconds would lose the
  // last 1 and fail the comparison below.
  s.lastCloudBackup = DateTime::fromMicroseconds(1740816930250001LL, true);
  s.hasSeenWelcomeDialog = true;
  s.allowAiToolCallsByDefault = true;
  s.aiFeaturesEnabled = false;

  const QString json = s.toJson();
  EXPECT_FALSE(json.contains("password"));
  // Shows the compact form. It works because no value set above contains a space.
  EXPECT_FALSE(json.contains(' '));
  EXPECT_TRUE(json.contains(R"("lastICloudBackup":"2025-03-01T08:15:30.250")"));
  EXPECT_TRUE(json.contains(R"("httpServer":{"enabled":true,"port":8080,"username":"me"})"));

  SettingsModel back = SettingsModel::fromJson(json);
  EXPECT_FALSE(back.httpServer.password.has_value());
  // The password is not in the JSON, so it is put back by hand before the two records are compared
  // as a whole.
  back.httpServer.password = s.httpServer.password;
  EXPECT_EQ(back, s);
  EXPECT_EQ(qHash(back), qHash(s));
}

// The web origins the user lets call the local API are kept, and a stored file without any reads
// and writes as before.
TEST(SettingsModel, AllowedWebOriginsOfTheLocalApiRoundTrip) {
  SettingsModel s;
  s.httpServer.allowedOrigins = {QStringLiteral("http://127.0.0.1:5173"), QStringLiteral("https://tools.example")};
  const QString json = s.toJson();
  EXPECT_TRUE(json.contains(R"("allowedOrigins":["http://127.0.0.1:5173","https://tools.example"])")) << json.toStdString();
  EXPECT_EQ(SettingsModel::fromJson(json), s);
  // An element that is not a string is dropped and the rest of the list is kept; the 7 does not
  // make the read fail.
  EXPECT_EQ(SettingsModel::fromJson(R"({"httpServer":{"allowedOrigins":["http://a.example",7]}})").httpServer.allowedOrigins,
            QStringList{QStringLiteral("http://a.example")});
  // An empty list leaves the key out altogether, unlike the unset fields that are written as null.
  EXPECT_FALSE(SettingsModel().toJson().contains("allowedOrigins"));
}

// The name becomes the end of the test's name, so it must be unique and hold only letters and
// digits. The flag says whether reading the JSON must throw.
struct ReadCase {
  const char* name;
  const char* json;
  bool fails;
};

class SettingsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRead, FailsOnlyWhereExpected) {
  if (GetParam().fails) {
    // The type matters too: broken JSON and a wrong value type must both arrive as
    // SettingsFormatError, and another exception fails the case.
    EXPECT_THROW(SettingsModel::fromJson(GetParam().json), SettingsFormatError);
  } else {
    EXPECT_NO_THROW(SettingsModel::fromJson(GetParam().json));
  }
}

// Enum texts match on the part after the dot, so "custom" and "Anything.custom" both read, while
// "Custom" does not. A date that is text but no date is let through, but a number in its place is
// an error. A port must be a JSON integer: both "8080" and 8080.0 fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRead,
    ::testing::Values(ReadCase{"BareName", R"({"storageLocation":"custom"})", false},
                      ReadCase{"AnyPrefix", R"({"storageLocation":"Anything.custom"})", false},
                      ReadCase{"EmptyText", R"({"storageLocation":""})", true},
                      ReadCase{"WrongCase", R"({"storageLocation":"Custom"})", true},
                      ReadCase{"UnknownFrequency", R"({"backupFrequency":"ICloudBackupFrequency.hourly"})", true},
                      ReadCase{"PathNotString", R"({"customDirectoryPath":5})", true},
                      ReadCase{"BoolNotBool", R"({"hasSeenWelcomeDialog":"yes"})", true},
                      ReadCase{"DateNumber", R"({"lastICloudBackup":12})", true},
                      ReadCase{"DateNotDate", R"({"lastICloudBackup":"soon"})", false},
                      ReadCase{"PortString", R"({"httpServer":{"port":"8080"}})", true},
                      ReadCase{"PortReal", R"({"httpServer":{"port":8080.0}})", true},
                      ReadCase{"HttpNotObject", R"({"httpServer":[]})", true},
                      ReadCase{"NotObject", R"([1,2])", true},
                      ReadCase{"NotJson", R"({"storageLocation":)", true},
                      ReadCase{"UnknownMemberIgnored", R"({"somethingElse":1})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsModel, LenientReads) {
  EXPECT_EQ(SettingsModel::fromJson(R"({"storageLocation":"custom"})").storageLocation, StorageLocation::custom);
  // A date that cannot be parsed reads as unset, so one bad timestamp does not cost the user the
  // other settings.
  EXPECT_FALSE(SettingsModel::fromJson(R"({"lastICloudBackup":"soon"})").lastICloudBackup.has_value());
  const auto http = SettingsModel::fromJson(R"({"httpServer":{"port":8080}})").httpServer;
  // A partial httpServer object keeps the given port and takes the defaults for the rest.
  EXPECT_EQ(http, (HttpServerSettings{false, 8080, std::nullopt, std::nullopt}));
  const auto withPassword = SettingsModel::fromJson(R"({"httpServer":{"password":"pw"}})").httpServer;
  EXPECT_EQ(withPassword.password, QStringLiteral("pw"));
}

TEST(SettingsModel, NormalisationDerivesBackupLocation) {
  const SettingsModel stored =
      SettingsModel::fromJson(R"({"storageLocation":"StorageLocation.iCloudDrive","backupLocation":"BackupLocation.none"})");
  // Reading keeps what was stored, even when the backup location does not fit the storage
  // location. Normalising is a separate step that returns a new record.
  EXPECT_EQ(stored.backupLocation, BackupLocation::none);
  const SettingsModel normal = stored.normalizedCloudLocationSettings();
  EXPECT_EQ(normal.backupLocation, BackupLocation::iCloud);
  // Normalising twice gives the same as once, so callers may repeat it freely.
  EXPECT_EQ(normal.normalizedCloudLocationSettings(), normal);
  EXPECT_EQ(derivedBackupLocation(StorageLocation::vadavuvProStorage), BackupLocation::vadavuvProCloud);
  EXPECT_EQ(derivedBackupLocation(StorageLocation::custom), BackupLocation::none);
}

TEST(SettingsModel, CopyWithCannotClearAndKeepsUntouchedFields) {
  SettingsModel s;
  s.customDirectoryPath = "/data";
  s.customLLMUrl = "http://x";
  // std::nullopt means "leave as it is", so the path stays "/data". To clear a field, assign to
  // the record itself.
  const SettingsModel copy = s.copyWith({.customDirectoryPath = std::nullopt, .aiFeaturesEnabled = false});
  EXPECT_EQ(copy.customDirectoryPath, QStringLiteral("/data"));
  EXPECT_EQ(copy.customLLMUrl, QStringLiteral("http://x"));
  EXPECT_FALSE(copy.aiFeaturesEnabled);
  EXPECT_NE(copy, s);
}

TEST(SettingsModel, TextFormHidesSecrets) {
  SettingsModel s;
  s.customDirectoryBookmark = "bookmark-bytes";
  s.httpServer.password = "secret";
  // A set bookmark or password is replaced by a fixed mark, while unset fields read as null. The
  // last two checks search the whole text, so a secret showing up under another field would fail
  // as well.
  const QString text = s.toString();
  EXPECT_TRUE(text.startsWith("SettingsModel(storageLocation: StorageLocation.defaultLocation, customDirectoryPath: null, "
                              "customDirectoryBookmark: [BOOKMARK_DATA], "));
  EXPECT_TRUE(text.contains("httpServer: HttpServerSettings(enabled: false, port: 19001, username: null, password: [HIDDEN])"));
  EXPECT_TRUE(text.endsWith("aiFeaturesEnabled: true)"));
  EXPECT_FALSE(text.contains("secret"));
  EXPECT_FALSE(text.contains("bookmark-bytes"));
}

}  // namespace
}  // namespace vadavuv::settings
