/*
 * Resolves the language to show from the stored choice and the system language, and moves the
 * app's texts and Qt's own to it together. setLocaleCode stores a choice at any time but switches
 * texts only after applyToApplication has run, because the system language name it falls back on
 * arrives there and is remembered.
 */
#include "l10n/locale_provider.h"

#include "l10n/app_localizations.h"
#include "platform/preferences_store.h"
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vadavuv::l10n {

// The argument is moved from before the body runs, so the body reads through preferences_, which
// must not be null. The stored code is taken unchecked; effectiveLocaleCode decides whether it can
// be shown.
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
  if (applied_) {
    const QString effective = effectiveLocaleCode(appliedSystemLocale_);
    AppLocalizations::setCurrentLocale(effective);
    installQtTranslations(effective);
  }
  // Sent last, so a slot that reads texts already gets the new language. Setting the same code
  // again sends it too.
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
  const QString effective = effectiveLocaleCode(systemLocaleName);
  AppLocalizations::setCurrentLocale(effective);
  installQtTranslations(effective);
}

void LocaleProvider::installQtTranslations(const QString& code) {
  if (!QCoreApplication::instance()) return;
  // The old translator goes even when the new language is English, so Qt returns to its built-in
  // texts.
  if (qtTranslator_) {
    QCoreApplication::removeTranslator(qtTranslator_);
    delete qtTranslator_;
    qtTranslator_ = nullptr;
  }
  // Qt's own texts are English already.
  if (code == QLatin1String("en")) return;
  auto* translator = new QTranslator(this);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    getLogger().warning(QStringLiteral("Qt's own texts for \"%1\" were not found in %2; file dialogs stay in English")
                            .arg(code, folder));
    delete translator;
    return;
  }
  // Kept only after a successful load, so qtTranslator_ is either null or installed.
  QCoreApplication::installTranslator(translator);
  qtTranslator_ = translator;
}

}  // namespace vadavuv::l10n

#include "moc_locale_provider.cpp"
