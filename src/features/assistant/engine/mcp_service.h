#pragma once

#include "features/assistant/api/sse_events.h"
#include "features/assistant/engine/mcp.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace vadavuv::assistant {

class AssistantBackend;

// The process-wide part of the assistant engine: the tool registry, the backend client and
// what the user's data adds to each turn. Backend sessions are held per chat (see
// AgentMessageProcessor), so two open chats never post into each other's session.
class MCPService {
 public:
  MCPService(std::shared_ptr<MCP> mcp, std::shared_ptr<AssistantBackend> backend,
             std::function<QStringList()> integrationsWithData = {});

  MCP& mcp() { return *mcp_; }
  AssistantBackend& backend() { return *backend_; }
  const std::shared_ptr<AssistantBackend>& backendPointer() const { return backend_; }

  // "<user_query>...</user_query>" with the integrations and sport types of the user's data, or
  // the text unchanged when there are neither.
  QString prepareUserInput(const QString& text) const;

  static bool shouldRecoverSessionFromEvent(const SSEEvent& event);
  static bool shouldRecoverSessionFromError(const QString& error);
  // The error event of a failure before the stream opened.
  static SSEEvent failureEvent(const QString& error);

 private:
  std::shared_ptr<MCP> mcp_;
  std::shared_ptr<AssistantBackend> backend_;
  std::function<QStringList()> integrations_;
};

// The tools that change stored data; they run only after the user agrees (or with automatic
// approval on). Names are compared lower-cased, without a leading "mcp.".
bool isWritingTool(const QString& name);

// The open approvals of one chat.
class ToolApprovalManager {
 public:
  using Decision = std::function<void(bool approved, std::optional<QString> instructions)>;

  ToolApprovalManager(std::function<bool()> autoApprove, std::function<void()> enableAutoApprove);

  // Tools whose override asks the user itself are not asked twice.
  void setSelfConfirmingTools(std::set<QString> names) { selfConfirming_ = std::move(names); }
  bool requiresApproval(const QString& toolName) const;
  PendingToolCall createPendingToolCall(const Json& arguments, const QString& toolCallId, const QString& toolName);
  // `decision` runs once: on approve, reject, or clearAllPending (as a rejection).
  void waitForApproval(const QString& id, Decision decision);
  void approveToolCall(const QString& id);
  void rejectToolCall(const QString& id, std::optional<QString> instructions = std::nullopt);
  void approveAndDontAskAgain(const QString& id);
  void clearAllPending();

 private:
  void complete(const QString& id, bool approved, std::optional<QString> instructions);

  std::function<bool()> autoApprove_;
  std::function<void()> enableAutoApprove_;
  std::set<QString> selfConfirming_;
  std::map<QString, Decision> pending_;
};

QString toolDescription(const QString& toolName);

}  // namespace vadavuv::assistant
