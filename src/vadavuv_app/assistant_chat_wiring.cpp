#include "vadavuv_app/assistant_chat_wiring.h"

#include "dependency_injection/service_registry.h"
#include "features/assistant/agent_chat_session.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "data/vadavuv_database.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/search/domain/domain_search.h"
#include "integrations/available_integrations.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/home/dashboard_widget/vadavuv_widget_widget.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "navigation/commands/command_services.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_table.h"
#include "navigation/sign_in_state.h"
#include "navigation/vadavuv_navigator.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_config/vadavuv_config.h"

#include <QDateTime>

#include <mutex>
#include <QUrl>
#include <QVBoxLayout>

namespace vadavuv::app {
namespace {

using navigation::MainNavigationController;

class ChatAssistantLauncher : public ui::components::AssistantLauncher {
 public:
  ChatAssistantLauncher(ServiceRegistry& registry, std::weak_ptr<MainNavigationController> navigation)
      : registry_(registry), navigation_(std::move(navigation)) {}

  void ask(const QString& text) override {
    auto navigation = navigation_.lock();
    // A narrow window has no room for a chat window: the assistant page shows the live chat
    // instead (the phone's tab, or the page itself beside the sidebar), and the text stays behind.
    if (navigation && navigation->isMobileLayout()) {
      navigation->handleScreenChanged(MainNavigationController::pageToTab(navigation::kAssistantPage, navigation->aiFeaturesEnabled()));
      return;
    }
    if (navigation && navigation->isWindowWidthInitialized() && ui::app_layout::isMobileSize(navigation->windowWidth())) {
      navigation->showPage(navigation::kAssistantPage);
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

// A widget the assistant shows: the dashboards' tile content over controllers of its own, so the
// chat never touches a dashboard tile's controller and its controllers go with the view.
class ChatWidgetView : public QWidget {
 public:
  ChatWidgetView(const home::DashboardWidgetServices& services, const ui::VadavuvWidgetSpecV2& spec, QWidget* parent)
      : QWidget(parent), controllers_(std::make_unique<ui::components::WidgetControllerRegistry>()) {
    setObjectName(QStringLiteral("agentChatWidgetView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QString tag = QStringLiteral("chat_embed_") + spec.id + QStringLiteral("_") +
                        QString::number(reinterpret_cast<quintptr>(this), 16);
    tile_ = new home::VadavuvWidgetWidget(services, *controllers_, spec, false, tag, this);
    column->addWidget(tile_);
    setMinimumHeight(220);
  }
  ~ChatWidgetView() override {
    // The tile reads the controllers while it goes.
    delete tile_;
  }

 private:
  std::unique_ptr<ui::components::WidgetControllerRegistry> controllers_;
  QWidget* tile_ = nullptr;
};

}  // namespace

QWidget* buildAssistantPage(ServiceRegistry& registry) {
  assistant::AgentChatAppOptions options;
  options.chatInstanceKey = QStringLiteral("agent_chat_global");
  // Its row of chat actions (history, copy, information, new conversation, options): in the phone
  // app bar on the assistant tab; the sidebar's page shows it itself, else no history is reachable.
  options.showAppBar = true;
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
  assistant::setChatWidgetViewFactory([reg](const Json& map, QWidget* parent) -> QWidget* {
    ui::VadavuvWidgetSpecV2 spec = ui::VadavuvWidgetSpecV2::fromMap(map);
    if (spec.id.isEmpty()) spec.id = QStringLiteral("chat_widget");
    return new ChatWidgetView(home::dashboardWidgetServicesFrom(*reg), spec, parent);
  });
  // The composer's attachment picker and mentions search the stores on a worker; the stores are
  // looked up here, on the interface thread.
  assistant::setChatDomainSearch([reg](const search::SearchOptions& options, const std::optional<QString>& text) -> assistant::ChatDomainSearchTask {
    auto database = reg->tryFind<db::VadavuvDatabase>();
    if (!database) return {};
    search::DomainSearchSources sources;
    sources.dashboards = reg->tryFind<dashboard::AbstractDashboardRepository>();
    sources.templates = reg->tryFind<planning::AbstractTrainingSessionTemplateRepository>();
    sources.plannedSessions = reg->tryFind<planning::AbstractPlannedTrainingSessionRepository>();
    return [database, sources, options, text] { return search::searchDomains(*database, sources, options, text); };
  });
  auto probe = std::make_shared<integrations::CachedIntegrationsProbe>();
  auto probeLock = std::make_shared<std::mutex>();
  assistant::setChatDataInfoSource([reg, probe, probeLock]() -> assistant::ChatDataInfoTask {
    auto database = reg->tryFind<db::VadavuvDatabase>();
    if (!database) return {};
    return [database, probe, probeLock] {
      assistant::ChatDataInfo info;
      {
        const std::lock_guard<std::mutex> lock(*probeLock);
        info.integrations = probe->get(*database);
      }
      for (const auto& row : database->select(QStringLiteral("SELECT DISTINCT type FROM training_sessions WHERE type IS NOT NULL "
                                                             "AND type <> '' ORDER BY type"))) {
        const db::SqlValue type = row.value(u"type");
        if (const auto* text = std::get_if<QString>(&type)) info.sportTypes << *text;
      }
      return info;
    };
  });
  // The maker's page, beside the rest of its website.
  QString web = VadavuvConfig::beta().webBaseUrl;
  while (web.endsWith('/')) web.chop(1);
  assistant::setChatPrivacyPolicy(QUrl(web + QStringLiteral("/privacy-policy")));
  // The chat answers a signed-in user only; everyone else sees the sign-in notice.
  if (auto signIn = registry.tryFind<navigation::SignInState>()) {
    std::weak_ptr<navigation::SignInState> weak = signIn;
    assistant::setChatSignInCheck([weak] {
      auto state = weak.lock();
      return state && state->signedInUser().has_value();
    });
    QObject::connect(signIn.get(), &navigation::SignInState::changed, signIn.get(), [] { assistant::notifyChatSignInChanged(); });
    // Looked up at the press: the sign-in state is replaced once the authentication starts.
    ServiceRegistry* reg = &registry;
    assistant::setChatSignInAction([reg](QWidget* context) {
      if (auto state = reg->tryFind<navigation::SignInState>()) state->showLoginView(context);
    });
  }
  if (!registry.isRegistered<assistant::AgentChatSessionStore>()) return;
  if (registry.isRegistered<ui::components::AssistantLauncher>()) return;
  registry.put<ui::components::AssistantLauncher>(std::make_shared<ChatAssistantLauncher>(registry, std::move(navigation)));
}

QWidget* buildAssistantPageAppBarActions(QWidget* page) {
  auto* chat = qobject_cast<assistant::AgentChatApp*>(page);
  return chat ? chat->createAppBarActions() : nullptr;
}

}  // namespace vadavuv::app
