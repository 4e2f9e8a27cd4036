#pragma once

#include "features/assistant/agent_chat_session.h"
#include "features/home/assistant/widget_assistant.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::assistant {
class AgentChatApp;
}
namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::home {

class AiComposerNotifier;
class HomePageController;

// What the side panel needs from outside: the chats, the registry's widget tool, the question
// to the user and a look into every stored dashboard.
struct AiSidePanelServices {
  std::shared_ptr<assistant::AgentChatSessionStore> chats;
  std::function<std::optional<assistant::AgentTool>()> registryWidgetTool;
  std::function<std::optional<WidgetConfirmation>(QWidget* context, bool exists, const VadavuvWidgetSpecV2& spec)> confirm;
  std::function<bool(const QString& widgetId)> widgetExists;
};

// For one chat: the widget tool behind a question to the user.
assistant::AgentToolOverrides createAiSidePanelToolOverrides(QWidget* context, const AiSidePanelServices& services,
                                                             assistant::AgentTool tool);

// The assistant chat at the right of the dashboard: new conversation, split / overlay switch,
// collapse to the bottom; the widget tool asks the user before it changes a dashboard.
class AiSidePanel : public QWidget {
  Q_OBJECT

 public:
  AiSidePanel(std::shared_ptr<HomePageController> controller, AiComposerNotifier* notifier, AiSidePanelServices services,
              std::function<void()> onCollapse, QWidget* parent = nullptr);

  // Attaches the page's pending widget once per id.
  void setupInitialAttachments();
  void setupToolOverrides();
  void startNewConversation();
  void updateMode();

  assistant::AgentChatApp* chat() const { return chat_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<HomePageController> controller_;
  AiComposerNotifier* notifier_;
  AiSidePanelServices services_;
  std::function<void()> onCollapse_;
  assistant::AgentChatApp* chat_ = nullptr;
  ui::VadavuvIconButton* modeToggle_ = nullptr;
  std::optional<QString> lastAttached_;
};

}  // namespace vadavuv::home
