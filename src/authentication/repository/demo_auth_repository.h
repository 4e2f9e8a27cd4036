#pragma once

#include "authentication/repository/auth_repository.h"

namespace vadavuv::authentication {

// The account of a demo build: every account operation is refused and no session is ever held.
// Sign-out still succeeds and reports the signed-out state to those already listening.
class DemoAuthRepository : public AuthRepository {
  Q_OBJECT

 public:
  using AuthRepository::AuthRepository;

  static QString disabledText();

  Result<AuthResponse, QString> signInWithEmailAndPassword(const QString& email, const QString& password) override;
  // Throws AuthException with the disabled text.
  AuthResponse signUp(const QString& email, const QString& password) override;
  Result<void, QString> refreshSession() override;
  Result<void, QString> signOut() override;
  std::optional<AuthSession> getCurrentSession() const override;
  std::optional<QString> getCurrentToken() const override;
  bool isSessionExpired() const override;
  // Nothing: the demo stream hands a new listener only what comes after it.
  std::optional<AuthStateChange> lastAuthStateChange() const override;
  // No session to lose, so no keyring warning either.
  bool keepsSessionBetweenRuns() const override;

  std::optional<QString> currentAccessToken() override;
  http::TokenRefreshOutcome refreshAccessToken() override;
};

}  // namespace vadavuv::authentication
