/*
 * Stands in for the account service with fixed answers: it keeps no state and sends no request, so
 * the calls may come in any order and repeat.
 */
#include "authentication/repository/demo_auth_repository.h"

namespace vadavuv::authentication {

QString DemoAuthRepository::disabledText() { return QStringLiteral("Authentication is disabled in demo mode"); }

Result<AuthResponse, QString> DemoAuthRepository::signInWithEmailAndPassword(const QString&, const QString&) {
  return Failure<QString>{disabledText()};
}

AuthResponse DemoAuthRepository::signUp(const QString&, const QString&) {
  // The return type has no room for a failure, so the refusal is thrown. It carries neither status
  // nor code, and mapAuthException sorts its text as unknown.
  throw AuthException(disabledText(), std::nullopt, std::nullopt);
}

Result<void, QString> DemoAuthRepository::refreshSession() { return Failure<QString>{disabledText()}; }

Result<void, QString> DemoAuthRepository::signOut() {
  // Emitted before the return, so directly connected receivers on this thread have run by the time
  // the caller sees success. Each call emits again, even though there was no session to end.
  Q_EMIT authStateChanged(AuthStateChange{AuthChangeEvent::signedOut, std::nullopt});
  return success();
}

std::optional<AuthSession> DemoAuthRepository::getCurrentSession() const { return std::nullopt; }
std::optional<QString> DemoAuthRepository::getCurrentToken() const { return std::nullopt; }
bool DemoAuthRepository::isSessionExpired() const { return true; }
std::optional<AuthStateChange> DemoAuthRepository::lastAuthStateChange() const { return std::nullopt; }
bool DemoAuthRepository::keepsSessionBetweenRuns() const { return true; }
std::optional<QString> DemoAuthRepository::currentAccessToken() { return std::nullopt; }
// Never a session to refresh; "refused" would read as an ended session.
http::TokenRefreshOutcome DemoAuthRepository::refreshAccessToken() { return http::TokenRefreshOutcome::unreachable; }

}  // namespace vadavuv::authentication

#include "moc_demo_auth_repository.cpp"
