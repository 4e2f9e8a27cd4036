#pragma once

// The least start-up data the application root needs to show its shell, for tests that start
// the app without the stores.
#include <QApplication>

#include <memory>

#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "l10n/locale_provider.h"
#include "platform/preferences_store.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "vadavuv_app/app_initialization.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::app::testing {

inline AppInitializationData shellOnlyData() {
  AppInitializationData data;
  data.settingsNotifier = std::make_shared<settings::SettingsNotifier>(
      settings::SettingsModel(), app::createSettingsRepository(appServices()));
  data.themeNotifier = std::make_shared<ui::VadavuvThemeNotifier>(std::vector<ui::VadavuvTheme>{}, std::nullopt);
  data.athleteSettingsNotifier = athlete::AthleteSettingsNotifier::withDefaults(nullptr);
  data.localeProvider = std::make_shared<l10n::LocaleProvider>(platform::preferencesStore());
  data.authNotifier = std::make_shared<QObject>();
  return data;
}

// Lets queued work and deferred deletes of the shell run.
inline void settleShell() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace vadavuv::app::testing
