/*
 * Builds the assistant chat that the widget dialogs embed by turning the dialog's options into the
 * chat's own option struct. Each chat made here works on the one conversation store the factory
 * shares. A non-null parent owns the returned widget through Qt.
 */
#include "features/home/assistant/agent_widget_chat_factory.h"

#include "features/assistant/screens/agent_chat_app.h"

namespace vadavuv::home {

QWidget* AgentWidgetChatFactory::createChat(const WidgetAssistantChatOptions& options, QWidget* parent) {
  assistant::AgentChatAppOptions chat;
  chat.chatInstanceKey = options.chatInstanceKey;
  chat.showAppBar = options.showAppBar;
  chat.hintText = options.inputHint;
  chat.startNewConversation = options.startNewConversation;
  chat.context = options.context;
  chat.toolOverrides = options.toolOverrides;
  // The dialog's widget tool only changes the widget it edits; the user applies it there.
  chat.toolOverridesAskUser = true;
  chat.messageDecorator = options.messageDecorator;
  for (const auto& action : options.widgetActions) {
    chat.widgetActions.push_back({action.id, action.tooltip, action.onPressed, action.icon, {}, action.order});
  }
  chat.includeDefaultWidgetActions = options.includeDefaultWidgetActions;
  auto* widget = new assistant::AgentChatApp(chats_, std::move(chat), parent);
  // Without a key the object name stays as the chat's constructor left it.
  if (!options.widgetKey.isEmpty()) widget->setObjectName(options.widgetKey);
  return widget;
}

}  // namespace vadavuv::home
