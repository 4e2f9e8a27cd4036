#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "http/http_types.h"
#include "utils/json.h"

namespace vadavuv {
struct VadavuvConfig;
}

namespace vadavuv::http {

class BackendReachability;
class HttpTimers;
class RequestLogProvider;
class SessionTokenSource;

struct BackendClientOptions {
  QUrl baseUrl;
  std::chrono::milliseconds connectTimeout{20000};
  // Without any progress of the transfer (as Qt's transfer time-out).
  std::chrono::milliseconds transferTimeout{120000};
  // The whole of one attempt, however steadily it progresses.
  std::chrono::milliseconds requestDeadline{300000};
  // Once the answer has begun, every window must bring at least this many body bytes.
  std::chrono::milliseconds rateWindow{45000};
  qint64 minimumBytesPerWindow = 1024;
  // A 429 is retried after its Retry-After at most this often and this long in all.
  int rateLimitRetries = 3;
  std::chrono::milliseconds rateLimitBudget{120000};
  // When a 429 names no Retry-After.
  std::chrono::milliseconds defaultRetryAfter{5000};
  // Null: QTimer.
  std::shared_ptr<HttpTimers> timers;

  // The backend's API base address from the configuration.
  static BackendClientOptions fromConfig(const VadavuvConfig& config);
};

// All items of a paged list, the pages joined in order.
struct PagedResult {
  std::vector<Json> items;
  // The last page's answer: 200 when every page came, else the answer that stopped the walk.
  HttpResponse lastResponse;
  int pages = 0;
  // A page that could not be read, or a list that never ends, stopped the walk.
  bool truncated = false;
  bool complete() const { return lastResponse.status == 200 && !truncated; }
};

// The one client of the maker's backend. Every answer below 500 reaches the caller (callers
// test the status); 5xx, no answer and time-outs throw HttpClientError. Sends the session's
// bearer token; a 401 refreshes the session once for all requests that met it at the same time
// and retries each of them once. A 429 waits for its Retry-After and tries again.
//
// Blocking and thread-safe: each call runs a local event loop on the calling thread (a sync's
// worker thread, or a pool thread for a screen; see callInBackground). Each thread gets its own
// network manager.
class BackendClient {
 public:
  BackendClient(BackendClientOptions options, std::shared_ptr<SessionTokenSource> tokens,
                std::shared_ptr<RequestLogProvider> requestLog);
  ~BackendClient();

  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  // Throws HttpClientError for no answer, a time-out, a cut, 5xx.
  HttpResponse send(const HttpRequest& request) const;

  // Follows "next_token": the request again with the query next_token=<token> until a page has
  // none (or repeats one). Items are the arrays under `itemsKey`. A page that is not 200 ends the walk
  // and is the result's `lastResponse`; one that is not a JSON object marks it `truncated`.
  PagedResult fetchAllPages(const HttpRequest& firstPage, const QString& itemsKey = QStringLiteral("data")) const;

  // The full address of a path (base address, path, query).
  QUrl urlFor(const HttpRequest& request) const;
  const QUrl& baseUrl() const;
  std::shared_ptr<RequestLogProvider> requestLog() const;
  std::shared_ptr<BackendReachability> reachability() const;

  // For requests sent beside this client (the assistant's streamed answers): the token a request
  // carries now, and after that token met a 401 the one to send it again with, from the same
  // refresh the client's own requests share. Blocking: never on the window's thread. Nothing
  // while signed out or when the session could not be renewed.
  std::optional<QString> accessToken() const;
  std::optional<QString> refreshAfterUnauthorized(const std::optional<QString>& tokenUsed) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The process's backend client over the configured base address; its waits on `timers` (null:
// QTimer).
std::shared_ptr<BackendClient> createVadavuvDioClient(std::shared_ptr<RequestLogProvider> requestLog,
                                                      std::shared_ptr<SessionTokenSource> tokens,
                                                      const VadavuvConfig& config,
                                                      std::shared_ptr<HttpTimers> timers = nullptr);

}  // namespace vadavuv::http
