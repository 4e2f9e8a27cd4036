#pragma once

#include "features/assistant/engine/mcp.h"
#include "features/assistant_tools/assistant_tool_services.h"
#include "features/assistant_tools/run_code_tool.h"
#include "features/assistant_tools/sqlite_query_tool.h"

#include <memory>

namespace vadavuv::assistant_tools {

// The 25 tool names in the order they are registered.
const QStringList& assistantToolNames();

// Fills the registry with the 25 tools in their fixed order.
void registerAssistantTools(assistant::MCP& mcp, std::shared_ptr<AssistantToolServices> services,
                            RunCodeLimits runCodeLimits = {});

assistant::AsyncAgentTool vadavuvQueryTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool showWidgetTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool createTrainingTemplateTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool listTrainingTemplatesTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool updateTrainingTemplateTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool deleteTrainingTemplateTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool scheduleTrainingSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool getPlannedSessionsTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool listScheduledSessionsTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool updatePlannedSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool deletePlannedSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool getUsersSportTypesTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool getUsersTagsTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool createTagTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool assignTagTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool untagTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool getUsersMetricsTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool getReadinessTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool getTrainingSessionByIdTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool openTrainingSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool openSleepSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool openDailyActivityTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool dashboardWidgetTool(std::shared_ptr<AssistantToolServices> services);



// "@@widget[<id>] <compact JSON>" of a specification for an assistant answer.
QString generateMarkdownSyntax(const QString& id, const Json& specification);

// Every key ending in "_samples" removed, at any depth.
void removeSamplePayloadFields(Json& value);

}  // namespace vadavuv::assistant_tools
