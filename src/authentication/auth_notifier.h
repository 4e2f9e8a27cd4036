#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "authentication/get_me.h"
#include "authentication/repository/auth_repository.h"
#include "utils/date_time_range.h"
#include "utils/result.h"

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::authentication {

// The app-wide sign-in state: the session's user and the backend profile (signed in exactly when
// the profile is present). Lives on the UI thread; the network work runs on the thread pool and
// each operation reports on the UI thread through its callback.
//
// An unreachable backend is not a sign-out: the session and its user stay, the profile is
// missing with `profileProblem()` unreachable, and no sync starts. A refresh that the sign-in
// service refuses ends the session once (`sessionEnded`).
class AuthNotifier : public QObject {
  Q_OBJECT

 public:
  // Synchronises one integration over the range and calls `finished` when it is done, on the
  // UI thread (the dispatcher's "syncFunction").
  using SyncFunction =
      std::function<void(const QString& integrationName, const DateTimeRange& range, std::function<void()> finished)>;
  using Clock = std::function<QDateTime()>;

  AuthNotifier(std::shared_ptr<AuthRepository> repository, std::shared_ptr<http::BackendClient> client,
               Clock now = {}, QObject* parent = nullptr);
  ~AuthNotifier() override;

  void setSyncFunction(SyncFunction sync) { sync_ = std::move(sync); }

  // Restores the state at start-up (refreshing an expired session), then follows the
  // repository's changes; the restored session is then handled as a sign-in (profile read,
  // integrations synchronised).
  void initialize(std::function<void()> done = {});
  // Reloads unless the previous load lies less than 30 s back; `force` skips that wait (Retry).
  void reload(bool notify = true, std::function<void()> done = {}, bool force = false);
  void getActiveIntegrations(std::function<void(std::vector<QString>)> done);
  std::optional<VadavuvUserInfo> getActiveUser() const;

  // Signs in and reads the profile once; the connected integrations then sync. While it runs, the
  // repository's signed-in event for it is not taken as another sign-in.
  void signInWithEmailAndPassword(const QString& email, const QString& password,
                                  std::function<void(Result<AuthResponse, QString>)> done);

  // How a registration ended.
  enum class SignUpOutcome {
    signedIn,             // a session came and the backend record was created
    confirmationPending,  // the service waits for the e-mail address to be confirmed
    recordNotCreated,     // signed in, but the backend did not create the record
    noUser,               // the answer named no user
  };
  // Registers at the sign-in service. A session signs the user in: the backend record is created
  // once (POST "/api/user" with the e-mail) and the profile read once. `failed` gets the
  // service's refusal (AuthException) or the transport's error.
  void signUp(const QString& email, const QString& password, std::function<void(SignUpOutcome)> done,
              std::function<void(std::exception_ptr)> failed);
  // For a registration whose record was not created: creates it again, then reads the profile.
  // `done` gets whether the profile is there now.
  void createBackendUser(const QString& email, std::function<void(bool)> done);
  void signOut(std::function<void()> done = {});
  // Deletes the account at the backend, then signs out; `done` gets the error text on failure.
  void deleteSelf(std::function<void(std::optional<QString>)> done);
  // Every connected integration over the last 28 days, one after another.
  void syncAllIntegrations(std::function<void()> done = {});
  // The profile read now (Retry of "Cannot reach the service"); once it is there, every connected
  // integration syncs.
  void reloadAndSync(std::function<void()> done = {});
  // After a connection was made or removed: the profile read now, listeners told, and each
  // integration it newly shows connected has its first sync (over the last 28 days).
  void reloadConnections(std::function<void()> done = {});

  bool isInitialized() const { return initialized_; }
  const std::optional<AuthUser>& user() const { return user_; }
  const std::optional<VadavuvUserInfo>& userInfo() const { return userInfo_; }
  ProfileProblem profileProblem() const { return problem_; }
  bool keepsSessionBetweenRuns() const;
  const std::shared_ptr<AuthRepository>& repository() const { return repository_; }

 Q_SIGNALS:
  void changed();
  // The sign-in service refused to refresh: the user must sign in again.
  void sessionEnded();
  // The profile could not be read or created (emitted with each failed load).
  void profileProblemOccurred(vadavuv::authentication::ProfileProblem problem);

 private:
  void handleAuthStateChange(const AuthStateChange& change);
  void applyProfile(const std::optional<AuthUser>& user, const ProfileRead& read);
  // The end of this notifier's own sign-in or sign-up: a session that still stands takes the
  // profile read with it; `report` tells the caller before the connected integrations sync.
  void finishOwnSignIn(bool succeeded, const std::optional<AuthUser>& user, const ProfileRead& profile,
                       const std::function<void()>& report);
  void syncIntegrations(std::vector<QString> names, std::function<void()> done);
  std::vector<QString> connectedNames() const;
  template <class T>
  void inBackground(std::function<T()> work, std::function<void(T)> then);

  std::shared_ptr<AuthRepository> repository_;
  std::shared_ptr<http::BackendClient> client_;
  // Cancelled when the notifier goes, so no profile read outlives it (quit waits for the pool).
  std::shared_ptr<http::CancelToken> reads_;
  Clock now_;
  SyncFunction sync_;
  std::optional<AuthUser> user_;
  std::optional<VadavuvUserInfo> userInfo_;
  ProfileProblem problem_ = ProfileProblem::none;
  bool initialized_ = false;
  std::optional<QDateTime> lastReload_;
  // Sign-ins and sign-ups of this notifier under way; their own signed-in events are theirs.
  int ownSignIns_ = 0;
  QMetaObject::Connection subscription_;
};

}  // namespace vadavuv::authentication

Q_DECLARE_METATYPE(vadavuv::authentication::ProfileProblem)
