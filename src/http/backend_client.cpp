#include "http/backend_client.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QThread>
#include <QThreadStorage>
#include <QUuid>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

#include "http/backend_reachability.h"
#include "http/cancel_token.h"
#include "http/http_client_error.h"
#include "http/http_timers.h"
#include "http/request_log.h"
#include "http/retry_after.h"
#include "http/session_token_source.h"
#include "vadavuv_config/vadavuv_config.h"
#include "vadavuv_logger/log_manager.h"

Q_LOGGING_CATEGORY(vadavuvHttpTrace, "vadavuv.http.trace", QtWarningMsg)

namespace vadavuv::http {
namespace {

constexpr int kMaxFailedRefreshes = 3;
constexpr int kMaxPages = 10000;

QThreadStorage<QNetworkAccessManager*>& networkManagers() {
  // One per thread: a sync's worker thread keeps its own connections.
  static QThreadStorage<QNetworkAccessManager*> managers;
  return managers;
}

// Qt deletes the application thread's manager, and so stops its helper thread, only from deep
// inside the application's destructor, after that thread's event dispatcher is gone (pooled
// threads' managers ending inside it crashed the exit now and then). Post routines run first in
// that destructor, while the application is still whole.
void releaseApplicationThreadManager() { networkManagers().setLocalData(nullptr); }

QNetworkAccessManager& threadNetworkManager() {
  QThreadStorage<QNetworkAccessManager*>& managers = networkManagers();
  if (!managers.hasLocalData()) {
    managers.setLocalData(new QNetworkAccessManager);
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) qAddPostRoutine(releaseApplicationThreadManager);
  }
  return *managers.localData();
}

QMap<QString, QString> joinedHeaders(const HttpHeaders& headers) {
  QMap<QString, QString> out;
  for (const auto& [name, value] : headers) {
    const QString key = QString::fromLatin1(name);
    const QString text = QString::fromUtf8(value);
    auto it = out.find(key);
    if (it == out.end()) {
      out.insert(key, text);
    } else {
      *it += QStringLiteral(", ") + text;
    }
  }
  return out;
}

// Forwards a cancel from any thread to a request waiting on its own thread. The wait is ended
// from the cancelling thread itself: once the application object is being destroyed no queued
// call or timer reaches a pooled thread any more, and a wait that relied on them would hold up
// the exit for its whole transfer time.
struct CancelRelay {
  std::mutex mutex;
  QEventLoop* loop = nullptr;
  std::function<void()> onCancel;  // runs on the loop's thread, when events still arrive
  std::atomic_bool fired{false};

  void fire() {
    std::lock_guard lock(mutex);
    fired = true;
    if (!loop) return;
    QMetaObject::invokeMethod(loop, onCancel, Qt::QueuedConnection);
    loop->exit();  // thread-safe, as QThread::exit relies on
  }
  void detach() {
    std::lock_guard lock(mutex);
    loop = nullptr;
  }
};

class CancelSubscription {
 public:
  CancelSubscription(const std::shared_ptr<CancelToken>& token, QEventLoop* loop, std::function<void()> onCancel)
      : token_(token), relay_(std::make_shared<CancelRelay>()) {
    if (!token_) return;
    relay_->loop = loop;
    relay_->onCancel = std::move(onCancel);
    id_ = token_->subscribe([relay = relay_] { relay->fire(); });
  }
  ~CancelSubscription() {
    relay_->detach();
    if (token_ && id_) token_->unsubscribe(id_);
  }
  bool fired() const { return relay_->fired; }

 private:
  std::shared_ptr<CancelToken> token_;
  std::shared_ptr<CancelRelay> relay_;
  int id_ = 0;
};

// The transfer failed (the connection closed or broke, the protocol was violated), as opposed to
// the errors Qt derives from an HTTP status, which are answers.
bool isTransportFailure(QNetworkReply::NetworkError error) {
  if (error == QNetworkReply::NoError) return false;
  if (error < QNetworkReply::ContentAccessDenied) return true;  // connection and proxy errors
  // Qt reports a 400 as ProtocolInvalidOperationError: an answer, not a broken transfer.
  return error == QNetworkReply::ProtocolFailure;
}

std::chrono::milliseconds retryAfterDelay(const HttpResponse& response, std::chrono::milliseconds fallback) {
  const auto value = response.header("Retry-After");
  return value ? parseRetryAfter(*value).value_or(fallback) : fallback;
}

void traceAnswer(const QUrl& url, int status, qint64 durationMs, const HttpHeaders& headers) {
  if (!vadavuvHttpTrace().isDebugEnabled()) return;
  qCDebug(vadavuvHttpTrace).noquote() << "*** Response ***";
  qCDebug(vadavuvHttpTrace).noquote() << "uri:" << url.toString();
  qCDebug(vadavuvHttpTrace).noquote() << "statusCode:" << status;
  qCDebug(vadavuvHttpTrace).noquote() << QStringLiteral("duration: %1ms").arg(durationMs);
  qCDebug(vadavuvHttpTrace).noquote() << "headers:";
  const auto joined = joinedHeaders(headers);
  for (auto it = joined.begin(); it != joined.end(); ++it)
    qCDebug(vadavuvHttpTrace).noquote() << QStringLiteral(" %1: %2").arg(it.key(), it.value());
}

void traceError(const QUrl& url, qint64 durationMs, const QString& message) {
  if (!vadavuvHttpTrace().isDebugEnabled()) return;
  qCDebug(vadavuvHttpTrace).noquote() << "*** Error Response ***";
  qCDebug(vadavuvHttpTrace).noquote() << "uri:" << url.toString();
  qCDebug(vadavuvHttpTrace).noquote() << QStringLiteral("duration: %1ms").arg(durationMs);
  qCDebug(vadavuvHttpTrace).noquote() << "error:" << message;
}

}  // namespace

BackendClientOptions BackendClientOptions::fromConfig(const VadavuvConfig& config) {
  BackendClientOptions options;
  options.baseUrl = QUrl(config.apiBaseUrl);
  return options;
}

struct BackendClient::State {
  BackendClientOptions options;
  std::shared_ptr<SessionTokenSource> tokens;
  std::shared_ptr<RequestLogProvider> log;
  std::shared_ptr<BackendReachability> reachability = std::make_shared<BackendReachability>();
  std::shared_ptr<HttpTimers> timers;

  // One refresh at a time; the requests that met a 401 meanwhile wait for its outcome.
  std::mutex refreshMutex;
  std::condition_variable refreshFinished;
  bool refreshing = false;
  quint64 refreshGeneration = 0;
  std::optional<QString> tokenAfterRefresh;
  int failedRefreshes = 0;

  HttpResponse attempt(const HttpRequest& request, const QUrl& url, const std::optional<QString>& token);
  // attempt's steps.
  struct ReplyWait {
    bool connectTimedOut = false;
    bool transferTimedOut = false;
    bool deadlinePassed = false;
    bool tooSlow = false;
    bool cancelled = false;
    bool tooLarge = false;
    bool requestSent = false;
    bool secureConnectionFailed = false;
  };
  static QNetworkRequest networkRequest(const HttpRequest& request, const QUrl& url, const std::optional<QString>& token);
  static HttpRequestLog logEntry(const HttpRequest& request, const QUrl& url, const QNetworkRequest& netRequest);
  ReplyWait waitForReply(QNetworkReply* reply, const HttpRequest& request, const QUrl& url, const std::shared_ptr<CancelToken>& runCancel);
  std::optional<HttpClientError> failureOf(const ReplyWait& wait, const HttpRequest& request, const QUrl& url, const QVariant& statusAttribute,
                                           bool cut, const QString& transportText, HttpResponse& response) const;
  void completeLogEntry(const QString& id, qint64 durationMs, const QVariant& statusAttribute, const HttpResponse& response,
                        const std::optional<HttpClientError>& failure);
  HttpResponse attemptWithAuth(const HttpRequest& request, const QUrl& url);
  std::optional<QString> sharedRefresh(const std::optional<QString>& tokenUsed);
  void waitBeforeRetry(std::chrono::milliseconds delay, const std::shared_ptr<CancelToken>& cancel);
  void waitOnce(std::chrono::milliseconds delay, const std::shared_ptr<CancelToken>& cancel);
};

// The request as sent: no redirects, no transfer timeout of Qt's own, the headers and the bearer token.
QNetworkRequest BackendClient::State::networkRequest(const HttpRequest& request, const QUrl& url, const std::optional<QString>& token) {
  QNetworkRequest netRequest(url);
  netRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  netRequest.setTransferTimeout(0);  // the transfer timer below runs on the injected timers
  for (const auto& [name, value] : request.headers) netRequest.setRawHeader(name, value);
  if (token && !token->isEmpty()) netRequest.setRawHeader("Authorization", "Bearer " + token->toUtf8());

  return netRequest;
}

// The log's entry for the request, its authorization masked.
HttpRequestLog BackendClient::State::logEntry(const HttpRequest& request, const QUrl& url, const QNetworkRequest& netRequest) {
  HttpRequestLog entry;
  entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  entry.method = QString::fromLatin1(request.method.toUpper());
  entry.url = url.toString(QUrl::FullyEncoded);
  entry.timestamp = QDateTime::currentDateTime();
  for (const QByteArray& name : netRequest.rawHeaderList()) {
    const QString value = QString::fromUtf8(netRequest.rawHeader(name));
    entry.requestHeaders.insert(QString::fromLatin1(name), name.compare("Authorization", Qt::CaseInsensitive) == 0
                                                               ? maskAuthorization(value)
                                                               : value);
  }
  return entry;
}

// Waits for the reply under the connect, transfer, deadline and rate timers, the cancel tokens and
// the body limit; what ended the wait comes back.
BackendClient::State::ReplyWait BackendClient::State::waitForReply(QNetworkReply* reply, const HttpRequest& request, const QUrl& url,
                                                                   const std::shared_ptr<CancelToken>& runCancel) {
  QEventLoop loop;
  ReplyWait wait;

  std::unique_ptr<HttpTimer> connectTimer;
  std::unique_ptr<HttpTimer> transferTimer;
  // The transfer timer restarts on every byte, so a peer that trickles would hold the request
  // for as long as it likes: the whole request has a deadline, and a body a minimum rate.
  std::unique_ptr<HttpTimer> deadlineTimer = timers->start(options.requestDeadline, &loop, [&] {
    wait.deadlinePassed = true;
    reply->abort();
  });
  std::unique_ptr<HttpTimer> rateTimer;
  qint64 bodyBytes = 0;
  qint64 bodyBytesAtWindowStart = 0;
  std::function<void()> armRateTimer = [&] {
    bodyBytesAtWindowStart = bodyBytes;
    rateTimer = timers->start(options.rateWindow, &loop, [&] {
      if (bodyBytes - bodyBytesAtWindowStart < options.minimumBytesPerWindow) {
        wait.tooSlow = true;
        reply->abort();
        return;
      }
      armRateTimer();
    });
  };
  auto armTransferTimer = [&] {
    if (transferTimer) transferTimer->cancel();
    transferTimer = timers->start(options.transferTimeout, &loop, [&] {
      wait.transferTimedOut = true;
      reply->abort();
    });
  };
  auto connected = [&] {
    if (connectTimer) {
      connectTimer->cancel();
      connectTimer.reset();
    }
  };
  // Qt 6.4 emits requestSent only for requests with a body; for the others a plain socket to the
  // same address tells when a connection is made.
  std::unique_ptr<QTcpSocket> connectProbe;
  armTransferTimer();
  // Only a new connection is timed (a kept-alive one is made already).
  QObject::connect(reply, &QNetworkReply::socketStartedConnecting, &loop, [&] {
    if (connectTimer) return;
    connectTimer = timers->start(options.connectTimeout, &loop, [&] {
      wait.connectTimedOut = true;
      reply->abort();
    });
    if (request.body.isEmpty() && !connectProbe) {
      connectProbe = std::make_unique<QTcpSocket>();
      QObject::connect(connectProbe.get(), &QTcpSocket::connected, &loop, [&] {
        connected();
        connectProbe->abort();
      });
      connectProbe->connectToHost(url.host(), static_cast<quint16>(url.port(url.scheme() == QLatin1String("https") ? 443 : 80)));
    }
  });
  QObject::connect(reply, &QNetworkReply::requestSent, &loop, [&] {
    wait.requestSent = true;
    connected();
    armTransferTimer();
  });
  QObject::connect(reply, &QNetworkReply::errorOccurred, &loop, [&](QNetworkReply::NetworkError code) {
    if (code == QNetworkReply::SslHandshakeFailedError) wait.secureConnectionFailed = true;
  });
  QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64, qint64) { armTransferTimer(); });
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
    connected();
    if (!rateTimer && !reply->isFinished()) armRateTimer();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > request.maxBodyBytes) {
      wait.tooLarge = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
    connected();
    armTransferTimer();
    bodyBytes = received;
    if (received > request.maxBodyBytes) {
      wait.tooLarge = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  {
    const auto cancelNow = [&] {
      if (wait.cancelled) return;
      wait.cancelled = true;
      reply->abort();
      loop.quit();  // an abort before the reply has started need not finish it
    };
    CancelSubscription subscription(request.cancel, &loop, cancelNow);
    CancelSubscription runSubscription(runCancel, &loop, cancelNow);
    if (!reply->isFinished() && !subscription.fired() && !runSubscription.fired()) loop.exec();
    // The relay may have ended the wait without its queued abort being delivered.
    if (subscription.fired() || runSubscription.fired()) cancelNow();
  }
  connectTimer.reset();
  transferTimer.reset();
  deadlineTimer.reset();
  rateTimer.reset();
  connectProbe.reset();

  return wait;
}

// The failure a finished reply stands for, if any (the body of a cut answer is dropped).
std::optional<HttpClientError> BackendClient::State::failureOf(const ReplyWait& wait, const HttpRequest& request, const QUrl& url,
                                                              const QVariant& statusAttribute, bool cut, const QString& transportText,
                                                              HttpResponse& response) const {
  std::optional<HttpClientError> failure;
  const QString host = url.host();
  if (wait.cancelled) {
    failure.emplace(HttpClientError::Kind::cancelled, QStringLiteral("The request was cancelled"));
  } else if (wait.connectTimedOut) {
    failure.emplace(HttpClientError::Kind::connectTimeout,
                    QStringLiteral("Could not connect to %1 within %2 s")
                        .arg(host)
                        .arg(options.connectTimeout.count() / 1000));
  } else if (wait.transferTimedOut && !request.body.isEmpty() && !wait.requestSent) {
    failure.emplace(HttpClientError::Kind::sendTimeout,
                    QStringLiteral("The request to %1 was not sent within %2 s").arg(host).arg(options.transferTimeout.count() / 1000));
  } else if (wait.transferTimedOut) {
    failure.emplace(HttpClientError::Kind::transferTimeout,
                    QStringLiteral("%1 did not answer within %2 s").arg(host).arg(options.transferTimeout.count() / 1000));
  } else if (wait.deadlinePassed) {
    failure.emplace(HttpClientError::Kind::transferTimeout,
                    QStringLiteral("%1 did not finish its answer within %2 s")
                        .arg(host)
                        .arg(options.requestDeadline.count() / 1000));
  } else if (wait.tooSlow) {
    failure.emplace(HttpClientError::Kind::transferTimeout,
                    QStringLiteral("%1 sent its answer too slowly (less than %2 bytes in %3 s)")
                        .arg(host)
                        .arg(options.minimumBytesPerWindow)
                        .arg(options.rateWindow.count() / 1000));
  } else if (wait.tooLarge) {
    failure.emplace(HttpClientError::Kind::tooLarge,
                    QStringLiteral("The answer from %1 is larger than %2 MiB")
                        .arg(host)
                        .arg(request.maxBodyBytes / (1024 * 1024)));
  } else if (wait.secureConnectionFailed) {
    failure.emplace(HttpClientError::Kind::badCertificate,
                    QStringLiteral("The secure connection to %1 failed: %2").arg(host, transportText));
  } else if (!statusAttribute.isValid()) {
    failure.emplace(HttpClientError::Kind::noConnection, transportText);
  } else if (cut) {
    // A status came, but not the whole answer: what did arrive never reaches a parser.
    response.body.clear();
    failure.emplace(HttpClientError::Kind::noConnection,
                    QStringLiteral("The answer from %1 ended before it was complete: %2").arg(host, transportText));
  } else if (response.status >= 500) {
    failure.emplace(HttpClientError::Kind::serverError,
                    QStringLiteral("HTTP %1: %2").arg(response.status).arg(transportText), response);
  }

  return failure;
}

// The log's entry completed with the answer's duration, headers, status and failure.
void BackendClient::State::completeLogEntry(const QString& id, qint64 durationMs, const QVariant& statusAttribute, const HttpResponse& response,
                                            const std::optional<HttpClientError>& failure) {
  if (log) {
    std::optional<QMap<QString, QString>> answerHeaders;
    std::optional<int> status;
    if (statusAttribute.isValid()) {
      answerHeaders = joinedHeaders(response.headers);
      status = response.status;
    }
    if (auto current = log->find(id)) {
      log->updateLog(id, current->copyWith(durationMs, answerHeaders, status,
                                                 failure ? std::optional<QString>(failure->message()) : std::nullopt));
    }
  }
}

HttpResponse BackendClient::State::attempt(const HttpRequest& request, const QUrl& url,
                                           const std::optional<QString>& token) {
  const std::shared_ptr<CancelToken> runCancel = threadCancelToken();
  if ((request.cancel && request.cancel->isCancelled()) || (runCancel && runCancel->isCancelled()))
    throw HttpClientError(HttpClientError::Kind::cancelled, QStringLiteral("The request was cancelled"));

  const QNetworkRequest netRequest = networkRequest(request, url, token);

  const HttpRequestLog entry = logEntry(request, url, netRequest);
  if (log) log->addLog(entry);
  const qint64 startMs = QDateTime::currentMSecsSinceEpoch();

  QNetworkReply* reply = threadNetworkManager().sendCustomRequest(netRequest, request.method.toUpper(), request.body);
  const ReplyWait wait = waitForReply(reply, request, url, runCancel);

  const qint64 durationMs = QDateTime::currentMSecsSinceEpoch() - startMs;
  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  HttpResponse response;
  response.url = url;
  response.status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
  for (const auto& pair : reply->rawHeaderPairs()) response.headers.append(pair);
  if (!wait.tooLarge) response.body = reply->readAll();
  const QString transportText = reply->errorString();
  // A close before the declared length is a cut answer whatever error Qt names first (with a
  // refusal's status it may name the status instead). A coded body's length is not the declared one.
  const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
  const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
  const bool shortOfDeclared = !wait.tooLarge && declared.isValid() && (coding.isEmpty() || coding == "identity") &&
                               request.method.toUpper() != "HEAD" &&
                               response.status != 204 && response.status != 304 && response.body.size() < declared.toLongLong();
  const bool cut = statusAttribute.isValid() && (isTransportFailure(reply->error()) || shortOfDeclared);
  reply->deleteLater();

  std::optional<HttpClientError> failure = failureOf(wait, request, url, statusAttribute, cut, transportText, response);

  if (log) completeLogEntry(entry.id, durationMs, statusAttribute, response, failure);
  if (failure) {
    traceError(url, durationMs, failure->message());
    if (failure->isUnreachable()) reachability->reportUnreachable(failure->message());
    throw *failure;
  }
  traceAnswer(url, response.status, durationMs, response.headers);
  reachability->reportReachable();
  return response;
}

std::optional<QString> BackendClient::State::sharedRefresh(const std::optional<QString>& tokenUsed) {
  std::unique_lock lock(refreshMutex);
  // The session changed after this request took its token (another request's refresh, or the
  // session ended): that outcome serves, without a refresh of its own.
  const std::optional<QString> current = tokens->currentAccessToken();
  if (current != tokenUsed) return current && !current->isEmpty() ? current : std::nullopt;
  if (refreshing) {
    getLogger().debug(QStringLiteral("AuthInterceptor: Already refreshing, waiting for its outcome"));
    const quint64 generation = refreshGeneration;
    refreshFinished.wait(lock, [&] { return refreshGeneration != generation; });
    return tokenAfterRefresh;
  }
  if (failedRefreshes >= kMaxFailedRefreshes) {
    getLogger().warning(QStringLiteral("AuthInterceptor: Max refresh attempts (%1) reached").arg(kMaxFailedRefreshes));
    failedRefreshes = 0;
    return std::nullopt;
  }
  refreshing = true;
  getLogger().info(QStringLiteral("AuthInterceptor: Attempting token refresh (attempt %1/%2)")
                       .arg(failedRefreshes + 1)
                       .arg(kMaxFailedRefreshes));
  lock.unlock();
  TokenRefreshOutcome outcome = TokenRefreshOutcome::unreachable;
  std::optional<QString> token;
  try {
    outcome = tokens->refreshAccessToken();
    if (outcome == TokenRefreshOutcome::refreshed) token = tokens->currentAccessToken();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("AuthInterceptor: Error during token refresh"), errorText(e));
  }
  lock.lock();
  if (token && token->isEmpty()) token.reset();
  switch (outcome) {
    case TokenRefreshOutcome::refreshed:
      if (token) {
        getLogger().info(QStringLiteral("AuthInterceptor: Token refreshed successfully, retrying request"));
        failedRefreshes = 0;
      } else {
        getLogger().error(QStringLiteral("AuthInterceptor: Token refresh succeeded but no token returned"));
        ++failedRefreshes;
      }
      break;
    case TokenRefreshOutcome::refused:
      getLogger().error(QStringLiteral("AuthInterceptor: Token refresh failed: the sign-in service refused it"));
      failedRefreshes = 0;  // the session has ended; later requests go without a token
      break;
    case TokenRefreshOutcome::unreachable:
      getLogger().error(QStringLiteral("AuthInterceptor: Token refresh failed: the sign-in service is unreachable"));
      ++failedRefreshes;
      break;
  }
  refreshing = false;
  tokenAfterRefresh = token;
  ++refreshGeneration;
  refreshFinished.notify_all();
  return token;
}

HttpResponse BackendClient::State::attemptWithAuth(const HttpRequest& request, const QUrl& url) {
  const std::optional<QString> token =
      request.skipAuth || !tokens ? std::nullopt : tokens->currentAccessToken();
  HttpResponse response = attempt(request, url, token);
  if (response.status != 401 || request.skipAuth || !tokens || !token || token->isEmpty()) return response;
  getLogger().warning(QStringLiteral("AuthInterceptor: Received 401 for ") + url.toString());
  const std::optional<QString> fresh = sharedRefresh(token);
  if (!fresh) return response;
  try {
    return attempt(request, url, fresh);
  } catch (const HttpClientError& e) {
    if (e.kind() == HttpClientError::Kind::cancelled) throw;
    getLogger().error(QStringLiteral("AuthInterceptor: Retry after refresh failed"), errorText(e));
    return response;
  }
}

void BackendClient::State::waitBeforeRetry(std::chrono::milliseconds delay, const std::shared_ptr<CancelToken>& cancel) {
  // The server named the earliest time: a timer that fires early is followed by the rest.
  const std::chrono::milliseconds until = timers->now() + delay;
  for (std::chrono::milliseconds left = delay; left.count() > 0; left = until - timers->now()) {
    waitOnce(left, cancel);
  }
}

void BackendClient::State::waitOnce(std::chrono::milliseconds delay, const std::shared_ptr<CancelToken>& cancel) {
  QEventLoop loop;
  bool cancelled = false;
  std::unique_ptr<HttpTimer> timer = timers->start(delay, &loop, [&] { loop.quit(); });
  {
    const auto cancelNow = [&] {
      cancelled = true;
      loop.quit();
    };
    CancelSubscription subscription(cancel, &loop, cancelNow);
    CancelSubscription runSubscription(threadCancelToken(), &loop, cancelNow);
    if (!subscription.fired() && !runSubscription.fired()) loop.exec();
    if (subscription.fired() || runSubscription.fired()) cancelled = true;
  }
  timer.reset();
  if (cancelled) throw HttpClientError(HttpClientError::Kind::cancelled, QStringLiteral("The request was cancelled"));
}

BackendClient::BackendClient(BackendClientOptions options, std::shared_ptr<SessionTokenSource> tokens,
                             std::shared_ptr<RequestLogProvider> requestLog)
    : state_(std::make_shared<State>()) {
  state_->timers = options.timers ? options.timers : realHttpTimers();
  state_->options = std::move(options);
  state_->tokens = std::move(tokens);
  state_->log = std::move(requestLog);
}

BackendClient::~BackendClient() = default;

QUrl BackendClient::urlFor(const HttpRequest& request) const {
  QString text = state_->options.baseUrl.toString();
  while (text.endsWith(QLatin1Char('/'))) text.chop(1);
  if (!request.path.isEmpty() && !request.path.startsWith(QLatin1Char('/'))) text += QLatin1Char('/');
  text += request.path;
  bool hasQuery = request.path.contains(QLatin1Char('?'));
  for (const auto& [name, value] : request.query) {
    text += hasQuery ? QLatin1Char('&') : QLatin1Char('?');
    hasQuery = true;
    text += QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('=') +
            QString::fromLatin1(QUrl::toPercentEncoding(value));
  }
  return QUrl(text);
}

HttpResponse BackendClient::send(const HttpRequest& request) const {
  const QUrl url = urlFor(request);
  if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
    throw HttpClientError(HttpClientError::Kind::invalidUrl,
                          QStringLiteral("The backend address is not a valid URL: ") + url.toString());
  }
  State& s = *state_;
  HttpResponse response = s.attemptWithAuth(request, url);
  std::chrono::milliseconds waited{0};
  for (int retry = 0; response.status == 429 && retry < s.options.rateLimitRetries; ++retry) {
    const std::chrono::milliseconds delay = retryAfterDelay(response, s.options.defaultRetryAfter);
    if (waited + delay > s.options.rateLimitBudget) {
      getLogger().warning(QStringLiteral("Rate limited by %1; the wait of %2 s passes the retry budget")
                              .arg(url.host())
                              .arg(delay.count() / 1000));
      break;
    }
    getLogger().info(QStringLiteral("Rate limited by %1; retrying in %2 s").arg(url.host()).arg(delay.count() / 1000.0));
    s.waitBeforeRetry(delay, request.cancel);
    waited += delay;
    response = s.attemptWithAuth(request, url);
  }
  return response;
}

PagedResult BackendClient::fetchAllPages(const HttpRequest& firstPage, const QString& itemsKey) const {
  PagedResult result;
  std::set<QString> seenTokens;
  HttpRequest page = firstPage;
  const std::string key = itemsKey.toStdString();
  for (;;) {
    result.lastResponse = send(page);
    ++result.pages;
    if (result.lastResponse.status != 200) return result;
    auto read = result.lastResponse.readJsonBody();
    if (read.isFailure() || !read.value().is_object()) {
      getLogger().warning(QStringLiteral("A page of %1 could not be read: %2")
                              .arg(page.path, read.isFailure() ? QString::fromStdString(read.error().message)
                                                              : QStringLiteral("not a JSON object")));
      result.truncated = true;
      return result;
    }
    const Json* body = &read.value();
    if (auto items = body->find(key); items != body->end() && items->is_array()) {
      for (const Json& item : *items) result.items.push_back(item);
    }
    auto next = body->find("next_token");
    if (next == body->end() || !next->is_string() || next->get<std::string>().empty()) return result;
    const QString token = QString::fromStdString(next->get<std::string>());
    if (!seenTokens.insert(token).second || result.pages >= kMaxPages) {
      getLogger().warning(QStringLiteral("Stopped following pages of %1: the list does not end").arg(page.path));
      result.truncated = true;
      return result;
    }
    page = firstPage;
    page.withQuery(QStringLiteral("next_token"), token);
  }
}

const QUrl& BackendClient::baseUrl() const { return state_->options.baseUrl; }

std::shared_ptr<RequestLogProvider> BackendClient::requestLog() const { return state_->log; }

std::shared_ptr<BackendReachability> BackendClient::reachability() const { return state_->reachability; }

std::optional<QString> BackendClient::accessToken() const {
  if (!state_->tokens) return std::nullopt;
  std::optional<QString> token = state_->tokens->currentAccessToken();
  if (token && token->isEmpty()) token.reset();
  return token;
}

std::optional<QString> BackendClient::refreshAfterUnauthorized(const std::optional<QString>& tokenUsed) const {
  if (!state_->tokens || !tokenUsed || tokenUsed->isEmpty()) return std::nullopt;
  getLogger().warning(QStringLiteral("AuthInterceptor: Received 401 for a request sent beside the client"));
  return state_->sharedRefresh(tokenUsed);
}

std::shared_ptr<BackendClient> createVadavuvDioClient(std::shared_ptr<RequestLogProvider> requestLog,
                                                      std::shared_ptr<SessionTokenSource> tokens,
                                                      const VadavuvConfig& config,
                                                      std::shared_ptr<HttpTimers> timers) {
  BackendClientOptions options = BackendClientOptions::fromConfig(config);
  options.timers = std::move(timers);
  return std::make_shared<BackendClient>(std::move(options), std::move(tokens), std::move(requestLog));
}

}  // namespace vadavuv::http
