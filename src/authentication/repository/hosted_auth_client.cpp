/*
 * Signs up, signs in, refreshes and signs out at the hosted sign-in service, each with one
 * blocking POST. Every call goes through post and then checks the status: a refused request
 * becomes an AuthException built by refusal, and an accepted one is parsed into a session or a
 * sign-up response. Errors thrown by the HTTP client pass through unchanged. No session is stored
 * here, so the caller keeps it and hands its tokens back in for refresh and sign-out.
 */
#include "authentication/repository/hosted_auth_client.h"

#include <QDateTime>

#include "http/http_client_error.h"
#include "utils/peer_text.h"
#include "vadavuv_config/vadavuv_config.h"

namespace vadavuv::authentication {
namespace {

// A missing key, a null and a number all give nullopt, but an empty string comes back as text;
// callers that need content test for that themselves.
std::optional<QString> authTextField(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// The id is required and must not be empty. A missing e-mail is tolerated and becomes an empty
// string.
std::optional<AuthUser> parseAuthUser(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  auto id = authTextField(value, "id");
  if (!id || id->isEmpty()) return std::nullopt;
  return AuthUser{*id, authTextField(value, "email").value_or(QString())};
}

// A 4xx answer of the service as its exception.
AuthException refusal(const http::HttpResponse& answer) {
  // The body only refines the error: without a JSON object the exception still carries the status
  // and a general message.
  const std::optional<Json> body = answer.jsonBody();
  QString message;
  std::optional<QString> code;
  if (body && body->is_object()) {
    // Tried in this order, and the first key that holds a string ends the search.
    for (const char* key : {"msg", "message", "error_description"}) {
      if (auto text = authTextField(*body, key)) {
        message = boundedPeerText(*text);
        break;
      }
    }
    code = authTextField(*body, "error_code");
    if (!code) code = authTextField(*body, "error");
    if (code) code = boundedPeerText(*code, 256);
  }
  // A 422 without a usable message reads "The sign-in service answered 422".
  if (message.isEmpty()) message = QStringLiteral("The sign-in service answered %1").arg(answer.status);
  return AuthException(message, QString::number(answer.status), code);
}

}  // namespace

AuthException::AuthException(const QString& message, std::optional<QString> statusCode, std::optional<QString> errorCode)
    : std::runtime_error(message.toStdString()), statusCode_(std::move(statusCode)), errorCode_(std::move(errorCode)) {}

// Accepts three shapes of answer. The order of the tests matters: a top-level session also has a
// "user" key, so testing that first would keep the user and drop the tokens. A body that is no
// object gives a response with neither session nor user.
AuthResponse readSignUpAnswer(const Json& body) {
  AuthResponse response;
  if (!body.is_object()) return response;
  if (body.contains("access_token")) {
    // The session itself at the top level.
    response.session = parseAuthSession(body);
  } else if (body.contains("session") || body.contains("user")) {
    if (auto it = body.find("session"); it != body.end() && !it->is_null()) response.session = parseAuthSession(*it);
    if (auto it = body.find("user"); it != body.end()) response.user = parseAuthUser(*it);
  } else {
    // The bare user: the service waits for the e-mail address to be confirmed.
    response.user = parseAuthUser(body);
  }
  // When the answer named no user of its own, the session's user fills in, so a response with a
  // session always has a user.
  if (!response.user && response.session) response.user = response.session->user;
  return response;
}

// All or nothing: without both tokens and a user with an id there is no session, so callers never
// get a partly filled one.
std::optional<AuthSession> parseAuthSession(const Json& body) {
  if (!body.is_object()) return std::nullopt;
  auto access = authTextField(body, "access_token");
  auto refresh = authTextField(body, "refresh_token");
  auto user = body.contains("user") ? parseAuthUser(body.at("user")) : std::nullopt;
  if (!access || access->isEmpty() || !refresh || refresh->isEmpty() || !user) return std::nullopt;
  AuthSession session{*access, *refresh, std::nullopt, *user};
  // The absolute expires_at wins over the relative expires_in, which is added to this machine's
  // clock: 3600 read at second 1,000,000 gives 1,003,600. With neither as an integer, expiresAt
  // stays unset.
  if (auto it = body.find("expires_at"); it != body.end() && it->is_number_integer()) {
    session.expiresAt = it->get<qint64>();
  } else if (auto in = body.find("expires_in"); in != body.end() && in->is_number_integer()) {
    session.expiresAt = QDateTime::currentSecsSinceEpoch() + in->get<qint64>();
  }
  return session;
}

HostedAuthClient::HostedAuthClient(http::BackendClientOptions options, QString anonKey)
    : client_(std::move(options), nullptr, nullptr), anonKey_(std::move(anonKey)) {}

std::shared_ptr<HostedAuthClient> HostedAuthClient::fromConfig(const VadavuvConfig& config) {
  http::BackendClientOptions options;
  options.baseUrl = QUrl(config.authServiceUrl);
  return std::make_shared<HostedAuthClient>(options, config.authServiceAnonKey);
}

http::HttpResponse HostedAuthClient::post(const QString& path, const Json& body, const QString& bearer) const {
  http::HttpRequest request = http::HttpRequest::post(path, body);
  request.skipAuth = true;
  if (!anonKey_.isEmpty()) request.headers.append(qMakePair(QByteArray("apikey"), anonKey_.toUtf8()));
  // Only signOut passes a bearer; the other calls carry their proof, a password or refresh token,
  // in the body.
  if (!bearer.isEmpty()) request.headers.append(qMakePair(QByteArray("Authorization"), "Bearer " + bearer.toUtf8()));
  return client_.send(request);
}

AuthResponse HostedAuthClient::signUp(const QString& email, const QString& password) const {
  const http::HttpResponse answer =
      post(QStringLiteral("/auth/v1/signup"), Json{{"email", email.toStdString()}, {"password", password.toStdString()}});
  if (!answer.isSuccessful()) throw refusal(answer);
  const std::optional<Json> body = answer.jsonBody();
  // Only a body that is no object is an error here. An answer without a session is a valid result
  // of signing up, unlike in signInWithPassword.
  if (!body || !body->is_object()) throw AuthException(QStringLiteral("The sign-up answer is not readable"), QString::number(answer.status), std::nullopt);
  return readSignUpAnswer(*body);
}

AuthSession HostedAuthClient::signInWithPassword(const QString& email, const QString& password) const {
  const http::HttpResponse answer = post(QStringLiteral("/auth/v1/token?grant_type=password"),
                                         Json{{"email", email.toStdString()}, {"password", password.toStdString()}});
  if (!answer.isSuccessful()) throw refusal(answer);
  auto session = answer.jsonBody() ? parseAuthSession(*answer.jsonBody()) : std::nullopt;
  // A success status alone is not enough: an unreadable body and an incomplete session both end
  // here. The exception then carries the success status, such as 200, so mapAuthException sorts it
  // as unknown.
  if (!session) throw AuthException(QStringLiteral("No session created"), QString::number(answer.status), std::nullopt);
  return *session;
}

AuthSession HostedAuthClient::refreshSession(const QString& refreshToken) const {
  const http::HttpResponse answer = post(QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                                         Json{{"refresh_token", refreshToken.toStdString()}});
  if (!answer.isSuccessful()) throw refusal(answer);
  auto session = answer.jsonBody() ? parseAuthSession(*answer.jsonBody()) : std::nullopt;
  // The answer must bring its own refresh token, since parseAuthSession rejects a session without
  // one; the token passed in is not carried over. Callers replace the whole session with the
  // returned one.
  if (!session) throw AuthException(QStringLiteral("The refreshed session is not readable"), QString::number(answer.status), std::nullopt);
  return *session;
}

void HostedAuthClient::signOut(const QString& accessToken) const {
  // A normal return means success, 401 or 404; a 403, for one, still throws.
  const http::HttpResponse answer = post(QStringLiteral("/auth/v1/logout"), Json::object(), accessToken);
  // An unknown or expired session is signed out all the same.
  if (!answer.isSuccessful() && answer.status != 401 && answer.status != 404) throw refusal(answer);
}

}  // namespace vadavuv::authentication
