#pragma once

#include "features/assistant/agent_chat_session.h"
#include "features/home/assistant/widget_assistant.h"

#include <functional>
#include <memory>

namespace vadavuv::home {

class HomePageController;

inline constexpr const char* kDashboardWidgetToolName = "create_or_update_dashboard_widget";

// A dashboard widget as a chat attachment.
assistant::AgentAttachment widgetAttachment(const VadavuvWidgetSpecV2& spec);

// Stands in for the maker's assistant in the chat: every prompt becomes a call of the widget
// tool, with a new widget made from the prompt's words, or the attached widget changed (same
// id, so the tool updates it).
class CannedDashboardChatEngine : public assistant::AgentEngine {
 public:
  CannedDashboardChatEngine(std::shared_ptr<WidgetAssistant> widgets, std::function<QString()> dashboardName);

  assistant::AgentReply reply(const assistant::AgentConversation& conversation, const QString& text,
                              const std::vector<assistant::AgentAttachment>& attachments) override;
  QString describeToolResult(const assistant::AgentToolCall& call, const Json& result) override;

 private:
  std::shared_ptr<WidgetAssistant> widgets_;
  std::function<QString()> dashboardName_;
};

// The widget tool itself: adds the widget to the named dashboard (the selected one when
// unnamed) or, when the selected dashboard holds its id, replaces it there.
Json runDashboardWidgetTool(HomePageController& controller, const Json& arguments);

}  // namespace vadavuv::home
