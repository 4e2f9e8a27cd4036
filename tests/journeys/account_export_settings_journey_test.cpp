// A Garmin account export with zone files never replaces the athlete's own settings behind
// their back: the import names the athlete's max heart rate and FTP beside the export's and asks;
// "Keep mine" leaves the settings file as it was, "Use the export's" writes the export's, and the
// report says which.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "account_export_steps.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"
#include "support/journey_driver.h"
#include "utils/json.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"

namespace vadavuv::test {
namespace {

class AccountExportSettingsJourney : public ::testing::TestWithParam<QSize> {};

void writeText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// The athlete settings file as it is on disk.
Json settingsFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Json();
  return Json::parse(file.readAll().toStdString(), nullptr, false);
}

// File › Import Account Export… › Garmin Connect, its zones ticked, the form's own dates, the
// folder; Start Import, the question answered by `answer`, Close at the end. The question's texts
// and the report.
::testing::AssertionResult importZones(JourneyDriver& app, const QString& folder, const QString& answer,
                                       QString& question, QString& report) {
  return app.withModals(
      [&] { EXPECT_TRUE(app.goByMenu({"File", "Import Account Export…"})); },
      {[&](QWidget* picker) { ASSERT_TRUE(app.click("Garmin Connect", picker)); },
       [&](QWidget* dialog) {
         for (const char* kind : {"Heart Rate Zones", "Power Zones"}) {
           auto* box = app.find<ui::VadavuvCheckbox>(kind, dialog);
           ASSERT_TRUE(box) << "the form offers no " << kind;
           if (!box->value()) {
             ASSERT_TRUE(app.click(box));
           }
           ASSERT_TRUE(box->value());
         }
         ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("historicalImportSelectFolder", dialog)); },
                                   [&](QWidget* files) { ASSERT_TRUE(app.chooseFile(files, folder)); }));
         ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Start Import", dialog)); },
                                   [&](QWidget* asked) {
                                     for (auto* label : asked->findChildren<QLabel*>())
                                       if (JourneyDriver::isShown(label)) question += label->text() + QLatin1Char('\n');
                                     ASSERT_TRUE(app.click(answer, asked));
                                   }));
         QWidget* close = app.find("historicalImportClose", dialog);
         ASSERT_TRUE(close);
         ASSERT_TRUE(app.waitFor([&] { return close->isEnabled() && visibleTextOf(close) == "Close"; }))
             << "the import did not end";
         if (QWidget* shown = app.find("historicalImportReport", dialog)) report = visibleTextOf(shown);
         ASSERT_TRUE(app.click(close));
       }});
}

TEST_P(AccountExportSettingsJourney, TheExportsZonesAreNamedAndAskedForBeforeTheyReplaceTheAthletes) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // An export of two years ago: nothing of it falls in the form's own year, its zones have no day.
  const int year = QDate::currentDate().year() - 2;
  const bench::GeneratedExports exports =
      writeExport(app, year, QDateTime(QDate(year, 3, 1), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch());
  const QString wellness = exports.garminFolder + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/");
  writeText(wellness + QStringLiteral("1_heartRateZones.json"),
            R"([{"zone1Floor": 100, "zone2Floor": 120, "zone3Floor": 140, "zone4Floor": 160,
                 "zone5Floor": 175, "maxHeartRateUsed": 192}])");
  writeText(wellness + QStringLiteral("1_powerZones.json"),
            R"([{"sport": "CYCLING", "functionalThresholdPower": 251.0, "zone1Floor": 0.0, "zone2Floor": 138.0,
                 "zone3Floor": 188.0, "zone4Floor": 226.0, "zone5Floor": 263.0, "zone6Floor": 301.0,
                 "zone7Floor": 376.0}])");
  if (HasFatalFailure()) return;

  // The athlete's own settings file: a max heart rate of 188 and an FTP of 270.
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  athlete::AthleteSettingsChanges own;
  own.maxHeartRate = 188;
  own.ftp = 270;
  onDisk.saveAthleteSettings(athlete::AthleteSettings::defaultSettings().copyWith(own));
  ASSERT_EQ(settingsFile(repository->filePath())["maxHeartRate"], 188);
  // What the application holds as the athlete's (under the test runner its store reads the defaults).
  const athlete::AthleteSettings held =
      app.objects().updateAthleteSettings()->currentSettings();
  const QString maxHr = QStringLiteral("Max Heart Rate %1 bpm → 192 bpm").arg(held.maxHeartRate);
  const QString ftp = QStringLiteral("FTP %1 W → 251 W").arg(held.ftp);

  QString question, report;
  ASSERT_TRUE(importZones(app, exports.garminFolder, QStringLiteral("Keep mine"), question, report));
  EXPECT_TRUE(question.contains(maxHr)) << question.toStdString();
  EXPECT_TRUE(question.contains(ftp)) << question.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("nothing is in the chosen range"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("Athlete settings kept"))) << report.toStdString();
  Json stored = settingsFile(repository->filePath());
  EXPECT_EQ(stored["maxHeartRate"], 188);
  EXPECT_EQ(stored["ftp"], 270);

  question.clear();
  ASSERT_TRUE(importZones(app, exports.garminFolder, QStringLiteral("Use the export's"), question, report));
  EXPECT_TRUE(question.contains(maxHr)) << question.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("Athlete settings changed: ") + maxHr)) << report.toStdString();
  EXPECT_TRUE(report.contains(ftp)) << report.toStdString();
  stored = settingsFile(repository->filePath());
  EXPECT_EQ(stored["maxHeartRate"], 192);
  EXPECT_EQ(stored["ftp"], 251);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountExportSettingsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
