#include "vadavuv_app/home_page_wiring.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "core/vadavuv_metric_query.h"
#include "dependency_injection/service_registry.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "features/dashboard/screens/dialogs/dashboard_dialogs.h"
#include "features/home/add_dashboard_dialog_content.h"
#include "features/assistant/agent_chat_session.h"
#include "features/home/assistant/agent_widget_chat_factory.h"
#include "features/home/assistant/dashboard_chat_engine.h"
#include "features/home/assistant/widget_assistant.h"
#include "features/home/widget_add/widget_creation_confirmation_dialog.h"
#include "features/home/dashboard_widget/vadavuv_widget_widget.h"
#include "features/home/export/export_dialogs.h"
#include "features/home/import/import_dashboard_dialog.h"
#include "features/home/widget_add/home_page_add_widget_dialog.h"
#include "features/home/controller/home_page_controller.h"
#include "features/home/home_page.h"
#include "features/home/interim_widget_dialog.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/menu_bar/global_menu_action_coordinator.h"
#include "navigation/page_navigator.h"
#include "navigation/sign_in_state.h"
#include "platform/process_runner.h"
#include "settings/settings_provider/settings_notifier.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"

namespace vadavuv::app {
namespace {

// Ctrl+R on the home page: synchronise, then reload every widget.
class HomeDashboardRefresh : public navigation::DashboardRefreshTarget {
 public:
  explicit HomeDashboardRefresh(ServiceRegistry& registry) : registry_(registry) {}
  bool isLoading() const override {
    auto controller = registry_.tryFind<home::HomePageController>();
    return controller && controller->isLoading();
  }
  void refresh(std::function<void(std::optional<QString>)> done) override {
    auto controller = registry_.tryFind<home::HomePageController>();
    if (!controller) {
      done(std::nullopt);
      return;
    }
    std::weak_ptr<home::HomePageController> weak = controller;
    controller->refreshIntegrations([weak, done](std::optional<QString> error) {
      if (auto c = weak.lock(); c && !error) c->reloadWidgetQueries();
      done(error);
    });
  }

 private:
  ServiceRegistry& registry_;
};

// The dashboard dialogs and the widget editor of the dashboard feature.
void fillDashboardDialogs(home::HomePageDialogs& dialogs, ServiceRegistry& registry,
                          std::shared_ptr<home::HomePageController> controller) {
  std::weak_ptr<home::HomePageController> weak = controller;
  dialogs.addDashboard = [weak](QWidget* context) {
    home::showAddDashboardDialog(context, [weak](const QString& name,
                                                 const std::optional<std::vector<ui::VadavuvWidgetSpecV2>>& widgets,
                                                 dashboard::DashboardLayoutType layout) {
      if (auto c = weak.lock()) c->addDashboard(name, widgets.value_or(home::Widgets{}), layout);
    });
  };
  dialogs.rename = [](QWidget* context, const QString& current, std::function<void(const QString&)> rename) {
    dashboard::DashboardRenameDialog::show(context, current, [rename](const QString& name) {
      if (rename) rename(name);
    });
  };
  dialogs.deleteDashboard = [](QWidget* context, std::function<void()> confirm) {
    dashboard::DashboardDeleteDialog::show(context, std::move(confirm));
  };
  dialogs.importDashboards = [](QWidget* context, std::function<void(const home::NamedWidgetLists&)> import) {
    home::ImportDashboardDialog::show(context, [import](const home::DashboardImport& imported) {
      if (import) import(imported);
    });
  };
  dialogs.exportDashboard = [](QWidget* context, const QString& name, const home::Widgets& widgets) {
    home::ExportDashboardDialog::show(context, name, widgets);
  };
  dialogs.exportWidget = [](QWidget* context, const ui::VadavuvWidgetSpecV2& spec) {
    home::ExportWidgetDialog::show(context, spec);
  };
  ServiceRegistry* reg = &registry;
  dialogs.addEditWidget = [reg](QWidget* context, std::optional<ui::VadavuvWidgetSpecV2> initial,
                                std::optional<qint64> lane, std::optional<qint64> section,
                                std::function<void(const ui::VadavuvWidgetSpecV2&)> save) {
    const auto toInt = [](std::optional<qint64> v) { return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt; };
    if (auto saved = home::AddEditWidgetDialog::showModal(context, *reg, std::move(initial), toInt(lane), toInt(section));
        saved && save) {
      save(*saved);
    }
  };
}

}  // namespace

void registerHomePageServices(ServiceRegistry& registry) {
  if (!registry.isRegistered<home::HomePageController>()) {
    ServiceRegistry* reg = &registry;
    registry.lazyPut<home::HomePageController>([reg] {
      home::HomePageServices services;
      services.repository = reg->tryFind<dashboard::AbstractDashboardRepository>();
      services.syncDashboards = reg->tryFind<dashboard::SyncDashboardsUseCase>();
      services.saveDashboard = reg->tryFind<dashboard::SaveDashboardUseCase>();
      services.updateDashboard = reg->tryFind<dashboard::UpdateDashboardUseCase>();
      services.deleteDashboard = reg->tryFind<dashboard::DeleteDashboardUseCase>();
      services.widgetController = [reg](const QString& id) {
        return reg->tryFind<ui::components::AbstractVadavuvWidgetController>(id);
      };
      services.hoverBus = reg->tryFind<ui::ChartHoverBus>();
      services.windowWidth = []() -> std::optional<double> {
        QWidget* context = navigation::PageNavigator::current();
        if (!context || !context->window()) return std::nullopt;
        return double(context->window()->width());
      };
      auto uuid = reg->tryFind<Uuid>();
      if (!uuid) uuid = std::make_shared<Uuid>();
      services.newId = [uuid] { return uuid->v4(); };
      auto controller = std::make_shared<home::HomePageController>(std::move(services));
      if (auto signIn = reg->tryFind<navigation::SignInState>()) {
        std::weak_ptr<home::HomePageController> weak = controller;
        controller->handleSignInChanged(signIn->signedInUser().has_value());
        QObject::connect(signIn.get(), &navigation::SignInState::changed, controller.get(), [weak, signIn] {
          if (auto c = weak.lock()) c->handleSignInChanged(signIn->signedInUser().has_value());
        });
      }
      return controller;
    });
  }
  if (!registry.isRegistered<assistant::AgentChatSessionStore>()) {
    // The maker's assistant is not reachable from this build: a stand-in answers every prompt
    // with a widget through the real widget tool, so the chats change real dashboards.
    ServiceRegistry* reg = &registry;
    auto tools = std::make_shared<assistant::McpToolRegistry>();
    tools->registerTool(QString::fromLatin1(home::kDashboardWidgetToolName), [reg](const Json& arguments) -> Json {
      auto controller = reg->tryFind<home::HomePageController>();
      if (!controller) return {{"success", false}, {"error", "No dashboards"}, {"message", "The dashboards are not loaded"}};
      return home::runDashboardWidgetTool(*controller, arguments);
    });
    auto uuid = registry.tryFind<Uuid>();
    if (!uuid) uuid = std::make_shared<Uuid>();
    auto engine = std::make_shared<home::CannedDashboardChatEngine>(
        std::make_shared<home::CannedWidgetAssistant>([uuid] { return uuid->v4(); }), [reg] {
          auto controller = reg->tryFind<home::HomePageController>();
          return controller ? controller->selectedDashboardName() : QString();
        });
    auto chats = std::make_shared<assistant::AgentChatSessionStore>(engine, tools);
    registry.put<assistant::McpToolRegistry>(tools);
    registry.put<assistant::AgentChatSessionStore>(chats);
    if (!registry.isRegistered<home::WidgetAssistantChatFactory>()) {
      registry.put<home::WidgetAssistantChatFactory>(std::make_shared<home::AgentWidgetChatFactory>(chats));
    }
  }
  if (!registry.isRegistered<navigation::DashboardRefreshTarget>()) {
    registry.put<navigation::DashboardRefreshTarget>(std::make_shared<HomeDashboardRefresh>(registry));
  }
}

QWidget* buildHomePage(ServiceRegistry& registry) {
  registerHomePageServices(registry);
  home::HomePageEnvironment env;
  env.controller = registry.find<home::HomePageController>();
  auto settings = registry.tryFind<settings::SettingsNotifier>();
  env.dialogs.applicationDirectory = [settings]() -> std::optional<QString> {
    return settings ? settings->appDirectory() : std::nullopt;
  };
  env.dialogs.processRunner = std::make_shared<platform::QtProcessRunner>();
  env.dialogs.importTrainingFile = [] {
    if (auto coordinator = navigation::GlobalMenuActionCoordinator::to()) coordinator->importTrainingFile();
  };
  // The maker's assistant is not reachable from this build; its stand-in answers with canned
  // widgets so the creator and the copy composer place real widgets.
  auto uuid = registry.tryFind<Uuid>();
  if (!uuid) uuid = std::make_shared<Uuid>();
  env.assistant = std::make_shared<home::CannedWidgetAssistant>([uuid] { return uuid->v4(); });
  home::fillPlainWidgetDialog(env.dialogs, [uuid] { return uuid->v4(); });
  {
    ServiceRegistry* reg = &registry;
    home::AiSidePanelServices side;
    side.chats = registry.tryFind<assistant::AgentChatSessionStore>();
    auto tools = registry.tryFind<assistant::McpToolRegistry>();
    side.registryWidgetTool = [tools]() -> std::optional<assistant::AgentTool> {
      return tools ? tools->getTool(QString::fromLatin1(home::kDashboardWidgetToolName)) : std::nullopt;
    };
    side.confirm = [reg](QWidget* context, bool exists,
                         const ui::VadavuvWidgetSpecV2& spec) -> std::optional<home::WidgetConfirmation> {
      const auto answer = home::WidgetCreationConfirmationDialog::show(context, *reg, exists, spec);
      return home::WidgetConfirmation{answer.confirmed, answer.feedback};
    };
    side.widgetExists = [reg](const QString& widgetId) {
      auto repository = reg->tryFind<dashboard::AbstractDashboardRepository>();
      if (!repository) return false;
      for (const auto& dashboard : repository->loadDashboards()) {
        for (const auto& widget : dashboard.widgets) {
          if (widget.id == widgetId) return true;
        }
      }
      return false;
    };
    if (side.chats) env.sidePanel = std::move(side);
  }
  env.dialogs.showTags = [&registry](QWidget*) {
    if (auto navigation = registry.tryFind<navigation::MainNavigationController>()) {
      navigation->handleScreenChanged(navigation::kTagsPage);
    }
  };
  auto bus = registry.tryFind<ui::ChartHoverBus>();
  fillDashboardDialogs(env.dialogs, registry, env.controller);
  ServiceRegistry* reg = &registry;
  env.tileContent = [reg](const ui::VadavuvWidgetSpecV2& spec, bool fullScreen, QWidget* parent) -> QWidget* {
    return new home::VadavuvWidgetWidget(*reg, spec, fullScreen, std::nullopt, parent);
  };
  return new home::HomePage(std::move(env));
}

}  // namespace vadavuv::app
