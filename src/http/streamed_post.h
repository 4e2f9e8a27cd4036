#pragma once

#include "http/http_types.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QNetworkReply>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vadavuv::http {

class HttpTimer;
class HttpTimers;

struct StreamedPostRequest {
  QUrl url;
  QByteArray body;
  HttpHeaders headers;
  // Sent as "Authorization: Bearer ..." when set.
  std::optional<QString> bearerToken;
  // After a 401 to `bearerToken`: the token to send the request once more with, or nothing (the
  // 401 is then the answer). Blocking; it runs on a pooled thread.
  std::function<std::optional<QString>(const std::optional<QString>& tokenUsed)> refreshAfterUnauthorized;
  // Until the request is out and the answer has begun.
  std::chrono::milliseconds sendTimeout{10000};
  // Longest quiet spell while the answer comes.
  std::chrono::milliseconds receiveTimeout{600000};
  qint64 maxBodyBytes = 64LL * 1024 * 1024;
};

struct StreamedPostEnd {
  enum class Kind { completed, transportError, timeout, cancelled };
  Kind kind = Kind::completed;
  int status = 0;
  QByteArray reason;
  HttpHeaders headers;
  // For failures: what went wrong, in plain words.
  QString message;
};

// One POST on the calling (UI) thread whose answer body is handed on as it arrives: no local
// event loop, no blocking. `abort` ends it (reported as cancelled); the owner's timers end a
// request that does not get out, or an answer that stops coming. Every callback comes from the
// event loop, never from inside `start` or `abort`.
class StreamedPost : public QObject {
  Q_OBJECT

 public:
  struct Callbacks {
    // The status line and headers, once.
    std::function<void(int status, const HttpHeaders& headers)> onHeaders;
    std::function<void(const QByteArray& chunk)> onData;
    // Exactly once, last.
    std::function<void(const StreamedPostEnd& end)> onEnd;
  };

  StreamedPost(QNetworkAccessManager* network, std::shared_ptr<HttpTimers> timers, QObject* parent = nullptr);
  ~StreamedPost() override;

  void start(const StreamedPostRequest& request, Callbacks callbacks);
  void abort();
  // Ends the request without any further callback.
  void cancelSilently();
  bool running() const { return reply_ != nullptr || refreshing_; }
  // While held, the answer's silence is the caller's doing (it owes the other end something, as
  // a tool's result) and does not count: the receive time starts over when let go.
  void holdReceiveTimeout(bool held);

 private:
  void deliverHeaders();
  void onReadyRead();
  void onFinished();
  void armReceiveTimer();
  void end(StreamedPostEnd end);
  void send();
  void refreshAndSendAgain(StreamedPostEnd unauthorized);

  QNetworkAccessManager* network_;
  std::shared_ptr<HttpTimers> timers_;
  QPointer<QNetworkReply> reply_;
  Callbacks callbacks_;
  StreamedPostRequest request_;
  std::unique_ptr<HttpTimer> sendTimer_;
  std::unique_ptr<HttpTimer> receiveTimer_;
  bool headersSent_ = false;
  bool receiveHeld_ = false;
  qint64 received_ = 0;
  std::optional<StreamedPostEnd::Kind> forcedEnd_;
  // A 401 held back while the session is renewed: its headers and the start of its body.
  bool holdingUnauthorized_ = false;
  bool refreshTried_ = false;
  bool refreshing_ = false;
  HttpHeaders heldHeaders_;
  QByteArray heldBody_;
  QObject* refreshWatcher_ = nullptr;
};

// Collects a whole (small) answer: the JSON endpoints beside the stream.
struct CollectedAnswer {
  StreamedPostEnd end;
  QByteArray body;
};
void postAndCollect(StreamedPost* post, const StreamedPostRequest& request, std::function<void(const CollectedAnswer&)> done);

}  // namespace vadavuv::http
