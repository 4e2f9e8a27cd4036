#pragma once

#include <memory>

class QWidget;

namespace vadavuv::navigation {
class MainNavigationController;
}
namespace vadavuv::ui::components {
class AssistantLauncher;
}

namespace vadavuv::app {

struct AppServices;

// The navigation's "vadavuv.ai" page: the chat the metrics page's panel shares.
QWidget* buildAssistantPage(AppServices& root);
// The assistant page's chat actions for the phone app bar; none when `page` holds no chat.
QWidget* buildAssistantPageAppBarActions(QWidget* page);

// The palette's "Ask vadavuv.ai": a detail window with a fresh chat that sends the question, or
// the assistant tab on a phone-sized window. Also hands the chats their screens' services (search,
// data info, widget views and destinations) and tells them whether the user is signed in. Null
// without the assistant's chats.
std::shared_ptr<ui::components::AssistantLauncher> makeAssistantChatLauncher(
    AppServices& root, std::weak_ptr<navigation::MainNavigationController> navigation);

}  // namespace vadavuv::app
