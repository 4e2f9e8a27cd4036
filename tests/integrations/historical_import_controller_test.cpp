// The Garmin and Polar account-export import dialogs' state: the source choice, the form's
// validity, the kinds handed to the run, the progress texts, the summaries and toasts, Cancel.
#include "integrations/screens/historical_import_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "core/metric_availability.h"
#include "core/queryable_metrics_provider.h"
#include "integrations/screens/historical_import_dialog.h"
#include "integrations/screens/integration_info_controller.h"
#include "integrations/sync_loading_controller.h"
#include "platform/settings_preferences_store.h"
#include "support/event_driving.h"
#include "support/toast_reading.h"
#include "utils/thread_scheduling.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::integrations {
namespace {

using garmin::GarminHistoryFileType;
using history::ExportImportReport;
using polar::PolarHistoryFileType;

class HistoricalImportControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services->now = [] { return QDateTime(QDate(2024, 5, 1), QTime(12, 0)); };
    services->syncStatus = status;
    services->makeHistoryImportRun = [this](const HistoryImportRequest& request) -> history::ExportImportJob::Run {
      requests.push_back(request);
      const ExportImportReport answer = report;
      const bool hold = holdRun;
      return [answer, hold](const std::atomic<bool>& cancel, const history::ExportImportProgressCallback& progress) {
        progress({0.5, QStringLiteral("Processing files... 29%"), 2, 4, QStringLiteral("trainingSession")});
        if (hold) {
          while (!cancel.load()) std::this_thread::yield();
          ExportImportReport cancelled = answer;
          cancelled.cancelled = true;
          cancelled.filesDone = 2;
          cancelled.filesTotal = 4;
          return cancelled;
        }
        return answer;
      };
    };
    host.resize(900, 700);
    host.show();
    ui::VadavuvToaster::install(&host);
  }
  HistoricalImportController& make(HistoryImportProvider provider) {
    if (provider == HistoryImportProvider::garmin) {
      controller = std::make_unique<HistoricalImportController>(provider, GarminIntegration(), services);
    } else {
      controller = std::make_unique<HistoricalImportController>(provider, PolarIntegration(), services);
    }
    return *controller;
  }
  // Starts an import of the chosen kinds and serves events until it ends and its end's toast
  // (which comes a frame later) shows.
  void runImport(HistoricalImportController& c) {
    c.selectedPath.set(QStringLiteral("/exports/export.zip"));
    c.importHistoricalData(&host);
    const QPointer<QWidget> started = shownNotice();
    ASSERT_TRUE(test::pumpUntil([&] { return !c.state.isImporting(); }));
    ASSERT_TRUE(test::pumpUntil([&] { return shownNotice() && shownNotice() != started.data(); }));
  }
  // The notice on the host as the user reads it; the notice itself, to tell one from the next.
  std::optional<test::ShownToast> toast() { return test::shownToast(&host); }
  QWidget* shownNotice() { return noticeOn(&host); }
  static QWidget* noticeOn(const QWidget* window) {
    const auto shown = test::shownToast(window);
    return shown ? shown->widget.data() : nullptr;
  }

  std::shared_ptr<IntegrationScreenServices> services = std::make_shared<IntegrationScreenServices>();
  std::shared_ptr<SyncLoadingController> status = std::make_shared<SyncLoadingController>(
      std::make_shared<platform::InMemoryPreferencesStore>(), [] { return QDateTime(QDate(2024, 5, 1), QTime(12, 0)); });
  std::vector<HistoryImportRequest> requests;
  ExportImportReport report;
  bool holdRun = false;
  QWidget host;
  std::unique_ptr<HistoricalImportController> controller;
};

TEST_F(HistoricalImportControllerTest, AZipIsAskedForFirstThenAFolderAndCancellingBothKeepsTheChoice) {
  HistoricalImportController& c = make(HistoryImportProvider::garmin);
  std::vector<QString> zipAnswers{QStringLiteral("/a/export.zip"), QString(), QString()};
  std::vector<QString> folderAnswers{QStringLiteral("/a/folder"), QString()};
  int zipAsks = 0, folderAsks = 0;
  services->pickExportZip = [&](QWidget*) { return zipAnswers[static_cast<std::size_t>(zipAsks++)]; };
  services->pickExportFolder = [&](QWidget*) { return folderAnswers[static_cast<std::size_t>(folderAsks++)]; };
  c.selectHistoryDataSource(nullptr);
  EXPECT_EQ(c.selectedPath(), QStringLiteral("/a/export.zip"));
  EXPECT_EQ(c.sourceKind(), QStringLiteral("zip"));
  EXPECT_EQ(folderAsks, 0);
  c.selectHistoryDataSource(nullptr);  // the zip picker cancelled: the folder picker
  EXPECT_EQ(c.selectedPath(), QStringLiteral("/a/folder"));
  EXPECT_EQ(c.sourceKind(), QStringLiteral("folder"));
  c.selectHistoryDataSource(nullptr);  // both cancelled
  EXPECT_EQ(zipAsks, 3);
  EXPECT_EQ(folderAsks, 2);
  EXPECT_EQ(c.selectedPath(), QStringLiteral("/a/folder"));
  EXPECT_EQ(c.sourceKind(), QStringLiteral("folder"));
}

TEST_F(HistoricalImportControllerTest, TheFormNeedsAPathARangeThatMovesForwardAndADataType) {
  HistoricalImportController& c = make(HistoryImportProvider::garmin);
  // The range: 365 days before the controller's creation to its creation.
  EXPECT_EQ(c.dateRange().end, QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
  EXPECT_EQ(c.dateRange().start.secsTo(c.dateRange().end), 31'536'000);
  EXPECT_FALSE(c.isFormValid());
  c.selectedPath.set(QStringLiteral("/x.zip"));
  EXPECT_TRUE(c.isFormValid());
  const QDateTime t(QDate(2024, 1, 1), QTime(0, 0));
  c.dateRange.set(DateTimeRange{t, t});
  EXPECT_FALSE(c.isFormValid()) << "a range whose start equals its end";
  c.importAllDates.set(true);
  EXPECT_TRUE(c.isFormValid());
  c.option(0).set(false);
  EXPECT_FALSE(c.isFormValid()) << "no data type";
  c.option(3).set(true);
  EXPECT_TRUE(c.isFormValid());
}

TEST_F(HistoricalImportControllerTest, TheChoicesGiveTheRunsKindsInOrder) {
  HistoricalImportController& garmin = make(HistoryImportProvider::garmin);
  ASSERT_EQ(garmin.options().size(), 5u);
  EXPECT_EQ(garmin.options()[0].label(), QStringLiteral("Training Session Data (.fit files)"));
  garmin.option(0).set(false);
  garmin.option(1).set(true);
  EXPECT_EQ(garmin.request().garminKinds,
            (std::vector<GarminHistoryFileType>{GarminHistoryFileType::dailyWellness, GarminHistoryFileType::dailyActivity}));
  for (std::size_t i = 0; i < 5; ++i) garmin.option(i).set(true);
  EXPECT_EQ(garmin.request().garminKinds,
            (std::vector<GarminHistoryFileType>{GarminHistoryFileType::trainingSession, GarminHistoryFileType::dailyWellness,
                                                GarminHistoryFileType::dailyActivity, GarminHistoryFileType::heartRateZones,
                                                GarminHistoryFileType::powerZones, GarminHistoryFileType::sleepData}));

  // Polar: sleep alone also takes in the 24/7 heart rate the nights are completed from.
  HistoricalImportController& polar = make(HistoryImportProvider::polar);
  ASSERT_EQ(polar.options().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(polar.option(i)()) << i;
  for (std::size_t i = 0; i < 3; ++i) polar.option(i).set(false);
  polar.importAllDates.set(true);
  runImport(polar);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].polarKinds, (std::vector<PolarHistoryFileType>{PolarHistoryFileType::sleepResult,
                                                                         PolarHistoryFileType::sleepScore,
                                                                         PolarHistoryFileType::hr247}));
  EXPECT_FALSE(requests[0].startDate.has_value());
  EXPECT_FALSE(requests[0].endDate.has_value());
  polar.importAllDates.set(false);
  runImport(polar);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].startDate, polar.dateRange().start);
  EXPECT_EQ(requests[1].endDate, polar.dateRange().end);
}

TEST_F(HistoricalImportControllerTest, ProgressWithoutATextIsNamedByItsPhase) {
  HistoricalImportController& c = make(HistoryImportProvider::garmin);
  c.onProgress(0.15, std::nullopt);
  EXPECT_EQ(c.state.importStatusText(), QStringLiteral("Extracting files... 50%"));
  EXPECT_EQ(status->statusText(QStringLiteral("garmin")), QStringLiteral("Extracting files... 50%"));
  c.onProgress(0.65, std::nullopt);
  EXPECT_EQ(c.state.importStatusText(), QStringLiteral("Processing files... 50%"));
  c.onProgress(1.0, std::nullopt);
  EXPECT_EQ(c.state.importStatusText(), QStringLiteral("Finalizing import..."));
  c.onProgress(0.4, QStringLiteral("Merging data..."));
  EXPECT_EQ(c.state.importStatusText(), QStringLiteral("Merging data..."));
  EXPECT_DOUBLE_EQ(c.state.importProgress(), 0.4);
}

// The form's wrapped texts keep their height for a width between changes: a new text, a new
// width or a new font is measured again, as a plain wrapped label measures it.
TEST_F(HistoricalImportControllerTest, TheFormsTextsAreMeasuredAgainWhenTheyChange) {
  HistoricalImportController& c = make(HistoryImportProvider::garmin);
  HistoricalImportForm form(c, false, &host);
  auto* files = form.findChild<QLabel*>(QStringLiteral("historicalImportFiles"));
  ASSERT_NE(files, nullptr);
  const auto plainHeight = [&](int width) {
    QLabel plain(files->text());
    plain.setWordWrap(true);
    plain.setFont(files->font());
    return plain.heightForWidth(width);
  };
  const QString longText = QStringLiteral("3 / 10 · Training Session Data, Daily Activity Data, Sleep Data and more");
  for (const QString& text : {QStringLiteral("3 / 10 · Sleep Data"), longText, QStringLiteral("4 / 10 · Sleep Data")}) {
    c.state.importFilesText.set(text);
    ASSERT_EQ(files->text(), text);
    for (int width : {120, 400, 120}) EXPECT_EQ(files->heightForWidth(width), plainHeight(width)) << text.toStdString() << width;
  }
  c.state.importFilesText.set(longText);
  const int before = files->heightForWidth(120);
  QFont bigger = files->font();
  bigger.setPixelSize(bigger.pixelSize() > 0 ? bigger.pixelSize() * 2 : 24);
  files->setFont(bigger);
  EXPECT_GT(files->heightForWidth(120), before);
  EXPECT_EQ(files->heightForWidth(120), plainHeight(120));
}

// A run's report: per kind how many records were imported and how many found stored.
ExportImportReport reportOf(std::initializer_list<std::tuple<const char*, int, int>> kinds) {
  ExportImportReport out;
  for (const auto& [name, imported, stored] : kinds) {
    history::KindReport& k = out.kind(QString::fromLatin1(name));
    k.imported = imported;
    k.alreadyStored = stored;
  }
  return out;
}

// The headline says what was stored, once per record: records found stored already are not
// news, and a kind the user did not choose (Polar's heart rate taken in for the nights) is not
// counted.
TEST_F(HistoricalImportControllerTest, TheHeadlineCountsTheImportedRecordsOfEachKindOnce) {
  struct Case {
    const char* what;
    HistoryImportProvider provider;
    ExportImportReport report;
    bool heartRateChosen;
    const char* headline;
  };
  const std::vector<Case> cases = {
      {"garmin parts in order", HistoryImportProvider::garmin,
       reportOf({{"sleepData", 4, 0}, {"trainingSession", 3, 1}, {"dailyActivity", 5, 0}, {"heartRateZones", 1, 0}}),
       false, "Imported 3 training sessions, Imported 5 daily activity records, Updated heart rate zones, Imported 4 sleep records"},
      {"one daily summary merged into one day", HistoryImportProvider::garmin, reportOf({{"dailyActivity", 1, 0}}), false,
       "Imported 1 daily activity records"},
      {"a garmin re-import", HistoryImportProvider::garmin,
       reportOf({{"trainingSession", 0, 12}, {"sleepData", 0, 54}, {"dailyActivity", 0, 61}}), false, ""},
      {"polar nights alone", HistoryImportProvider::polar, reportOf({{"sleepResult", 4, 0}}), true, "4 sleep records"},
      {"polar parts in order", HistoryImportProvider::polar,
       reportOf({{"hr247", 5, 0}, {"activity", 3, 0}, {"trainingSession", 2, 0}}), true,
       "Imported 2 training sessions, 3 activity records, 5 heart rate records"},
      {"polar heart rate only for the nights", HistoryImportProvider::polar,
       reportOf({{"sleepResult", 2, 0}, {"hr247", 9, 0}}), false, "2 sleep records"},
      {"a polar re-import", HistoryImportProvider::polar,
       reportOf({{"activity", 0, 365}, {"hr247", 0, 365}, {"nightlyRecovery", 0, 3}}), true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(historicalImportHeadline(c.provider, c.report, c.heartRateChosen), QString::fromLatin1(c.headline))
        << c.what;
  }
}

TEST_F(HistoricalImportControllerTest, AFinishedImportToastsItsHeadlineAndSaysWhenNothingWasNew) {
  HistoricalImportController& c = make(HistoryImportProvider::garmin);
  report = reportOf({{"trainingSession", 3, 0}});
  runImport(c);
  EXPECT_EQ(c.state.importStatusText(), QStringLiteral("Imported 3 training sessions"));
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, QStringLiteral("Import Complete"));
  EXPECT_EQ(toast()->message, c.state.importStatusText());
  EXPECT_EQ(toast()->border, ui::snackbarBorderColor(ui::SnackbarType::success));
  EXPECT_FALSE(status->isSyncing());
  EXPECT_TRUE(status->getLastSyncTimestamp(GarminIntegration()).has_value());
  EXPECT_EQ(c.state.importFilesText(), QStringLiteral("2 / 4 · Training Session Data"));

  for (HistoryImportProvider provider : {HistoryImportProvider::garmin, HistoryImportProvider::polar}) {
    HistoricalImportController& again = make(provider);
    report = reportOf({{"trainingSession", 0, 3}});
    runImport(again);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QStringLiteral("Import completed with no new data found"));
    EXPECT_EQ(toast()->border, ui::snackbarBorderColor(ui::SnackbarType::info));
    EXPECT_EQ(again.state.importStatusText(), QStringLiteral("Import completed with no new data found"));
    EXPECT_FALSE(status->isSyncing());
  }
}

// The dialog's report names each chosen kind as the dialog does, with one line of counts even
// when all of it was stored already (a re-import), and never an internal key.
TEST_F(HistoricalImportControllerTest, TheReportListsEveryChosenKindByItsDisplayName) {
  HistoricalImportController& polar = make(HistoryImportProvider::polar);
  report = reportOf({{"trainingSession", 0, 2}, {"sleepResult", 0, 54}});
  report.filesDone = report.filesTotal = 4;
  runImport(polar);
  const QString text = polar.state.importReport();
  EXPECT_TRUE(text.contains(QStringLiteral("Training Session Data: 0 imported, 2 already stored, 0 refused"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Sleep Data: 0 imported, 54 already stored, 0 refused"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Activity Data: 0 imported, 0 already stored, 0 refused"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("24/7 Heart Rate Data: 0 imported"))) << text.toStdString();
  for (const char* key : {"trainingSession", "sleepResult", "hr247", "activity:"}) {
    EXPECT_FALSE(text.contains(QString::fromLatin1(key))) << key << "\n" << text.toStdString();
  }

  HistoricalImportController& garmin = make(HistoryImportProvider::garmin);
  garmin.option(1).set(true);
  garmin.option(4).set(true);
  report = reportOf({{"dailyActivity", 1, 0}});
  runImport(garmin);
  const QString garminText = garmin.state.importReport();
  EXPECT_TRUE(garminText.contains(QStringLiteral("Daily Activity Data: 1 imported, 0 already stored, 0 refused")));
  EXPECT_TRUE(garminText.contains(QStringLiteral("Training Session Data: 0 imported")));
  EXPECT_TRUE(garminText.contains(QStringLiteral("Sleep Data: 0 imported")));
  EXPECT_FALSE(garminText.contains(QStringLiteral("Heart Rate Zones"))) << "not chosen";
  EXPECT_EQ(garminText.count(QStringLiteral("Daily Activity Data")), 1);
  EXPECT_TRUE(garminText.contains(QStringLiteral("Daily Wellness: 0 imported"))) << "asked for with the days";
}

// A Polar export's sleep scores complete the nights they score and are counted with them: the
// report has no line of its own for them, which would read "0 imported" beside nights that show
// their scores.
TEST_F(HistoricalImportControllerTest, PolarSleepScoresAreCountedWithTheirNights) {
  HistoricalImportController& polar = make(HistoryImportProvider::polar);
  for (std::size_t i = 0; i < 3; ++i) polar.option(i).set(false);
  report = reportOf({{"sleepResult", 12, 0}, {"hr247", 30, 0}});
  report.filesDone = report.filesTotal = 3;
  runImport(polar);
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_NE(std::find(requests[0].polarKinds.begin(), requests[0].polarKinds.end(), PolarHistoryFileType::sleepScore),
            requests[0].polarKinds.end()) << "the scores are still read";
  const QString text = polar.state.importReport();
  EXPECT_TRUE(text.contains(QStringLiteral("Sleep Data: 12 imported, 0 already stored, 0 refused"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Sleep Scores"))) << text.toStdString();
}

// Files refused for lack of memory are said in words, and the import is not announced as complete.
// The end's toast comes a turn after the end, on the toaster the end would have shown it on: the
// widget the import was started from may be gone by then (the toast still shows), and so may that
// toaster's window (the toast goes with it, as the window's closing would have taken it, and
// shows nowhere else).
TEST_F(HistoricalImportControllerTest, TheEndsToastComesAfterTheEndOnTheToasterOfTheEnd) {
  for (const bool windowGoes : {false, true}) {
    SCOPED_TRACE(windowGoes ? "the context's window goes at the end" : "the context goes at the end");
    HistoricalImportController& c = make(HistoryImportProvider::garmin);
    report = reportOf({{"trainingSession", 3, 0}});
    auto* other = new QWidget;
    other->resize(400, 300);
    other->show();
    ui::VadavuvToaster::install(other);
    auto* context = new QWidget(windowGoes ? other : &host);
    c.selectedPath.set(QStringLiteral("/exports/export.zip"));
    c.importHistoricalData(context);
    const QPointer<QWidget> started = shownNotice();
    QPointer<QWidget> atTheEnd;
    bool ended = false;
    QObject::connect(&c, &HistoricalImportController::importEnded, [&] {
      ended = true;
      atTheEnd = windowGoes ? noticeOn(other) : shownNotice();
      if (windowGoes) delete other;
      else delete context;
    });
    ASSERT_TRUE(test::pumpUntil([&] { return ended; }));
    if (!windowGoes) {
      EXPECT_EQ(atTheEnd.data(), started.data()) << "the end's toast was made in the turn that ended the import";
      ASSERT_TRUE(test::pumpUntil([&] { return shownNotice() && shownNotice() != started.data(); }));
      EXPECT_EQ(toast()->title, QStringLiteral("Import Complete"));
      EXPECT_EQ(toast()->message, QStringLiteral("Imported 3 training sessions"));
      EXPECT_EQ(shownNotice()->window(), &host);
      delete other;
    } else {
      const QPointer<QWidget> before = shownNotice();
      // Timers run in the order they are due: once this one has run, the toast's would have.
      bool later = false;
      QTimer::singleShot(100, &host, [&] { later = true; });
      ASSERT_TRUE(test::pumpUntil([&] { return later; }));
      EXPECT_EQ(shownNotice(), before.data()) << "the toast of a window that went showed on another";
    }
  }
}

TEST_F(HistoricalImportControllerTest, AnImportThatRanOutOfMemoryForSomeFilesSaysSoAndIsNotComplete) {
  HistoricalImportController& c = make(HistoryImportProvider::garmin);
  report = reportOf({{"trainingSession", 16, 0}});
  report.filesDone = report.filesTotal = 20;
  for (int i = 0; i < 4; ++i) {
    report.kind(QStringLiteral("trainingSession"))
        .refused.push_back({QStringLiteral("u_%1.fit").arg(i), history::exceptionText(std::make_exception_ptr(std::bad_alloc()))});
  }
  runImport(c);
  const QString text = c.state.importReport();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Import finished: 20 of 20 files. 4 could not be imported: there was not "
                                             "enough memory. Close other programs and import again to add them.")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("u_0.fit: there was not enough memory to read and store it"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("bad_alloc"))) << text.toStdString();
  EXPECT_EQ(c.state.importStatusText(),
            QStringLiteral("Imported 16 training sessions. 4 could not be imported: there was not enough memory"));
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, QStringLiteral("Import Incomplete"));
  EXPECT_EQ(toast()->border, ui::snackbarBorderColor(ui::SnackbarType::error));
  EXPECT_FALSE(status->isSyncing());
}

// Has data once the import has stored it.
class SwitchedProbe : public core::AvailabilityProbe {
 public:
  bool passes(const core::TableCheck&) override { return stored; }
  bool stored = false;
};

// The metric pickers offer what the import brought in: the catalogue's availability is found
// out again when an import ends, also when it was known before.
TEST_F(HistoricalImportControllerTest, AnEndedImportFindsOutAgainWhichMetricsHaveData) {
  auto probe = std::make_shared<SwitchedProbe>();
  auto metrics = std::make_shared<core::QueryableMetricsProvider>(probe);
  services->metrics = metrics;
  metrics->initialize();
  ASSERT_TRUE(metrics->isLoaded());
  ASSERT_TRUE(metrics->availableMetrics().size() < metrics->allMetrics().size());
  HistoricalImportController& c = make(HistoryImportProvider::polar);
  probe->stored = true;
  report = reportOf({{"sleepResult", 4, 0}});
  runImport(c);
  EXPECT_TRUE(metrics->isLoaded());
  EXPECT_EQ(metrics->availableMetrics().size(), metrics->allMetrics().size());
}

// Has data once the import has stored it, and notes the threads it was asked on.
class ThreadNotingProbe : public core::AvailabilityProbe {
 public:
  bool passes(const core::TableCheck&) override {
    std::lock_guard lock(mutex);
    askedOn.push_back(std::this_thread::get_id());
    return stored.load();
  }
  std::atomic<bool> stored{false};
  std::mutex mutex;
  std::vector<std::thread::id> askedOn;
};

// The probing queries after an import wait on the stores the import has just filled: they run on
// the import's thread after its last save, and the window only takes their answer in. An import
// cancelled part way also finds out what it stored.
TEST_F(HistoricalImportControllerTest, TheCatalogueIsProbedOnTheImportsThreadNotTheWindows) {
  for (const bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "completed");
    auto probe = std::make_shared<ThreadNotingProbe>();
    auto metrics = std::make_shared<core::QueryableMetricsProvider>(probe);
    services->metrics = metrics;
    metrics->initialize();
    ASSERT_LT(metrics->availableMetrics().size(), metrics->allMetrics().size());
    probe->askedOn.clear();
    std::vector<bool> loadingSeen;
    QObject::connect(metrics.get(), &core::QueryableMetricsProvider::loadingChanged,
                     [&](bool loading) { loadingSeen.push_back(loading); });
    holdRun = cancelled;
    HistoricalImportController& c = make(HistoryImportProvider::polar);
    probe->stored = true;
    report = reportOf({{"sleepResult", 4, 0}});
    c.selectedPath.set(QStringLiteral("/exports/export.zip"));
    c.importHistoricalData(&host);
    if (cancelled) c.cancelImport();
    ASSERT_TRUE(test::pumpUntil([&] { return !c.state.isImporting(); }));
    EXPECT_TRUE(metrics->isLoaded());
    EXPECT_EQ(metrics->availableMetrics().size(), metrics->allMetrics().size());
    EXPECT_EQ(loadingSeen, (std::vector<bool>{true, false})) << "the pickers are told once";
    ASSERT_FALSE(probe->askedOn.empty());
    for (const auto id : probe->askedOn) EXPECT_NE(id, std::this_thread::get_id()) << "probed on the window's thread";
  }
}

TEST_F(HistoricalImportControllerTest, StartingWithoutAPathOrADataTypeOnlyShowsAnError) {
  HistoricalImportController& c = make(HistoryImportProvider::garmin);
  c.importHistoricalData(&host);
  EXPECT_EQ(c.importError(), HistoryImportError::noFileSelected);
  EXPECT_EQ(toast()->title, QStringLiteral("Error"));
  EXPECT_EQ(toast()->message, QStringLiteral("Please select a Garmin Connect export zip file or folder"));
  c.selectedPath.set(QStringLiteral("/x.zip"));
  c.option(0).set(false);
  c.importHistoricalData(&host);
  EXPECT_EQ(toast()->message, QStringLiteral("Please select at least one data type to import"));
  EXPECT_FALSE(c.state.isImporting());
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(status->isSyncing());
  // Opening the dialog again clears the error.
  c.prepareForDialog();
  EXPECT_FALSE(c.importError().has_value());
}

TEST_F(HistoricalImportControllerTest, AFailedRunSaysWhyFinishesTheSyncAndStoresNoSyncTime) {
  HistoricalImportController& c = make(HistoryImportProvider::polar);
  services->makeHistoryImportRun = [](const HistoryImportRequest&) -> history::ExportImportJob::Run {
    return [](const std::atomic<bool>&, const history::ExportImportProgressCallback&) -> ExportImportReport {
      throw history::ExportImportError(QStringLiteral("Selected file is not a zip file"));
    };
  };
  runImport(c);
  EXPECT_EQ(c.state.importStatusText(), QStringLiteral("Import failed: Selected file is not a zip file"));
  EXPECT_EQ(toast()->title, QStringLiteral("Import Failed"));
  EXPECT_EQ(toast()->message, QStringLiteral("Error importing data: Selected file is not a zip file"));
  EXPECT_FALSE(status->isSyncing());
  EXPECT_FALSE(status->getLastSyncTimestamp(PolarIntegration()).has_value());
}

TEST_F(HistoricalImportControllerTest, CancelStopsTheRunAndReportsHowFarItCame) {
  HistoricalImportController& c = make(HistoryImportProvider::garmin);
  holdRun = true;
  c.selectedPath.set(QStringLiteral("/x.zip"));
  c.importHistoricalData(&host);
  EXPECT_TRUE(c.state.isImporting());
  EXPECT_TRUE(status->isSyncing());
  ASSERT_TRUE(test::pumpUntil([&] { return !c.state.importFilesText().isEmpty(); }));
  EXPECT_EQ(c.state.importFilesText(), QStringLiteral("2 / 4 · Training Session Data"));
  c.cancelImport();
  ASSERT_TRUE(test::pumpUntil([&] { return !c.state.isImporting(); }));
  EXPECT_EQ(c.state.importStatusText(), QStringLiteral("Cancelled after 2 of 4 files"));
  EXPECT_TRUE(c.state.importReport().startsWith(QStringLiteral("Cancelled after 2 of 4 files.")));
  EXPECT_FALSE(status->isSyncing());
  EXPECT_FALSE(status->getLastSyncTimestamp(GarminIntegration()).has_value());
}

// Reports that come while the window is busy reach it as the newest of each kind, then the end:
// a busy moment is followed by one redraw of the dialog, not by one per file, and each kind's
// last count still shows. Reports the window takes in as they come all reach it, in order.
TEST(ExportImportJobTest, ReportsTheWindowHasNotTakenInAreFoldedIntoTheNewestOfTheirKind) {
  history::ExportImportJob job;
  QStringList seen;
  bool finished = false;
  QObject::connect(&job, &history::ExportImportJob::progressed, [&](const history::ExportImportProgress& p) {
    EXPECT_FALSE(finished) << "a report after the end";
    seen << QStringLiteral("%1 %2").arg(p.kind).arg(p.done);
  });
  QObject::connect(&job, &history::ExportImportJob::finished, [&] { finished = true; });
  std::atomic<int> taken{0};
  const auto report = [](const history::ExportImportProgressCallback& progress, const char* kind, int done) {
    progress({done / 1000.0, QString(), done, 1000, QString::fromLatin1(kind)});
  };
  ASSERT_TRUE(job.start([&](const std::atomic<bool>&, const history::ExportImportProgressCallback& progress) {
    // Taken in one by one: each waits until the window has shown the one before.
    for (int done = 1; done <= 3; ++done) {
      report(progress, "trainingSession", done);
      while (taken.load() < done) std::this_thread::yield();
    }
    // Then a burst the window is too busy for.
    for (int done = 4; done <= 1000; ++done) report(progress, "trainingSession", done);
    for (int done = 1; done <= 50; ++done) report(progress, "sleepResult", done);
    report(progress, "trainingSession", 1000);
    return ExportImportReport{};
  }));
  ASSERT_TRUE(test::pumpUntil([&] {
    taken = static_cast<int>(seen.size());
    return taken.load() >= 3;
  }));
  while (history::ExportImportJob::anyRunning()) std::this_thread::yield();  // the window is busy meanwhile
  ASSERT_TRUE(test::pumpUntil([&] { return finished; }));
  EXPECT_EQ(seen, (QStringList{"trainingSession 1", "trainingSession 2", "trainingSession 3", "trainingSession 1000",
                               "sleepResult 50", "trainingSession 1000"}));
}

#if defined(__linux__)
// The run and the parse workers it starts give way to the window's thread.
// The window takes reports in at most once per frame interval: within it they wait (folded into
// the newest of their kind) and the ones still waiting when the run ends come before the end.
TEST(ExportImportJobTest, ReportsWithinAFrameWaitForItAndAllComeBeforeTheEnd) {
  for (const bool fails : {false, true}) {
    history::ExportImportJob job;
    job.setFrameInterval(3'600'000);  // no frame ends within the test: only the end takes them in
    QStringList seen;
    bool ended = false;
    QObject::connect(&job, &history::ExportImportJob::progressed, [&](const history::ExportImportProgress& p) {
      EXPECT_FALSE(ended) << "a report after the end";
      seen << QStringLiteral("%1 %2").arg(p.kind).arg(p.done);
    });
    QObject::connect(&job, &history::ExportImportJob::finished, [&] { ended = true; });
    QObject::connect(&job, &history::ExportImportJob::failed, [&] { ended = true; });
    std::atomic<int> taken{0};
    ASSERT_TRUE(job.start([&](const std::atomic<bool>&, const history::ExportImportProgressCallback& progress) {
      progress({0.1, QString(), 1, 10, QStringLiteral("trainingSession")});
      while (taken.load() < 1) std::this_thread::yield();
      for (int done = 2; done <= 5; ++done) progress({done / 10.0, QString(), done, 10, QStringLiteral("trainingSession")});
      progress({0.6, QString(), 1, 4, QStringLiteral("sleepResult")});
      if (fails) throw std::runtime_error("the archive ended early");
      return ExportImportReport{};
    }));
    // The first report of a quiet moment is taken in at once.
    ASSERT_TRUE(test::pumpUntil([&] {
      taken = static_cast<int>(seen.size());
      return taken.load() >= 1;
    }));
    ASSERT_TRUE(test::pumpUntil([&] { return ended; }));
    EXPECT_EQ(seen, (QStringList{"trainingSession 1", "trainingSession 5", "sleepResult 1"})) << fails;
  }
}

TEST(ExportImportJobTest, TheRunAndItsWorkersRunBesideTheWindowWithLongerSlices) {
  auto niceOfThisThread = [] { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))); };
  const int window = niceOfThisThread();
  const int windowPolicy = ::sched_getscheduler(0);
  const std::uint64_t windowSlice = currentThreadSliceRequestNs();
  std::atomic<int> run{-100}, worker{-100}, runPolicy{-1}, workerPolicy{-1};
  std::atomic<std::uint64_t> runSlice{1}, workerSlice{1};
  history::ExportImportJob job;
  bool finished = false;
  QObject::connect(&job, &history::ExportImportJob::finished, [&] { finished = true; });
  ASSERT_TRUE(job.start([&](const std::atomic<bool>&, const history::ExportImportProgressCallback&) {
    run = niceOfThisThread();
    runPolicy = ::sched_getscheduler(0);
    runSlice = currentThreadSliceRequestNs();
    std::thread([&] {
      worker = niceOfThisThread();
      workerPolicy = ::sched_getscheduler(0);
      workerSlice = currentThreadSliceRequestNs();
    }).join();
    return ExportImportReport{};
  }));
  ASSERT_TRUE(test::pumpUntil([&] { return finished; }));
  EXPECT_EQ(run.load(), std::min(window + history::kExportImportNiceIncrement, 19));
  EXPECT_EQ(worker.load(), run.load());
  // Where the kernel gives a thread slices of its own the import runs as normal work with slices
  // of 1 ms (woken beside busy work it runs soon, and the window's are shorter still); elsewhere
  // as batch work.
  bool kernelGivesSlices = false;
  std::thread([&] { kernelGivesSlices = preferShortTimeSlices(); }).join();
  if (kernelGivesSlices) {
    EXPECT_EQ(runPolicy.load(), SCHED_OTHER);
    EXPECT_EQ(runSlice.load(), history::kExportImportTimeSliceNs);
    EXPECT_GT(runSlice.load(), kShortTimeSliceNs);
  } else {
    EXPECT_EQ(runPolicy.load(), SCHED_BATCH);
  }
  EXPECT_EQ(workerPolicy.load(), runPolicy.load());
  EXPECT_EQ(workerSlice.load(), runSlice.load());
  EXPECT_EQ(niceOfThisThread(), window);
  EXPECT_EQ(::sched_getscheduler(0), windowPolicy);
  EXPECT_EQ(currentThreadSliceRequestNs(), windowSlice);
  // Each nice step is a factor of 1.25 in the kernel's share: beside one busy thread of normal
  // priority, a thread of the import keeps at least a third of a processor (at the lowest it kept
  // 1.5 %, and a busy machine stalled the import without end).
  const double share = 1.0 / (1.0 + std::pow(1.25, history::kExportImportNiceIncrement));
  EXPECT_GE(share, 1.0 / 3.0);
}
#endif

}  // namespace
}  // namespace vadavuv::integrations
