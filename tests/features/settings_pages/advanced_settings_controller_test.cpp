/*
 * Exercises the controller behind the advanced settings card, then the request log filter and the
 * account deletion of the notifier. Most tests build a SettingsFixture, hand its notifier to a
 * controller, type through the setters and read back either the controller's texts or what reached
 * the in-memory repository. The controller takes its first values on construction but follows
 * later notifier changes only after onReady(). Two optional callbacks tell it whether the server
 * runs and whether a password can be kept.
 */
#include <gtest/gtest.h>

#include "features/settings_pages/advanced_settings_controller.h"
#include "settings_fixture.h"

namespace vadavuv::settings {
namespace {

using test::SettingsFixture;

// Builds settings that differ in the server part alone; the model address is the same in each, so
// a test can tell whether it was kept, replaced or cleared. A nullopt user or password means
// nothing is stored, which the controller treats differently from stored text.
SettingsModel withHttp(bool enabled, int port, std::optional<QString> user, std::optional<QString> password) {
  SettingsModel s;
  s.httpServer.enabled = enabled;
  s.httpServer.port = port;
  s.httpServer.username = std::move(user);
  s.httpServer.password = std::move(password);
  s.customLLMUrl = QStringLiteral("http://127.0.0.1:11434");
  return s;
}

TEST(AdvancedSettingsController, FillsFromTheSettingsWithDefaultsWithoutCredentials) {
  const struct {
    SettingsModel settings;
    const char* user;
    const char* password;
    // True just for the row that is enabled and has no stored password; the first row lacks one
    // too, but its API is off.
    bool saysPasswordLost;
  } cases[] = {
      {withHttp(false, 19001, std::nullopt, std::nullopt), "vadavuv", "", false},
      // A password that was not kept (no keyring) leaves the saved name in place.
      {withHttp(true, 19001, QStringLiteral("me"), std::nullopt), "me", "", true},
      {withHttp(true, 20000, QStringLiteral("me"), QStringLiteral("pw")), "me", "pw", false},
  };
  for (const auto& c : cases) {
    SettingsFixture f(c.settings);
    AdvancedSettingsController controller(f.notifier);
    EXPECT_EQ(controller.userNameText(), c.user);
    EXPECT_EQ(controller.passwordText(), c.password);
    // Compares the beginning alone; the full sentence is checked in TheStateSaysWhyTheApiIsOff.
    EXPECT_EQ(controller.stateText().startsWith("Off: the password was not kept"), c.saysPasswordLost) << controller.stateText().toStdString();
    EXPECT_EQ(controller.port(), c.settings.httpServer.port);
    EXPECT_EQ(controller.portText(), QString::number(c.settings.httpServer.port));
    EXPECT_EQ(controller.enabled(), c.settings.httpServer.enabled);
    EXPECT_EQ(controller.customModelUrlText(), "http://127.0.0.1:11434");
  }
}

// Only what a browser sends as a page's origin is kept; a bad one keeps Save from storing anything.
TEST(AdvancedSettingsController, AllowedOriginsAreWebOriginsAndAreSavedAsAList) {
  const struct {
    const char* typed;
    // Accepted entries are http or https with a host, an optional port and at most a lone trailing
    // slash, split by commas or blanks. A missing scheme, another scheme, a path, a query or a
    // user name is a problem. Empty text is fine and means no origins.
    bool problem;
  } cases[] = {
      {"", false},
      {"https://example.com", false},
      {"http://localhost:3000, https://a.example.org/", false},
      {"https://example.com  http://127.0.0.1:8080", false},
      {"example.com", true},
      {"https://example.com/board", true},
      {"ftp://example.com", true},
      {"https://user@example.com", true},
      {"https://example.com?x=1", true},
      {"javascript:alert(1)", true},
  };
  for (const auto& c : cases) {
    SettingsFixture f(withHttp(false, 19001, std::nullopt, std::nullopt));
    AdvancedSettingsController controller(f.notifier);
    controller.setAllowedOriginsText(QString::fromLatin1(c.typed));
    EXPECT_EQ(!controller.originsProblem().isEmpty(), c.problem) << c.typed;
    // The shown problem and the refused save must agree, or the user would see a save fail without
    // a reason.
    EXPECT_EQ(controller.save(), !c.problem) << c.typed;
  }
  SettingsFixture f(withHttp(false, 19001, std::nullopt, std::nullopt));
  AdvancedSettingsController controller(f.notifier);
  // Three entries become two: the trailing slash is dropped before comparing, so the first and the
  // last are the same origin, and the first keeps its place in the list.
  controller.setAllowedOriginsText(QStringLiteral("http://localhost:3000/, https://a.example.org http://localhost:3000"));
  ASSERT_TRUE(controller.save());
  EXPECT_EQ(f.notifier->settings().httpServer.allowedOrigins, QStringList({"http://localhost:3000", "https://a.example.org"}));
}

TEST(AdvancedSettingsController, PortFollowsOnlyUsablePorts) {
  SettingsFixture f(withHttp(false, 19001, std::nullopt, std::nullopt));
  AdvancedSettingsController controller(f.notifier);
  const struct {
    const char* typed;
    // One controller runs through all rows, so their order matters: a refused entry leaves the
    // port at the last accepted one. "80" after "1024" still gives 1024, and "99999999999" after
    // "19002" gives 19002. The usable range is 1024 to 65535, both ends included.
    int port;
    bool problem;
  } cases[] = {
      {"1024", 1024, false}, {"80", 1024, true},       {"1023", 1024, true},  {"65535", 65535, false},
      {"65536", 65535, true}, {"abc", 65535, true},    {"", 65535, true},     {"19002", 19002, false},
      {"-5", 19002, true},   {"99999999999", 19002, true},
  };
  for (const auto& c : cases) {
    controller.setPortText(QString::fromLatin1(c.typed));
    EXPECT_EQ(controller.port(), c.port) << c.typed;
    // The text stays as typed even when the port is refused, so the field and port() can differ
    // until the entry is corrected.
    EXPECT_EQ(controller.portText(), QString::fromLatin1(c.typed));
    EXPECT_EQ(!controller.portProblem().isEmpty(), c.problem) << c.typed;
  }
}

TEST(AdvancedSettingsController, SwitchNeedsCredentialsAndARunningServerKeepsItOn) {
  SettingsFixture f(withHttp(false, 19001, std::nullopt, std::nullopt));
  AdvancedSettingsController controller(f.notifier);
  // The user name is already filled with its default here, so the password is what is missing.
  controller.setEnabled(true);
  EXPECT_FALSE(controller.enabled());
  EXPECT_FALSE(controller.enableProblem().isEmpty());
  EXPECT_FALSE(controller.save()) << "a refused switch is not stored";

  // Typing the password clears the problem but does not switch the API on; setEnabled(true) has to
  // be called again.
  controller.setPasswordText(QStringLiteral("secret"));
  EXPECT_TRUE(controller.enableProblem().isEmpty());
  controller.setEnabled(true);
  EXPECT_TRUE(controller.enabled());

  // A running server is on until the next start, whatever the settings say.
  SettingsFixture g(withHttp(false, 19001, std::nullopt, std::nullopt));
  AdvancedSettingsController running(g.notifier, [] { return true; });
  EXPECT_TRUE(running.running());
  EXPECT_TRUE(running.enabled());
  running.onReady();
  // The update says off, yet enabled() stays true because the server runs, while the port still
  // follows to 19005.
  g.notifier->updateSettings(withHttp(false, 19005, std::nullopt, std::nullopt));
  EXPECT_TRUE(running.enabled());
  EXPECT_EQ(running.port(), 19005);
  // The callback goes on answering true, so asking for a stop leaves running() as it was.
  running.setRunning(false);
  EXPECT_TRUE(running.running());
}

TEST(AdvancedSettingsController, LaterSettingsChangesUpdatePortAndCredentialsButNotTheModelAddress) {
  SettingsFixture f(withHttp(false, 19001, std::nullopt, std::nullopt));
  AdvancedSettingsController controller(f.notifier);
  controller.setCustomModelUrlText(QStringLiteral("http://typed"));
  controller.setUserNameText(QStringLiteral("typed user"));
  // Before the first show nothing follows the notifier.
  f.notifier->updateSettings(withHttp(true, 19010, std::nullopt, std::nullopt));
  EXPECT_EQ(controller.port(), 19001);
  // onReady() takes over the settings as they are now, not just later changes: the port jumps from
  // 19001 to the 19010 set before the call.
  controller.onReady();
  EXPECT_EQ(controller.port(), 19010);
  EXPECT_TRUE(controller.enabled());
  EXPECT_EQ(controller.userNameText(), "typed user") << "without stored credentials the fields stay";
  // The state goes by the stored credentials, not the typed ones: the API is on in the settings
  // and no password is stored.
  EXPECT_TRUE(controller.stateText().startsWith("Off: the password was not kept")) << controller.stateText().toStdString();
  f.notifier->updateSettings(withHttp(false, 19011, QStringLiteral("api"), QStringLiteral("pw")));
  EXPECT_EQ(controller.userNameText(), "api");
  EXPECT_EQ(controller.passwordText(), "pw");
  EXPECT_FALSE(controller.enabled());
  // Both updates so far carried the address set by withHttp, and the typed one survived them.
  EXPECT_EQ(controller.customModelUrlText(), "http://typed");
  f.notifier->updateSettings(withHttp(true, 19011, QStringLiteral("api"), QStringLiteral("pw")));
  EXPECT_EQ(controller.stateText(), "Not running") << "the stored credentials are not followed";
}

TEST(AdvancedSettingsController, SaveStoresTheCardThroughTheNotifier) {
  SettingsFixture f(withHttp(false, 19001, std::nullopt, std::nullopt));
  AdvancedSettingsController controller(f.notifier);
  controller.setPortText(QStringLiteral("19444"));
  // The blanks around the name are trimmed on saving: " api " is stored as "api".
  controller.setUserNameText(QStringLiteral(" api "));
  controller.setPasswordText(QStringLiteral("pw"));
  // Comes after the password on purpose, as the switch is refused while credentials are missing.
  controller.setEnabled(true);
  // Blank text clears the address: the one from withHttp becomes nullopt in the store instead of
  // an empty string.
  controller.setCustomModelUrlText(QStringLiteral("  "));
  ASSERT_TRUE(controller.save());
  const HttpServerSettings& http = f.repository->stored.httpServer;
  EXPECT_TRUE(http.enabled);
  EXPECT_EQ(http.port, 19444);
  EXPECT_EQ(http.username, QStringLiteral("api"));
  EXPECT_EQ(http.password, QStringLiteral("pw"));
  EXPECT_EQ(f.repository->stored.customLLMUrl, std::nullopt);
  EXPECT_TRUE(f.toasts.contains("Success / Settings saved successfully"));

  // A typed port the API cannot use stores nothing.
  const int saves = f.repository->saves;
  controller.setPortText(QStringLiteral("80"));
  EXPECT_FALSE(controller.save());
  EXPECT_EQ(f.repository->saves, saves);
}

// Without a keyring the password lasts only this run: the save says so, and only when a
// password was saved.
TEST(AdvancedSettingsController, SaveSaysWhenThePasswordCannotBeKept) {
  const struct {
    bool persists;
    const char* password;
    // The notice needs both conditions: passwords do not persist and the saved one is not empty.
    bool notice;
  } cases[] = {{true, "pw", false}, {false, "pw", true}, {false, "", false}};
  for (const auto& c : cases) {
    SettingsFixture f(withHttp(false, 19001, std::nullopt, std::nullopt));
    // The empty braces leave the running callback unset. The lambda refers to the loop's row,
    // which is fine because the controller dies within the same pass.
    AdvancedSettingsController controller(f.notifier, {}, [&] { return c.persists; });
    controller.setUserNameText(QStringLiteral("api"));
    controller.setPasswordText(QString::fromLatin1(c.password));
    ASSERT_TRUE(controller.save());
    EXPECT_EQ(controller.saveNotice(),
              c.notice ? QString::fromUtf8(AdvancedSettingsController::kPasswordNotKeptNotice) : QString())
        << c.persists << c.password;
    // Typing again puts the notice away until the next save.
    controller.setPasswordText(QStringLiteral("other"));
    EXPECT_TRUE(controller.saveNotice().isEmpty());
  }
}

// The card tells why an API switched on is off: a machine without a keyring kept no password
// over the restart, and the user is told what to do, not that it will be asked for.
TEST(AdvancedSettingsController, TheStateSaysWhyTheApiIsOff) {
  // Spelled out in full because the user acts on it, so a change of wording has to be made here as
  // well.
  const QString offWithoutPassword = QStringLiteral(
      "Off: the password was not kept, as this machine has no keyring. Enter it and save: the API starts at the next start.");
  const struct {
    const char* name;
    SettingsModel stored;
    bool running;
    // A missing password explains the state only while the API is on: the "off" row lacks one too
    // and reads "Not running". A running server names its address with the port from the settings,
    // 19002 here.
    QString text;
  } cases[] = {
      {"on, the password lost", withHttp(true, 19001, QStringLiteral("api"), std::nullopt), false, offWithoutPassword},
      {"on, no credentials at all", withHttp(true, 19001, std::nullopt, std::nullopt), false, offWithoutPassword},
      {"on, not started yet", withHttp(true, 19001, QStringLiteral("api"), QStringLiteral("pw")), false, "Not running"},
      {"off", withHttp(false, 19001, QStringLiteral("api"), std::nullopt), false, "Not running"},
      {"running", withHttp(true, 19002, QStringLiteral("api"), QStringLiteral("pw")), true, "Running on 127.0.0.1:19002"},
  };
  for (const auto& c : cases) {
    SettingsFixture f(c.stored);
    AdvancedSettingsController controller(f.notifier, [&] { return c.running; });
    EXPECT_EQ(controller.stateText(), c.text) << c.name;
  }
}

// An empty search returns the lines unchanged. The match ignores case and may sit anywhere in the
// line, so "get" finds both GET lines and "templates" finds the POST one; the order is kept.
TEST(HttpLogsController, FiltersRequestLinesBySearch) {
  HttpLogsController logs;
  const QStringList lines{"GET /api/v1/query 200", "POST /api/v1/training/templates 201", "GET /health 200"};
  EXPECT_EQ(logs.filter(lines), lines);
  logs.setSearchText(QStringLiteral("get"));
  EXPECT_EQ(logs.filter(lines), (QStringList{"GET /api/v1/query 200", "GET /health 200"}));
  logs.setSearchText(QStringLiteral("templates"));
  EXPECT_EQ(logs.filter(lines), QStringList{"POST /api/v1/training/templates 201"});
}

}  // namespace
}  // namespace vadavuv::settings

namespace vadavuv::settings {
namespace {

// An account that answers at once, calling done before deleteSelf returns, so a test can read the
// toast right after deleteAccount(). An empty error stands for success.
class FakeAccount : public SettingsAccount {
 public:
  bool isSignedIn() const override { return signedIn; }
  void deleteSelf(std::function<void(std::optional<QString>)> done) override {
    ++deletions;
    done(error);
  }
  bool signedIn = true;
  std::optional<QString> error;
  int deletions = 0;
};

TEST(SettingsNotifierAccount, DeleteAccountToastsItsOutcomeAndNeedsAnAccount) {
  test::SettingsFixture f;
  f.notifier->deleteAccount();
  EXPECT_TRUE(f.toasts.isEmpty()) << "without an account nothing happens";
  auto account = std::make_shared<FakeAccount>();
  f.notifier->attachAccount(account);
  EXPECT_TRUE(f.notifier->hasSignedInAccount());
  f.notifier->deleteAccount();
  EXPECT_EQ(f.toasts.last(), "Account deleted / Your account has been deleted");
  // The toast shows a general text; the account's own "backend down" does not reach the user.
  account->error = QStringLiteral("backend down");
  f.notifier->deleteAccount();
  EXPECT_EQ(f.toasts.last(), "Error / Failed to delete account. Please try again later.");
  // Two, not three: the first call came before an account was attached.
  EXPECT_EQ(account->deletions, 2);
}

}  // namespace
}  // namespace vadavuv::settings
