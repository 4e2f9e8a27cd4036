// The locale choice lives apart from the base class so that the base does not include the
// languages derived from it.
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_fi.h"

namespace vadavuv::l10n {
namespace {

// Keeps what stands before the first underscore or hyphen, in lower case: "fi_FI" and "FI-fi" both
// give "fi".
QString languageOf(const QString& code) {
  QString language = code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
  return language.toLower();
}

}  // namespace

bool isSupportedLocale(const QString& code) {
  const QString language = languageOf(code);
  return language == QLatin1String("en") || language == QLatin1String("fi");
}

const AppLocalizations& lookupAppLocalizations(const QString& code) {
  // Built on the first call and kept until the program ends, so the returned reference can be
  // stored, as setCurrentLocale does.
  static const AppLocalizationsEn english;
  static const AppLocalizationsFi finnish;
  const QString language = languageOf(code);
  if (language == QLatin1String("en")) return english;
  if (language == QLatin1String("fi")) return finnish;
  throw UnsupportedLocaleError("AppLocalizations.delegate failed to load unsupported locale \"" + code.toStdString() +
                               "\"");
}

QString resolveLocaleCode(const std::optional<QString>& chosen, const QString& systemLocaleName) {
  // An empty choice counts as none and falls through to the system language. With no choice,
  // "en_GB" gives "en" and "sv_SE" ends at the English default.
  if (chosen && !chosen->isEmpty()) return languageOf(*chosen);
  if (isSupportedLocale(systemLocaleName)) return languageOf(systemLocaleName);
  return QStringLiteral("en");
}

}  // namespace vadavuv::l10n
