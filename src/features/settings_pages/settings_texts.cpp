/*
 * Turns stored settings into the words and choices the settings screens show, and dropdown values
 * back into what is stored. The functions keep no state between calls apart from a fixed list of
 * date patterns. Values they don't recognise mostly fall back to a usual choice, such as the first
 * pattern, English or local storage.
 */
#include "features/settings_pages/settings_texts.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"

namespace vadavuv::settings {

// The patterns are built once, but the examples are written anew at each call, so they follow a
// change of language. "dd/MM/yyyy HH:mm", for one, gives 21/03/2024 14:30. The order matters,
// since datePatternIndex() returns positions in this list.
std::vector<DatePatternChoice> datePatternChoices() {
  // Each pattern is shown by what it writes for 21 March 2024 14:30, month names in the language
  // in effect as every date written with it has them.
  static const QStringList patterns{
      QStringLiteral("yyyy-MM-dd HH:mm"),  QStringLiteral("dd/MM/yyyy HH:mm"),  QStringLiteral("MM/dd/yyyy HH:mm"),
      QStringLiteral("dd.MM.yyyy HH:mm"),  QStringLiteral("yyyy.MM.dd HH:mm"),  QStringLiteral("dd MMM yyyy HH:mm"),
      QStringLiteral("MMM dd, yyyy HH:mm"), QStringLiteral("dd.MM.yyyy"),
  };
  const QDateTime example(QDate(2024, 3, 21), QTime(14, 30));
  std::vector<DatePatternChoice> choices;
  for (const QString& pattern : patterns) choices.push_back({pattern, ui::DateFormatter(pattern).format(example)});
  return choices;
}

// Compares whole patterns: "dd.MM.yyyy" gives 7, not the 3 of "dd.MM.yyyy HH:mm". A missing or
// empty pattern becomes "yyyy-MM-dd", which has no entry of its own and so ends at 0.
int datePatternIndex(const std::optional<QString>& pattern) {
  const QString effective = pattern && !pattern->isEmpty() ? *pattern : kThemeDefaultDatePattern;
  const auto& choices = datePatternChoices();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i].pattern == effective) return static_cast<int>(i);
  }
  return 0;
}

// The index needs no range check, because datePatternIndex() returns a position it found or 0, and
// the list is never empty.
QString datePatternExample(const std::optional<QString>& pattern) {
  return datePatternChoices()[static_cast<std::size_t>(datePatternIndex(pattern))].example;
}

// Only the part before the first "_" or "-" counts: "fi_FI" gives "fi", "en-GB" gives "en", and
// "sv_SE" also gives "en" as there is no entry for it. A missing code, or one with nothing before
// the separator, gives "system".
QString localeDropdownValue(const std::optional<QString>& localeCode) {
  const QString code = localeCode ? localeCode->section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0) : QString();
  if (code.isEmpty()) return QStringLiteral("system");
  if (code == QLatin1String("fi")) return QStringLiteral("fi");
  return QStringLiteral("en");
}

QString localeDropdownLabel(const QString& value) {
  if (value == QLatin1String("system")) return l10n::uiText(l10n::SettingsText::settingsSystemDefault);
  if (value == QLatin1String("fi")) return QStringLiteral("Suomi");
  return QStringLiteral("English");
}

// Reverses localeDropdownValue() without the region: "fi_FI" shown as "fi" is stored as plain
// "fi".
std::optional<QString> localeCodeOfDropdownValue(const QString& value) {
  if (value == QLatin1String("system")) return std::nullopt;
  return value == QLatin1String("fi") ? QStringLiteral("fi") : QStringLiteral("en");
}

QString lastBackupText(const l10n::AppLocalizations& localizations, const QDateTime& time,
                       const std::optional<QDateTime>& now) {
  // Converted to local time first, because the day can differ: 23:30 UTC on 4 March 2024 reads
  // 5/3/2024 at UTC+2.
  const auto dayMonthYear = [](const QDateTime& t) {
    const QDate d = t.toLocalTime().date();
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
  };
  return QStringLiteral("Last backup: ") + l10n::formatPastRelativeTime(localizations, time, dayMonthYear, now);
}

// A location is never given the other one's time: with iCloud chosen and no iCloud backup yet the
// result is empty, even if a cloud backup exists.
std::optional<QDateTime> lastBackupTimeOf(const SettingsModel& settings) {
  std::optional<DateTime> time;
  if (settings.backupLocation == BackupLocation::iCloud) time = settings.lastICloudBackup;
  if (settings.backupLocation == BackupLocation::vadavuvProCloud) time = settings.lastCloudBackup;
  if (!time) return std::nullopt;
  return time->toQDateTime();
}

// Skipping empty parts lets doubled spaces pass: "ann  b. lee" gives "AB", and "ann" alone gives
// "A". The e-mail counts only when the name is blank.
QString accountInitials(const QString& displayName, const QString& email) {
  QString letters;
  if (!displayName.trimmed().isEmpty()) {
    const QStringList parts = displayName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    letters = parts.size() >= 2 ? parts[0].left(1) + parts[1].left(1) : parts.value(0).left(1);
  } else {
    letters = email.trimmed().left(1);
  }
  return letters.toUpper();
}

QString storageLocationName(StorageLocation location) {
  switch (location) {
    case StorageLocation::iCloudDrive: return QStringLiteral("iCloud Drive");
    case StorageLocation::vadavuvProStorage: return l10n::uiText(l10n::SettingsText::settingsProStorage);
    // The default and a custom folder are both named as local storage, by the return after the
    // switch.
    case StorageLocation::defaultLocation:
    case StorageLocation::custom: break;
  }
  return l10n::uiText(l10n::SettingsText::settingsLocalStorage);
}

QString storageLocationFooter(StorageLocation location) {
  switch (location) {
    case StorageLocation::iCloudDrive:
      return l10n::uiText(l10n::SettingsText::settingsFooterICloud);
    case StorageLocation::vadavuvProStorage:
      return l10n::uiText(l10n::SettingsText::settingsFooterPro);
    case StorageLocation::defaultLocation:
    case StorageLocation::custom: break;
  }
  return l10n::uiText(l10n::SettingsText::settingsFooterLocal);
}

QString backupFrequencyName(ICloudBackupFrequency frequency) {
  switch (frequency) {
    case ICloudBackupFrequency::afterSync: return l10n::uiText(l10n::SettingsText::settingsAfterSync);
    case ICloudBackupFrequency::onAppClose: return l10n::uiText(l10n::SettingsText::settingsOnAppClose);
    case ICloudBackupFrequency::manual: return l10n::uiText(l10n::SettingsText::settingsManual);
    case ICloudBackupFrequency::daily: return l10n::uiText(l10n::SettingsText::settingsDaily);
  }
  // Reached only by a value outside the listed frequencies.
  return {};
}

QString fontAttribution(const QString& family) {
  // Without this the sentence would appear with a gap where the family belongs.
  if (family.isEmpty()) return {};
  return l10n::uiText(l10n::SettingsText::settingsFontAttribution).arg(family);
}

}  // namespace vadavuv::settings
