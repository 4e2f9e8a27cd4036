#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::settings {
class SettingsNotifier;
}
namespace vadavuv::ui {
class VadavuvThemeNotifier;
}
namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}
namespace vadavuv::l10n {
class LocaleProvider;
}

namespace vadavuv::app {

struct AppServices;

class DamagedDatabasePrompt;

// Something start-up found that the user must know about (a store it could not open, a save
// that was cut off); the root shows each as a notice that stays until dismissed.
struct StartupNotice {
  QString title;
  QString message;
  // Most are faults; some only say what start-up did (a backup brought in).
  bool isFault = true;
  // The title and message made again when the notice shows: start-up runs before the language
  // is chosen. Without it the two above are shown.
  std::function<std::pair<QString, QString>()> shownTexts{};
};

// The title and text of the notice for a missing analytical store.
inline const QString kAnalyticalUnavailableTitle = QStringLiteral("Analytical database unavailable");
QString analyticalUnavailableMessage(const QString& reason);

// What the initialisation hands the root; held for the life of the process. The notifiers
// whose subsystems are not part of every build are plain objects here.
struct AppInitializationData {
  std::shared_ptr<settings::SettingsNotifier> settingsNotifier;
  std::shared_ptr<ui::VadavuvThemeNotifier> themeNotifier;
  std::shared_ptr<QObject> authNotifier;  // absent when authentication failed or is not built
  // A sign-in service exists but checking the sign-in state failed: the root says so.
  bool authenticationFailed = false;
  std::shared_ptr<QObject> customMetricsNotifier;
  std::shared_ptr<athlete::AthleteSettingsNotifier> athleteSettingsNotifier;
  std::shared_ptr<QObject> tagController;
  std::shared_ptr<QObject> appleWorkoutKitNotifier;  // absent when it could not be made
  std::shared_ptr<l10n::LocaleProvider> localeProvider;
  // True when a step failed and the defaults below were used instead.
  bool usedFallback = false;
  // The user chose to quit over a damaged database file; the root ends the process.
  bool quitRequested = false;
  std::vector<StartupNotice> notices;
};

// The initialisation sequence of the root. `windowId` is absent in the main window. Never
// raises: a failure of a step without its own guard is logged as "Critical error during app
// initialization" and the defaults are returned; the registrations made so far stay.
// In the main window a damaged database file is put to the user through `prompt` before the
// store opens it (without a prompt it is only logged).
AppInitializationData runAppInitialization(const std::optional<QString>& windowId, AppServices& root,
                                           DamagedDatabasePrompt* prompt = nullptr);
AppInitializationData runAppInitialization(const std::optional<QString>& windowId);

// The defaults used when the sequence fails.
AppInitializationData defaultInitializationData(AppServices& root);

}  // namespace vadavuv::app
