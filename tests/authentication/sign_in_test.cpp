/*
 * Tests the sign-in state below the widgets: session, stored refresh token, profile reads, record
 * creation and the syncs that follow. A SignInStack joins repository, notifier, backend client and
 * credential store on a fake that plays both the sign-in service and the backend. Calls to the
 * notifier finish through the event loop, so tests pump events until a callback has run, while
 * repository and backend calls return their result directly. Several tests count requests, and
 * they pump extra rounds first so that a surplus request would be seen. A restart is played by
 * building a second stack on the same credential store.
 */
#include <gtest/gtest.h>

#include "authentication/get_me.h"
#include "authentication/sign_in_test_support.h"
#include "http/backend_reachability.h"
#include "http/http_client_error.h"
#include "support/event_driving.h"
#include "support/signal_count.h"

namespace vadavuv::authentication {
namespace {

using test::pumpUntil;
using testing::SignInStack;
using vadavuv::testing::SignalCount;

// Holds just the fake; each test builds its own stack, so one test can run several stacks against
// the same accounts.
class SignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake.start());
    fake.addAccount("maija@example.com", "secret-1", "maija");
  }
  // Waits until the notifier reports that it is initialized. A failed ASSERT in this helper leaves
  // the helper and not the test, which then goes on.
  void initialize(SignInStack& s) {
    bool done = false;
    s.notifier->initialize([&] { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
  }
  // Returns once the callback has run, whether the sign-in succeeded or not. Success is not
  // checked here; a test that expects a failure passes out and looks at the result itself.
  void signIn(SignInStack& s, const QString& password, std::optional<Result<AuthResponse, QString>>* out = nullptr) {
    std::optional<Result<AuthResponse, QString>> result;
    s.notifier->signInWithEmailAndPassword("maija@example.com", password, [&](Result<AuthResponse, QString> r) { result = r; });
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    if (out) *out = result;
  }
  // Signs in (the sign-in reads the profile itself) and delivers what is queued behind it.
  void signInAndSettle(SignInStack& s) {
    // Skipped when the stack is already initialized, so the helper can also sign in again after a
    // session has ended.
    if (!s.notifier->isInitialized()) initialize(s);
    // The counter is connected before the sign-in starts, otherwise a signal sent on the way would
    // be missed.
    SignalCount changes(s.notifier.get(), &AuthNotifier::changed);
    signIn(s, "secret-1");
    ASSERT_TRUE(pumpUntil([&] { return changes.count() >= 1; }));
    // Queued work may queue more work, so several rounds are delivered. Tests that count requests
    // afterwards then start from a quiet state.
    for (int i = 0; i < 3; ++i) test::processPendingEvents();
  }
  // value() unwraps the result of the read, and what remains is an optional that is empty when no
  // token is stored.
  std::optional<QString> storedRefreshToken(SignInStack& s) {
    return s.credentials->read(HostedAuthRepository::refreshTokenKey()).value();
  }
  // Counts from the start of the fake, across all stacks of a test. Compare with an earlier count
  // when other reads came before.
  size_t profileReads() { return fake.backend().requestsTo("/api/users/me").size(); }

  test::FakeVadavuvBackend fake;
};

// A 401 is split by its words: "Invalid login credentials" means a wrong password, "nope" an
// expired session. A 400 counts as wrong credentials whatever it says. Without a status the words
// decide, in any case.
TEST(AuthExceptionMapping, StatusFirstThenTheWordsOfTheMessage) {
  struct Case {
    std::optional<QString> status;
    QString message;
    AuthFailureKind kind;
  };
  const std::vector<Case> cases = {
      {"401", "Invalid login credentials", AuthFailureKind::invalidCredentials},
      {"400", "whatever", AuthFailureKind::invalidCredentials},
      {std::nullopt, "invalid token", AuthFailureKind::sessionExpired},
      {"401", "nope", AuthFailureKind::sessionExpired},
      {std::nullopt, "Session Missing", AuthFailureKind::noSession},
      {std::nullopt, "Request timeout", AuthFailureKind::network},
      {std::nullopt, "Something Odd", AuthFailureKind::unknown},
  };
  for (const Case& c : cases) {
    const AuthFailure f = mapAuthException(AuthException(c.message, c.status, std::nullopt));
    EXPECT_EQ(f.kind, c.kind) << c.message.toStdString();
    // Only the kind is derived; the message must pass through unchanged.
    EXPECT_EQ(f.message, c.message);
  }
}

// Follows one account from signed out through a sign-in, a wrong password and a sign-out, and
// checks the stored token along the way.
TEST_F(SignInTest, SignInKeepsTheRefreshTokenOnlyInTheKeyringAndReadsTheProfile) {
  SignInStack s(fake);
  initialize(s);
  EXPECT_TRUE(s.notifier->isInitialized());
  EXPECT_FALSE(s.notifier->user());
  EXPECT_FALSE(storedRefreshToken(s));

  // Changes the live account of the fake before the sign-in, so the profile read that belongs to
  // the sign-in already carries the list, in this order.
  fake.account("maija@example.com")->integrations = {"polar", "garmin"};
  signIn(s, "secret-1");
  ASSERT_TRUE(s.notifier->userInfo());
  EXPECT_EQ(s.notifier->userInfo()->user.displayName, "maija");
  EXPECT_EQ(s.notifier->userInfo()->integrations, (std::vector<QString>{"polar", "garmin"}));
  EXPECT_EQ(storedRefreshToken(s), fake.lastRefreshTokenOf("maija@example.com"));
  // The backend got the bearer token; the log shows it masked.
  EXPECT_TRUE(fake.backend().requestsTo("/api/users/me").back().headers.value("authorization").startsWith("Bearer access-"));
  for (const auto& entry : s.log->logs()) EXPECT_EQ(entry.requestHeaders.value("Authorization"), "Bearer ***");

  // A wrong password is the caller's failure; the state stays signed in as it was.
  std::optional<Result<AuthResponse, QString>> wrong;
  signIn(s, "nope", &wrong);
  ASSERT_TRUE(wrong->isFailure());
  // The failure text is the service's message with its code in parentheses.
  EXPECT_EQ(wrong->error(), "Invalid login credentials (invalid_credentials)");

  // Sign-out forgets the stored token.
  bool out = false;
  s.notifier->signOut([&] { out = true; });
  ASSERT_TRUE(pumpUntil([&] { return out; }));
  EXPECT_FALSE(s.notifier->user());
  EXPECT_FALSE(s.notifier->userInfo());
  EXPECT_FALSE(storedRefreshToken(s));
  // The sign-out must also be told to the service, and just once.
  EXPECT_EQ(fake.signIn().requestsTo("/auth/v1/logout").size(), 1u);
}

TEST_F(SignInTest, AFirstProfileReadCreatesTheRecordOnceAndAnotherMissingRecordIsReported) {
  // The read itself, on a session nobody else uses: GET, POST, GET.
  fake.addAccount("new@example.com", "pw-123456", "", /*hasRecord=*/false);
  SignInStack s(fake);
  // The repository alone signs in without reading the profile. The reads counted below therefore
  // come from getMe() and nothing else.
  ASSERT_TRUE(s.repository->signInWithEmailAndPassword("new@example.com", "pw-123456").isSuccess());
  const ProfileRead created = getMe(*s.backend);
  ASSERT_TRUE(created.info);
  EXPECT_EQ(created.info->user.email, "new@example.com");
  EXPECT_EQ(fake.backend().requestsTo("/api/user").size(), 1u);
  // The first GET finds no record, the POST creates it and the second GET returns it, which makes
  // two reads and one creation.
  EXPECT_EQ(profileReads(), 2u);

  // A backend that answers the creation but keeps no record: one creation, one more read, then
  // "not created", not another round.
  fake.addAccount("ghost@example.com", "pw-123456", "", false);
  // The creation request is still answered, but the account stays without a record, so the second
  // read misses too.
  fake.createRecordOnPost = false;
  ASSERT_TRUE(s.repository->signInWithEmailAndPassword("ghost@example.com", "pw-123456").isSuccess());
  const ProfileRead ghost = getMe(*s.backend);
  EXPECT_FALSE(ghost.info);
  EXPECT_EQ(ghost.problem, ProfileProblem::notCreated);
  // The counts include the first account: 1 + 1 creations and 2 + 2 reads. A further round of
  // creating and reading would raise both.
  EXPECT_EQ(fake.backend().requestsTo("/api/user").size(), 2u);
  EXPECT_EQ(profileReads(), 4u);

  // Through the sign-in state: signed in without a profile, and told so.
  SignInStack g(fake);
  SignalCount problems(g.notifier.get(), &AuthNotifier::profileProblemOccurred);
  std::optional<Result<AuthResponse, QString>> r;
  g.notifier->signInWithEmailAndPassword("ghost@example.com", "pw-123456", [&](Result<AuthResponse, QString> x) { r = x; });
  ASSERT_TRUE(pumpUntil([&] { return r.has_value(); }));
  // The missing record does not turn the sign-in into a failure. The user is set, the profile is
  // empty and the problem says why.
  EXPECT_TRUE(r->isSuccess());
  EXPECT_TRUE(g.notifier->user());
  EXPECT_FALSE(g.notifier->userInfo());
  EXPECT_EQ(g.notifier->profileProblem(), ProfileProblem::notCreated);
  EXPECT_GE(problems.count(), 1);
}

TEST_F(SignInTest, ARestoredSessionIsRefreshedThenSyncsEveryIntegrationOneAfterAnother) {
  fake.account("maija@example.com")->integrations = {"polar", "garmin"};
  // This store is handed to both stacks and outlives the first one, so it carries the refresh
  // token from one run to the next.
  auto store = std::make_shared<testing::KeyringLikeStore>();
  {
    // The inner block destroys the first stack before the second is built, so nothing but the
    // store can pass the session on.
    SignInStack first(fake, store);
    signIn(first, "secret-1");
  }
  // The next run: only the keyring holds the session.
  SignInStack s(fake, store);
  // The restored session counts as expired, so initialize() has to refresh it before the profile
  // can be read. The refresh count of 1 below confirms that it happens once.
  s.repository->restoreSession();
  ASSERT_TRUE(s.repository->getCurrentSession());
  EXPECT_TRUE(s.repository->isSessionExpired());
  std::vector<std::pair<QString, DateTimeRange>> calls;
  // The completion callbacks are kept instead of called, so the test decides when a sync ends and
  // can see that the next one waits for it.
  std::vector<std::function<void()>> finishers;
  s.notifier->setSyncFunction([&](const QString& name, const DateTimeRange& range, std::function<void()> finished) {
    calls.push_back({name, range});
    finishers.push_back(std::move(finished));
  });
  initialize(s);
  ASSERT_TRUE(s.notifier->userInfo());
  EXPECT_EQ(fake.refreshCount(), 1);
  // The stored token has to be the last one the service issued, or the next start would present an
  // outdated one.
  EXPECT_EQ(storedRefreshToken(s), fake.lastRefreshTokenOf("maija@example.com"));

  // Polar first; Garmin only once Polar has finished.
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
  // One more round gives a wrongly parallel Garmin sync the chance to appear before the count is
  // checked again.
  test::processPendingEvents();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "polar");
  EXPECT_EQ(calls[0].second.end, s.now);
  // The range covers 28 days: 28 × 86400 s = 2419200 s, ending at the stack's current time.
  EXPECT_EQ(calls[0].second.start.secsTo(calls[0].second.end), 2419200);
  finishers[0]();
  ASSERT_TRUE(pumpUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls[1].first, "garmin");
}

// The repeat is dropped when the profile is taken over, so userInfo() already lists each
// integration once, in the order of first appearance.
TEST_F(SignInTest, AnIntegrationTheProfileListsTwiceSyncsOnce) {
  fake.account("maija@example.com")->integrations = {"polar", "garmin", "polar"};
  auto store = std::make_shared<testing::KeyringLikeStore>();
  {
    SignInStack first(fake, store);
    signIn(first, "secret-1");
  }
  SignInStack s(fake, store);
  s.repository->restoreSession();
  std::vector<QString> calls;
  s.notifier->setSyncFunction([&](const QString& name, const DateTimeRange&, std::function<void()> finished) {
    calls.push_back(name);
    // Finishing at once lets the next sync follow without further help from the test.
    finished();
  });
  initialize(s);
  ASSERT_TRUE(s.notifier->userInfo());
  EXPECT_EQ(s.notifier->userInfo()->integrations, (std::vector<QString>{"polar", "garmin"}));
  // Waits for at least two and then pumps once more, so that a third sync for the repeated "polar"
  // would end up in the list and fail the comparison.
  ASSERT_TRUE(pumpUntil([&] { return calls.size() >= 2; }));
  test::processPendingEvents();
  EXPECT_EQ(calls, (std::vector<QString>{"polar", "garmin"}));
}

// Covers a refusal at start-up and one in the middle of use. Each must end the session with a
// single signal.
TEST_F(SignInTest, ARefusedRefreshEndsTheSessionOnce) {
  auto store = std::make_shared<testing::KeyringLikeStore>();
  {
    SignInStack first(fake, store);
    signIn(first, "secret-1");
  }
  // Revoked between the two runs: the second stack still finds a token in the store, but the
  // service no longer accepts it.
  fake.revokeRefreshTokens();
  SignInStack s(fake, store);
  s.repository->restoreSession();
  // Connected before initialize(), because the refused refresh ends the session during
  // initialization.
  SignalCount ended(s.notifier.get(), &AuthNotifier::sessionEnded);
  initialize(s);
  test::processPendingEvents();
  EXPECT_FALSE(s.notifier->user());
  // A refused token must not stay in the store, or the next start would try it again.
  EXPECT_FALSE(storedRefreshToken(s));
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(fake.refreshCount(), 1);

  // Signed in, the access token dies and the refresh is refused: requests that meet the 401 end
  // the session once and no refresh follows.
  signInAndSettle(s);
  ASSERT_TRUE(s.notifier->userInfo());
  fake.expireAccessTokens();
  fake.revokeRefreshTokens();
  // The first request meets the 401, tries the refresh and is refused. The other two are answered
  // 401 without another attempt, so the refresh count goes from 1 to 2 and no further.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.backend->send(http::HttpRequest::get("/api/users/me")).status, 401);
  // The repository is done when send() returns, but the notifier's user is cleared through the
  // event loop.
  ASSERT_TRUE(pumpUntil([&] { return !s.notifier->user(); }));
  test::processPendingEvents();
  EXPECT_EQ(ended.count(), 2);
  EXPECT_EQ(fake.refreshCount(), 2);
  // After the end of the session, requests go out without the old bearer token.
  EXPECT_FALSE(fake.backend().requestsTo("/api/users/me").back().headers.contains("authorization"));
}

// The caller sees just the final 200: the 401, the refresh and the repeated request all happen
// inside send().
TEST_F(SignInTest, AnExpiredAccessTokenIsRefreshedAndTheRequestRetried) {
  SignInStack s(fake);
  signInAndSettle(s);
  fake.expireAccessTokens();
  EXPECT_EQ(s.backend->send(http::HttpRequest::get("/api/users/me")).status, 200);
  EXPECT_EQ(fake.refreshCount(), 1);
  EXPECT_EQ(storedRefreshToken(s), fake.lastRefreshTokenOf("maija@example.com"));
}

// Changed: a sign-in whose profile cannot be read is one read, not three, and the Retry road
// (reloadAndSync) starts the syncs itself once the profile is back.
TEST_F(SignInTest, AnUnreachableBackendKeepsTheSessionAndRetrySyncsOnceTheProfileIsBack) {
  fake.account("maija@example.com")->integrations = {"polar"};
  SignInStack s(fake);
  int syncs = 0;
  s.notifier->setSyncFunction([&](const QString&, const DateTimeRange&, std::function<void()> f) {
    ++syncs;
    f();
  });
  initialize(s);
  // This takes down the backend and not the sign-in service, so signing in still succeeds and only
  // the profile read fails.
  fake.backendDown = true;
  SignalCount unreachable(s.notifier.get(), &AuthNotifier::profileProblemOccurred);
  signIn(s, "secret-1");
  test::processPendingEvents();
  // Exactly one signal, so a failed read is not repeated behind the user's back.
  EXPECT_EQ(unreachable.count(), 1);
  EXPECT_EQ(syncs, 0);
  ASSERT_TRUE(s.notifier->user());
  EXPECT_FALSE(s.notifier->userInfo());
  EXPECT_EQ(s.notifier->profileProblem(), ProfileProblem::unreachable);
  // The failed read also marks the backend as unreachable, while the session and its stored token
  // stay as they are.
  EXPECT_FALSE(s.backend->reachability()->isReachable());
  EXPECT_TRUE(storedRefreshToken(s));

  // Retry while it is still down: no profile, no sync.
  bool retried = false;
  // The callback must also run when the reload fails, otherwise a caller waiting for Retry would
  // never be released.
  s.notifier->reloadAndSync([&] { retried = true; });
  ASSERT_TRUE(pumpUntil([&] { return retried; }));
  EXPECT_EQ(syncs, 0);

  // Retry once the service answers again: the profile comes and the sync runs.
  fake.backendDown = false;
  retried = false;
  s.notifier->reloadAndSync([&] { retried = true; });
  ASSERT_TRUE(pumpUntil([&] { return retried; }));
  EXPECT_TRUE(s.notifier->userInfo());
  EXPECT_TRUE(s.backend->reachability()->isReachable());
  // One sync in total: the two failed attempts started none, and they must not be made up for now.
  EXPECT_EQ(syncs, 1);
}

// Both rows must end with the same profile and the same two syncs. They differ in the requests
// needed to get there.
TEST_F(SignInTest, ASignInReadsTheProfileOnceAndSyncsOnce) {
  struct Case {
    const char* name;
    bool hasRecord;
    size_t reads;      // GET /api/users/me
    size_t creations;  // POST /api/user
  };
  const std::vector<Case> cases = {
      {"with a record", true, 1, 0},
      {"a new account", false, 2, 1},  // 404, the creation, the read of the new record
  };
  for (const Case& c : cases) {
    // Each row gets its own fake, so its request counts start at zero.
    test::FakeVadavuvBackend f;
    ASSERT_TRUE(f.start());
    f.addAccount("maija@example.com", "secret-1", "maija", c.hasRecord).integrations = {"polar", "garmin"};
    SignInStack s(f);
    QStringList synced;
    s.notifier->setSyncFunction([&](const QString& name, const DateTimeRange&, std::function<void()> done) {
      synced << name;
      done();
    });
    initialize(s);
    std::optional<Result<AuthResponse, QString>> result;
    s.notifier->signInWithEmailAndPassword("maija@example.com", "secret-1",
                                           [&](Result<AuthResponse, QString> r) { result = r; });
    ASSERT_TRUE(pumpUntil([&] { return synced.size() == 2; })) << c.name;
    // The syncs come after the profile, so a second profile read or a repeated sync would follow
    // them. These rounds bring it in before the counts are checked.
    for (int i = 0; i < 5; ++i) test::processPendingEvents();
    ASSERT_TRUE(result && result->isSuccess()) << c.name;
    ASSERT_TRUE(s.notifier->userInfo()) << c.name;
    EXPECT_EQ(synced, (QStringList{"polar", "garmin"})) << c.name;
    EXPECT_EQ(f.backend().requestsTo("/api/users/me").size(), c.reads) << c.name;
    EXPECT_EQ(f.backend().requestsTo("/api/user").size(), c.creations) << c.name;
  }
}

TEST_F(SignInTest, ARestoredSessionReadsTheProfileOnce) {
  fake.account("maija@example.com")->integrations = {"polar"};
  auto store = std::make_shared<testing::KeyringLikeStore>();
  {
    SignInStack first(fake, store);
    signIn(first, "secret-1");
    // Finishes what the first run still has queued, so that none of its reads falls behind the
    // baseline taken next.
    test::processPendingEvents();
  }
  // The first run has read the profile as well, so the reads of the second run are measured as a
  // difference.
  const size_t before = profileReads();
  SignInStack s(fake, store);
  s.repository->restoreSession();
  int syncs = 0;
  s.notifier->setSyncFunction([&](const QString&, const DateTimeRange&, std::function<void()> done) {
    ++syncs;
    done();
  });
  initialize(s);
  ASSERT_TRUE(pumpUntil([&] { return syncs == 1; }));
  for (int i = 0; i < 5; ++i) test::processPendingEvents();
  EXPECT_EQ(profileReads() - before, 1u);
  EXPECT_EQ(syncs, 1);
}

// Only a refresh token the service refuses ends the session; a rate limit, a time-out or a
// service that is down leaves it, and the refresh is tried again after a pause.
TEST_F(SignInTest, ARefreshThatIsNotRefusedKeepsTheSessionAndIsTriedAgain) {
  // The field waits lists the pauses in milliseconds that the repository asks for between
  // attempts, and refreshes counts the refresh requests that reach the service.
  struct Case {
    const char* name;
    int status;
    int failures;  // negative: every refresh
    http::TokenRefreshOutcome outcome;
    std::vector<int> waits;
    int refreshes;
  };
  // With two time-outs the repository tries, waits 1000, tries, waits 2000 and succeeds on the
  // third request. A service that stays down gets the same three tries and is then reported as
  // unreachable. For a 429 the repository adds no pauses of its own.
  const std::vector<Case> cases = {
      {"rate limited", 429, -1, http::TokenRefreshOutcome::unreachable, {}, 4},  // the client's own 3 retries
      {"a time-out twice", 408, 2, http::TokenRefreshOutcome::refreshed, {1000, 2000}, 3},
      {"down", 503, -1, http::TokenRefreshOutcome::unreachable, {1000, 2000}, 3},
      {"down once", 502, 1, http::TokenRefreshOutcome::refreshed, {1000}, 2},
  };
  for (const Case& c : cases) {
    test::FakeVadavuvBackend f;
    ASSERT_TRUE(f.start());
    f.addAccount("maija@example.com", "secret-1", "maija");
    SignInStack s(f);
    std::vector<int> waits;
    // Records the pause instead of sleeping, which keeps the test fast and makes the exact delays
    // checkable.
    s.repository->setRetryWait([&](int ms) { waits.push_back(ms); });
    ASSERT_TRUE(s.repository->signInWithEmailAndPassword("maija@example.com", "secret-1").isSuccess());
    SignalCount ended(s.repository.get(), &AuthRepository::sessionEnded);
    // Set after the sign-in, so the session is real and just its refresh fails.
    f.refreshFailureStatus = c.status;
    f.failRefreshes = c.failures;
    EXPECT_EQ(s.repository->refreshAccessToken(), c.outcome) << c.name;
    EXPECT_EQ(waits, c.waits) << c.name;
    EXPECT_EQ(f.refreshCount(), c.refreshes) << c.name;
    test::processPendingEvents();
    EXPECT_EQ(ended.count(), 0) << c.name;
    EXPECT_TRUE(s.repository->getCurrentSession()) << c.name;
    // The token has to remain stored too, so that a later start can still pick up the session.
    EXPECT_TRUE(s.credentials->read(HostedAuthRepository::refreshTokenKey()).value()) << c.name;
  }
}

// The service can answer a sign-up in several shapes, and the outcome must depend on whether a
// session is in the answer and not on where it stands.
TEST_F(SignInTest, EverySignUpAnswerFormIsRead) {
  using Form = test::FakeVadavuvBackend::SignUpForm;
  using Outcome = AuthNotifier::SignUpOutcome;
  struct Case {
    const char* name;
    Form form;
    bool confirmation;
    Outcome outcome;
    bool signedIn;
    size_t creations;
  };
  // The rows that need a confirmation carry no session, so they expect no profile and no creation
  // request. The two with a session expect one of each.
  const std::vector<Case> cases = {
      {"user and session", Form::userAndSession, false, Outcome::signedIn, true, 1},
      {"the session at the top level", Form::topLevelSession, false, Outcome::signedIn, true, 1},
      {"user, no session yet", Form::userAndSession, true, Outcome::confirmationPending, false, 0},
      {"the bare user", Form::bareUser, true, Outcome::confirmationPending, false, 0},
  };
  for (const Case& c : cases) {
    test::FakeVadavuvBackend f;
    ASSERT_TRUE(f.start());
    f.signUpForm = c.form;
    f.signUpNeedsConfirmation = c.confirmation;
    SignInStack s(f);
    QStringList synced;
    s.notifier->setSyncFunction([&](const QString& name, const DateTimeRange&, std::function<void()> done) {
      synced << name;
      done();
    });
    initialize(s);
    std::optional<Outcome> outcome;
    // The second callback is for a sign-up that failed outright. None of these answers may end
    // there.
    s.notifier->signUp("new@example.com", "abcdef", [&](Outcome o) { outcome = o; },
                       [&](std::exception_ptr) { ADD_FAILURE() << c.name; });
    ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); })) << c.name;
    for (int i = 0; i < 5; ++i) test::processPendingEvents();
    EXPECT_EQ(*outcome, c.outcome) << c.name;
    EXPECT_EQ(s.notifier->userInfo().has_value(), c.signedIn) << c.name;
    EXPECT_EQ(f.backend().requestsTo("/api/user").size(), c.creations) << c.name;
    // One read of the new profile, no 404 on the way.
    EXPECT_EQ(f.backend().requestsTo("/api/users/me").size(), c.signedIn ? 1u : 0u) << c.name;
    if (c.signedIn) {
      EXPECT_EQ(f.backend().requestsTo("/api/user")[0].body, R"({"email":"new@example.com"})");
      EXPECT_EQ(s.notifier->userInfo()->user.email, "new@example.com");
    }
  }
}

// A sign-up has two steps, the account at the service and the record at the backend. Here the
// second fails, and the notifier must keep the first and report what is missing.
TEST_F(SignInTest, ASignUpWhoseRecordWasNotCreatedSaysSoAndCreatesItOnRetry) {
  fake.createRecordOnPost = false;
  // The creation request now gets an error, and createRecordOnPost above keeps the account without
  // a record as well.
  fake.backend().route("/api/user", test::FakeHttpResponse{500, R"({"error":"db down"})"});
  SignInStack s(fake);
  initialize(s);
  std::optional<AuthNotifier::SignUpOutcome> outcome;
  s.notifier->signUp("new@example.com", "abcdef", [&](AuthNotifier::SignUpOutcome o) { outcome = o; },
                     [](std::exception_ptr) { ADD_FAILURE(); });
  ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
  // This is an outcome and not an error: the error callback of signUp() must stay silent because
  // the account does exist.
  EXPECT_EQ(*outcome, AuthNotifier::SignUpOutcome::recordNotCreated);
  EXPECT_TRUE(s.notifier->user());
  EXPECT_FALSE(s.notifier->userInfo());
  EXPECT_EQ(s.notifier->profileProblem(), ProfileProblem::notCreated);

  // The backend works again: Retry creates the record and reads the profile.
  test::FakeVadavuvBackend::Account* account = fake.account("new@example.com");
  ASSERT_TRUE(account);
  // The new route answers 201 and marks the account as having a record, so the profile read that
  // follows the creation can succeed.
  fake.backend().route("/api/user", [account](const test::FakeHttpRequest&) {
    account->hasRecord = true;
    return test::FakeHttpResponse{201, R"({"created":true})"};
  });
  std::optional<bool> created;
  // Repeats only the backend step. A second sign-up would be refused, since the address is already
  // registered.
  s.notifier->createBackendUser("new@example.com", [&](bool ok) { created = ok; });
  ASSERT_TRUE(pumpUntil([&] { return created.has_value(); }));
  EXPECT_TRUE(*created);
  ASSERT_TRUE(s.notifier->userInfo());
  EXPECT_EQ(s.notifier->userInfo()->user.email, "new@example.com");
}

// reloadConnections() compares the new list with the one before and syncs just the additions.
TEST_F(SignInTest, AChangedConnectionIsReadAtOnceAndOnlyTheNewOneSyncs) {
  fake.account("maija@example.com")->integrations = {"polar"};
  SignInStack s(fake);
  QStringList synced;
  s.notifier->setSyncFunction([&](const QString& name, const DateTimeRange& range, std::function<void()> done) {
    synced << name;
    EXPECT_EQ(range.start.secsTo(range.end), 2419200);
    done();
  });
  signInAndSettle(s);
  ASSERT_TRUE(pumpUntil([&] { return synced.size() == 1; }));
  // Drops the sync that belongs to the sign-in, so the list shows what the reloads start.
  synced.clear();
  // Within the 30 s of the last read: a reload would not look, this one does.
  fake.account("maija@example.com")->integrations = {"polar", "garmin"};
  SignalCount changes(s.notifier.get(), &AuthNotifier::changed);
  bool done = false;
  s.notifier->reloadConnections([&] { done = true; });
  ASSERT_TRUE(pumpUntil([&] { return done; }));
  EXPECT_EQ(s.notifier->userInfo()->integrations, (std::vector<QString>{"polar", "garmin"}));
  // The list went from polar to polar and garmin, so garmin is the one difference, and its sync
  // has run by the time the callback comes.
  EXPECT_EQ(synced, QStringList{"garmin"});
  EXPECT_GE(changes.count(), 1);

  // A removal syncs nothing.
  fake.account("maija@example.com")->integrations = {"garmin"};
  done = false;
  s.notifier->reloadConnections([&] { done = true; });
  ASSERT_TRUE(pumpUntil([&] { return done; }));
  EXPECT_EQ(s.notifier->userInfo()->integrations, (std::vector<QString>{"garmin"}));
  // The one entry is left from the step before; the removal of polar has added nothing.
  EXPECT_EQ(synced, QStringList{"garmin"});
}

// Changed: the sign-in's own profile read counts as a load, so the test starts 31 s after it.
TEST_F(SignInTest, ReloadsAreAtLeastThirtySecondsApart) {
  SignInStack s(fake);
  signInAndSettle(s);
  // The stack takes its time from this field, so the test moves the clock by hand instead of
  // waiting.
  s.now = s.now.addSecs(31);
  // The callback has to come even when the reload is skipped for being too early, or this wait
  // would fail.
  auto reload = [&] {
    bool done = false;
    s.notifier->reload(true, [&] { done = true; });
    EXPECT_TRUE(pumpUntil([&] { return done; }));
  };
  const size_t start = profileReads();
  reload();
  s.now = s.now.addSecs(10);
  reload();
  // Counted from the sign-in, the first reload comes at 31 s and reads, the second at 41 s, just
  // 10 s later, and is skipped.
  EXPECT_EQ(profileReads() - start, 1u);
  // 10 + 21 puts this reload 31 s after the last read, so it goes through. The skipped one in
  // between must not have restarted the interval.
  s.now = s.now.addSecs(21);
  reload();
  EXPECT_EQ(profileReads() - start, 2u);
}

TEST_F(SignInTest, DeletingTheAccountSignsOutOnlyWhenTheBackendDeletedIt) {
  SignInStack s(fake);
  // The outer optional says whether the callback has run, the inner one holds the error text and
  // is empty on success.
  std::optional<std::optional<QString>> error;
  s.notifier->deleteSelf([&](std::optional<QString> e) { error = e; });
  // With nobody signed in there is nothing to send, so the answer comes before deleteSelf()
  // returns and no pumping is needed.
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "No user logged in");

  signInAndSettle(s);
  // The route also replaces the answer to profile reads on this path, so it is set after the
  // sign-in has read the profile.
  fake.backend().route("/api/users/me", test::FakeHttpResponse{403, R"({"error":"forbidden"})"});
  error.reset();
  s.notifier->deleteSelf([&](std::optional<QString> e) { error = e; });
  ASSERT_TRUE(pumpUntil([&] { return error.has_value(); }));
  EXPECT_EQ(*error, "Failed to delete account, 403");
  // A refused deletion must leave the user signed in with the profile intact.
  EXPECT_TRUE(s.notifier->userInfo());

  fake.backend().route("/api/users/me", test::FakeHttpResponse{204, {}});
  error.reset();
  s.notifier->deleteSelf([&](std::optional<QString> e) { error = e; });
  ASSERT_TRUE(pumpUntil([&] { return error.has_value(); }));
  // The callback has run and the inner optional is empty, which means the deletion succeeded.
  EXPECT_FALSE(*error);
  EXPECT_FALSE(s.notifier->user());
}

// The margin means a token is renewed before it can run out during a request.
TEST_F(SignInTest, ASessionCountsAsExpiredThirtySecondsBeforeItsEnd) {
  SignInStack s(fake);
  EXPECT_TRUE(s.repository->isSessionExpired());  // none at all
  fake.accessTokenLifetime = 3600;
  // Taken before the sign-in, so the end of the session can be no earlier than this time plus the
  // lifetime of 3600 s.
  const qint64 issuedAround = QDateTime::currentSecsSinceEpoch();
  signIn(s, "secret-1");
  const qint64 end = *s.repository->getCurrentSession()->expiresAt;
  EXPECT_GE(end, issuedAround + 3600);
  // With 31 s left the session is still good, with 29 s left it counts as expired, which places
  // the limit between the two.
  s.nowSeconds = end - 31;
  EXPECT_FALSE(s.repository->isSessionExpired());
  s.nowSeconds = end - 29;
  EXPECT_TRUE(s.repository->isSessionExpired());
  // Without an end it never expires.
  fake.accessTokenLifetime = -1;
  // Signs in again because the lifetime belongs to the session issued at that moment; the earlier
  // session keeps its end.
  signIn(s, "secret-1");
  EXPECT_FALSE(s.repository->getCurrentSession()->expiresAt);
  EXPECT_FALSE(s.repository->isSessionExpired());
}

}  // namespace
}  // namespace vadavuv::authentication
