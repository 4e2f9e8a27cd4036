/*
 * Runs the Garmin sync against a local HTTP server and real stores, and checks what reaches the
 * database, the directory of kept copies and the backend. The list at /api/garmin/data names the
 * files; an activity file is fetched, parsed, saved in groups of up to ten, kept as a copy and
 * deleted on the backend, while wellness JSON files are stored but stay there. The fixture holds
 * the server, services, status and run context; a test sets its routes, swaps single hooks and
 * starts the sync. Several tests run it twice, as the backend may list a stored file again.
 */
#include "integrations/garmin/garmin_sync.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "features/training/data/save_session.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/model/session_model.h"
#include "http/backend_client.h"
#include "http/garmin_data_path.h"
#include "integration_test_helpers.h"
#include "data/duckdb/duckdb_connection.h"
#include "integrations/base_sync.h"
#include "integrations/stored_sessions.h"
#include "platform/settings_preferences_store.h"
#include "support/fake_http_server.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations {
namespace {

using test::FakeHttpResponse;
using test::FakeHttpServer;
namespace fitfix = training::testing;

// Makes a one-minute activity whose start tells it from the others: the session and the day
// directory of its kept copy follow from it. Six records at 0 to 50 s carry heart rates 120 to
// 170, so a stored session has the samples that the isStored hook asks for.
QByteArray garminActivityFit(const char* startIso) {
  const std::int64_t start = fitfix::utcMs(startIso);
  fitfix::FitFixture fit;
  fit.fileId({{fitfix::fid::type, fitfix::i(4)}, {fitfix::fid::manufacturer, fitfix::i(1)},
              {fitfix::fid::product, fitfix::i(3113)}, {fitfix::fid::serialNumber, fitfix::i(42)},
              {fitfix::fid::timeCreated, fitfix::i(start)}});
  for (int s = 0; s < 60; s += 10) {
    fit.record({{fitfix::rec::timestamp, fitfix::i(start + s * 1000)}, {fitfix::rec::heartRate, fitfix::i(120 + s)}});
  }
  fit.lap({{fitfix::lapf::startTime, fitfix::i(start)}, {fitfix::lapf::totalElapsedTime, fitfix::r(60)}});
  fit.session({{fitfix::ses::startTime, fitfix::i(start)}, {fitfix::ses::totalElapsedTime, fitfix::r(60)},
               {fitfix::ses::sport, fitfix::i(1)}});
  const auto bytes = fit.bytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

TEST(GarminFileTypes, FirstMatchingSubstringWins) {
  struct Case {
    const char* name;
    GarminFileType type;
  };
  // The order of the checks decides names that fit two kinds: u-sleep-stress.json is a sleep file,
  // and u-activity-details-file.fit ends like an activity file but is one of details.
  for (const Case& c : {Case{"u-sleep-stress.json", GarminFileType::sleep},
                        Case{"u-activity-details-file.fit", GarminFileType::activityDetails},
                        Case{"u-123-file.fit", GarminFileType::activityFit}, Case{"u-hrv.json", GarminFileType::hrv},
                        Case{"u-dailies.json", GarminFileType::dailies}, Case{"readme", GarminFileType::unknown}}) {
    EXPECT_EQ(getGarminFileType(QString::fromLatin1(c.name)), c.type) << c.name;
  }
  EXPECT_EQ(garminFileTypeText(GarminFileType::activityFit), "GarminFileType.activityFit");
  // Refused are the empty name, both slashes, leading dots and a control character, since the name
  // becomes part of a URL and of a path on disk. A space is allowed.
  for (const char* bad : {"", "a/b-file.fit", "a\\b", "..-file.fit", "a\x01-file.fit"})
    EXPECT_FALSE(isSafeGarminFileName(QString::fromLatin1(bad))) << bad;
  EXPECT_TRUE(isSafeGarminFileName("u 1-file.fit"));
}

class GarminSyncTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    ASSERT_TRUE(server.start());
    http::BackendClientOptions options;
    options.baseUrl = server.baseUrl();
    services.backend = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
    auto save = training::saveTrainingSessions(*db_, fixtures::TrainingStorageTest::services());
    services.saveSessions = [save](const std::vector<training::TrainingSession>& s) { return save(s, {}); };
    // A session counts as stored when its samples are there too, so the check needs both
    // databases.
    services.isStored = [this](const QString& id) { return sessionStoredWithSamples(*db_, duck_.get(), id); };
    services.appDirectory = [this] { return dir_.path(); };
    services.stores.database = db_;
    services.stores.samples = duck_;
    context.reporter = SyncReporter(&status);
    // Pauses are noted instead of waited out: the tests stay quick and can check how often and how
    // long the sync would wait.
    context.pause = [this](int ms) { pauses.push_back(ms); };
  }

  // The flag says whether the entry has a lastModified date; the sync skips an entry without one.
  // A later call replaces the list, which one test uses after a failed answer.
  void listFiles(const std::vector<std::pair<QString, bool>>& files) {
    Json data = Json::array();
    for (const auto& [name, withDate] : files) {
      Json entry{{"filename", name.toStdString()}};
      if (withDate) entry["lastModified"] = "2024-05-01T10:00:00Z";
      data.push_back(entry);
    }
    server.route("/api/garmin/data", FakeHttpResponse{200, QByteArray::fromStdString(Json{{"data", data}}.dump())});
  }

  // Gives a null pointer on success and the thrown exception otherwise, so ASSERT_FALSE(run())
  // reads as: the sync went through. On both ways it turns the event loop until status is idle,
  // since it may still be busy when the sync function returns, and a second run or a look at the
  // timestamps should not meet that state.
  std::exception_ptr run() {
    try {
      garminBaseSync(services)(DateTimeRange{}, context);
    } catch (...) {
      testing::runEventsUntil([this] { return !status.isBusy(); });
      return std::current_exception();
    }
    testing::runEventsUntil([this] { return !status.isBusy(); });
    return nullptr;
  }

  FakeHttpServer server;
  GarminSyncServices services;
  SyncLoadingController status{std::make_shared<platform::InMemoryPreferencesStore>()};
  ProviderRunContext context;
  std::vector<int> pauses;
};

// Five entries, one session: the second file answers 404, the JSON holds a night, one entry has no
// date and the last name climbs out of its directory. None of these may stop the first file from
// being stored, and none may be deleted.
TEST_F(GarminSyncTest, AFitFileBecomesASessionIsKeptAndDeletedAndARerunChangesNoRow) {
  listFiles({{"u-1-file.fit", true}, {"u-2-file.fit", true}, {"u-sleep.json", true}, {"broken", false},
             {"../u-3-file.fit", true}});
  int deletes = 0;
  const QByteArray fit = garminActivityFit("2024-05-01T06:00:00Z");
  server.route("/api/garmin/data/u-1-file.fit", [&deletes, fit](const test::FakeHttpRequest& request) {
    if (request.method == "DELETE") {
      ++deletes;
      return FakeHttpResponse{200, "{}"};
    }
    return FakeHttpResponse{200, fit, "application/octet-stream"};
  });
  // The other names share the delete counter of the first file, so one DELETE for the failed or
  // the refused name would break the expected 1. The exact routes win over this prefix.
  server.routePrefix("/api/garmin/data/", [&](const test::FakeHttpRequest& request) {
    if (request.method == "DELETE") {
      ++deletes;
      return FakeHttpResponse{200, "{}"};
    }
    return FakeHttpResponse{404, "{}"};
  });
  // The sleep file's night is stored; the file stays on the backend.
  server.route("/api/garmin/data/u-sleep.json", [](const test::FakeHttpRequest& request) {
    // The check sits in the server's answer, so a DELETE of the sleep file fails the test at the
    // moment it comes.
    EXPECT_EQ(request.method, "GET");
    // The start is 21:00 UTC on 30 April; with the offset of 10800 s the night begins at local
    // midnight on its calendar date. Its phases add up to the duration: 5000 + 14000 + 5000 + 1000
    // = 25000.
    const Json summary{{"summaryId", "g-night"}, {"calendarDate", "2024-05-01"}, {"durationInSeconds", 25000},
                       {"totalNapDurationInSeconds", 0}, {"startTimeInSeconds", 1714510800},
                       {"startTimeOffsetInSeconds", 10800}, {"unmeasurableSleepInSeconds", 0},
                       {"deepSleepDurationInSeconds", 5000}, {"lightSleepDurationInSeconds", 14000},
                       {"remSleepInSeconds", 5000}, {"awakeDurationInSeconds", 1000}, {"validation", "DEVICE"}};
    return FakeHttpResponse{200, QByteArray::fromStdString(summary.dump())};
  });
  std::optional<ui::components::SyncDataTypeProgress> lastSleep;
  std::vector<QString> texts;
  QObject::connect(&status, &SyncLoadingController::progressChanged, [&] {
    if (!status.statusText("garmin").isEmpty()) texts.push_back(status.statusText("garmin"));
    const auto all = status.getAllSyncProgress();
    if (all.count("garmin")) {
      for (const auto& p : all.at("garmin")) {
        if (p.dataType == SyncDomain::training && p.status == SyncDataTypeStatus::completed) {
          EXPECT_EQ(p.count, 1);
          EXPECT_EQ(*p.totalCount, 3);
        }
        if (p.dataType == SyncDomain::sleep) lastSleep = p;
      }
    }
  });
  ASSERT_FALSE(run());
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 1);
  EXPECT_EQ(deletes, 1);
  const auto deleted = server.requestsTo("/api/garmin/data/u-1-file.fit");
  EXPECT_EQ(deleted.back().method, "DELETE");
  EXPECT_EQ(server.requestsTo("/api/garmin/data/u-sleep.json").size(), 1u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_sleeps WHERE summary_id = 'g-night'"), 1);
  ASSERT_TRUE(lastSleep);
  EXPECT_EQ(lastSleep->status, SyncDataTypeStatus::completed);
  EXPECT_EQ(lastSleep->count, 1);
  // The directory is named after the day of the activity; the date in the list plays no part, as
  // the tests with several days show.
  EXPECT_TRUE(QFile::exists(QDir(dir_.path()).filePath("files/2024-05-01/u-1-file.fit")));
  EXPECT_EQ(pauses, (std::vector<int>{100, 100}));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Cleaning up processed files..."), texts.end());
  EXPECT_TRUE(status.getLastSyncTimestamp(GarminIntegration()).has_value());

  // The same file listed again: stored already, so only deleted on the backend.
  ASSERT_FALSE(run());
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 1);
  EXPECT_EQ(deletes, 2);
}

TEST_F(GarminSyncTest, AFileWithALongNameIsKeptUnderAShortenedNameAndACutDownloadNeverReachesTheParser) {
  // 2 + 389 + 9 = 400 characters, more than the 255 bytes that common file systems allow for a
  // name, so a copy under the full name could not be written.
  const QString longName = QStringLiteral("u-") + QString(389, QLatin1Char('a')) + QStringLiteral("-file.fit");
  listFiles({{longName, true}, {"u-cut-file.fit", true}});
  int deletes = 0;
  const QByteArray fit = garminActivityFit("2024-05-01T06:00:00Z");
  server.route("/api/garmin/data/" + QString::fromLatin1(QUrl::toPercentEncoding(longName)),
               [&deletes, fit](const test::FakeHttpRequest& request) {
                 if (request.method == "DELETE") {
                   ++deletes;
                   return FakeHttpResponse{200, "{}"};
                 }
                 return FakeHttpResponse{200, fit, "application/octet-stream"};
               });
  // The connection closes after a tenth of the announced file.
  FakeHttpResponse cut{200, garminActivityFit("2024-05-02T06:00:00Z").left(40), "application/octet-stream"};
  // The answer announces 400 bytes, brings 40 and closes. A repeated request meets the same cut,
  // so the file stays incomplete however often it is asked for, and the sync must neither store,
  // copy nor delete it.
  cut.contentLength = 400;
  cut.closeAfterAnswer = true;
  server.route("/api/garmin/data/u-cut-file.fit", [&deletes, cut](const test::FakeHttpRequest& request) {
    if (request.method == "DELETE") ++deletes;
    return cut;
  });

  ASSERT_FALSE(run());
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 1);
  EXPECT_EQ(deletes, 1) << "the long-named file is done; the cut one stays for the next sync";
  const QStringList copies = QDir(QDir(dir_.path()).filePath("files/2024-05-01")).entryList(QDir::Files);
  // One copy, from the long-named file. The cut file's activity would have made a directory for 2
  // May, which must not exist.
  ASSERT_EQ(copies.size(), 1);
  EXPECT_EQ(copies[0], storedCopyName(longName));
  EXPECT_LE(copies[0].toUtf8().size(), 200);
  EXPECT_TRUE(copies[0].startsWith("u-aaaa") && copies[0].endsWith(".fit")) << copies[0].toStdString();
  EXPECT_FALSE(QDir(QDir(dir_.path()).filePath("files/2024-05-02")).exists());
}

// The limit counts UTF-8 bytes: 200 letters are still kept, while the name with 150 two-byte
// letters and .json has 155 characters but 305 bytes and gets shortened. The two names of 300
// letters a differ near their end alone, so the shortened names must be told apart by more than
// their beginning.
TEST(GarminStoredCopyName, ShortNamesStayAndLongOnesKeepTheirEndAndStayApart) {
  struct Case {
    QString name;
    bool kept;
  };
  const QString a = QString(300, QLatin1Char('a'));
  const Case cases[] = {
      {"u-1-file.fit", true},
      {QString(200, QLatin1Char('b')), true},
      {a + "-1.fit", false},
      {a + "-2.fit", false},
      {QString(150, QChar(0x00E4)) + ".json", false},  // two bytes a character
      {QString(250, QLatin1Char('c')), false},
  };
  QSet<QString> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.left(20).toStdString());
    const QString stored = storedCopyName(c.name);
    EXPECT_EQ(stored == c.name, c.kept);
    EXPECT_LE(stored.toUtf8().size(), 200);
    EXPECT_TRUE(http::isSafeGarminFileName(stored));
    if (c.name.endsWith(".fit")) {
      EXPECT_TRUE(stored.endsWith(".fit"));
    }
    if (c.name.endsWith(".json")) {
      EXPECT_TRUE(stored.endsWith(".json"));
    }
    EXPECT_FALSE(seen.contains(stored));
    seen.insert(stored);
  }
}

qint64 garminSampleRows(duck::DuckDBService& duck) {
  const duck::DuckResult rows = duck.executeWithConnection([](duck::DuckDBConnection& c) {
    return c.query(QStringLiteral("SELECT COUNT(*) FROM training_samples"));
  });
  return rows.rows.empty() ? -1 : std::get<std::int64_t>(rows.rows[0][0]);
}

// A stored session keeps the athlete's notes unless it was stored without samples: then the file
// is imported again and brings them back.
TEST_F(GarminSyncTest, AStoredSessionIsImportedAgainOnlyWhenStoredWithoutSamples) {
  listFiles({{"u-1-file.fit", true}});
  int deletes = 0;
  const QByteArray fit = garminActivityFit("2024-05-01T06:00:00Z");
  server.route("/api/garmin/data/u-1-file.fit", [&deletes, fit](const test::FakeHttpRequest& request) {
    if (request.method == "DELETE") {
      ++deletes;
      return FakeHttpResponse{200, "{}"};
    }
    return FakeHttpResponse{200, fit, "application/octet-stream"};
  });
  ASSERT_FALSE(run());
  const qint64 samples = garminSampleRows(*duck_);
  ASSERT_GT(samples, 0);
  // The note marks the row. A second import would write the session anew without it, so finding it
  // after the next run shows that the save was left out.
  db_->execute(QStringLiteral("UPDATE training_sessions SET notes = 'kept' WHERE integration = 'garmin'"));

  ASSERT_FALSE(run());
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE notes = 'kept'"), 1);
  EXPECT_EQ(deletes, 2);

  // Leaves the session row but takes its samples, the state of a save that reached one database
  // and not the other. The callback returns 0 because executeWithConnection hands its result on.
  duck_->executeWithConnection([](duck::DuckDBConnection& c) {
    c.execute(QStringLiteral("DELETE FROM training_samples"));
    return 0;
  });
  ASSERT_EQ(garminSampleRows(*duck_), 0);
  ASSERT_FALSE(run());
  // As many samples as after the first import and still one session: the repeated save replaces
  // the row instead of adding a second.
  EXPECT_EQ(garminSampleRows(*duck_), samples);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 1);
  EXPECT_EQ(deletes, 3);
}

TEST_F(GarminSyncTest, FilesAreSavedAFewAtATimeInListOrderAndAFailedSaveLeavesItsFileOnTheBackend) {
  std::vector<std::pair<QString, bool>> names;
  for (int i = 0; i < 12; ++i) names.push_back({QStringLiteral("u-%1-file.fit").arg(i), true});
  listFiles(names);
  std::vector<QString> deleted;
  server.routePrefix("/api/garmin/data/", [&deleted](const test::FakeHttpRequest& request) {
    const QString name = request.path.section(QLatin1Char('/'), -1);
    if (request.method == "DELETE") {
      deleted.push_back(name);
      return FakeHttpResponse{200, "{}"};
    }
    // File number n starts on day n + 1 of May, so the twelve activities are twelve sessions with
    // a directory each. section takes the number between the two dashes: u-2-file.fit gives
    // 2024-05-03.
    const QString start = QStringLiteral("2024-05-%1T06:00:00Z").arg(name.section(QLatin1Char('-'), 1, 1).toInt() + 1, 2,
                                                                     10, QLatin1Char('0'));
    return FakeHttpResponse{200, garminActivityFit(qPrintable(start)), "application/octet-stream"};
  });
  // The third session is refused; the others of its group are stored.
  auto save = training::saveTrainingSessions(*db_, fixtures::TrainingStorageTest::services());
  std::vector<std::size_t> groups;
  // Refuses one session and saves the others. The sync matches answers to files by position, so
  // the result needs one entry per session in the order of the batch. groups is still empty during
  // the first call, which is how the third session of the first group is picked; its push_back
  // therefore comes after both loops.
  services.saveSessions = [&](const std::vector<training::TrainingSession>& batch) {
    std::vector<training::TrainingSession> others;
    for (std::size_t k = 0; k < batch.size(); ++k)
      if (groups.size() != 0 || k != 2) others.push_back(batch[k]);
    const auto stored = save(others, {});
    std::vector<std::exception_ptr> errors;
    // o counts through the answers for the saved sessions and moves on only when one of them is
    // taken: for k = 3 it is 2, so the refusal shifts nothing.
    for (std::size_t k = 0, o = 0; k < batch.size(); ++k)
      errors.push_back(groups.size() == 0 && k == 2 ? std::make_exception_ptr(std::runtime_error("disk full")) : stored[o++]);
    groups.push_back(batch.size());
    return errors;
  };
  std::optional<ui::components::SyncDataTypeProgress> training;
  QObject::connect(&status, &SyncLoadingController::progressChanged, [&] {
    const auto all = status.getAllSyncProgress();
    if (!all.count("garmin")) return;
    for (const auto& p : all.at("garmin"))
      if (p.dataType == SyncDomain::training) training = p;
  });
  ASSERT_FALSE(run());
  EXPECT_EQ(groups, (std::vector<std::size_t>{10, 2}));
  std::vector<QString> kept;
  for (int i = 0; i < 12; ++i)
    if (i != 2) kept.push_back(QStringLiteral("u-%1-file.fit").arg(i));
  // Deletes come in list order without u-2, whose session was refused; left on the backend, it can
  // be fetched by the next sync.
  EXPECT_EQ(deleted, kept);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 11);
  EXPECT_TRUE(QFile::exists(QDir(dir_.path()).filePath("files/2024-05-02/u-1-file.fit")));
  EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath("files/2024-05-03/u-2-file.fit")));
  ASSERT_TRUE(training);
  EXPECT_EQ(training->status, SyncDataTypeStatus::completed);
  EXPECT_EQ(training->count, 11);
  EXPECT_EQ(training->totalCount, 12);
  EXPECT_EQ(pauses.size(), 12u);
}

TEST_F(GarminSyncTest, TheNextFilesDownloadWhileAGroupSavesAndARerunChangesNothing) {
  std::vector<std::pair<QString, bool>> names;
  for (int i = 0; i < 20; ++i) names.push_back({QStringLiteral("u-%1-file.fit").arg(i), true});
  listFiles(names);
  std::mutex mutex;
  std::condition_variable downloaded;
  QSet<QString> served;
  int deletes = 0;
  // Requests are answered on another thread than the one that saves, so mutex guards the names,
  // the counter and the results of the waits. A DELETE is not a download and wakes nobody.
  server.routePrefix("/api/garmin/data/", [&](const test::FakeHttpRequest& request) {
    const QString name = request.path.section(QLatin1Char('/'), -1);
    std::lock_guard lock(mutex);
    if (request.method == "DELETE") {
      ++deletes;
      return FakeHttpResponse{200, "{}"};
    }
    served.insert(name);
    downloaded.notify_all();
    const QString start = QStringLiteral("2024-05-%1T06:00:00Z").arg(name.section(QLatin1Char('-'), 1, 1).toInt() + 1, 2,
                                                                     10, QLatin1Char('0'));
    return FakeHttpResponse{200, garminActivityFit(qPrintable(start)), "application/octet-stream"};
  });
  // The first group's save goes on only once the second group's first file has come; a run
  // that saved and downloaded in turns would wait here for the whole minute.
  auto save = training::saveTrainingSessions(*db_, fixtures::TrainingStorageTest::services());
  std::vector<bool> nextCameDuringSave;
  services.saveSessions = [&](const std::vector<training::TrainingSession>& batch) {
    // wait_for gives up the lock while it waits, which lets the server note further names. The
    // first call waits for u-10, the first file of the second group; the second call finds a
    // result in the list already and passes at once. After a minute the result is false, and the
    // test fails instead of hanging.
    std::unique_lock lock(mutex);
    nextCameDuringSave.push_back(downloaded.wait_for(lock, std::chrono::minutes(1), [&] {
      return nextCameDuringSave.size() > 0 || served.contains(QStringLiteral("u-10-file.fit"));
    }));
    // Without the unlock the server could not answer a download until the save had ended.
    lock.unlock();
    return save(batch, {});
  };
  ASSERT_FALSE(run());
  EXPECT_EQ(nextCameDuringSave, (std::vector<bool>{true, true}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 20);
  EXPECT_EQ(deletes, 20);
  EXPECT_TRUE(QFile::exists(QDir(dir_.path()).filePath("files/2024-05-20/u-19-file.fit")));

  // The backend still lists them all (as if its deletes were lost): nothing is saved again, and
  // each is deleted as already stored.
  ASSERT_FALSE(run());
  // The size is still 2, so the rerun did not call the saver at all; the deletes double from 20 to
  // 40.
  EXPECT_EQ(nextCameDuringSave.size(), 2u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 20);
  EXPECT_EQ(deletes, 40);
}

// A stop while a group saves on its own thread: the group's sessions are stored, so their kept
// copies are written too; otherwise the rerun, finding them stored, would delete them from the
// backend with no copy kept.
TEST_F(GarminSyncTest, AStopWhileAGroupSavesKeepsTheGroupsCopiesAndTheRerunCompletes) {
  std::vector<std::pair<QString, bool>> names;
  for (int i = 0; i < 12; ++i) names.push_back({QStringLiteral("u-%1-file.fit").arg(i), true});
  listFiles(names);
  std::atomic<int> downloads{0};
  server.routePrefix("/api/garmin/data/", [&](const test::FakeHttpRequest& request) {
    const QString name = request.path.section(QLatin1Char('/'), -1);
    if (request.method == "DELETE") return FakeHttpResponse{200, "{}"};
    ++downloads;
    const QString start = QStringLiteral("2024-05-%1T06:00:00Z").arg(name.section(QLatin1Char('-'), 1, 1).toInt() + 1, 2,
                                                                     10, QLatin1Char('0'));
    return FakeHttpResponse{200, garminActivityFit(qPrintable(start)), "application/octet-stream"};
  });
  // Stopped once the first group of ten has come, as its save starts.
  context.stopRequested = [&] { return downloads.load() >= 10; };
  // The stop comes out as an exception of its own type, which tells it from a failed sync; the ten
  // sessions on their way are stored all the same.
  const std::exception_ptr stopped = run();
  ASSERT_TRUE(stopped);
  EXPECT_THROW(std::rethrow_exception(stopped), SyncStoppedError);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 10);
  for (int i = 0; i < 10; ++i) {
    const QString copy = QStringLiteral("files/2024-05-%1/u-%2-file.fit").arg(i + 1, 2, 10, QLatin1Char('0')).arg(i);
    EXPECT_TRUE(QFile::exists(QDir(dir_.path()).filePath(copy))) << "no kept copy " << copy.toStdString();
  }

  // The counter is already at ten, so the old condition would stop the rerun at once.
  context.stopRequested = [] { return false; };
  ASSERT_FALSE(run());
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 12);
  for (int i = 0; i < 12; ++i) {
    const QString copy = QStringLiteral("files/2024-05-%1/u-%2-file.fit").arg(i + 1, 2, 10, QLatin1Char('0')).arg(i);
    EXPECT_TRUE(QFile::exists(QDir(dir_.path()).filePath(copy))) << "no kept copy " << copy.toStdString();
  }
}

TEST_F(GarminSyncTest, AFailedListIsAFailureNotAnEmptyOne) {
  // A refused list and an empty one both leave nothing to fetch; what tells them apart is the
  // exception, the text and the timestamp, which a failed run must not set.
  server.route("/api/garmin/data", FakeHttpResponse{403, R"({"errorCode":"integrationNotActive","message":"no"})"});
  std::vector<QString> texts;
  QObject::connect(&status, &SyncLoadingController::progressChanged, [&] {
    if (!status.statusText("garmin").isEmpty()) texts.push_back(status.statusText("garmin"));
  });
  EXPECT_TRUE(run());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Could not list Garmin files"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "No new FIT files to process"), texts.end());
  EXPECT_FALSE(status.getLastSyncTimestamp(GarminIntegration()).has_value());

  listFiles({{"u-sleep.json", true}});
  texts.clear();
  EXPECT_FALSE(run());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "No new FIT files to process"), texts.end());
}

TEST_F(GarminSyncTest, StressAndDailyFilesAreStoredAndKeptABadOneIsToldOnceARerunChangesNoRow) {
  // Set once for both passes, so that what the first one remembers about told files reaches the
  // second.
  services.preferences = std::make_shared<platform::InMemoryPreferencesStore>();
  listFiles({{"u-stress-1.json", true}, {"u-stress-2.json", true}, {"u-dailies-1.json", true}});
  server.route("/api/garmin/data/u-stress-1.json",
               FakeHttpResponse{200, R"({"summaryId": "st1", "calendarDate": "2024-05-03", "startTimeInSeconds": 1714683600,
                                         "startTimeOffsetInSeconds": 10800, "timeOffsetStressLevelValues": {"0": 75}})"});
  server.route("/api/garmin/data/u-stress-2.json", FakeHttpResponse{200, R"({"calendarDate": "2024-05-02"})"});
  server.route("/api/garmin/data/u-dailies-1.json",
               FakeHttpResponse{200, R"({"summaryId": "d1", "calendarDate": "2024-05-03", "steps": 12000,
                                         "startTimeInSeconds": 1714683600, "timeOffsetHeartRateSamples": {"60": 58}})"});
  std::map<SyncDomain, std::pair<int, SyncDataTypeStatus>> last;
  QObject::connect(&status, &SyncLoadingController::progressChanged, [&] {
    const auto all = status.getAllSyncProgress();
    if (!all.count("garmin")) return;
    for (const auto& p : all.at("garmin")) last[p.dataType] = {p.count, p.status};
  });
  for (int pass = 0; pass < 2; ++pass) {
    // A fresh counter per pass keeps the notices of the first run out of the second.
    context.failedSaves = std::make_shared<FailedSaveCount>();
    ASSERT_FALSE(run());
    EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_stress_entities WHERE id = 'st1'"), 1);
    EXPECT_EQ(count("SELECT steps FROM garmin_daily_activity_entities WHERE summary_id = 'd1'"), 12000);
    // The file without an id can never be stored: no failed save to retry, but told by name once.
    EXPECT_EQ(last[SyncDomain::stress], std::make_pair(1, SyncDataTypeStatus::completed));
    EXPECT_EQ(context.failedSaves->count.load(), 0);
    EXPECT_EQ(context.failedSaves->notices(),
              pass == 0 ? QStringList{garminRefusedFilesNotice({"u-stress-2.json"})} : QStringList());
    EXPECT_EQ(last[SyncDomain::activity], std::make_pair(1, SyncDataTypeStatus::completed));
    EXPECT_TRUE(status.getLastSyncTimestamp(GarminIntegration()).has_value());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_stress_entities"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_daily_activity_entities"), 1);
  for (const char* name : {"u-stress-1.json", "u-dailies-1.json"}) {
    // Stored wellness files are read in both passes but not deleted, in contrast to activity
    // files.
    for (const auto& r : server.requestsTo(QStringLiteral("/api/garmin/data/") + name)) EXPECT_EQ(r.method, "GET");
  }
}

// Every activity stored and deleted, files that can never be stored left on the backend: the
// run is a success, nothing counts as a save to retry, and the user hears once which files were
// left out and, on every run, how many list entries could not be read.
TEST_F(GarminSyncTest, FilesThatCanNeverBeStoredAreToldOnceByNameAndTheStatusReadsSuccess) {
  services.preferences = std::make_shared<platform::InMemoryPreferencesStore>();
  Json data = Json::array();
  for (const char* name : {"u-1-file.fit", "u-bad-file.fit", "u-stress-x.json", "u-dailies-x.json", "u-sleep-x.json",
                           "u-stress-none.json", "u-dailies-none.json", "u-sleep-none.json"})
    data.push_back({{"filename", name}, {"lastModified", "2024-05-01T10:00:00Z"}});
  // An entry without a date and, below it, one that is no object at all: these are the two that
  // the skipped notice counts.
  data.push_back({{"filename", "u-2-file.fit"}});
  data.push_back(42);
  server.route("/api/garmin/data", FakeHttpResponse{200, QByteArray::fromStdString(Json{{"data", data}}.dump())});
  const QByteArray fit = garminActivityFit("2024-05-01T06:00:00Z");
  server.route("/api/garmin/data/u-1-file.fit", [fit](const test::FakeHttpRequest& request) {
    return request.method == "DELETE" ? FakeHttpResponse{200, "{}"} : FakeHttpResponse{200, fit, "application/octet-stream"};
  });
  server.route("/api/garmin/data/u-bad-file.fit", FakeHttpResponse{200, "not a fit file at all", "application/octet-stream"});
  // Valid JSON of the wrong shape: lists of numbers and a bare text hold no record, so these files
  // are refused, as is the activity file above that is no FIT data.
  server.route("/api/garmin/data/u-stress-x.json", FakeHttpResponse{200, "[1, 2]"});
  server.route("/api/garmin/data/u-dailies-x.json", FakeHttpResponse{200, "\"text\""});
  server.route("/api/garmin/data/u-sleep-x.json", FakeHttpResponse{200, "[3]"});
  // An empty list holds no data: nothing to store, nothing refused.
  for (const char* name : {"u-stress-none.json", "u-dailies-none.json", "u-sleep-none.json"})
    server.route(QStringLiteral("/api/garmin/data/") + name, FakeHttpResponse{200, "[]"});

  SyncDispatcherHooks hooks;
  hooks.pause = [](int) {};
  std::vector<QString> toasts;
  hooks.toast = [&toasts](const QString& title, const QString& message, bool) { toasts.push_back(title + ": " + message); };
  // status belongs to the fixture, so the shared pointer gets a deleter that does nothing; the
  // usual one would destroy a member.
  auto shared = std::shared_ptr<SyncLoadingController>(&status, [](SyncLoadingController*) {});
  SyncDispatcher dispatcher(shared, hooks);
  dispatcher.setProvider(IntegrationKind::garmin, garminBaseSync(services));
  const QString skipped = garminSkippedEntriesNotice(2);
  // The names come by kind, sleep, stress, daily and then activity files, not in the order of the
  // list.
  const QString refused =
      garminRefusedFilesNotice({"u-sleep-x.json", "u-stress-x.json", "u-dailies-x.json", "u-bad-file.fit"});
  // Two runs: the refused names are told in the first alone, while the count of unreadable entries
  // is told again in the second.
  for (const QStringList& expected : {QStringList{skipped, refused}, QStringList{skipped}}) {
    bool finished = false;
    dispatcher.sync(GarminIntegration(), DateTimeRange{}, [&](std::exception_ptr error) {
      EXPECT_FALSE(error);
      finished = true;
    });
    // Waits for both: the callback may come while status is still busy, and the next sync must
    // start from an idle one.
    ASSERT_TRUE(testing::runEventsUntil([&] { return finished && !status.isBusy(); }));
    EXPECT_EQ(dispatcher.failedSavesOfLastRun(GarminIntegration()), 0) << "nothing the next sync could store";
    EXPECT_EQ(dispatcher.noticesOfLastRun(GarminIntegration()), expected);
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), SyncDispatcher::noticesTitle(GarminIntegration()) + ": " + expected.join('\n'));
    EXPECT_TRUE(status.getLastSyncTimestamp(GarminIntegration()).has_value());
    EXPECT_FALSE(status.getLastFailedSync(GarminIntegration()).has_value());
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'garmin'"), 1);
  EXPECT_EQ(server.requestsTo("/api/garmin/data/u-1-file.fit").back().method, "DELETE");
  for (const auto& r : server.requestsTo("/api/garmin/data/u-bad-file.fit")) EXPECT_EQ(r.method, "GET") << "kept";
}

}  // namespace
}  // namespace vadavuv::integrations
