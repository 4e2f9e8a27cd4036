/*
 * Starts the application on a folder whose SQLite and DuckDB files are both damaged, and checks
 * what is left on disk after each answer to its dialogs. The fixture writes the damaged files with
 * their companions and remembers their bytes, and a hook on opening dialogs then clicks the chosen
 * button and records the dialog's text. Starting fresh has to move the old files aside unchanged
 * and go on with new databases; quitting has to leave them in place and open nothing. The hook
 * must be set before the window starts, because the dialogs appear during start-up.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "support/damaged_files.h"
#include "vadavuv_app/damaged_database_dialog.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;
using test::Damage;

// Both databases of the application folder damaged, then the real start-up of the main window
// offscreen, with the user answering its dialogs.
class DamagedDatabaseStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appDir = QDir(env.dir.path()).filePath("beta-vadavuv");
    ASSERT_TRUE(QDir().mkpath(appDir));
    sqlite = QDir(appDir).filePath("beta-vadavuv.sqlite");
    test::writeSqliteDatabase(sqlite);
    // A valid database is written first and then damaged in place, so start-up meets an existing
    // file it cannot read rather than a missing one.
    test::damageFile(sqlite, Damage::garbage);
    test::writeFileBytes(sqlite + "-wal", "the damaged file's log");
    test::writeFileBytes(sqlite + "-shm", "the damaged file's index");
    duck = QDir(appDir).filePath("beta-vadavuv-duckdb.duckdb");
    test::writeDuckDBDatabase(duck);
    test::damageFile(duck, Damage::scrambledSecondBlock);
    test::writeFileBytes(duck + ".wal", "the damaged log");
    // The bytes are taken after the damage, so later comparisons prove that the damaged content
    // itself was kept.
    sqliteBytes = test::fileBytes(sqlite);
    duckBytes = test::fileBytes(duck);
  }
  // The hook outlives a single test and captures this fixture, so leaving it set would let a later
  // dialog call into a destroyed object.
  void TearDown() override { ui::VadavuvDialog::setOpenHookForTesting(nullptr); }

  // Answers every start-up dialog with the button `label`, keeping what each one said.
  void answerWith(const QString& label) {
    ui::VadavuvDialog::setOpenHookForTesting([this, label](QDialog* dialog) {
      QStringList texts;
      for (const QLabel* text : dialog->findChildren<QLabel*>()) texts << text->text();
      shown << texts.join('\n');
      for (QAbstractButton* button : qobject_cast<ui::VadavuvDialog*>(dialog)->actionButtons()) {
        if (button->text() == label) return button->click();
      }
      // Reached when no button carries the label; rejecting the dialog closes it, so the test
      // reports the failure instead of leaving the dialog unanswered.
      ADD_FAILURE() << "no button " << label.toStdString();
      dialog->reject();
    });
  }

  // The pattern also matches companions, since their suffix follows the dated name, as in
  // "x.damaged-1.sqlite-wal".
  QStringList asideFiles() const {
    return QDir(appDir).entryList({"*.damaged-*"}, QDir::Files, QDir::Name);
  }

  StartupEnvironment env;
  QString appDir, sqlite, duck;
  QByteArray sqliteBytes, duckBytes;
  QStringList shown;
};

TEST_F(DamagedDatabaseStartupTest, StartingFreshKeepsTheDamagedFilesAsideUnderDatedNames) {
  answerWith(DamagedDatabaseDialogPrompt::startFreshText());
  VadavuvApp root;
  root.resize(900, 820);
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }, 20000));

  // Each dialog named its file in plain words and where it would be kept.
  ASSERT_EQ(shown.size(), 2);
  const QStringList aside = asideFiles();
  // Three SQLite files (database, -wal, -shm) and two DuckDB files (database, .wal) make five.
  ASSERT_EQ(aside.size(), 5) << aside.join(", ").toStdString();
  // The closing anchor keeps the -wal and -shm companions out, and value(0) gives an empty string
  // when nothing matches, which the assertion below catches.
  const QString sqliteAside = aside.filter(QRegularExpression(R"(^beta-vadavuv\.damaged-[0-9-]+\.sqlite$)")).value(0);
  const QString duckAside = aside.filter(QRegularExpression(R"(^beta-vadavuv-duckdb\.damaged-[0-9-]+\.duckdb$)")).value(0);
  ASSERT_FALSE(sqliteAside.isEmpty() || duckAside.isEmpty()) << aside.join(", ").toStdString();
  EXPECT_TRUE(shown[0].contains("The database file " + sqlite + " is damaged and cannot be read (file is not a database)."))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains("kept as " + sqliteAside)) << shown[0].toStdString();
  EXPECT_TRUE(shown[1].contains("The database file " + duck + " is damaged")) << shown[1].toStdString();
  EXPECT_TRUE(shown[1].contains("kept as " + duckAside)) << shown[1].toStdString();

  // The damaged files are unchanged, together with their companions.
  const QDir dir(appDir);
  EXPECT_EQ(test::fileBytes(dir.filePath(sqliteAside)), sqliteBytes);
  EXPECT_EQ(test::fileBytes(dir.filePath(sqliteAside + "-wal")), "the damaged file's log");
  // The shared-memory index holds no data; SQLite rebuilds it from the log when it reads.
  EXPECT_TRUE(QFile::exists(dir.filePath(sqliteAside + "-shm")));
  EXPECT_EQ(test::fileBytes(dir.filePath(duckAside)), duckBytes);
  EXPECT_EQ(test::fileBytes(dir.filePath(duckAside + ".wal")), "the damaged log");

  // The application goes on with fresh databases.
  AppServices& rootServices = appServices();
  auto relational = rootServices.database;
  EXPECT_EQ(relational->select("SELECT name FROM sqlite_master WHERE name = 'training_sessions'").size(), 1u);
  EXPECT_EQ(relational->filePath(), sqlite);
  auto analytical = rootServices.analyticalStore;
  ASSERT_TRUE(analytical);
  EXPECT_TRUE(analytical->isInitialized());
  // A file exists at the old path again, so differing bytes show it is a new database and not the
  // damaged one.
  EXPECT_NE(test::fileBytes(duck), duckBytes);
  EXPECT_FALSE(root.initializationData()->quitRequested);
  EXPECT_TRUE(root.content());
}

TEST_F(DamagedDatabaseStartupTest, QuittingLeavesEveryFileAsItWas) {
  answerWith(DamagedDatabaseDialogPrompt::quitText());
  VadavuvApp root;
  bool quit = false;
  // Connected before start(), since the signal is emitted while start-up runs and a later
  // connection would miss it.
  QObject::connect(&root, &VadavuvApp::quitRequested, [&] { quit = true; });
  root.show();
  root.start();
  ASSERT_TRUE(waitUntil([&] { return root.isInitialized(); }, 20000));

  EXPECT_TRUE(quit);
  // Quitting at the first dialog ends the questions: the DuckDB file is damaged too, yet no second
  // dialog asks about it.
  EXPECT_EQ(shown.size(), 1);
  EXPECT_TRUE(asideFiles().isEmpty());
  EXPECT_EQ(test::fileBytes(sqlite), sqliteBytes);
  EXPECT_EQ(test::fileBytes(sqlite + "-wal"), "the damaged file's log");
  EXPECT_EQ(test::fileBytes(duck), duckBytes);
  EXPECT_FALSE(appServices().database);
  EXPECT_FALSE(root.content());
}

}  // namespace
}  // namespace vadavuv::app
