/*
 * Keeps the application's root in one static pointer that is filled on demand, read as it stands,
 * or emptied.
 */
#include "vadavuv_app/app_services.h"

#include <utility>

#include "data/database/opened_stores.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/home/widget_add/widget_assistant_chat.h"
#include "vadavuv_app/worker_pool.h"

namespace vadavuv::app {

namespace {

std::shared_ptr<AppServices>& processRoot() {
  static std::shared_ptr<AppServices> root;
  return root;
}

}  // namespace

// The reference dangles once the last owner lets go after a release.
AppServices& appServices() {
  auto& root = processRoot();
  if (!root) root = std::make_shared<AppServices>();
  return *root;
}

std::shared_ptr<AppServices> madeAppServices() { return processRoot(); }

// The pointer is null before the members die, so a destructor calling madeAppServices() gets null,
// not a half-destroyed root.
std::shared_ptr<AppServices> releaseAppServices() { return std::exchange(processRoot(), nullptr); }

}  // namespace vadavuv::app
