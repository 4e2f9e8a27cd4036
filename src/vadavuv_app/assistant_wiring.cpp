#include "vadavuv_app/assistant_wiring.h"

#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/home/assistant/agent_widget_chat_factory.h"
#include "features/home/assistant/dashboard_widget_tool.h"
#include "features/home/controllers/home_page_controller.h"
#include "http/backend_client.h"
#include "http/session_token_source.h"
#include "integrations/available_integrations.h"
#include "navigation/page_navigator.h"
#include "platform/directories.h"
#include "settings/settings_provider/settings_notifier.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QApplication>
#include <QDir>

#include <map>
#include <set>

namespace vadavuv::app {
namespace {

// Sport types per integration of the stored sessions, each list sorted.
Json usersSportTypes(db::Database& database) {
  std::map<QString, std::set<QString>> byIntegration;
  const auto rows = database.select(QStringLiteral(
      "SELECT DISTINCT integration, type FROM training_sessions WHERE integration IS NOT NULL AND type IS NOT NULL"));
  for (const auto& row : rows) {
    const auto& values = row.values();
    if (values.size() < 2) continue;
    const auto* integration = std::get_if<QString>(&values[0]);
    const auto* type = std::get_if<QString>(&values[1]);
    if (integration && type) byIntegration[*integration].insert(*type);
  }
  Json out = Json::object();
  for (const auto& [integration, types] : byIntegration) {
    Json list = Json::array();
    for (const auto& t : types) list.push_back(t.toStdString());
    out[integration.toStdString()] = std::move(list);
  }
  return out;
}

}  // namespace

void registerAssistantServices(ServiceRegistry& registry) {
  if (registry.isRegistered<assistant::AgentChatSessionStore>()) return;
  ServiceRegistry* reg = &registry;

  auto mcp = std::make_shared<assistant::MCP>();
  mcp->registerTool(QString::fromLatin1(home::kDashboardWidgetToolName), [reg](const Json& arguments) -> Json {
    auto controller = reg->tryFind<home::HomePageController>();
    if (!controller) return {{"success", false}, {"error", "The dashboards are not loaded"}};
    return home::runDashboardWidgetTool(*controller, arguments);
  });
  mcp->registerTool(QString::fromLatin1(assistant::kUsersSportTypesToolName), [reg](const Json&) -> Json {
    auto database = reg->tryFind<db::VadavuvDatabase>();
    if (!database) return Json::object();
    try {
      return usersSportTypes(*database);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error getting user sport types by integration"), QString::fromUtf8(e.what()));
      throw;
    }
  });

  assistant::AssistantBackendOptions options;
  if (auto client = registry.tryFind<http::BackendClient>()) options.baseUrl = client->baseUrl();
  auto settings = registry.tryFind<settings::SettingsNotifier>();
  options.customAssistantUrl = [settings]() -> QString {
    return settings && settings->settings().customLLMUrl ? *settings->settings().customLLMUrl : QString();
  };
  auto tokens = registry.tryFind<http::SessionTokenSource>();
  options.accessToken = [tokens]() -> std::optional<QString> { return tokens ? tokens->currentAccessToken() : std::nullopt; };
  options.notice = [](const QString& title, const QString& message) {
    QWidget* context = navigation::PageNavigator::current();
    if (!context) context = QApplication::activeWindow();
    if (context) ui::showVadavuvErrorSnackbar(context, title, message);
  };
  auto backend = std::make_shared<assistant::AssistantBackend>(std::move(options));

  auto probe = std::make_shared<integrations::CachedIntegrationsProbe>();
  auto service = std::make_shared<assistant::MCPService>(mcp, backend, [reg, probe]() -> QStringList {
    auto database = reg->tryFind<db::VadavuvDatabase>();
    return database ? probe->get(*database) : QStringList();
  });

  auto history = std::make_shared<assistant::ChatHistoryRepository>(QDir(platform::documentsDirectory()).filePath(QStringLiteral("chats")));

  assistant::AgentChatServices services;
  services.mcp = service;
  services.history = history;
  services.autoApprove = [settings] { return settings && settings->settings().allowAiToolCallsByDefault; };
  services.enableAutoApprove = [settings] {
    if (!settings) return;
    settings::SettingsChanges changes;
    changes.allowAiToolCallsByDefault = true;
    settings->updateSettings(settings->settings().copyWith(changes));
  };
  services.info = [](const QString& title, const QString& message) {
    QWidget* context = navigation::PageNavigator::current();
    if (!context) context = QApplication::activeWindow();
    if (context) ui::showVadavuvInfoSnackbar(context, title, message);
  };
  auto chats = std::make_shared<assistant::AgentChatSessionStore>(std::move(services));
  // A turn's end saved half a second later must not be lost to a quit.
  if (auto* app = QCoreApplication::instance()) {
    std::weak_ptr<assistant::AgentChatSessionStore> weak = chats;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [weak, history] {
      if (auto c = weak.lock()) c->flushAll();
      history->waitForIdle();
    });
  }
  registry.put<assistant::MCP>(mcp);
  registry.put<assistant::MCPService>(service);
  registry.put<assistant::ChatHistoryRepository>(history);
  registry.put<assistant::AgentChatSessionStore>(chats);
  if (!registry.isRegistered<home::WidgetAssistantChatFactory>()) {
    registry.put<home::WidgetAssistantChatFactory>(std::make_shared<home::AgentWidgetChatFactory>(chats));
  }
}

}  // namespace vadavuv::app
