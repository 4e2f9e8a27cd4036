#include "vadavuv_app/assistant_chat_wiring.h"

#include "dependency_injection/service_registry.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "navigation/commands/command_services.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_table.h"
#include "navigation/sign_in_state.h"
#include "navigation/vadavuv_navigator.h"

#include <QDateTime>

namespace vadavuv::app {
namespace {

using navigation::MainNavigationController;

class ChatAssistantLauncher : public ui::components::AssistantLauncher {
 public:
  ChatAssistantLauncher(ServiceRegistry& registry, std::weak_ptr<MainNavigationController> navigation)
      : registry_(registry), navigation_(std::move(navigation)) {}

  void ask(const QString& text) override {
    auto navigation = navigation_.lock();
    if (navigation && navigation->isMobileLayout()) {
      navigation->handleScreenChanged(MainNavigationController::pageToTab(navigation::kAssistantPage, navigation->aiFeaturesEnabled()));
      return;
    }
    assistant::AgentChatAppOptions options;
    // Every question from the palette is a chat of its own.
    options.chatInstanceKey = QStringLiteral("agent_chat_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    options.showAppBar = true;
    options.startNewConversation = true;
    options.initialMessage = text.trimmed();
    options.autoSendInitialMessage = true;
    options.showSuggestionChips = true;
    options.inputAtBottomWhenEmpty = false;
    options.keepSessionOnDispose = true;
    options.widgetMode = QStringLiteral("embed");
    auto* chat = new assistant::AgentChatApp(registry_.tryFind<assistant::AgentChatSessionStore>(), std::move(options));
    chat->setObjectName(QStringLiteral("assistantDetailChat"));
    navigation::VadavuvNavigator::to(chat, QStringLiteral("vadavuv.ai"));
  }

 private:
  ServiceRegistry& registry_;
  std::weak_ptr<MainNavigationController> navigation_;
};

}  // namespace

QWidget* buildAssistantPage(ServiceRegistry& registry) {
  assistant::AgentChatAppOptions options;
  options.chatInstanceKey = QStringLiteral("agent_chat_global");
  options.showAppBar = false;
  options.startNewConversation = false;
  options.autoSendInitialMessage = true;
  options.showSuggestionChips = true;
  options.inputAtBottomWhenEmpty = false;
  options.keepSessionOnDispose = true;
  options.widgetMode = QStringLiteral("embed");
  auto* chat = new assistant::AgentChatApp(registry.tryFind<assistant::AgentChatSessionStore>(), std::move(options));
  chat->setObjectName(QStringLiteral("assistantPageChat"));
  return chat;
}

void registerAssistantChatLauncher(ServiceRegistry& registry, std::weak_ptr<MainNavigationController> navigation) {
  ServiceRegistry* reg = &registry;
  assistant::setChatSignInCheck([reg] {
    auto signIn = reg->tryFind<navigation::SignInState>();
    return signIn && signIn->signedInUser().has_value();
  });
  if (auto signIn = registry.tryFind<navigation::SignInState>()) {
    QObject::connect(signIn.get(), &navigation::SignInState::changed, signIn.get(), [] { assistant::notifyChatSignInChanged(); });
  }
  if (!registry.isRegistered<assistant::AgentChatSessionStore>()) return;
  if (registry.isRegistered<ui::components::AssistantLauncher>()) return;
  registry.put<ui::components::AssistantLauncher>(std::make_shared<ChatAssistantLauncher>(registry, std::move(navigation)));
}

}  // namespace vadavuv::app
