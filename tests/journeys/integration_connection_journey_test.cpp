// Integrations: the user signs in, opens Garmin from the Integrations page, connects it in the
// browser and comes back to "Connected" with Manual Sync; the syncs run against the backend, and a
// disconnect stays one when the page is opened again. While the backend cannot be reached, Retry
// on "Cannot reach the service" brings the syncs once it answers.
#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "integrations/screens/integration_connection_status_card.h"
#include "integrations/sync_loading_controller.h"
#include "platform/cloud_drive_locator.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

constexpr auto kConnectingUserEmail = "maija@example.com";
constexpr auto kConnectingUserPassword = "secret-1";

class IntegrationConnectionJourney : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    app.backend().addAccount(kConnectingUserEmail, kConnectingUserPassword, "Maija");
    // Garmin's files on the backend: none waiting.
    app.backend().backend().route("/api/garmin/data", [](const FakeHttpRequest&) {
      return FakeHttpResponse{200, R"({"data":[]})"};
    });
    ASSERT_TRUE(app.start());
  }

  ::testing::AssertionResult signIn() {
    auto fill = [this](QWidget* within) -> ::testing::AssertionResult {
      if (auto ok = app.type("email_field", kConnectingUserEmail, within); !ok) return ok;
      if (auto ok = app.type("password_field", kConnectingUserPassword, within); !ok) return ok;
      if (auto ok = app.click("sign_in_submit_button", within); !ok) return ok;
      // The form goes once the session and the profile are there (the dialog closes, the phone's
      // page is taken away).
      QPointer<QWidget> scope = within;
      if (!app.waitFor([&] { return (within && !scope) || !app.find("email_field", scope ? scope.data() : nullptr); }))
        return ::testing::AssertionFailure() << "the sign-in form stayed open";
      return ::testing::AssertionSuccess();
    };
    if (app.isPhone()) {
      if (auto ok = app.click("phoneSignInButton"); !ok) return ok;
      app.settle();
      return fill(nullptr);
    }
    // The press returns once the dialog has closed; what happened inside it is `filled`.
    ::testing::AssertionResult pressed = ::testing::AssertionSuccess();
    ::testing::AssertionResult filled = ::testing::AssertionFailure() << "no sign-in dialog opened";
    if (auto ok = app.withModal([&] { pressed = app.click("desktop_nav_sign_in_button"); },
                                [&](QWidget* dialog) { filled = fill(dialog); });
        !ok)
      return ok;
    return pressed ? filled : pressed;
  }

  // Integrations › Garmin, by the sidebar or the tab bar.
  ::testing::AssertionResult openGarmin() {
    if (auto ok = app.isPhone() ? app.goByTabBar("Integrations") : app.goBySidebar({"Integrations"}); !ok) return ok;
    if (auto ok = app.click("integrationRow_garmin"); !ok) return ok;
    app.settle();
    return ::testing::AssertionSuccess();
  }
  // Away from the page and back, as a user reopens it.
  ::testing::AssertionResult reopenGarmin() {
    if (app.isPhone()) {
      // Back to the list the page was opened from.
      if (auto ok = app.click("pushedPageBackButton"); !ok) return ok;
      app.settle();
      if (auto ok = app.click("integrationRow_garmin"); !ok) return ok;
      app.settle();
      return ::testing::AssertionSuccess();
    }
    if (auto ok = app.goBySidebar({"Home"}); !ok) {
      return ok;
    }
    return openGarmin();
  }

  // The Garmin page in front (a phone's pushed page lies over the list).
  QWidget* page() const {
    QWidget* front = nullptr;
    for (QWidget* w : app.findAll("integrationInfoPage_garmin")) front = w;
    return front;
  }
  QWidget* onPage(const QString& key) const { return page() ? app.find(key, page()) : nullptr; }
  integrations::IntegrationConnectionStatusCard* card() const {
    return page() ? app.first<integrations::IntegrationConnectionStatusCard>(page()) : nullptr;
  }
  QString cardTitle() const { return card() ? card()->titleText() : QString(); }
  std::size_t garminListings() { return app.backend().backend().requestsTo("/api/garmin/data").size(); }
  QStringList connectedAtBackend() { return app.backend().account(kConnectingUserEmail)->integrations; }

  // A cloud drive for the tests that keep storage there; it outlives the application.
  QTemporaryDir cloud;
  JourneyDriver app{GetParam()};
};

TEST_P(IntegrationConnectionJourney, ConnectingGarminShowsItConnectedSyncsAndADisconnectStays) {
  ASSERT_TRUE(signIn()) << app.backend().signInUrl().toString().toStdString() << "\n" << app.log().join("\n").toStdString();
  ASSERT_TRUE(openGarmin());
  ASSERT_TRUE(app.waitFor([&] { return cardTitle() == "Not Connected"; })) << cardTitle().toStdString();
  EXPECT_FALSE(onPage("manualSyncButton"));

  ASSERT_TRUE(app.click(onPage("connectButton")));
  ASSERT_TRUE(app.waitFor([&] { return !app.browserOpened().isEmpty(); }));
  const QUrl consent = app.browserOpened().back();
  EXPECT_TRUE(consent.toString().startsWith("https://consent.example/garmin/authorize")) << consent.toString().toStdString();
  // The provider's consent page sends the browser back with the code and the flow's state.
  const QString state = QUrlQuery(consent).queryItemValue("state");
  app.followLink(QUrl(QStringLiteral("vadavuv://oauth/callback/garmin?code=code-1&state=%1").arg(state)));

  // Connected, and it stays so: the profile read again knows it, and the first sync ran.
  ASSERT_TRUE(app.waitFor([&] { return garminListings() >= 1; })) << "no first sync of the new connection";
  app.settle();
  EXPECT_EQ(connectedAtBackend(), QStringList{"garmin"});
  EXPECT_EQ(cardTitle(), "Connected");
  ASSERT_TRUE(onPage("manualSyncButton"));
  EXPECT_FALSE(onPage("connectButton"));

  // Manual Sync over its range runs against the backend (once the first sync has ended).
  auto status = app.objects().syncStatus();
  ASSERT_TRUE(app.waitFor([&] { return !status->isSyncing(); }));
  const std::size_t before = garminListings();
  ASSERT_TRUE(app.withModal([&] { EXPECT_TRUE(app.click(onPage("manualSyncButton"))); },
                            [&](QWidget* dialog) {
                              app.settle();
                              EXPECT_TRUE(app.click(app.isPhone() ? "manualSyncStart" : "Start Sync", dialog));
                            }));
  ASSERT_TRUE(app.waitFor([&] { return garminListings() > before; })) << "Manual Sync asked the backend nothing";
  ASSERT_TRUE(app.waitFor([&] {
    auto* last = onPage("lastSyncText");
    const QString text = last ? visibleTextOf(last) : QString();
    return !text.isEmpty() && text != "Never synced" && !text.startsWith("Last sync failed");
  }));

  ASSERT_TRUE(app.click(onPage("disconnectButton")));
  ASSERT_TRUE(app.waitFor([&] { return connectedAtBackend().isEmpty() && cardTitle() == "Not Connected"; }))
      << cardTitle().toStdString();
  ASSERT_TRUE(reopenGarmin());
  app.settle();
  EXPECT_EQ(cardTitle(), "Not Connected");
  EXPECT_FALSE(onPage("manualSyncButton"));
  EXPECT_TRUE(onPage("connectButton"));
  // The page's headline is the theme's title enlarged, with no invalid font size on the way.
  EXPECT_FALSE(app.logged("setPointSizeF")) << app.log().join("\n").toStdString();
}

// With storage on the cloud drive and backups after each sync, Garmin's first sync after the
// connection is followed by a backup of both stores.
TEST_P(IntegrationConnectionJourney, ASyncIsFollowedByABackupWhenTheSettingsAskForOne) {
  ASSERT_TRUE(cloud.isValid());
  platform::setCloudDriveLocator(std::make_shared<platform::FixedCloudDriveLocator>(cloud.path()));
  ASSERT_TRUE(app.restart([] {
    settings::FileSettingsRepository repository(platform::preferencesStore(), platform::secureCredentialStore(),
                                                platform::processRunner());
    settings::SettingsChanges c;
    c.storageLocation = settings::StorageLocation::iCloudDrive;
    c.backupFrequency = settings::ICloudBackupFrequency::afterSync;
    ASSERT_TRUE(repository.saveSettings(repository.loadSettings().copyWith(c)).isSuccess());
  }));
  const QDir backups(QDir(cloud.path()).filePath("Backups"));
  ASSERT_TRUE(backups.entryList(QDir::Files).isEmpty());

  ASSERT_TRUE(signIn());
  ASSERT_TRUE(openGarmin());
  ASSERT_TRUE(app.waitFor([&] { return cardTitle() == "Not Connected"; }));
  ASSERT_TRUE(app.click(onPage("connectButton")));
  ASSERT_TRUE(app.waitFor([&] { return !app.browserOpened().isEmpty(); }));
  const QString state = QUrlQuery(app.browserOpened().back()).queryItemValue("state");
  app.followLink(QUrl(QStringLiteral("vadavuv://oauth/callback/garmin?code=code-1&state=%1").arg(state)));
  ASSERT_TRUE(app.waitFor([&] { return garminListings() >= 1; }));

  ASSERT_TRUE(app.waitFor([&] { return app.logged("iCloud backup completed after sync"); }))
      << app.log().filter("ackup").join("\n").toStdString();
  const QStringList files = backups.entryList(QDir::Files);
  EXPECT_EQ(files.filter(".meta.json").size(), 1) << files.join(", ").toStdString();
  EXPECT_EQ(files.size(), 3) << files.join(", ").toStdString();
  EXPECT_TRUE(app.objects().settingsNotifier()->settings().lastICloudBackup.has_value());
  platform::setCloudDriveLocator(nullptr);
}

TEST_P(IntegrationConnectionJourney, RetryOnCannotReachTheServiceSyncsOnceTheBackendAnswers) {
  app.backend().account(kConnectingUserEmail)->integrations = {"garmin"};
  app.backend().backendDown = true;
  ASSERT_TRUE(signIn());
  ASSERT_TRUE(app.waitFor([&] { return app.find("Cannot reach the service") != nullptr; }))
      << "no notice that the service cannot be reached";
  EXPECT_EQ(garminListings(), 0u);

  // The notice's Retry is found while the backend is still down: once it answers, any request of
  // the app's own (a back-off retry under load) may close the notice first.
  QWidget* retry = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (retry = app.find("Retry")) != nullptr; }));
  app.backend().backendDown = false;
  ASSERT_TRUE(app.click(retry));
  ASSERT_TRUE(app.waitFor([&] { return garminListings() >= 1; })) << "Retry brought the profile but no sync";
  ASSERT_TRUE(app.waitFor([&] { return app.find("Cannot reach the service") == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, IntegrationConnectionJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
