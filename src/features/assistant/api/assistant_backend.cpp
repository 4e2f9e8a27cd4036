/*
 * Builds the assistant's requests and turns their answers into callbacks: plain JSON posts for
 * sessions and tool results, and an event stream for a chat turn. Each request first gets a
 * target, which settles the address, whether it is refused and whether the user's token goes
 * along. A turn opened with openStream() runs inside a retrying wrapper; its bytes pass through
 * the event pump to onEvent, and onEnd closes the turn after the last event. Refusals and failed
 * lookups are delivered through the event loop, not from inside the call that caused them.
 */
#include "features/assistant/api/assistant_backend.h"

#include "features/assistant/api/sse_event_pump.h"

#include "http/http_timers.h"
#include "features/assistant/model/stored_values.h"
#include "http/streamed_post.h"
#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QPointer>


namespace vadavuv::assistant {
namespace {

std::string bs(const QString& t) { return t.toStdString(); }

// Accepts the name itself or a literal loopback address such as 127.0.0.1. No name is looked up,
// so another host name that resolves to this machine does not count.
bool isLoopbackHost(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

// All trailing slashes of the base are cut, so `path` has to start with one: "B//" and "/x" give
// "B/x".
QUrl joined(QString base, const QString& path) {
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return QUrl(base + path);
}

// Fills in the scheme's default port, so an https address without a port equals the same one with
// 443 written out.
int portOf(const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }

// Compares scheme, host and port; the path plays no part.
bool sameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         portOf(a) == portOf(b);
}

// An empty result means the address may be used. Plain http passes only for this very machine,
// where nothing travels over a network.
QString refusalOf(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return QStringLiteral("The assistant address is not valid");
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return {};
  if (scheme == QLatin1String("http") && isLoopbackHost(url.host())) return {};
  return QStringLiteral("The assistant address must use https");
}

Json headersJson(const http::HttpHeaders& headers) {
  Json out = Json::object();
  for (const auto& [name, value] : headers) {
    // Header names are case-insensitive, so they are lower-cased to bring repeated ones together:
    // two "Vary" lines become one "vary" array with two values.
    const std::string key = QString::fromLatin1(name).toLower().toStdString();
    // The result becomes part of error events, so the headers that carry credentials are left out.
    if (key == "set-cookie" || key == "authorization") continue;
    out[key].push_back(QString::fromUtf8(value).toStdString());
  }
  return out;
}

const char* roleOf(AgentMessageType type) {
  switch (type) {
    case AgentMessageType::user: return "user";
    case AgentMessageType::system: return "system";
    case AgentMessageType::tool: return "tool";
    // Every type not named above is sent as the assistant's; the exact type travels in the entry's
    // metadata.
    default: return "assistant";
  }
}

const char* hydrationStatusOf(AgentMessageStatus status) {
  switch (status) {
    case AgentMessageStatus::sending:
    case AgentMessageStatus::pendingApproval: return "pending";
    case AgentMessageStatus::sent:
    case AgentMessageStatus::completed: return "complete";
    case AgentMessageStatus::processing:
    case AgentMessageStatus::streaming:
    case AgentMessageStatus::toolProgress: return "in_progress";
    // Whatever status is not listed counts as failed, so a newly added one needs a case here if it
    // means anything else.
    default: return "failed";
  }
}

// A value that is not a string counts as absent, which lets the caller go on to its other sources.
std::optional<QString> metadataText(const AgentMessage& m, const char* key) {
  if (!m.metadata) return std::nullopt;
  const auto it = m.metadata->find(key);
  if (it == m.metadata->end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// Gives the result as one text. A string goes out as it is, without quotes, and other values as
// compact JSON. A null result is replaced by its outcome, so a failed call with the error "no
// network" becomes {"success":false,"error":"no network"}.
std::string serializedToolResult(const AgentToolResult& r) {
  const Json* value = &r.result;
  Json outcome;
  if (value->is_null()) {
    outcome = Json{{"success", r.success}};
    if (r.error) outcome["error"] = bs(*r.error);
    value = &outcome;
  }
  if (value->is_string()) return value->get<std::string>();
  try {
    // Serializing can throw, for example on text that is not valid UTF-8. The entry then carries
    // only success and error, so one bad result does not stop the whole transcript.
    return compactJsonText(*value);
  } catch (const std::exception&) {
    return Json{{"success", r.success}, {"error", r.error ? bs(*r.error) : std::string("Unable to serialize tool result")}}.dump();
  }
}

template <class T>
Json listJson(const std::vector<T>& list) {
  Json out = Json::array();
  for (const auto& item : list) out.push_back(item.toJson());
  return out;
}

// Builds one transcript entry: the common fields at the top, and the message's own details under
// "metadata".
Json messageEntry(const AgentMessage& m) {
  Json entry = jsonObjectWithRoom(8);
  entry["id"] = bs(m.id);
  entry["role"] = roleOf(m.type);
  entry["content"] = bs(m.content);
  entry["status"] = hydrationStatusOf(m.status);
  entry["timestamp"] = bs(isoText(m.timestamp));
  // The call id comes from the first source that has one: the metadata, then the first tool result
  // with a non-empty id, then the first pending call with one.
  std::optional<QString> callId = metadataText(m, "toolCallId");
  if (!callId) {
    for (const auto& r : m.toolResults) {
      if (r.toolCallId && !r.toolCallId->isEmpty()) {
        callId = r.toolCallId;
        break;
      }
    }
  }
  if (!callId) {
    for (const auto& p : m.pendingToolCalls) {
      if (p.toolCallId && !p.toolCallId->isEmpty()) {
        callId = p.toolCallId;
        break;
      }
    }
  }
  // The tool name follows a similar order, with the current tool's name after the metadata. Of the
  // results and the pending calls only the first is looked at.
  std::optional<QString> toolName = metadataText(m, "toolName");
  if (!toolName && m.currentToolName && !m.currentToolName->isEmpty()) toolName = m.currentToolName;
  if (!toolName && !m.toolResults.empty() && !m.toolResults.front().toolName.isEmpty()) toolName = m.toolResults.front().toolName;
  if (!toolName && !m.pendingToolCalls.empty() && !m.pendingToolCalls.front().toolName.isEmpty()) {
    toolName = m.pendingToolCalls.front().toolName;
  }
  if (callId) entry["toolCallId"] = bs(*callId);
  if (toolName) entry["toolName"] = bs(*toolName);
  Json meta = m.metadata && m.metadata->is_object() ? *m.metadata : Json::object();
  // Metadata that is not an object is still kept: the array ["a","b"] becomes the members "0" and
  // "1".
  if (m.metadata && !m.metadata->is_object()) {
    for (const auto& [key, value] : m.metadata->items()) meta[key] = value;
  }
  // Sixteen is the number of members that can be added below, so the object need not grow while it
  // is filled. An added member replaces one of the same name from the message's metadata.
  meta.get_ref<Json::object_t&>().reserve(meta.size() + 16);
  // The role and status above merge several values (sent and completed both become "complete"), so
  // the exact ones are kept here.
  meta["originalType"] = bs(memberName(m.type));
  meta["originalStatus"] = bs(memberName(m.status));
  if (!m.attachments.empty()) meta["attachments"] = listJson(m.attachments);
  if (!m.toolResults.empty()) meta["toolResults"] = listJson(m.toolResults);
  if (!m.pendingToolCalls.empty()) meta["pendingToolCalls"] = listJson(m.pendingToolCalls);
  if (!m.thinkingSteps.empty()) meta["thinkingSteps"] = listJson(m.thinkingSteps);
  if (!m.planSteps.empty()) meta["planSteps"] = listJson(m.planSteps);
  if (m.confirmationRequest) meta["confirmationRequest"] = *m.confirmationRequest;
  if (m.processingTimeMs) meta["processingTimeMs"] = *m.processingTimeMs;
  if (m.streamingContent) meta["streamingContent"] = bs(*m.streamingContent);
  if (m.currentToolMessage) meta["currentToolMessage"] = bs(*m.currentToolMessage);
  if (m.tokenUsage) meta["tokenUsage"] = *m.tokenUsage;
  if (m.currentToolIndex) meta["currentToolIndex"] = *m.currentToolIndex;
  if (m.totalTools) meta["totalTools"] = *m.totalTools;
  if (m.progressPercentage) meta["progressPercentage"] = *m.progressPercentage;
  // The content is the text the user saw; the stream's error goes beside it.
  if (m.streamError) meta["streamError"] = bs(*m.streamError);
  entry["metadata"] = std::move(meta);
  return entry;
}

// Builds the entry of one tool result. Without a call id the entry's id is made from the message
// and the tool: message "m7" and tool "search" give "m7_search_tool".
Json toolEntry(const AgentMessage& m, const AgentToolResult& r) {
  Json entry = jsonObjectWithRoom(8);
  entry["id"] = r.toolCallId ? bs(*r.toolCallId) : bs(m.id + QLatin1Char('_') + r.toolName + QStringLiteral("_tool"));
  entry["role"] = "tool";
  entry["content"] = serializedToolResult(r);
  entry["status"] = r.success ? "complete" : "failed";
  entry["timestamp"] = bs(isoText(r.timestamp));
  if (r.toolCallId) entry["toolCallId"] = bs(*r.toolCallId);
  entry["toolName"] = bs(r.toolName);
  Json meta = jsonObjectWithRoom(6);
  if (r.arguments) meta["toolArgs"] = *r.arguments;
  if (r.metadata) meta["toolMetadata"] = *r.metadata;
  if (r.messageToUser) meta["messageToUser"] = bs(*r.messageToUser);
  meta["success"] = r.success;
  if (r.error) meta["error"] = bs(*r.error);
  // Ties the result to the message it belongs to, since the transcript is a flat list.
  meta["parentMessageId"] = bs(m.id);
  entry["metadata"] = std::move(meta);
  return entry;
}

// The error event of a request that got no usable answer.
SSEEvent transportFailure(const QString& errorText, const QUrl& url) {
  QString message;
  // The kind of failure is read from the error text, and the first match wins, so a text with both
  // "404" and "timeout" counts as not available. The text itself goes only into the details, not
  // into the message.
  if (errorText.contains(QLatin1String("404")) || errorText.contains(QLatin1String("Not Found"))) {
    message = QStringLiteral("Streaming service is not available. Please try again later or switch to HTTP mode.");
  } else if (errorText.contains(QLatin1String("timeout"), Qt::CaseInsensitive)) {
    message = QStringLiteral("Connection timed out. Please check your internet connection and try again.");
  } else {
    message = QStringLiteral("Connection failed. Please try again.");
  }
  return SSEEvent::failure(message, Json{{"type", "transport_error"},
                                         {"stage", "request_exception"},
                                         {"exception", bs(errorText)},
                                         {"requestUrl", bs(url.toString())}});
}

// The handle of one running post. Destroying it cancels the request silently, so whoever opened
// the stream must keep it as long as answers are wanted.
class PostStream : public AssistantStream {
 public:
  explicit PostStream(http::StreamedPost* post) : post_(post) {}
  ~PostStream() override { cancel(); }
  void cancel() override {
    if (!post_) return;
    auto* post = post_.data();
    // Cleared before the cancel, so that a second cancel, such as the destructor's, finds nothing
    // left to do.
    post_ = nullptr;
    post->cancelSilently();
    // The cancel may come from one of the post's own callbacks, so the object is deleted later and
    // not underneath that call.
    post->deleteLater();
  }
  void holdSilence(bool held) override {
    if (post_) post_->holdReceiveTimeout(held);
  }

 private:
  // The post is created with the backend as its parent and may go before this handle; the guarded
  // pointer then turns null.
  QPointer<http::StreamedPost> post_;
};

}  // namespace

AssistantBackend::AssistantBackend(AssistantBackendOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), network_(new QNetworkAccessManager(this)) {}

AssistantBackend::~AssistantBackend() = default;

// The settings are read anew for each request, so a changed address counts from the next one on. A
// custom address applies only to assistant paths and is used without "/api": base "B" and path
// "/x" give "B/api/x", custom "C" gives "C/x".
AssistantTarget AssistantBackend::target(const QString& path, bool assistantPath) const {
  AssistantTarget t;
  const QString custom = assistantPath && options_.customAssistantUrl ? options_.customAssistantUrl().trimmed() : QString();
  t.url = custom.isEmpty() ? joined(options_.baseUrl.toString(), QStringLiteral("/api") + path) : joined(custom, path);
  t.refusal = refusalOf(t.url);
  // The user's token goes to the backend only, never to another address the settings name.
  t.sendToken = t.refusal.isEmpty() && sameOrigin(t.url, options_.baseUrl);
  return t;
}

// Turns an exception from the address lookup into a refusal, which post() then reports like any
// other. A streamed turn calls target() directly, because its wrapper retries on that exception.
AssistantTarget AssistantBackend::safeTarget(const QString& path, bool assistantPath) const {
  try {
    return target(path, assistantPath);
  } catch (const std::exception& e) {
    AssistantTarget t;
    t.refusal = QStringLiteral("The assistant address could not be read: ") + QString::fromUtf8(e.what());
    return t;
  }
}

// Without a token the request still goes out, and the backend decides. The refresh function is
// handed over only together with a token, so no fresh token is fetched for an address that must
// not get one.
void AssistantBackend::authorize(const AssistantTarget& target, http::StreamedPostRequest& request) const {
  if (!target.sendToken || !options_.accessToken) return;
  std::optional<QString> token = options_.accessToken();
  if (!token || token->isEmpty()) return;
  request.bearerToken = std::move(token);
  request.refreshAfterUnauthorized = options_.refreshAccessToken;
}

// Sends one request and calls `done` from the event loop when it ends. A refused address or a
// failed token lookup answers with status 0 and an error text.
void AssistantBackend::post(const AssistantTarget& target, const QByteArray& body, std::chrono::milliseconds sendTimeout,
                            std::chrono::milliseconds receiveTimeout, std::function<void(const JsonAnswer&)> done) {
  if (!target.refusal.isEmpty()) {
    QMetaObject::invokeMethod(
        this, [done, refusal = target.refusal] { done(JsonAnswer{0, {}, refusal, false}); }, Qt::QueuedConnection);
    return;
  }
  http::StreamedPostRequest request;
  request.url = target.url;
  request.body = body;
  request.headers = {{"Content-Type", "application/json"}};
  try {
    authorize(target, request);
  } catch (const std::exception& e) {
    // A lookup that fails is this request's failure, never an exception in the event loop.
    QMetaObject::invokeMethod(
        this, [done, error = QString::fromUtf8(e.what())] { done(JsonAnswer{0, {}, error, false}); }, Qt::QueuedConnection);
    return;
  }
  request.sendTimeout = sendTimeout;
  request.receiveTimeout = receiveTimeout;
  // Answers are collected whole in memory, so their size is limited, here to 16 MiB.
  request.maxBodyBytes = 16LL * 1024 * 1024;
  auto* runner = new http::StreamedPost(network_, options_.timers, this);
  http::postAndCollect(runner, request, [runner, done](const http::CollectedAnswer& answer) {
    // The runner is still calling this function, so it is only marked for deletion.
    runner->deleteLater();
    JsonAnswer a;
    // Completed means that an HTTP answer arrived, whatever its status: a 404 comes with its
    // status and no transport error, so callers must check both.
    if (answer.end.kind == http::StreamedPostEnd::Kind::completed) {
      a.status = answer.end.status;
      a.body = answer.body;
    } else {
      a.transportError = answer.end.message;
      a.timedOut = answer.end.kind == http::StreamedPostEnd::Kind::timeout;
    }
    done(a);
  });
}

void AssistantBackend::postJson(const QString& path, const Json& body, std::chrono::milliseconds sendTimeout,
                                std::chrono::milliseconds receiveTimeout, std::function<void(const JsonAnswer&)> done) {
  // `true` marks an assistant path, so a custom assistant address applies here.
  post(safeTarget(path, true), QByteArray::fromStdString(compactJsonText(body)), sendTimeout, receiveTimeout, std::move(done));
}

namespace {

AssistantBackend::SessionAnswer sessionAnswerOf(const AssistantBackend::JsonAnswer& a, const char* failureLead) {
  const QString lead = QString::fromLatin1(failureLead);
  // The checks go from the outside in: no answer, a server error, any other status, then the body.
  // Each failure text begins with the caller's lead.
  if (!a.transportError.isEmpty()) return Failure{lead + a.transportError};
  if (a.status >= 500) return Failure{lead + QStringLiteral("the server failed with HTTP %1").arg(a.status)};
  if (a.status != 200) return Failure{lead + QStringLiteral("Backend error: %1").arg(a.status)};
  auto json = readJson(a.body.toStdString());
  if (json.isFailure() || !json.value().is_object()) return Failure{lead + QStringLiteral("the answer is not a JSON object")};
  const auto id = json.value().find("session_id");
  const auto message = json.value().find("message");
  // Both members must be strings although only the id is returned: {"session_id":"s1"} without a
  // "message" is a failure.
  if (id == json.value().end() || !id->is_string() || message == json.value().end() || !message->is_string()) {
    return Failure{lead + QStringLiteral("the answer holds no session")};
  }
  return Success{QString::fromStdString(id->get<std::string>())};
}

}  // namespace

void AssistantBackend::startSession(std::function<void(const SessionAnswer&)> done) {
  QPointer<AssistantBackend> self(this);
  // Signed out, the backend can only refuse: no request, and no error notice for it (the chat
  // shows its sign-in notice instead). The first turn after signing in starts the session.
  bool signedOut = false;
  try {
    // Without a token function nothing is known about signing in, so the request goes out.
    if (options_.accessToken) {
      const std::optional<QString> token = options_.accessToken();
      signedOut = !token || token->isEmpty();
    }
  } catch (...) {
    // The request below reports a token that cannot be read.
  }
  if (signedOut) {
    QMetaObject::invokeMethod(
        this, [done] { done(SessionAnswer(Failure{QStringLiteral("Failed to start MCP session: not signed in")})); },
        Qt::QueuedConnection);
    return;
  }
  // `false` keeps this request on the backend's own address even when a custom assistant address
  // is set; hydrateSession() does the same.
  post(safeTarget(QStringLiteral("/v2/chat/session/start"), false), "{}", std::chrono::seconds(30), std::chrono::seconds(120),
       [self, done](const JsonAnswer& a) {
         const auto answer = sessionAnswerOf(a, "Failed to start MCP session: ");
         if (answer.isFailure()) {
           getLogger().error(QStringLiteral("Error starting session"), answer.error());
           // The notice is shown only when the server turned the request down: a 403 shows it,
           // while a 503 and a lost connection are only logged. It also needs the backend to be
           // still there; `done` is called in any case.
           if (self && a.status != 0 && a.status != 200 && a.status < 500 && self->options_.notice) {
             self->options_.notice(QStringLiteral("MCP Error"), QStringLiteral("An error occurred while starting the session"));
           }
         }
         done(answer);
       });
}

// Rebuilds a session on the server from the locally stored messages. A failure is logged and
// passed to `done`, without a notice to the user.
void AssistantBackend::hydrateSession(const AgentConversation& conversation, std::function<void(const SessionAnswer&)> done) {
  const Json body{{"version", "v1"}, {"localConversationId", bs(conversation.id)}, {"transcript", hydrationTranscript(conversation)}};
  post(safeTarget(QStringLiteral("/agentic/chat/session/hydrate"), false), QByteArray::fromStdString(compactJsonText(body)),
       std::chrono::seconds(30), std::chrono::seconds(120), [done](const JsonAnswer& a) {
         const auto answer = sessionAnswerOf(a, "Failed to hydrate MCP session: ");
         if (answer.isFailure()) getLogger().error(QStringLiteral("Error hydrating session from local conversation"), answer.error());
         done(answer);
       });
}

Json AssistantBackend::hydrationTranscript(const AgentConversation& conversation) {
  Json out = Json::array();
  for (const auto& m : conversation.messages) {
    // The tool results come before the message that holds them, so a message with two results
    // gives three entries, its own the last.
    for (const auto& r : m.toolResults) out.push_back(toolEntry(m, r));
    out.push_back(messageEntry(m));
  }
  return out;
}

namespace {

// One turn's requests: a failure that escapes a request (a lookup of the address or the token
// that throws) is tried again after 1, 2 and 3 s; failures a request reports itself are events
// and end the turn.
class RetryingStream : public AssistantStream {
 public:
  using Perform = std::function<std::unique_ptr<AssistantStream>(AssistantBackend::StreamCallbacks)>;

  RetryingStream(Perform perform, AssistantBackend::StreamCallbacks callbacks, std::shared_ptr<http::HttpTimers> timers,
                 QObject* context)
      : perform_(std::move(perform)), callbacks_(std::move(callbacks)), timers_(std::move(timers)), context_(context) {}
  ~RetryingStream() override { cancel(); }

  // Each attempt gets a copy of the callbacks, so a later one can still use them. Only an
  // exception leads to a retry; once a request has been started, its failures arrive as events.
  void attempt() {
    try {
      inner_ = perform_(callbacks_);
    } catch (const std::exception& e) {
      failed(QString::fromUtf8(e.what()));
    }
  }

  void cancel() override {
    // The marker goes first: a retry or a final error that is already on its way finds it gone and
    // does nothing.
    alive_.reset();
    wait_.reset();
    if (inner_) inner_->cancel();
    inner_.reset();
  }
  void holdSilence(bool held) override {
    // Between two attempts there is no inner stream, and the call has no effect.
    if (inner_) inner_->holdSilence(held);
  }

 private:
  void failed(const QString& error) {
    ++retryCount_;
    getLogger().warning(QStringLiteral("Streaming attempt %1 failed: ").arg(retryCount_) + error);
    // The callbacks below hold only a weak reference and test it before they touch this object,
    // which may be gone by then.
    std::weak_ptr<int> alive = alive_;
    // The first three failures wait 1000, 2000 and 3000 ms; a fourth, with the count at 4, ends
    // the turn.
    if (retryCount_ <= kMaxRetries) {
      getLogger().debug(QStringLiteral("Retrying streaming in %1ms").arg(retryCount_ * 1000));
      wait_ = timers_->start(std::chrono::milliseconds(retryCount_ * 1000), context_, [this, alive] {
        if (!alive.expired()) attempt();
      });
      return;
    }
    getLogger().warning(QStringLiteral("Max retries exceeded for streaming request"));
    const SSEEvent exhausted = SSEEvent::failure(
        QStringLiteral("Streaming failed after 3 attempts. Please try switching to HTTP mode"),
        Json{{"type", "transport_error"}, {"stage", "retry_exhausted"}, {"retryCount", retryCount_}, {"maxRetries", kMaxRetries}});
    // Copied, so the queued call below needs nothing from this object but the marker.
    auto callbacks = callbacks_;
    // Queued, because a handler may destroy this stream, which must not happen while failed() is
    // still running.
    QMetaObject::invokeMethod(
        context_,
        [alive, callbacks, exhausted] {
          if (alive.expired()) return;
          // The event comes before the end here too, as with a request that ran.
          if (callbacks.onEvent) callbacks.onEvent(exhausted);
          if (callbacks.onEnd) callbacks.onEnd();
        },
        Qt::QueuedConnection);
  }

  static constexpr int kMaxRetries = 3;
  Perform perform_;
  AssistantBackend::StreamCallbacks callbacks_;
  std::shared_ptr<http::HttpTimers> timers_;
  QObject* context_;
  std::unique_ptr<AssistantStream> inner_;
  std::unique_ptr<http::HttpTimer> wait_;
  int retryCount_ = 0;
  // The value means nothing; only whether the marker still exists counts.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<AssistantStream> AssistantBackend::openStream(const QString& sessionId, const QString& userInput,
                                                              const std::optional<Json>& context,
                                                              const std::optional<Json>& confirmationResponse,
                                                              StreamCallbacks callbacks) {
  // The arguments are captured by value, since a retry runs long after this call has returned.
  auto perform = [this, sessionId, userInput, context, confirmationResponse](StreamCallbacks cb) {
    return performStreamingRequest(sessionId, userInput, context, confirmationResponse, std::move(cb));
  };
  // The waits between attempts need a timer, so the real ones are used when none are set.
  auto timers = options_.timers ? options_.timers : http::realHttpTimers();
  auto stream = std::make_unique<RetryingStream>(std::move(perform), std::move(callbacks), std::move(timers), this);
  // A first attempt that fails leaves the stream waiting for its retry, so the caller gets a
  // handle that can be cancelled in either case.
  stream->attempt();
  return stream;
}

namespace {

// A streamed turn's read: what the response said so far and where its events stand.
struct StreamReadState {
  int status = 0;
  http::HttpHeaders headers;
  // The body's events in order, the long lines read on a worker; the end waits for them.
  std::shared_ptr<SseEventPump> pump;
  // Filled only when the status is not 200; the body of a 200 goes to the pump.
  QByteArray errorBody;
};
using StreamEvents = std::shared_ptr<AssistantBackend::StreamCallbacks>;

// An HTTP status other than 200 at the end: the user hears of a rate limit or an error, and the
// turn fails with the response's details.
void reportStreamHttpError(const StreamReadState& state, const http::StreamedPostEnd& end, const QUrl& url,
                           const std::function<void(const QString&, const QString&)>& notice,
                           const std::function<void(const SSEEvent&)>& emitEvent) {
  // A rate limit has its own notice and leaves out the body. The headers go along because such an
  // answer may carry a Retry-After.
  if (end.status == 429) {
    notice(QStringLiteral("Too many requests"), QStringLiteral("Please wait a few moments before sending another message"));
    emitEvent(SSEEvent::failure(QStringLiteral("Rate limited"), Json{{"type", "http_error"},
                                                                     {"statusCode", end.status},
                                                                     {"statusMessage", end.reason.toStdString()},
                                                                     {"headers", headersJson(end.headers)},
                                                                     {"requestUrl", url.toString().toStdString()}}));
    return;
  }
  // The log gets at most 500 characters of the body, the event all that was kept of it.
  const QString text = QString::fromUtf8(state.errorBody);
  getLogger().error(QStringLiteral("Error in streaming request"),
                    QStringLiteral("HTTP %1: %2").arg(end.status).arg(text.isEmpty() ? QStringLiteral("No body available") : text.left(500)));
  // The reason can be empty, as HTTP/2 sends none, so the notice falls back to a fixed text.
  const QString reason = end.reason.isEmpty() ? QStringLiteral("Unknown error") : QString::fromUtf8(end.reason);
  notice(QStringLiteral("Streaming Error"), QStringLiteral("HTTP %1: %2").arg(end.status).arg(reason));
  const QString message = end.status == 404
                              ? QStringLiteral("Streaming service is not available. Please try again later or switch to HTTP mode.")
                              : QStringLiteral("Backend error: HTTP %1. Please try again.").arg(end.status);
  emitEvent(SSEEvent::failure(message, Json{{"type", "http_error"},
                                            {"statusCode", end.status},
                                            {"statusMessage", end.reason.toStdString()},
                                            {"headers", headersJson(end.headers)},
                                            {"responseBody", text.isEmpty() ? std::string("No body available") : text.toStdString()},
                                            {"requestUrl", url.toString().toStdString()}}));
}

// A 200 body read to its end without done: the answer never finished. A body that ends inside a
// line was cut there (a reset connection reads as an end here): that last line is not an event,
// and the turn fails as a lost connection rather than with whatever the half line would read as.
void finishStreamBody(StreamReadState& state, const QUrl& url, const std::function<void(const SSEEvent&)>& emitEvent) {
  // Both outcomes fail the turn, since a complete answer ends with done; the "stage" member tells
  // the two apart.
  if (state.pump->reader().finish()) {
    getLogger().error(QStringLiteral("Error in SSE stream"), QStringLiteral("the connection ended in the middle of an event"));
    emitEvent(SSEEvent::failure(QStringLiteral("The connection was lost before the answer was complete"),
                                Json{{"type", "transport_error"}, {"stage", "connection_lost"}, {"requestUrl", bs(url.toString())}}));
    return;
  }
  getLogger().error(QStringLiteral("Error in SSE stream"), QStringLiteral("the stream ended without done"));
  emitEvent(SSEEvent::failure(QStringLiteral("The connection closed before the answer was complete"),
                              Json{{"type", "transport_error"}, {"stage", "closed_before_done"}, {"requestUrl", bs(url.toString())}}));
}

// The request's end as the turn hears it, then the end of the turn.
void finishStream(StreamReadState& state, const StreamEvents& shared, const http::StreamedPostEnd& end, const QUrl& url,
                  const std::function<void(const QString&, const QString&)>& notice) {
  // Captures by reference, so it may be used only during this call.
  const std::function<void(const SSEEvent&)> emitEvent = [&](const SSEEvent& e) {
    if (shared->onEvent) shared->onEvent(e);
  };
  // This test must come first: a stopped pump has the request aborted, and that end would
  // otherwise be reported as a failure after a finished answer.
  if (state.pump->stopped()) {
    // Done was read, or the reader stopped at what it could not read.
  } else if (end.kind == http::StreamedPostEnd::Kind::cancelled) {
    getLogger().debug(QStringLiteral("SSE stream cancelled by user"));
    emitEvent(SSEEvent::failure(QStringLiteral("Stream cancelled"), Json{{"type", "transport_error"}, {"stage", "cancelled_by_user"}}));
  } else if (end.kind != http::StreamedPostEnd::Kind::completed) {
    getLogger().error(QStringLiteral("Error in SSE stream"), end.message);
    emitEvent(transportFailure(end.message, url));
  } else if (end.status >= 500) {
    // Server errors go the way of a lost connection, without a notice; other statuses get one in
    // reportStreamHttpError().
    getLogger().error(QStringLiteral("Error in SSE stream"), QStringLiteral("HTTP %1").arg(end.status));
    emitEvent(transportFailure(QStringLiteral("the server failed with HTTP %1").arg(end.status), url));
  } else if (end.status != 200) {
    reportStreamHttpError(state, end, url, notice, emitEvent);
  } else {
    finishStreamBody(state, url, emitEvent);
  }
  // Runs after every branch, so the turn hears its end exactly once per request, and after the
  // last event.
  if (shared->onEnd) shared->onEnd();
}

}  // namespace

std::unique_ptr<AssistantStream> AssistantBackend::performStreamingRequest(const QString& sessionId, const QString& userInput,
                                                                           const std::optional<Json>& context,
                                                                           const std::optional<Json>& confirmationResponse,
                                                                           StreamCallbacks callbacks) {
  // May throw, as may authorize() below; the exception goes up to RetryingStream, which tries
  // again.
  const AssistantTarget t = target(QStringLiteral("/agentic/chat/stream"), true);
  auto* runner = new http::StreamedPost(network_, options_.timers, this);
  // Takes hold of the runner before anything else can throw, so a failed attempt releases it
  // through the handle.
  auto stream = std::make_unique<PostStream>(runner);
  auto shared = std::make_shared<StreamCallbacks>(std::move(callbacks));
  if (!t.refusal.isEmpty()) {
    // Queued, so the caller already holds the returned stream when the failure arrives.
    QMetaObject::invokeMethod(
        runner,
        [shared, t] {
          if (shared->onEvent) shared->onEvent(transportFailure(t.refusal, t.url));
          if (shared->onEnd) shared->onEnd();
        },
        Qt::QueuedConnection);
    return stream;
  }
  Json body{{"session_id", bs(sessionId)}, {"user_input", bs(userInput)}, {"stream_protocol", "assistant-v2"}};
  // The two optional members are left out altogether when not given, rather than sent as null.
  if (context) body["context"] = *context;
  if (confirmationResponse) body["confirmation_response"] = *confirmationResponse;
  http::StreamedPostRequest request;
  request.url = t.url;
  request.body = QByteArray::fromStdString(body.dump());
  request.headers = {{"Content-Type", "application/json"}, {"Accept", "text/event-stream"}, {"Cache-Control", "no-cache"}};
  authorize(t, request);
  request.sendTimeout = options_.streamSendTimeout;
  request.receiveTimeout = options_.streamReceiveTimeout;
  // Counts over the whole turn, hence far more room than a plain answer gets: 256 MiB against 16.
  request.maxBodyBytes = 256LL * 1024 * 1024;

  // Shared by the callbacks below, so it lives on after this function has returned.
  auto state = std::make_shared<StreamReadState>();
  http::StreamedPost::Callbacks cb;
  cb.onHeaders = [state](int status, const http::HttpHeaders& headers) {
    // onData relies on this status to tell an event stream from an error body.
    state->status = status;
    state->headers = headers;
  };
  SseEventPump::Options reading;
  reading.context = runner;
  reading.runOnWorker = options_.runOnWorker;
  // Reading stops at done, and at bytes that cannot be read (their error went out): what
  // follows is not ours to read.
  state->pump = SseEventPump::create(
      reading,
      [shared](const SSEEvent& event) {
        if (shared->onEvent) shared->onEvent(event);
      },
      [runner] { QMetaObject::invokeMethod(runner, [runner] { runner->abort(); }, Qt::QueuedConnection); });
  cb.onData = [state, shared](const QByteArray& chunk) {
    // Chunks that still arrive before the abort takes effect are dropped, and no longer count as
    // activity.
    if (state->pump->stopped()) return;
    if (shared->onBytes) shared->onBytes();
    if (state->status != 200) {
      // Keeps the first 64 KiB: with 60 KiB stored, a chunk of 10 KiB adds only 4.
      if (state->errorBody.size() < 64 * 1024) state->errorBody.append(chunk.left(64 * 1024 - state->errorBody.size()));
      return;
    }
    state->pump->feed(chunk);
  };
  QPointer<AssistantBackend> self(this);
  // The notice is read when the request ends, from a backend still there.
  auto notice = [self](const QString& title, const QString& text) {
    if (self && self->options_.notice) self->options_.notice(title, text);
  };
  // The end waits for the events before it.
  cb.onEnd = [state, shared, url = t.url, notice](const http::StreamedPostEnd& end) {
    // Lines may still be with the worker when the request ends. `end` is captured by value because
    // the reference is good only during this callback.
    state->pump->whenDrained([state, shared, end, url, notice] { finishStream(*state, shared, end, url, notice); });
  };
  runner->start(request, std::move(cb));
  return stream;
}

// Reports a tool's outcome to the session that asked for it. It is sent once; a failure is logged
// and handed to `done` as false.
void AssistantBackend::sendToolResult(const Json& result, const QString& sessionId, bool success, const QString& toolCallId,
                                      std::function<void(bool)> done) {
  Json body{{"tool_call_id", bs(toolCallId)}, {"result", result}, {"status", success ? "success" : "error"}};
  if (!success) {
    const auto it = result.find("error");
    // A failed call needs an error text: a string is used as it is, another value as its JSON, so
    // {"error":{"code":5}} gives {"code":5}. A missing or null one becomes "Unknown error".
    body["error_message"] = it == result.end() || it->is_null() ? std::string("Unknown error")
                            : it->is_string()                   ? it->get<std::string>()
                                                                : it->dump();
  }
  // The id is encoded so that it stays one path segment: "a/b" becomes "a%2Fb".
  post(safeTarget(QStringLiteral("/agentic/tool-result/") + QString::fromLatin1(QUrl::toPercentEncoding(sessionId)), true),
       QByteArray::fromStdString(body.dump()), std::chrono::seconds(30), std::chrono::seconds(30), [done](const JsonAnswer& a) {
         // Only a 200 counts as delivered; another success status such as 204 gives false.
         const bool ok = a.transportError.isEmpty() && a.status == 200;
         if (!ok) {
           getLogger().error(QStringLiteral("Failed to send tool result"),
                             a.transportError.isEmpty() ? QStringLiteral("HTTP %1").arg(a.status) : a.transportError);
         }
         if (done) done(ok);
       });
}

}  // namespace vadavuv::assistant

#include "moc_assistant_backend.cpp"
