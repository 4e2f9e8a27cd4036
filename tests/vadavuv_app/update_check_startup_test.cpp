#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include "app_update/app_update_service.h"
#include "app_update/update_http_client.h"
#include "common_components/notifications/notification_controller.h"
#include "support/fake_http_server.h"
#include "vadavuv_app/app_bootstrap.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_config/build_version.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

// The update service as the main window sets it up, asking a fake backend. The installed
// version is whatever start-up gave the application, so an unset version fails the check.
TEST(UpdateCheckAtStartUp, TheBuildVersionIsComparedWithTheBackendsNewest) {
  StartupEnvironment env;
  test::FakeHttpServer backend;
  ASSERT_TRUE(backend.start());
  backend.route("/latest-app-versions",
                test::FakeHttpResponse{200, R"({"version":"999.0.0","downloadUrlMac":"/downloads/vadavuv.dmg"})"});

  configureApplication(*QCoreApplication::instance());
  EXPECT_EQ(QCoreApplication::applicationName(), "Vadavuv");
  EXPECT_EQ(QCoreApplication::applicationVersion(), buildVersion());
  EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+$)").match(buildVersion()).hasMatch()) << buildVersion().toStdString();

  auto service = registerUpdateService(appServices(),
                                       std::make_shared<app_update::UpdateHttpClient>(backend.baseUrl()));
  ASSERT_EQ(appServices().platform.updates, service);
  EXPECT_TRUE(service->hasPeriodicTimer());

  bool finished = false;
  QObject::connect(service.get(), &app_update::AppUpdateService::checkFinished, [&] { finished = true; });
  service->checkForUpdates();
  ASSERT_TRUE(waitUntil([&] { return finished; }));

  EXPECT_FALSE(env.logged("Error checking for updates")) << env.log.join('\n').toStdString();
  EXPECT_EQ(backend.requestsTo("/latest-app-versions").size(), 1u);
  const auto& items = appServices().platform.notifications->notifications();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].message, "A new version (999.0.0) is available.");

  // The same build as the newest one is not announced.
  appServices().platform.notifications->dismissAll();
  backend.route("/latest-app-versions", test::FakeHttpResponse{200, QByteArray(R"({"version":")") +
                                                                       buildVersion().toUtf8() + R"("})"});
  finished = false;
  service->checkForUpdates();
  ASSERT_TRUE(waitUntil([&] { return finished; }));
  EXPECT_TRUE(appServices().platform.notifications->notifications().empty());
  EXPECT_FALSE(env.logged("Error checking for updates"));
}


// Offline, or with a backend name that does not resolve, every start used to log an ERROR. Out
// of reach is one warning per run; the periodic check tries again without a word.
TEST(UpdateCheckAtStartUp, AnUnreachableBackendIsOneWarningAndAQuietRetry) {
  StartupEnvironment env;
  quint16 closedPort = 0;
  {
    test::FakeHttpServer gone;
    ASSERT_TRUE(gone.start());
    closedPort = gone.port();
  }
  auto service = registerUpdateService(
      appServices(),
      std::make_shared<app_update::UpdateHttpClient>(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort))));
  for (int check = 0; check < 3; ++check) {
    bool finished = false;
    const auto connection =
        QObject::connect(service.get(), &app_update::AppUpdateService::checkFinished, [&] { finished = true; });
    service->checkForUpdates();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    QObject::disconnect(connection);
  }
  int warnings = 0;
  for (const QString& line : env.log) {
    EXPECT_FALSE(line.startsWith("ERROR:")) << line.toStdString();
    if (line.startsWith("WARNING: The update service cannot be reached; checking again later")) ++warnings;
  }
  EXPECT_EQ(warnings, 1) << env.log.join('\n').toStdString();
  EXPECT_TRUE(service->hasPeriodicTimer());
  EXPECT_TRUE(appServices().platform.notifications->notifications().empty());
}

}  // namespace
}  // namespace vadavuv::app
