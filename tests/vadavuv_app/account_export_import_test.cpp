// File › Import Account Export… through the running shell: the menu item opens the dialog, which
// imports a Garmin export folder off the UI thread, shows files done / total and the report, and
// a second import finds everything stored already. Desktop and phone widths.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "data/table/sql_value.h"
#include "data/database/damage_reports.h"
#include "data/vadavuv_database.h"
#include "integrations/sync_loading_controller.h"
#include "navigation/menu_bar/macos_platform_menu_bar.h"
#include "vadavuv_app/account_export_import_dialog.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/vadavuv_app.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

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
  void TearDown() override {
    for (auto* d : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<AccountExportImportDialog*>(d)) delete dialog;
    }
    root.reset();
    QApplication::processEvents();
    db::resetReportedDamage();
  }
  AccountExportImportDialog* openFromMenu() {
    auto* bar = root->findChild<navigation::MacOSPlatformMenuBar*>();
    if (!bar) return nullptr;
    QAction* item = nullptr;
    for (QAction* top : bar->menuBar()->actions()) {
      if (top->text() != QStringLiteral("File")) continue;
      for (QAction* a : top->menu()->actions()) {
        if (a->text() == QStringLiteral("Import Account Export…")) item = a;
      }
    }
    if (!item) return nullptr;
    item->trigger();
    AccountExportImportDialog* found = nullptr;
    waitUntil([&] {
      for (auto* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<AccountExportImportDialog*>(w); d && d->isVisible()) found = d;
      }
      return found != nullptr;
    });
    return found;
  }
  QString importAndWait(AccountExportImportDialog* dialog, const QString& path) {
    dialog->setPath(path);
    dialog->findChild<QPushButton*>(QStringLiteral("exportImportStart"))->click();
    EXPECT_TRUE(dialog->isImporting());
    EXPECT_TRUE(waitUntil([&] { return !dialog->isImporting(); }, 60000));
    QApplication::processEvents();
    return dialog->findChild<QPlainTextEdit*>(QStringLiteral("exportImportReport"))->toPlainText();
  }

  StartupEnvironment env;
  std::unique_ptr<VadavuvApp> root;
};

TEST_P(AccountExportImportShellTest, TheMenuItemImportsAGarminExportAndASecondImportFindsItStored) {
  AccountExportImportDialog* dialog = openFromMenu();
  ASSERT_NE(dialog, nullptr) << "File › Import Account Export… opened no dialog";
  EXPECT_LE(dialog->minimumSizeHint().width(), 500) << "the dialog must fit a phone-wide window";
  if (GetParam() < 600) EXPECT_LE(dialog->width(), GetParam());
  EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("exportProvider"))->currentText(), QStringLiteral("Garmin"));

  const QString root = env.dir.filePath(QStringLiteral("garmin_export"));
  writeExportFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_sleepData.json"),
                  R"([{"calendarDate": "2024-05-01", "sleepStartTimestampGMT": "2024-04-30T21:00:00.0",
                       "sleepEndTimestampGMT": "2024-05-01T05:00:00.0", "deepSleepSeconds": 3600}])");
  writeExportFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Aggregator/UDSFile_1.json"),
                  R"([{"calendarDate": "2024-05-01", "totalSteps": 9000}, "not a record"])");
  writeExportFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/2_sleepData.json"), "[{broken");

  std::vector<QString> statuses;
  QObject::connect(dialog->job(), &integrations::history::ExportImportJob::progressed,
                   [&](const integrations::history::ExportImportProgress& p) {
                     if (p.total > 0) statuses.push_back(QStringLiteral("%1/%2 %3").arg(p.done).arg(p.total).arg(p.kind));
                   });
  auto status = ServiceRegistry::instance().find<integrations::SyncLoadingController>();
  bool sawSyncing = false;
  QObject::connect(status.get(), &integrations::SyncLoadingController::progressChanged,
                   [&] { sawSyncing = sawSyncing || status->isSyncing(); });
  const QString report = importAndWait(dialog, root);
  EXPECT_TRUE(report.startsWith(QStringLiteral("Import finished: 3 of 3 files."))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("sleepData: 1 imported, 0 already stored, 1 refused"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("2_sleepData.json"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("dailyActivity: 1 imported"))) << report.toStdString();
  EXPECT_FALSE(statuses.empty());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), QStringLiteral("3/3 dailyWellness")), statuses.end());
  EXPECT_TRUE(sawSyncing);
  EXPECT_FALSE(status->isSyncing());
  auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("exportImportProgress"));
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(bar->maximum(), 3);

  auto database = ServiceRegistry::instance().find<db::VadavuvDatabase>();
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
  const QString again = importAndWait(dialog, root);
  EXPECT_TRUE(again.contains(QStringLiteral("sleepData: 0 imported, 1 already stored"))) << again.toStdString();
  EXPECT_EQ(rows(), before);
}

TEST_P(AccountExportImportShellTest, AnExportThatCannotBeUsedShowsTheReasonAndEndsTheSync) {
  AccountExportImportDialog* dialog = openFromMenu();
  ASSERT_NE(dialog, nullptr);
  writeExportFile(env.dir.filePath(QStringLiteral("export.tar")), "x");
  const QString report = importAndWait(dialog, env.dir.filePath(QStringLiteral("export.tar")));
  EXPECT_TRUE(report.contains(QStringLiteral("Selected file is not a zip file"))) << report.toStdString();
  EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("exportImportStatus"))->text().startsWith(QStringLiteral("The import failed")));
  EXPECT_FALSE(ServiceRegistry::instance().find<integrations::SyncLoadingController>()->isSyncing());
}

TEST_P(AccountExportImportShellTest, APolarExportsNightsAreStoredOnceAndShownAsAlreadyStoredAfter) {
  AccountExportImportDialog* dialog = openFromMenu();
  ASSERT_NE(dialog, nullptr);
  auto* provider = dialog->findChild<QComboBox*>(QStringLiteral("exportProvider"));
  provider->setCurrentIndex(provider->findText(QStringLiteral("Polar")));
  const QString root = env.dir.filePath(QStringLiteral("polar_export"));
  writeExportFile(root + QStringLiteral("/2024/sleep_result_1.json"),
                  R"([{"night": "2024-05-01", "evaluation": {"sleepType": "SLEEP", "sleepSpan": "PT8H"},
                      "sleepResult": {"hypnogram": {"sleepStart": "2024-05-01T23:00:00", "sleepEnd": "2024-05-02T07:00:00",
                        "sleepStateChanges": [{"offsetFromStart": "PT0S", "state": "NONREM3"}]}}}])");
  writeExportFile(root + QStringLiteral("/2024/sleep_score_1.json"),
                  R"([{"night": "2024-05-01", "sleepScoreResult": {"sleepScore": 74}}])");
  const QString report = importAndWait(dialog, root);
  EXPECT_TRUE(report.contains(QStringLiteral("sleepResult: 1 imported, 0 already stored, 0 refused"))) << report.toStdString();
  auto database = ServiceRegistry::instance().find<db::VadavuvDatabase>();
  const auto rows = database->select(QStringLiteral("SELECT date, sleep_score FROM polar_sleeps"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(db::sqlValueToString(rows[0].value(u"sleep_score")), QStringLiteral("74"));
  const QString again = importAndWait(dialog, root);
  EXPECT_TRUE(again.contains(QStringLiteral("sleepResult: 0 imported, 1 already stored"))) << again.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AccountExportImportShellTest, ::testing::Values(1600, 500));

}  // namespace
}  // namespace vadavuv::app
