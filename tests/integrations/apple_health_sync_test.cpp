// The Apple Health run through the dispatcher, on its worker thread, reading a local exchange
// folder: vitals, daily activity and sleep reach their tables in chunks of 28 days, newest
// first; a second run changes nothing, a night cut by a chunk boundary ends as one session, and
// an unreadable line is skipped. Without an exchange folder the run does nothing and tells
// nothing.
#include "integrations/apple_health/apple_health_sync.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "data/health/health_data_point.h"
#include "integration_test_helpers.h"
#include "integrations/apple_health/health_exchange_folder.h"
#include "platform/settings_preferences_store.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_config/storage_names.h"

namespace vadavuv::integrations {
namespace {

// Writes health points as JSON lines into a folder, runs the sync over a date range and checks the
// stored rows with SQL. The fixture's run method starts the dispatcher, which calls the Apple
// Health provider; that asks the source factory for a reader and saves into the fixture's
// database. Progress texts and toasts are collected on the way, and a test compares them after run
// returns. Points have to be written before run is called, since the run reads the file. All dates
// lie in 2024, and the clock given to the sync stands at noon on 1 July.
QDateTime ahsAt(int month, int day, int hour, int minute = 0) { return QDateTime(QDate(2024, month, day), QTime(hour, minute)); }

// Goes through the app's own JSON conversion, so the lines have the form that the exchange folder
// reads. The source is the same for every point, which is why the tests expect one device and
// activity ids that start with com_apple_health_W1.
Json ahsPoint(const QString& uuid, const char* type, double value, const QDateTime& from, const QDateTime& to,
              const char* unit = "COUNT") {
  health::HealthDataPoint p;
  p.uuid = uuid;
  p.type = QString::fromLatin1(type);
  p.unit = QString::fromLatin1(unit);
  p.value = value;
  p.dateFrom = from;
  p.dateTo = to;
  p.sourceId = QStringLiteral("com.apple.health.W1");
  p.sourceDeviceId = QStringLiteral("W1");
  p.sourceName = QStringLiteral("Anna's Apple Watch");
  p.recordingMethod = QStringLiteral("automatic");
  return healthDataPointToJson(p);
}

class AppleHealthSyncTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    folder = dir_.filePath(QStringLiteral("apple_health"));
    QDir().mkpath(folder);
    services.database = db_;
    services.samples = duck_;
    // A null source means there is nothing to sync. The folder itself always exists here, so the
    // test without data differs from the others only in never writing the points file.
    services.source = [this]() -> std::shared_ptr<HealthDataSource> {
      auto source = std::make_shared<HealthExchangeFolder>(folder);
      return source->isAvailable() ? source : nullptr;
    };
    services.preferences = preferences.get();
    // A fixed clock keeps the results independent of the day on which the tests run.
    services.now = [] { return ahsAt(7, 1, 12); };
    SyncDispatcherHooks hooks;
    // Title, message and error flag are joined into one string, so that a test can compare a whole
    // toast at once.
    hooks.toast = [this](const QString& title, const QString& message, bool isError) {
      toasts.push_back(title + QStringLiteral(": ") + message + (isError ? QStringLiteral(" (error)") : QString()));
    };
    dispatcher = std::make_shared<SyncDispatcher>(status, hooks);
    dispatcher->setProvider(IntegrationKind::appleHealth, appleHealthBaseSync(services));
  }

  // Each call replaces the whole file, so a test that changes one point has to write all of them
  // again. The extra line goes out as it is, without the JSON conversion, which allows a malformed
  // one.
  void writePoints(const std::vector<Json>& points, const QByteArray& extraLine = {}) {
    QFile file(QDir(folder).filePath(QStringLiteral("health_points.jsonl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const Json& p : points) file.write(QByteArray::fromStdString(p.dump()) + '\n');
    if (!extraLine.isEmpty()) file.write(extraLine + '\n');
  }

  // Gives back the error of the run, or a null pointer when it succeeded, so
  // ASSERT_FALSE(run(...)) means that no error came. The statuses start empty for each run, but
  // the toasts pile up until a test clears them.
  std::exception_ptr run(const QDateTime& start, const QDateTime& end) {
    bool finished = false;
    std::exception_ptr outcome;
    statuses.clear();
    auto connection = QObject::connect(status.get(), &SyncLoadingController::progressChanged, [this] {
      // The signal can come again with an unchanged text, so only a text that differs from the
      // last one is kept; this lets a test compare the exact list.
      const QString text = status->statusText(QStringLiteral("apple_health"));
      if (!text.isEmpty() && (statuses.empty() || statuses.back() != text)) statuses.push_back(text);
    });
    dispatcher->sync(AppleHealthIntegration(), DateTimeRange{start, end}, [&](std::exception_ptr error) {
      outcome = error;
      finished = true;
    });
    // The wait has to process events, as the sync reports back to this thread through them. Both
    // conditions are needed: the callback fills the outcome, and the status must be idle before
    // another run starts.
    EXPECT_TRUE(testing::runEventsUntil([&] { return finished && !status->isBusy(); }));
    QObject::disconnect(connection);
    return outcome;
  }

  QString folder;
  // Has to stay above status, whose initializer uses it: members are initialized in the order of
  // their declaration. The services hold only a raw pointer to this store, so the fixture keeps it
  // alive.
  std::shared_ptr<platform::InMemoryPreferencesStore> preferences = std::make_shared<platform::InMemoryPreferencesStore>();
  std::shared_ptr<SyncLoadingController> status = std::make_shared<SyncLoadingController>(preferences);
  std::shared_ptr<SyncDispatcher> dispatcher;
  AppleHealthSyncServices services;
  std::vector<QString> statuses;
  std::vector<QString> toasts;
};

TEST_F(AppleHealthSyncTest, ARangeSavesVitalsActivityAndSleepAndASecondRunChangesNothing) {
  std::vector<Json> points;
  // Minute heart rate through one night, with breathing.
  for (int m = 0; m < 60; ++m) {
    const QDateTime t = ahsAt(6, 2, 1, m);
    // The values repeat 50, 51, 52 between 01:00 and 01:59, inside the night from 23:00 to 04:00,
    // which gives the session its lowest and highest rate.
    points.push_back(ahsPoint(QStringLiteral("hr%1").arg(m), "HEART_RATE", 50 + m % 3, t, t, "BEATS_PER_MINUTE"));
  }
  points.push_back(ahsPoint("br1", "RESPIRATORY_RATE", 14.0, ahsAt(6, 2, 2), ahsAt(6, 2, 2)));
  points.push_back(ahsPoint("br2", "RESPIRATORY_RATE", 15.0, ahsAt(6, 2, 3), ahsAt(6, 2, 3)));
  points.push_back(ahsPoint("s1", "SLEEP_LIGHT", 0, ahsAt(6, 1, 23), ahsAt(6, 2, 2)));
  points.push_back(ahsPoint("s2", "SLEEP_DEEP", 0, ahsAt(6, 2, 2), ahsAt(6, 2, 4)));
  points.push_back(ahsPoint("st1", "STEPS", 1200.4, ahsAt(6, 2, 9), ahsAt(6, 2, 10)));
  points.push_back(ahsPoint("st2", "STEPS", 300.3, ahsAt(6, 2, 23, 30), ahsAt(6, 2, 23, 40)));
  points.push_back(ahsPoint("st1", "STEPS", 1200.4, ahsAt(6, 2, 9), ahsAt(6, 2, 10)));  // a duplicate
  points.push_back(ahsPoint("old", "STEPS", 10, ahsAt(4, 20, 9), ahsAt(4, 20, 10)));   // the third chunk
  writePoints(points, R"({"uuid":"broken","type":"STEPS","dateFrom":"yesterday"})");

  // Whole days from 2 May to 1 Jul: chunks 5 Jun - 2 Jul, 8 May - 5 Jun, 2 May - 8 May; "old"
  // lies before the range.
  ASSERT_FALSE(run(ahsAt(5, 2, 12), ahsAt(7, 1, 12)));
  // The 61 whole days are cut from the end: 28 days back from 2 July is 4 June, 28 more is 7 May,
  // and the last 5 days reach 2 May. The texts write the day before the month.
  EXPECT_EQ(statuses, (std::vector<QString>{QStringLiteral("Starting sync..."), QStringLiteral("Initializing Apple Health sync..."),
                                            QStringLiteral("Syncing chunk 1/3 (4/6 - 2/7)"),
                                            QStringLiteral("Syncing chunk 2/3 (7/5 - 4/6)"),
                                            QStringLiteral("Syncing chunk 3/3 (2/5 - 7/5)")}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_vitals WHERE data_type = 'heart_rate'"), 60);
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_vitals WHERE data_type = 'respiratory_rate'"), 2);
  // Only 2 June has a row; the steps of 20 April would have made a second one.
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_activities"), 1);
  // The two samples are summed and then rounded: 1200.4 + 300.3 = 1500.7 gives 1501. Counting the
  // repeated st1 as well would give 2701.
  EXPECT_EQ(count("SELECT steps FROM apple_health_activities WHERE id = 'com_apple_health_W1_2024-06-02'"), 1501);
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_activities WHERE device_id IS NOT NULL"), 1);
  ASSERT_EQ(count("SELECT COUNT(*) FROM apple_health_sleeps"), 1);
  EXPECT_EQ(count("SELECT heart_rate_min FROM apple_health_sleeps"), 50);
  EXPECT_EQ(count("SELECT heart_rate_max FROM apple_health_sleeps"), 52);
  // Read as a double, because the mean of 14 and 15 has a fraction.
  const auto breathing = db_->select(QStringLiteral("SELECT breathing_rate_avg FROM apple_health_sleeps"));
  EXPECT_DOUBLE_EQ(std::get<double>(breathing.at(0).values().at(0)), 14.5);
  EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1) << "one device for the source";

  // Rows stored as they come again are not written at all (a replace gives each a new rowid).
  const qint64 rowids = count("SELECT SUM(rowid) FROM apple_health_vitals");
  ASSERT_FALSE(run(ahsAt(5, 2, 12), ahsAt(7, 1, 12)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_vitals"), 62);
  EXPECT_EQ(count("SELECT SUM(rowid) FROM apple_health_vitals"), rowids);
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_activities"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_sleeps"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM devices"), 1);

  // A sample that comes with a new value replaces its row.
  points[0] = ahsPoint("hr0", "HEART_RATE", 70, ahsAt(6, 2, 1), ahsAt(6, 2, 1), "BEATS_PER_MINUTE");
  writePoints(points);
  ASSERT_FALSE(run(ahsAt(5, 2, 12), ahsAt(7, 1, 12)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_vitals"), 62);
  EXPECT_EQ(count("SELECT CAST(value AS INTEGER) FROM apple_health_vitals WHERE id LIKE '%hr0'"), 70);
  EXPECT_EQ(count("SELECT CAST(value AS INTEGER) FROM apple_health_vitals WHERE id LIKE '%hr2'"), 52);
}

// The vitals are saved with the writer tuned for a long save (a larger page cache, savepoint
// journals in memory); the run leaves the writer as it found it.
TEST_F(AppleHealthSyncTest, TheRunLeavesTheDatabaseWriterAsItFoundIt) {
  // SQLite keeps cache_size and temp_store per connection, not in the database file, so they tell
  // something about the writer only when read on its connection; hence the transaction around the
  // selects.
  const auto writerSettings = [this] {
    std::vector<qint64> values;
    db_->transaction([&] {
      for (const char* pragma : {"PRAGMA cache_size", "PRAGMA temp_store"})
        values.push_back(std::get<qint64>(db_->select(QString::fromLatin1(pragma)).at(0).values().at(0)));
    });
    return values;
  };
  const std::vector<qint64> before = writerSettings();
  std::vector<Json> points;
  // One reading a minute from 08:00 to 09:59. With batches of 50 that makes three, the last
  // holding 20, so the settings are checked after a save of more than one batch.
  for (int m = 0; m < 120; ++m) {
    const QDateTime t = ahsAt(6, 2, 8, 0).addSecs(m * 60);
    points.push_back(ahsPoint(QStringLiteral("hr%1").arg(m), "HEART_RATE", 60 + m % 5, t, t, "BEATS_PER_MINUTE"));
  }
  writePoints(points);
  ASSERT_FALSE(run(ahsAt(6, 1, 12), ahsAt(6, 3, 12)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_vitals"), 120);
  EXPECT_EQ(writerSettings(), before);
}

TEST_F(AppleHealthSyncTest, RecordsThatCannotBeStoredEndTheRunWithAWarningThatCountsThem) {
  std::vector<Json> points;
  for (int m = 0; m < 60; ++m) {
    const QDateTime t = ahsAt(6, 2, 1, m);
    // Two readings the store refuses, each in its own batch of 50.
    const double bpm = m == 10 || m == 55 ? 250 : 50;
    points.push_back(ahsPoint(QStringLiteral("hr%1").arg(m), "HEART_RATE", bpm, t, t, "BEATS_PER_MINUTE"));
  }
  points.push_back(ahsPoint("s1", "SLEEP_LIGHT", 0, ahsAt(6, 1, 23), ahsAt(6, 2, 4)));
  points.push_back(ahsPoint("st1", "STEPS", 1200, ahsAt(6, 2, 9), ahsAt(6, 2, 10)));
  writePoints(points);
  // Refuses values above 200, so the two readings of 250 fail and those of 50 pass. ABORT undoes
  // the failing statement but leaves the transaction open.
  db_->execute(QStringLiteral("CREATE TRIGGER refuse_high_rates BEFORE INSERT ON apple_health_vitals WHEN NEW.value > 200 "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

  ASSERT_FALSE(run(ahsAt(6, 1, 0), ahsAt(6, 10, 0))) << "what could be stored was stored: no error";
  // 60 readings less the two refused. A refused record must not take its batch with it: here that
  // would lose all 60.
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_vitals"), 58);
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_sleeps"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_activities"), 1);
  EXPECT_EQ(toasts, (std::vector<QString>{QStringLiteral(
                        "Apple Health sync finished with errors: 2 records could not be stored. The rest was saved, and "
                        "the next sync tries them again. (error)")}));
  // The count stays available after the run, and a run with failed saves is recorded as a failed
  // sync although it returned no error.
  EXPECT_EQ(dispatcher->failedSavesOfLastRun(AppleHealthIntegration()), 2);
  EXPECT_FALSE(status->getLastSyncTimestamp(AppleHealthIntegration()).has_value()) << "no clean sync";
  EXPECT_TRUE(status->getLastFailedSync(AppleHealthIntegration()).has_value());

  // Once the store takes them, the next run stores them and ends clean, without a warning.
  db_->execute(QStringLiteral("DROP TRIGGER refuse_high_rates"));
  // Needed because run does not empty the toasts, and the check below would find the warning of
  // the first run.
  toasts.clear();
  ASSERT_FALSE(run(ahsAt(6, 1, 0), ahsAt(6, 10, 0)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_vitals"), 60);
  EXPECT_TRUE(toasts.empty());
  EXPECT_EQ(dispatcher->failedSavesOfLastRun(AppleHealthIntegration()), 0);
  EXPECT_TRUE(status->getLastSyncTimestamp(AppleHealthIntegration()).has_value());
}

TEST_F(AppleHealthSyncTest, ANightCutByAChunkBoundaryEndsAsOneSession) {
  writePoints({ahsPoint("a", "SLEEP_LIGHT", 0, ahsAt(6, 1, 23), ahsAt(6, 2, 2)),
               ahsPoint("b", "SLEEP_DEEP", 0, ahsAt(6, 2, 2), ahsAt(6, 2, 5))});
  // Chunks 2 Jun - 30 Jun and 5 May - 2 Jun: the boundary at midnight cuts the night.
  ASSERT_FALSE(run(ahsAt(5, 5, 0), ahsAt(6, 30, 0)));
  ASSERT_EQ(count("SELECT COUNT(*) FROM apple_health_sleeps"), 1);
  // A later run whose range begins after the night's start still stores it whole.
  ASSERT_FALSE(run(ahsAt(6, 2, 0), ahsAt(6, 3, 0)));
  ASSERT_EQ(count("SELECT COUNT(*) FROM apple_health_sleeps"), 1);
  // 23:00 to 05:00 is 360 minutes, 180 light and 180 deep. A session cut at the start of this
  // range would have only the 300 minutes after midnight, which the row count alone would not
  // show.
  EXPECT_EQ(count("SELECT total_sleep_duration FROM apple_health_sleeps"), 360);
}

TEST_F(AppleHealthSyncTest, TheUsersSelectionDecidesTheTypes) {
  writePoints({ahsPoint("h", "HEART_RATE", 60, ahsAt(6, 2, 1), ahsAt(6, 2, 1)),
               ahsPoint("s", "STEPS", 10, ahsAt(6, 2, 9), ahsAt(6, 2, 9))});
  // The run reads the same store through the services, so the choice made here also decides what
  // is synced.
  preferences->setString(namespacedStorageName(QStringLiteral("apple_health_selected_data_types")),
                         QStringLiteral(R"(["HEART_RATE","NOT_A_TYPE"])"));
  // A name that is not a known type is dropped from the selection, and the valid one beside it
  // still counts.
  EXPECT_EQ(getAppleHealthDataTypes(preferences.get()), QStringList{QStringLiteral("HEART_RATE")});
  ASSERT_FALSE(run(ahsAt(6, 1, 0), ahsAt(6, 10, 0)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_vitals"), 1);
  // The file does hold a steps sample in the range; it is left out because its type was not
  // selected.
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_activities"), 0);
  preferences->setString(namespacedStorageName(QStringLiteral("apple_health_selected_data_types")), QStringLiteral("{not json"));
  // A selection that cannot be parsed counts as none, so the default types apply instead of an
  // empty list.
  EXPECT_EQ(getAppleHealthDataTypes(preferences.get()), defaultAppleHealthDataTypes());
  EXPECT_EQ(defaultAppleHealthDataTypes().size(), 17);
}

TEST_F(AppleHealthSyncTest, WithoutAnExchangeFolderNothingRunsAndNothingIsTold) {
  // The completion callback has to come even when there is nothing to do, since run waits for it.
  // The null error shows that a missing source is not a failure.
  EXPECT_FALSE(run(ahsAt(6, 1, 0), ahsAt(6, 10, 0)));
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM apple_health_vitals"), 0);
}

TEST_F(AppleHealthSyncTest, AnUnreadableFolderFailsTheRunAndTheErrorReachesTheDispatcher) {
  writePoints({ahsPoint("h", "HEART_RATE", 60, ahsAt(6, 2, 1), ahsAt(6, 2, 1))});
  // Stands in for the folder and throws on the first read, whatever types or dates are asked for.
  // It is returned without an availability check, so the run does get as far as reading.
  services.source = [] () -> std::shared_ptr<HealthDataSource> {
    struct Failing : HealthDataSource {
      std::vector<health::HealthDataPoint> read(const QStringList&, const QDateTime&, const QDateTime&) override {
        throw HealthDataReadError("HealthKit said no");
      }
    };
    return std::make_shared<Failing>();
  };
  // Comes after the change to the services, so that the provider is built with the failing source.
  dispatcher->setProvider(IntegrationKind::appleHealth, appleHealthBaseSync(services));
  const auto error = run(ahsAt(5, 1, 0), ahsAt(6, 10, 0));
  ASSERT_TRUE(error);
  // The 40 days make two chunks, the newest first: 10 June less 28 days is 13 May. The last text
  // still names chunk 1, so the error ended the run there.
  EXPECT_EQ(statuses.back(), QStringLiteral("Syncing chunk 1/2 (13/5 - 10/6)")) << "the older chunk is never read";
}

}  // namespace
}  // namespace vadavuv::integrations
