// With Finnish chosen, a start that finds the relational database damaged asks in Finnish: the
// dialog names the file (the store's own reason kept as it came) and where it will be kept, and
// its Finnish "start fresh" sets the file aside unchanged and opens a fresh store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "data/vadavuv_database.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/app_localizations.h"
#include "support/damaged_files.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

class DamagedDatabaseJourney : public ::testing::TestWithParam<QSize> {};

QString shownText(QWidget* dialog) {
  QStringList texts;
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (JourneyDriver::isShown(w)) texts << visibleTextOf(w);
  }
  return texts.join('\n');
}

TEST_P(DamagedDatabaseJourney, AFinnishStartAsksAboutADamagedFileInFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString sqlite = app.database()->filePath();
  QByteArray damagedBytes;

  bool asked = false;
  ASSERT_TRUE(app.withModals(
      [&] {
        ASSERT_TRUE(app.restart([&] {
          chooseLanguageAtStart(QStringLiteral("fi"));
          // A new process: no language is chosen yet when start-up meets the file.
          l10n::AppLocalizations::clearCurrent();
          damageFile(sqlite, Damage::garbage);
          damagedBytes = fileBytes(sqlite);
        }));
      },
      {[&](QWidget* dialog) {
        asked = true;
        const QString text = shownText(dialog);
        EXPECT_TRUE(app.find(QStringLiteral("Vaurioitunut tietokantatiedosto"), dialog)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Tietokantatiedosto ") + sqlite +
                                  QStringLiteral(" on vaurioitunut, eikä sitä voi lukea (file is not a database).")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("säilytetään samassa kansiossa nimellä ") +
                                  QFileInfo(sqlite).completeBaseName() + QStringLiteral(".damaged-")))
            << text.toStdString();
        // SQLite's reason is the store's own words and the path the user's; everything else reads Finnish.
        expectNoEnglish(dialog, QStringLiteral("vaurioituneen tietokannan kysymys"),
                        englishIn(sqlite) + englishIn(QStringLiteral("file is not a database")));
        EXPECT_TRUE(app.find(QStringLiteral("Lopeta"), dialog));
        ASSERT_TRUE(app.click(QStringLiteral("Aloita uudella tietokannalla"), dialog));
      }}));
  ASSERT_TRUE(asked);

  // The damaged file is kept beside the fresh one, unchanged; the application runs on the new one.
  const QStringList aside =
      QFileInfo(sqlite).absoluteDir().entryList({QFileInfo(sqlite).completeBaseName() + ".damaged-*.sqlite"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1) << aside.join(", ").toStdString();
  EXPECT_EQ(fileBytes(QFileInfo(sqlite).absoluteDir().filePath(aside.front())), damagedBytes);
  ASSERT_TRUE(app.database());
  EXPECT_EQ(app.database()->filePath(), sqlite);
  EXPECT_EQ(app.database()->select(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'training_sessions'")).size(),
            1u);
  EXPECT_FALSE(app.find(QStringLiteral("onboardingWizard")));
  l10n::AppLocalizations::clearCurrent();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, DamagedDatabaseJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
