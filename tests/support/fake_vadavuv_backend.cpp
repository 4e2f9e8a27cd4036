/*
 * Plays the sign-in service and the backend in memory, as routes on two loopback servers that
 * share one set of accounts. Sign-up, password and refresh requests go through issueSession, which
 * stores a token pair; backend routes turn the bearer token back into an account through
 * accountByToken. Connecting a provider takes two calls: connect stores a pending state, and
 * callback spends it to add the integration. Handlers read the public switches on each request, so
 * a test can change them while the servers run. Every handler looks at its service's down switch
 * first, so a 503 hides whatever else is wrong with the request.
 */
#include "support/fake_vadavuv_backend.h"

#include <cctype>

#include <QDateTime>

#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using FakeJson = nlohmann::ordered_json;

FakeHttpResponse fakeJsonAnswer(int status, const FakeJson& body) {
  return FakeHttpResponse{status, QByteArray::fromStdString(body.dump())};
}

FakeHttpResponse fakeRefusal(int status, const char* code, const char* message) {
  return fakeJsonAnswer(status, FakeJson{{"error_code", code}, {"msg", message}});
}

// Parses without exceptions: malformed text gives a discarded value, which is not an object, so
// the caller gets {} just as for a JSON array or number. Handlers can then look up keys without
// checking the parse themselves.
FakeJson fakeBody(const FakeHttpRequest& r) {
  FakeJson parsed = FakeJson::parse(r.body.constBegin(), r.body.constEnd(), nullptr, false);
  return parsed.is_object() ? parsed : FakeJson::object();
}

// A missing key, a null and a value of another type all give the same null QString, so callers
// test isEmpty() and cannot tell these cases apart.
QString fakeText(const FakeJson& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The body is plain text rather than JSON, so a client under test has to cope with a failure that
// carries no error code.
FakeHttpResponse fakeDown() { return FakeHttpResponse{503, "Service Unavailable", "text/plain"}; }

// What the backend refuses before a route looks at a request: a body past its limit (413), a
// method the route does not take (405), a body that is not the JSON object the route reads (400).
std::optional<FakeHttpResponse> fakeFormRefusal(const FakeHttpRequest& r, std::initializer_list<const char*> methods,
                                                bool jsonBody, qsizetype maxBodyBytes) {
  // The size is tested before anything is parsed, and a body of exactly maxBodyBytes still passes.
  // An oversized request with a wrong method therefore gets 413, not 405.
  if (r.body.size() > maxBodyBytes) return FakeHttpResponse{413, R"({"error":"request body too large"})"};
  bool allowed = false;
  for (const char* m : methods) allowed = allowed || r.method == m;
  if (!allowed) return FakeHttpResponse{405, R"({"error":"method not allowed"})"};
  if (jsonBody) {
    // A prefix test, so "application/json; charset=utf-8" is accepted too.
    if (!r.headers.value("content-type").startsWith("application/json"))
      return FakeHttpResponse{400, R"({"error":"the body must be JSON"})"};
    const FakeJson parsed = FakeJson::parse(r.body.constBegin(), r.body.constEnd(), nullptr, false);
    if (!parsed.is_object()) return FakeHttpResponse{400, R"({"error":"the body is not a JSON object"})"};
  }
  // No value means the request may go on to the route's own checks; callers return the refusal
  // only when there is one.
  return std::nullopt;
}

}  // namespace

FakeHttpResponse providerTokenExpired(const QString& service) {
  const std::string name = service.toStdString();
  std::string display = name;
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  // "oura" becomes "Oura token expired" in the message, while details.provider keeps the
  // lower-case name.
  if (!display.empty()) display[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(display[0])));
  return fakeJsonAnswer(403, FakeJson{{"errorCode", "integrationTokenExpired"},
                                      {"message", display + " token expired"},
                                      {"details", {{"provider", name}}}});
}

// The authorizer and the routes capture this, so the object must stay at its address while its
// servers can still call them.
FakeVadavuvBackend::FakeVadavuvBackend() {
  installRoutes();
  backend_.setAuthorizer([this](const QByteArray& header) {
    // mid(7) drops the seven characters of "Bearer ", leaving the token as it is stored in
    // accessTokens_.
    return header.startsWith("Bearer ") && accessTokens_.contains(QString::fromUtf8(header.mid(7)));
  });
}

// The sign-in server is not started when the backend server fails to start.
bool FakeVadavuvBackend::start() { return backend_.start() && signIn_.start(); }

// The returned reference points into accounts_, so what a test changes through it is what the
// routes see next. It dangles once DELETE /api/users/me removes the account.
FakeVadavuvBackend::Account& FakeVadavuvBackend::addAccount(const QString& email, const QString& password,
                                                            const QString& displayName, bool hasRecord) {
  Account a;
  a.id = QStringLiteral("u-%1").arg(accounts_.size() + 1);
  a.email = email;
  a.password = password;
  a.displayName = displayName;
  a.hasRecord = hasRecord;
  accounts_[email] = a;
  return accounts_[email];
}

FakeVadavuvBackend::Account* FakeVadavuvBackend::account(const QString& email) {
  auto it = accounts_.find(email);
  return it == accounts_.end() ? nullptr : &*it;
}

// Accounts are keyed by e-mail while tokens and pending consents hold ids, hence the linear
// search. It also gives handlers a mutable account, which accountByToken does not.
FakeVadavuvBackend::Account* FakeVadavuvBackend::accountById(const QString& id) {
  for (auto& a : accounts_)
    if (a.id == id) return &a;
  return nullptr;
}

// Refresh tokens stay valid, so a client that gets a 401 after this can still renew its session.
void FakeVadavuvBackend::expireAccessTokens() { accessTokens_.clear(); }

// lastRefresh_ is kept, so lastRefreshTokenOf still names the token that is now refused.
void FakeVadavuvBackend::revokeRefreshTokens() { refreshTokens_.clear(); }

QString FakeVadavuvBackend::lastRefreshTokenOf(const QString& email) const {
  auto it = accounts_.find(email);
  return it == accounts_.end() ? QString() : lastRefresh_.value(it->id);
}

// Both tokens take their number from one counter shared by all accounts: the first session is
// access-1 with refresh-1, the next access-2 with refresh-2. Earlier tokens of the account are not
// withdrawn here. The JSON is written only when body is not null.
QString FakeVadavuvBackend::issueSession(const QString& accountId, QByteArray* body) {
  ++issued_;
  const QString access = QStringLiteral("access-%1").arg(issued_);
  const QString refresh = QStringLiteral("refresh-%1").arg(issued_);
  accessTokens_[access] = accountId;
  refreshTokens_[refresh] = accountId;
  lastRefresh_[accountId] = refresh;
  const Account* a = accountById(accountId);
  FakeJson session{{"access_token", access.toStdString()}, {"refresh_token", refresh.toStdString()}};
  // A lifetime of 0 gives a session that expires in the current second; a negative one leaves the
  // key out altogether.
  if (accessTokenLifetime >= 0) session["expires_at"] = QDateTime::currentSecsSinceEpoch() + accessTokenLifetime;
  session["user"] = {{"id", accountId.toStdString()}, {"email", a ? a->email.toStdString() : ""}};
  if (a && a->withoutEmail) session["user"]["email"] = nullptr;
  if (body) *body = QByteArray::fromStdString(session.dump());
  return access;
}

const FakeVadavuvBackend::Account* FakeVadavuvBackend::accountByToken(const FakeHttpRequest& request) const {
  const QByteArray header = request.headers.value("authorization");
  if (!header.startsWith("Bearer ")) return nullptr;
  // An unknown token yields an empty id, which matches none of the "u-1" style ids from
  // addAccount. A token whose account has been deleted finds no account either, so both cases end
  // in the caller's 401.
  const QString id = accessTokens_.value(QString::fromUtf8(header.mid(7)));
  for (const auto& a : accounts_)
    if (a.id == id) return &a;
  return nullptr;
}

void FakeVadavuvBackend::installRoutes() {
  signIn_.route("/auth/v1/signup", [this](const FakeHttpRequest& r) {
    if (signInDown) return fakeDown();
    if (auto refused = fakeFormRefusal(r, {"POST"}, true, maxRequestBytes)) return *refused;
    const FakeJson body = fakeBody(r);
    const QString email = fakeText(body, "email");
    // Tested before the address format, so a taken address gets 422 whatever it looks like.
    if (accounts_.contains(email)) return fakeRefusal(422, "user_already_exists", "User already registered");
    if (!email.contains(QLatin1Char('@'))) return fakeRefusal(400, "validation_failed", "Unable to validate email address: invalid format");
    // The account starts without a backend record: GET /api/users/me answers 404 until POST
    // /api/user creates one.
    Account& a = addAccount(email, fakeText(body, "password"), QString(), false);
    FakeJson user{{"id", a.id.toStdString()}, {"email", email.toStdString()}};
    // The account is already stored here; only the session is withheld. Both topLevelSession and
    // bareUser get the bare user object in this case.
    if (signUpNeedsConfirmation) {
      if (signUpForm == SignUpForm::userAndSession)
        return fakeJsonAnswer(200, FakeJson{{"user", user}, {"session", nullptr}});
      FakeJson bare = user;
      bare["confirmation_sent_at"] = "2026-01-02T10:00:00Z";
      return fakeJsonAnswer(200, bare);
    }
    QByteArray session;
    issueSession(a.id, &session);
    if (signUpForm == SignUpForm::topLevelSession) return FakeHttpResponse{200, session};
    // The session text is parsed again so that it nests as an object instead of a quoted string.
    // Without a pending confirmation, bareUser ends here as well.
    return fakeJsonAnswer(200, FakeJson{{"user", user}, {"session", FakeJson::parse(session.toStdString())}});
  });
  signIn_.route("/auth/v1/token", [this](const FakeHttpRequest& r) {
    if (signInDown) return fakeDown();
    if (auto refused = fakeFormRefusal(r, {"POST"}, true, maxRequestBytes)) return *refused;
    const FakeJson body = fakeBody(r);
    // The grant type is read from the request path's query, not from the body.
    if (r.path.contains("grant_type=password")) {
      const Account* a = account(fakeText(body, "email"));
      // An unknown address and a wrong password get the same answer.
      if (!a || a->password != fakeText(body, "password"))
        return fakeRefusal(400, "invalid_credentials", "Invalid login credentials");
      FakeHttpResponse answer{200, {}};
      issueSession(a->id, &answer.body);
      return answer;
    }
    if (r.path.contains("grant_type=refresh_token")) {
      ++refreshes_;
      // Failures come before the token is looked up, so a failed refresh does not spend it and the
      // client can retry with the same one. With failRefreshes at 2, two requests fail and the
      // third is served; a negative value is never counted down. Failed attempts count in
      // refreshCount() too.
      if (failRefreshes != 0) {
        if (failRefreshes > 0) --failRefreshes;
        FakeHttpResponse failure = fakeRefusal(refreshFailureStatus, "over_request_rate_limit", "Request rate limit reached");
        failure.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("0")));
        return failure;
      }
      const QString token = fakeText(body, "refresh_token");
      if (!refreshTokens_.contains(token))
        return fakeRefusal(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
      const QString id = refreshTokens_.take(token);  // rotation: the old token is spent
      FakeHttpResponse answer{200, {}};
      issueSession(id, &answer.body);
      return answer;
    }
    return fakeRefusal(400, "unsupported_grant_type", "Unsupported grant type");
  });
  signIn_.route("/auth/v1/logout", [this](const FakeHttpRequest& r) {
    if (signInDown) return fakeDown();
    if (auto refused = fakeFormRefusal(r, {"POST"}, false, maxRequestBytes)) return *refused;
    const Account* a = accountByToken(r);
    if (!a) return FakeHttpResponse{401, R"({"msg":"invalid JWT"})"};
    // Ends all of the account's sessions, not just the caller's, by dropping each refresh token
    // that maps to its id. erase returns the next valid iterator, so the loop must not advance
    // again after it. Access tokens are left in place.
    for (auto it = refreshTokens_.begin(); it != refreshTokens_.end();) it = it.value() == a->id ? refreshTokens_.erase(it) : std::next(it);
    return FakeHttpResponse{204, {}};
  });

  backend_.route("/api/users/me", [this](const FakeHttpRequest& r) {
    if (backendDown) return fakeDown();
    if (auto refused = fakeFormRefusal(r, {"GET", "DELETE"}, false, maxRequestBytes)) return *refused;
    const Account* a = accountByToken(r);
    if (!a) return FakeHttpResponse{401, R"({"error":"unauthorized"})"};
    if (r.method == "DELETE") {
      // Copied first because a points into accounts_ and is gone after the removal.
      const QString email = a->email;
      accounts_.remove(email);
      return FakeHttpResponse{204, {}};
    }
    if (!a->hasRecord) return FakeHttpResponse{404, R"({"error":"user not found"})"};
    // Made an array explicitly, so an account without integrations answers [] and not null.
    FakeJson integrations = FakeJson::array();
    for (const QString& name : a->integrations) integrations.push_back(name.toStdString());
    const FakeJson user{{"id", a->id.toStdString()},          {"email", a->email.toStdString()},
                        {"displayName", a->displayName.toStdString()}, {"createdAt", "2026-01-02T10:00:00Z"},
                        {"updatedAt", "2026-01-02T10:00:00Z"},   {"polarUserId", nullptr}};
    if (a->withoutEmail) {
      FakeJson bare = user;
      bare["email"] = nullptr;
      return fakeJsonAnswer(200, FakeJson{{"user", bare}, {"integrations", integrations}});
    }
    return fakeJsonAnswer(200, FakeJson{{"user", user}, {"integrations", integrations}});
  });
  // The assistant's session start, as the real backend answers any signed-in user; a test of the
  // assistant itself puts its own fake over this route.
  backend_.route("/api/v2/chat/session/start", [this](const FakeHttpRequest& r) {
    if (backendDown) return fakeDown();
    if (auto refused = fakeFormRefusal(r, {"POST"}, true, maxRequestBytes)) return *refused;
    if (!accountByToken(r)) return FakeHttpResponse{401, R"({"error":"unauthorized"})"};
    // Counted across all accounts, and only for accepted requests: the first answer carries
    // session-1.
    ++sessionStarts_;
    return fakeJsonAnswer(200, FakeJson{{"session_id", "session-" + std::to_string(sessionStarts_)}, {"message", "started"}});
  });
  for (const char* name : {"polar", "oura"}) {
    // The handlers capture this string by value, since they run long after the loop variable is
    // gone.
    const QString service = QString::fromLatin1(name);
    // The proxy's paths that a test does not route itself: unknown to the provider, unless the
    // connection has expired.
    backend_.routePrefix("/api/" + service + "/proxy/", [this, service](const FakeHttpRequest& r) {
      if (backendDown) return fakeDown();
      if (!accountByToken(r)) return FakeHttpResponse{401, R"({"error":"unauthorized"})"};
      if (expiredConnections.contains(service)) return providerTokenExpired(service);
      return FakeHttpResponse{404, R"({"error":"not found"})"};
    });
  }
  // Garmin gets the connection routes but no proxy fallback like the one above.
  for (const char* name : {"polar", "oura", "garmin"}) {
    const QString service = QString::fromLatin1(name);
    backend_.route("/api/" + service + "/oauth2/connect", [this, service](const FakeHttpRequest& r) {
      if (backendDown) return fakeDown();
      if (auto refused = fakeFormRefusal(r, {"POST"}, true, maxRequestBytes)) return *refused;
      const Account* a = accountByToken(r);
      if (!a) return FakeHttpResponse{401, R"({"error":"unauthorized"})"};
      // A redirectUri that is missing, empty or not a string is refused alike; its value is not
      // used otherwise.
      if (fakeText(fakeBody(r), "redirectUri").isEmpty()) return FakeHttpResponse{400, R"({"error":"redirectUri is required"})"};
      const QString state = QStringLiteral("st-%1-%2").arg(service).arg(pendingConsents_.size() + 1);
      // Ties the state to the account and service that asked for it; the callback compares both.
      // The first consent for polar is st-polar-1.
      pendingConsents_[state] = {a->id, service};
      consentStates_[service] = state;
      const QString url = consentBase + "/" + service + "/authorize?client_id=vadavuv&state=" + state;
      return fakeJsonAnswer(200, FakeJson{{"url", url.toStdString()}});
    });
    backend_.route("/api/" + service + "/oauth2/callback", [this, service](const FakeHttpRequest& r) {
      if (backendDown) return fakeDown();
      if (auto refused = fakeFormRefusal(r, {"POST"}, true, maxRequestBytes)) return *refused;
      const Account* caller = accountByToken(r);
      if (!caller) return FakeHttpResponse{401, R"({"error":"unauthorized"})"};
      const FakeJson body = fakeBody(r);
      const QString state = fakeText(body, "state");
      // An unknown state gives a pair of empty strings, which cannot equal the caller's id, so it
      // fails the same test as a foreign one.
      const auto pending = pendingConsents_.value(state);
      // A state issued for polar is refused on oura's callback, as is one issued to another
      // account. A refused call leaves the state pending, so a correct callback can still follow.
      if (fakeText(body, "code").isEmpty() || pending.first != caller->id || pending.second != service)
        return fakeJsonAnswer(400, FakeJson{{"errorCode", "invalidState"}, {"message", "The state is not known"}});
      // A state works once: repeating the same callback gets 400.
      pendingConsents_.remove(state);
      Account* a = accountById(caller->id);
      // Connecting again after an earlier connection must not list the service twice. The lookup
      // cannot fail, because caller was just found in the same map.
      if (!a->integrations.contains(service)) a->integrations << service;
      return FakeHttpResponse{200, "{}"};
    });
    backend_.route("/api/" + service + "/connection-status", [this, service](const FakeHttpRequest& r) {
      if (backendDown) return fakeDown();
      if (auto refused = fakeFormRefusal(r, {"DELETE"}, false, maxRequestBytes)) return *refused;
      const Account* caller = accountByToken(r);
      if (!caller) return FakeHttpResponse{401, R"({"error":"unauthorized"})"};
      // Removing a service that is not connected changes nothing and still answers 204, so
      // disconnecting can be repeated.
      accountById(caller->id)->integrations.removeAll(service);
      return FakeHttpResponse{204, {}};
    });
  }
  backend_.route("/api/user", [this](const FakeHttpRequest& r) {
    if (backendDown) return fakeDown();
    // None after a 404, {"email"} after a registration.
    if (auto refused = fakeFormRefusal(r, {"POST"}, !r.body.isEmpty(), maxRequestBytes)) return *refused;
    const Account* found = accountByToken(r);
    if (!found) return FakeHttpResponse{401, R"({"error":"unauthorized"})"};
    // contains() comes first because a missing email is allowed, while one that is present must be
    // a string: {} passes and {"email": null} gets 400.
    if (!r.body.isEmpty() && fakeBody(r).contains("email") && !fakeBody(r)["email"].is_string())
      return FakeHttpResponse{400, R"({"error":"email must be a text"})"};
    if (createRecordOnPost) account(found->email)->hasRecord = true;
    return FakeHttpResponse{201, R"({"created":true})"};
  });
}

}  // namespace vadavuv::test
