#include "l10n/locale_provider.h"

#include "l10n/app_localizations.h"
#include "platform/preferences_store.h"

namespace vadavuv::l10n {

LocaleProvider::LocaleProvider(std::shared_ptr<platform::PreferencesStore> preferences, QObject* parent)
    : QObject(parent), preferences_(std::move(preferences)) {
  if (const auto code = preferences_->getString(kPreferenceKey); code && !code->isEmpty()) locale_ = *code;
}

void LocaleProvider::setLocaleCode(const std::optional<QString>& code) {
  if (code && !code->isEmpty()) {
    locale_ = *code;
    preferences_->setString(kPreferenceKey, *code);
  } else {
    locale_.reset();
    preferences_->remove(kPreferenceKey);
  }
  if (applied_) AppLocalizations::setCurrentLocale(effectiveLocaleCode(appliedSystemLocale_));
  Q_EMIT changed();
}

QString LocaleProvider::effectiveLocaleCode(const QString& systemLocaleName) const {
  // A stored code this build cannot show falls back like the system language does.
  if (locale_ && isSupportedLocale(*locale_)) return resolveLocaleCode(locale_, systemLocaleName);
  return resolveLocaleCode(std::nullopt, systemLocaleName);
}

void LocaleProvider::applyToApplication(const QString& systemLocaleName) {
  applied_ = true;
  appliedSystemLocale_ = systemLocaleName;
  AppLocalizations::setCurrentLocale(effectiveLocaleCode(systemLocaleName));
}

}  // namespace vadavuv::l10n
