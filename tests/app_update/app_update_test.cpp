/*
 * Runs the updater from version check to installer against a fake HTTP server, and checks what the
 * user would see and what leaves the process. The fixture replaces the preferences, the temporary
 * folder, the process runner and the exit handler, so opening an installer or quitting is only
 * recorded. Work on the network is asynchronous: a test sets a route on the server, calls the
 * service, then runs the event loop through waitFor until a signal, a request or a recorded call
 * appears. Results are read from notifications, snackbar messages, server requests and files left
 * in the temporary folder. The version comparison, size text and preference default are tested
 * without the service.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

#include "app_settings/repository/app_update_preferences.h"
#include "app_update/app_update_service.h"
#include "app_update/update_dialogs.h"
#include "app_update/update_http_client.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include <QWidget>
#include "app_update/version_compare.h"
#include "common_components/notifications/notification_controller.h"
#include "platform/directories.h"
#include "platform/process_runner.h"
#include "platform/settings_preferences_store.h"
#include "support/fake_http_server.h"

namespace vadavuv::app_update {
namespace {

using settings::AppUpdatePreferences;
using ui::components::NotificationController;
using test::FakeHttpResponse;
using test::FakeHttpServer;

// Processes events on the calling thread while waiting, since a plain sleep would keep timers and
// network signals from being delivered. The condition is tested before the first round, so
// something already true returns at once. Running out of time gives false, which callers turn into
// a test failure.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

struct VersionCase {
  const char* current;
  const char* latest;
  bool newer;
};

TEST(IsNewerVersion, ComparesFirstThreeNumbers) {
  for (const auto& c : {VersionCase{"1.4.0", "1.4", false}, VersionCase{"1.4.0", "1.4.1", true},
                        VersionCase{"1.9.9", "1.10.0", true}, VersionCase{"2.0.0", "2.0.0.1", false},
                        VersionCase{"2.0.0", "1.99.99", false}, VersionCase{"1.4.0", "1.4.0", false}}) {
    EXPECT_EQ(isNewerVersion(c.current, c.latest), c.newer) << c.current << " vs " << c.latest;
  }
  // A part that is not a plain number, such as "3+12", throws instead of returning false, so
  // callers have to handle the exception.
  EXPECT_THROW(isNewerVersion("1.0.0", "1.3+12"), VersionFormatError);
  EXPECT_THROW(isNewerVersion("1.0.0", "1.x"), VersionFormatError);
}

// Each unit starts at a power of 1024: 1023 is still whole bytes, and 1536 / 1024 gives 1.5 KB.
// Only the larger units carry a decimal.
TEST(FormatFileSize, UnitBoundaries) {
  EXPECT_EQ(formatFileSize(1023), "1023 B");
  EXPECT_EQ(formatFileSize(1536), "1.5 KB");
  EXPECT_EQ(formatFileSize(1048576), "1.0 MB");
  EXPECT_EQ(formatFileSize(1073741824), "1.0 GB");
}

TEST(FormatFileSize, FinnishWritesTheDecimalCommaAsThePercentageDoes) {
  // The locale is shared by the whole process and has to be cleared at the end, or later tests
  // would see Finnish texts. The checks between are EXPECT, which do not return early, so the
  // clearing is reached even when one fails.
  l10n::AppLocalizations::setCurrentLocale("fi");
  EXPECT_EQ(formatFileSize(1023), "1023 B");
  EXPECT_EQ(formatFileSize(1536), "1,5 KB");
  EXPECT_EQ(formatFileSize(1048576), "1,0 MB");
  EXPECT_EQ(formatFileSize(1073741824), "1,0 GB");
  l10n::AppLocalizations::clearCurrent();
}

// Starts nothing: it stores each command and reports a finished process with exit code 0, so the
// service goes on as if the installer had opened.
class RecordingRunner : public platform::ProcessRunner {
 public:
  platform::ProcessResult run(const QString& program, const QStringList& arguments, const QByteArray&,
                              int) override {
    // Program and arguments go into one list, with the program at index 0. Tests drop it with
    // mid(1) to look at the arguments alone.
    calls.push_back(QStringList{program} + arguments);
    platform::ProcessResult r;
    r.finished = true;
    r.exitCode = 0;
    return r;
  }
  bool startDetached(const QString&, const QStringList&) override { return false; }
  bool isAvailable(const QString&) const override { return true; }
  std::vector<QStringList> calls;
};

class UpdateServiceTest : public ::testing::Test {
 protected:
  // The process-wide replacements are set before the service is created, so it never works with
  // the user's own preferences or temporary folder.
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    platform::setPreferencesStore(std::make_shared<platform::InMemoryPreferencesStore>());
    platform::setTemporaryDirectoryOverride(temp.path());
    // The handler captures this fixture, so TearDown must remove it before the fixture is
    // destroyed.
    platform::setExitHandler([this](int code) { exitCodes.push_back(code); });
    ASSERT_TRUE(backend.start());
    http = std::make_shared<UpdateHttpClient>(backend.baseUrl(), [] { return std::optional<QString>("tok-123"); });
    // Short, so that tests which let a request run into the timeout finish quickly. Tests that
    // cancel a download raise it first.
    http->setTimeoutMs(400);
    service = std::make_unique<AppUpdateService>(http, notifications);
    service->setVersionSource([] { return QStringLiteral("1.4.0"); });
    service->setProcessRunner(runner);
    service->setTimings(10, 60000, 50);
  }
  // Destroys the service first, while the replaced handler, store and folder are still in place.
  // The other order would let a service that is still alive reach the real ones.
  void TearDown() override {
    service.reset();
    platform::setExitHandler({});
    platform::setPreferencesStore(nullptr);
    platform::setTemporaryDirectoryOverride({});
  }
  // Sets the answer to the version request. Setting it again replaces the earlier answer, which
  // lets a loop reuse the same route.
  void announce(const QByteArray& body, int status = 200) {
    backend.route("/latest-app-versions", FakeHttpResponse{status, body});
  }
  // Waits for the check to end, whatever its outcome. If no check was started, isChecking() is
  // already false and it returns at once.
  void checkAndWait() {
    service->checkForUpdates();
    ASSERT_TRUE(waitFor([this] { return !service->isChecking(); }));
  }
  const std::vector<ui::components::NotificationItem>& items() { return notifications->notifications(); }
  // Acts on the newest notification, the last in the list, and fails the test if it has no action
  // with that label.
  void press(const char* label) {
    ASSERT_FALSE(items().empty());
    for (const auto& action : items().back().actions) {
      if (action.label == QLatin1String(label)) {
        auto callback = action.onPressed;  // the action may dismiss its own notification
        callback();
        // Must return here: the callback may have changed the list being looped over, so neither
        // the loop nor the action reference may be used afterwards.
        return;
      }
    }
    FAIL() << "no action " << label;
  }

  QTemporaryDir temp;
  FakeHttpServer backend;
  std::shared_ptr<UpdateHttpClient> http;
  std::shared_ptr<NotificationController> notifications = std::make_shared<NotificationController>();
  // Shared with the service, so a test can read the recorded commands while the service still
  // holds the runner.
  std::shared_ptr<RecordingRunner> runner = std::make_shared<RecordingRunner>();
  std::unique_ptr<AppUpdateService> service;
  std::vector<int> exitCodes;
};

TEST_F(UpdateServiceTest, NewerVersionIsAnnouncedWithTokenToBackend) {
  announce(R"({"version":"1.4.1","downloadUrlMac":"/downloads/vadavuv.dmg"})");
  checkAndWait();
  ASSERT_EQ(items().size(), 1u);
  EXPECT_EQ(items()[0].title, "Update Available");
  EXPECT_EQ(items()[0].message, "A new version (1.4.1) is available.");
  EXPECT_EQ(items()[0].type, ui::components::NotificationType::update);
  ASSERT_EQ(items()[0].actions.size(), 2u);
  EXPECT_EQ(items()[0].actions[0].label, "Update Now");
  EXPECT_EQ(items()[0].actions[1].label, "Later");
  ASSERT_EQ(backend.requestsTo("/latest-app-versions").size(), 1u);
  EXPECT_EQ(backend.requestsTo("/latest-app-versions")[0].headers.value("authorization"), "Bearer tok-123");
  // An address without a host is resolved against the backend's base address.
  EXPECT_EQ(service->downloadUrlFromResponse("/downloads/vadavuv.dmg").toString(),
            backend.baseUrl().toString() + "/downloads/vadavuv.dmg");
}

TEST_F(UpdateServiceTest, SameOrOlderVersionAndBadAnswersAreSilent) {
  struct Case {
    QByteArray body;
    int status;
  };
  // The rows cover an equal version, an older one, a missing one, one that cannot be parsed, JSON
  // that is not an object, and text that is not JSON. The last has a newer version but status 500,
  // so the status must count before the body. A notification from one row would stay in the list
  // and also fail the rows after it.
  for (const auto& c : {Case{R"({"version":"1.4.0","downloadUrlMac":"/x.dmg"})", 200},
                        Case{R"({"version":"1.3.9","downloadUrlMac":"/x.dmg"})", 200},
                        Case{R"({"downloadUrlMac":"/x.dmg"})", 200},
                        Case{R"({"version":"1.5+3","downloadUrlMac":"/x.dmg"})", 200},
                        Case{R"([1,2])", 200}, Case{R"(not json)", 200},
                        Case{R"({"version":"9.0.0","downloadUrlMac":"/x.dmg"})", 500}}) {
    announce(c.body, c.status);
    checkAndWait();
    EXPECT_TRUE(items().empty()) << c.body.constData();
  }
}

TEST_F(UpdateServiceTest, TimeOutEndsTheCheck) {
  // With the last field set the request gets no finished answer, so the check can only end through
  // the client's 400 ms timeout.
  backend.route("/latest-app-versions", FakeHttpResponse{200, {}, "application/json", true});
  checkAndWait();
  EXPECT_TRUE(items().empty());
  EXPECT_FALSE(service->isChecking());
}

TEST_F(UpdateServiceTest, DownloadGoesToForeignHostWithoutTokenAndOpensInstaller) {
  // A second server with its own address plays the foreign host, and its request list shows
  // exactly which headers reached it.
  FakeHttpServer cdn;
  ASSERT_TRUE(cdn.start());
  cdn.route("/files/update.dmg", FakeHttpResponse{200, QByteArray(5000, 'x'), "application/octet-stream"});
  const QString foreign = cdn.baseUrl().toString() + "/files/update.dmg";
  // The server's address is known only at run time, so the JSON is put together from pieces around
  // it.
  announce(QByteArray(R"({"version":"2.0.0","downloadUrlMac":")") + foreign.toUtf8() + "\"}");
  checkAndWait();
  ASSERT_EQ(items().size(), 1u);

  QStringList shown;
  QObject::connect(service.get(), &AppUpdateService::updateReadyShown, [&](const QString& title, const QString&) {
    shown << title;
  });
  press("Update Now");
  // Checked without running the event loop: pressing the button must remove the notification and
  // mark the download as started before it returns.
  EXPECT_TRUE(items().empty());
  EXPECT_TRUE(service->isDownloading());
  // A second "Update Now" while downloading does nothing.
  service->downloadAndInstall(QUrl(foreign));
  ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));

  // One request after two calls shows that the second call was ignored and not queued.
  ASSERT_EQ(cdn.requests().size(), 1u);
  EXPECT_FALSE(cdn.requests()[0].headers.contains("authorization"));
  const QString target = temp.filePath("update.dmg");
  EXPECT_EQ(QFile(target).size(), 5000);
  ASSERT_EQ(runner->calls.size(), 1u);
  // Only the argument is compared, so the test does not depend on which program opens the
  // installer.
  EXPECT_EQ(runner->calls[0].mid(1), QStringList{target});
  EXPECT_EQ(shown, QStringList{"Update Ready"});
  EXPECT_FALSE(service->isDownloading());
  // The exit may follow the signal after a delay, so it is waited for separately.
  ASSERT_TRUE(waitFor([&] { return !exitCodes.empty(); }));
  EXPECT_EQ(exitCodes[0], 0);
}

TEST_F(UpdateServiceTest, TokenNeverFollowsARedirectToAnotherHost) {
  FakeHttpServer cdn;
  ASSERT_TRUE(cdn.start());
  cdn.route("/u.dmg", FakeHttpResponse{200, "data", "application/octet-stream"});
  FakeHttpResponse redirect{302, {}, "text/plain"};
  // The backend itself answers the download with a redirect to the other server. The first request
  // rightly carries the token, and the danger is that the client copies its headers to the next
  // one.
  redirect.headers = {{"Location", (cdn.baseUrl().toString() + "/u.dmg").toUtf8()}};
  backend.route("/downloads/u.dmg", redirect);
  QStringList messages;
  QObject::connect(service.get(), &AppUpdateService::snackbarRequested,
                   [&](const QString&, const QString& message) { messages << message; });
  service->downloadAndInstall(QUrl(backend.baseUrl().toString() + "/downloads/u.dmg"));
  ASSERT_TRUE(waitFor([&] { return !messages.isEmpty(); }));
  EXPECT_EQ(backend.requestsTo("/downloads/u.dmg")[0].headers.value("authorization"), "Bearer tok-123");
  // Holds whether or not the redirect was followed: the rule is that no request arriving there
  // carries the token. The message awaited above and the empty runner show that the download ended
  // without opening anything.
  for (const auto& request : cdn.requests()) EXPECT_FALSE(request.headers.contains("authorization"));
  EXPECT_TRUE(runner->calls.empty());
}

TEST_F(UpdateServiceTest, ProgressDialogFollowsTheDownloadAndCancels) {
  QWidget window;
  window.resize(1000, 800);
  window.show();
  UpdateDialogs dialogs(service.get(), &window);
  QStringList messages;
  QObject::connect(service.get(), &AppUpdateService::snackbarRequested,
                   [&](const QString&, const QString& message) { messages << message; });
  backend.route("/slow.dmg", FakeHttpResponse{200, {}, "application/octet-stream", true});
  http->setTimeoutMs(600000);  // only the cancel ends this download, however slow the machine
  service->downloadAndInstall(QUrl(backend.baseUrl().toString() + "/slow.dmg"));
  // The dialogs as the window shows them; a closed one is no longer shown.
  const auto shown = [&window](const char* name) -> ui::VadavuvDialog* {
    // A closed dialog can remain a child of the window for a while, so finding it by name is not
    // enough and visibility is checked too.
    for (auto* dialog : window.findChildren<ui::VadavuvDialog*>(QString::fromLatin1(name))) {
      if (dialog->isVisible()) return dialog;
    }
    return nullptr;
  };
  const auto labelText = [&window](const char* name) {
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
  };
  // The event loop has not run since the download was started, so the dialog must be opened within
  // that call, at "0.0%" and before any data arrives.
  ui::VadavuvDialog* progress = shown("updateProgressDialog");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(labelText("updateStatusText"), "Downloading update...");
  EXPECT_EQ(labelText("updatePercentText"), "0.0%");
  // Waits until the server has the request, so that the cancel below hits a download under way and
  // not one still to be sent.
  ASSERT_TRUE(waitFor([&] { return !backend.requestsTo("/slow.dmg").empty(); }));
  progress->tapBarrier();  // not dismissible
  EXPECT_EQ(shown("updateProgressDialog"), progress);
  progress->chooseAction(0);  // "Cancel"
  // The state changes at once, but the message comes through the event loop and has to be waited
  // for.
  EXPECT_FALSE(service->isDownloading());
  ASSERT_TRUE(waitFor([&] { return !messages.isEmpty(); }));
  EXPECT_EQ(messages[0], "Download cancelled.");

  backend.route("/ok.dmg", FakeHttpResponse{200, "bytes", "application/octet-stream"});
  service->downloadAndInstall(QUrl(backend.baseUrl().toString() + "/ok.dmg"));
  ASSERT_TRUE(waitFor([&] { return shown("updateReadyDialog") != nullptr; }));
  // The ready dialog may appear before the progress dialog has gone, so each is waited for on its
  // own.
  EXPECT_TRUE(waitFor([&] { return shown("updateProgressDialog") == nullptr; }));
  shown("updateReadyDialog")->chooseAction(0);  // "Continue"
  // No waiting here: the exit code must be recorded by the time chooseAction returns.
  ASSERT_FALSE(exitCodes.empty());
  EXPECT_EQ(exitCodes[0], 0);
}

TEST_F(UpdateServiceTest, LaterStopsPromptsForThisRun) {
  announce(R"({"version":"1.5.0","downloadUrlMac":"/x.dmg"})");
  checkAndWait();
  press("Later");
  EXPECT_TRUE(items().empty());
  EXPECT_FALSE(service->updatePromptsEnabled());
  // With prompts switched off this call must not reach the server, so the request count below
  // stays at the one from the first check.
  service->checkForUpdates();
  QCoreApplication::processEvents();
  EXPECT_EQ(backend.requestsTo("/latest-app-versions").size(), 1u);
}

// Goes through four kinds of failure with one service: HTTP error, cancel, timeout and refused
// connection. Each step waits for the message count to grow by one, which also shows that a failed
// download does not block the next.
TEST_F(UpdateServiceTest, FailedAndCancelledDownloadsReportByKind) {
  QStringList messages;
  QObject::connect(service.get(), &AppUpdateService::snackbarRequested,
          [&](const QString& title, const QString& message) { messages << title + ": " + message; });
  backend.route("/missing.dmg", FakeHttpResponse{404, "nope"});
  service->downloadAndInstall(QUrl(backend.baseUrl().toString() + "/missing.dmg"));
  ASSERT_TRUE(waitFor([&] { return messages.size() == 1; }));
  EXPECT_EQ(messages[0], "Update Error: Failed to download update. Please try again later.");

  backend.route("/slow.dmg", FakeHttpResponse{200, {}, "application/octet-stream", true});
  http->setTimeoutMs(600000);  // only the cancel ends this download, however slow the machine
  service->downloadAndInstall(QUrl(backend.baseUrl().toString() + "/slow.dmg"));
  // The timeout is taken when a download starts, so the running one keeps its long limit. The
  // short value is set for the next download, which is meant to time out.
  http->setTimeoutMs(400);
  ASSERT_TRUE(waitFor([&] { return !backend.requestsTo("/slow.dmg").empty(); }));
  service->cancelDownload();
  EXPECT_FALSE(service->isDownloading());
  ASSERT_TRUE(waitFor([&] { return messages.size() == 2; }));
  EXPECT_EQ(messages[1], "Update Error: Download cancelled.");

  service->downloadAndInstall(QUrl(backend.baseUrl().toString() + "/slow.dmg"));
  ASSERT_TRUE(waitFor([&] { return messages.size() == 3; }));
  EXPECT_EQ(messages[2], "Update Error: Download timed out. Please check your internet connection.");

  // The probe server gets a free port and is destroyed when the lambda returns. Nothing should
  // then listen on that port, so connecting to it is refused.
  const quint16 closedPort = [] {
    FakeHttpServer probe;
    probe.start();
    return probe.port();
  }();
  service->downloadAndInstall(QUrl(QStringLiteral("http://127.0.0.1:%1/x.dmg").arg(closedPort)));
  ASSERT_TRUE(waitFor([&] { return messages.size() == 4; }));
  EXPECT_EQ(messages[3], "Update Error: Connection error. Please check your internet connection.");
  EXPECT_TRUE(runner->calls.empty());
}

// The temporary folder holds nothing of the download: no installer, no partly written file.
QStringList leftInTemp(const QTemporaryDir& temp) {
  // Hidden files are listed too, so a partial download under a name starting with a dot would be
  // noticed.
  return QDir(temp.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST_F(UpdateServiceTest, ShortDownloadsFailAndLeaveNoFile) {
  struct Case {
    const char* name;
    FakeHttpResponse response;
    const char* message;
  };
  const QByteArray part(3000, 'x');
  FakeHttpResponse closesEarly{200, part, "application/octet-stream"};
  // Announces 8000 bytes but sends 3000 and closes, which must be reported as a connection error.
  // The next answer sends the same part without closing, so the 400 ms timeout ends it. The last
  // is complete with status 200 but has no bytes, and still must count as a failure.
  closesEarly.contentLength = 8000;
  closesEarly.closeAfterAnswer = true;
  FakeHttpResponse stopsSending{200, part, "application/octet-stream"};
  stopsSending.contentLength = 8000;  // and keeps the connection open until the client gives up
  FakeHttpResponse empty{200, {}, "application/octet-stream"};
  const Case cases[] = {
      {"closes early", closesEarly, "Connection error. Please check your internet connection."},
      {"sends fewer bytes than announced", stopsSending,
       "Download timed out. Please check your internet connection."},
      {"empty", empty, "Failed to download update. Please try again later."},
  };
  // An older installer under the name the download uses must be gone after the first failure as
  // well; otherwise it could be taken for the new one.
  QFile stale(temp.filePath("update.dmg"));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("an installer from an earlier run");
  stale.close();
  QStringList messages;
  QObject::connect(service.get(), &AppUpdateService::snackbarRequested,
                   [&](const QString&, const QString& message) { messages << message; });
  for (const Case& c : cases) {
    // Cleared for each row, or waitFor would return at once on the previous row's message.
    messages.clear();
    backend.route("/u.dmg", c.response);
    service->downloadAndInstall(QUrl(backend.baseUrl().toString() + "/u.dmg"));
    ASSERT_TRUE(waitFor([&] { return !messages.isEmpty(); })) << c.name;
    EXPECT_EQ(messages, QStringList{c.message}) << c.name;
    EXPECT_FALSE(service->isDownloading()) << c.name;
    EXPECT_EQ(leftInTemp(temp), QStringList()) << c.name;
  }
  EXPECT_TRUE(runner->calls.empty());
}

// Lowers the largest file this process may write, as a full disk would stop it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Has to come before the limit is lowered. By default SIGXFSZ ends the process; when it is
    // ignored, a write past the limit returns an error that the code under test can handle.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Lowers only the soft limit. The hard limit stays as it was, so an unprivileged process may
    // raise the soft one again in the destructor.
    limited.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  // Restores in reverse order: the limit first and the signal handler second, so the low limit is
  // never in force with the default, process-ending action.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // False if the system refused the limit; a test has to check it, or the download would simply
  // succeed.
  bool active() const { return active_; }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
  bool active_ = false;
};

TEST_F(UpdateServiceTest, AFailedWriteFailsTheDownloadAndLeavesNoFile) {
  QStringList messages;
  QObject::connect(service.get(), &AppUpdateService::snackbarRequested,
                   [&](const QString&, const QString& message) { messages << message; });
  backend.route("/big.dmg", FakeHttpResponse{200, QByteArray(64 * 1024, 'x'), "application/octet-stream"});
  {
    // The file is 64 KB and the limit 4096 bytes, so writing fails partway. The limit holds for
    // the whole process, so the block ends it as soon as the message has arrived.
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.active());
    service->downloadAndInstall(QUrl(backend.baseUrl().toString() + "/big.dmg"));
    ASSERT_TRUE(waitFor([&] { return !messages.isEmpty(); }));
  }
  EXPECT_EQ(messages, QStringList{"Failed to download update. Please try again later."});
  EXPECT_EQ(leftInTemp(temp), QStringList());
  EXPECT_TRUE(runner->calls.empty());

  // With room again the same download completes and is opened.
  messages.clear();
  // Uses the same service and route, which shows that the failed write left no state behind that
  // stops a new download.
  service->downloadAndInstall(QUrl(backend.baseUrl().toString() + "/big.dmg"));
  ASSERT_TRUE(waitFor([&] { return !runner->calls.empty(); }));
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(QFile(temp.filePath("update.dmg")).size(), 64 * 1024);
  // Whatever name the address ends in, here big.dmg, the finished file is update.dmg, and nothing
  // else may remain beside it.
  EXPECT_EQ(leftInTemp(temp), QStringList{"update.dmg"});
}

TEST_F(UpdateServiceTest, SchedulingFollowsThePreference) {
  AppUpdatePreferences::setAutoCheckEnabled(false);
  // With the preference off, init must not start the timer. Switching it on later has to store the
  // preference and start the timer in the same call, without another init.
  service->init();
  EXPECT_FALSE(service->hasPeriodicTimer());
  service->setAutoCheckEnabled(true);
  EXPECT_TRUE(service->hasPeriodicTimer());
  EXPECT_TRUE(AppUpdatePreferences::isAutoCheckEnabled());
  // Equal to the running version, so the scheduled check reaches the server but has nothing to
  // announce.
  announce(R"({"version":"1.4.0"})");
  // The one-off check runs after the initial delay.
  ASSERT_TRUE(waitFor([&] { return !backend.requestsTo("/latest-app-versions").empty(); }));
  service->setAutoCheckEnabled(false);
  EXPECT_FALSE(service->hasPeriodicTimer());
}

TEST(UpdatePreferences, MissingMeansOn) {
  // This test has no fixture, so it installs an empty store itself and removes it at the end. The
  // first read finds no stored value and must give true; a stored false must then be kept apart
  // from a missing value.
  platform::setPreferencesStore(std::make_shared<platform::InMemoryPreferencesStore>());
  EXPECT_TRUE(AppUpdatePreferences::isAutoCheckEnabled());
  AppUpdatePreferences::setAutoCheckEnabled(false);
  EXPECT_FALSE(AppUpdatePreferences::isAutoCheckEnabled());
  platform::setPreferencesStore(nullptr);
}

}  // namespace
}  // namespace vadavuv::app_update
