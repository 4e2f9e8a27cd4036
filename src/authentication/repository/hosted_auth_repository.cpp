/*
 * Holds the current sign-in session, trades its refresh token for new access tokens and announces
 * every change of session as a signal. Sign-in, sign-up with a session and refresh share one path:
 * the client gets the answer, storeRefreshToken puts the refresh token in the credential store,
 * then setSession replaces the session in memory and emits. Two locks divide the work:
 * refreshMutex_ covers a whole exchange with its waits, mutex_ only short reads and writes of
 * session_ and last_. Where both are held, refreshMutex_ comes first. Network calls and retry
 * waits block the calling thread.
 */
#include "authentication/repository/hosted_auth_repository.h"

#include <QDateTime>
#include <QThread>

#include "http/http_client_error.h"
#include "platform/secure_credential_store.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::authentication {
namespace {

// Three tries mean at most two waits, since the third failure returns before waiting.
constexpr int kRefreshAttempts = 3;

// A missing or non-numeric status becomes 0, which lies outside 400 to 499 and so can't end a
// session.
int statusOf(const AuthException& e) {
  bool ok = false;
  const int status = e.statusCode().value_or(QString()).toInt(&ok);
  return ok ? status : 0;
}

// A time-out or a rate limit says nothing about the token: only the other refusals end the
// session.
bool isTransientStatus(int status) { return status == 408 || status == 425 || status == 429; }

// 401 ends the session; 429 is excluded as transient, and 503 or 0 fall outside the range.
bool refusesTheToken(const AuthException& e) {
  const int status = statusOf(e);
  return status >= 400 && status < 500 && !isTransientStatus(status);
}

}  // namespace

// An empty clock falls back to the system time. The credential store may be null, which leaves the
// session in memory only; the client is used without a check and must be set.
HostedAuthRepository::HostedAuthRepository(std::shared_ptr<HostedAuthClient> client,
                                           std::shared_ptr<platform::SecureCredentialStore> credentials, Clock now)
    : client_(std::move(client)), credentials_(std::move(credentials)), now_(std::move(now)) {
  if (!now_) now_ = [] { return QDateTime::currentSecsSinceEpoch(); };
  wait_ = [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
  qRegisterMetaType<AuthStateChange>();
}

// An empty function is ignored, so wait_ can be called at any time. It is read without a lock: set
// it before a refresh can run.
void HostedAuthRepository::setRetryWait(std::function<void(int)> wait) {
  if (wait) wait_ = std::move(wait);
}

QString HostedAuthRepository::refreshTokenKey() { return namespacedStorageName(QStringLiteral("auth_refresh_token")); }

// A missing store, a failed read and a blank token all end in "no session", and the initialSession
// change is sent in those cases too, so listeners learn that start-up is done.
void HostedAuthRepository::restoreSession() {
  std::optional<AuthSession> restored;
  if (credentials_) {
    const auto stored = credentials_->read(refreshTokenKey());
    if (stored.isFailure()) {
      getLogger().warning(QStringLiteral("Could not read the stored sign-in session"), stored.error());
    } else if (stored.value() && !stored.value()->trimmed().isEmpty()) {
      // Expired from the start: the first use exchanges the refresh token.
      restored = AuthSession{QString(), stored.value()->trimmed(), qint64(0), AuthUser{}};
    }
  }
  setSession(restored, AuthChangeEvent::initialSession);
}

// session_ and last_ change under one lock, so they agree for every reader. The signal goes out
// after the lock is released: a directly connected slot that calls getCurrentSession would
// otherwise lock mutex_ twice on one thread and hang.
void HostedAuthRepository::setSession(std::optional<AuthSession> session, AuthChangeEvent event) {
  AuthStateChange change{event, session};
  {
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
    last_ = change;
  }
  Q_EMIT authStateChanged(change);
}

// An empty token removes the entry. A failed write is only logged: the session still works in
// memory for this run.
void HostedAuthRepository::storeRefreshToken(const QString& token) {
  if (!credentials_) return;
  const auto written = token.isEmpty() ? credentials_->remove(refreshTokenKey()) : credentials_->write(refreshTokenKey(), token);
  if (written.isFailure())
    getLogger().warning(QStringLiteral("Could not keep the sign-in session in the keyring"), written.error());
}

Result<AuthResponse, QString> HostedAuthRepository::signInWithEmailAndPassword(const QString& email,
                                                                               const QString& password) {
  try {
    AuthSession session = client_->signInWithPassword(email, password);
    storeRefreshToken(session.refreshToken);
    AuthResponse response{session, session.user};
    setSession(session, AuthChangeEvent::signedIn);
    return Success<AuthResponse>{response};
  } catch (const AuthException& e) {
    getLogger().error(QStringLiteral("Authentication failed"), errorText(e));
    // This text is passed on as it is, without mapping or an added code.
    if (e.message() == QLatin1String("No session created")) return Failure<QString>{e.message()};
    // The service's code travels with its message, so the login view can tell the cases apart.
    QString message = mapAuthException(e).message;
    // A mapped message "Wrong password" with the code invalid_credentials becomes "Wrong password
    // (invalid_credentials)"; a code already in the message isn't added twice.
    if (e.errorCode() && !message.contains(*e.errorCode())) message += QStringLiteral(" (") + *e.errorCode() + QLatin1Char(')');
    return Failure<QString>{message};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Unexpected error during sign in"), errorText(e));
    return Failure<QString>{QStringLiteral("Unexpected error: ") + errorText(e)};
  }
}

// Unlike sign-in, this lets the client's exceptions through to the caller. Without a session in
// the answer, nothing is stored and no change is sent.
AuthResponse HostedAuthRepository::signUp(const QString& email, const QString& password) {
  AuthResponse response = client_->signUp(email, password);
  if (response.session) {
    storeRefreshToken(response.session->refreshToken);
    setSession(response.session, AuthChangeEvent::signedIn);
  }
  return response;
}

// The caller must hold refreshMutex_, but not mutex_, which is taken here in short blocks so that
// readers aren't held up by the network. failureMessage may be null.
http::TokenRefreshOutcome HostedAuthRepository::refreshLocked(QString* failureMessage) {
  const std::optional<AuthSession> before = getCurrentSession();
  if (!before || before->refreshToken.isEmpty()) {
    if (failureMessage) *failureMessage = QStringLiteral("No session to refresh");
    return http::TokenRefreshOutcome::refused;
  }
  for (int attempt = 1;; ++attempt) {
    bool retry = false;
    try {
      AuthSession fresh = client_->refreshSession(before->refreshToken);
      {
        std::lock_guard lock(mutex_);
        // Signed out (or in again) meanwhile: that state stands.
        if (!session_ || session_->refreshToken != before->refreshToken) return http::TokenRefreshOutcome::refreshed;
      }
      storeRefreshToken(fresh.refreshToken);
      setSession(fresh, AuthChangeEvent::tokenRefreshed);
      return http::TokenRefreshOutcome::refreshed;
    } catch (const AuthException& e) {
      getLogger().error(QStringLiteral("Session refresh failed"), errorText(e));
      if (failureMessage) *failureMessage = e.message();
      if (refusesTheToken(e)) {
        bool ended = false;
        {
          // The refusal concerns the old token only. If another sign-in has replaced it meanwhile,
          // the newer session must not be ended.
          std::lock_guard lock(mutex_);
          ended = session_ && session_->refreshToken == before->refreshToken;
        }
        if (ended) {
          storeRefreshToken(QString());
          setSession(std::nullopt, AuthChangeEvent::signedOut);
          // Sent only for a session that the service refused, not for a signOut by the user.
          Q_EMIT sessionEnded();
        }
        return http::TokenRefreshOutcome::refused;
      }
      // A 429 has had its Retry-After waits in the client already.
      retry = statusOf(e) != 429;
    } catch (const http::HttpClientError& e) {
      getLogger().error(QStringLiteral("Session refresh failed"), errorText(e));
      if (failureMessage) *failureMessage = e.message();
      retry = true;
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Unexpected error refreshing session"), errorText(e));
      if (failureMessage) *failureMessage = QStringLiteral("Unexpected error: ") + errorText(e);
      return http::TokenRefreshOutcome::unreachable;
    }
    if (!retry || attempt >= kRefreshAttempts) return http::TokenRefreshOutcome::unreachable;
    {
      // A further try makes no sense once the token it would send has been replaced or dropped.
      // The lock ends with this block, before the wait.
      std::lock_guard lock(mutex_);
      if (!session_ || session_->refreshToken != before->refreshToken) return http::TokenRefreshOutcome::unreachable;
    }
    // 1 s, then 2 s: the session stays, the service may answer again.
    wait_(1000 << (attempt - 1));
  }
}

Result<void, QString> HostedAuthRepository::refreshSession() {
  std::lock_guard refreshLock(refreshMutex_);
  QString message;
  if (refreshLocked(&message) == http::TokenRefreshOutcome::refreshed) return success();
  return Failure<QString>{message};
}

// The token is read before and after waiting for the lock. If it was absent or "A" and is now "B",
// another caller has done the exchange, and a second one would only use up the new refresh token.
http::TokenRefreshOutcome HostedAuthRepository::refreshAccessToken() {
  const std::optional<QString> tokenBefore = currentAccessToken();
  std::lock_guard refreshLock(refreshMutex_);
  // Another caller refreshed while this one waited.
  const std::optional<QString> tokenNow = currentAccessToken();
  if (tokenNow && !tokenNow->isEmpty() && tokenNow != tokenBefore) return http::TokenRefreshOutcome::refreshed;
  return refreshLocked(nullptr);
}

Result<void, QString> HostedAuthRepository::signOut() {
  const std::optional<AuthSession> session = getCurrentSession();
  std::optional<QString> failure;
  // A restored session that hasn't been refreshed has no access token, so there is nothing to send
  // and only the local part runs.
  if (session && !session->accessToken.isEmpty()) {
    try {
      client_->signOut(session->accessToken);
    } catch (const AuthException& e) {
      getLogger().error(QStringLiteral("Sign out failed"), errorText(e));
      failure = mapAuthException(e).message;
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Unexpected error during sign out"), errorText(e));
      failure = QStringLiteral("Unexpected error: ") + errorText(e);
    }
  }
  // Locally the session ends whatever the service said: no refresh token stays behind.
  storeRefreshToken(QString());
  setSession(std::nullopt, AuthChangeEvent::signedOut);
  // A Failure here reports the service's side only; the local session is already gone.
  if (failure) return Failure<QString>{*failure};
  return success();
}

std::optional<AuthSession> HostedAuthRepository::getCurrentSession() const {
  std::lock_guard lock(mutex_);
  return session_;
}

// A restored session counts as having no token until its first refresh.
std::optional<QString> HostedAuthRepository::getCurrentToken() const {
  std::lock_guard lock(mutex_);
  if (!session_ || session_->accessToken.isEmpty()) return std::nullopt;
  return session_->accessToken;
}

bool HostedAuthRepository::isSessionExpired() const {
  std::lock_guard lock(mutex_);
  if (!session_) return true;
  if (!session_->expiresAt) return false;
  // Counts as expired slightly early, so a token doesn't run out on its way. With expiresAt 1000
  // it is still valid at 970 and expired from 971; a restored session's 0 has long passed.
  return now_() + 30 > *session_->expiresAt;
}

std::optional<AuthStateChange> HostedAuthRepository::lastAuthStateChange() const {
  std::lock_guard lock(mutex_);
  return last_;
}

bool HostedAuthRepository::keepsSessionBetweenRuns() const { return credentials_ && credentials_->persistsBetweenRuns(); }

std::optional<QString> HostedAuthRepository::currentAccessToken() { return getCurrentToken(); }

}  // namespace vadavuv::authentication

#include "moc_hosted_auth_repository.cpp"
