// The two stores at start-up and after: a second process, a save killed between its commits,
// damage found while the app runs. Each case runs the real start-up of the main window; what
// another process does runs in a child process of this test program.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <thread>
#include <iostream>
#include <string>

#include "common_components/notifications/notification_controller.h"
#include "data/database/damage_reports.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/data/session_save_hooks.h"
#include "features/training/model/session_model.h"
#include "features/training/tcx/tcx_fixture.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_app/app_services.h"
#include "integrations/history_archives/export_archive.h"
#include "platform/directories.h"
#include "platform/preferences_store.h"
#include "app_settings/repository/storage_directories.h"
#include "support/damaged_files.h"
#include "support/event_driving.h"
#include "support/training_session_fixtures.h"
#include "vadavuv_app/app_initialization.h"
#include "vadavuv_app/damaged_database_startup.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/instance_channel.h"
#include "vadavuv_app/instance_windows.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_app/sub_window_page.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_config/storage_names.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

// The parent passes the folder and the step to the child through these variables, since the child
// is started with test flags alone.
constexpr const char* kChildFolder = "VADAVUV_STORES_CHILD_FOLDER";
constexpr const char* kChildStep = "VADAVUV_STORES_CHILD_STEP";

// The session every case stores: a ride and a run with samples.
training::TrainingSession storedSession() {
  training::TrainingSession s = fixtures::multiSportSession();
  // The session goes into freshly made stores, so it carries no device ids over from the fixture.
  s.device->id.reset();
  for (auto& d : *s.sessionDevices) d.device.id.reset();
  return s;
}

// The same session saved again after a trim: its last lap gone, ten minutes shorter.
training::TrainingSession trimmedAgain() {
  training::TrainingSession s = storedSession();
  s.sessions.front().laps.pop_back();
  // The full session is stored with 420 seconds, so the duration alone tells which version a row
  // holds.
  s.duration = std::chrono::seconds(300);
  return s;
}

// Runs this test program's disabled test `name` as a child process over the application folder.
class ChildProcess {
 public:
  // The child starts as soon as the object is built, so the folder and its overrides have to be
  // ready by then. The filter picks a single test, and the extra flag is needed because GoogleTest
  // otherwise skips names that begin with DISABLED_.
  ChildProcess(const QString& name, const QString& folder, const QString& step = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFolder), folder);
    environment.insert(QString::fromLatin1(kChildStep), step);
    // A killed child's scratch folders stay inside the parent's folder, which goes with the test.
    const QString temporary = QDir(folder).filePath(QStringLiteral("tmp"));
    // Made before the start, so the child finds its TMPDIR in place.
    QDir().mkpath(temporary);
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    process.setProcessEnvironment(environment);
    // Standard output carries the agreed lines and standard error the failure text; merged, the
    // two could mix within a line.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_also_run_disabled_tests", "--gtest_filter=StoresChild.DISABLED_" + name});
  }
  ~ChildProcess() {
    // A child that still waits on its input would otherwise outlive the test and go on holding
    // files in a folder that is about to be removed.
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }
  // Blocks until the child wrote `line` (it is then ready) or ended.
  bool waitForLine(const QByteArray& line) {
    for (;;) {
      // Buffered lines are read before the process state is looked at, so a line printed just
      // before the child ended still counts.
      while (process.canReadLine()) {
        if (process.readLine().trimmed() == line) return true;
      }
      if (process.state() == QProcess::NotRunning) return false;
      // There is no time limit: the wait ends with new output or with the end of the child, and
      // the loop then looks at both again.
      process.waitForReadyRead(-1);
    }
  }
  QProcess process;
};

// What the child processes share: the application folder of the parent's start-up.
void useChildFolder() {
  // Must run before any store is opened, because the application folder is derived from this
  // override.
  platform::setDocumentsDirectoryOverride(qEnvironmentVariable(kChildFolder));
  platform::setPreferencesStore(std::make_shared<platform::InMemoryPreferencesStore>());
}

std::shared_ptr<duck::DuckDBService> openAnalyticalStoreOfTheFolder() {
  auto store = std::make_shared<duck::DuckDBService>(settings::getVadavuvAppDirectory(),
                                                     namespacedStorageName(duck::kDuckDBBaseFileName));
  store->initialize();
  return store;
}

// Another process holding the analytical file until its standard input closes.
TEST(StoresChild, DISABLED_HoldTheAnalyticalStore) {
  useChildFolder();
  auto store = openAnalyticalStoreOfTheFolder();
  // std::endl flushes; without that the line could stay in the child's buffer while the parent
  // waits for it.
  std::cout << "holding" << std::endl;
  std::string line;
  // The empty loop blocks until the parent closes the pipe. Then the store goes out of scope and
  // its file is free again.
  while (std::getline(std::cin, line)) {
  }
}

// A save killed at the step the parent names; "again:<step>" saves the session, then its
// trimmed version, killed at that step.
class KillingSaveHooks : public training::SessionSaveHooks {
 public:
  explicit KillingSaveHooks(QString step) : step_(std::move(step)) {}
  // Each hook marks a point in the save, and its label says what has been done by then. The four
  // labels run in the order samples written, rows written, samples committed, both committed.
  std::optional<training::EfficiencyFigures> computeEfficiency(const training::TrainingSession&) override {
    killAt(QStringLiteral("samples written"));
    return std::nullopt;
  }
  void upsertPowerBestEfforts(db::Database&, const training::TrainingSession&) override {
    killAt(QStringLiteral("rows written"));
  }
  void samplesCommitted(const training::TrainingSession&) override { killAt(QStringLiteral("samples committed")); }
  void matchRoutes(db::Database&, const std::shared_ptr<duck::DuckDBService>&, const training::TrainingSession&) override {
    killAt(QStringLiteral("both committed"));
  }
  // While false, a save passes the same hooks unharmed; the "again:" cases need this for their
  // first save.
  bool armed = true;

 private:
  void killAt(const QString& step) {
    // SIGKILL cannot be caught, so no destructor, rollback or flush runs in the child. The files
    // stay just as the save had left them.
    if (armed && step == step_) std::raise(SIGKILL);
  }
  QString step_;
};

TEST(StoresChild, DISABLED_SaveAndGetKilled) {
  useChildFolder();
  QString step = qEnvironmentVariable(kChildStep);
  const bool again = step.startsWith(QStringLiteral("again:"));
  // Cuts the six characters of the prefix: "again:rows written" becomes "rows written".
  if (again) step = step.mid(6);
  auto database = createDefaultDatabase();
  auto store = openAnalyticalStoreOfTheFolder();
  auto hooks = std::make_shared<KillingSaveHooks>(step);
  training::TrainingServices services;
  services.analytical = store;
  services.saveHooks = hooks;
  if (again) {
    // The first save has to complete, so that the second one replaces a stored session. The hooks
    // are armed only after it.
    hooks->armed = false;
    training::saveTrainingSession(*database, services)(storedSession(), {.shouldOverride = true});
    hooks->armed = true;
  }
  training::saveTrainingSession(*database, services)(again ? trimmedAgain() : storedSession(), {.shouldOverride = true});
  // Reached just when no hook matched the step. The child then ends normally and the parent's
  // check for a crash exit fails, so a misspelt step cannot pass unnoticed.
  std::cout << "saved" << std::endl;
}

// An account-export import killed while its archive lies unpacked.
TEST(StoresChild, DISABLED_UnpackAndGetKilled) {
  useChildFolder();
  // The parent's test sets the same folder, so both processes look for scratch folders in one
  // place.
  platform::setTemporaryDirectoryOverride(qEnvironmentVariable(kChildFolder) + QStringLiteral("/tmp"));
  integrations::history::ScratchFolder scratch(QStringLiteral("garmin_extract_"));
  QFile unpacked(scratch.newArchiveFolder() + QStringLiteral("/activity.fit"));
  // The file is written and closed before the kill, so the folder left behind has real content to
  // remove.
  if (unpacked.open(QIODevice::WriteOnly)) unpacked.write(QByteArray(64 * 1024, 'x'));
  unpacked.close();
  // Ends the process before the ScratchFolder destructor can run, which would have removed the
  // folder.
  std::raise(SIGKILL);
}

// The real start-up of the main window over the folder of `env`.
class StoresStartupTest : public ::testing::Test {
 protected:
  // Reported damage is remembered outside the fixture, so it is cleared here to keep one test from
  // silencing a notice in the next.
  void TearDown() override { db::resetReportedDamage(); }

  void startApp() {
    root = std::make_unique<VadavuvApp>();
    root->resize(900, 820);
    root->show();
    root->start();
    // waitUntil raises this limit to its minimum of 60000 ms. The assertion requires the function
    // to return void.
    ASSERT_TRUE(waitUntil([&] { return root->isInitialized(); }, 20000));
  }
  QString appFolder() const { return settings::getVadavuvAppDirectory(); }

  std::vector<ui::components::NotificationItem> notices() const {
    // The root may have no notification controller, for instance after it was released; that reads
    // as no notices.
    auto controller = appServices().platform.notifications;
    return controller ? controller->notifications() : std::vector<ui::components::NotificationItem>{};
  }
  QStringList noticeTexts() const {
    QStringList out;
    // The tests build their expected texts in this same "title: message" form.
    for (const auto& n : notices()) out << n.title + ": " + n.message;
    return out;
  }
  // The notices as the user sees them in the window.
  QStringList shownTexts() const {
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
      // Asks whether the label would show if the root window does, so labels on hidden pages are
      // left out whatever the state of the window itself.
      if (label->isVisibleTo(root.get())) out << label->text();
    }
    return out;
  }

  // Declared before the window, so it is destroyed after it: the window still has its folder,
  // preferences and log while it closes.
  StartupEnvironment env;
  std::unique_ptr<VadavuvApp> root;
};

TEST_F(StoresStartupTest, WithTheAnalyticalStoreHeldElsewhereTheAppSaysSoAndAnImportFailsWithTheReason) {
  ChildProcess holder("HoldTheAnalyticalStore", env.dir.path());
  // The app may start only when the child surely holds the file; started earlier, it could open
  // the store first and the test would prove nothing.
  ASSERT_TRUE(holder.waitForLine("holding")) << holder.process.readAllStandardError().toStdString();
  startApp();

  // The start-up finishes without the analytical store and leaves the pointer empty, instead of
  // stopping.
  EXPECT_FALSE(appServices().analyticalStore);
  const QString expected =
      kAnalyticalUnavailableTitle + ": " +
      analyticalUnavailableMessage(QStringLiteral("another program, most likely another Vadavuv, is using it"));
  EXPECT_TRUE(noticeTexts().contains(expected)) << noticeTexts().join("\n").toStdString();
  EXPECT_TRUE(shownTexts().contains(kAnalyticalUnavailableTitle)) << shownTexts().join("\n").toStdString();

  // The import command's road: the root's storage, a file with samples.
  QFile file(QDir(env.dir.path()).filePath("run.tcx"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  namespace tcx = training::testing;
  // One trackpoint with a heart rate is enough: the session then has samples, and those need the
  // store that is missing.
  file.write(tcx::tcxDocument(tcx::tcxLap("2024-03-10T10:00:00Z", "<DistanceMeters>200</DistanceMeters>",
                                          tcx::tcxTrackpoint("2024-03-10T10:00:01Z",
                                                             "<HeartRateBpm><Value>130</Value></HeartRateBpm>")))
                 .toUtf8());
  file.close();
  auto database = appServices().database;
  // The file choice is a function that returns the path, so no dialog opens.
  training::ManualImportTrainingSession import(
      [&file] { return QStringList{file.fileName()}; },
      training::saveTrainingSession(*database, training::trainingServicesFrom(appServices())), nullptr, {});
  std::vector<training::ImportedFileResult> results;
  // Connected before run(), so a result given while run() is still working is not missed.
  QObject::connect(&import, &training::ManualImportTrainingSession::fileHandled,
                   [&](const training::ImportedFileResult& r) { results.push_back(r); });
  import.run();
  ASSERT_TRUE(waitUntil([&] { return !import.isRunning(); }, 20000));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, training::ImportedFileResult::Outcome::failed);
  EXPECT_EQ(results[0].error.toStdString(),
            "could not be saved: its samples cannot be stored: the analytical database could not be opened: another "
            "program, most likely another Vadavuv, is using it");
  // The failed import must not leave a session row whose samples are nowhere.
  EXPECT_TRUE(database->select("SELECT id FROM training_sessions").empty());
  // Ends the child's read loop, so it can close its store and exit by itself; the destructor kills
  // it if it is still running.
  holder.process.closeWriteChannel();
}

TEST_F(StoresStartupTest, ASaveKilledAtAnyStepLeavesTheStoresWholeAfterTheNextStart) {
  struct Case {
    const char* step;
    bool stored;       // the session is there after the next start
    bool trimmed;      // ... in its trimmed version
    bool named;        // ... and named as cut off
  };
  // The samples are committed before the rows. A first save killed between the two commits leaves
  // samples without a session, and the next start must clear them, so stored is false. With
  // "again:samples committed" the new samples are in, while the row is still the old one with 420
  // seconds: the session stays, untrimmed, and this is the one case that must be named as cut off.
  // Once both are committed, the trimmed row with 300 seconds counts.
  const Case cases[] = {
      {"samples written", false, false, false},
      {"rows written", false, false, false},
      {"samples committed", false, false, false},
      {"both committed", true, false, false},
      {"again:samples written", true, false, false},
      {"again:rows written", true, false, false},
      {"again:samples committed", true, false, true},
      {"again:both committed", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Takes the place of the fixture's environment for one case, so each step starts with an empty
    // folder and an empty root.
    StartupEnvironment fresh;
    {
      // The inner scope ends the child object before the app starts on the same folder.
      ChildProcess saver("SaveAndGetKilled", fresh.dir.path(), QString::fromLatin1(c.step));
      ASSERT_TRUE(saver.process.waitForFinished(-1));
      // A normal exit would mean that the save ran through and the step was never reached.
      ASSERT_EQ(saver.process.exitStatus(), QProcess::CrashExit) << saver.process.readAllStandardError().toStdString();
    }
    root.reset();
    startApp();

    auto database = appServices().database;
    auto store = appServices().analyticalStore;
    const QString id = storedSession().id;
    const auto rows = database->select("SELECT duration_seconds FROM training_sessions WHERE id = ?", {id});
    const auto samples = store->getConnection()->query(QStringLiteral("SELECT COUNT(*) FROM training_samples")).rows;
    // An unreadable count becomes -1, which fails both the check for 0 and the check for more than
    // 0.
    const qint64 sampleCount = duck::toInt(samples.at(0).at(0)).value_or(-1);
    EXPECT_EQ(!rows.empty(), c.stored);
    // Never samples without their session.
    if (!c.stored) {
      EXPECT_EQ(sampleCount, 0);
    }
    if (c.stored) {
      EXPECT_GT(sampleCount, 0);
      const qint64 duration = std::get<qint64>(rows.front().values().front());
      EXPECT_EQ(duration, c.trimmed ? 300 : 420);
    }
    bool named = false;
    // Looks through all the notices, since others may stand beside the one sought.
    for (const auto& n : notices()) named = named || n.title == QStringLiteral("A save was cut off");
    EXPECT_EQ(named, c.named) << noticeTexts().join("\n").toStdString();
    // The window has to go before fresh does at the end of the loop body, as it uses that folder
    // and log.
    root.reset();
  }
}

// What a killed import left unpacked goes at the next start; the folder of an import that is
// running (here, this process's own) stays.
TEST_F(StoresStartupTest, AScratchFolderAKilledImportLeftIsRemovedAtTheNextStart) {
  // Set before the parent path is computed and before the child starts, so both mean the same
  // scratch folder.
  platform::setTemporaryDirectoryOverride(env.dir.path() + QStringLiteral("/tmp"));
  const QString parent = integrations::history::exportScratchParent();
  {
    ChildProcess importer("UnpackAndGetKilled", env.dir.path());
    ASSERT_TRUE(importer.process.waitForFinished(-1));
    ASSERT_EQ(importer.process.exitStatus(), QProcess::CrashExit) << importer.process.readAllStandardError().toStdString();
  }
  const QStringList left = QDir(parent).entryList({QStringLiteral("garmin_extract_*")}, QDir::Dirs);
  // Proves that there is something to remove; without it the wait below could succeed on a folder
  // that never existed.
  ASSERT_EQ(left.size(), 1) << "the killed import left its folder";
  // The mask picks out three permission bits, and all must be off: the group and others may not
  // list the parent folder, and others may not enter it.
  EXPECT_EQ(QFileInfo(parent).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
  // Made before the start and kept alive through it, so the clean-up meets one folder in use and
  // one abandoned.
  auto running = std::make_unique<integrations::history::ScratchFolder>(QStringLiteral("polar_extract_"));
  const QString runningPath = running->path();

  startApp();
  // The removal may finish after the app counts as initialised, so it is waited for.
  EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(QDir(parent).filePath(left.front())); }, 20000));
  EXPECT_FALSE(QFileInfo::exists(QDir(parent).filePath(left.front() + QStringLiteral(".lock"))));
  EXPECT_TRUE(QFileInfo(runningPath).isDir());
  // Destroying the owner removes the folder, which is the ordinary end that the killed child never
  // reached.
  running.reset();
  EXPECT_FALSE(QFileInfo::exists(runningPath));
  root.reset();
  // StartupEnvironment does not undo this override, so the test does it itself.
  platform::setTemporaryDirectoryOverride({});
}

TEST_F(StoresStartupTest, DamageFoundAfterStartIsNamedInTheWordsOfTheStartUpDialog) {
  startApp();
  QString path;
  {
    auto database = appServices().database;
    // 400 rows with 200 characters each make at least 80000 bytes, so the table spreads over some
    // twenty pages of 4096 bytes and one can be damaged alone.
    for (int i = 0; i < 400; ++i) {
      database->execute("INSERT INTO devices (serial_number, manufacturer, product, device_type) VALUES (?, ?, ?, ?)",
                        {QString("SN-%1").arg(i), QString(200, 'm'), QString("p"), QString("t")});
    }
    // Known once the file is open: start-up no longer reads it unless a save is pending.
    path = database->filePath();
    // Moves the write-ahead log into the main file and empties it. The rows can then be found in
    // the file's bytes, and no intact copy of the page is left in the log to be read instead.
    database->execute("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  root.reset();
  // The window and the root both hold the database. It must be closed before its file is changed
  // underneath.
  releaseAppServices().reset();

  // The page holding one of the rows, past the schema that start-up reads.
  QByteArray bytes = test::fileBytes(path);
  const qsizetype row = bytes.indexOf("SN-200");
  ASSERT_GT(row, 0);
  // Integer division rounds down to the start of the page: an offset of 10000 gives 8192.
  const qsizetype page = row / 4096 * 4096;
  // Overwrites the page's b-tree header, whose first byte names the page type. 0x5A is no type
  // that SQLite knows, so the first read of the page fails.
  for (qsizetype i = page; i < page + 12; ++i) bytes[i] = char(0x5A);
  test::writeFileBytes(path, bytes);

  startApp();
  // Guards the premise of the test: the damage must lie where the start-up does not read.
  EXPECT_TRUE(noticeTexts().filter(damagedDatabaseTitle()).isEmpty()) << "start-up itself did not see the damage";
  auto reopened = appServices().database;
  // The length of a column makes SQLite read the rows themselves; a count alone could be answered
  // from an index.
  EXPECT_ANY_THROW(reopened->select("SELECT COUNT(*), MAX(length(manufacturer)) FROM devices"));
  ASSERT_TRUE(waitUntil([&] { return !noticeTexts().filter(damagedDatabaseTitle()).isEmpty(); }));
  const QString notice = noticeTexts().filter(damagedDatabaseTitle()).front();
  EXPECT_TRUE(notice.contains(db::damagedFileMessage(path, "database disk image is malformed")))
      << notice.toStdString();
  EXPECT_TRUE(shownTexts().contains(damagedDatabaseTitle())) << shownTexts().join("\n").toStdString();
  // Read again, it is not named twice.
  EXPECT_ANY_THROW(reopened->select("SELECT COUNT(*), MAX(length(manufacturer)) FROM devices"));
  // Gives a second notice the chance to arrive before the notices are counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(noticeTexts().filter(damagedDatabaseTitle()).size(), 1);
}

// A session of `seconds` 1 Hz samples of changing values, so its columns fill whole blocks.
training::TrainingSession sessionWithManySamples(qint64 seconds) {
  training::TrainingSession s = storedSession();
  training::Lap& lap = s.sessions.front().laps.front();
  // Whole seconds: a start with a fraction is cut down, and the samples then lie exactly one
  // second apart.
  const qint64 start = lap.startTime.milliseconds() / 1000;
  std::uint32_t noise = 12345;
  for (qint64 t = 0; t < seconds; ++t) {
    // A fixed seed gives the same values in each run, and the unsigned arithmetic wraps by
    // definition. Values that vary compress badly, so the samples take up real space in the file.
    noise = noise * 1103515245u + 12345u;
    const DateTime at = DateTime::utcFromSeconds(start + t);
    // Heart rates run from 100 to 179 and speeds from 2.0 to 5.33. With 60000 samples the
    // longitude climbs from 24.0 to 24.059999.
    lap.hrSamples.insert(at, 100 + static_cast<int>(noise % 80));
    lap.speedSamples.insert(at, 2.0 + static_cast<double>(noise % 1000) / 300.0);
    lap.positionSamples.insert(at, training::Position{60.0 + static_cast<double>(noise % 100000) * 1e-7,
                                                      24.0 + static_cast<double>(t) * 1e-6});
  }
  return s;
}

// Where a block of the analytical file starts whose damage the open and the start-up reads
// (mapping, pending saves) pass over, but a read of the samples meets; -1 without one.
qint64 sampleOnlyBlock(const QString& path) {
  const QByteArray original = test::fileBytes(path);
  // A DuckDB file begins with three headers of 4096 bytes, and the blocks follow. The first block
  // tried starts at 12288, the second at 274432.
  constexpr qint64 kHeaders = 3 * 4096;
  constexpr qint64 kBlock = 256 * 1024;
  for (qint64 at = kHeaders; at + kBlock <= original.size(); at += kBlock) {
    // Each probe works on a copy in a folder of its own, so damage from one try does not reach the
    // next or the real file.
    QTemporaryDir scratch;
    QByteArray bytes = original;
    // Inverting changes each of the 64 bytes whatever its value was, so the block no longer
    // matches its checksum when it is read.
    for (qint64 i = at + 64; i < at + 128; ++i) bytes[i] = char(~bytes[i]);
    test::writeFileBytes(QDir(scratch.path()).filePath("probe.duckdb"), bytes);
    duck::DuckDBService probe(scratch.path(), QStringLiteral("probe.duckdb"));
    try {
      probe.initialize();
      auto c = probe.getConnection();
      c->query(QStringLiteral("SELECT * FROM session_mapping"));
      c->query(QStringLiteral("SELECT * FROM pending_session_saves"));
    } catch (const std::exception&) {
      // The open or one of the start-up's reads met this block, so damage here would already show
      // at start.
      continue;
    }
    try {
      probe.getConnection()->query(QStringLiteral("SELECT SUM(hr), SUM(speed), SUM(latitude) FROM training_samples"));
    } catch (const duck::DuckDBError& e) {
      // Other errors do not count, and a block that the sample query never touches raises none; in
      // both cases the search goes on.
      if (duck::duckDBDamageOf(path, QString::fromUtf8(e.what()))) return at;
    }
  }
  return -1;
}

// The screens and the assistant's tools hold the stores themselves: once the window and the
// root let them go, nothing else keeps them (a store kept open is never checkpointed).
TEST_F(StoresStartupTest, TheStoresCloseOnceTheWindowAndTheRootLetThemGo) {
  startApp();
  // Weak pointers watch the stores without keeping them open; a shared one here would itself be
  // the owner left over.
  std::weak_ptr<duck::DuckDBService> analytical = appServices().analyticalStore;
  std::weak_ptr<db::VadavuvDatabase> relational = appServices().database;
  root.reset();
  releaseAppServices().reset();
  // Events still queued, such as deferred deletes, may hold the last references.
  test::processPendingEvents();
  EXPECT_TRUE(analytical.expired()) << analytical.use_count() << " owners left";
  EXPECT_TRUE(relational.expired()) << relational.use_count() << " owners left";
}

TEST_F(StoresStartupTest, DamageInTheAnalyticalStoreFoundAfterStartIsNamedInTheWordsOfTheStartUpDialog) {
  startApp();
  QString path;
  // Enough samples to fill blocks that hold nothing else, which sampleOnlyBlock has to find.
  const training::TrainingSession session = sessionWithManySamples(60000);
  {
    auto database = appServices().database;
    path = appServices().analyticalStore->getDatabasePath();
    training::saveTrainingSession(*database, training::trainingServicesFrom(appServices()))(
        session, {.shouldOverride = true});
  }
  // Closing checkpoints the samples into the file's blocks.
  root.reset();
  releaseAppServices().reset();

  const qint64 block = sampleOnlyBlock(path);
  // The probes asked about damage under the real path. Clearing what was reported lets the app's
  // own finding be named as the first.
  db::resetReportedDamage();
  ASSERT_GE(block, 0) << "no block of the file holds samples alone";
  QByteArray bytes = test::fileBytes(path);
  // The same 64 bytes as in the probe, so what the probe found holds for the real file.
  for (qint64 i = block + 64; i < block + 128; ++i) bytes[i] = char(~bytes[i]);
  test::writeFileBytes(path, bytes);

  startApp();
  EXPECT_TRUE(noticeTexts().filter(damagedDatabaseTitle()).isEmpty()) << "start-up itself did not see the damage";
  // The details page's read of the session.
  auto database = appServices().database;
  const auto opened =
      training::getTrainingSessionById(*database, training::trainingServicesFrom(appServices()), session.id)();
  // The session still opens although its samples cannot be read; the damage is told by a notice.
  ASSERT_TRUE(opened.has_value());
  ASSERT_TRUE(waitUntil([&] { return !noticeTexts().filter(damagedDatabaseTitle()).isEmpty(); }))
      << noticeTexts().join("\n").toStdString();
  const QString notice = noticeTexts().filter(damagedDatabaseTitle()).front();
  // The start-up dialog's sentence with DuckDB's reason in it.
  const QStringList words = db::damagedFileMessage(path, QStringLiteral("|")).split(QLatin1Char('|'));
  EXPECT_TRUE(notice.contains(words.front())) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QStringLiteral("Corrupt database file"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(words.back())) << notice.toStdString();
  EXPECT_TRUE(shownTexts().contains(damagedDatabaseTitle())) << shownTexts().join("\n").toStdString();
}

// A later start, on a thread of its own as another process would be.
HandOverOutcome handOverFromALaterStart(const QString& name, const InstanceRequest& request) {
  // Stays the result if the call never gets to set another.
  HandOverOutcome outcome = HandOverOutcome::noAnswer;
  std::atomic<bool> done{false};
  // The hand-over waits for an answer that the first instance gives from this thread's event loop,
  // so the call cannot run on this thread too.
  std::thread later([&] {
    outcome = handOverToFirstInstance(name, request);
    // Set after the outcome, so whoever sees the flag also sees the result.
    done = true;
  });
  waitUntil([&] { return done.load(); }, 20000);
  // The thread uses locals by reference, so it is joined before they go, even when the wait above
  // ran out.
  later.join();
  return outcome;
}

class FakeSubWindowPages : public SubWindowPages {
 public:
  QWidget* trainingSessionDetails(const Json& data) override {
    // The id becomes visible text, so a test can tell that the request's data reached the page.
    return new QLabel(QStringLiteral("details of ") + QString::fromStdString(data.value("id", std::string())));
  }
  QWidget* dailyActivityDetails(const QDate&) override { return new QLabel(QStringLiteral("activity")); }
};

TEST(InstanceChannel, ALaterStartHandsOverAndItsWindowOpensInTheFirstProcess) {
  StartupEnvironment env;
  appServices().database = createDefaultDatabase();
  appServices().seams.subWindowPages = std::make_shared<FakeSubWindowPages>();
  const QString name = instanceServerName(env.dir.path()).value();
  // The answer before anyone listens; the same call gives delivered once the channel below is
  // open.
  EXPECT_EQ(handOverFromALaterStart(name, {}), HandOverOutcome::nobodyListening);

  InstanceChannel first(name);
  ASSERT_TRUE(first.listen()) << first.errorText().toStdString();
  QWidget mainWindow;
  std::vector<QWidget*> shown;
  QObject::connect(&first, &InstanceChannel::requested,
                   [&](const InstanceRequest& request) { shown.push_back(serveInstanceRequest(request, &mainWindow)); });

  EXPECT_EQ(handOverFromALaterStart(name, {}), HandOverOutcome::delivered);
  ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
  // A request without a window brings the existing main window forward and returns it, instead of
  // making a second one.
  EXPECT_EQ(shown[0], &mainWindow);
  EXPECT_TRUE(mainWindow.isVisible());

  InstanceRequest window;
  window.kind = InstanceRequest::Kind::openWindow;
  window.windowArguments = Json::parse(R"({"id": "w-1", "header": "Evening run", "domainType": "DomainType.training",
                                           "data": {"id": "s-1"}})");
  EXPECT_EQ(handOverFromALaterStart(name, window), HandOverOutcome::delivered);
  ASSERT_TRUE(waitUntil([&] { return shown.size() == 2; }));
  // The window made for the request has no other owner in this test, so it is deleted here.
  std::unique_ptr<QWidget> opened(shown[1]);
  ASSERT_NE(opened.get(), &mainWindow);
  EXPECT_TRUE(opened->isVisible());
  auto* content = opened->findChild<SubWindowContent*>();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->title(), "Evening run");
  QStringList texts;
  for (const QLabel* label : opened->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("details of s-1")) << texts.join(" | ").toStdString();
}

TEST(InstanceChannel, AChannelLeftByAProcessThatDiedIsTakenOver) {
  StartupEnvironment env;
  const QString name = instanceServerName(env.dir.path()).value();
  {
    InstanceChannel dead(name);
    ASSERT_TRUE(dead.listen());
  }
  // Its socket file may stay behind; nobody answers on it.
  EXPECT_EQ(handOverFromALaterStart(name, {}), HandOverOutcome::nobodyListening);
  // Listening under the same name must succeed, even if the earlier channel left its socket file.
  InstanceChannel next(name);
  EXPECT_TRUE(next.listen()) << next.errorText().toStdString();
}

}  // namespace
}  // namespace vadavuv::app
