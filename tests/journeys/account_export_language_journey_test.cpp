// With Finnish chosen, File › Import Account Export… reads Finnish all the way: the choice of
// provider, the import form of Garmin Connect and of Polar, the question whether to take the
// export's athlete settings, and, once an export has been brought in, the form's progress, report
// and buttons and the notices the import showed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "account_export_steps.h"
#include "integrations/sync_loading_controller.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::test {
namespace {

using l10n::TextKey;
using l10n::CommonText;
using l10n::IntegrationText;
using l10n::uiText;

void writeZoneFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

class AccountExportLanguageJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // Every notice on screen now, as "title | message".
  void noteToasts() {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (auto* toast : top->findChildren<ui::VadavuvToast*>()) toasts.insert(toastTitle(toast) + " | " + toastMessage(toast));
  }

  // Tiedosto › Tuo tilin vientitiedosto… › `provider`: the picker and the form read Finnish; with
  // all dates the export at `archive` is imported and the form read again once it has ended.
  // With `zones` the zone kinds are ticked too, and the question whether to take the export's
  // athlete settings reads Finnish before the athlete keeps their own.
  void importInFinnish(const QString& provider, const QString& archive, bool zones = false) {
    SCOPED_TRACE(provider.toStdString());
    const char* select = QFileInfo(archive).isDir() ? "historicalImportSelectFolder" : "historicalImportSelect";
    ASSERT_TRUE(app.withModals(
        [&] {
          EXPECT_TRUE(app.goByMenu({l10n::uiText(l10n::ShellText::menuFile),
                                    l10n::uiText(l10n::ShellText::menuImportAccountExport)}));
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
           // With its zones the Garmin export brings its nights, whose merge reports its progress.
           for (const TextKey kind : {IntegrationText::historyKindHrZones, IntegrationText::historyKindPowerZones,
                                      IntegrationText::historyKindSleep}) {
             if (!zones) break;
             auto* box = app.find<ui::VadavuvCheckbox>(uiText(kind), dialog);
             ASSERT_TRUE(box) << "the form offers no " << uiText(kind).toStdString();
             if (!box->value()) {
               ASSERT_TRUE(app.click(box));
             }
           }
           expectNoEnglish(dialog, QStringLiteral("tuontilomake lähde valittuna"));
           if (zones) {
             ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("historicalImportStart", dialog)); },
                                       [&](QWidget* asked) {
                                         app.settle();
                                         expectNoEnglish(asked, QStringLiteral("urheilija-asetusten kysymys"));
                                         ASSERT_TRUE(app.click(uiText(IntegrationText::historySettingsKeep), asked));
                                       }));
           } else {
             ASSERT_TRUE(app.click("historicalImportStart", dialog));
           }
           QWidget* close = app.find("historicalImportClose", dialog);
           ASSERT_TRUE(close);
           // What the progress line said while the import ran, each text once.
           QSet<QString> progressTexts;
           const auto noteProgress = [&] {
             if (QWidget* progress = app.find("historicalImportProgress", dialog); progress && JourneyDriver::isShown(progress))
               progressTexts.insert(visibleTextOf(progress));
           };
           ASSERT_TRUE(app.waitFor([&] {
             noteToasts();
             noteProgress();
             return close->isEnabled() && visibleTextOf(close) == uiText(CommonText::commonClose);
           })) << "the import did not end";
           for (const QString& said : progressTexts)
             EXPECT_TRUE(englishIn(said).isEmpty()) << "the progress read English: " << said.toStdString();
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
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  // The status lines each import shows while it runs, as the top bar and the form read them.
  QStringList statusLines;
  auto status = app.objects().syncStatus();
  ASSERT_TRUE(status);
  QObject::connect(status.get(), &integrations::SyncLoadingController::progressChanged, status.get(), [&] {
    for (const QString& name : {QStringLiteral("polar"), QStringLiteral("garmin")})
      if (const QString line = status->statusText(name); !line.isEmpty() && !statusLines.contains(line)) statusLines << line;
  });

  importInFinnish(QStringLiteral("Polar"), exports.polarZip);
  if (HasFatalFailure()) return;
  // The Garmin export with zones other than the athlete's.
  const QString wellness = exports.garminFolder + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/");
  writeZoneFile(wellness + QStringLiteral("1_heartRateZones.json"),
            R"([{"zone1Floor": 100, "zone2Floor": 120, "zone3Floor": 140, "zone4Floor": 160,
                 "zone5Floor": 175, "maxHeartRateUsed": 192}])");
  writeZoneFile(wellness + QStringLiteral("1_powerZones.json"),
            R"([{"sport": "CYCLING", "functionalThresholdPower": 251.0, "zone1Floor": 0.0, "zone2Floor": 138.0,
                 "zone3Floor": 188.0, "zone4Floor": 226.0, "zone5Floor": 263.0, "zone6Floor": 301.0,
                 "zone7Floor": 376.0}])");
  if (HasFatalFailure()) return;
  importInFinnish(QStringLiteral("Garmin Connect"), exports.garminFolder, true);
  if (HasFatalFailure()) return;

  EXPECT_FALSE(statusLines.isEmpty()) << "the imports showed no status";
  // The steps' own words, which the list of English words does not hold all of.
  const QStringList englishSteps{QStringLiteral("Starting sync"), QStringLiteral("Discovering files"),
                                 QStringLiteral("Extracting archive"), QStringLiteral("Processing files"),
                                 QStringLiteral("Merging data")};
  for (const QString& line : statusLines) {
    EXPECT_TRUE(englishIn(line).isEmpty()) << "the status \"" << line.toStdString() << "\" reads English";
    for (const QString& step : englishSteps)
      EXPECT_FALSE(line.startsWith(step)) << "the status \"" << line.toStdString() << "\" reads English";
    // Finnish sets a space between a number and its per cent sign.
    EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("\\d%"))))
        << "the status \"" << line.toStdString() << "\" writes its per cent the English way";
  }
  EXPECT_TRUE(std::any_of(statusLines.begin(), statusLines.end(),
                          [](const QString& line) { return line.startsWith(QStringLiteral("Yhdistetään unitietoja... ")); }))
      << statusLines.join(QStringLiteral(" | ")).toStdString();
  EXPECT_FALSE(toasts.isEmpty()) << "the imports showed no notice";
  for (const QString& toast : toasts)
    EXPECT_TRUE(englishIn(toast).isEmpty()) << "the notice \"" << toast.toStdString() << "\" reads English ("
                                            << englishIn(toast).join(QStringLiteral(", ")).toStdString() << ")";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountExportLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
