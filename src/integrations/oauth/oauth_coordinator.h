#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "utils/observable.h"
#include "integrations/oauth/deep_link_handler.h"

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::integrations {

struct OAuthResult {
  bool success = false;
  std::optional<QString> message;
};

class OAuthStateException : public std::runtime_error {
 public:
  OAuthStateException(QString code, QString message);
  const QString& code() const { return code_; }
  const QString& message() const { return message_; }
  // "OAuthStateException: <message> (code: <code>)"
  QString toString() const;

 private:
  QString code_;
  QString message_;
};

class OAuthTimeoutException : public std::runtime_error {
 public:
  OAuthTimeoutException() : std::runtime_error("OAuthTimeoutException: OAuth flow timed out") {}
};

class OAuthFlowCancelledException : public std::runtime_error {
 public:
  OAuthFlowCancelledException() : std::runtime_error("OAuthFlowCancelledException: User cancelled OAuth flow") {}
};

// Starts a one-shot timer on the context's thread and returns its cancel function.
using OAuthTimerStarter =
    std::function<std::function<void()>(int milliseconds, QObject* context, std::function<void()> fire)>;
OAuthTimerStarter qtOAuthTimer();

// "<web base URL>/oauth-start/<service>"
QUrl oauthWebFlowUrl(const QString& webBaseUrl, const QString& service);

// The consent address the backend answered, when the browser may open it: https only, plain
// http only while the backend itself is on this machine (loopback); none otherwise.
std::optional<QUrl> checkedConsentAddress(const QString& text, const QUrl& backendBase);
// The address without its query (the state and the provider's parameters) for the log.
QString consentAddressForLog(const QUrl& url);

// Connects Polar, Oura and Garmin: opens the provider's consent page in the browser, waits for the
// deep-link return and hands the code to the backend. One flow at a time drives the observable
// state; UI thread only.
class OAuthCoordinator : public QObject {
  Q_OBJECT

 public:
  struct Options {
    // Opens an address in the external browser; false when it could not.
    std::function<bool(const QUrl&)> launcher;
    // Opens the backend's web flow for the service.
    std::function<void(const QString& service)> webFlowStarter;
    int callbackTimeoutMs = 300'000;
    OAuthTimerStarter timer;
  };

  OAuthCoordinator(std::shared_ptr<http::BackendClient> client, std::shared_ptr<DeepLinkHandler> deepLinks,
                   Options options, QObject* parent = nullptr);
  ~OAuthCoordinator() override;

  using Finished = std::function<void(const OAuthResult&)>;
  using Failed = std::function<void(std::exception_ptr)>;
  // Exactly one of the two is called, on the UI thread.
  void startOAuthFlow(const QString& service, bool useWebFallback, Finished finished, Failed failed);
  // Ends the waiting flow as cancelled; nothing when none waits.
  void cancelPendingOAuthFlow();

  ui::components::Observable<bool> isConnecting{false};
  ui::components::Observable<std::optional<QString>> currentService;
  ui::components::Observable<std::optional<QString>> errorMessage;
  ui::components::Observable<std::optional<QString>> errorCode;

 Q_SIGNALS:
  // Any of the four observable values changed.
  void stateChanged();

 private:
  struct Flow;
  void resetState();
  void failFlow(const std::shared_ptr<Flow>& flow, std::exception_ptr error);
  void waitForCallback(const std::shared_ptr<Flow>& flow);
  void exchange(const std::shared_ptr<Flow>& flow, const OAuthCallback& callback);

  std::shared_ptr<http::BackendClient> client_;
  std::shared_ptr<DeepLinkHandler> deepLinks_;
  Options options_;
  int flowCounter_ = 0;
  std::shared_ptr<Flow> pending_;
};

}  // namespace vadavuv::integrations
