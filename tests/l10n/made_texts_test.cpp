// Texts made in English below the language layer, read back through the text list's forms: the
// Finnish form with the arguments in place, a decimal number in the Finnish style, a piece made
// from another form shown in Finnish too, any other text as it is.
#include "l10n/made_texts.h"

#include <gtest/gtest.h>

#include "l10n/app_localizations.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/import_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::l10n {
namespace {

class MadeTextsTest : public ::testing::Test {
 protected:
  void TearDown() override { AppLocalizations::clearCurrent(); }
};

TEST_F(MadeTextsTest, FormsReadBackWithTheirArgumentsInTheLanguageInEffect) {
  const MadeTexts texts{{ImportText::trainingFileNotSaved, ImportText::trainingFileNoStorage, ImportText::trainingFileFitCrcMismatch,
                         HomeText::readinessInsightShortSleep, HomeText::readinessInsightHighFatigue}};
  struct Case {
    const char* english;
    const char* finnish;
  };
  const Case cases[] = {
      // A piece that is itself a form is shown in Finnish inside the other.
      {"could not be saved: session storage is not available", "ei voitu tallentaa: harjoitusten tallennus ei ole käytettävissä"},
      // Hexadecimal and whole numbers are kept as written.
      {"FIT file CRC mismatch: calculated 0x1A2B, stored 0x0000", "FIT-tiedoston CRC ei täsmää: laskettu 0x1A2B, tallennettu 0x0000"},
      {"Training fatigue is high (TSB -20) — accumulated training stress",
       "Harjoitusväsymys on suuri (TSB -20) – harjoituskuormaa on kertynyt"},
      // A decimal number takes the decimal comma.
      {"Short sleep detected (6.5h) — consider extra recovery", "Lyhyt uni (6,5 h) – harkitse lisäpalautumista"},
      // An argument holding "%1" is not read as a place.
      {"could not be saved: %1 %2", "ei voitu tallentaa: %1 %2"},
      {"not one of the forms", "not one of the forms"},
  };
  for (const Case& c : cases) {
    const QString english = QString::fromUtf8(c.english);
    EXPECT_EQ(texts.shownIn(english, QStringLiteral("en")), english);
    EXPECT_EQ(texts.shownIn(english, QStringLiteral("fi")), QString::fromUtf8(c.finnish)) << c.english;
    AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
    EXPECT_EQ(texts.shown(english), QString::fromUtf8(c.finnish)) << c.english;
    AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    EXPECT_EQ(texts.shown(english), english);
    AppLocalizations::clearCurrent();
    // Before the application chose its language the English is shown.
    EXPECT_EQ(texts.shown(english), english);
  }
}

// Every readiness insight the calculator makes has its Finnish form.
TEST_F(MadeTextsTest, ReadinessInsightsReadFinnish) {
  AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  EXPECT_EQ(shownReadinessInsight(QStringLiteral("HRV is 23% below your baseline \u2014 may indicate fatigue")),
            QStringLiteral("HRV on 23 % perustasoasi alempana – voi kertoa väsymyksestä"));
  EXPECT_EQ(shownReadinessInsight(QStringLiteral("Resting HR is 7 bpm above baseline \u2014 monitor closely")),
            QStringLiteral("Leposyke on 7 bpm perustasoa korkeampi – seuraa tarkasti"));
}

// A name kept in English finds its text among the keys given, whatever area each is of; a
// Finnish form, a near miss and a text listed but not given find none.
TEST_F(MadeTextsTest, AnEnglishNameFindsItsKeyAmongTheGivenOnes) {
  const TextKey keys[] = {HomeText::homeKindGraph, SessionText::loadPowerBased, HomeText::homeNote};
  EXPECT_EQ(keyOfEnglish(QStringLiteral("Power-based (TSS)"), keys), TextKey(SessionText::loadPowerBased));
  EXPECT_EQ(keyOfEnglish(QStringLiteral("Note"), keys), TextKey(HomeText::homeNote));
  EXPECT_EQ(keyOfEnglish(QStringLiteral("Kaavio"), keys), std::nullopt);
  EXPECT_EQ(keyOfEnglish(QStringLiteral("Graph "), keys), std::nullopt);
  EXPECT_EQ(keyOfEnglish(QStringLiteral("Recent Runs"), keys), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::l10n
