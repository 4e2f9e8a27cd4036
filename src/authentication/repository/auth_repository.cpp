/*
 * Gives change events a text form and sorts the sign-in service's refusals into kinds by an
 * ordered list of rules.
 */
#include "authentication/repository/auth_repository.h"

namespace vadavuv::authentication {

QString toString(AuthChangeEvent event) {
  switch (event) {
    case AuthChangeEvent::initialSession: return QStringLiteral("AuthChangeEvent.initialSession");
    case AuthChangeEvent::passwordRecovery: return QStringLiteral("AuthChangeEvent.passwordRecovery");
    case AuthChangeEvent::signedIn: return QStringLiteral("AuthChangeEvent.signedIn");
    case AuthChangeEvent::signedOut: return QStringLiteral("AuthChangeEvent.signedOut");
    case AuthChangeEvent::tokenRefreshed: return QStringLiteral("AuthChangeEvent.tokenRefreshed");
    case AuthChangeEvent::userUpdated: return QStringLiteral("AuthChangeEvent.userUpdated");
    case AuthChangeEvent::userDeleted: return QStringLiteral("AuthChangeEvent.userDeleted");
    case AuthChangeEvent::mfaChallengeVerified: return QStringLiteral("AuthChangeEvent.mfaChallengeVerified");
  }
  // Reached only by a value outside the enumerators. Without a default label, a compiler that
  // warns about switches can point out an event added without its text.
  return {};
}

AuthFailure mapAuthException(const AuthException& exception) {
  const QString status = exception.statusCode().value_or(QString());
  const QString original = exception.message();
  const QString lower = original.toLower();
  auto has = [&lower](const char* word) { return lower.contains(QLatin1String(word)); };
  // The first matching rule wins, so their order matters. "Invalid refresh token" with status 400
  // is invalidCredentials, but with 401 or no status it is sessionExpired.
  if (status == QLatin1String("400") || (has("invalid") && has("credential")))
    return {AuthFailureKind::invalidCredentials, original};
  if (status == QLatin1String("401") || has("expired") || has("token")) return {AuthFailureKind::sessionExpired, original};
  if (has("network") || has("connection") || has("timeout")) return {AuthFailureKind::network, original};
  // Comes after the "token" rule: "Auth session missing" gets here, while "Session token missing"
  // has already become sessionExpired.
  if (has("session") && (has("null") || has("missing"))) return {AuthFailureKind::noSession, original};
  return {AuthFailureKind::unknown, original};
}

}  // namespace vadavuv::authentication

#include "moc_auth_repository.cpp"
