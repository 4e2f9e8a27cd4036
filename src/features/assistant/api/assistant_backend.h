#pragma once

#include "features/assistant/api/sse_events.h"
#include "features/assistant/model/agent_records.h"
#include "utils/result.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vadavuv::http {
class HttpTimers;
class StreamedPost;
struct StreamedPostRequest;
}  // namespace vadavuv::http

namespace vadavuv::assistant {

// Error snack bars of the assistant ("Too many requests", "Streaming Error", "MCP Error").
using AssistantNotice = std::function<void(const QString& title, const QString& message)>;

struct AssistantBackendOptions {
  // The maker's backend (paths get "/api" in front).
  QUrl baseUrl;
  // The settings' custom assistant address, read at each request; empty: none.
  std::function<QString()> customAssistantUrl;
  // The signed-in user's token; nothing while signed out.
  std::function<std::optional<QString>()> accessToken;
  // After a 401 to that token: the renewed one, shared with the backend client's own requests
  // (blocking; called on a pooled thread); nothing when the session could not be renewed.
  std::function<std::optional<QString>(const std::optional<QString>& tokenUsed)> refreshAccessToken;
  std::shared_ptr<http::HttpTimers> timers;
  AssistantNotice notice;
  // Where a stream's long event lines are read; none: the shared pool.
  std::function<void(std::function<void()>)> runOnWorker;
  std::chrono::milliseconds streamSendTimeout{10000};
  std::chrono::milliseconds streamReceiveTimeout{600000};
};

// Where a request goes and whether the user's token may go with it.
struct AssistantTarget {
  QUrl url;
  bool sendToken = false;
  // Set when the address is refused (not http(s), or plain http to another machine).
  QString refusal;
};

// A running streamed turn; destroying or cancelling it ends the request without further calls.
class AssistantStream {
 public:
  virtual ~AssistantStream() = default;
  virtual void cancel() = 0;
  // While a tool runs or waits for the user, the backend waits for its result: its silence then
  // is no sign of a lost connection.
  virtual void holdSilence(bool held) { (void)held; }
};

// The client of the backend's assistant endpoints, on the UI thread: session start and
// hydration, the streamed turn, tool results. Everything answers through callbacks from the
// event loop; failures come back as values (or error events), never as exceptions.
class AssistantBackend : public QObject {
  Q_OBJECT

 public:
  explicit AssistantBackend(AssistantBackendOptions options, QObject* parent = nullptr);
  ~AssistantBackend() override;

  // `assistantPath`: the stream, tool-result and widget paths, which follow the custom address.
  AssistantTarget target(const QString& path, bool assistantPath) const;
  // The same, with a failing settings lookup as a refusal instead of an exception.
  AssistantTarget safeTarget(const QString& path, bool assistantPath) const;

  using SessionAnswer = Result<QString, QString>;
  void startSession(std::function<void(const SessionAnswer&)> done);
  void hydrateSession(const AgentConversation& conversation, std::function<void(const SessionAnswer&)> done);

  struct StreamCallbacks {
    std::function<void(const SSEEvent& event)> onEvent;
    // After the last event.
    std::function<void()> onEnd;
    // Bytes of the body came (a keep-alive comment too): the stream is still there.
    std::function<void()> onBytes;
  };
  std::unique_ptr<AssistantStream> openStream(const QString& sessionId, const QString& userInput,
                                              const std::optional<Json>& context,
                                              const std::optional<Json>& confirmationResponse, StreamCallbacks callbacks);

  // {"tool_call_id", "result", "status", "error_message"}; true when the backend took it (200).
  void sendToolResult(const Json& result, const QString& sessionId, bool success, const QString& toolCallId,
                      std::function<void(bool)> done);

  // A plain JSON POST to an assistant path (the widget endpoints).
  struct JsonAnswer {
    int status = 0;           // 0: no answer
    QByteArray body;
    QString transportError;   // set when there was no answer
    bool timedOut = false;
  };
  void postJson(const QString& path, const Json& body, std::chrono::milliseconds sendTimeout,
                std::chrono::milliseconds receiveTimeout, std::function<void(const JsonAnswer&)> done);

  static Json hydrationTranscript(const AgentConversation& conversation);

 private:
  // One request of a turn; throws only when a lookup fails before the request is sent.
  std::unique_ptr<AssistantStream> performStreamingRequest(const QString& sessionId, const QString& userInput,
                                                           const std::optional<Json>& context,
                                                           const std::optional<Json>& confirmationResponse,
                                                           StreamCallbacks callbacks);
  // The user's token for a request to `target` (none to another address); throws when the
  // lookup fails.
  void authorize(const AssistantTarget& target, http::StreamedPostRequest& request) const;
  void post(const AssistantTarget& target, const QByteArray& body, std::chrono::milliseconds sendTimeout,
            std::chrono::milliseconds receiveTimeout, std::function<void(const JsonAnswer&)> done);

  AssistantBackendOptions options_;
  QNetworkAccessManager* network_;
};

}  // namespace vadavuv::assistant
