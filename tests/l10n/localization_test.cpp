/*
 * Checks the English and Finnish texts and the choice between them: relative times and plural
 * sentences asked of looked-up localizations, the text tables walked row by row, and a provider
 * that stores a locale code and applies it. The current localization is shared state behind static
 * calls of AppLocalizations; uiText reads it and gives English while none is set. Tests that set
 * it clear it before they end, and those that expect the unset state clear it first, so the order
 * they run in does not matter.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>

#include <set>
#include <string>

#include "l10n/app_localizations.h"
#include "l10n/locale_provider.h"
#include "l10n/text_areas.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/shell_texts.h"
#include "l10n/texts/sleep_texts.h"
#include "platform/settings_preferences_store.h"

namespace vadavuv::l10n {
namespace {

// One age and the text expected for it in each language; a negative age is a time after now.
struct RelativeCase {
  qint64 secondsAgo;
  const char* english;
  const char* finnish;
};

TEST(FormatPastRelativeTime, TruncatesToWholeUnitsInBothLanguages) {
  const auto& en = lookupAppLocalizations("en");
  const auto& fi = lookupAppLocalizations("fi");
  // A fixed "now" in summer time, so local times cross no zone change by accident.
  const QDateTime now(QDate(2025, 7, 15), QTime(12, 0), Qt::LocalTime);
  // The ages sit at the edges of the units. 59 * 60 + 59 is 3599 seconds, which is 59 whole
  // minutes and must not round up to an hour; 6 days 23 hours stays at 6 days; exactly 7 days is
  // the first age past the day count. A time five minutes ahead reads as just now instead of
  // giving a negative count. Finnish leaves the number out for one unit.
  for (const auto& c : {RelativeCase{59, "just now", "juuri nyt"}, RelativeCase{-300, "just now", "juuri nyt"},
                        RelativeCase{61, "1 minute ago", "minuutti sitten"},
                        RelativeCase{59 * 60 + 59, "59 minutes ago", "59 minuuttia sitten"},
                        RelativeCase{90 * 60, "1 hour ago", "tunti sitten"},
                        RelativeCase{23 * 3600 + 59 * 60, "23 hours ago", "23 tuntia sitten"},
                        RelativeCase{24 * 3600, "1 day ago", "päivä sitten"},
                        RelativeCase{6 * 86400 + 23 * 3600, "6 days ago", "6 päivää sitten"},
                        RelativeCase{7 * 86400, "More than a week ago", "Yli viikko sitten"}}) {
    // The sign turns an age into an offset: 61 becomes 61 seconds before now, -300 becomes 300
    // seconds after it.
    const QDateTime time = now.addSecs(-c.secondsAgo);
    EXPECT_EQ(formatPastRelativeTime(en, time, {}, now), QString::fromUtf8(c.english)) << c.secondsAgo;
    EXPECT_EQ(formatPastRelativeTime(fi, time, {}, now), QString::fromUtf8(c.finnish)) << c.secondsAgo;
  }
  // The callback words only times a week old or older, in place of the fixed sentence the empty
  // one gives above. Seven days before 15 July goes through it, three days before does not.
  const auto older = [](const QDateTime& t) { return t.toString("yyyy-MM-dd"); };
  EXPECT_EQ(formatPastRelativeTime(en, now.addDays(-7), older, now), "2025-07-08");
  EXPECT_EQ(formatPastRelativeTime(en, now.addDays(-3), older, now), "3 days ago");
}

TEST(FormatPastRelativeTime, UtcAndLocalInstantsCompareAsInstants) {
  const QDateTime now(QDate(2025, 1, 15), QTime(12, 0), Qt::LocalTime);  // 10:00 UTC in Helsinki
  // In Helsinki this is 11:00, one hour before now; comparing the clock faces, 12:00 with 9:00,
  // would give three hours. The expected text needs a local zone two hours ahead of UTC in
  // January.
  const QDateTime utc(QDate(2025, 1, 15), QTime(9, 0), Qt::UTC);
  EXPECT_EQ(formatPastRelativeTime(lookupAppLocalizations("en"), utc, {}, now), "1 hour ago");
}

// The similar-session flow's texts, each in both languages.
TEST(AppLocalizations, SimilarSessionFlowTexts) {
  const auto& en = lookupAppLocalizations("en");
  const auto& fi = lookupAppLocalizations("fi");
  struct Case {
    const char* key;
    const char* english;
    const char* finnish;
  };
  // The keys are looked up as strings, so a mistyped one still compiles; it shows up here as an
  // empty text that differs from the expected one.
  for (const Case& c : {
           Case{"tagSimilarSessions", "Tag similar sessions", "Merkitse samankaltaiset harjoitukset"},
           Case{"findingSimilarSessions", "Finding similar sessions\u2026", "Etsitään samankaltaisia harjoituksia\u2026"},
           Case{"errorLoadingSessions", "Error loading sessions", "Virhe harjoitusten latauksessa"},
           Case{"cancelLabel", "Cancel", "Peruuta"},
           Case{"selectTags", "Select tags", "Valitse tunnisteet"},
           Case{"loadingTags", "Loading tags\u2026", "Ladataan tunnisteita\u2026"},
           Case{"noTagsAvailable", "No tags available. Create a tag first.", "Ei tunnisteita. Luo ensin tunniste."},
           Case{"allTagsAlreadySelected", "All available tags are already selected.",
                "Kaikki saatavilla olevat tunnisteet on jo valittu."},
           Case{"unknownSession", "Unknown session", "Tuntematon harjoitus"},
           Case{"noSimilarSessionsFound", "No similar sessions found", "Samankaltaisia harjoituksia ei löytynyt"},
           Case{"selectTagsAndSessions", "Select tags and sessions", "Valitse tunnisteet ja harjoitukset"},
           Case{"assignTags", "Assign tags", "Määritä tunnisteet"},
           Case{"successTitle", "Success", "Onnistui"},
           Case{"errorTitle", "Error", "Virhe"},
       }) {
    // All rows share the two expectations below, so the trace is what tells which key failed.
    SCOPED_TRACE(c.key);
    EXPECT_EQ(en.text(QString::fromLatin1(c.key)), QString::fromUtf8(c.english));
    EXPECT_EQ(fi.text(QString::fromLatin1(c.key)), QString::fromUtf8(c.finnish));
  }
  // One takes the singular and six the plural; after six, Finnish has the form "tunnistetta", not
  // "tunniste".
  EXPECT_EQ(en.tagsAssignedToSelectedSessions(1), "1 tag assigned to selected sessions.");
  EXPECT_EQ(en.tagsAssignedToSelectedSessions(6), "6 tags assigned to selected sessions.");
  EXPECT_EQ(fi.tagsAssignedToSelectedSessions(1), QString::fromUtf8("1 tunniste määritettiin valituille harjoituksille."));
  EXPECT_EQ(fi.tagsAssignedToSelectedSessions(6), QString::fromUtf8("6 tunnistetta määritettiin valituille harjoituksille."));
  EXPECT_EQ(en.failedToAssignTags("disk full"), "Failed to assign tags: disk full");
  EXPECT_EQ(fi.failedToAssignTags("disk full"), QString::fromUtf8("Tunnisteiden määritys epäonnistui: disk full"));
}

TEST(AppLocalizations, TextsSwitchWithTheLocale) {
  AppLocalizations::clearCurrent();
  EXPECT_EQ(AppLocalizations::of(), nullptr);
  AppLocalizations::setCurrentLocale("en");
  EXPECT_EQ(AppLocalizations::of()->text(HomeText::premadeWidgetRecentRuns), "Recent Runs");
  // The language part alone decides: a Finnish locale with Sweden as its country still gives
  // Finnish.
  AppLocalizations::setCurrentLocale("fi_SE");
  EXPECT_EQ(AppLocalizations::of()->localeName(), "fi");
  EXPECT_EQ(AppLocalizations::of()->text(HomeText::premadeWidgetRecentRuns), QString::fromUtf8("Viimeaikaiset juoksut"));
  EXPECT_EQ(AppLocalizations::of()->text(HomeText::premadeMetricNameHrPowerFactor), QString::fromUtf8("Syke–tehosuhde"));
  EXPECT_EQ(AppLocalizations::of()->text("premadeMetricNameLoad"), "Kuormitus");
  EXPECT_TRUE(AppLocalizations::of()->text("noSuchKey").isEmpty());
  // The lookup throws for a language without texts, whereas LocaleProvider's effectiveLocaleCode
  // falls back to English.
  EXPECT_THROW(lookupAppLocalizations("sv"), UnsupportedLocaleError);
  AppLocalizations::clearCurrent();
}

// Each row of every area's list gives its English form by default and in English, its Finnish
// form in Finnish, by key and by name; a Finnish form equal to the English one is a name. A
// key's name is the application's in every area, so the text by name is the one meant.
TEST(AppLocalizations, EveryListedTextHasBothForms) {
  // Words Finnish takes as they are (the legend's "min" is Finnish's abbreviation too).
  const QStringList names{QStringLiteral("REM"), QStringLiteral("HRV"), QStringLiteral("Widget"), QStringLiteral("1 widget"), QStringLiteral("min: "), QStringLiteral("min ")};
  const AppLocalizations& en = lookupAppLocalizations("en");
  const AppLocalizations& fi = lookupAppLocalizations("fi");
  AppLocalizations::clearCurrent();
  // Gathers keys across all the tables, not per table: the lookup by string further down passes a
  // key without its area, so a key listed in two areas would be ambiguous.
  std::set<std::string> seen;
  std::size_t count = 0;
  for (const TextTable* table : textTables()) {
    ASSERT_GT(table->size, 0u) << table->area;
    for (std::size_t i = 0; i < table->size; ++i, ++count) {
      const TextRow& row = table->rows[i];
      const TextKey key(table, i);
      const QString english = QString::fromUtf8(row.english);
      const QString finnish = QString::fromUtf8(row.finnish);
      EXPECT_TRUE(seen.insert(row.key).second) << row.key << " is listed twice";
      EXPECT_FALSE(english.trimmed().isEmpty()) << row.key;
      EXPECT_FALSE(finnish.trimmed().isEmpty()) << row.key;
      // The exemption goes by the English text, not by the key, so each row with such a text may
      // have the same form in Finnish.
      if (!names.contains(english)) {
        EXPECT_NE(english, finnish) << row.key << " has no Finnish form";
      }
      // Relies on the current localization having been cleared before the loop; the other lookups
      // name their language themselves.
      EXPECT_EQ(uiText(key), english) << row.key;
      EXPECT_EQ(en.text(key), english) << row.key;
      EXPECT_EQ(fi.text(key), finnish) << row.key;
      EXPECT_EQ(fi.text(QString::fromLatin1(row.key)), finnish) << row.key;
    }
  }
  // Guards against a pass over too little: with no tables, the loop would check nothing and still
  // succeed.
  EXPECT_GT(count, 2000u);
  AppLocalizations::setCurrentLocale("fi");
  EXPECT_EQ(uiText(CommonText::cancelLabel), QStringLiteral("Peruuta"));
  EXPECT_EQ(uiText(ShellText::menuQuit), QStringLiteral("Lopeta Vadavuv"));
  AppLocalizations::clearCurrent();
}

// An area's key is a text of its area: the row its enum names, whichever area it is.
TEST(AppLocalizations, AreaKeysNameTheirOwnRows) {
  AppLocalizations::clearCurrent();
  const TextKey shell = ShellText::menuQuit;
  const TextKey home = HomeText::premadeWidgetRecentRuns;
  // A key is a table and a row index, so equal indexes in two areas must still make different
  // keys.
  EXPECT_NE(shell, home);
  EXPECT_EQ(shell, TextKey(ShellText::menuQuit));
  EXPECT_STREQ(shell.row()->key, "menuQuit");
  EXPECT_STREQ(home.row()->key, "premadeWidgetRecentRuns");
  EXPECT_STREQ(shell.table()->area, "ShellText");
  EXPECT_EQ(uiText(shell), uiText(ShellText::menuQuit));
  EXPECT_EQ(uiText(home), QStringLiteral("Recent Runs"));
  // A row's note for the translator rides with it; a row without one has an empty note.
  EXPECT_STRNE(TextKey(SleepText::sleepMonthHeaderTitle).row()->note, "");
  EXPECT_STREQ(shell.row()->note, "");
  // A key made by default names no text.
  EXPECT_EQ(TextKey().row(), nullptr);
  // Since such a key has a null row, code that reads row() must check it first, while uiText gives
  // an empty text.
  EXPECT_TRUE(uiText(TextKey()).isEmpty());
}

TEST(AppLocalizations, AssignSummaryPlurals) {
  const auto& en = lookupAppLocalizations("en");
  const auto& fi = lookupAppLocalizations("fi");
  // Zero takes the plural in English, and each of the two counts picks its own form: 1 tag with 3
  // sessions, and in Finnish 2 tags with 1 session.
  EXPECT_EQ(en.similarSessionsAssignSummary(0, 1), "Assign 0 tags to 1 session");
  EXPECT_EQ(en.similarSessionsAssignSummary(1, 3), "Assign 1 tag to 3 sessions");
  EXPECT_EQ(fi.similarSessionsAssignSummary(1, 3), QString::fromUtf8("Määritä 1 tunniste kohteeseen 3 harjoitusta"));
  EXPECT_EQ(fi.similarSessionsAssignSummary(2, 1), QString::fromUtf8("Määritä 2 tunnistetta kohteeseen 1 harjoitus"));
}

TEST(LocaleProvider, StoresAndClearsTheChoice) {
  // The test keeps its own hold on the store to see what the provider writes, and to hand it to a
  // second provider later.
  auto prefs = std::make_shared<platform::InMemoryPreferencesStore>();
  LocaleProvider provider(prefs);
  EXPECT_FALSE(provider.locale().has_value());
  // With nothing stored, the locale passed in decides, and one that is neither Finnish nor English
  // ends up as English.
  EXPECT_EQ(provider.effectiveLocaleCode("fi_SE"), "fi");
  EXPECT_EQ(provider.effectiveLocaleCode("de_DE"), "en");
  EXPECT_EQ(provider.effectiveLocaleCode("en_GB"), "en");

  provider.applyToApplication("de_DE");
  EXPECT_EQ(AppLocalizations::of()->localeName(), "en");
  int changes = 0;
  // Connected after the first apply, so the counter covers just the three setLocaleCode calls that
  // follow.
  QObject::connect(&provider, &LocaleProvider::changed, [&] { ++changes; });
  provider.setLocaleCode(QStringLiteral("fi"));
  EXPECT_EQ(prefs->getString("locale_code"), QStringLiteral("fi"));
  EXPECT_EQ(AppLocalizations::of()->localeName(), "fi");  // at once
  // A new provider on the same store picks up the choice, as after a restart.
  EXPECT_EQ(LocaleProvider(prefs).locale(), QStringLiteral("fi"));

  // An empty code means no choice: the stored key is removed, not saved as an empty string.
  provider.setLocaleCode(QString());
  EXPECT_FALSE(prefs->contains("locale_code"));
  EXPECT_FALSE(provider.locale().has_value());
  EXPECT_EQ(AppLocalizations::of()->localeName(), "en");
  provider.setLocaleCode(std::nullopt);
  // The third change is the nullopt call, which signals although the choice was already cleared.
  EXPECT_EQ(changes, 3);
  AppLocalizations::clearCurrent();
}

// The file dialog's own words (Qt's texts) change with the app's language, and back.
TEST(LocaleProvider, QtsOwnTextsFollowTheChosenLanguage) {
  auto prefs = std::make_shared<platform::InMemoryPreferencesStore>();
  LocaleProvider provider(prefs);
  provider.applyToApplication("en_US");
  // Functions, not stored strings, because a translated string keeps its language; each call asks
  // the installed translators again. The two cover separate translation contexts.
  const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
  const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  EXPECT_EQ(lookIn(), "Look in:");
  provider.setLocaleCode(QStringLiteral("fi"));
  // Only a difference from the source text is required, so the test does not depend on the exact
  // wording of Qt's Finnish translation.
  EXPECT_NE(lookIn(), "Look in:");
  EXPECT_NE(cancel(), "Cancel");
  provider.setLocaleCode(QStringLiteral("en"));
  EXPECT_EQ(lookIn(), "Look in:");
  EXPECT_EQ(cancel(), "Cancel");
  AppLocalizations::clearCurrent();
}

}  // namespace
}  // namespace vadavuv::l10n
