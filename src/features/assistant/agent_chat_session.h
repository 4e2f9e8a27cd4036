#pragma once

#include "utils/json.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::assistant {

// Context handed along with a prompt (a dashboard widget, say); the id tells duplicates apart.
struct AgentAttachment {
  QString id;
  QString type;
  QString title;
  Json metadata = Json::object();
};

// A tool takes the arguments the assistant sent and answers with a result map.
using AgentTool = std::function<Json(const Json& arguments)>;
using AgentToolOverrides = std::map<QString, AgentTool>;

// The tools the assistant may call, by name.
class McpToolRegistry {
 public:
  void registerTool(const QString& name, AgentTool tool);
  std::optional<AgentTool> getTool(const QString& name) const;

 private:
  std::map<QString, AgentTool> tools_;
};

struct AgentToolCall {
  QString name;
  Json arguments = Json::object();
};

struct AgentMessage {
  enum class Role { user, assistant };
  Role role = Role::user;
  QString text;
  std::vector<AgentAttachment> attachments;
  // A widget document the message shows (the assistant's proposal).
  std::optional<Json> widget;
};

struct AgentConversation {
  Json context = Json::object();
  std::vector<AgentMessage> messages;
};

struct AgentReply {
  QString text;
  std::vector<AgentToolCall> toolCalls;
};

// Answers a prompt; the assistant's backend, or a stand-in for it.
class AgentEngine {
 public:
  virtual ~AgentEngine() = default;
  virtual AgentReply reply(const AgentConversation& conversation, const QString& text,
                           const std::vector<AgentAttachment>& attachments) = 0;
  // What the assistant says once a tool has answered.
  virtual QString describeToolResult(const AgentToolCall& call, const Json& result);
};

// One chat's conversation: the user's turns go to the engine, and the tool calls of its answer
// run through this chat's overrides first, then the registry. A tool that throws answers with a
// failure map; nothing escapes to the caller.
class AgentChatSession {
 public:
  AgentChatSession(std::shared_ptr<AgentEngine> engine, std::shared_ptr<const McpToolRegistry> tools);

  const AgentConversation& conversation() const { return conversation_; }
  void startNewConversation(Json context);
  void setToolOverrides(AgentToolOverrides overrides) { overrides_ = std::move(overrides); }
  const AgentToolOverrides& toolOverrides() const { return overrides_; }
  // Runs one turn; false (and nothing recorded) for a blank text.
  bool send(const QString& text, const std::vector<AgentAttachment>& attachments,
            const std::function<QString(const QString&)>& decorate = {});

 private:
  Json runTool(const AgentToolCall& call);

  std::shared_ptr<AgentEngine> engine_;
  std::shared_ptr<const McpToolRegistry> tools_;
  AgentToolOverrides overrides_;
  AgentConversation conversation_;
};

// One session per chat-instance key, so a chat survives its view being rebuilt.
class AgentChatSessionStore {
 public:
  AgentChatSessionStore(std::shared_ptr<AgentEngine> engine, std::shared_ptr<const McpToolRegistry> tools);
  std::shared_ptr<AgentChatSession> session(const QString& key);

 private:
  std::shared_ptr<AgentEngine> engine_;
  std::shared_ptr<const McpToolRegistry> tools_;
  std::map<QString, std::shared_ptr<AgentChatSession>> sessions_;
};

}  // namespace vadavuv::assistant
