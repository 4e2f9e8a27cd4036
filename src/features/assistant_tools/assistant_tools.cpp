/*
 * Gives the tool services their defaults and presence checks, and binds the tools to their names
 * in the registry. The require functions turn an absent service into a std::runtime_error at the
 * moment a tool asks for it, so registration itself works with services missing. Nearly every tool
 * shares the one services object; run_code gets the registry and its limits instead.
 */
#include "features/assistant_tools/assistant_tools.h"

#include "data/table/database.h"
#include "features/planning/repositories/planning_repositories.h"
#include "utils/uuid.h"

namespace vadavuv::assistant_tools {

// newId and now, where set, replace the random id and the system clock, which lets a caller fix
// both values.
QString AssistantToolServices::uuid() const { return newId ? newId() : Uuid().v4(); }

DateTime AssistantToolServices::currentTime() const { return now ? now() : DateTime::now(); }

// The reference is only good while `database` keeps its object; the two functions below return
// shared pointers, which keep theirs alive by themselves.
db::Database& AssistantToolServices::requireDatabase() const {
  if (!database) throw std::runtime_error("The database is not available");
  return *database;
}

std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> AssistantToolServices::requireTemplates() const {
  if (!templates) throw std::runtime_error("The training templates are not available");
  return templates;
}

std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> AssistantToolServices::requirePlannedSessions() const {
  if (!plannedSessions) throw std::runtime_error("The planned sessions are not available");
  return plannedSessions;
}

// `services` must not be null, as it is read without a check. When no separate worker set exists,
// the caller gets the same object back as const, not a copy.
std::shared_ptr<const AssistantToolServices> AssistantToolServices::forWorker(const std::shared_ptr<AssistantToolServices>& services) {
  if (services->worker) return services->worker;
  return services;
}

// Built once and shared by reference. The names and their order repeat the registrations below by
// hand, so a tool added, renamed or moved there has to be changed here too.
const QStringList& assistantToolNames() {
  static const QStringList names = {
      "sqlite_query", "vadavuv_query", "show_widget", "create_training_template", "list_training_templates",
      "schedule_training_session", "get_users_sport_types", "get_users_tags", "get_users_metrics", "get_readiness",
      "assign_tag", "untag", "create_tag", "delete_training_template", "delete_planned_session",
      "update_training_template", "update_planned_session", "get_planned_sessions", "list_scheduled_sessions",
      "get_training_session_by_id", "open_sleep_session", "open_training_session", "open_daily_activity",
      "create_or_update_dashboard_widget", "run_code"};
  return names;
}

void registerAssistantTools(assistant::MCP& mcp, std::shared_ptr<AssistantToolServices> services, RunCodeLimits runCodeLimits) {
  mcp.registerAsyncTool(QStringLiteral("sqlite_query"), sqliteQueryTool(services));
  mcp.registerAsyncTool(QStringLiteral("vadavuv_query"), vadavuvQueryTool(services));
  // The check is tied to the tool by name, so this string has to stay the same as the one
  // registered just above.
  mcp.setArgumentCheck(QStringLiteral("vadavuv_query"), vadavuvQueryArgumentCheck());
  // Takes the stream of this very registry, so widgets appear where the registry's own chat
  // listens.
  mcp.registerTool(QStringLiteral("show_widget"), showWidgetTool(services, mcp.widgetStream()));
  mcp.registerTool(QStringLiteral("create_training_template"), createTrainingTemplateTool(services));
  mcp.registerAsyncTool(QStringLiteral("list_training_templates"), listTrainingTemplatesTool(services));
  mcp.registerAsyncTool(QStringLiteral("schedule_training_session"), scheduleTrainingSessionTool(services));
  mcp.registerTool(QStringLiteral("get_users_sport_types"), getUsersSportTypesTool(services));
  mcp.registerAsyncTool(QStringLiteral("get_users_tags"), getUsersTagsTool(services));
  mcp.registerAsyncTool(QStringLiteral("get_users_metrics"), getUsersMetricsTool(services));
  mcp.registerAsyncTool(QStringLiteral("get_readiness"), getReadinessTool(services));
  mcp.registerAsyncTool(QStringLiteral("assign_tag"), assignTagTool(services));
  mcp.registerAsyncTool(QStringLiteral("untag"), untagTool(services));
  mcp.registerAsyncTool(QStringLiteral("create_tag"), createTagTool(services));
  mcp.registerAsyncTool(QStringLiteral("delete_training_template"), deleteTrainingTemplateTool(services));
  mcp.registerAsyncTool(QStringLiteral("delete_planned_session"), deletePlannedSessionTool(services));
  mcp.registerAsyncTool(QStringLiteral("update_training_template"), updateTrainingTemplateTool(services));
  mcp.registerAsyncTool(QStringLiteral("update_planned_session"), updatePlannedSessionTool(services));
  mcp.registerAsyncTool(QStringLiteral("get_planned_sessions"), getPlannedSessionsTool(services));
  mcp.registerAsyncTool(QStringLiteral("list_scheduled_sessions"), listScheduledSessionsTool(services));
  mcp.registerAsyncTool(QStringLiteral("get_training_session_by_id"), getTrainingSessionByIdTool(services));
  mcp.registerAsyncTool(QStringLiteral("open_sleep_session"), openSleepSessionTool(services));
  mcp.registerAsyncTool(QStringLiteral("open_training_session"), openTrainingSessionTool(services));
  mcp.registerTool(QStringLiteral("open_daily_activity"), openDailyActivityTool(services));
  mcp.registerTool(QStringLiteral("create_or_update_dashboard_widget"), dashboardWidgetTool(services));
  // The tool receives a plain pointer that owns nothing: the registry has to stay alive at this
  // address for as long as the tool can run.
  mcp.registerAsyncTool(QStringLiteral("run_code"), runCodeTool(&mcp, runCodeLimits));
}

}  // namespace vadavuv::assistant_tools
