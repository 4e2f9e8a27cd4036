#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "authentication/screens/login_services.h"

class QWidget;

namespace vadavuv::l10n {
class LocaleProvider;
}
namespace vadavuv::ui {
class VadavuvThemeNotifier;
}
namespace vadavuv::athlete {
class AthleteSettingsController;
class AthleteSettingsNotifier;
}

namespace vadavuv::settings {

class SettingsNotifier;
class AdvancedSettingsController;

// What the settings screens work with, given by the shell; any may be absent, and a screen
// leaves out what it cannot offer.
struct SettingsPageServices {
  std::shared_ptr<SettingsNotifier> settings;
  std::shared_ptr<l10n::LocaleProvider> locale;
  std::shared_ptr<ui::VadavuvThemeNotifier> theme;
  std::shared_ptr<athlete::AthleteSettingsController> athlete;
  // The phone athlete screen writes each change through the notifier.
  std::shared_ptr<athlete::AthleteSettingsNotifier> athleteNotifier;
  std::shared_ptr<AdvancedSettingsController> advanced;
  // Sign-in; none where the build has no sign-in service.
  std::optional<authentication::LoginServices> login;
  std::function<QString(const QString& integrationName)> integrationDisplayName;
  // The sub-pages the phone home opens; a row without its page is left out.
  std::function<QWidget*()> customMetricsPage;
  std::function<QWidget*()> tagsPage;
  std::function<QWidget*()> customScriptsPage;
  // The local HTTP API's request log screen; none: the card offers no log.
  std::function<QWidget*()> httpLogsPage;
  // Reveals a folder in the file manager; false when it could not.
  std::function<bool(const QString& path)> openPath;
  // The application's version text.
  QString version;
};

}  // namespace vadavuv::settings
