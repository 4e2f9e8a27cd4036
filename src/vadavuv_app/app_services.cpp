#include "vadavuv_app/app_services.h"

#include "data/database/opened_stores.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/home/widget_add/widget_assistant_chat.h"
#include "vadavuv_app/worker_pool.h"

namespace vadavuv::app {

AppServices& appServices(ServiceRegistry& registry) {
  if (auto root = registry.tryFind<AppServices>()) return *root;
  return *registry.put(std::make_shared<AppServices>());
}

std::shared_ptr<AppServices> madeAppServices(ServiceRegistry& registry) { return registry.tryFind<AppServices>(); }

}  // namespace vadavuv::app
