#pragma once

#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/chat_widget_hooks.h"

#include <functional>

namespace vadavuv::assistant {

// What the chat screens ask of the application besides the engine: made by the wiring and
// carried to every chat by its store (`AgentChatAccess::screens`). An unset one leaves its part
// out: no records found, no data-info chips, a card naming the widget, no destination.
struct AgentChatScreenServices {
  // The attachment picker's and the mentions' search over the user's records.
  ChatDomainSearch domainSearch;
  // The composer's data-info chips.
  std::function<ChatDataInfoTask()> dataInfo;
  // The view of a widget the assistant proposes, and where its default actions lead.
  ChatWidgetViewFactory widgetView;
  ChatWidgetDestinations widgetDestinations;
};

}  // namespace vadavuv::assistant
