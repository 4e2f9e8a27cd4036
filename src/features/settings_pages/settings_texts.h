#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app_settings/settings_model/settings_model.h"

namespace vadavuv::l10n {
class AppLocalizations;
}

namespace vadavuv::settings {

// A date pattern the user can choose, shown by how it writes 21 March 2024, 14:30.
struct DatePatternChoice {
  QString pattern;
  QString example;
};
std::vector<DatePatternChoice> datePatternChoices();
// The pattern in effect when the theme has none.
inline const QString kThemeDefaultDatePattern = QStringLiteral("yyyy-MM-dd");
// The choice a stored pattern selects: an unlisted one (the default included) shows the first.
int datePatternIndex(const std::optional<QString>& pattern);
QString datePatternExample(const std::optional<QString>& pattern);

// The language dropdown: "system", "en" or "fi" for the chosen locale code, and its label ("System
// default" in the language in effect, the languages by their own names).
QString localeDropdownValue(const std::optional<QString>& localeCode);
QString localeDropdownLabel(const QString& value);
// The code a dropdown value stores (none for "system").
std::optional<QString> localeCodeOfDropdownValue(const QString& value);

// "Last backup: " and how long ago; a week or more shows day/month/year without leading zeros.
QString lastBackupText(const l10n::AppLocalizations& localizations, const QDateTime& time,
                       const std::optional<QDateTime>& now = std::nullopt);
// The backup time the location shows: iCloud's or the hosted cloud's, none for no location.
std::optional<QDateTime> lastBackupTimeOf(const SettingsModel& settings);

// The avatar's letters: first letters of the first two words of the name, else the name's or the
// e-mail's first letter, upper-cased; empty when there is nothing to take them from.
QString accountInitials(const QString& displayName, const QString& email);

// Phone rows' detail texts.
QString storageLocationName(StorageLocation location);
QString storageLocationFooter(StorageLocation location);
QString backupFrequencyName(ICloudBackupFrequency frequency);

// The font attribution under both settings homes; empty without a family name.
QString fontAttribution(const QString& family);

}  // namespace vadavuv::settings
