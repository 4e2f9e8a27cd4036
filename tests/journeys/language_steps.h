#pragma once

// The language a journey runs in, chosen as a user's choice in Settings is kept: as the
// preference the app reads when it starts.
#include <QString>

#include <functional>

#include "l10n/locale_provider.h"
#include "platform/preferences_store.h"
#include "support/journey_driver.h"

namespace vadavuv::test {

// Before `start()`: the app starts in `code` ("en" or "fi").
inline void chooseLanguageAtStart(const QString& code) {
  platform::preferencesStore()->setString(l10n::LocaleProvider::kPreferenceKey, code);
}

// The app quit and started again in `code`, as after choosing it in Settings and restarting;
// `alsoWhileStopped` changes what else the next start finds.
inline ::testing::AssertionResult restartInLanguage(JourneyDriver& app, const QString& code,
                                                    const std::function<void()>& alsoWhileStopped = {}) {
  return app.restart([&] {
    chooseLanguageAtStart(code);
    if (alsoWhileStopped) alsoWhileStopped();
  });
}

inline ::testing::AssertionResult restartInFinnish(JourneyDriver& app, const std::function<void()>& alsoWhileStopped = {}) {
  return restartInLanguage(app, QStringLiteral("fi"), alsoWhileStopped);
}

}  // namespace vadavuv::test
