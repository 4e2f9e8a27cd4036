/*
 * Checks the pure text functions behind the settings screens: date pattern examples, language
 * entries, the last backup line and account initials. Each test feeds a table of inputs and
 * compares the exact text. Language labels follow the current locale, which is global and has to
 * be cleared afterwards, while the backup line is handed its localizations and the present time as
 * arguments.
 */
#include <gtest/gtest.h>

#include "features/settings_pages/settings_texts.h"
#include "l10n/app_localizations.h"

namespace vadavuv::settings {
namespace {

TEST(SettingsTexts, DatePatternShownAsItsExampleAndUnlistedOnesAsTheFirst) {
  const struct {
    // Unlisted, empty and absent patterns all end at the first choice, so the page has an example
    // to show whatever is stored.
    std::optional<QString> pattern;
    const char* shown;
  } cases[] = {
      {QStringLiteral("dd.MM.yyyy"), "21.03.2024"},
      {QStringLiteral("MMM dd, yyyy HH:mm"), "Mar 21, 2024 14:30"},
      {QStringLiteral("dd/MM/yyyy HH:mm"), "21/03/2024 14:30"},
      {QStringLiteral("yyyy-MM-dd"), "2024-03-21 14:30"},  // the theme's default is not a choice
      {QStringLiteral("HH:mm yyyy"), "2024-03-21 14:30"},
      {QString(), "2024-03-21 14:30"},
      {std::nullopt, "2024-03-21 14:30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(datePatternExample(c.pattern), QString::fromUtf8(c.shown)) << c.pattern.value_or("(none)").toStdString();
  }
  // Every example is what its pattern writes for 21 March 2024, 14:30.
  const QDateTime at(QDate(2024, 3, 21), QTime(14, 30));
  // Guards the table itself: a new choice must carry the example its pattern really produces. The
  // C locale keeps month names such as "Mar" the same on every machine.
  for (const auto& choice : datePatternChoices())
    EXPECT_EQ(QLocale::c().toString(at, choice.pattern), choice.example) << choice.pattern.toStdString();
}

TEST(SettingsTexts, LanguageDropdownValuesAndLabels) {
  const struct {
    std::optional<QString> code;
    const char* value;
    const char* english;
    const char* finnish;
  } cases[] = {
      {std::nullopt, "system", "System default", "Järjestelmän oletus"},
      {QStringLiteral(""), "system", "System default", "Järjestelmän oletus"},
      {QStringLiteral("fi"), "fi", "Suomi", "Suomi"},
      {QStringLiteral("en"), "en", "English", "English"},
      {QStringLiteral("de"), "en", "English", "English"},
  };
  for (const auto& c : cases) {
    // The value doesn't depend on the display language, so it is taken once and then labelled in
    // both. A code without an entry, such as "de", falls to "en" and not to "system".
    const QString value = localeDropdownValue(c.code);
    EXPECT_EQ(value, QString::fromUtf8(c.value));
    l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    EXPECT_EQ(localeDropdownLabel(value), QString::fromUtf8(c.english));
    l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
    EXPECT_EQ(localeDropdownLabel(value), QString::fromUtf8(c.finnish));
  }
  // The current locale outlives the test, so it is cleared to keep Finnish out of whatever runs
  // next.
  l10n::AppLocalizations::clearCurrent();
  // The way back is not an exact inverse: an empty code shows as "system", and "system" returns as
  // no code at all.
  EXPECT_EQ(localeCodeOfDropdownValue(QStringLiteral("system")), std::nullopt);
  EXPECT_EQ(localeCodeOfDropdownValue(QStringLiteral("fi")), QStringLiteral("fi"));
  EXPECT_EQ(localeCodeOfDropdownValue(QStringLiteral("en")), QStringLiteral("en"));
}

TEST(SettingsTexts, LastBackupIsRelativeUnderAWeekAndADateFromAWeekOn) {
  const QDateTime now(QDate(2024, 3, 15), QTime(12, 0));
  const auto& en = l10n::lookupAppLocalizations(QStringLiteral("en"));
  const auto& fi = l10n::lookupAppLocalizations(QStringLiteral("fi"));
  const struct {
    // Ages are cut to whole units: 90 seconds is 1 minute, and 6 days and 80000 seconds (598400 s,
    // under the 604800 of a week) is still 6 days. Ten days before 15 March is 5 March, written
    // day first as 5/3/2024 in both languages.
    qint64 secondsAgo;
    const char* english;
    const char* finnish;
  } cases[] = {
      {30, "Last backup: just now", "Last backup: juuri nyt"},
      {90, "Last backup: 1 minute ago", "Last backup: minuutti sitten"},
      {3 * 3600 + 5, "Last backup: 3 hours ago", "Last backup: 3 tuntia sitten"},
      {6 * 86400 + 80000, "Last backup: 6 days ago", "Last backup: 6 päivää sitten"},
      {10 * 86400, "Last backup: 5/3/2024", "Last backup: 5/3/2024"},
  };
  for (const auto& c : cases) {
    const QDateTime at = now.addSecs(-c.secondsAgo);
    EXPECT_EQ(lastBackupText(en, at, now), QString::fromUtf8(c.english)) << c.secondsAgo;
    EXPECT_EQ(lastBackupText(fi, at, now), QString::fromUtf8(c.finnish)) << c.secondsAgo;
  }
}

TEST(SettingsTexts, LastBackupTimeFollowsTheBackupLocation) {
  SettingsModel s;
  // The two times differ, 1700000000 and 1600000000 seconds once the microseconds are divided out,
  // so reading the wrong field shows up.
  s.lastICloudBackup = DateTime::fromMicroseconds(1'700'000'000'000'000LL, true);
  s.lastCloudBackup = DateTime::fromMicroseconds(1'600'000'000'000'000LL, true);
  s.backupLocation = BackupLocation::none;
  // Both times are set, yet without a backup location neither counts.
  EXPECT_FALSE(lastBackupTimeOf(s));
  s.backupLocation = BackupLocation::iCloud;
  EXPECT_EQ(lastBackupTimeOf(s)->toSecsSinceEpoch(), 1'700'000'000);
  s.backupLocation = BackupLocation::vadavuvProCloud;
  EXPECT_EQ(lastBackupTimeOf(s)->toSecsSinceEpoch(), 1'600'000'000);
  s.backupLocation = BackupLocation::iCloud;
  s.lastICloudBackup.reset();
  // The other location still has its time, but it doesn't stand in for the missing one.
  EXPECT_FALSE(lastBackupTimeOf(s));
}

TEST(SettingsTexts, AccountInitials) {
  const struct {
    const char* name;
    const char* email;
    // The first letters of the first two words, in upper case; a third word is ignored and extra
    // spaces don't count as words. An empty name falls back to the first letter of the email, and
    // with neither the result is empty. The accented case needs upper-casing beyond ASCII.
    const char* initials;
  } cases[] = {
      {"ada byron lovelace", "a@x.org", "AB"},
      {"grace", "g@x.org", "G"},
      {"", "mary@x.org", "M"},
      {"  two  spaces ", "t@x.org", "TS"},
      {" ", "", ""},
      {"", "", ""},
      {"élodie martin", "", "ÉM"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(accountInitials(QString::fromUtf8(c.name), QString::fromUtf8(c.email)), QString::fromUtf8(c.initials))
        << c.name;
}

}  // namespace
}  // namespace vadavuv::settings
