// File › Import Account Export… through the running shell: the menu item asks for the provider and
// opens its import dialog, which imports an export folder off the UI thread, shows files done /
// total and the report, and a second import finds everything stored already. Desktop and phone
// widths.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>

#include <future>

#include "data/table/sql_value.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/components/zone_graph/session_zones_section.h"
#include "features/training/screens/components/zone_graph/zone_graphs.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/training_wiring.h"
#include "integrations/export_fixture.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "data/database/damage_reports.h"
#include "data/vadavuv_database.h"
#include "integrations/screens/historical_import_dialog.h"
#include "integrations/screens/integration_info_controller.h"
#include "integrations/sync_loading_controller.h"
#include "navigation/menu_bar/macos_platform_menu_bar.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "support/toast_reading.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;
using integrations::HistoricalImportController;
using integrations::HistoricalImportForm;

void writeExportFile(const QString& path, const char* text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

class AccountExportImportShellTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The real start-up: the stores, the sync status and the menu bar as the user gets them.
    root = std::make_unique<VadavuvApp>();
    root->resize(GetParam(), 900);
    root->show();
    root->start();
    ASSERT_TRUE(waitUntil([&] { return root->isInitialized(); }, 20000));
    QApplication::processEvents();
  }
  // How the question about the export's athlete settings is answered, and what it said.
  int settingsAnswer = 1;
  QString settingsQuestion;

  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    root.reset();
    QApplication::processEvents();
    db::resetReportedDamage();
  }
  HistoricalImportController& controllerOf(int provider) {
    if (provider == 0) return appServices().integrations.garmin->import;
    return appServices().integrations.polar->import;
  }
  // File › Import Account Export…, the provider picked (0 Garmin Connect, 1 Polar), then `inDialog`
  // with the open form; the dialog is closed after it. False when a step is missing.
  bool openFromMenu(int provider, const std::function<void(HistoricalImportForm&, ui::VadavuvDialog&)>& inDialog) {
    auto* bar = root->findChild<navigation::MacOSPlatformMenuBar*>();
    if (!bar) return false;
    QAction* item = nullptr;
    for (QAction* top : bar->findChild<QMenuBar*>()->actions()) {
      if (top->text() != QStringLiteral("File")) continue;
      for (QAction* a : top->menu()->actions()) {
        if (a->text() == QStringLiteral("Import Account Export…")) item = a;
      }
    }
    if (!item) return false;
    bool picked = false, shown = false, closed = false;
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
      auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog);
      if (!kit) return;
      auto* form = dialog->findChild<HistoricalImportForm*>();
      const auto rows = dialog->findChildren<QWidget*>(QStringLiteral("pickerRow"));
      if (!form && rows.isEmpty() && kit->actionButtons().size() == 2) {
        // The question about the export's athlete settings: 0 keeps the athlete's, 1 takes the export's.
        settingsQuestion.clear();
        for (auto* label : kit->findChildren<QLabel*>()) settingsQuestion += label->text() + QLatin1Char('\n');
        kit->chooseAction(settingsAnswer);
        return;
      }
      if (!form) {
        picked = rows.size() == 2;
        kit->pick(provider);
        return;
      }
      shown = true;
      QApplication::processEvents();
      inDialog(*form, *kit);
      form->close();
      closed = true;
    });
    item->trigger();  // the menu's action runs on the next turn of the event loop
    const bool ended = waitUntil([&] { return closed; }, 120000);
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    return ended && picked && shown;
  }
  // The Garmin form with only its two zone kinds and every date ticked, `root` imported.
  bool importZonesOnly(HistoricalImportController& controller, const QString& root, QString& report) {
    return openFromMenu(0, [&](HistoricalImportForm& dialog, ui::VadavuvDialog&) {
      tick(dialog, 0);  // no training sessions
      tick(dialog, 2);
      tick(dialog, 3);
      dialog.findChild<ui::VadavuvCheckbox*>(QStringLiteral("historicalImportAllDates"))->toggle();
      report = importAndWait(dialog, controller, root);
    });
  }
  // Picks `path` through its source button (Select Folder for a folder), presses Start Import and waits for the end; the report shown.
  QString importAndWait(HistoricalImportForm& form, HistoricalImportController& controller, const QString& path) {
    auto services = appServices().integrations.screens;
    const bool folder = QFileInfo(path).isDir();
    services->pickExportZip = [path, folder](QWidget*) { return folder ? QString() : path; };
    services->pickExportFolder = [path, folder](QWidget*) { return folder ? path : QString(); };
    form.findChild<ui::VadavuvOutlinedButton*>(folder ? QStringLiteral("historicalImportSelectFolder")
                                                      : QStringLiteral("historicalImportSelect"))->click();
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("historicalImportPath"))->text(), path);
    auto* start = form.findChild<ui::VadavuvButton*>(QStringLiteral("historicalImportStart"));
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(start->isEnabled());
    start->click();
    const auto shownToast = [&form]() -> QWidget* {
      const auto toast = test::shownToast(&form);
      return toast ? toast->widget.data() : nullptr;
    };
    const QPointer<QWidget> started = shownToast();
    EXPECT_TRUE(controller.state.isImporting());
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("historicalImportClose"))->isEnabled()) << "reads Importing...";
    EXPECT_TRUE(waitUntil([&] { return !controller.state.isImporting(); }, 60000));
    // The end's toast comes a frame after the end.
    EXPECT_TRUE(waitUntil([&] { return shownToast() && shownToast() != started.data(); }, 5000));
    QApplication::processEvents();
    EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("historicalImportClose"))->isEnabled());
    // Once the import has moved the progress, Start Import stays hidden until the dialog is reopened.
    EXPECT_EQ(start->isVisible(), controller.state.importProgress() == 0.0);
    return form.findChild<QPlainTextEdit*>(QStringLiteral("historicalImportReport"))->toPlainText();
  }
  void tick(HistoricalImportForm& form, int option) {
    form.findChild<ui::VadavuvCheckbox*>(QStringLiteral("historicalImportOption%1").arg(option))->toggle();
  }

  StartupEnvironment env;
  std::unique_ptr<VadavuvApp> root;
};

TEST_P(AccountExportImportShellTest, TheMenuItemImportsAGarminExportAndASecondImportFindsItStored) {
  const QString root = env.dir.filePath(QStringLiteral("garmin_export"));
  writeExportFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_sleepData.json"),
                  R"([{"calendarDate": "2024-05-01", "sleepStartTimestampGMT": "2024-04-30T21:00:00.0",
                       "sleepEndTimestampGMT": "2024-05-01T05:00:00.0", "deepSleepSeconds": 3600}])");
  writeExportFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Aggregator/UDSFile_1.json"),
                  R"([{"calendarDate": "2024-05-01", "totalSteps": 9000}, "not a record"])");
  writeExportFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/2_sleepData.json"), "[{broken");

  HistoricalImportController& controller = controllerOf(0);
  std::vector<QString> statuses;
  QObject::connect(controller.job(), &integrations::history::ExportImportJob::progressed,
                   [&](const integrations::history::ExportImportProgress& p) {
                     if (p.total > 0) statuses.push_back(QStringLiteral("%1/%2 %3").arg(p.done).arg(p.total).arg(p.kind));
                   });
  auto status = appServices().integrations.status;
  bool sawSyncing = false;
  QObject::connect(status.get(), &integrations::SyncLoadingController::progressChanged,
                   [&] { sawSyncing = sawSyncing || status->isSyncing(); });
  QString report, filesText, statusText, toastTitle, toastMessage;
  bool toastOnTheDialog = false;
  ui::VadavuvDialogForm form = ui::VadavuvDialogForm::desktopAlert;
  int panelWidth = 0;
  ASSERT_TRUE(openFromMenu(0, [&](HistoricalImportForm& dialog, ui::VadavuvDialog& kit) {
    form = kit.form();
    panelWidth = kit.panel()->width();
    tick(dialog, 1);  // Daily Activity Data
    tick(dialog, 4);  // Sleep Data
    // The data is of 2024, before the default range of the last year.
    dialog.findChild<ui::VadavuvCheckbox*>(QStringLiteral("historicalImportAllDates"))->toggle();
    report = importAndWait(dialog, controller, root);
    filesText = dialog.findChild<QLabel*>(QStringLiteral("historicalImportFiles"))->text();
    statusText = controller.state.importStatusText();
    // The notices show while the dialog is open, on the dialog the user is looking at.
    if (const auto toast = test::shownToast(&dialog)) {
      toastTitle = toast->title;
      toastMessage = toast->message;
      toastOnTheDialog = toast->widget->window() == dialog.window() && toast->widget->isVisible();
    }
  })) << "File › Import Account Export… opened no Garmin import dialog";
  EXPECT_EQ(toastTitle, QStringLiteral("Import Complete"));
  EXPECT_EQ(toastMessage, QStringLiteral("Imported 1 daily activity records, Imported 1 sleep records"));
  EXPECT_TRUE(toastOnTheDialog);
  if (GetParam() < 600) {
    EXPECT_EQ(form, ui::VadavuvDialogForm::phoneDialog);
    EXPECT_LE(panelWidth, GetParam());
  } else {
    EXPECT_EQ(form, ui::VadavuvDialogForm::desktopStyled);
    EXPECT_LE(panelWidth, 500);
  }
  EXPECT_TRUE(report.startsWith(QStringLiteral("Import finished: 3 of 3 files."))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("Sleep Data: 1 imported, 0 already stored, 1 refused"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("2_sleepData.json"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("Daily Activity Data: 1 imported"))) << report.toStdString();
  // One day from its daily summary and its monitoring file is one record, as the report says.
  EXPECT_EQ(statusText, QStringLiteral("Imported 1 daily activity records, Imported 1 sleep records"));
  EXPECT_FALSE(statuses.empty());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), QStringLiteral("3/3 dailyWellness")), statuses.end());
  EXPECT_TRUE(sawSyncing);
  EXPECT_FALSE(status->isSyncing());
  EXPECT_EQ(filesText, QStringLiteral("3 / 3 files"));
  EXPECT_GE(controller.state.importProgress(), 1.0);

  auto database = appServices().database;
  auto rows = [&] {
    QStringList out;
    for (const char* sql : {"SELECT * FROM garmin_sleeps", "SELECT * FROM garmin_daily_activity_entities"}) {
      for (const auto& row : database->select(QString::fromLatin1(sql))) {
        QStringList cells;
        for (const auto& v : row.values()) cells << db::sqlValueToString(v);
        out << cells.join(QLatin1Char('|'));
      }
    }
    return out;
  };
  const QStringList before = rows();
  ASSERT_EQ(before.size(), 2);
  // Reopened: a fresh form offers Start Import again, with the choices kept.
  QString again;
  ASSERT_TRUE(openFromMenu(0, [&](HistoricalImportForm& dialog, ui::VadavuvDialog&) {
    EXPECT_TRUE(dialog.findChild<ui::VadavuvCheckbox*>(QStringLiteral("historicalImportOption4"))->value());
    auto* allDates = dialog.findChild<ui::VadavuvCheckbox*>(QStringLiteral("historicalImportAllDates"));
    if (!allDates->value()) allDates->toggle();
    again = importAndWait(dialog, controller, root);
  }));
  EXPECT_TRUE(again.contains(QStringLiteral("Sleep Data: 0 imported, 1 already stored"))) << again.toStdString();
  EXPECT_TRUE(again.contains(QStringLiteral("Daily Activity Data: 0 imported, 1 already stored"))) << again.toStdString();
  EXPECT_EQ(controller.state.importStatusText(), QStringLiteral("Import completed with no new data found"));
  EXPECT_EQ(rows(), before);
}

TEST_P(AccountExportImportShellTest, AnExportThatCannotBeUsedShowsTheReasonAndEndsTheSync) {
  writeExportFile(env.dir.filePath(QStringLiteral("export.tar")), "x");
  HistoricalImportController& controller = controllerOf(0);
  QString report;
  ASSERT_TRUE(openFromMenu(0, [&](HistoricalImportForm& dialog, ui::VadavuvDialog&) {
    report = importAndWait(dialog, controller, env.dir.filePath(QStringLiteral("export.tar")));
  }));
  EXPECT_TRUE(report.contains(QStringLiteral("Selected file is not a zip file"))) << report.toStdString();
  EXPECT_TRUE(controller.state.importStatusText().startsWith(QStringLiteral("Import failed: ")));
  EXPECT_FALSE(appServices().integrations.status->isSyncing());
}

TEST_P(AccountExportImportShellTest, APolarExportsNightsAreStoredOnceAndShownAsAlreadyStoredAfter) {
  const QString root = env.dir.filePath(QStringLiteral("polar_export"));
  writeExportFile(root + QStringLiteral("/2024/sleep_result_1.json"),
                  R"([{"night": "2024-05-01", "evaluation": {"sleepType": "SLEEP", "sleepSpan": "PT8H"},
                      "sleepResult": {"hypnogram": {"sleepStart": "2024-05-01T23:00:00", "sleepEnd": "2024-05-02T07:00:00",
                        "sleepStateChanges": [{"offsetFromStart": "PT0S", "state": "NONREM3"}]}}}])");
  writeExportFile(root + QStringLiteral("/2024/sleep_score_1.json"),
                  R"([{"night": "2024-05-01", "sleepScoreResult": {"sleepScore": 74}}])");
  HistoricalImportController& controller = controllerOf(1);
  QString report;
  ASSERT_TRUE(openFromMenu(1, [&](HistoricalImportForm& dialog, ui::VadavuvDialog&) {
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("historicalImportTitle"))->text(),
              QStringLiteral("Import Historical Polar Data"));
    // The nights are of 2024, before the default range of the last year.
    dialog.findChild<ui::VadavuvCheckbox*>(QStringLiteral("historicalImportAllDates"))->toggle();
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("historicalImportRange"))->isVisible());
    report = importAndWait(dialog, controller, root);
  }));
  EXPECT_TRUE(report.contains(QStringLiteral("Sleep Data: 1 imported, 0 already stored, 0 refused"))) << report.toStdString();
  auto database = appServices().database;
  const auto rows = database->select(QStringLiteral("SELECT date, sleep_score FROM polar_sleeps"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(db::sqlValueToString(rows[0].value(u"sleep_score")), QStringLiteral("74"));
  QString again;
  ASSERT_TRUE(openFromMenu(1, [&](HistoricalImportForm& dialog, ui::VadavuvDialog&) {
    again = importAndWait(dialog, controller, root);
  }));
  EXPECT_TRUE(again.contains(QStringLiteral("Sleep Data: 0 imported, 1 already stored"))) << again.toStdString();
}

// Counts the queued calls delivered to one object (the dialog's panel placements).
class QueuedCallCounter : public QObject {
 public:
  int calls = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MetaCall) ++calls;
    return false;
  }
};

TEST_P(AccountExportImportShellTest, ABurstOfProgressPlacesTheDialogOnceAndTheLongSummaryShowsWhole) {
  // A run that, once let go, reports 300 files at once, as a fast import does between two turns
  // of the UI thread's loop, then waits to be let go again.
  std::promise<void> go, reported, release;
  std::shared_future<void> started = go.get_future().share(), released = release.get_future().share();
  auto services = appServices().integrations.screens;
  services->makeHistoryImportRun = [&reported, started, released](const integrations::HistoryImportRequest&) {
    return [&reported, started, released](const std::atomic<bool>&,
                                          const integrations::history::ExportImportProgressCallback& progress) {
      started.wait();
      for (int i = 1; i <= 300; ++i) {
        progress({0.3 + 0.7 * i / 300.0, QString(), i, 300, QStringLiteral("trainingSession")});
      }
      reported.set_value();
      released.wait();
      integrations::history::ExportImportReport report;
      report.filesDone = report.filesTotal = 300;
      report.kind(QStringLiteral("trainingSession")).imported = 200;
      report.kind(QStringLiteral("sleepData")).imported = 1095;
      return report;
    };
  };
  HistoricalImportController& controller = controllerOf(0);
  int placements = -1;
  QString filesText, shownStatus;
  bool statusFits = false;
  ASSERT_TRUE(openFromMenu(0, [&](HistoricalImportForm& dialog, ui::VadavuvDialog& kit) {
    services->pickExportZip = [](QWidget*) { return QStringLiteral("/exports/garmin.zip"); };
    dialog.findChild<ui::VadavuvOutlinedButton*>(QStringLiteral("historicalImportSelect"))->click();
    dialog.findChild<ui::VadavuvButton*>(QStringLiteral("historicalImportStart"))->click();
    QApplication::processEvents();  // the start's own placement
    QueuedCallCounter counter;
    kit.installEventFilter(&counter);
    go.set_value();
    reported.get_future().wait();
    // The 300 reports are delivered now, and the placement they queue after them.
    QApplication::processEvents();
    QApplication::processEvents();
    placements = counter.calls;
    kit.removeEventFilter(&counter);
    filesText = dialog.findChild<QLabel*>(QStringLiteral("historicalImportFiles"))->text();
    release.set_value();
    EXPECT_TRUE(waitUntil([&] { return !controller.state.isImporting(); }, 20000));
    QApplication::processEvents();
    QApplication::processEvents();
    // The summary is the progress's label; all of it within the panel, wrapped when narrow.
    for (QLabel* label : dialog.findChild<QWidget*>(QStringLiteral("historicalImportProgress"))->findChildren<QLabel*>()) {
      if (label->text() != controller.state.importStatusText()) continue;
      shownStatus = label->text();
      const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, shownStatus);
      statusFits = needed.width() <= label->width() && needed.height() <= label->height() &&
                   label->mapTo(&dialog, QPoint(label->width(), 0)).x() <= dialog.width();
    }
  }));
  EXPECT_EQ(placements, 1);
  EXPECT_EQ(filesText, QStringLiteral("300 / 300 · Training Session Data"));
  EXPECT_EQ(shownStatus, QStringLiteral("Imported 200 training sessions, Imported 1095 sleep records"));
  EXPECT_TRUE(statusFits);
}

// Garmin zones through the menu's import: the power zones land as per cent of FTP, so the
// Settings form shows them so, and a 201 W ride of an FTP of 250 W counts as tempo (Z3), not
// recovery. With a settings file that cannot be written, the zones are refused and not announced.
QByteArray zoneRideFit(std::int64_t startMs, int watts) {
  namespace f = training::testing;
  f::FitFixture fit;
  fit.fileId({{f::fid::type, f::i(4)}, {f::fid::manufacturer, f::i(1)}, {f::fid::product, f::i(3113)},
              {f::fid::timeCreated, f::i(startMs)}});
  for (int s = 0; s <= 60; ++s) fit.record({{f::rec::timestamp, f::i(startMs + s * 1000)}, {f::rec::power, f::i(watts)}});
  fit.lap({{f::lapf::startTime, f::i(startMs)}, {f::lapf::totalElapsedTime, f::r(60)}});
  fit.session({{f::ses::startTime, f::i(startMs)}, {f::ses::totalElapsedTime, f::r(60)}, {f::ses::sport, f::i(2)}});
  const auto bytes = fit.bytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QString writeZoneExport(const QString& root) {
  writeExportFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_heartRateZones.json"),
                  R"([{"zone1Floor": 100, "zone2Floor": 120, "zone3Floor": 140, "zone4Floor": 160,
                       "zone5Floor": 175, "maxHeartRateUsed": 190}])");
  writeExportFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_powerZones.json"),
                  R"([{"sport": "CYCLING", "functionalThresholdPower": 250, "zone1Floor": 0, "zone2Floor": 138,
                       "zone3Floor": 188, "zone4Floor": 226, "zone5Floor": 263, "zone6Floor": 301, "zone7Floor": 376}])");
  integrations::testing::writeZip(
      root + QStringLiteral("/DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip"),
      {{"u_2001.fit", zoneRideFit(training::testing::utcMs("2024-05-01T06:00:00Z"), 201)}});
  return root;
}

TEST_P(AccountExportImportShellTest, GarminPowerZonesReachTheSettingsFormAndTheRidesZonesAsPerCentOfFtp) {
  const QString root = writeZoneExport(env.dir.filePath(QStringLiteral("garmin_zones")));
  HistoricalImportController& controller = controllerOf(0);
  QString report;
  ASSERT_TRUE(openFromMenu(0, [&](HistoricalImportForm& dialog, ui::VadavuvDialog&) {
    tick(dialog, 2);  // Heart Rate Zones
    tick(dialog, 3);  // Power Zones
    dialog.findChild<ui::VadavuvCheckbox*>(QStringLiteral("historicalImportAllDates"))->toggle();
    report = importAndWait(dialog, controller, root);
  }));
  EXPECT_EQ(controller.state.importStatusText(),
            QStringLiteral("Imported 1 training sessions, Updated heart rate zones, Updated power zones"))
      << report.toStdString();

  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app::appServices().settings.athleteSettingsRepository);
  ASSERT_TRUE(repository);
  auto onDisk = std::make_shared<athlete::FileAthleteSettingsRepository>(repository->settingsDirectory());
  const auto stored = onDisk->loadStoredAthleteSettings();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->ftp, 250);
  // The export's seven zones, then the athlete's own Sweet Spot band, which the export leaves.
  ASSERT_EQ(stored->powerZones.size(), 8u);
  EXPECT_EQ(stored->powerZones[7].name, QStringLiteral("SS Sweet Spot"));
  for (std::size_t z = 0; z < 7; ++z) {
    EXPECT_LT(stored->powerZones[z].lowerBound, stored->powerZones[z].upperBound) << z;
    if (z > 0) {
      EXPECT_DOUBLE_EQ(stored->powerZones[z].lowerBound, stored->powerZones[z - 1].upperBound) << z;
    }
  }
  EXPECT_EQ(training::PowerZoneGraph::label(stored->powerZones[3]), QStringLiteral("Z4 Threshold (90-105%)"));

  // The Settings form reads the zones as it shows every zone: per cent.
  athlete::AthleteSettingsView form(std::make_shared<athlete::AthleteSettingsController>(onDisk));
  form.resize(GetParam(), 900);
  form.show();
  QApplication::processEvents();
  QStringList texts;
  for (auto* field : form.findChildren<ui::OutlinedTextFieldBase*>()) texts << field->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("90.4")) && texts.contains(QStringLiteral("105.2"))) << texts.join(' ').toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("226"))) << "watts shown as per cent";

  // The ride's power in the athlete's zones, as the details page counts it.
  auto database = appServices().database;
  const auto ride = training::getTrainingSessionById(*database, training::trainingServicesFrom(appServices()),
                                                     QStringLiteral("2001"))();
  ASSERT_TRUE(ride);
  ASSERT_TRUE(training::SessionZonesSection::hasPowerZoneData(*ride));
  const auto figures = training::SessionZonesSection::zoneFigures(*ride, *stored);
  EXPECT_EQ(figures.power.value(QStringLiteral("Z1 Active Recovery")).value_or(Duration(0)).count(), 0);
  EXPECT_GT(figures.power.value(QStringLiteral("Z3 Tempo")).value_or(Duration(0)).count(), 0);
}

TEST_P(AccountExportImportShellTest, ZonesThatCannotBeStoredAreRefusedNotAnnounced) {
  const QString root = writeZoneExport(env.dir.filePath(QStringLiteral("garmin_zones")));
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app::appServices().settings.athleteSettingsRepository);
  ASSERT_TRUE(repository);
  // A settings file that cannot be written (a folder stands in its place).
  ASSERT_TRUE(QDir().mkpath(repository->filePath()));
  HistoricalImportController& controller = controllerOf(0);
  QString report;
  ASSERT_TRUE(importZonesOnly(controller, root, report));
  EXPECT_FALSE(controller.state.importStatusText().contains(QStringLiteral("Updated"))) << controller.state.importStatusText().toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("The export's athlete settings could not be stored"))) << report.toStdString();
  EXPECT_TRUE(QFileInfo(repository->filePath()).isDir());
}

// The athlete's own max heart rate and FTP are not replaced behind their back: the question names
// both values of each, "Keep mine" leaves the settings file as it was, and the report says so.
TEST_P(AccountExportImportShellTest, KeepingTheAthletesOwnSettingsLeavesThemAsTheyWere) {
  const QString root = writeZoneExport(env.dir.filePath(QStringLiteral("garmin_zones")));
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app::appServices().settings.athleteSettingsRepository);
  ASSERT_TRUE(repository);
  auto onDisk = std::make_shared<athlete::FileAthleteSettingsRepository>(repository->settingsDirectory());
  athlete::AthleteSettingsChanges own;
  own.maxHeartRate = 188;
  own.ftp = 270;
  onDisk->saveAthleteSettings(athlete::AthleteSettings::defaultSettings().copyWith(own));
  // What the application reads as the athlete's (the test runner's store reads the defaults).
  const athlete::AthleteSettings held =
      app::appServices().settings.athleteForms.updateAthleteSettings->currentSettings();
  settingsAnswer = 0;
  HistoricalImportController& controller = controllerOf(0);
  QString report;
  ASSERT_TRUE(importZonesOnly(controller, root, report));
  EXPECT_TRUE(settingsQuestion.contains(QStringLiteral("Max Heart Rate %1 bpm → 190 bpm").arg(held.maxHeartRate)))
      << settingsQuestion.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("Athlete settings kept"))) << report.toStdString();
  EXPECT_FALSE(controller.state.importStatusText().contains(QStringLiteral("Updated"))) << controller.state.importStatusText().toStdString();
  const auto stored = onDisk->loadStoredAthleteSettings();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->maxHeartRate, 188);
  EXPECT_EQ(stored->ftp, 270);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountExportImportShellTest, ::testing::Values(1600, 500));

}  // namespace
}  // namespace vadavuv::app
