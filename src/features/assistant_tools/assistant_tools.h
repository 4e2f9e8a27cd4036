#pragma once

#include "features/assistant/engine/mcp.h"
#include "features/assistant_tools/assistant_tool_services.h"
#include "features/assistant_tools/run_code_tool.h"
#include "features/assistant_tools/sqlite_query_tool.h"

#include <memory>

namespace vadavuv::assistant_tools {

// The 25 tool names in the order they are registered.
const QStringList& assistantToolNames();

// Fills the registry with the 25 tools in their fixed order. The tools that read the stores
// read them on a worker and answer later; what they show runs on the user-interface thread.
// get_users_sport_types answers at once: the conversation engine asks it before every turn.
void registerAssistantTools(assistant::MCP& mcp, std::shared_ptr<AssistantToolServices> services,
                            RunCodeLimits runCodeLimits = {});

assistant::AsyncAgentTool vadavuvQueryTool(std::shared_ptr<AssistantToolServices> services);
// The query's arguments read as the tool reads them, without running it.
assistant::AgentToolArgumentCheck vadavuvQueryArgumentCheck();
// Shows the widget on `stream`, in the chat whose turn runs it.
assistant::AgentTool showWidgetTool(std::shared_ptr<AssistantToolServices> services,
                                    std::shared_ptr<assistant::AgentWidgetRenderStream> stream);
assistant::AgentTool createTrainingTemplateTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool listTrainingTemplatesTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool updateTrainingTemplateTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool deleteTrainingTemplateTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool scheduleTrainingSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool getPlannedSessionsTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool listScheduledSessionsTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool updatePlannedSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool deletePlannedSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool getUsersSportTypesTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool getUsersTagsTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool createTagTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool assignTagTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool untagTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool getUsersMetricsTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool getReadinessTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool getTrainingSessionByIdTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool openTrainingSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AsyncAgentTool openSleepSessionTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool openDailyActivityTool(std::shared_ptr<AssistantToolServices> services);
assistant::AgentTool dashboardWidgetTool(std::shared_ptr<AssistantToolServices> services);



// "@@widget[<id>] <compact JSON>" of a specification for an assistant answer.
QString generateMarkdownSyntax(const QString& id, const Json& specification);

// Every key ending in "_samples" removed, at any depth.
void removeSamplePayloadFields(Json& value);

}  // namespace vadavuv::assistant_tools
