/*
 * Connects the assistant's chats to the rest of the application: the pages and windows they appear
 * in, and the stores, dashboards and metrics explorer they work with. makeAssistantChatLauncher
 * fills the access object of the shared chat store with screen services, the privacy page and
 * sign-in callbacks, then returns a launcher over the same store. The page built by
 * buildAssistantPage uses that store too, so root.assistant.chats has to be set before either is
 * called. Most of the work sits in callbacks that run long after the wiring; they keep the root as
 * a plain pointer, so the root must outlive them, and hold the navigation and the sign-in weakly.
 */
#include "vadavuv_app/assistant_chat_wiring.h"
#include "vadavuv_app/app_services.h"
#include "authentication/auth_sign_in_state.h"
#include "navigation/dialog_host.h"
#include "vadavuv_app/registered_services.h"

#include "common_components/controller_utils/widget_controller_registry.h"
#include "data/vadavuv_database.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_chat_services.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/home/controllers/home_controller_slot.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/home/dashboard_widget/vadavuv_widget_widget.h"
#include "features/metrics/screens/add_widget_to_dashboard_content.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/search/domain/domain_search.h"
#include "features/training/data/queries/session_queries.h"
#include "integrations/available_integrations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/notice_texts.h"
#include "navigation/commands/command_services.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_table.h"
#include "navigation/sign_in_state.h"
#include "navigation/vadavuv_navigator.h"
#include "vadavuv_app/dashboard_wiring.h"
#include "vadavuv_config/vadavuv_config.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_model_mapper.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QDateTime>
#include <QPointer>
#include <QUuid>

#include <mutex>
#include <QUrl>
#include <QVBoxLayout>

namespace vadavuv::app {
namespace {

using navigation::MainNavigationController;

// Turns a palette question into a chat window, or into a switch to the assistant page when the
// window is narrow. It shares the chat store and dialog host but holds the navigation weakly; once
// the navigation is gone, both narrow-window checks are skipped and a chat window is opened.
class ChatAssistantLauncher : public ui::components::AssistantLauncher {
 public:
  ChatAssistantLauncher(std::shared_ptr<assistant::AgentChatSessionStore> chats,
                        std::shared_ptr<navigation::DialogHost> dialogs, std::weak_ptr<MainNavigationController> navigation)
      : chats_(std::move(chats)), dialogs_(std::move(dialogs)), navigation_(std::move(navigation)) {}

  void ask(const QString& text) override {
    auto navigation = navigation_.lock();
    // A narrow window has no room for a chat window: the assistant page shows the live chat
    // instead (the phone's tab, or the page itself beside the sidebar), and the text stays behind.
    if (navigation && navigation->isMobileLayout()) {
      // The mobile layout switches by tab, not by page, and the tab for a page depends on whether
      // the AI features are on, so the flag is read at the moment of the switch.
      navigation->handleScreenChanged(MainNavigationController::pageToTab(navigation::kAssistantPage, navigation->aiFeaturesEnabled()));
      return;
    }
    // The width counts only once it has been initialized; before that a question opens a chat
    // window, whatever value the width holds.
    if (navigation && navigation->isWindowWidthInitialized() && ui::app_layout::isMobileSize(navigation->windowWidth())) {
      navigation->showPage(navigation::kAssistantPage);
      return;
    }
    assistant::AgentChatAppOptions options;
    // Every question from the palette is a chat of its own.
    options.chatInstanceKey = QStringLiteral("agent_chat_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    options.showAppBar = true;
    // Together with the fresh key above, this keeps the question out of the conversation on the
    // assistant page, which uses a fixed key and sets this to false.
    options.startNewConversation = true;
    options.initialMessage = text.trimmed();
    options.autoSendInitialMessage = true;
    options.showSuggestionChips = true;
    options.inputAtBottomWhenEmpty = false;
    // The session is to stay in the store when the window's widget goes, so closing the window
    // does not by itself end the chat.
    options.keepSessionOnDispose = true;
    options.widgetMode = QStringLiteral("embed");
    auto* chat = new assistant::AgentChatApp(chats_, std::move(options));
    chat->setObjectName(QStringLiteral("assistantDetailChat"));
    navigation::VadavuvNavigator::to(dialogs_->pageNavigator(), chat, QStringLiteral("vadavuv.ai"));
  }

 private:
  std::shared_ptr<assistant::AgentChatSessionStore> chats_;
  std::shared_ptr<navigation::DialogHost> dialogs_;
  // Weak, so that the launcher does not keep the navigation alive; ask() locks it for the length
  // of one call.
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
    // The widget's address, in hexadecimal, makes the tag differ between two live views of the
    // same spec. A spec with the id abc in a view at address 0x5f10 gets chat_embed_abc_5f10.
    const QString tag = QStringLiteral("chat_embed_") + spec.id + QStringLiteral("_") +
                        QString::number(reinterpret_cast<quintptr>(this), 16);
    // The tile gets the registry by reference, so controllers_ has to exist before this line (the
    // initializer list makes it) and has to outlast the tile.
    tile_ = new home::VadavuvWidgetWidget(services, *controllers_, spec, false, tag, this);
    column->addWidget(tile_);
    setMinimumHeight(220);
  }
  // Without this delete the order would be wrong: members are destroyed right after the
  // destructor's body, while child widgets go later, in QWidget's own destructor. The registry
  // would then be gone before the tile. Deleting the tile here also takes it out of the parent's
  // child list, so it is not deleted twice.
  ~ChatWidgetView() override {
    // The tile reads the controllers while it goes.
    delete tile_;
  }

 private:
  std::unique_ptr<ui::components::WidgetControllerRegistry> controllers_;
  QWidget* tile_ = nullptr;
};

// Where a chat's widget goes: a dashboard of the home page, or a new last graph of the metrics
// explorer, which then shows.
assistant::ChatWidgetDestinations chatWidgetDestinations(AppServices* reg, std::weak_ptr<MainNavigationController> navigation) {
  assistant::ChatWidgetDestinations destinations;
  // The slot is registered when the destinations are built, but the home controller is asked for
  // only when a widget is added. An exception thrown before the dialog opens goes to the caller;
  // after that, errors are caught in the dialog's callback and shown as a snackbar.
  destinations.addToDashboard = [slot = registerHomeControllerSlot(*reg)](const Json& widget, QWidget* from) {
    auto home = slot->make();
    if (!home) throw std::runtime_error("the home page is not available");
    QStringList names;
    for (const auto& name : home->dashboards().names()) names << name;
    // The dialog can stay open for a long time, so its callback holds the controller weakly and
    // checks again when the user has chosen a dashboard.
    std::weak_ptr<home::HomePageController> weak = home;
    // The window is remembered, not the widget that asked, as that may be gone when the dialog
    // answers. QPointer turns null if the window itself is destroyed, and then no snackbar is
    // shown.
    QPointer<QWidget> window = from->window();
    metrics::showAddWidgetToDashboardDialog(from, widget, names, [weak, window](const Json& w, const QString& name) {
      try {
        auto controller = weak.lock();
        if (!controller) throw std::runtime_error("the home page is not available");
        controller->widgetEdits().addWidgetToDashboardFromJson(w, name);
        if (window) ui::showVadavuvSuccessSnackbar(window, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::NoticeText::noticeWidgetAddedToDashboard));
      } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        getLogger().error(QStringLiteral("Error adding widget to dashboard: ") + error);
        if (window) ui::showVadavuvErrorSnackbar(window, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::NoticeText::failureAddWidgetToDashboard).arg(error));
      }
    });
  };
  destinations.openInExplorer = [reg, navigation](const Json& widget, QWidget* from) {
    // The lookup is made only on an object, and the tests below run in an order that reads the
    // iterator only when it points at a value. A version of 2 or 2.0 passes; the string "2", a
    // missing version or an array is refused.
    const auto version = widget.is_object() ? widget.find("version") : widget.end();
    if (!widget.is_object() || version == widget.end() || !version->is_number() || version->get<double>() != 2) {
      throw std::runtime_error("Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2.");
    }
    const ui::VadavuvWidgetSpecV2 spec = ui::VadavuvWidgetSpecV2::fromMap(widget);
    // Only a chart over an analytics query can become a graph of the explorer. This is checked
    // before the page changes, so a refused widget leaves the user where they were.
    if (!spec.presentation.as<ui::ChartPresentation>() || !spec.data.analyticsQuery()) {
      throw std::runtime_error("Widget does not contain a valid graph configuration");
    }
    auto nav = navigation.lock();
    if (!nav) throw std::runtime_error("the navigation is not available");
    // Taken before the page changes, so nothing below has to touch the asking widget again.
    QPointer<QWidget> window = from->window();
    // The explorer's controller comes with its page.
    nav->showPage(navigation::kMetricsExplorerPage);
    // Has to be read after showPage: read earlier, it could still be null on the first visit.
    auto explorer = reg->shell.metricsExplorer;
    if (!explorer) throw std::runtime_error("the metrics explorer is not available");
    ui::GraphConfiguration graph = ui::graphConfigurationFromSpec(spec);
    // Starting at -1 gives the first graph position 0. With graphs at positions 0, 1 and 4 the
    // maximum is 4 and the new one gets 5, so gaps are not filled and no existing graph has to
    // move.
    qint64 position = -1;
    for (const auto& existing : explorer->graphs()) position = std::max(position, existing.position);
    // A new id for each opening, so showing the same widget twice gives two graphs and does not
    // replace the first.
    graph.id = QStringLiteral("graph_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    graph.position = position + 1;
    // The widget's own filters and time range serve as fallbacks: what the graph already carries
    // after the conversion wins.
    if (graph.filters.empty()) graph.filters = spec.filters;
    if (!graph.timeRange) graph.timeRange = spec.timeRange;
    explorer->onChangeGraphChanged(graph);
    getLogger().info(QStringLiteral("Opened graph widget in Metrics Explorer"));
    if (window) ui::showVadavuvSuccessSnackbar(window, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::NoticeText::noticeGraphOpenedInMetrics));
  };
  return destinations;
}

// What the chat screens search, show and send widgets to.
assistant::AgentChatScreenServices chatScreenServices(AppServices* reg, std::weak_ptr<MainNavigationController> navigation) {
  assistant::AgentChatScreenServices services;
  // The tiles' services when a widget is shown, so building the chat does not build the query engine.
  services.widgetView = [reg](const Json& map, QWidget* parent) -> QWidget* {
    ui::VadavuvWidgetSpecV2 spec = ui::VadavuvWidgetSpecV2::fromMap(map);
    // A spec without an id still needs one for the tile. Several may share this fallback, since
    // ChatWidgetView adds its own address to the tag.
    if (spec.id.isEmpty()) spec.id = QStringLiteral("chat_widget");
    return new ChatWidgetView(dashboardWidgetServicesFrom(*reg), spec, parent);
  };
  services.widgetDestinations = chatWidgetDestinations(reg, std::move(navigation));
  // The composer's attachment picker and mentions search the stores on a worker.
  auto database = reg->database;
  search::DomainSearchSources sources;
  sources.dashboards = reg->dashboardRepository;
  sources.templates = reg->planning.templateRepository;
  sources.plannedSessions = reg->planning.plannedSessionRepository;
  // Works in two steps: the call itself only checks the database and packs the task, and the
  // search runs when the task is called. Without a database the returned task is empty, so the
  // caller has to test it before calling.
  services.domainSearch = [database, sources](const search::SearchOptions& options,
                                              const std::optional<QString>& text) -> assistant::ChatDomainSearchTask {
    if (!database) return {};
    // Options and text arrive as references and are copied here, because the task can run after
    // the call that made it has returned. The copied database pointer keeps the store open until
    // the task is done.
    return [database, sources, options, text] { return search::searchDomains(*database, sources, options, text); };
  };
  // One probe for all calls of dataInfo, so what it caches serves the later ones too. The lambdas
  // share ownership, as tasks may outlast the services object.
  auto probe = std::make_shared<integrations::CachedIntegrationsProbe>();
  auto probeLock = std::make_shared<std::mutex>();
  services.dataInfo = [database, probe, probeLock]() -> assistant::ChatDataInfoTask {
    if (!database) return {};
    return [database, probe, probeLock] {
      assistant::ChatDataInfo info;
      {
        // Tasks can run on several workers at once and share the one probe. The lock covers just
        // the probe; the inner block releases it before the sport types are read, so that query
        // does not hold up other tasks.
        const std::lock_guard<std::mutex> lock(*probeLock);
        info.integrations = probe->get(*database);
      }
      info.sportTypes = training::storedSportTypes(*database);
      return info;
    };
  };
  return services;
}

}  // namespace

QWidget* buildAssistantPage(AppServices& root) {
  assistant::AgentChatAppOptions options;
  // A fixed key, unlike the launcher's time-based ones: each page built with it asks for the same
  // chat.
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
  auto* chat = new assistant::AgentChatApp(root.assistant.chats, std::move(options));
  chat->setObjectName(QStringLiteral("assistantPageChat"));
  return chat;
}

std::shared_ptr<ui::components::AssistantLauncher> makeAssistantChatLauncher(AppServices& root,
                                                                            std::weak_ptr<MainNavigationController> navigation) {
  // The chats' access, handed in with their store: the screens' services, the maker's privacy
  // page, beside the rest of its website, and the sign-in (the chat answers a signed-in user
  // only; everyone else sees the sign-in notice).
  if (auto chats = root.assistant.chats) {
    // The services keep the address of the root, not a copy, and look up its members when a widget
    // is shown or sent.
    chats->access().screens = std::make_shared<const assistant::AgentChatScreenServices>(chatScreenServices(&root, navigation));
    // All trailing slashes are removed, so the path added below is joined with exactly one, even
    // when the base ends in two.
    QString web = VadavuvConfig::beta().webBaseUrl;
    while (web.endsWith('/')) web.chop(1);
    chats->access().privacyPolicy = QUrl(web + QStringLiteral("/privacy-policy"));
    if (std::shared_ptr<navigation::SignInState> signIn = root.backend.signIn) {
      // The callbacks hold the sign-in weakly, so the chat store does not keep it alive. Once it
      // is gone, signedIn answers false and showSignIn does nothing.
      std::weak_ptr<navigation::SignInState> weak = signIn;
      chats->access().signedIn = [weak] {
        auto state = weak.lock();
        return state && state->signedInUser().has_value();
      };
      // The sign-in is both sender and context, so the connection ends with it and needs no
      // disconnecting.
      QObject::connect(signIn.get(), &navigation::SignInState::changed, signIn.get(), [] { assistant::notifyChatSignInChanged(); });
      chats->access().showSignIn = [weak](QWidget* context) {
        if (auto state = weak.lock()) state->showLoginView(context);
      };
    }
  }
  // Without chats the block above was skipped as well, and the caller gets null in place of a
  // launcher that could not open anything.
  auto chats = root.assistant.chats;
  if (!chats) return nullptr;
  return std::make_shared<ChatAssistantLauncher>(std::move(chats), registerDialogHost(root), std::move(navigation));
}

// The cast gives null for a null page as well as for a page of another type, so the caller may
// pass whichever page is showing.
QWidget* buildAssistantPageAppBarActions(QWidget* page) {
  auto* chat = qobject_cast<assistant::AgentChatApp*>(page);
  return chat ? chat->createAppBarActions() : nullptr;
}

}  // namespace vadavuv::app
