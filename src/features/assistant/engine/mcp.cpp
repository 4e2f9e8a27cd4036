#include "features/assistant/engine/mcp.h"

#include "features/assistant/model/agent_records.h"
#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::assistant {

Json ToolExecutionResult::toJson() const {
  Json out{{"tool_name", toolName.toStdString()},
           {"result", makeJsonEncodable(result)},
           {"error", error ? Json(error->toStdString()) : Json(nullptr)},
           {"timestamp", isoText(timestamp).toStdString()},
           {"success", success()}};
  if (metadata) out["metadata"] = makeJsonEncodable(*metadata);
  out["arguments"] = makeJsonEncodable(arguments);
  if (toolCallId) out["tool_call_id"] = toolCallId->toStdString();
  return out;
}

void MCP::registerTool(const QString& name, AgentTool tool) { tools_[name] = std::move(tool); }

std::optional<AgentTool> MCP::getTool(const QString& name) const {
  const auto it = tools_.find(name);
  if (it == tools_.end() || !it->second) return std::nullopt;
  return it->second;
}

ToolExecutionResult MCP::execute(const ToolCall& call, const AgentToolOverrides* overrides) const {
  ToolExecutionResult r;
  r.toolName = call.toolName;
  r.arguments = call.arguments;
  r.toolCallId = call.toolCallId;
  r.timestamp = DateTime::now();
  QString name = call.toolName;
  if (name.startsWith(QLatin1String("mcp."))) name = name.mid(4);
  AgentTool tool;
  if (overrides) {
    if (const auto it = overrides->find(name); it != overrides->end() && it->second) tool = it->second;
  }
  if (!tool) {
    if (auto found = getTool(name)) tool = *found;
  }
  if (!tool) {
    r.error = QStringLiteral("Unknown tool: ") + name;
    return r;
  }
  // Checked before anything walks the arguments (the tools recurse).
  if (!jsonDepthWithin(call.arguments, kDefaultJsonLimits.maxDepth)) {
    r.error = QStringLiteral("Error executing tool ") + name + QStringLiteral(": the arguments are nested too deeply");
    return r;
  }
  Json arguments = call.arguments;
  if (const auto it = arguments.find("arguments"); it != arguments.end() && it->is_object()) arguments = Json(*it);
  try {
    Json answer = tool(arguments);
    if (answer.is_object()) {
      if (const auto it = answer.find("success"); it != answer.end() && *it == false) {
        // Without an "error", the tool's own message (a refusal with the user's feedback) is
        // what the assistant must hear.
        auto e = answer.find("error");
        if (e == answer.end() || e->is_null()) e = answer.find("message");
        r.error = e != answer.end() && !e->is_null()
                      ? (e->is_string() ? QString::fromStdString(e->get<std::string>()) : QString::fromStdString(e->dump()))
                      : QStringLiteral("Tool execution failed");
        if (const auto m = answer.find("metadata"); m != answer.end() && m->is_object()) r.metadata = *m;
        return r;
      }
      if (const auto m = answer.find("metadata"); m != answer.end() && m->is_object()) r.metadata = *m;
      if (const auto d = answer.find("data"); d != answer.end()) {
        r.result = *d;
        return r;
      }
    }
    r.result = std::move(answer);
  } catch (const std::exception& e) {
    r.error = QStringLiteral("Error executing tool ") + name + QStringLiteral(": ") + QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("Assistant tool failed: ") + name, QString::fromUtf8(e.what()));
  }
  return r;
}

}  // namespace vadavuv::assistant
