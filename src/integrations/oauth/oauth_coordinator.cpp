/*
 * Runs the OAuth connection of a service from the first request to the final result. In the native
 * flow the backend supplies a consent address, the launcher opens it, a deep-link callback with
 * the same state is awaited, and its code is exchanged through the backend. The web fallback only
 * starts the flow elsewhere and ends at once. Each start has its own Flow record, shared by the
 * steps, while the observable fields describe the latest start only. Failures after the native
 * flow has begun go through failFlow, which closes a flow once.
 */
#include "integrations/oauth/oauth_coordinator.h"

#include <QHostAddress>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include "http/background_call.h"
#include "http/backend_client.h"
#include "http/http_client_error.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

// The base class is initialised before the members, so the text is built from code and message
// before they are moved from.
OAuthStateException::OAuthStateException(QString code, QString message)
    : std::runtime_error(QStringLiteral("OAuthStateException: %1 (code: %2)").arg(message, code).toStdString()),
      code_(std::move(code)),
      message_(std::move(message)) {}

QString OAuthStateException::toString() const { return QString::fromStdString(what()); }

// Returns a function that starts a one-shot timer and hands back another that cancels it. The
// timer is a child of the context and the context is the receiver, so nothing fires once the
// context is destroyed.
OAuthTimerStarter qtOAuthTimer() {
  return [](int milliseconds, QObject* context, std::function<void()> fire) -> std::function<void()> {
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, context, [timer, fire] {
      timer->deleteLater();
      fire();
    });
    timer->start(milliseconds);
    // The cancel function may be called late or repeatedly: when the timer has fired and been
    // deleted, the guard is null and the call does nothing.
    QPointer<QTimer> guard(timer);
    return [guard] {
      if (guard) {
        guard->stop();
        guard->deleteLater();
      }
    };
  };
}

QUrl oauthWebFlowUrl(const QString& webBaseUrl, const QString& service) {
  QString base = webBaseUrl;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return QUrl(base + QStringLiteral("/oauth-start/") + service);
}

namespace {

// Names other than "localhost" are not resolved: QHostAddress parses only literal IP addresses,
// and any other text gives a null address, hence false.
bool isLoopbackHost(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

// Strict parsing rejects a malformed address instead of repairing it. An https address passes with
// any backend; for plain http it is the backend's host that must be loopback, not the host of the
// address.
std::optional<QUrl> checkedConsentAddress(const QString& text, const QUrl& backendBase) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return url;
  // A backend on this machine (development, tests) may hand out a plain address.
  if (scheme == QLatin1String("http") && isLoopbackHost(backendBase.host())) return url;
  return std::nullopt;
}

// Leaves scheme, host, port and path.
QString consentAddressForLog(const QUrl& url) {
  return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

// What one start carries through its asynchronous steps. The id is compared with flowCounter_ to
// tell whether a newer start has taken over the observable state, and done marks that the outcome
// is settled.
struct OAuthCoordinator::Flow {
  int id = 0;
  QString service;
  // The state the consent page was opened with; a callback must bring it back.
  QString state;
  Finished finished;
  Failed failed;
  // True only from the opened consent page until a matching callback, a timeout, a cancel or
  // another failure.
  bool waiting = false;
  bool done = false;
  std::function<void()> cancelTimer;
  QMetaObject::Connection callbackConnection;
};

OAuthCoordinator::OAuthCoordinator(std::shared_ptr<http::BackendClient> client,
                                   std::shared_ptr<DeepLinkHandler> deepLinks, Options options, QObject* parent)
    : QObject(parent), client_(std::move(client)), deepLinks_(std::move(deepLinks)), options_(std::move(options)) {
  // The defaults spare later code a check for empty functions. Without a launcher every native
  // flow ends in LAUNCH_FAILED.
  if (!options_.timer) options_.timer = qtOAuthTimer();
  if (!options_.launcher) options_.launcher = [](const QUrl&) { return false; };
}

OAuthCoordinator::~OAuthCoordinator() = default;

void OAuthCoordinator::resetState() {
  isConnecting.set(false);
  currentService.set(std::nullopt);
  errorMessage.set(std::nullopt);
  errorCode.set(std::nullopt);
  Q_EMIT stateChanged();
}

void OAuthCoordinator::startOAuthFlow(const QString& service, bool useWebFallback, Finished finished, Failed failed) {
  auto flow = std::make_shared<Flow>();
  // Taking a new number makes this the latest flow; from here on an earlier one no longer changes
  // the observable fields.
  flow->id = ++flowCounter_;
  flow->service = service;
  flow->finished = std::move(finished);
  flow->failed = std::move(failed);
  resetState();
  isConnecting.set(true);
  currentService.set(service);
  Q_EMIT stateChanged();

  if (useWebFallback) {
    getLogger().info(QStringLiteral("[OAuthCoordinator] Starting web fallback flow for ") + service);
    try {
      if (options_.webFlowStarter) options_.webFlowStarter(service);
    } catch (...) {
      flow->done = true;
      if (flow->failed) flow->failed(std::current_exception());
      return;
    }
    // The starter may itself have begun another flow, whose state must not be wiped.
    if (flow->id == flowCounter_) resetState();
    flow->done = true;
    // Reported through finished, but with false: the flow was handed over and nothing is connected
    // yet.
    if (flow->finished) flow->finished(OAuthResult{false, QStringLiteral("Waiting for web flow completion")});
    return;
  }

  if (!client_) {
    failFlow(flow, std::make_exception_ptr(OAuthStateException(QStringLiteral("NETWORK_ERROR"),
                                                               QStringLiteral("Network error occurred"))));
    return;
  }
  // The background lambda owns its own reference to the client and a copy of the request, so it
  // can run on after the coordinator is gone.
  auto client = client_;
  Json body = Json::object();
  body["redirectUri"] = buildNativeRedirectUri(service).toStdString();
  const http::HttpRequest request = http::HttpRequest::post(QStringLiteral("/api/%1/oauth2/connect").arg(service), body);
  QPointer<OAuthCoordinator> self(this);
  http::callInBackground<http::HttpResponse>(
      this, [client, request] { return client->send(request); },
      [self, flow](http::HttpResponse answer) {
        // With the coordinator destroyed the answer is dropped, and neither finished nor failed is
        // called.
        if (!self) return;
        QString text;
        if (auto json = answer.jsonBody(); json && json->is_object()) {
          if (auto it = json->find("url"); it != json->end() && it->is_string())
            text = QString::fromStdString(it->get<std::string>());
        }
        // A reply without a "url" text and one whose address is refused both end as
        // INVALID_RESPONSE; only the refusal is logged.
        const std::optional<QUrl> checked = text.isEmpty() ? std::nullopt : checkedConsentAddress(text, self->client_->baseUrl());
        if (!checked) {
          if (!text.isEmpty()) getLogger().warning(QStringLiteral("[OAuthCoordinator] Refusing a provider URL that is not https"));
          self->failFlow(flow, std::make_exception_ptr(OAuthStateException(
                                   QStringLiteral("INVALID_RESPONSE"), QStringLiteral("No provider URL returned from backend"))));
          return;
        }
        QUrl url = *checked;
        QUrlQuery query(url);
        // Decoded in the same way as in the deep-link handler, so the two compare equal however
        // they were escaped: "a%3Db" is "a=b" on both sides.
        flow->state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        if (flow->state.isEmpty()) {
          // The provider hands back whatever state it was given: one of our own then.
          flow->state = QUuid::createUuid().toString(QUuid::WithoutBraces);
          query.addQueryItem(QStringLiteral("state"), flow->state);
          url.setQuery(query);
        }
        // The query holds the state (and the provider's parameters): not for the log.
        getLogger().info(QStringLiteral("[OAuthCoordinator] Opening provider URL: ") + consentAddressForLog(url));
        // The wait begins only after a successful launch, so a failed one leaves no timer or
        // connection behind.
        if (!self->options_.launcher(url)) {
          self->failFlow(flow, std::make_exception_ptr(OAuthStateException(
                                   QStringLiteral("LAUNCH_FAILED"),
                                   QStringLiteral("Could not open the browser for the connection flow"))));
          return;
        }
        self->waitForCallback(flow);
      },
      [self, flow](std::exception_ptr error) {
        if (!self) return;
        // Rethrowing is how the stored exception is sorted by type: HTTP client errors become
        // NETWORK_ERROR with their own message, and anything else is passed on unchanged.
        try {
          std::rethrow_exception(error);
        } catch (const http::HttpClientError& e) {
          self->failFlow(flow, std::make_exception_ptr(OAuthStateException(QStringLiteral("NETWORK_ERROR"), e.message())));
        } catch (...) {
          self->failFlow(flow, std::current_exception());
        }
      });
}

void OAuthCoordinator::waitForCallback(const std::shared_ptr<Flow>& flow) {
  getLogger().info(QStringLiteral("[OAuthCoordinator] Waiting for deep-link callback..."));
  flow->waiting = true;
  pending_ = flow;
  // While waiting, the flow is kept alive by pending_; the timer and the signal handler only
  // observe it, so a late call finds nothing to lock and returns.
  std::weak_ptr<Flow> weak = flow;
  QPointer<OAuthCoordinator> self(this);
  auto onTimeout = [self, weak] {
    auto f = weak.lock();
    if (!self || !f || f->done) return;
    getLogger().warning(QStringLiteral("[OAuthCoordinator] Timeout waiting for callback"));
    self->failFlow(f, std::make_exception_ptr(OAuthTimeoutException()));
  };
  flow->cancelTimer = options_.timer(options_.callbackTimeoutMs, this, onTimeout);
  if (!deepLinks_) return;
  flow->callbackConnection =
      connect(deepLinks_.get(), &DeepLinkHandler::callbackReceived, this,
              [self, weak, onTimeout](const OAuthCallback& callback) {
                auto f = weak.lock();
                if (!self || !f || f->done || !f->waiting) return;
                // The wait is watched between callback events.
                if (f->cancelTimer) f->cancelTimer();
                // Each callback seen while waiting restarts the full timeout, even one for another
                // service or with the wrong state. With a timeout of 60000 ms, a callback after
                // 50000 ms moves the end to 110000 ms.
                f->cancelTimer = self->options_.timer(self->options_.callbackTimeoutMs, self, onTimeout);
                if (callback.service != f->service) return;
                // A link that did not come back from this flow's consent page (a crafted one, or
                // one without any state) is not exchanged; the flow goes on waiting for its own.
                if (!callback.state || *callback.state != f->state) {
                  getLogger().warning(QStringLiteral("[OAuthCoordinator] Ignoring a callback whose state does not match the flow"));
                  return;
                }
                // The wait is taken down before the exchange starts, so the same link delivered
                // twice is exchanged once. The local f keeps the flow alive when pending_ lets go
                // of it.
                f->waiting = false;
                if (f->cancelTimer) f->cancelTimer();
                QObject::disconnect(f->callbackConnection);
                if (self->pending_ == f) self->pending_.reset();
                getLogger().info(QStringLiteral("[OAuthCoordinator] Received callback for ") + f->service);
                // Only the code can still be missing here, since a callback without a state was
                // ignored above.
                if (!callback.code || !callback.state) {
                  self->failFlow(f, std::make_exception_ptr(OAuthStateException(
                                        QStringLiteral("MISSING_PARAMETERS"),
                                        QStringLiteral("Missing code or state in callback"))));
                  return;
                }
                self->exchange(f, callback);
              });
}

// Requires both code and state to be set, as they are read without a check; the callback handler
// has made sure of that. The service comes from the flow.
void OAuthCoordinator::exchange(const std::shared_ptr<Flow>& flow, const OAuthCallback& callback) {
  getLogger().info(QStringLiteral("[OAuthCoordinator] Exchanging callback for token..."));
  Json body = Json::object();
  body["code"] = callback.code->toStdString();
  body["state"] = callback.state->toStdString();
  const http::HttpRequest request =
      http::HttpRequest::post(QStringLiteral("/api/%1/oauth2/callback").arg(flow->service), body);
  auto client = client_;
  QPointer<OAuthCoordinator> self(this);
  http::callInBackground<http::HttpResponse>(
      this, [client, request] { return client->send(request); },
      [self, flow](http::HttpResponse answer) {
        if (!self) return;
        // Only a 2xx exchange connects; a refusal below 500 carries the backend's code and text.
        if (!answer.isSuccessful()) {
          // Defaults that the body may replace one by one: a 400 with only a "message" text keeps
          // the code HTTP_400 but shows the backend's message.
          QString code = QStringLiteral("HTTP_%1").arg(answer.status);
          QString message = QStringLiteral("The service refused the connection (HTTP %1)").arg(answer.status);
          if (auto json = answer.jsonBody(); json && json->is_object()) {
            if (auto it = json->find("errorCode"); it != json->end() && it->is_string())
              code = QString::fromStdString(it->get<std::string>());
            if (auto it = json->find("message"); it != json->end() && it->is_string())
              message = QString::fromStdString(it->get<std::string>());
          }
          self->failFlow(flow, std::make_exception_ptr(OAuthStateException(code, message)));
          return;
        }
        getLogger().info(QStringLiteral("[OAuthCoordinator] Successfully connected to ") + flow->service);
        // A newer flow may have started during the exchange; the observable state is then its own
        // and stays as it is.
        if (flow->id == self->flowCounter_) self->resetState();
        flow->done = true;
        // Called last, with the flow already settled, so the handler may start another flow.
        if (flow->finished) flow->finished(OAuthResult{true, std::nullopt});
      },
      [self, flow](std::exception_ptr error) {
        if (!self) return;
        try {
          std::rethrow_exception(error);
        } catch (const http::HttpClientError& e) {
          QString code = QStringLiteral("NETWORK_ERROR");
          QString message = e.message().isEmpty() ? QStringLiteral("Network error occurred") : e.message();
          // An error that carries a response can still hold the backend's own code and text, which
          // take precedence over the network defaults.
          if (e.response()) {
            if (auto json = e.response()->jsonBody(); json && json->is_object()) {
              if (auto it = json->find("errorCode"); it != json->end() && it->is_string())
                code = QString::fromStdString(it->get<std::string>());
              if (auto it = json->find("message"); it != json->end() && it->is_string())
                message = QString::fromStdString(it->get<std::string>());
            }
          }
          self->failFlow(flow, std::make_exception_ptr(OAuthStateException(code, message)));
        } catch (...) {
          self->failFlow(flow, std::current_exception());
        }
      });
}

// Takes effect only while a consent page is open and its callback is awaited. During the connect
// request or the exchange that flow is not in pending_, so it cannot be cancelled here. The local
// copy keeps the flow alive past the reset.
void OAuthCoordinator::cancelPendingOAuthFlow() {
  auto flow = pending_;
  if (!flow || flow->done || !flow->waiting) return;
  flow->waiting = false;
  if (flow->cancelTimer) flow->cancelTimer();
  QObject::disconnect(flow->callbackConnection);
  pending_.reset();
  failFlow(flow, std::make_exception_ptr(OAuthFlowCancelledException()));
}

void OAuthCoordinator::failFlow(const std::shared_ptr<Flow>& flow, std::exception_ptr error) {
  // The first outcome wins: a timeout, a cancel or an error arriving after the flow is settled is
  // ignored.
  if (flow->done) return;
  flow->done = true;
  flow->waiting = false;
  // Also reached by flows that never waited: the cancel function is then empty and disconnecting a
  // default connection has no effect.
  if (flow->cancelTimer) flow->cancelTimer();
  QObject::disconnect(flow->callbackConnection);
  if (pending_ == flow) pending_.reset();
  if (flow->id == flowCounter_) {
    try {
      // The order of the handlers matters: OAuthStateException is a std::runtime_error and would
      // lose its code in the general handler if that came first. A cancel clears everything, as it
      // is no error to show, while the other branches leave currentService set, so the message can
      // still be tied to its service.
      std::rethrow_exception(error);
    } catch (const OAuthFlowCancelledException&) {
      getLogger().info(QStringLiteral("[OAuthCoordinator] OAuth flow cancelled by user"));
      resetState();
    } catch (const OAuthTimeoutException&) {
      isConnecting.set(false);
      errorMessage.set(QStringLiteral("Connection timed out. Please try again or use web fallback."));
      errorCode.set(QStringLiteral("TIMEOUT"));
      Q_EMIT stateChanged();
    } catch (const OAuthStateException& e) {
      isConnecting.set(false);
      errorMessage.set(e.message());
      errorCode.set(e.code());
      Q_EMIT stateChanged();
    } catch (const std::exception& e) {
      isConnecting.set(false);
      errorMessage.set(QString::fromUtf8(e.what()));
      errorCode.set(QStringLiteral("UNEXPECTED_ERROR"));
      Q_EMIT stateChanged();
    } catch (...) {
      isConnecting.set(false);
      errorMessage.set(QStringLiteral("Unknown error"));
      errorCode.set(QStringLiteral("UNEXPECTED_ERROR"));
      Q_EMIT stateChanged();
    }
  }
  // Outside the check for the latest flow, so a superseded flow that fails still tells its own
  // caller.
  if (flow->failed) flow->failed(error);
}

}  // namespace vadavuv::integrations

#include "moc_oauth_coordinator.cpp"
