/*
 * Passes in-memory settings to the application's startup object, then reads the port from the
 * server the application holds.
 */
#include "journeys/http_api_steps.h"

#include <gtest/gtest.h>

#include "app_settings/settings_model/settings_model.h"
#include "local_http_api/local_http_api_server.h"
#include "support/journey_driver.h"
#include "vadavuv_app/startup_services.h"

namespace vadavuv::test {

quint16 startLocalHttpApi(JourneyDriver& app) {
  settings::HttpServerSettings http;
  http.enabled = true;
  // Zero requests any free port, so callers must use the returned one.
  http.port = 0;
  http.username = QStringLiteral("me");
  http.password = QStringLiteral("secret");
  app.objects().httpApiStartup()->startFromSettings(http);
  auto server = app.objects().httpApiServer();
  // EXPECT_TRUE records a failure without returning, so the next line must check for null again.
  EXPECT_TRUE(server && server->isRunning()) << "the local HTTP API did not start";
  return server && server->isRunning() ? static_cast<quint16>(server->port()) : 0;
}

}  // namespace vadavuv::test
