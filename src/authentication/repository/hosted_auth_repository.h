#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "authentication/repository/auth_repository.h"

namespace vadavuv::platform {
class SecureCredentialStore;
}

namespace vadavuv::authentication {

// The session of our hosted sign-in client. The refresh token lives only in the secure
// credential store (the keyring), under "<prefix>auth_refresh_token"; the access token only in
// memory. At start-up a stored refresh token gives a restored session that has expired, so the
// first use refreshes it.
class HostedAuthRepository : public AuthRepository {
  Q_OBJECT

 public:
  using Clock = std::function<qint64()>;  // seconds since the epoch

  HostedAuthRepository(std::shared_ptr<HostedAuthClient> client,
                       std::shared_ptr<platform::SecureCredentialStore> credentials, Clock now = {});

  // How a refresh waits between its tries after no answer, a time-out or a 5xx (default: the
  // calling thread sleeps); tests record the waits instead.
  void setRetryWait(std::function<void(int milliseconds)> wait);

  // Reads the stored refresh token and records the initial-session change (with or without a
  // session). Blocking (the keyring is another process).
  void restoreSession();

  Result<AuthResponse, QString> signInWithEmailAndPassword(const QString& email, const QString& password) override;
  AuthResponse signUp(const QString& email, const QString& password) override;
  Result<void, QString> refreshSession() override;
  Result<void, QString> signOut() override;
  std::optional<AuthSession> getCurrentSession() const override;
  std::optional<QString> getCurrentToken() const override;
  bool isSessionExpired() const override;
  std::optional<AuthStateChange> lastAuthStateChange() const override;
  bool keepsSessionBetweenRuns() const override;

  std::optional<QString> currentAccessToken() override;
  http::TokenRefreshOutcome refreshAccessToken() override;

  static QString refreshTokenKey();

 private:
  void setSession(std::optional<AuthSession> session, AuthChangeEvent event);
  void storeRefreshToken(const QString& token);
  http::TokenRefreshOutcome refreshLocked(QString* failureMessage);

  std::shared_ptr<HostedAuthClient> client_;
  std::shared_ptr<platform::SecureCredentialStore> credentials_;
  Clock now_;
  std::function<void(int)> wait_;
  mutable std::mutex mutex_;
  std::optional<AuthSession> session_;
  std::optional<AuthStateChange> last_;
  // One exchange of the refresh token at a time: a rotated token must not be used twice.
  std::mutex refreshMutex_;
};

}  // namespace vadavuv::authentication
