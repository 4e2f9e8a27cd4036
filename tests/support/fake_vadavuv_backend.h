#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>

#include "support/fake_http_server.h"

namespace vadavuv::test {

// The maker's backend and the hosted sign-in service as docs/backend_interface.md and
// docs/hosted_sign_in.md describe them, each on its own loopback server: accounts, sessions with
// rotating refresh tokens, user records and the profile. Tests add further routes (provider
// proxies, Garmin files) on `backend()`, and break the services on purpose with the switches.
// The provider proxy's refusal of a request whose provider connection has expired (the provider
// no longer takes its token), as the backend answers it: 403 (the refusal is the provider's, not
// the session's, which a 401 would renew) with {"errorCode": "integrationTokenExpired", ...}.
FakeHttpResponse providerTokenExpired(const QString& service);

class FakeVadavuvBackend {
 public:
  struct Account {
    QString id;
    QString email;
    QString password;
    QString displayName;
    bool hasRecord = true;  // the backend's user record exists
    // Signed in by other means than an e-mail address: the session's user and the user record
    // carry no address ("email" null), as the services answer for such a user.
    bool withoutEmail = false;
    QStringList integrations;
  };

  FakeVadavuvBackend();
  bool start();

  FakeHttpServer& backend() { return backend_; }
  FakeHttpServer& signIn() { return signIn_; }
  QUrl backendUrl() const { return backend_.baseUrl(); }
  QUrl signInUrl() const { return signIn_.baseUrl(); }

  // A confirmed account (no backend record when `hasRecord` is false).
  Account& addAccount(const QString& email, const QString& password, const QString& displayName = {},
                      bool hasRecord = true);
  Account* account(const QString& email);

  // Access tokens issued so far stop working (the backend answers 401 until a refresh).
  void expireAccessTokens();
  // Refresh tokens issued so far are refused (the session has ended at the service).
  void revokeRefreshTokens();
  // Seconds of life of each access token, written as expires_at (now + this); negative: no end.
  qint64 accessTokenLifetime = 3600;
  // POST /api/user creates the record (false: it answers 201 but creates nothing).
  bool createRecordOnPost = true;
  // Sign-ups wait for the e-mail to be confirmed (no session in their answer).
  bool signUpNeedsConfirmation = false;
  // Bodies past this size are refused with 413, as the backend's own limit refuses them.
  qsizetype maxRequestBytes = 8 * 1024 * 1024;
  // Answer 503 to every backend request.
  bool backendDown = false;
  // Services ("polar", "oura") whose connection has expired: their proxy paths that no test
  // routes itself answer providerTokenExpired.
  QSet<QString> expiredConnections;
  // Answer 503 to every sign-in service request.
  bool signInDown = false;

  // Sign-up answers in the form the hosted service gives: {"user", "session"} (the default), the
  // session object itself at the top level, or the bare user while the e-mail is unconfirmed.
  enum class SignUpForm { userAndSession, topLevelSession, bareUser };
  SignUpForm signUpForm = SignUpForm::userAndSession;

  // Where connect answers send the browser; the consent page is never opened in tests.
  QString consentBase = QStringLiteral("https://consent.example");
  // The state of the newest consent address handed out for a service ("polar", "oura", "garmin").
  QString lastConsentState(const QString& service) const { return consentStates_.value(service); }

  // The next this many refreshes are answered with `refreshFailureStatus` (429 and 503 with
  // Retry-After: 0) before the service answers again; negative: every one.
  int failRefreshes = 0;
  int refreshFailureStatus = 503;

  int refreshCount() const { return refreshes_; }
  // The refresh token a stored session would hold now for that account.
  QString lastRefreshTokenOf(const QString& email) const;

 private:
  void installRoutes();
  QString issueSession(const QString& accountId, QByteArray* body);
  const Account* accountByToken(const FakeHttpRequest& request) const;
  Account* accountById(const QString& id);

  FakeHttpServer backend_;
  FakeHttpServer signIn_;
  QMap<QString, Account> accounts_;  // by e-mail
  QMap<QString, QString> accessTokens_;   // token -> account id
  QMap<QString, QString> refreshTokens_;  // token -> account id
  QMap<QString, QString> lastRefresh_;    // account id -> newest refresh token
  QMap<QString, QString> consentStates_;  // service -> newest state
  QMap<QString, QPair<QString, QString>> pendingConsents_;  // state -> (account id, service)
  int issued_ = 0;
  int refreshes_ = 0;
  int sessionStarts_ = 0;
};

}  // namespace vadavuv::test
