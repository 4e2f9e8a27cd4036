#include "vadavuv_app/http_api_wiring.h"

#include "core/query_row.h"
#include "core/vadavuv_metric_query.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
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

std::shared_ptr<const local_http_api::LocalHttpApiServices> apiServices(ServiceRegistry& registry) {
  auto s = std::make_shared<local_http_api::LocalHttpApiServices>();
  auto engine = registry.tryFind<core::VadavuvMetricQuery>();
  if (engine) {
    s->query = [engine](const QStringList& names, const DateTimeRange& range, const core::MetricQueryOptions& options) {
      return engine->query(names, range, options);
    };
    s->sportTypes = [engine] {
      core::MetricQueryOptions options;
      options.performDateCombining = false;
      const auto rows = engine->query({QStringLiteral("training.type"), QStringLiteral("training.integration")},
                                      {QDateTime::fromMSecsSinceEpoch(0), QDateTime::currentDateTime().addDays(1)}, options)
                            .rows;
      std::map<std::string, std::set<std::string>> byIntegration;
      for (const Json& row : rows) {
        const auto type = row.find("training.type");
        const auto integration = row.find("training.integration");
        if (type == row.end() || integration == row.end() || !type->is_string() || !integration->is_string()) continue;
        if (type->get_ref<const std::string&>().empty() || integration->get_ref<const std::string&>().empty()) continue;
        byIntegration[integration->get<std::string>()].insert(type->get<std::string>());
      }
      Json out = Json::object();
      for (const auto& [integration, types] : byIntegration) out[integration] = Json(types);
      return out;
    };
  }
  if (auto database = registry.tryFind<db::VadavuvDatabase>())
    s->integrationsWithData = [database] { return integrations::getIntegrationsBasedOnDbData(*database); };
  s->templates = registry.tryFind<planning::AbstractTrainingSessionTemplateRepository>();
  s->plannedSessions = registry.tryFind<planning::AbstractPlannedTrainingSessionRepository>();
  s->saveTemplate = registry.tryFind<planning::SaveTrainingSessionTemplateUseCase>();
  s->savePlannedSession = registry.tryFind<planning::SavePlannedTrainingSessionUseCase>();
  s->requestLog = registry.tryFind<local_http_api::ApiRequestLog>();
  return s;
}

class LocalHttpApiStartup : public HttpApiStartup {
 public:
  explicit LocalHttpApiStartup(ServiceRegistry& registry) : registry_(registry) {}

  void startFromSettings(const settings::HttpServerSettings& settings) override {
    if (!settings.enabled) {
      getLogger().info(QStringLiteral("HTTP API server is disabled in settings"));
      return;
    }
    if (server_) {
      server_->start();
      return;
    }
    local_http_api::LocalHttpApiConfig config;
    config.port = settings.port;
    config.username = settings.username;
    config.password = settings.password;
    config.allowedOrigins = settings.allowedOrigins;
    if (const auto reason = local_http_api::LocalHttpApiServer::refusalReason(config)) {
      getLogger().warning(QStringLiteral("HTTP API server not started: ") + *reason);
      return;
    }
    auto server = std::make_unique<local_http_api::LocalHttpApiServer>(config, apiServices(registry_), QCoreApplication::instance());
    QObject::connect(server.get(), &local_http_api::LocalHttpApiServer::runningChanged, this,
                     &HttpApiStartup::runningChanged);
    server->start();
    server_ = server.release();  // the application object owns it; it runs until the process ends
    registry_.put(std::shared_ptr<local_http_api::LocalHttpApiServer>(server_, [](auto*) {}));
  }
  bool isRunning() const override { return server_ && server_->isRunning(); }

 private:
  ServiceRegistry& registry_;
  local_http_api::LocalHttpApiServer* server_ = nullptr;
};

}  // namespace

void registerHttpApi(ServiceRegistry& registry) {
  if (registry.isRegistered<HttpApiStartup>()) return;
  // Settings › Local HTTP API › Request Log reads it.
  if (!registry.isRegistered<local_http_api::ApiRequestLog>()) registry.put(std::make_shared<local_http_api::ApiRequestLog>());
  registry.put<HttpApiStartup>(std::make_shared<LocalHttpApiStartup>(registry));
}

}  // namespace vadavuv::app
