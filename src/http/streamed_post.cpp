/*
 * Sends one HTTP POST at a time and hands its answer to callbacks as it arrives. start stores the
 * request and calls send, which connects the reply's signals to deliverHeaders, onReadyRead and
 * onFinished. A send timer runs until the status is known, then a receive timer that each chunk
 * starts afresh. Where the code itself stops a reply, it first notes why in forcedEnd_, which
 * onFinished turns into the result. A 401 can be held back while a new token is fetched on the
 * pool, after which send runs once more. The result leaves through end, which queues onEnd.
 */
#include "http/streamed_post.h"

#include "http/http_timers.h"
#include "utils/work_pool.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QtConcurrent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vadavuv::http {

StreamedPost::StreamedPost(QNetworkAccessManager* network, std::shared_ptr<HttpTimers> timers, QObject* parent)
    : QObject(parent), network_(network), timers_(timers ? std::move(timers) : realHttpTimers()) {}

StreamedPost::~StreamedPost() {
  // Callbacks are emptied and the reply disconnected before it is aborted, because abort emits
  // finished at once and would otherwise enter onFinished during destruction. A refresh watcher is
  // a child of this object and is deleted with it.
  callbacks_ = {};
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
}

void StreamedPost::start(const StreamedPostRequest& request, Callbacks callbacks) {
  // The running request ends as cancelled first. Its onEnd is moved out into a queued call, so the
  // new callbacks set below do not replace it.
  if (reply_ || refreshing_) abort();
  callbacks_ = std::move(callbacks);
  request_ = request;
  refreshTried_ = false;
  send();
}

void StreamedPost::send() {
  // All state of a single attempt is reset here, since a retry after a 401 comes through this
  // method too. refreshTried_ is left alone, which limits the retries to one per start.
  headersSent_ = false;
  received_ = 0;
  forcedEnd_.reset();
  holdingUnauthorized_ = false;
  heldHeaders_.clear();
  heldBody_.clear();
  QNetworkRequest r(request_.url);
  // A 3xx answer is not followed but reaches the caller with its own status and headers.
  r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // Zero turns off Qt's own transfer timeout, leaving the two timers here to decide.
  r.setTransferTimeout(0);
  for (const auto& [name, value] : request_.headers) r.setRawHeader(name, value);
  // Set after the caller's headers, so the token replaces an Authorization header given there.
  if (request_.bearerToken && !request_.bearerToken->isEmpty())
    r.setRawHeader("Authorization", "Bearer " + request_.bearerToken->toUtf8());
  reply_ = network_->post(r, request_.body);
  connect(reply_, &QNetworkReply::metaDataChanged, this, &StreamedPost::deliverHeaders);
  connect(reply_, &QNetworkReply::readyRead, this, &StreamedPost::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &StreamedPost::onFinished);
  QPointer<StreamedPost> self(this);
  sendTimer_ = timers_->start(request_.sendTimeout, this, [self] {
    if (!self || !self->reply_) return;
    // The reason must be stored before the abort, because onFinished runs inside that call and
    // reads it.
    self->forcedEnd_ = StreamedPostEnd::Kind::timeout;
    self->reply_->abort();
  });
}

void StreamedPost::deliverHeaders() {
  if (!reply_ || headersSent_) return;
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return;
  // Set before the callback, as metaDataChanged, readyRead and finished all lead here and the
  // headers may go out once only.
  headersSent_ = true;
  if (sendTimer_) sendTimer_->cancel();
  sendTimer_.reset();
  armReceiveTimer();
  HttpHeaders headers;
  for (const auto& pair : reply_->rawHeaderPairs()) headers.append(pair);
  if (status.toInt() == 401 && !refreshTried_ && request_.bearerToken && request_.refreshAfterUnauthorized) {
    // The caller sees this answer only when the session cannot be renewed.
    holdingUnauthorized_ = true;
    heldHeaders_ = headers;
    return;
  }
  if (auto onHeaders = callbacks_.onHeaders) onHeaders(status.toInt(), headers);
}

void StreamedPost::holdReceiveTimeout(bool held) {
  // Repeating the same value does nothing, so a second release does not give the answer extra
  // time.
  if (held == receiveHeld_) return;
  receiveHeld_ = held;
  if (held) {
    if (receiveTimer_) receiveTimer_->cancel();
    receiveTimer_.reset();
  } else if (reply_ && headersSent_) {
    armReceiveTimer();
  }
}

void StreamedPost::armReceiveTimer() {
  if (receiveTimer_) receiveTimer_->cancel();
  // Chunks that arrive during a hold still come through here, and must not start the timer again.
  if (receiveHeld_) {
    receiveTimer_.reset();
    return;
  }
  QPointer<StreamedPost> self(this);
  receiveTimer_ = timers_->start(request_.receiveTimeout, this, [self] {
    if (!self || !self->reply_) return;
    self->forcedEnd_ = StreamedPostEnd::Kind::timeout;
    self->reply_->abort();
  });
}

void StreamedPost::abort() {
  // During a refresh there is no reply to abort. Deleting the watcher drops its finished signal;
  // the refresh function itself runs on in the pool and its result is ignored.
  if (refreshing_) {
    refreshing_ = false;
    delete refreshWatcher_;
    refreshWatcher_ = nullptr;
    StreamedPostEnd cancelled;
    cancelled.kind = StreamedPostEnd::Kind::cancelled;
    cancelled.message = QStringLiteral("cancelled");
    end(cancelled);
    return;
  }
  if (!reply_) return;
  forcedEnd_ = StreamedPostEnd::Kind::cancelled;
  // abort() emits finished synchronously; the end is delivered from there.
  reply_->abort();
}

void StreamedPost::cancelSilently() {
  // With the callbacks gone first, end finds no onEnd and queues nothing.
  callbacks_ = {};
  abort();
}

void StreamedPost::onReadyRead() {
  if (!reply_) return;
  deliverHeaders();
  const QByteArray chunk = reply_->readAll();
  if (chunk.isEmpty()) return;
  received_ += chunk.size();
  armReceiveTimer();
  // Checked before the chunk is passed on, so the chunk that crosses the limit is not delivered. A
  // body of exactly maxBodyBytes still passes.
  if (received_ > request_.maxBodyBytes) {
    forcedEnd_ = StreamedPostEnd::Kind::transportError;
    reply_->abort();
    return;
  }
  if (holdingUnauthorized_) {
    constexpr qsizetype kHeldBody = 64 * 1024;
    // Keeps the first 64 KiB. With 60 KiB held, a 10 KiB chunk adds 4 KiB; once full, left(0) adds
    // nothing.
    heldBody_.append(chunk.left(kHeldBody - heldBody_.size()));
    return;
  }
  // A copy: the callback may end this request (and clear the callbacks) while it runs.
  if (auto onData = callbacks_.onData) onData(chunk);
}

void StreamedPost::onFinished() {
  QNetworkReply* reply = reply_;
  if (!reply) return;
  // Headers or bytes not yet handled are delivered before the end. A forced end skips both, so
  // abort does not call back into its caller.
  if (!forcedEnd_) deliverHeaders();
  if (reply->bytesAvailable() > 0 && !forcedEnd_) onReadyRead();
  StreamedPostEnd result;
  result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  result.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
  for (const auto& pair : reply->rawHeaderPairs()) result.headers.append(pair);
  if (forcedEnd_) {
    result.kind = *forcedEnd_;
    result.message = result.kind == StreamedPostEnd::Kind::timeout     ? QStringLiteral("timeout: no answer in time")
                     : result.kind == StreamedPostEnd::Kind::cancelled ? QStringLiteral("cancelled")
                                                                       : QStringLiteral("the answer is too large");
  } else if (reply->error() != QNetworkReply::NoError && result.status == 0) {
    // Reached when no status came at all. An answer such as 404 or 500 also sets a Qt error, but
    // has a status and counts as completed.
    result.kind = StreamedPostEnd::Kind::transportError;
    result.message = reply->errorString();
  } else {
    result.kind = StreamedPostEnd::Kind::completed;
  }
  // Cleared before going on, because the refresh path assigns a new reply in send.
  reply_ = nullptr;
  reply->disconnect(this);
  reply->deleteLater();
  if (sendTimer_) sendTimer_->cancel();
  if (receiveTimer_) receiveTimer_->cancel();
  sendTimer_.reset();
  receiveTimer_.reset();
  if (holdingUnauthorized_ && result.kind == StreamedPostEnd::Kind::completed) {
    refreshAndSendAgain(result);
    return;
  }
  end(result);
}

void StreamedPost::refreshAndSendAgain(StreamedPostEnd unauthorized) {
  refreshTried_ = true;
  refreshing_ = true;
  auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
  refreshWatcher_ = watcher;
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, unauthorized] {
    refreshWatcher_ = nullptr;
    refreshing_ = false;
    watcher->deleteLater();
    const std::optional<QString> fresh = watcher->result();
    if (fresh && !fresh->isEmpty()) {
      // The fresh token replaces the old one in the stored request. As refreshTried_ is set, a 401
      // to this second attempt goes straight to the caller.
      request_.bearerToken = fresh;
      send();
      return;
    }
    // No new session: the 401 is the answer after all.
    holdingUnauthorized_ = false;
    if (auto onHeaders = callbacks_.onHeaders) onHeaders(unauthorized.status, heldHeaders_);
    if (!heldBody_.isEmpty()) {
      if (auto onData = callbacks_.onData) onData(heldBody_);
    }
    end(unauthorized);
  });
  // The function and token are copied into the task, since request_ may be replaced while it runs.
  // An exception counts as no new token.
  watcher->setFuture(QtConcurrent::run(workPool(), [refresh = request_.refreshAfterUnauthorized, used = request_.bearerToken] {
    try {
      return refresh(used);
    } catch (...) {
      return std::optional<QString>();
    }
  }));
}

void StreamedPost::end(StreamedPostEnd result) {
  // Taking onEnd out and clearing the rest means a second call finds nothing to deliver. The
  // queued call is bound to this object, so it is dropped if the object is destroyed first.
  auto onEnd = std::move(callbacks_.onEnd);
  callbacks_ = {};
  if (!onEnd) return;
  // Never from inside abort(): the caller may be in the middle of its own bookkeeping.
  QMetaObject::invokeMethod(
      this, [onEnd = std::move(onEnd), result] { onEnd(result); }, Qt::QueuedConnection);
}

void postAndCollect(StreamedPost* post, const StreamedPostRequest& request, std::function<void(const CollectedAnswer&)> done) {
  // Both callbacks share this buffer, which lives as long as one of them does. No onHeaders is
  // set, as status and headers arrive in the end result.
  auto body = std::make_shared<QByteArray>();
  StreamedPost::Callbacks callbacks;
  const qint64 limit = request.maxBodyBytes;
  callbacks.onData = [body, limit](const QByteArray& chunk) {
    if (body->size() + chunk.size() <= limit) body->append(chunk);
  };
  callbacks.onEnd = [body, done = std::move(done)](const StreamedPostEnd& end) {
    if (done) done(CollectedAnswer{end, *body});
  };
  post->start(request, std::move(callbacks));
}

}  // namespace vadavuv::http

#include "moc_streamed_post.cpp"
