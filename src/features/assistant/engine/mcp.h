#pragma once

#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::assistant {

class AgentWidgetRenderStream;

// A tool takes the arguments the assistant sent and answers with a result map.
using AgentTool = std::function<Json(const Json& arguments)>;
using AgentToolOverrides = std::map<QString, AgentTool>;

// What an asynchronous tool delivers: its value, or the text of the error it raised.
struct ToolReply {
  Json value;
  std::optional<QString> raised;
  static ToolReply of(Json value) { return ToolReply{std::move(value), std::nullopt}; }
  static ToolReply error(QString text) { return ToolReply{Json(), std::move(text)}; }
};
using ToolDone = std::function<void(ToolReply)>;
// A tool that answers later (on the thread that called it): store reads off the user-interface
// thread, assistant code on a worker. It calls `done` exactly once.
using AsyncAgentTool = std::function<void(const Json& arguments, ToolDone done)>;
// What a tool refuses in its arguments alone, before it runs: the text of the error it would
// raise, or none. Asked before a call is put to the user, so that a card never shows arguments
// the tool would read otherwise (or not at all).
using AgentToolArgumentCheck = std::function<std::optional<QString>(const Json& arguments)>;

struct ToolCall {
  QString toolName;
  Json arguments = Json::object();
  std::optional<QString> toolCallId;
  Json toJson() const;
  QString toString() const;
};

struct ToolExecutionResult {
  QString toolName;
  Json result;  // null when none
  std::optional<QString> error;
  DateTime timestamp;
  std::optional<Json> metadata;
  Json arguments = Json::object();
  std::optional<QString> toolCallId;

  bool success() const { return !error.has_value(); }
  Json toJson() const;
};

// The tools the assistant may call, by name, in the order they were registered.
class MCP {
 public:
  MCP();
  void registerTool(const QString& name, AgentTool tool);
  void registerAsyncTool(const QString& name, AsyncAgentTool tool);
  // The function of a tool registered as a plain one (the dashboard's panel wraps it).
  std::optional<AgentTool> getTool(const QString& name) const;
  // For a registered tool; registering the tool again drops it.
  void setArgumentCheck(const QString& name, AgentToolArgumentCheck check);
  // The error the call's arguments alone would end it in (the check's words; `toolResultOf`
  // words it as `execute` would); none when they pass, when the tool has no check, or when an
  // override stands in for the tool.
  std::optional<QString> argumentError(const ToolCall& call, const AgentToolOverrides* overrides = nullptr) const;
  // Registered names, in registration order.
  QStringList toolNames() const;

  // Never throws and always calls `done` once: an unknown tool, a failing or throwing tool all
  // give a result with an error. A plain tool answers before this returns.
  void execute(const ToolCall& call, const AgentToolOverrides* overrides,
               std::function<void(ToolExecutionResult)> done) const;
  // For plain tools: the result at once (an asynchronous tool that has not answered yet gives
  // an error).
  ToolExecutionResult execute(const ToolCall& call, const AgentToolOverrides* overrides = nullptr) const;

  // Where the tools show widgets and the chats listen for them.
  const std::shared_ptr<AgentWidgetRenderStream>& widgetStream() const { return widgetStream_; }

  // Stops every running piece of assistant code at its next check (the chat's cancel).
  void cancelRunningCode() const;
  // Called by cancelRunningCode until removed.
  int addCancelListener(std::function<void()> listener) const;
  void removeCancelListener(int id) const;

 private:
  struct Entry {
    QString name;
    AsyncAgentTool run;
    AgentTool plain;  // set for plain tools
    AgentToolArgumentCheck check;
  };
  const Entry* find(const QString& name) const;
  std::vector<Entry> tools_;
  struct Listeners;
  std::shared_ptr<Listeners> listeners_;
  std::shared_ptr<AgentWidgetRenderStream> widgetStream_;
};

// The reply of a result map that a tool returned, as the registry reads it.
ToolExecutionResult toolResultOf(const ToolCall& call, const ToolReply& reply);

// The arguments a tool reads: the call's own, or the object they wrap under "arguments" alone.
// A call that gives both forms (an "arguments" object beside other keys) is ambiguous and
// refused: its card, its check and its run could read different arguments.
struct EffectiveToolArguments {
  Json arguments;
  std::optional<QString> refusal;
};
EffectiveToolArguments effectiveToolArguments(const Json& arguments);

inline constexpr const char* kUsersSportTypesToolName = "get_users_sport_types";

}  // namespace vadavuv::assistant
