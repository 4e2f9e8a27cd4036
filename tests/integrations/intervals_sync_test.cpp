// The Intervals.icu run through the dispatcher, on its worker thread, against the loopback
// server: activities with streams become sessions five at a time, zones reach the athlete
// settings (and their in-memory copy), wellness days their four tables; a second run changes
// nothing and a refused key stops runs until a new one is saved.
#include "integrations/intervals/intervals_sync.h"

#include <gtest/gtest.h>

#include "data/duckdb/duckdb_connection.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
#include "integration_test_helpers.h"
#include "platform/secure_credential_store.h"
#include "platform/settings_preferences_store.h"
#include "support/fake_http_server.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;
using test::FakeHttpServer;

// The two stamps name the same moment at a three-hour offset, so a test can tell which one was
// stored: day 1 gives 06:00Z and 09:00 local. The day is padded to two digits, so 5 becomes
// "2024-05-05". With withStart false both keys are missing, not null.
Json intervalsActivityJson(const QString& id, int day, bool withStart = true) {
  Json a{{"id", id.toStdString()}, {"type", "Run"}, {"elapsed_time", 600}, {"distance", 2000.0}};
  if (withStart) {
    a["start_date"] = QStringLiteral("2024-05-%1T06:00:00Z").arg(day, 2, 10, QLatin1Char('0')).toStdString();
    a["start_date_local"] = QStringLiteral("2024-05-%1T09:00:00").arg(day, 2, 10, QLatin1Char('0')).toStdString();
  }
  return a;
}

// Builds two parallel arrays of equal length, one entry per sample. Heart rate cycles from 120 to
// 149 and speed stays at 3.0; the number passed in is the count sampleCount() should find once the
// session is stored.
QByteArray intervalsStreamsJson(int samples) {
  Json hr = Json::array(), speed = Json::array();
  for (int i = 0; i < samples; ++i) {
    hr.push_back(120 + i % 30);
    speed.push_back(3.0);
  }
  return QByteArray::fromStdString(Json::array({Json{{"type", "heartrate"}, {"data", hr}},
                                                Json{{"type", "velocity_smooth"}, {"data", speed}}})
                                       .dump());
}

// Wires the real credential storage, settings file, databases and dispatcher to a loopback server,
// and records toasts, pauses and save calls for the tests to read. Tests set routes or change
// services first, then call run(), then look at the stores.
class IntervalsSyncTest : public fixtures::TrainingStorageTest {
 protected:
  // The base SetUp runs first because the lines below use its dir_ and db_. The server has to be
  // started before its baseUrl() goes into the client options.
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    ASSERT_TRUE(server.start());
    credentials->saveCredentials("key", "i9");
    athleteStore = std::make_shared<athlete::FileAthleteSettingsRepository>(dir_.path());
    notifier = std::make_shared<athlete::AthleteSettingsNotifier>(athlete::AthleteSettings::defaultSettings(),
                                                                  athleteStore);
    notifier->initialize();
    services.credentials = credentials;
    services.clientOptions.siteUrl = server.baseUrl();
    services.database = db_;
    auto save = training::saveTrainingSessions(*db_, fixtures::TrainingStorageTest::services());
    // Wraps the real save, so sessions that are not refused do reach the database. failingId is
    // read through this at each call, which lets a test choose the refused session after SetUp.
    services.saveSessions = [this, save](const std::vector<training::TrainingSession>& batch) {
      // The failing session is refused alone; the batch's others are saved together.
      std::vector<training::TrainingSession> others;
      for (const auto& s : batch)
        if (s.id != failingId) others.push_back(s);
      const auto stored = save(others, {});
      std::vector<std::exception_ptr> errors;
      // The result needs one entry per batch position, but stored has none for the refused
      // session. So k walks the batch while o moves only when a stored result is taken. With the
      // second of three refused, the entries are stored[0], "disk full", stored[1].
      for (std::size_t k = 0, o = 0; k < batch.size(); ++k)
        errors.push_back(batch[k].id == failingId ? std::make_exception_ptr(std::runtime_error("disk full")) : stored[o++]);
      // Counts calls, not sessions, which is how a test sees that a batch went through in one
      // save.
      ++saveCalls;
      return errors;
    };
    services.storedSessions = [this] { return storedIntervalsSessions(*db_, duck_.get()); };
    services.athleteSettings = athleteStore;
    // Title and message are joined with ": ", so the expected toasts read "Sync Complete: ..." as
    // one string. The toast kind is dropped and therefore not checked here.
    services.toast = [this](const QString& title, const QString& message, IntervalsToastKind) {
      std::lock_guard lock(toastMutex);
      toasts.push_back(title + QStringLiteral(": ") + message);
    };
    SyncDispatcherHooks hooks;
    // Notes the requested wait instead of sleeping, so a test with several batches does not really
    // wait seconds between them.
    hooks.pause = [this](int ms) {
      std::lock_guard lock(toastMutex);
      pauses.push_back(ms);
    };
    dispatcher = std::make_shared<SyncDispatcher>(status, hooks);
    // A test that changes services later builds a new provider from it and sets that in place of
    // this one.
    dispatcher->setProvider(IntegrationKind::intervals, intervalsBaseSync(services));
    // FTP and power zones sit in one entry and heart rate data in the other, so the run has to
    // combine both. The three power limits are expected to become two zones.
    server.route("/api/v1/athlete/i9/sport-settings",
                 FakeHttpResponse{200, R"([{"types":["Ride"],"ftp":301,"power_zones":[150,200,250]},
                                           {"hr_zones":[110,130,150],"max_hr":188}])"});
    // The days carry different fields on purpose: the first has sleep, resting heart rate, mood
    // and steps, the second only hrv.
    server.route("/api/v1/athlete/i9/wellness",
                 FakeHttpResponse{200, R"([{"id":"2024-05-01","sleep_secs":28000,"restingHR":47,"mood":3,"steps":9000},
                                           {"id":"2024-05-03","hrv":61.5}])"});
  }

  // Calling this again replaces the earlier answer for the path; the refused-key test uses that to
  // swap its 401 for an empty list.
  void listActivities(const Json& list) {
    server.route("/api/v1/athlete/i9/activities", FakeHttpResponse{200, QByteArray::fromStdString(list.dump())});
  }

  // Returns the error handed to the completion callback, null when there was none. A null result
  // does not mean that everything was stored: refused saves are reported through the toast and
  // failedSavesOfLastRun().
  std::exception_ptr run() {
    bool finished = false;
    std::exception_ptr outcome;
    // The range covers May 2024 up to midnight at the start of the 31st, so test activities and
    // planned sessions need days well inside it.
    dispatcher->sync(IntervalsIntegration(),
                     DateTimeRange{QDateTime(QDate(2024, 5, 1), QTime(0, 0)), QDateTime(QDate(2024, 5, 31), QTime(0, 0))},
                     [&](std::exception_ptr error) {
                       outcome = error;
                       finished = true;
                     });
    // Waits for the callback and for the controller to be idle. With the callback alone, a second
    // run() in the same test could start while the first still counts as busy.
    EXPECT_TRUE(testing::runEventsUntil([&] { return finished && !status->isBusy(); }));
    return outcome;
  }

  // Samples are keyed by DuckDB's own session id, so the join goes through session_mapping to
  // reach them from the SQLite id. COUNT(*) gives one row even without matches, so 0 can mean a
  // session without samples or one that is not mapped at all.
  qint64 sampleCount(const QString& sessionId) {
    const duck::DuckResult r = duck_->executeWithConnection([&](duck::DuckDBConnection& c) {
      return c.query(QStringLiteral("SELECT COUNT(*) FROM training_samples s JOIN session_mapping m ON "
                                    "s.duckdb_session_id = m.duckdb_session_id WHERE m.sqlite_session_id = ?"),
                     {duck::DuckValue(sessionId)});
    });
    return std::get<int64_t>(r.rows.at(0).at(0));
  }

  FakeHttpServer server;
  std::shared_ptr<platform::InMemoryCredentialStore> store = std::make_shared<platform::InMemoryCredentialStore>(false);
  // Built from store, so store has to stay declared above it: members are initialised in
  // declaration order.
  std::shared_ptr<IntervalsCredentialsStorage> credentials = std::make_shared<IntervalsCredentialsStorage>(store);
  std::shared_ptr<athlete::FileAthleteSettingsRepository> athleteStore;
  std::shared_ptr<athlete::AthleteSettingsNotifier> notifier;
  std::shared_ptr<SyncLoadingController> status =
      std::make_shared<SyncLoadingController>(std::make_shared<platform::InMemoryPreferencesStore>());
  std::shared_ptr<SyncDispatcher> dispatcher;
  IntervalsSyncServices services;
  // Compared with the stored session id, which has the "intervals_" prefix, not with the bare id
  // the server lists.
  QString failingId;
  int saveCalls = 0;
  // Guards toasts and pauses, which the hooks fill during a run. A test must not hold it while
  // calling run(), because the toast hook takes the same lock and would block.
  std::mutex toastMutex;
  std::vector<QString> toasts;
  std::vector<int> pauses;
};

TEST_F(IntervalsSyncTest, ARangeBecomesSessionsZonesAndWellnessAndASecondRunChangesNothing) {
  // Five entries, two usable: a1 appears twice, "nostart" has no start, and "bad" has text where
  // elapsed_time needs a number. One unreadable entry must not cost the others their import.
  Json list = Json::array({intervalsActivityJson("a1", 1), intervalsActivityJson("a2", 2), intervalsActivityJson("a1", 1),
                           intervalsActivityJson("nostart", 3, false), Json{{"id", "bad"}, {"elapsed_time", "x"}}});
  listActivities(list);
  server.route("/api/v1/activity/a1/streams", FakeHttpResponse{200, intervalsStreamsJson(600)});
  server.route("/api/v1/activity/a2/streams", FakeHttpResponse{404, "{}"});

  ASSERT_FALSE(run());
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'intervals'"), 2)
      << "the duplicate, the unreadable one and the one without a start are left out";
  EXPECT_EQ(sampleCount("intervals_a1"), 600);
  EXPECT_EQ(sampleCount("intervals_a2"), 0) << "streams that failed: imported without samples";
  // 1714543200 is 2024-05-01 06:00 UTC. Had the local 09:00 been taken as UTC, the value would be
  // 10800 higher.
  EXPECT_EQ(count("SELECT start_time FROM training_sessions WHERE id = 'intervals_a1'"), 1714543200)
      << "the stored start is the instant";
  EXPECT_EQ(count("SELECT CAST(total_distance AS INTEGER) FROM training_sessions WHERE id = 'intervals_a1'"), 2000);
  // An activity without a start is dropped before its streams are requested, so it costs no call.
  EXPECT_EQ(server.requestsTo("/api/v1/activity/nostart/streams").size(), 0u);

  // Only the first day has sleep and mood, hence one row each, while resting heart rate on one day
  // and hrv on the other give two sensing rows.
  EXPECT_EQ(count("SELECT COUNT(*) FROM intervals_sleeps"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM intervals_sensing_entities"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM intervals_stresses"), 1);
  EXPECT_EQ(count("SELECT steps FROM intervals_activity_metrics WHERE id = '2024-05-01'"), 9000);

  EXPECT_EQ(athleteStore->loadAthleteSettings().ftp, 301);
  ASSERT_EQ(athleteStore->loadAthleteSettings().powerZones.size(), 2u);
  // The notifier may follow only after further events are handled, so the test waits here. The
  // wait's result is ignored because the next line fails with a clearer message.
  testing::runEventsUntil([&] { return notifier->settings().ftp == 301; });
  EXPECT_EQ(notifier->settings().ftp, 301) << "the in-memory settings follow, so the form cannot save old zones";
  EXPECT_EQ(notifier->settings().maxHeartRate, 188);
  EXPECT_TRUE(status->getLastSyncTimestamp(IntervalsIntegration()).has_value());
  {
    std::lock_guard lock(toastMutex);
    EXPECT_EQ(toasts.back(), "Sync Complete: Successfully imported 2 activities from Intervals.icu");
  }

  // The athlete's notes stay: a stored session with samples is neither fetched nor saved again.
  db_->execute(QStringLiteral("UPDATE training_sessions SET notes = 'kept' WHERE id = 'intervals_a1'"));
  // Taken before the second run: an unchanged row count alone would not show whether the row had
  // been written again.
  const qint64 sleepSynced = count("SELECT synced_at FROM intervals_sleeps");
  ASSERT_FALSE(run());
  // The server's request log spans both runs, so 1 means that the second run did not ask for a1.
  EXPECT_EQ(server.requestsTo("/api/v1/activity/a1/streams").size(), 1u);
  EXPECT_EQ(server.requestsTo("/api/v1/activity/a2/streams").size(), 2u) << "stored without samples: tried again";
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE notes = 'kept'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'intervals'"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM intervals_sleeps"), 1);
  EXPECT_EQ(count("SELECT synced_at FROM intervals_sleeps"), sleepSynced);
}

TEST_F(IntervalsSyncTest, FiveAtATimeWithPausesBetweenBatchesAndFailedSavesCounted) {
  Json list = Json::array();
  // Twelve activities, b0 to b11 on 1 to 12 May, split into batches of 5, 5 and 2.
  for (int i = 0; i < 12; ++i) list.push_back(intervalsActivityJson(QStringLiteral("b%1").arg(i), 1 + i));
  listActivities(list);
  const QByteArray streams = intervalsStreamsJson(5);
  server.routePrefix("/api/v1/activity/", [streams](const FakeHttpRequest&) { return FakeHttpResponse{200, streams}; });
  failingId = QStringLiteral("intervals_b4");
  std::vector<int> reports;
  // Keeps a training count only when it differs from the last one kept, so repeated signals with
  // the same count do not make the expected list depend on how often the controller reports.
  QObject::connect(status.get(), &SyncLoadingController::progressChanged, [&] {
    const auto all = status->getAllSyncProgress();
    // There may be no entry for the integration when the signal arrives, and at() would throw
    // then.
    if (!all.count("intervals")) return;
    for (const auto& p : all.at("intervals"))
      if (p.dataType == SyncDomain::training && (reports.empty() || reports.back() != p.count)) reports.push_back(p.count);
  });
  EXPECT_FALSE(run());
  // Three batches have two gaps, so there is no pause after the last one.
  EXPECT_EQ(pauses, (std::vector<int>{2000, 2000}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM training_sessions WHERE integration = 'intervals'"), 11);
  EXPECT_EQ(saveCalls, 3) << "each batch in one save";
  // The planned-workout step reports on the same bar (0 of 4, then 0 done while it is off).
  EXPECT_EQ(reports, (std::vector<int>{0, 5, 10, 12, 0, 11}));
  std::lock_guard lock(toastMutex);
  EXPECT_EQ(toasts.back(), "Sync Finished With Errors: Imported 11 activities from Intervals.icu; 1 could not be saved");
  EXPECT_FALSE(status->getLastSyncTimestamp(IntervalsIntegration()).has_value()) << "a failed save is no clean sync";
  EXPECT_EQ(dispatcher->failedSavesOfLastRun(IntervalsIntegration()), 1) << "the palette then shows no success";
}

// Settings that cannot be written.
class RefusingAthleteSettings : public athlete::AbstractAthleteSettingsRepository {
 public:
  // Loading works, so the failure appears only when the run tries to write the zones.
  athlete::AthleteSettings loadAthleteSettings() override { return athlete::AthleteSettings::defaultSettings(); }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings&) override {
    throw std::runtime_error("read-only folder");
  }
};

// Wellness days and zones that were fetched but not stored make the run end with the counted
// warning, as refused activities do, never "Sync Complete" and a clean last sync.
TEST_F(IntervalsSyncTest, RefusedWellnessDaysAndZoneSavesAreCountedInTheRunsWarning) {
  // One run per case. notSaved adds up refused wellness days and a refused zone save, the latter
  // counting as one however many zones it held.
  struct Case {
    const char* name;
    const char* wellness;
    bool zonesRefused;
    int notSaved;
    const char* toast;
  };
  const Case cases[] = {
      {"an unreadable day", R"([{"id":"2024-05-01","steps":9000},{"id":"2024-05-02","steps":"many"}])", false, 1,
       "Sync Finished With Errors: Imported 0 activities from Intervals.icu; 1 wellness record could not be saved"},
      {"days the tables refuse", R"([{"id":"someday","hrv":50},{"id":"2024-13-40","steps":5}])", false, 2,
       "Sync Finished With Errors: Imported 0 activities from Intervals.icu; 2 wellness records could not be saved"},
      {"zones the settings refuse", R"([{"id":"2024-05-01","steps":9000}])", true, 1,
       "Sync Finished With Errors: Imported 0 activities from Intervals.icu; the training zones could not be saved"},
      {"everything stored", R"([{"id":"2024-05-01","steps":9000}])", false, 0,
       "Sync Complete: Successfully imported 0 activities from Intervals.icu"},
  };
  // With no activities, each counted failure must come from wellness or zones.
  listActivities(Json::array());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("/api/v1/athlete/i9/wellness", FakeHttpResponse{200, c.wellness});
    std::shared_ptr<athlete::AbstractAthleteSettingsRepository> settings = athleteStore;
    if (c.zonesRefused) settings = std::make_shared<RefusingAthleteSettings>();
    services.athleteSettings = settings;
    // A fresh controller: the last sync time of an earlier case would hide this one's.
    status = std::make_shared<SyncLoadingController>(std::make_shared<platform::InMemoryPreferencesStore>());
    // Default hooks are enough here, as no activity batches means no pauses to record.
    dispatcher = std::make_shared<SyncDispatcher>(status, SyncDispatcherHooks{});
    dispatcher->setProvider(IntegrationKind::intervals, intervalsBaseSync(services));
    EXPECT_FALSE(run());
    EXPECT_EQ(dispatcher->failedSavesOfLastRun(IntervalsIntegration()), c.notSaved);
    EXPECT_EQ(status->getLastSyncTimestamp(IntervalsIntegration()).has_value(), c.notSaved == 0);
    // Taken after run() and released at the end of each pass, so the next case's toast can be
    // recorded. Toasts pile up over the cases, which is why only the last is compared.
    std::lock_guard lock(toastMutex);
    EXPECT_EQ(toasts.back(), c.toast);
  }
  EXPECT_EQ(count("SELECT steps FROM intervals_activity_metrics WHERE id = '2024-05-01'"), 9000)
      << "the readable days are stored";
}

// An empty activity list must not end the run early, before the steps that do not depend on
// activities.
TEST_F(IntervalsSyncTest, AnEmptyListStillSyncsZonesAndWellness) {
  listActivities(Json::array());
  EXPECT_FALSE(run());
  EXPECT_EQ(athleteStore->loadAthleteSettings().ftp, 301);
  EXPECT_EQ(count("SELECT COUNT(*) FROM intervals_sleeps"), 1);
}

TEST_F(IntervalsSyncTest, PlannedWorkoutsGoBothWaysWhenThePlanningSettingsAskForIt) {
  auto templates = std::make_shared<planning::FileTrainingSessionTemplateRepository>(dir_.path());
  auto planned = std::make_shared<planning::FilePlannedTrainingSessionRepository>(dir_.path());
  bool enabled = false;
  services.templates = templates;
  services.plannedSessions = planned;
  // Holds a reference to the local flag, so the test can switch the sync on between runs without
  // building another provider.
  services.plannedSessionSyncEnabled = [&enabled] { return enabled; };
  dispatcher->setProvider(IntegrationKind::intervals, intervalsBaseSync(services));
  listActivities(Json::array());
  // One path serves both directions: GET lists the remote workout 11, POST answers with the id
  // given to an uploaded template.
  server.route("/api/v1/athlete/i9/workouts", [](const FakeHttpRequest& r) {
    if (r.method == "POST") return FakeHttpResponse{200, R"({"id":77})"};
    return FakeHttpResponse{200, R"([{"id":11,"name":"Sweet Spot","type":"Ride","updated":"2024-04-01T10:00:00Z",
        "workout_doc":{"steps":[{"duration":1200,"power":{"units":"%ftp","value":90}}]}}])"};
  });
  server.route("/api/v1/athlete/i9/events", [](const FakeHttpRequest& r) {
    if (r.method == "POST") return FakeHttpResponse{200, R"({"id":900})"};
    // plan_workout_id ties the event to workout 11, which is how the pulled session is expected to
    // find its template.
    return FakeHttpResponse{200, R"([{"id":501,"plan_workout_id":11,"start_date_local":"2024-05-04T18:00:00"}])"};
  });
  planning::TrainingSessionTemplate local(QStringLiteral("tl"), QStringLiteral("Long Run"), planning::WorkoutType::run,
                                          QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
  templates->saveTemplate(local);
  // Refers to the local template "tl" and falls on 12 May, inside the range run() asks for.
  planned->savePlannedSession(planning::PlannedTrainingSession(QStringLiteral("p1"), QStringLiteral("tl"),
                                                               QDateTime(QDate(2024, 5, 12), QTime(9, 0))));

  ASSERT_FALSE(run());
  EXPECT_TRUE(server.requestsTo("/api/v1/athlete/i9/workouts").empty()) << "off by default";
  enabled = true;
  ASSERT_FALSE(run());
  {
    std::lock_guard lock(toastMutex);
    // Searches the whole list because this toast need not be the last one of the run.
    EXPECT_NE(std::find(toasts.begin(), toasts.end(),
                        "Planned Workouts Synced: Successfully synced planned workouts with Intervals.icu"),
              toasts.end());
  }
  const auto pulled = templates->getTemplateByIntegrationId("11", "intervals");
  ASSERT_TRUE(pulled);
  ASSERT_EQ(pulled->structure.size(), 1u);
  ASSERT_TRUE(pulled->structure[0].intensityTarget);
  EXPECT_EQ(pulled->structure[0].intensityTarget->unit, planning::IntensityUnit::power);
  // 90 % of the FTP of 301 is 270.9 watts, so the zones must have been synced before the workout's
  // targets are converted.
  EXPECT_DOUBLE_EQ(pulled->structure[0].intensityTarget->value, 0.9 * 301) << "a share of the synced FTP, in watts";
  EXPECT_EQ(planned->getSessionByIntegrationId("501", "intervals")->templateId, pulled->id);
  // The ids from the POST answers are attached to the existing local records; "tl" and "p1" keep
  // their own ids.
  EXPECT_EQ(templates->getTemplateByIntegrationId("77", "intervals")->id, "tl");
  EXPECT_EQ(planned->getSessionByIntegrationId("900", "intervals")->id, "p1");

  // One failing planning endpoint lowers the phase count to 3 of 4 but gives run() no error.
  server.route("/api/v1/athlete/i9/workouts", FakeHttpResponse{404, "{}"});
  ASSERT_FALSE(run());
  std::lock_guard lock(toastMutex);
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Partial Sync: Partial sync completed: 3/4 phases succeeded"),
            toasts.end());
}

TEST_F(IntervalsSyncTest, ARefusedKeyStopsTheRunAndLaterRunsUntilANewKeyIsSaved) {
  server.route("/api/v1/athlete/i9/activities", FakeHttpResponse{401, "{}"});
  EXPECT_TRUE(run());
  EXPECT_TRUE(credentials->isKeyRejected());
  EXPECT_TRUE(server.requestsTo("/api/v1/athlete/i9/wellness").empty()) << "the run stopped";
  // The request count is noted before the second run, which must fail without adding to it.
  const std::size_t asked = server.requests().size();
  EXPECT_TRUE(run());
  EXPECT_EQ(server.requests().size(), asked) << "a refused key is not tried again";

  credentials->saveCredentials("new key", "i9");
  listActivities(Json::array());
  EXPECT_FALSE(run());
  // The key travels as the password of HTTP Basic authentication under the user name API_KEY.
  // Checking the last request shows that the new key is in use, not a remembered old one.
  EXPECT_EQ(server.requestsTo("/api/v1/athlete/i9/activities").back().headers.value("authorization"),
            "Basic " + QByteArray("API_KEY:new key").toBase64());
}

// Missing credentials give both an error from run() and a toast, and are noticed before any
// request is sent.
TEST_F(IntervalsSyncTest, WithoutCredentialsNothingIsAsked) {
  credentials->clearCredentials();
  EXPECT_TRUE(run());
  EXPECT_TRUE(server.requests().empty());
  std::lock_guard lock(toastMutex);
  EXPECT_EQ(toasts.back(), "Not Connected: Please connect your Intervals.icu account first");
}

}  // namespace
}  // namespace vadavuv::integrations
