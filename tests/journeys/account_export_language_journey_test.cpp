// With Finnish chosen, File › Import Account Export… reads Finnish all the way: the choice of
// provider, the import form of Garmin Connect and of Polar, and, once an export has been brought
// in, the form's progress, report and buttons and the notices the import showed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QSet>

#include "account_export_steps.h"
#include "journeys/finnish_text_checks.h"
#include "l10n/app_localizations.h"
#include "l10n/app_texts.h"
#include "l10n/locale_provider.h"
#include "platform/preferences_store.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::test {
namespace {

using l10n::Text;
using l10n::uiText;

class AccountExportLanguageJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // Every notice on screen now, as "title | message".
  void noteToasts() {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (auto* toast : top->findChildren<ui::VadavuvToast*>()) toasts.insert(toast->title() + " | " + toast->message());
  }

  // Tiedosto › Tuo tilin vientitiedosto… › `provider`: the picker and the form read Finnish; with
  // all dates the export at `archive` is imported and the form read again once it has ended.
  void importInFinnish(const QString& provider, const QString& archive) {
    SCOPED_TRACE(provider.toStdString());
    const char* select = QFileInfo(archive).isDir() ? "historicalImportSelectFolder" : "historicalImportSelect";
    ASSERT_TRUE(app.withModals(
        [&] {
          EXPECT_TRUE(app.goByMenu({l10n::shellText(l10n::ShellText::menuFile),
                                    l10n::shellText(l10n::ShellText::menuImportAccountExport)}));
        },
        {[&](QWidget* picker) {
           app.settle();
           expectNoEnglish(picker, QStringLiteral("viennin palvelun valinta"), {QStringLiteral("Garmin")});
           ASSERT_TRUE(app.click(provider, picker));
         },
         [&](QWidget* dialog) {
           app.settle();
           ASSERT_TRUE(app.find("historicalImportForm", dialog)) << "no import form";
           expectNoEnglish(dialog, QStringLiteral("tuontilomake ennen tuontia"));
           auto* allDates = app.find<ui::VadavuvCheckbox>("historicalImportAllDates", dialog);
           ASSERT_TRUE(allDates);
           if (!allDates->value()) {
             ASSERT_TRUE(app.click(allDates));
           }
           ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(select, dialog)); },
                                     [&](QWidget* files) { ASSERT_TRUE(app.chooseFile(files, archive)); }));
           app.settle();
           expectNoEnglish(dialog, QStringLiteral("tuontilomake lähde valittuna"));
           ASSERT_TRUE(app.click("historicalImportStart", dialog));
           QWidget* close = app.find("historicalImportClose", dialog);
           ASSERT_TRUE(close);
           ASSERT_TRUE(app.waitFor([&] {
             noteToasts();
             return close->isEnabled() && visibleTextOf(close) == uiText(Text::commonClose);
           })) << "the import did not end";
           app.settle();
           noteToasts();
           QWidget* report = app.find("historicalImportReport", dialog);
           ASSERT_TRUE(report && JourneyDriver::isShown(report)) << "the form shows no report";
           EXPECT_TRUE(englishIn(visibleTextOf(report)).isEmpty())
               << "the report reads English: " << visibleTextOf(report).toStdString();
           expectNoEnglish(dialog, QStringLiteral("tuontilomake tuonnin jälkeen"));
           ASSERT_TRUE(app.click(close));
         }}));
  }

  JourneyDriver app{GetParam()};
  QSet<QString> toasts;
};

TEST_P(AccountExportLanguageJourney, TheProviderChoiceTheFormItsReportAndItsNoticesSpeakFinnish) {
  ASSERT_TRUE(app.start());
  const bench::GeneratedExports exports = writeSmallExport(app);
  ASSERT_TRUE(app.restart(
      [] { platform::preferencesStore()->setString(l10n::LocaleProvider::kPreferenceKey, QStringLiteral("fi")); }));
  app.settle();

  importInFinnish(QStringLiteral("Polar"), exports.polarZip);
  if (HasFatalFailure()) return;
  importInFinnish(QStringLiteral("Garmin Connect"), exports.garminFolder);
  if (HasFatalFailure()) return;

  EXPECT_FALSE(toasts.isEmpty()) << "the imports showed no notice";
  for (const QString& toast : toasts)
    EXPECT_TRUE(englishIn(toast).isEmpty()) << "the notice \"" << toast.toStdString() << "\" reads English ("
                                            << englishIn(toast).join(QStringLiteral(", ")).toStdString() << ")";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountExportLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
