/*
 * Builds the assistant's services and puts them into the root: the tools over the application's
 * stores, the backend requests, the chat history and the session store that ties them together.
 * registerAssistantServices does this once, from the bottom up, as each layer is handed to the
 * next, and assigns root.assistant last. The tools get two sets of services: one for the interface
 * thread and, nested in it, one for workers that makes its own session script source for each
 * call. Settings, access tokens and the dashboards' controller are looked up when needed, not
 * stored at registration. When the application is about to quit, running tool code is cancelled
 * and the chats are flushed.
 */
#include "vadavuv_app/assistant_wiring.h"
#include "vadavuv_app/app_services.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/sleep_wiring.h"

#include "data/vadavuv_database.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant_tools/assistant_tools.h"
#include "core/metric_availability.h"
#include "core/queryable_metrics_provider.h"
#include "data/duckdb/duckdb_service.h"
#include "features/custom_scripting/evaluator/lua_custom_script_evaluator.h"
#include "features/metrics/custom_metrics/evaluator/custom_scripts.h"
#include "core/vadavuv_metric_query.h"
#include "features/activity/screens/details/open_activity_details.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/state/template_editor_updates.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/training/data/queries/session_map_query.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/queries/session_script_source.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "vadavuv_app/training_wiring.h"
#include "features/wellness/readiness/readiness_data_source.h"
#include "navigation/vadavuv_navigator.h"
#include "features/training/screens/details_view/training_session_details_with_query.h"
#include "features/home/assistant/agent_widget_chat_factory.h"
#include "features/home/assistant/dashboard_widget_tool.h"
#include "features/home/controllers/home_controller_slot.h"
#include "features/home/controllers/home_page_controller.h"
#include "http/backend_client.h"
#include "http/http_timers.h"
#include "integrations/available_integrations.h"
#include "navigation/dialog_host.h"
#include "platform/directories.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QApplication>
#include <QDir>

#include <map>
#include <set>

namespace vadavuv::app {
namespace {

// The assistant's pages open like every other detail: a window from 850 px, a pushed page below.
class AppAssistantScreens : public assistant_tools::AssistantScreens {
 public:
  AppAssistantScreens(training::TrainingSessionScreens sessions, sleep::SleepDetailsServices sleep,
                      activity::ActivityDetailsServices activity, std::shared_ptr<navigation::DialogHost> dialogs)
      : sessions_(std::move(sessions)), sleep_(std::move(sleep)), activity_(std::move(activity)), dialogs_(std::move(dialogs)) {}
  void openTrainingSession(const QString& sessionId, const QString& title) override {
    // Checked before the page is built, so with no window nothing is made and the tool gets an
    // exception it can report.
    requireWindow();
    navigation::VadavuvNavigator::to(dialogs_->pageNavigator(), sessions_.buildDetailsWithQuery(sessionId), title);
  }
  void openSleep(const QString& sleepId, const std::optional<QString>& integration, const QString& title) override {
    requireWindow();
    sleep::openSleepDetailsById(sleep_, sleepId, integration, title);
  }
  void openDailyActivity(const QDate& day, const std::optional<QString>& integration, const QString& title) override {
    requireWindow();
    activity::openActivityDetails(activity_, day, integration, title);
  }

 private:
  // Throws only when both are missing: a page navigator to push to, and an active window. Either
  // one is enough to go on.
  void requireWindow() const {
    if (!dialogs_->pageNavigator() && !QApplication::activeWindow())
      throw std::runtime_error("No window is open to show it in");
  }
  training::TrainingSessionScreens sessions_;
  sleep::SleepDetailsServices sleep_;
  activity::ActivityDetailsServices activity_;
  std::shared_ptr<navigation::DialogHost> dialogs_;
};

// Until user scripts are registered, sessions come as they are stored.
class NoSessionScripts : public training::AbstractSessionScriptSource {
 public:
  // An empty list means there is nothing to evaluate; evaluateSingle is there to complete the
  // interface and gives a default result.
  std::vector<training::SessionScript> sessionScripts() override { return {}; }
  training::SessionScriptResult evaluateSingle(const training::SessionScript&, const Json&) override { return {}; }
};

// The ids of the nights stored for one day, in the order the query gives them. A missing database
// is an error, while an integration that is not in the list below is simply a day without nights.
// With no integration named, the query runs without that restriction.
std::vector<QString> sleepIdsOfDay(db::Database* database, const QDate& day, const std::optional<QString>& integration) {
  std::vector<QString> ids;
  if (!database) throw std::runtime_error("The database is not available");
  // Compared exactly, so "Oura" with a capital is unknown and gives an empty list without touching
  // the database.
  static const QStringList known = {QStringLiteral("oura"), QStringLiteral("polar"), QStringLiteral("apple_health"), QStringLiteral("garmin")};
  if (integration && !known.contains(*integration)) return ids;
  // The query takes a date and time, so the day is passed as its local midnight.
  for (const auto& night : sleep::getSleepForDate(*database, QDateTime(day, QTime(0, 0)), integration)) ids.push_back(night.id);
  return ids;
}

// What the tools read, found once: every one is made before the assistant is registered.
struct ToolStores {
  std::shared_ptr<db::VadavuvDatabase> database;
  std::shared_ptr<duck::DuckDBService> analytical;
  // The shared session scripts (the interface thread's), and what a worker makes its own of.
  std::shared_ptr<training::AbstractSessionScriptSource> sessionScripts;
  // The script repository and the evaluator are both needed to make a session script source;
  // workerServices falls back to no scripts when either is missing.
  std::shared_ptr<metrics::AbstractCustomScriptRepository> scriptFiles;
  std::shared_ptr<metrics::CustomScriptEvaluator> evaluator;
  training::TrainingServices training;
};

// Copies the pointers as they are now: a store put into the root later is not seen by tools
// already registered. Members may be null, and the readers below check for it.
ToolStores toolStoresFrom(AppServices& root) {
  ToolStores stores;
  stores.database = root.database;
  stores.analytical = root.analyticalStore;
  stores.sessionScripts = root.customMetrics.sessionScripts;
  stores.scriptFiles = root.customMetrics.readerScripts;
  stores.evaluator = root.customMetrics.evaluator;
  stores.training = training::trainingServicesFrom(root);
  return stores;
}

// The store reads over `stores`; `scripts` gives the session scripts of one call.
void fillStoreReads(assistant_tools::AssistantToolServices& s, const ToolStores& stores,
                    std::function<std::shared_ptr<training::AbstractSessionScriptSource>()> scripts) {
  // Copied out of the stores so that the functions below own their share; the ToolStores object
  // lives only as long as the registration.
  auto database = stores.database;
  // Without a database this throws, so the tool reports an error and not a session that was not
  // found.
  s.sessionMap = [database, training = stores.training, scripts](const QString& id) -> std::optional<Json> {
    if (!database) throw std::runtime_error("The database is not available");
    // All in one expression on purpose: the source that scripts() returns is a temporary and lives
    // until the whole statement ends, so it is still there when the returned reader runs with the
    // id. Split in two, a worker's source would be destroyed before that.
    return training::getTrainingSessionByIdAsMap(*database, training, *scripts())(id);
  };
  // Unlike the map of one session, a missing database gives an empty list here and no error.
  s.sessionsStartingBetween = [database](const DateTime& from, const DateTime& to) {
    return database ? training::sessionIdsStartingBetween(*database, from, to) : std::vector<QString>{};
  };
  s.sleepsOfDay = [database](const QDate& day, const std::optional<QString>& integration) {
    return sleepIdsOfDay(database.get(), day, integration);
  };
  // Cleared first because the services may be a copy that already carries a function, as in
  // workerServices; what was copied must not stay in place when there is no database.
  s.metricAvailability = nullptr;
  if (database) {
    // The probe is made for each call and lives on its stack, so calls share no probe state.
    s.metricAvailability = [database, analytical = stores.analytical](const QStringList& names) {
      core::DatabaseAvailabilityProbe probe(*database, analytical);
      return core::evaluateMetricAvailability(names, probe);
    };
  }
}

// What the tools' workers use: the same stores, none of the interface thread's objects.
std::shared_ptr<const assistant_tools::AssistantToolServices> workerServices(const ToolStores& stores,
                                                                            const assistant_tools::AssistantToolServices& base) {
  // Starts from a copy, so everything the base holds at this moment comes along, and what a worker
  // must not use is then taken out or replaced.
  auto w = std::make_shared<assistant_tools::AssistantToolServices>(base);
  // The worker's set has no worker set of its own, which ends the nesting after one level.
  w->worker = nullptr;
  w->metricsProvider = nullptr;  // an object of the user-interface thread
  w->dashboardWidget = nullptr;
  // The session scripts of one call read on the worker with a source of their own (the shared
  // one keeps the scripts it last listed).
  const bool withScripts = stores.sessionScripts && stores.scriptFiles && stores.evaluator;
  // Replaces the copied store reads, which would reach the shared script source. The files and the
  // evaluator are captured by value, as the function runs long after this one has returned.
  fillStoreReads(*w, stores, [withScripts, files = stores.scriptFiles, evaluator = stores.evaluator]()
                                 -> std::shared_ptr<training::AbstractSessionScriptSource> {
    // A new source for every call, so two workers never share the list of scripts that a source
    // keeps.
    if (withScripts) return std::make_shared<custom_scripting::CustomScriptSessionSource>(files, evaluator);
    return std::make_shared<NoSessionScripts>();
  });
  return w;
}

std::shared_ptr<assistant_tools::AssistantToolServices> assistantToolServices(AppServices* reg) {
  const ToolStores stores = toolStoresFrom(*reg);
  auto s = std::make_shared<assistant_tools::AssistantToolServices>();
  s->database = stores.database;
  s->templates = reg->planning.templateRepository;
  s->plannedSessions = reg->planning.plannedSessionRepository;
  s->metricQuery = reg->engine.metricQuery;
  s->metricsProvider = reg->engine.queryableMetrics;
  s->screens = std::make_shared<AppAssistantScreens>(trainingSessionScreens(*reg), sleepDetailsServicesFrom(*reg),
                                                    activityDetailsServicesFrom(*reg), registerDialogHost(*reg));
  s->readiness = reg->engine.readiness;
  std::shared_ptr<training::AbstractSessionScriptSource> shared = stores.sessionScripts;
  if (!shared) shared = std::make_shared<NoSessionScripts>();
  fillStoreReads(*s, stores, [shared] { return shared; });
  // Must come after fillStoreReads, which sets this to null without a database. The tools then get
  // an empty answer, with no metric listed either way.
  if (!stores.database) s->metricAvailability = [](const QStringList&) { return QHash<QString, bool>{}; };
  if (auto updates = reg->planning.templateEditorUpdates)
    s->templatePreview = [updates](const planning::TrainingSessionTemplate& proposal) { updates->publish(proposal); };
  // The dashboards' controller, made when the tool first needs it.
  s->dashboardWidget = [dashboards = registerHomeControllerSlot(*reg)](const Json& arguments) -> Json {
    // The slot is captured, not the controller, so a failed attempt is not final: the next call
    // asks again. A missing controller is answered as a result with success false, which the
    // assistant can read, and not as an exception.
    auto controller = dashboards->make();
    if (!controller)
      return {{"success", false},
              {"error", "Failed to access dashboard controller: the dashboards are not loaded"},
              {"message", "Unable to access dashboard system. Please ensure the app is initialized."}};
    return home::runDashboardWidgetTool(*controller, arguments);
  };
  // Has to stay the last assignment: the worker's set is copied from this one, so a field set
  // further down would be missing on the workers.
  s->worker = workerServices(stores, *s);
  return s;
}

}  // namespace

// Without a client the options keep their defaults, so there is no base URL and no token.
// Otherwise the functions share ownership of the client and keep it alive as long as the options
// are in use.
assistant::AssistantBackendOptions assistantBackendOptions(const std::shared_ptr<http::BackendClient>& client) {
  assistant::AssistantBackendOptions options;
  if (!client) return options;
  options.baseUrl = client->baseUrl();
  // Asked for at each use and not stored as text, so a token renewed by another request is picked
  // up here too.
  options.accessToken = [client] { return client->accessToken(); };
  // Passes on the token the refused request had used, so the client can tell which one was turned
  // down.
  options.refreshAccessToken = [client](const std::optional<QString>& used) { return client->refreshAfterUnauthorized(used); };
  return options;
}

void registerAssistantServices(AppServices& root) {
  // A second call changes nothing. The test relies on chats being assigned at the very end, when
  // all the parts exist.
  if (root.assistant.chats) return;
  AppServices* reg = &root;

  // The tools are registered before the service is built over the same object.
  auto mcp = std::make_shared<assistant::MCP>();
  assistant_tools::registerAssistantTools(*mcp, assistantToolServices(reg));

  // The assistant's requests carry the session of the backend client's own, renewed with them.
  assistant::AssistantBackendOptions options = assistantBackendOptions(root.backend.client);
  auto settings = root.settings.settingsNotifier;
  // The settings are read at each call, so a changed URL applies without a restart. No settings or
  // no custom URL gives an empty string.
  options.customAssistantUrl = [settings]() -> QString {
    return settings && settings->settings().customLLMUrl ? *settings->settings().customLLMUrl : QString();
  };
  const std::shared_ptr<navigation::DialogHost> dialogs = registerDialogHost(root);
  options.notice = [dialogs](const QString& title, const QString& message) {
    // Looked up when the notice appears, since windows come and go: first the dialog host's
    // parent, then the active window. With neither, the notice is dropped.
    QWidget* context = dialogs->dialogParent();
    if (!context) context = QApplication::activeWindow();
    if (context) ui::showVadavuvErrorSnackbar(context, title, message);
  };
  // The assistant's waits (a rate limit's Retry-After, retries, saves) on a clock handed in
  // before start, when one is (a test's); QTimer otherwise.
  auto timers = root.backend.httpTimers;
  // The same clock goes to the chat services further down, so the waits of requests and of chats
  // advance together.
  options.timers = timers;
  auto backend = std::make_shared<assistant::AssistantBackend>(std::move(options));

  auto probe = std::make_shared<integrations::CachedIntegrationsProbe>();
  // The probe belongs to this function and is used again on every call, so its cached answer
  // lasts. Without a database the list is empty.
  auto service = std::make_shared<assistant::MCPService>(mcp, backend, [database = root.database, probe]() -> QStringList {
    return database ? probe->get(*database) : QStringList();
  });

  auto history = std::make_shared<assistant::ChatHistoryRepository>(QDir(platform::documentsDirectory()).filePath(QStringLiteral("chats")));

  assistant::AgentChatServices services;
  services.mcp = service;
  services.history = history;
  services.timers = timers;
  // Read each time it is asked, so a change in the settings counts from the next tool call;
  // without settings the answer is no.
  services.autoApprove = [settings] { return settings && settings->settings().allowAiToolCallsByDefault; };
  services.enableAutoApprove = [settings] {
    if (!settings) return;
    settings::SettingsChanges changes;
    changes.allowAiToolCallsByDefault = true;
    // Built from the settings as they are at this moment, with a single field changed, so choices
    // made since the registration are kept.
    settings->updateSettings(settings->settings().copyWith(changes));
  };
  services.info = [dialogs](const QString& title, const QString& message) {
    QWidget* context = dialogs->dialogParent();
    if (!context) context = QApplication::activeWindow();
    if (context) ui::showVadavuvInfoSnackbar(context, title, message);
  };
  auto chats = std::make_shared<assistant::AgentChatSessionStore>(std::move(services));
  // A turn's end saved half a second later must not be lost to a quit.
  if (auto* app = QCoreApplication::instance()) {
    // Weak: the tools hold the stores, which close when the root lets them go.
    std::weak_ptr<assistant::AgentChatSessionStore> weak = chats;
    // The connection below lasts as long as the application object, which outlives the root.
    // Strong pointers in it would hold the history and the tools past the release of the root's
    // services.
    std::weak_ptr<assistant::ChatHistoryRepository> weakHistory = history;
    std::weak_ptr<assistant::MCP> weakTools = mcp;
    // The order counts: running code is cancelled first, then the chats are flushed, and the wait
    // for the history comes last so that it covers the writes the flush has started. Waiting first
    // could leave those unfinished. Each part is skipped if it is already gone.
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [weak, weakHistory, weakTools] {
      // Assistant code still running stops at its next check.
      if (auto tools = weakTools.lock()) tools->cancelRunningCode();
      if (auto c = weak.lock()) c->flushAll();
      if (auto h = weakHistory.lock()) h->waitForIdle();
    });
  }
  // From here on the root owns the services, the guard at the top takes effect, and the assistant
  // page and the launcher can find the chats.
  root.assistant = {mcp, service, history, chats, std::make_shared<home::AgentWidgetChatFactory>(chats)};
}

}  // namespace vadavuv::app
