// With Finnish chosen, each connectable integration's page reads Finnish: its connection notes,
// Oura's data block, the historical import section of Garmin and Polar, and the import dialog
// "Tuo historia" opens with its choices.
#include <gtest/gtest.h>

#include <QMainWindow>

#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using l10n::ShellText;
using l10n::IntegrationText;
using l10n::uiText;

class IntegrationPagesLanguageJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // The integration's page in front (a phone's pushed page lies over the list).
  QWidget* page(const QString& key) const {
    QWidget* front = nullptr;
    for (QWidget* w : app.findAll(QStringLiteral("integrationInfoPage_") + key)) front = w;
    return front;
  }

  JourneyDriver app{GetParam()};
};

TEST_P(IntegrationPagesLanguageJourney, ThePagesTheirNotesAndTheImportDialogSpeakFinnish) {
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  const QString tab = uiText(ShellText::navIntegrations);
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar(tab) : app.goBySidebar({tab}));
  for (const QString& key : {QStringLiteral("garmin"), QStringLiteral("polar"), QStringLiteral("oura"), QStringLiteral("intervals")}) {
    SCOPED_TRACE(key.toStdString());
    ASSERT_TRUE(app.click(app.waitForWidget(QStringLiteral("integrationRow_") + key)));
    app.settle();
    ASSERT_TRUE(app.waitFor([&] { return page(key) != nullptr; })) << "the row opened no page";
    app.settle();
    QWidget* shown = page(key);
    // Not connected: the notes on connecting stand in the page's box.
    EXPECT_TRUE(app.find(key == QLatin1String("intervals") ? QStringLiteral("intervalsApiKeyInfo")
                                                             : QStringLiteral("connectionInfoBox"),
                         shown))
        << "no connection notes";
    expectPageReadsFinnish(app.window(), QStringLiteral("Integraatiot › ") + key);
    if (key == QLatin1String("garmin") || key == QLatin1String("polar")) {
      ASSERT_TRUE(app.find("historicalImportSection", shown)) << "no historical import section";
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("importHistoryButton", shown)); },
                                [&](QWidget* dialog) {
                                  app.settle();
                                  ASSERT_TRUE(app.find("historicalImportForm", dialog)) << "no import form";
                                  expectNoEnglish(dialog, QStringLiteral("historiatietojen tuonti"));
                                  // The data types read in the language chosen, whenever the page's state was made.
                                  EXPECT_TRUE(app.find(uiText(key == QLatin1String("garmin") ? IntegrationText::historyKindTrainingFit
                                                                                             : IntegrationText::historyKindActivity),
                                                       dialog))
                                      << "the first data type is not in Finnish";
                                  ASSERT_TRUE(app.click("historicalImportClose", dialog));
                                }));
    }
    if (HasFatalFailure()) return;
    if (app.isPhone()) {
      ASSERT_TRUE(app.click("pushedPageBackButton"));
      app.settle();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, IntegrationPagesLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
