#include "features/assistant/agent_chat_session.h"

#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::assistant {
namespace {

Json toolArgumentsTooDeepAnswer() {
  const std::string reason =
      "the arguments are nested deeper than " + std::to_string(kDefaultJsonLimits.maxDepth) + " levels";
  return {{"success", false}, {"error", reason}, {"message", "The request was refused: " + reason + "."}};
}

}  // namespace

void McpToolRegistry::registerTool(const QString& name, AgentTool tool) { tools_[name] = std::move(tool); }

std::optional<AgentTool> McpToolRegistry::getTool(const QString& name) const {
  const auto it = tools_.find(name);
  if (it == tools_.end() || !it->second) return std::nullopt;
  return it->second;
}

QString AgentEngine::describeToolResult(const AgentToolCall&, const Json& result) {
  const auto text = [&](const char* key) {
    const auto it = result.find(key);
    return it != result.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
  };
  const bool success = result.value("success", false);
  QString message = text("message");
  if (message.isEmpty()) message = text("error");
  if (message.isEmpty()) message = success ? QStringLiteral("Done.") : QStringLiteral("That did not work.");
  return message;
}

AgentChatSession::AgentChatSession(std::shared_ptr<AgentEngine> engine, std::shared_ptr<const McpToolRegistry> tools)
    : engine_(std::move(engine)), tools_(std::move(tools)) {}

void AgentChatSession::startNewConversation(Json context) {
  conversation_ = AgentConversation{};
  conversation_.context = context.is_object() ? std::move(context) : Json::object();
}

Json AgentChatSession::runTool(const AgentToolCall& call) {
  AgentTool tool;
  if (const auto it = overrides_.find(call.name); it != overrides_.end() && it->second) {
    tool = it->second;
  } else if (tools_) {
    if (auto found = tools_->getTool(call.name)) tool = *found;
  }
  if (!tool) {
    return {{"success", false}, {"error", "Unknown tool"}, {"message", ("The tool " + call.name + " is not available").toStdString()}};
  }
  if (!jsonDepthWithin(call.arguments, kDefaultJsonLimits.maxDepth)) return toolArgumentsTooDeepAnswer();
  try {
    Json result = tool(call.arguments);
    return result.is_object() ? result : Json{{"success", true}, {"result", result}};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Assistant tool failed: ") + call.name, QString::fromUtf8(e.what()));
    return {{"success", false}, {"error", e.what()}, {"message", std::string("The tool failed: ") + e.what()}};
  }
}

bool AgentChatSession::send(const QString& raw, const std::vector<AgentAttachment>& attachments,
                            const std::function<QString(const QString&)>& decorate) {
  const QString text = raw.trimmed();
  if (text.isEmpty()) return false;
  conversation_.messages.push_back({AgentMessage::Role::user, text, attachments, std::nullopt});
  if (!engine_) {
    conversation_.messages.push_back({AgentMessage::Role::assistant, QStringLiteral("The assistant is not available."), {}, std::nullopt});
    return true;
  }
  AgentReply reply;
  try {
    reply = engine_->reply(conversation_, decorate ? decorate(text) : text, attachments);
  } catch (const std::exception& e) {
    conversation_.messages.push_back(
        {AgentMessage::Role::assistant, QStringLiteral("Something went wrong: ") + QString::fromUtf8(e.what()), {}, std::nullopt});
    return true;
  }
  for (const auto& call : reply.toolCalls) {
    // Checked before anything copies or walks the arguments (both recurse).
    if (!jsonDepthWithin(call.arguments, kDefaultJsonLimits.maxDepth)) {
      getLogger().warning(QStringLiteral("Assistant tool call refused, arguments too deeply nested: ") + call.name);
      conversation_.messages.push_back(
          {AgentMessage::Role::assistant, engine_->describeToolResult(call, toolArgumentsTooDeepAnswer()), {}, std::nullopt});
      continue;
    }
    std::optional<Json> widget;
    if (const auto it = call.arguments.find("vadavuv_widget"); it != call.arguments.end() && it->is_object()) widget = *it;
    if (!reply.text.isEmpty() || widget) {
      conversation_.messages.push_back({AgentMessage::Role::assistant, reply.text, {}, widget});
      reply.text.clear();
    }
    const Json result = runTool(call);
    conversation_.messages.push_back({AgentMessage::Role::assistant, engine_->describeToolResult(call, result), {}, std::nullopt});
  }
  if (!reply.text.isEmpty()) conversation_.messages.push_back({AgentMessage::Role::assistant, reply.text, {}, std::nullopt});
  return true;
}

AgentChatSessionStore::AgentChatSessionStore(std::shared_ptr<AgentEngine> engine,
                                             std::shared_ptr<const McpToolRegistry> tools)
    : engine_(std::move(engine)), tools_(std::move(tools)) {}

std::shared_ptr<AgentChatSession> AgentChatSessionStore::session(const QString& key) {
  auto& slot = sessions_[key];
  if (!slot) slot = std::make_shared<AgentChatSession>(engine_, tools_);
  return slot;
}

}  // namespace vadavuv::assistant
