#pragma once

#include "features/assistant/agent_chat_session.h"
#include "features/home/assistant/widget_assistant.h"


namespace vadavuv::home {

class HomePageController;

inline constexpr const char* kDashboardWidgetToolName = "create_or_update_dashboard_widget";

// A dashboard widget as a chat attachment.
assistant::AgentAttachment widgetAttachment(const VadavuvWidgetSpecV2& spec);

// The widget tool itself: adds the widget to the named dashboard (the selected one when
// unnamed) or, when the selected dashboard holds its id, replaces it there.
Json runDashboardWidgetTool(HomePageController& controller, const Json& arguments);

}  // namespace vadavuv::home
