/*
 * Puts the local HTTP API's start service into the root, built over what the root already holds.
 * Registering only copies shared pointers into a bundle and makes no server. The first
 * startFromSettings call that finds the API enabled and its config accepted turns the bundle into
 * the server's services and starts the server. Registration has to come after the metric query,
 * database and planning stores are made: a pointer that is null at that moment stays null in the
 * bundle.
 */
#include "vadavuv_app/http_api_wiring.h"
#include "features/settings_pages/advanced_settings_controller.h"
#include "vadavuv_app/app_services.h"

#include "core/query_row.h"
#include "core/vadavuv_metric_query.h"
#include "data/vadavuv_database.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "integrations/available_integrations.h"
#include "local_http_api/api_request_log.h"
#include "local_http_api/local_http_api_server.h"
#include "local_http_api/local_http_api_services.h"
#include "app_settings/settings_model/settings_model.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>

#include <map>
#include <set>
#include <stdexcept>

namespace vadavuv::app {

namespace {

// What the API's answers read, found when the API is registered; the query engine is made at the
// server's first start, as building it at start-up would hold up the window.
struct HttpApiObjects {
  // May be unset or return null; apiServices treats both as having no engine.
  std::function<std::shared_ptr<core::VadavuvMetricQuery>()> engine;
  std::shared_ptr<db::VadavuvDatabase> database;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> plannedSessions;
  std::shared_ptr<planning::SaveTrainingSessionTemplateUseCase> saveTemplate;
  std::shared_ptr<planning::SavePlannedTrainingSessionUseCase> savePlannedSession;
  std::shared_ptr<local_http_api::ApiRequestLog> requestLog;
};

// Fills the services from the bundle. The closures hold the engine and the database by shared
// pointer, so both live as long as the services do. Without an engine, query and sportTypes are
// left unset; without a database, integrationsWithData is.
std::shared_ptr<const local_http_api::LocalHttpApiServices> apiServices(const HttpApiObjects& objects) {
  auto s = std::make_shared<local_http_api::LocalHttpApiServices>();
  if (auto engine = objects.engine ? objects.engine() : nullptr) {
    s->query = [engine](const QStringList& names, const DateTimeRange& range, const core::MetricQueryOptions& options) {
      return engine->query(names, range, options);
    };
    s->sportTypes = [engine] {
      core::MetricQueryOptions options;
      options.performDateCombining = false;
      // The range runs from 1970 to one day from now, so a session stamped a little ahead of the
      // clock still counts.
      const auto rows = engine->query({QStringLiteral("training.type"), QStringLiteral("training.integration")},
                                      {QDateTime::fromMSecsSinceEpoch(0), QDateTime::currentDateTime().addDays(1)}, options)
                            .rows;
      // Map and set sort the names and drop duplicates: rows (A, run), (A, ride), (A, run) come
      // out as {"A": ["ride", "run"]}.
      std::map<std::string, std::set<std::string>> byIntegration;
      for (const Json& row : rows) {
        const auto type = row.find("training.type");
        const auto integration = row.find("training.integration");
        // The string tests come before get_ref below, which throws on a value of another type.
        if (type == row.end() || integration == row.end() || !type->is_string() || !integration->is_string()) continue;
        if (type->get_ref<const std::string&>().empty() || integration->get_ref<const std::string&>().empty()) continue;
        byIntegration[integration->get<std::string>()].insert(type->get<std::string>());
      }
      Json out = Json::object();
      for (const auto& [integration, types] : byIntegration) out[integration] = Json(types);
      return out;
    };
  }
  if (auto database = objects.database)
    s->integrationsWithData = [database] { return integrations::getIntegrationsBasedOnDbData(*database); };
  s->templates = objects.templates;
  s->plannedSessions = objects.plannedSessions;
  s->saveTemplate = objects.saveTemplate;
  s->savePlannedSession = objects.savePlannedSession;
  s->requestLog = objects.requestLog;
  return s;
}

class LocalHttpApiStartup : public HttpApiStartup {
 public:
  explicit LocalHttpApiStartup(HttpApiObjects objects) : objects_(std::move(objects)) {}

  // Can be called repeatedly. With the API disabled it only logs and returns; it does not stop a
  // server that is running.
  void startFromSettings(const settings::HttpServerSettings& settings) override {
    if (!settings.enabled) {
      getLogger().info(QStringLiteral("HTTP API server is disabled in settings"));
      return;
    }
    // The server is built once: later calls start the same object, with the config it was made
    // with.
    if (server_) {
      server_->start();
      return;
    }
    local_http_api::LocalHttpApiConfig config;
    config.port = settings.port;
    config.username = settings.username;
    config.password = settings.password;
    config.allowedOrigins = settings.allowedOrigins;
    // Checked before anything is built, so a refused config leaves server_ null and a later call
    // with other settings tries afresh.
    if (const auto reason = local_http_api::LocalHttpApiServer::refusalReason(config)) {
      getLogger().warning(QStringLiteral("HTTP API server not started: ") + *reason);
      return;
    }
    auto server = std::make_unique<local_http_api::LocalHttpApiServer>(config, apiServices(objects_), QCoreApplication::instance());
    // Connected before start(), so a change of state during the start is passed on too.
    QObject::connect(server.get(), &local_http_api::LocalHttpApiServer::runningChanged, this,
                     &HttpApiStartup::runningChanged);
    server->start();
    // The application object owns it; it runs until the process ends.
    server_ = std::shared_ptr<local_http_api::LocalHttpApiServer>(server.release(), [](auto*) {});
  }
  bool isRunning() const override { return server_ && server_->isRunning(); }
  std::shared_ptr<local_http_api::LocalHttpApiServer> server() const override { return server_; }

 private:
  HttpApiObjects objects_;
  // Null until a start has passed the checks. Its deleter does nothing, so the copies server()
  // hands out do not keep the server alive beyond the application object.
  std::shared_ptr<local_http_api::LocalHttpApiServer> server_;
};

}  // namespace

void registerHttpApi(AppServices& root) {
  // Settings › Local HTTP API › Request Log reads it.
  if (!root.localApi.httpApiRequestLog) root.localApi.httpApiRequestLog = std::make_shared<local_http_api::ApiRequestLog>();
  if (!root.localApi.logsSearch) root.localApi.logsSearch = std::make_shared<settings::HttpLogsController>();
  // One the root holds before (a test's) is the one it keeps.
  if (root.localApi.httpApi) return;
  // Copies of the root's pointers as they are now; replacing a member of the root later does not
  // reach the API.
  HttpApiObjects objects;
  // Made before, with the stores.
  objects.engine = [engine = root.engine.metricQuery] { return engine; };
  objects.database = root.database;
  objects.templates = root.planning.templateRepository;
  objects.plannedSessions = root.planning.plannedSessionRepository;
  objects.saveTemplate = root.planning.saveTemplate;
  objects.savePlannedSession = root.planning.savePlannedSession;
  objects.requestLog = root.localApi.httpApiRequestLog;
  root.localApi.httpApi = std::make_shared<LocalHttpApiStartup>(std::move(objects));
}

}  // namespace vadavuv::app
