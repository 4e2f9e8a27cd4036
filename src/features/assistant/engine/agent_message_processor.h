#pragma once

#include "features/assistant/api/sse_events.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/rate_limit_gate.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vadavuv::http {
class HttpTimer;
}  // namespace vadavuv::http

namespace vadavuv::assistant {

class AgentChatStateNotifier;
class AssistantStream;
class MCPService;
class ToolApprovalManager;

struct ConversationSessionBinding {
  QString sessionId;
  bool hydrated = false;
  DateTime boundAt;
};

// One chat's turns: the user's message, the streamed answer, the tools it asks for (after
// approval where needed) with their results posted back, a rebuilt session when the backend
// lost it. A state machine driven by the event loop: nothing here waits or runs a nested loop,
// and a cancel may come between any two steps. One turn at a time; a send during a turn waits
// for its end. The backend session belongs to this chat alone.
class AgentMessageProcessor : public QObject {
  Q_OBJECT

 public:
  // `timers`: null for QTimer.
  AgentMessageProcessor(AgentChatStateNotifier* notifier, std::shared_ptr<MCPService> mcp,
                        std::shared_ptr<ToolApprovalManager> approvals, std::shared_ptr<http::HttpTimers> timers = nullptr,
                        QObject* parent = nullptr);
  ~AgentMessageProcessor() override;

  void setToolOverrides(AgentToolOverrides overrides) { overrides_ = std::move(overrides); }
  const AgentToolOverrides& toolOverrides() const { return overrides_; }

  // `done(ok)`: true when the turn ended without an error.
  void sendMessageWithStreaming(std::optional<Json> confirmationResponse, const QString& backendText,
                                const QString& displayText, std::vector<AgentAttachment> attachments,
                                std::function<void(bool)> done = {});
  // Answers the assistant's question on `messageId` with the option: a turn with the answer, the
  // request then marked answered (or failed) when the same conversation is still shown.
  void handleConfirmationOptionSelected(const ConfirmationRequestData& request, const QString& messageId,
                                        const ConfirmationOption& option, std::function<void(bool)> done = {});
  void cancelCurrentStreamingRequest();
  bool turnRunning() const { return turn_ != nullptr; }

  // Binds the conversation to a backend session: reuse, a fresh one, or one rebuilt from it.
  void ensureConversationSession(const AgentConversation& conversation, bool forceHydrate,
                                 std::function<void(std::optional<ConversationSessionBinding>, const QString& error)> done);
  void invalidateSession();
  // A fresh backend session bound to no conversation (before resending a user's message); the
  // next turn binds its conversation again. `done(error)`: empty on success. Asked again while
  // it waits out the backend's Retry-After, the newer ask takes the older one's place.
  void startNewSession(std::function<void(const QString& error)> done = {});
  // What is left of the wait the backend asked for (a 429's Retry-After); zero when none. Turns
  // and new sessions go out only after it.
  std::chrono::milliseconds rateLimitWait() const;

  // A stream that says nothing for this long while no tool of the turn runs or waits for the user
  // has stopped answering: the turn fails rather than wait for the transport's own bound.
  static constexpr std::chrono::seconds kStreamIdleTimeout{90};

  static QString composeMessageWithAttachments(const QString& text, const std::vector<AgentAttachment>& attachments);

 private:
  struct Request {
    std::optional<Json> confirmation;
    QString backendText;
    QString displayText;
    std::vector<AgentAttachment> attachments;
    std::function<void(bool)> done;
  };
  // What one turn holds while it runs (its tool calls are in agent_message_tool_calls.cpp).
  struct Turn {
    Request request;
    bool recoveryAllowed = true;
    bool appendUser = true;
    QString messageId;
    std::vector<AgentToolResult> results;
    bool sawError = false;
    std::deque<SSEEvent> queue;
    bool streamEnded = false;
    // A tool's post or the user's approval is outstanding: the next event waits.
    bool busy = false;
    // Calls of one answer that wait for the user, in stream order; later calls needing approval
    // join while the first waits, so the user sees them together. Each runs (or is refused) in
    // order once decided; `parkedRunning` while the front one is carried out.
    struct ParkedCall {
      QString name;
      Json arguments;
      QString callId;
      std::optional<QString> message;
      std::optional<std::pair<bool, std::optional<QString>>> decision;
      // Arguments the tool refuses: not put to the user, this error goes back instead.
      std::optional<QString> refusal;
    };
    std::deque<ParkedCall> parked;
    bool parkedRunning = false;
    // Reading has stopped (done, or a retry began).
    bool stopped = false;
    bool pumping = false;
    bool resumeQueued = false;
    int attempt = 0;
    // Call ids this answer has asked for: each runs once, and only so many run at all.
    std::set<QString> callIds;
    bool saidTooMany = false;
    // The wait for the backend's Retry-After before the request goes out.
    std::unique_ptr<http::HttpTimer> wait;
    // The stream's silence so far.
    std::unique_ptr<http::HttpTimer> idle;
  };

  void startTurn(Request request);
  void runAttempt();
  // The turn's request: its session, then its stream.
  void openTurnStream(int attempt, const QString& composed);
  void onEvent(int attempt, const SSEEvent& event);
  void onStreamEnd(int attempt);
  void pump();
  void handleEvent(const SSEEvent& event);
  void handleToolInstruction(const SSEEvent& event);
  // A call id asked for again in this answer, or one past the answer's bound: said in the turn
  // and not run.
  bool refusesCall(const QString& name, const QString& callId);
  bool needsApproval(const SSEEvent& event) const;
  bool joinsParkedCalls(const SSEEvent& event) const;
  void parkForApproval(const QString& name, const Json& arguments, const QString& callId, const std::optional<QString>& message);
  void runDecidedCall();
  // A tool's result (or a refusal) has been posted: the next decided call runs, or reading goes on.
  void toolDone();
  void runTool(const QString& name, const Json& arguments, const QString& callId, const std::optional<QString>& message,
               bool approved);
  void finishTool(const ToolExecutionResult& result, const QString& name, const Json& arguments, const QString& callId,
                  const std::optional<QString>& message, bool approved, int attempt);
  void retryAfterHydration();
  void failTurn(const QString& error);
  void finishTurn(bool ok);
  bool canRetry() const;
  const AgentMessage* turnMessage() const;
  void updateTurnMessage(const std::function<void(AgentMessage&)>& change);
  void stopStream();
  // The idle wait starts again at each event of the stream.
  void armIdleTimer();

  AgentChatStateNotifier* notifier_;
  std::shared_ptr<MCPService> mcp_;
  std::shared_ptr<ToolApprovalManager> approvals_;
  AgentToolOverrides overrides_;
  std::unique_ptr<Turn> turn_;
  std::deque<Request> waiting_;
  std::unique_ptr<AssistantStream> stream_;
  int attemptCounter_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::shared_ptr<http::HttpTimers> timers_;
  RateLimitGate rateLimit_;
  std::unique_ptr<http::HttpTimer> sessionWait_;

  // A start or hydration on its way: later asks for the same conversation wait for it.
  std::optional<QString> bindingFor_;
  std::vector<std::function<void(std::optional<ConversationSessionBinding>, const QString&)>> bindingWaiters_;
  std::optional<QString> sessionId_;
  std::optional<QString> boundConversationId_;
  std::optional<qint64> boundRevision_;
};

}  // namespace vadavuv::assistant
