#pragma once

#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace vadavuv::assistant {

// A tool takes the arguments the assistant sent and answers with a result map.
using AgentTool = std::function<Json(const Json& arguments)>;
using AgentToolOverrides = std::map<QString, AgentTool>;

struct ToolCall {
  QString toolName;
  Json arguments = Json::object();
  std::optional<QString> toolCallId;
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

// The tools the assistant may call, by name. Further tools register here as they come.
class MCP {
 public:
  void registerTool(const QString& name, AgentTool tool);
  std::optional<AgentTool> getTool(const QString& name) const;
  // Never throws: an unknown tool, a failing or throwing tool all give a result with an error.
  ToolExecutionResult execute(const ToolCall& call, const AgentToolOverrides* overrides = nullptr) const;

 private:
  std::map<QString, AgentTool> tools_;
};

inline constexpr const char* kUsersSportTypesToolName = "get_users_sport_types";

}  // namespace vadavuv::assistant
