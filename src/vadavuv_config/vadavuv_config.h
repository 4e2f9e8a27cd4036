#pragma once

#include <QString>

namespace vadavuv {

// Endpoints one build talks to. Nothing secret is compiled in: every value comes from the
// environment or a configuration file, with harmless defaults that resolve nowhere.
struct VadavuvConfig {
  QString apiBaseUrl;
  QString webBaseUrl;
  QString authServiceUrl;
  QString authServiceAnonKey;
  // The Intervals.icu site; its REST interface lies under "/api/v1".
  QString intervalsBaseUrl;
  // A demo build: the account is off (every sign-in refused). Off unless the file's "demoMode"
  // is true or VADAVUV_DEMO_MODE is "1" or "true".
  bool demoMode = false;

  // The build's configuration, read once on first use.
  static const VadavuvConfig& beta();

  // Defaults, then the JSON file (keys as the field names), then the environment variables
  // VADAVUV_API_BASE_URL, VADAVUV_WEB_BASE_URL, VADAVUV_AUTH_SERVICE_URL,
  // VADAVUV_AUTH_SERVICE_ANON_KEY, VADAVUV_INTERVALS_BASE_URL and VADAVUV_DEMO_MODE. An empty `configFilePath` skips the file; a missing or
  // unreadable file is ignored with a warning.
  static VadavuvConfig load(const QString& configFilePath);

  // VADAVUV_CONFIG_FILE, else "config.json" in the user's configuration folder for Vadavuv.
  static QString defaultConfigFilePath();

  static VadavuvConfig defaults();
};

}  // namespace vadavuv
