// Zones from a Garmin export reach the athlete settings file through the real update use case: in
// the form the settings screen and the analyses read, reported as imported only when stored, and
// never lost to (or losing) a change made meanwhile on another thread.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <numeric>

#include "export_fixture.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/util/zone_calculator/zone_calculator.h"
#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations::garmin {
namespace {

namespace fitfix = training::testing;
using history::ExportImportReport;

// FTP 250 W for cycling, 300 W for running; floors in watts as Garmin writes them.
const char* kPowerZones = R"([
  {"sport": "RUNNING", "functionalThresholdPower": 300, "zone1Floor": 0, "zone2Floor": 150, "zone3Floor": 200,
   "zone4Floor": 250, "zone5Floor": 300, "zone6Floor": 350, "zone7Floor": 400},
  {"sport": "CYCLING", "functionalThresholdPower": 250, "zone1Floor": 0, "zone2Floor": 138, "zone3Floor": 188,
   "zone4Floor": 226, "zone5Floor": 263, "zone6Floor": 301, "zone7Floor": 376}])";
const char* kZoneImportHrZones = R"([{"zone1Floor": 100, "zone2Floor": 120, "zone3Floor": 140, "zone4Floor": 160,
                           "zone5Floor": 175, "maxHeartRateUsed": 190}])";

QByteArray rideFit(std::int64_t startMs, int watts) {
  fitfix::FitFixture fit;
  fit.fileId({{fitfix::fid::type, fitfix::i(4)}, {fitfix::fid::manufacturer, fitfix::i(1)},
              {fitfix::fid::product, fitfix::i(3113)}, {fitfix::fid::timeCreated, fitfix::i(startMs)}});
  for (int s = 0; s <= 60; s += 1)
    fit.record({{fitfix::rec::timestamp, fitfix::i(startMs + s * 1000)}, {fitfix::rec::power, fitfix::i(watts)}});
  fit.lap({{fitfix::lapf::startTime, fitfix::i(startMs)}, {fitfix::lapf::totalElapsedTime, fitfix::r(60)}});
  fit.session({{fitfix::ses::startTime, fitfix::i(startMs)}, {fitfix::ses::totalElapsedTime, fitfix::r(60)},
               {fitfix::ses::sport, fitfix::i(2)}});
  const auto bytes = fit.bytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

class GarminZoneImportTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    TrainingStorageTest::SetUp();
    settingsDir = dir_.filePath(QStringLiteral("app"));
    store = std::make_shared<athlete::FileAthleteSettingsRepository>(settingsDir);
    useCase = std::make_shared<athlete::UpdateAthleteSettingsUseCase>(store, store);
    options.limits.scratchParent = dir_.filePath(QStringLiteral("scratch"));
    QDir().mkpath(options.limits.scratchParent);
    services.database = db_.get();
    services.saveSessions = training::saveTrainingSessions(*db_, TrainingStorageTest::services());
    // As the application wires them.
    auto cases = useCase;
    services.updateHeartRateZones = [cases](const athlete::UpdateHeartRateZonesParams& p) {
      return cases->updateHeartRateZones(p).isSuccess();
    };
    services.updatePowerZones = [cases](const athlete::UpdatePowerZonesParams& p) {
      return cases->updatePowerZones(p).isSuccess();
    };
  }

  QString writeExport(bool withRide = false) {
    const QString root = dir_.filePath(QStringLiteral("export"));
    testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_heartRateZones.json"), kZoneImportHrZones);
    testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_powerZones.json"), kPowerZones);
    if (withRide) {
      testing::writeZip(root + QStringLiteral("/DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip"),
                        {{"u_2001.fit", rideFit(fitfix::utcMs("2024-05-01T06:00:00Z"), 201)}});
    }
    return root;
  }

  ExportImportReport run(const QString& root) {
    return GarminHistoryDataParseAndSave().parseAndSaveHistoryData(
        services,
        {GarminHistoryFileType::trainingSession, GarminHistoryFileType::heartRateZones, GarminHistoryFileType::powerZones},
        {}, false, root, options);
  }

  QString settingsDir;
  std::shared_ptr<athlete::FileAthleteSettingsRepository> store;
  std::shared_ptr<athlete::UpdateAthleteSettingsUseCase> useCase;
  GarminHistoryImportServices services;
  history::ExportImportOptions options;
};

TEST_F(GarminZoneImportTest, PowerZonesAreStoredAsPerCentOfFtpAndReadSoByTheFormAndTheZoneDurations) {
  const ExportImportReport report = run(writeExport(true));
  EXPECT_EQ(report.imported(QStringLiteral("powerZones")), 1);
  EXPECT_EQ(report.imported(QStringLiteral("heartRateZones")), 1);

  const athlete::AthleteSettings stored = store->loadAthleteSettings();
  EXPECT_EQ(stored.ftp, 250) << "cycling's FTP is the athlete's";
  // The export's seven zones, and after them the athlete's own Sweet Spot band, which it does not name.
  ASSERT_EQ(stored.powerZones.size(), 8u);
  EXPECT_EQ(stored.powerZones[7].name, QStringLiteral("SS Sweet Spot"));
  EXPECT_EQ(stored.powerZones[7].lowerBound, 84);
  EXPECT_EQ(stored.powerZones[7].upperBound, 97);
  // Each zone reaches up to the next one's floor; the last one ends above its floor.
  const double expected[7][2] = {{0, 55.2}, {55.2, 75.2}, {75.2, 90.4}, {90.4, 105.2}, {105.2, 120.4}, {120.4, 150.4}, {150.4, 200}};
  for (int z = 0; z < 7; ++z) {
    SCOPED_TRACE(z);
    EXPECT_NEAR(stored.powerZones[z].lowerBound, expected[z][0], 1e-9);
    EXPECT_NEAR(stored.powerZones[z].upperBound, expected[z][1], 1e-9);
    EXPECT_LT(stored.powerZones[z].lowerBound, stored.powerZones[z].upperBound);
  }
  EXPECT_EQ(stored.powerZones[3].name, QStringLiteral("Z4 Threshold"));
  // Another sport's watts keep their meaning under the one FTP: 250 W of running is 100 %.
  const auto& running = stored.sessionSpecificPowerZones.front();
  EXPECT_EQ(running.first, QStringLiteral("running"));
  EXPECT_NEAR(running.second[3].lowerBound, 100.0, 1e-9);

  // The settings screen's rows.
  athlete::AthleteSettingsController form(store);
  form.onInit();
  ASSERT_EQ(form.powerRows.size(), 8u);
  EXPECT_EQ(form.powerRows[3].lower, QStringLiteral("90.4"));
  EXPECT_EQ(form.powerRows[3].upper, QStringLiteral("105.2"));

  // A 201 W ride is 80.4 % of FTP: tempo, not recovery.
  const auto ride = training::getTrainingSessionById(*db_, TrainingStorageTest::services(), QStringLiteral("2001"))();
  ASSERT_TRUE(ride);
  const auto& power = ride->sessions.at(0).laps.at(0).powerSamples;
  ASSERT_FALSE(power.isEmpty());
  const auto seconds = training::powerZoneSeconds(power, training::zoneBoundsOf(stored.powerZones), double(stored.ftp));
  ASSERT_EQ(seconds.size(), 8u);
  EXPECT_EQ(seconds[0], 0);
  EXPECT_GT(seconds[2], 0);
  EXPECT_EQ(seconds[2], std::accumulate(seconds.begin(), seconds.end(), std::int64_t(0)));
}

// A settings file the update cannot read or write: the zones are refused, not counted, and what
// was stored stays as it was.
TEST_F(GarminZoneImportTest, AFailedZoneUpdateIsRefusedAndLeavesTheFileAlone) {
  struct Case {
    const char* name;
    std::function<void(const QString& folder, const QString& file)> spoil;
  };
  const std::vector<Case> cases = {
      {"damaged file", [](const QString& folder, const QString& file) {
         QDir().mkpath(folder);
         testing::writeFile(file, "{\"maxHeartRate\": ");
       }},
      {"a folder where the file should be", [](const QString&, const QString& file) { QDir().mkpath(file); }},
      {"a file where the folder should be", [](const QString& folder, const QString&) {
         QDir().mkpath(QFileInfo(folder).path());
         testing::writeFile(folder, "not a folder");
       }},
  };
  const QString root = writeExport();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(settingsDir).removeRecursively();
    c.spoil(store->folderPath(), store->filePath());
    const QFileInfo before(store->filePath());
    QByteArray bytesBefore;
    if (before.isFile()) {
      QFile f(store->filePath());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      bytesBefore = f.readAll();
    }

    const ExportImportReport report = run(root);
    for (const char* kind : {"heartRateZones", "powerZones"}) {
      const auto* k = report.find(QString::fromLatin1(kind));
      ASSERT_NE(k, nullptr) << kind;
      EXPECT_EQ(k->imported, 0) << kind;
      ASSERT_EQ(k->refused.size(), 1u) << kind;
      EXPECT_TRUE(k->refused[0].reason.startsWith(QStringLiteral("Failed to update"))) << k->refused[0].reason.toStdString();
    }
    if (before.isFile()) {
      QFile f(store->filePath());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), bytesBefore) << "kept byte for byte";
    }
  }
}

// Two stores over one file, changed from two threads at once: every change lands.
TEST_F(GarminZoneImportTest, ChangesFromTwoThreadsAndTwoStoresAreEachAppliedToWhatIsStored) {
  auto other = std::make_shared<athlete::FileAthleteSettingsRepository>(settingsDir);
  store->saveAthleteSettings(athlete::AthleteSettings::defaultSettings());
  constexpr int kEach = 60;
  std::atomic<bool> go{false};
  QThread* importThread = QThread::create([&] {
    while (!go) QThread::yieldCurrentThread();
    for (int k = 0; k < kEach; ++k)
      other->updateAthleteSettings([](const athlete::AthleteSettings& s) {
        athlete::AthleteSettings next = s;
        next.maxHeartRate += 1;
        return next;
      });
  });
  importThread->start();
  go = true;
  for (int k = 0; k < kEach; ++k)
    store->updateAthleteSettings([](const athlete::AthleteSettings& s) {
      athlete::AthleteSettings next = s;
      next.ftp += 1;
      return next;
    });
  ASSERT_TRUE(importThread->wait(60'000));
  delete importThread;
  const athlete::AthleteSettings stored = store->loadAthleteSettings();
  EXPECT_EQ(stored.maxHeartRate, 180 + kEach);
  EXPECT_EQ(stored.ftp, 250 + kEach);
}

// The form's save applies what it changed to what is stored then: the zones, FTP and maximum
// heart rate an import wrote after the form was opened stay; the field typed wins.
TEST_F(GarminZoneImportTest, TheFormsSaveKeepsWhatAnImportStoredAfterTheFormOpened) {
  athlete::AthleteSettingsController form(store);
  form.onInit();
  run(writeExport());
  const athlete::AthleteSettings imported = store->loadAthleteSettings();
  ASSERT_EQ(imported.maxHeartRate, 190);
  form.weightText = QStringLiteral("64.5");
  form.saveSettings();
  const athlete::AthleteSettings stored = store->loadAthleteSettings();
  EXPECT_DOUBLE_EQ(stored.weightKg, 64.5);
  ASSERT_EQ(stored.sessionSpecificPowerZones.size(), 2u);
  EXPECT_EQ(stored.sessionSpecificPowerZones.back().first, QStringLiteral("cycling"));
  EXPECT_EQ(stored.maxHeartRate, 190);
  EXPECT_EQ(stored.ftp, 250);
  EXPECT_EQ(stored.heartRateZones, imported.heartRateZones);
  EXPECT_EQ(stored.powerZones, imported.powerZones);

  // A field the form changed is the form's, whatever was stored meanwhile.
  form.ftpText = QStringLiteral("262");
  run(writeExport());
  form.saveSettings();
  EXPECT_EQ(store->loadAthleteSettings().ftp, 262);
}

}  // namespace
}  // namespace vadavuv::integrations::garmin
