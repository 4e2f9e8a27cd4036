#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

#include "http/backend_client.h"

namespace vadavuv {
struct VadavuvConfig;
}

namespace vadavuv::authentication {

// The account of a session as the sign-in service names it.
struct AuthUser {
  QString id;
  QString email;

  bool operator==(const AuthUser&) const = default;
};

struct AuthSession {
  QString accessToken;
  QString refreshToken;
  // Whole seconds since the Unix epoch; absent: does not expire.
  std::optional<qint64> expiresAt;
  AuthUser user;
};

// The answer of a sign-in or sign-up: a sign-up that waits for the e-mail to be confirmed has a
// user but no session.
struct AuthResponse {
  std::optional<AuthSession> session;
  std::optional<AuthUser> user;
};

// A refusal of the sign-in service: its message, the HTTP status as text and its error code.
class AuthException : public std::runtime_error {
 public:
  AuthException(const QString& message, std::optional<QString> statusCode, std::optional<QString> errorCode);

  QString message() const { return QString::fromStdString(what()); }
  const std::optional<QString>& statusCode() const { return statusCode_; }
  const std::optional<QString>& errorCode() const { return errorCode_; }

 private:
  std::optional<QString> statusCode_;
  std::optional<QString> errorCode_;
};

// Our client of the hosted sign-in service (docs/hosted_sign_in.md): sign-up, the password and
// refresh-token exchanges and sign-out. Blocking, like the backend client it sends through.
// Refusals (4xx) throw AuthException; no answer, time-outs and 5xx throw http::HttpClientError.
class HostedAuthClient {
 public:
  HostedAuthClient(http::BackendClientOptions options, QString anonKey);
  // The configured service address and key.
  static std::shared_ptr<HostedAuthClient> fromConfig(const VadavuvConfig& config);

  AuthResponse signUp(const QString& email, const QString& password) const;
  AuthSession signInWithPassword(const QString& email, const QString& password) const;
  AuthSession refreshSession(const QString& refreshToken) const;
  // Ends the session at the service (its refresh token stops working).
  void signOut(const QString& accessToken) const;

 private:
  http::HttpResponse post(const QString& path, const Json& body, const QString& bearer = {}) const;

  http::BackendClient client_;
  QString anonKey_;
};

// A sign-up answer in any of the service's forms: {"user", "session"}, the session object at the
// top level, or the bare user (no session: the e-mail is still to be confirmed).
AuthResponse readSignUpAnswer(const Json& body);

// The session object of the service's answers; nothing when a part is missing.
std::optional<AuthSession> parseAuthSession(const Json& body);

}  // namespace vadavuv::authentication
