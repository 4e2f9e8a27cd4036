#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

#include "authentication/repository/hosted_auth_client.h"
#include "http/session_token_source.h"
#include "utils/result.h"

namespace vadavuv::authentication {

enum class AuthChangeEvent {
  initialSession,
  passwordRecovery,
  signedIn,
  signedOut,
  tokenRefreshed,
  userUpdated,
  userDeleted,
  mfaChallengeVerified,
};

QString toString(AuthChangeEvent event);

struct AuthStateChange {
  AuthChangeEvent event = AuthChangeEvent::initialSession;
  std::optional<AuthSession> session;
};

// Classified refusals of the sign-in service; only the message travels on.
enum class AuthFailureKind { invalidCredentials, sessionExpired, network, noSession, unknown };

struct AuthFailure {
  AuthFailureKind kind = AuthFailureKind::unknown;
  QString message;
};

// The rules that sort a refusal: its status first, then words of its message. The message is
// kept as it came.
AuthFailure mapAuthException(const AuthException& exception);

// The one way to the user's account: sign in, refresh, sign out, the current session and its
// changes. Blocking calls (run them off the UI thread); the getters and the backend client's
// token calls may come from any thread. `authStateChanged` is emitted on the thread that made
// the change; receivers on other threads get it queued.
class AuthRepository : public QObject, public http::SessionTokenSource {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual Result<AuthResponse, QString> signInWithEmailAndPassword(const QString& email, const QString& password) = 0;
  // Registration at the sign-in service. A session in the answer (no e-mail confirmation
  // needed) becomes the current one, reported as a sign-in. Throws AuthException for a refusal
  // and http::HttpClientError when the service cannot be reached.
  virtual AuthResponse signUp(const QString& email, const QString& password) = 0;
  virtual Result<void, QString> refreshSession() = 0;
  virtual Result<void, QString> signOut() = 0;
  virtual std::optional<AuthSession> getCurrentSession() const = 0;
  virtual std::optional<QString> getCurrentToken() const = 0;
  // Yes without a session; a session counts as expired 30 s before its end.
  virtual bool isSessionExpired() const = 0;
  // The latest change, as the stream hands it to a new listener.
  virtual std::optional<AuthStateChange> lastAuthStateChange() const = 0;
  // Whether the session is kept between runs (false without a keyring).
  virtual bool keepsSessionBetweenRuns() const = 0;

 Q_SIGNALS:
  void authStateChanged(const vadavuv::authentication::AuthStateChange& change);
  // The sign-in service refused to refresh the session: it has ended and the user must sign in
  // again. Emitted once per session.
  void sessionEnded();
};

}  // namespace vadavuv::authentication

Q_DECLARE_METATYPE(vadavuv::authentication::AuthStateChange)
