/*
 * Drives a SyncDispatcher with provider functions written for each test and checks how runs start,
 * fail, stop and are told to the user. Providers run on a thread of their own, so a test starts a
 * run and then pumps events with runEventsUntil until a flag or count shows the expected state.
 * The fixture's hooks record toasts and backups, and a status controller over in-memory
 * preferences holds the last sync times. What a test shares with its provider sits behind shared
 * pointers, since the provider may still be using it while the test goes on.
 */
#include "integrations/base_sync.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>

#include <condition_variable>

#include "http/api_error.h"
#include "http/backend_client.h"
#include "http/http_client_error.h"
#include "integration_test_helpers.h"
#include "platform/settings_preferences_store.h"
#include "support/fake_http_server.h"
#include "support/manual_http_timers.h"

namespace vadavuv::integrations {
namespace {

using testing::runEventsUntil;

struct Shown {
  QString title;
  QString message;
  bool error = false;
};

// Hands out whatever a test has put in active. It starts as nullopt, which is a different answer
// from an empty list of integrations.
class DispatcherSignIn : public ConnectedIntegrationsSource {
 public:
  std::optional<std::vector<IntegrationWithMethod>> active;
  std::optional<std::vector<IntegrationWithMethod>> activeIntegrations() override { return active; }
};

class SyncDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SyncDispatcherHooks hooks;
    hooks.reconnectMessage = reconnectMessageFor;
    hooks.toast = [this](const QString& t, const QString& m, bool e) { toasts.push_back({t, m, e}); };
    hooks.afterSuccessfulSync = [this] { ++backups; };
    // A fixed clock, so that nothing the dispatcher works out from the present time varies between
    // test runs.
    hooks.now = [] { return QDateTime(QDate(2024, 5, 1), QTime(12, 0)); };
    dispatcher = std::make_unique<SyncDispatcher>(status, hooks);
    dispatcher->setSignIn(signIn);
  }

  // GoogleTest builds a new fixture for each test, so the in-memory store starts without sync
  // times and a timestamp found later was written by that test's own runs.
  std::shared_ptr<SyncLoadingController> status =
      std::make_shared<SyncLoadingController>(std::make_shared<platform::InMemoryPreferencesStore>());
  std::shared_ptr<DispatcherSignIn> signIn = std::make_shared<DispatcherSignIn>();
  std::unique_ptr<SyncDispatcher> dispatcher;
  std::vector<Shown> toasts;
  int backups = 0;
};

// A provider run that reports like a real one and waits for the test's go before it ends.
ProviderSync gatedProvider(AvailableIntegration integration, std::shared_ptr<std::atomic_bool> go,
                           std::shared_ptr<std::atomic_int> runs, std::function<void()> body = {}) {
  // The captures are copies, but go and runs are shared pointers, so the test and each run of this
  // provider see the same gate and counter. The count goes up before the gate, which lets a test
  // count a run that is still waiting.
  return [=](const DateTimeRange&, ProviderRunContext& context) {
    ++*runs;
    context.reporter.startSync(integration);
    while (!go->load()) std::this_thread::yield();
    // A failure is reported first and then thrown on, because the two go different ways:
    // finishSync tells the reporter, while the exception becomes the error the dispatcher passes
    // to done.
    try {
      if (body) body();
    } catch (...) {
      context.reporter.finishSync(integration, false);
      throw;
    }
    context.reporter.finishSync(integration, true);
  };
}

// The closed gate keeps the first run under way while the second call comes in. That call has to
// finish without reaching the provider, hence one run and one backup for two calls. The gate is
// open by the third call, which counts as run two.
TEST_F(SyncDispatcherTest, ASecondCallForTheSameIntegrationCompletesAtOnceAndALaterOneRunsAgain) {
  auto go = std::make_shared<std::atomic_bool>(false);
  auto runs = std::make_shared<std::atomic_int>(0);
  dispatcher->setProvider(IntegrationKind::polar, gatedProvider(PolarIntegration(), go, runs));
  bool firstDone = false, secondDone = false;
  dispatcher->sync(PolarIntegration(), {}, [&](std::exception_ptr e) { firstDone = !e; });
  dispatcher->sync(PolarIntegration(), {}, [&](std::exception_ptr e) { secondDone = !e; });
  // No events were pumped since the call, so the second done must have been called before sync
  // returned.
  EXPECT_TRUE(secondDone);
  EXPECT_FALSE(firstDone);
  go->store(true);
  ASSERT_TRUE(runEventsUntil([&] { return firstDone; }));
  EXPECT_EQ(runs->load(), 1);
  EXPECT_EQ(backups, 1);
  EXPECT_TRUE(status->getLastSyncTimestamp(PolarIntegration()).has_value());
  bool thirdDone = false;
  dispatcher->sync(PolarIntegration(), {}, [&](std::exception_ptr) { thirdDone = true; });
  ASSERT_TRUE(runEventsUntil([&] { return thirdDone; }));
  EXPECT_EQ(runs->load(), 2);
}

TEST_F(SyncDispatcherTest, ErrorsNeedingTheUserShowTheReconnectToastAndSkipTheBackup) {
  struct Case {
    const char* code;
    bool toast;
  };
  // Both codes fail the run, but only the expired token is something the user can mend by
  // reconnecting, so only it may show a toast. The recorded toasts and backups are cleared because
  // both cases share one fixture.
  for (const Case& c : {Case{"integrationTokenExpired", true}, Case{"rateLimitExceeded", false}}) {
    toasts.clear();
    backups = 0;
    auto go = std::make_shared<std::atomic_bool>(true);
    auto runs = std::make_shared<std::atomic_int>(0);
    const QString code = QString::fromLatin1(c.code);
    dispatcher->setProvider(IntegrationKind::polar, gatedProvider(PolarIntegration(), go, runs, [code] {
                              throw http::ApiError(code, QStringLiteral("x"));
                            }));
    std::exception_ptr error;
    bool done = false;
    dispatcher->sync(PolarIntegration(), {}, [&](std::exception_ptr e) {
      error = e;
      done = true;
    });
    ASSERT_TRUE(runEventsUntil([&] { return done; }));
    ASSERT_TRUE(error);
    // The error has to reach done with its type intact across the threads, and the dispatcher must
    // be free again, or the next case's sync would count as a second call.
    EXPECT_THROW(std::rethrow_exception(error), http::ApiError);
    EXPECT_EQ(backups, 0);
    EXPECT_FALSE(dispatcher->isRunning(PolarIntegration()));
    if (c.toast) {
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_EQ(toasts[0].title, "polar Sync Error");
      EXPECT_EQ(toasts[0].message, "Your polar connection has expired. Please reconnect.");
    } else {
      EXPECT_TRUE(toasts.empty());
    }
    EXPECT_FALSE(status->getLastSyncTimestamp(PolarIntegration()).has_value());
  }
}

// The client's reachability notice tells an unreachable backend once, with its own Retry; a run
// that failed for it adds no toast, and the next run goes through.
TEST_F(SyncDispatcherTest, AnUnreachableServiceAddsNoToastOfTheRunsOwn) {
  auto go = std::make_shared<std::atomic_bool>(true);
  auto runs = std::make_shared<std::atomic_int>(0);
  auto down = std::make_shared<std::atomic_bool>(true);
  dispatcher->setProvider(IntegrationKind::garmin, gatedProvider(GarminIntegration(), go, runs, [down] {
                            // The flag is read on each run, so clearing it later turns the same
                            // provider from failing into succeeding without registering it again.
                            if (*down) throw http::HttpClientError(http::HttpClientError::Kind::noConnection, "refused");
                          }));
  std::exception_ptr error;
  bool done = false;
  dispatcher->sync(GarminIntegration(), {}, [&](std::exception_ptr e) { error = e, done = true; });
  ASSERT_TRUE(runEventsUntil([&] { return done; }));
  EXPECT_TRUE(isBackendUnreachable(error));
  EXPECT_TRUE(toasts.empty());
  EXPECT_EQ(backups, 0);
  *down = false;
  done = false;
  dispatcher->sync(GarminIntegration(), {}, [&](std::exception_ptr e) { error = e, done = true; });
  ASSERT_TRUE(runEventsUntil([&] { return done; }));
  EXPECT_FALSE(error);
  EXPECT_EQ(runs->load(), 2);
  EXPECT_EQ(backups, 1);
}

// No provider is registered here, yet the call succeeds before sync returns and the backup hook
// still runs once.
TEST_F(SyncDispatcherTest, TheSystemsOwnSourceFetchesNothingButBacksUp) {
  bool done = false;
  dispatcher->sync(VadavuvIntegration(), {}, [&](std::exception_ptr e) { done = !e; });
  EXPECT_TRUE(done);
  EXPECT_EQ(backups, 1);
}

TEST_F(SyncDispatcherTest, PaletteAndHomeSyncsRunTheConnectedIntegrationsInOrder) {
  signIn->active = std::vector<IntegrationWithMethod>{{"garmin"}, {"polar"}};
  EXPECT_TRUE(dispatcher->isIntegrationActive("garmin"));
  EXPECT_FALSE(dispatcher->isIntegrationActive("oura"));
  EXPECT_EQ(dispatcher->activeIntegrations(), (QStringList{"garmin", "polar"}));
  auto go = std::make_shared<std::atomic_bool>(true);
  auto order = std::make_shared<std::vector<QString>>();
  auto days = std::make_shared<std::vector<qint64>>();
  auto mutex = std::make_shared<std::mutex>();
  for (auto [kind, name] : {std::pair{IntegrationKind::garmin, QStringLiteral("garmin")},
                            std::pair{IntegrationKind::polar, QStringLiteral("polar")}}) {
    // Each provider notes its name and the length of the range it was given. The lock covers both
    // lists, so an order and its days stay paired even if the runs overlapped.
    dispatcher->setProvider(kind, [order, days, mutex, name](const DateTimeRange& range, ProviderRunContext&) {
      std::lock_guard lock(*mutex);
      days->push_back(range.start.daysTo(range.end));
      order->push_back(name);
    });
  }
  // The outer optional tells whether the callback came, the inner one holds the error text. A
  // result that is set but has an empty inside therefore means success.
  std::optional<std::optional<QString>> result;
  dispatcher->syncConnectedIntegrations([&](std::optional<QString> error) { result = error; });
  ASSERT_TRUE(runEventsUntil([&] { return result.has_value(); }));
  EXPECT_FALSE(result->has_value());
  EXPECT_EQ(*order, (std::vector<QString>{"garmin", "polar"}));
  // No range was passed in, so 28 days is what the dispatcher chooses by itself for each
  // integration.
  EXPECT_EQ(*days, (std::vector<qint64>{28, 28}));

  // startSync takes its own range and no callback, so the toast is the sign that the run has
  // ended.
  dispatcher->startSync("polar", QDateTime(QDate(2024, 4, 1), QTime()), QDateTime(QDate(2024, 4, 2), QTime()));
  ASSERT_TRUE(runEventsUntil([&] { return !toasts.empty(); }));
  EXPECT_EQ(toasts.back().title, "Polar Flow synced");
}

TEST_F(SyncDispatcherTest, ARunWithFailedSavesEndsWithOneWarningThatCountsThemNotASuccess) {
  auto failed = std::make_shared<std::atomic_int>(3);
  auto shownByRun = std::make_shared<std::atomic_bool>(false);
  dispatcher->setProvider(IntegrationKind::polar, [failed, shownByRun](const DateTimeRange&, ProviderRunContext& context) {
    context.reporter.startSync(PolarIntegration());
    // Failed saves are reported as a count and not thrown, so the provider returns normally. The
    // second argument says whether the run has already shown that count itself, which decides if
    // the dispatcher adds its own warning.
    context.reportFailedSaves(failed->load(), shownByRun->load());
    context.reporter.finishSync(PolarIntegration(), failed->load() == 0);
  });
  std::vector<std::pair<QString, bool>> finished;
  QObject::connect(dispatcher.get(), &SyncDispatcher::runFinished,
                   [&](const QString& name, bool succeeded) { finished.emplace_back(name, succeeded); });
  // There is no done callback on this road, so it waits for isRunning to turn false. The atomics
  // have to be set before the call, as the provider reads them during the run.
  auto palette = [&] {
    dispatcher->startSync("polar", QDateTime(QDate(2024, 4, 1), QTime()), QDateTime(QDate(2024, 4, 2), QTime()));
    return runEventsUntil([&] { return !dispatcher->isRunning(PolarIntegration()); });
  };

  // From the palette: the warning alone, never "synced"; what was stored is backed up.
  ASSERT_TRUE(palette());
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].title, "Polar Flow sync finished with errors");
  EXPECT_EQ(toasts[0].message, "3 records could not be stored. The rest was saved, and the next sync tries them again.");
  EXPECT_TRUE(toasts[0].error);
  EXPECT_EQ(dispatcher->failedSavesOfLastRun(PolarIntegration()), 3);
  EXPECT_EQ(finished.back(), (std::pair<QString, bool>{"polar", false}));
  // Unlike a run that threw, this one is backed up, because part of its data was stored. It still
  // leaves no last sync time.
  EXPECT_EQ(backups, 1);
  EXPECT_FALSE(status->getLastSyncTimestamp(PolarIntegration()).has_value());

  // A run that showed its own counted result gets no second warning, and no success either.
  *failed = 1;
  *shownByRun = true;
  ASSERT_TRUE(palette());
  EXPECT_EQ(toasts.size(), 1u);

  // Through the page's road (sync with its own done): the same warning; one record is "1 record".
  *shownByRun = false;
  bool done = false;
  // done receives no exception even though a save failed: callers on this road learn of it from
  // the toast or from failedSavesOfLastRun.
  dispatcher->sync(PolarIntegration(), {}, [&](std::exception_ptr e) { done = !e; });
  ASSERT_TRUE(runEventsUntil([&] { return done; }));
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_TRUE(toasts[1].message.startsWith("1 record could not be stored."));

  // A clean run afterwards is a plain success again.
  *failed = 0;
  ASSERT_TRUE(palette());
  ASSERT_EQ(toasts.size(), 3u);
  EXPECT_EQ(toasts[2].title, "Polar Flow synced");
  EXPECT_FALSE(toasts[2].error);
  // The count belongs to the last run alone, so a clean run brings it back to 0 instead of adding
  // to the earlier ones.
  EXPECT_EQ(dispatcher->failedSavesOfLastRun(PolarIntegration()), 0);
  EXPECT_EQ(finished.back(), (std::pair<QString, bool>{"polar", true}));
}

TEST_F(SyncDispatcherTest, StoppingEndsARunAfterItsCurrentItem) {
  auto items = std::make_shared<std::atomic_int>(0);
  auto started = std::make_shared<std::atomic_bool>(false);
  dispatcher->setProvider(IntegrationKind::garmin, [items, started](const DateTimeRange&, ProviderRunContext& context) {
    started->store(true);
    // checkStop comes before each item and ends the loop by throwing, so an item once begun is
    // completed. The bound is high so that the stop arrives while the loop is still going.
    for (int i = 0; i < 1'000'000; ++i) {
      context.checkStop();
      ++*items;
      std::this_thread::yield();
    }
  });
  std::exception_ptr error;
  bool done = false;
  dispatcher->sync(GarminIntegration(), {}, [&](std::exception_ptr e) {
    error = e;
    done = true;
  });
  // Waiting for the provider to begin makes sure the stop meets a run under way, not one that has
  // yet to start.
  ASSERT_TRUE(runEventsUntil([&] { return started->load(); }));
  dispatcher->stopAll();
  EXPECT_LT(items->load(), 1'000'000);
  ASSERT_TRUE(runEventsUntil([&] { return done; }));
  EXPECT_THROW(std::rethrow_exception(error), SyncStoppedError);
}

// A dispatcher that goes while a run is under way (the app's teardown) waits for the run and
// deletes its thread: the thread's own end, queued to the dispatcher, never comes.
TEST_F(SyncDispatcherTest, GoingDuringARunDeletesTheRunsThread) {
  auto worker = std::make_shared<std::atomic<QThread*>>(nullptr);
  dispatcher->setProvider(IntegrationKind::garmin, [worker](const DateTimeRange&, ProviderRunContext& context) {
    worker->store(QThread::currentThread());
    // Only the exception from checkStop ends this loop, so the dispatcher's destructor has to ask
    // for a stop before it waits, or the test would hang.
    while (true) {
      context.checkStop();
      std::this_thread::yield();
    }
  });
  dispatcher->sync(GarminIntegration(), {});
  ASSERT_TRUE(runEventsUntil([&] { return worker->load() != nullptr; }));
  bool threadDeleted = false;
  // Connected without a context object, the lambda runs directly when the thread object is
  // destroyed and needs no event loop. That matters because no events are pumped between reset and
  // the check.
  QObject::connect(worker->load(), &QObject::destroyed, [&] { threadDeleted = true; });
  dispatcher.reset();
  EXPECT_TRUE(threadDeleted);
}

// An ended session stops the runs under way without the window waiting for them; the next run
// goes as usual.
TEST_F(SyncDispatcherTest, AnEndedSessionStopsTheRunningSyncsAndLaterOnesRun) {
  auto items = std::make_shared<std::atomic_int>(0);
  auto started = std::make_shared<std::atomic_int>(0);
  auto limit = std::make_shared<std::atomic_int>(1'000'000'000);
  dispatcher->setProvider(IntegrationKind::garmin, [items, started, limit](const DateTimeRange&, ProviderRunContext& context) {
    ++*started;
    for (int i = 0; i < limit->load(); ++i) {
      context.checkStop();
      ++*items;
      std::this_thread::yield();
    }
  });
  std::vector<std::exception_ptr> ends;
  dispatcher->sync(GarminIntegration(), {}, [&](std::exception_ptr e) { ends.push_back(e); });
  ASSERT_TRUE(runEventsUntil([&] { return started->load() == 1; }));
  dispatcher->stopRunning();
  // stopRunning is followed by pumping events, since the run may still be finishing its current
  // item when the call returns.
  ASSERT_TRUE(runEventsUntil([&] { return ends.size() == 1; }));
  EXPECT_THROW(std::rethrow_exception(ends[0]), SyncStoppedError);

  // The provider stays registered and reads the new limit, so the second run ends by itself after
  // ten items. An empty exception shows that the earlier stop request did not carry over to it.
  limit->store(10);
  dispatcher->sync(GarminIntegration(), {}, [&](std::exception_ptr e) { ends.push_back(e); });
  ASSERT_TRUE(runEventsUntil([&] { return ends.size() == 2; }));
  EXPECT_FALSE(ends[1]);
  EXPECT_EQ(started->load(), 2);
}

TEST_F(SyncDispatcherTest, QuittingDuringARequestThatNeverAnswersEndsTheRunAtOnce) {
  test::FakeHttpServer backend;
  ASSERT_TRUE(backend.start());
  test::FakeHttpResponse hang;
  hang.hang = true;
  backend.route("/api/oura/proxy/v2/usercollection/daily_sleep", hang);
  // The request's timers never run out: only the run's cancel can end it.
  auto timers = std::make_shared<test::ManualHttpTimers>();
  http::BackendClientOptions options;
  options.baseUrl = backend.baseUrl();
  options.timers = timers;
  auto client = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
  dispatcher->setProvider(IntegrationKind::oura, [client](const DateTimeRange&, ProviderRunContext&) {
    // As the provider runs send theirs: the request names no token of its own.
    client->send(http::HttpRequest::get("/api/oura/proxy/v2/usercollection/daily_sleep"));
  });
  std::exception_ptr error;
  bool done = false;
  dispatcher->sync(OuraIntegration(), {}, [&](std::exception_ptr e) {
    error = e;
    done = true;
  });
  // The server must have received the request before the stop; otherwise the run could end before
  // sending and the cancel of a waiting request would go untested.
  ASSERT_TRUE(runEventsUntil([&] { return backend.requestsTo("/api/oura/proxy/v2/usercollection/daily_sleep").size() == 1; }));

  // Should the cancel not reach the request, the guard ends it through its timers, so that a
  // failure shows as one instead of a hang.
  std::mutex mutex;
  std::condition_variable stopped;
  bool returned = false;
  // The guard needs its own thread because stopAll may block this one. If 30 seconds pass without
  // returned being set, it records a failure and moves the manual timers on by an hour.
  std::thread guard([&] {
    std::unique_lock lock(mutex);
    if (!stopped.wait_for(lock, std::chrono::seconds(30), [&] { return returned; })) {
      ADD_FAILURE() << "stopAll waited for the hung request";
      timers->advance(std::chrono::hours(1));
    }
  });
  dispatcher->stopAll();  // as at quit, on the window's thread
  {
    // The lock is released before the join, since the guard needs the mutex to wake and leave.
    // Setting returned under it also covers a guard that has not begun to wait: the predicate is
    // checked first.
    std::lock_guard lock(mutex);
    returned = true;
  }
  stopped.notify_all();
  guard.join();

  ASSERT_TRUE(runEventsUntil([&] { return done; }));
  ASSERT_TRUE(error);
  try {
    std::rethrow_exception(error);
  } catch (const http::HttpClientError& e) {
    // The run ends with the request's own cancelled error and not with SyncStoppedError, because
    // it was stopped inside send and this provider never calls checkStop.
    EXPECT_EQ(e.kind(), http::HttpClientError::Kind::cancelled);
  } catch (...) {
    ADD_FAILURE() << "the run ended with another error";
  }
  // A quit is no failure to tell.
  EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace vadavuv::integrations
