#pragma once

#include "features/home/widget_add/widget_assistant_chat.h"

#include <memory>

namespace vadavuv::assistant {
class AgentChatSessionStore;
}

namespace vadavuv::home {

// The dialogs' embedded assistant: the chat over the application's conversations.
class AgentWidgetChatFactory : public WidgetAssistantChatFactory {
 public:
  explicit AgentWidgetChatFactory(std::shared_ptr<assistant::AgentChatSessionStore> chats) : chats_(std::move(chats)) {}
  QWidget* createChat(const WidgetAssistantChatOptions& options, QWidget* parent) override;

 private:
  std::shared_ptr<assistant::AgentChatSessionStore> chats_;
};

}  // namespace vadavuv::home
