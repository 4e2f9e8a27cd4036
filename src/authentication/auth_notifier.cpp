/*
 * Holds the signed-in user, the profile and the last profile problem, and starts the integration
 * syncs that follow from them. Network and session work runs in the background and hands its
 * result to a continuation, which checks that the session still exists where a sign-out could have
 * overtaken it, then applies the state, emits changed() and syncs. initialize() comes first: it
 * reads the stored session and subscribes to the repository's changes. lastReload_ spaces the
 * profile reads, and ownSignIns_ keeps the repository's events from repeating a sign-in started
 * here.
 */
#include "authentication/auth_notifier.h"

#include <algorithm>
#include <memory>

#include "http/background_call.h"
#include "http/backend_client.h"
#include "http/cancel_token.h"
#include "http/http_client_error.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::authentication {
namespace {

constexpr qint64 kSyncWindowSeconds = 2419200;  // 28 days
// Spacing for unforced reloads. Sign-ins and createBackendUser() also set the time it is measured
// from.
constexpr qint64 kReloadIntervalSeconds = 30;

// What a background read brings back. No user means no session, and refreshRefused marks the case
// where a session existed but could not be renewed.
struct StartupRead {
  std::optional<AuthUser> user;
  ProfileRead profile;
  bool refreshRefused = false;
};

// The current session's user and profile (nothing without a session).
StartupRead readSessionProfile(AuthRepository& repository, const http::BackendClient& client,
                               const std::shared_ptr<http::CancelToken>& cancel) {
  StartupRead read;
  const std::optional<AuthSession> session = repository.getCurrentSession();
  if (!session) return read;
  read.user = session->user;
  read.profile = getMe(client, cancel);
  return read;
}

// The result starts as a failure, so an outcome that was never filled in cannot pass for a
// sign-in.
struct SignInOutcome {
  Result<AuthResponse, QString> result = Failure<QString>{QString()};
  std::optional<AuthUser> user;
  ProfileRead profile;
};

// The user is set only when the sign-up also gave a session. An exception travels as a value, so
// the continuation still runs and can hand it to the caller.
struct SignUpRun {
  AuthNotifier::SignUpOutcome outcome = AuthNotifier::SignUpOutcome::noUser;
  std::optional<AuthUser> user;
  ProfileRead profile;
  std::exception_ptr error;
};

// POST "/api/user" with the e-mail: yes for 200 or 201.
bool createUserRecord(const http::BackendClient& client, const QString& email,
                      const std::shared_ptr<http::CancelToken>& cancel) {
  // Any other status and a client error are logged and give false; other exceptions pass to the
  // caller.
  http::HttpRequest create = http::HttpRequest::post(QStringLiteral("/api/user"), Json{{"email", email.toStdString()}});
  create.cancel = cancel;
  try {
    const http::HttpResponse answer = client.send(create);
    if (answer.status == 200 || answer.status == 201) return true;
    getLogger().error(QStringLiteral("Failed to create the user record, status %1").arg(answer.status));
  } catch (const http::HttpClientError& e) {
    getLogger().error(QStringLiteral("Failed to create the user record"), errorText(e));
  }
  return false;
}

}  // namespace

AuthNotifier::AuthNotifier(std::shared_ptr<AuthRepository> repository, std::shared_ptr<http::BackendClient> client,
                           Clock now, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), client_(std::move(client)),
      reads_(std::make_shared<http::CancelToken>()),
      now_(std::move(now)) {
  if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
  // Registered so that the problem can also be passed through queued signal connections.
  qRegisterMetaType<ProfileProblem>();
  connect(repository_.get(), &AuthRepository::sessionEnded, this, &AuthNotifier::sessionEnded, Qt::QueuedConnection);
}

AuthNotifier::~AuthNotifier() {
  disconnect(subscription_);
  // Stops the profile reads still under way. Their work holds its own share of the token, so the
  // token outlives this object.
  reads_->cancel();
}

// Runs `work` away from the caller and passes its value to `then`. The work passed in captures the
// repository and client by shared pointer and never `this`, so it can finish after the notifier is
// gone. An exception from it ends in the log, so work whose caller must learn of a failure has to
// return it as a value.
template <class T>
void AuthNotifier::inBackground(std::function<T()> work, std::function<void(T)> then) {
  http::callInBackground<T>(this, std::move(work), std::move(then), [](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Sign-in state: a background step failed"), errorText(e));
    } catch (...) {
      getLogger().error(QStringLiteral("Sign-in state: a background step failed"));
    }
  });
}

// Replaces all three fields together, so a profile never stays beside another user. Without a user
// the problem is dropped and not announced. changed() is left to the callers, which emit it after
// this.
void AuthNotifier::applyProfile(const std::optional<AuthUser>& user, const ProfileRead& read) {
  user_ = user;
  userInfo_ = read.info;
  problem_ = user ? read.problem : ProfileProblem::none;
  if (user && read.problem != ProfileProblem::none) Q_EMIT profileProblemOccurred(read.problem);
}

void AuthNotifier::initialize(std::function<void()> done) {
  auto repository = repository_;
  auto client = client_;
  inBackground<StartupRead>(
      [repository, client, cancel = reads_] {
        StartupRead read;
        const std::optional<AuthSession> session = repository->getCurrentSession();
        if (!session) return read;
        // An expired session is renewed before the profile is read. Refusal and an unreachable
        // service part here: the first clears the user, the second keeps the user without a
        // profile.
        if (repository->isSessionExpired()) {
          const http::TokenRefreshOutcome outcome = repository->refreshAccessToken();
          if (outcome == http::TokenRefreshOutcome::refused) {
            read.refreshRefused = true;
            return read;
          }
          if (outcome == http::TokenRefreshOutcome::unreachable) {
            // The session stays; the profile waits for the service.
            read.user = session->user;
            read.profile.problem = ProfileProblem::unreachable;
            return read;
          }
        }
        // Reads the session again, because the copy above was taken before the renewal.
        return readSessionProfile(*repository, *client, cancel);
      },
      [this, done](StartupRead read) {
        if (read.refreshRefused) {
          getLogger().warning(QStringLiteral("Failed to refresh session, clearing auth state"));
          user_.reset();
          userInfo_.reset();
        } else {
          applyProfile(read.user, read.profile);
        }
        // Changes made on other threads arrive queued; an initialisation again follows them once.
        disconnect(subscription_);
        // Subscribed only after the stored state is applied, so changes during the first read do
        // not start a second one. The old connection is dropped first, or a repeated call would
        // handle each change twice.
        subscription_ = connect(repository_.get(), &AuthRepository::authStateChanged, this,
                                &AuthNotifier::handleAuthStateChange, Qt::QueuedConnection);
        if (!initialized_) {
          // Set before the signal and `done`, so a listener that calls getActiveUser() gets the
          // profile and not the warning.
          initialized_ = true;
          Q_EMIT changed();
        }
        if (done) done();
        // A restored session is handled as a sign-in: its profile was read just now, so the
        // integrations sync on it without another read.
        if (user_ && userInfo_) {
          // The stamp makes the reload inside getActiveIntegrations() return at once with the
          // profile just read.
          lastReload_ = now_();
          syncAllIntegrations();
        }
      });
}

void AuthNotifier::handleAuthStateChange(const AuthStateChange& change) {
  getLogger().debug(QStringLiteral("Auth state changed: ") + toString(change.event) + QStringLiteral(", session: ") +
                    (change.session ? QStringLiteral("true") : QStringLiteral("false")));
  auto client = client_;
  switch (change.event) {
    case AuthChangeEvent::initialSession:
    case AuthChangeEvent::signedIn: {
      if (!change.session) return;
      // This notifier's own sign-in reads the profile and syncs itself.
      if (ownSignIns_ > 0) return;
      const AuthUser user = change.session->user;
      // The event's user is captured by value, since the event itself is gone when the read ends.
      inBackground<ProfileRead>([client, cancel = reads_] { return getMe(*client, cancel); },
                                [this, user](ProfileRead read) {
                                  // Signed out meanwhile: that stands.
                                  if (!repository_->getCurrentSession()) return;
                                  applyProfile(user, read);
                                  lastReload_ = now_();
                                  Q_EMIT changed();
                                  if (userInfo_) syncAllIntegrations();
                                });
      return;
    }
    case AuthChangeEvent::tokenRefreshed:
      if (!change.session) return;
      user_ = change.session->user;
      // A refresh comes from a request that met a 401; reading the profile at once could meet
      // the same 401 and refresh again without end. The reload's 30 s spacing bounds it.
      if (!userInfo_) {
        // Not forced, so it does nothing when the last read began less than 30 seconds ago.
        reload(true);
      } else {
        Q_EMIT changed();
      }
      return;
    case AuthChangeEvent::signedOut:
      // Cleared without a background step. Reads still under way find no session when they end and
      // leave the state signed out.
      user_.reset();
      userInfo_.reset();
      problem_ = ProfileProblem::none;
      Q_EMIT changed();
      return;
    default:
      return;
  }
}

void AuthNotifier::reload(bool notify, std::function<void()> done, bool force) {
  const QDateTime now = now_();
  // With a last read at 12:00:00, a call at 12:00:29 is skipped and one at 12:00:30 goes through.
  // A skipped call still runs `done`, before reload() returns and with the state already held.
  if (!force && lastReload_ && *lastReload_ > now.addSecs(-kReloadIntervalSeconds)) {
    if (done) done();
    return;
  }
  // Stamped before the read starts, so a second unforced call in the meantime does not start
  // another. A read that fails counts as well.
  lastReload_ = now;
  auto repository = repository_;
  auto client = client_;
  inBackground<StartupRead>(
      [repository, client, cancel = reads_] { return readSessionProfile(*repository, *client, cancel); },
      [this, notify, done](StartupRead read) {
        // Signed out while loading: that stands.
        if (!repository_->getCurrentSession()) read = StartupRead{};
        applyProfile(read.user, read.profile);
        if (notify) Q_EMIT changed();
        if (done) done();
      });
}

// `done` must be callable. It may run before this returns, either before initialization or when
// the last read is recent enough to reuse its list.
void AuthNotifier::getActiveIntegrations(std::function<void(std::vector<QString>)> done) {
  if (!initialized_) {
    getLogger().warning(QStringLiteral("getActiveIntegrations() called before initialization"));
    done({});
    return;
  }
  reload(false, [this, done] { done(userInfo_ ? userInfo_->integrations : std::vector<QString>{}); });
}

// Empty both before initialization and when no profile is held; just the first case is logged.
std::optional<VadavuvUserInfo> AuthNotifier::getActiveUser() const {
  if (!initialized_) {
    getLogger().warning(QStringLiteral("getActiveUser() called before initialization complete"));
    return std::nullopt;
  }
  return userInfo_;
}

// Syncs every connected integration. The list passes through the spaced reload, so it is read anew
// only when the last read is old enough.
void AuthNotifier::syncAllIntegrations(std::function<void()> done) {
  if (!sync_) {
    // Nothing runs syncs yet: no need to read the list.
    if (done) done();
    return;
  }
  getActiveIntegrations([this, done](std::vector<QString> names) { syncIntegrations(std::move(names), done); });
}

void AuthNotifier::syncIntegrations(std::vector<QString> names, std::function<void()> done) {
  if (names.empty() || !sync_) {
    if (done) done();
    return;
  }
  // One after another: each starts when the previous one has finished. The step is held by the
  // sync it waits for, not by itself: a sync that never answers then frees it.
  auto queue = std::make_shared<std::vector<QString>>(std::move(names));
  auto index = std::make_shared<size_t>(0);
  auto next = std::make_shared<std::function<void()>>();
  *next = [this, queue, index, self = std::weak_ptr<std::function<void()>>(next), done] {
    // Tested again before each name, so a sign-out between two syncs drops the remaining ones.
    // `done` is called then too, and does not tell a full run from a shortened one.
    if (*index >= queue->size() || !sync_ || !user_) {
      // A copy: what `done` does may free the sync that holds this step.
      const std::function<void()> finish = done;
      if (finish) finish();
      return;
    }
    // The index moves on before the sync starts, because a sync may answer before sync_ returns
    // and would otherwise run the same name again.
    const QString name = (*queue)[(*index)++];
    // Taken for each name, so every window ends when its own sync starts and begins 28 days
    // earlier.
    const QDateTime end = now_();
    // The lock succeeds because whoever runs this step holds it: the first call through `next`,
    // later ones through the previous sync's callback. Each sync must answer once; a second answer
    // would start the next name alongside the running one.
    sync_(name, DateTimeRange{end.addSecs(-kSyncWindowSeconds), end}, [step = self.lock()] { (*step)(); });
  };
  (*next)();
}

std::vector<QString> AuthNotifier::connectedNames() const {
  return userInfo_ ? userInfo_->integrations : std::vector<QString>{};
}

// Reads the profile whatever the spacing, then syncs all its integrations. The names go straight
// to syncIntegrations(), which needs no further read.
void AuthNotifier::reloadAndSync(std::function<void()> done) {
  reload(
      true,
      [this, done] {
        if (!userInfo_) {
          if (done) done();
          return;
        }
        syncIntegrations(connectedNames(), done);
      },
      /*force=*/true);
}

// Syncs just the integrations that a forced read adds. With A and B before and B, C, C after, C is
// synced once; a removed name starts nothing, and without an earlier profile all names count as
// added.
void AuthNotifier::reloadConnections(std::function<void()> done) {
  // Copied before the reload, which replaces the profile.
  const std::vector<QString> before = connectedNames();
  reload(
      true,
      [this, before, done] {
        std::vector<QString> added;
        for (const QString& name : connectedNames()) {
          if (std::find(before.begin(), before.end(), name) == before.end() &&
              std::find(added.begin(), added.end(), name) == added.end())
            added.push_back(name);
        }
        syncIntegrations(std::move(added), done);
      },
      /*force=*/true);
}

// Shared end of signing in and signing up. Listeners see the new state first, then the caller gets
// its report, then the syncs start.
void AuthNotifier::finishOwnSignIn(bool succeeded, const std::optional<AuthUser>& user, const ProfileRead& profile,
                                   const std::function<void()>& report) {
  // Signed out meanwhile: that stands.
  const bool signedIn = succeeded && repository_->getCurrentSession().has_value();
  if (signedIn) {
    applyProfile(user, profile);
    lastReload_ = now_();
    Q_EMIT changed();
  }
  // Called on every path, so a caller hears of a failure, and also of a sign-in that a sign-out
  // has already undone.
  report();
  if (signedIn && userInfo_) syncAllIntegrations();
}

void AuthNotifier::signInWithEmailAndPassword(const QString& email, const QString& password,
                                              std::function<void(Result<AuthResponse, QString>)> done) {
  auto repository = repository_;
  auto client = client_;
  // Raised before the work starts, so the repository's signedIn event finds it above zero and is
  // ignored. A count, not a flag, lets two overlapping sign-ins each take back their own part.
  ++ownSignIns_;
  inBackground<SignInOutcome>(
      [repository, client, email, password, cancel = reads_] {
        SignInOutcome outcome;
        outcome.result = repository->signInWithEmailAndPassword(email, password);
        if (outcome.result.isFailure()) return outcome;
        const AuthResponse& response = outcome.result.value();
        // A success without a usable session becomes a failure, since the profile could not be
        // read with it.
        if (!response.session || response.session->accessToken.isEmpty()) {
          outcome.result = Failure<QString>{QStringLiteral("No session created after sign in")};
          return outcome;
        }
        outcome.user = response.user ? response.user : response.session->user;
        outcome.profile = getMe(*client, cancel);
        return outcome;
      },
      [this, done](SignInOutcome outcome) {
        --ownSignIns_;
        // Capturing by reference works because finishOwnSignIn() calls the report before it
        // returns.
        finishOwnSignIn(outcome.result.isSuccess(), outcome.user, outcome.profile, [&] {
          if (done) done(outcome.result);
        });
      });
}

void AuthNotifier::signUp(const QString& email, const QString& password, std::function<void(SignUpOutcome)> done,
                          std::function<void(std::exception_ptr)> failed) {
  auto repository = repository_;
  auto client = client_;
  ++ownSignIns_;
  inBackground<SignUpRun>(
      [repository, client, email, password, cancel = reads_] {
        SignUpRun run;
        // Everything is caught here, because an exception leaving the work would only be logged
        // and `failed` would never hear of it.
        try {
          const AuthResponse response = repository->signUp(email, password);
          if (!response.user) {
            run.outcome = SignUpOutcome::noUser;
          } else if (!response.session) {
            // The record is created at the first profile read after the address is confirmed.
            run.outcome = SignUpOutcome::confirmationPending;
          } else {
            run.user = response.user;
            if (createUserRecord(*client, email, cancel)) {
              run.profile = getMe(*client, cancel);
              run.outcome = SignUpOutcome::signedIn;
            } else {
              // The sign-up itself stands: the user is signed in with a problem set, and
              // createBackendUser() can try the record again.
              run.profile.problem = ProfileProblem::notCreated;
              run.outcome = SignUpOutcome::recordNotCreated;
            }
          }
        } catch (...) {
          run.error = std::current_exception();
        }
        return run;
      },
      [this, done, failed](SignUpRun run) {
        // Lowered before the error branch, so a failed sign-up does not leave later signedIn
        // events ignored.
        --ownSignIns_;
        if (run.error) {
          if (failed) failed(run.error);
          return;
        }
        // The user counts as signed in even when the record was not created. With no user or a
        // pending confirmation the state stays as it was and only the outcome is reported.
        finishOwnSignIn(run.user.has_value(), run.user, run.profile, [&] {
          if (done) done(run.outcome);
        });
      });
}

// Creates the backend record for the current session and reads the profile. `done` gets true only
// when a profile is held afterwards, so a record that was created but could not be read back gives
// false, as does a missing session.
void AuthNotifier::createBackendUser(const QString& email, std::function<void(bool)> done) {
  auto repository = repository_;
  auto client = client_;
  inBackground<StartupRead>(
      [repository, client, email, cancel = reads_] {
        StartupRead read;
        const std::optional<AuthSession> session = repository->getCurrentSession();
        if (!session) return read;
        read.user = session->user;
        if (createUserRecord(*client, email, cancel)) {
          read.profile = getMe(*client, cancel);
        } else {
          read.profile.problem = ProfileProblem::notCreated;
        }
        return read;
      },
      [this, done](StartupRead read) {
        // A sign-out during the request wins: the empty read clears user and profile.
        if (!repository_->getCurrentSession()) read = StartupRead{};
        applyProfile(read.user, read.profile);
        lastReload_ = now_();
        Q_EMIT changed();
        if (done) done(userInfo_.has_value());
        if (userInfo_) syncAllIntegrations();
      });
}

// The local state is cleared even when the repository reports a failure. That failure is only
// logged, and `done` carries no sign of it.
void AuthNotifier::signOut(std::function<void()> done) {
  auto repository = repository_;
  inBackground<Result<void, QString>>([repository] { return repository->signOut(); },
                                      [this, done](Result<void, QString> result) {
                                        if (result.isFailure())
                                          getLogger().error(QStringLiteral("Sign out failed: ") + result.error());
                                        user_.reset();
                                        userInfo_.reset();
                                        problem_ = ProfileProblem::none;
                                        Q_EMIT changed();
                                        if (done) done();
                                      });
}

void AuthNotifier::deleteSelf(std::function<void(std::optional<QString>)> done) {
  // Tests the profile, not the user, so a user whose profile could not be read gets this answer
  // without a request. `done` must be callable here.
  if (!userInfo_) {
    done(QStringLiteral("No user logged in"));
    return;
  }
  auto client = client_;
  inBackground<std::optional<QString>>(
      [client]() -> std::optional<QString> {
        try {
          const http::HttpResponse answer = client->send(http::HttpRequest::del(QStringLiteral("/api/users/me")));
          // An empty result means success from here on; a text is the reason for the failure.
          if (answer.status == 200 || answer.status == 204) return std::nullopt;
          return QStringLiteral("Failed to delete account, %1").arg(answer.status);
        } catch (const http::HttpClientError& e) {
          return e.message();
        }
      },
      [this, done](std::optional<QString> error) {
        // A failed deletion leaves the user signed in with the state unchanged.
        if (error) {
          done(error);
          return;
        }
        // Signing out waits for the confirmed deletion. Its own failure does not change the
        // reported success, since the account is already deleted.
        signOut([done] { done(std::nullopt); });
      });
}

bool AuthNotifier::keepsSessionBetweenRuns() const { return repository_->keepsSessionBetweenRuns(); }

}  // namespace vadavuv::authentication

#include "moc_auth_notifier.cpp"
