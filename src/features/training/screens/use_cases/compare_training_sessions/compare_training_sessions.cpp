#include "features/training/screens/use_cases/compare_training_sessions/compare_training_sessions.h"

#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/training/screens/comparison/session_comparison_view.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/queries/session_script_source.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "features/training/use_cases/training_services_lookup.h"

#include <QPointer>
#include <QTimer>

namespace vadavuv::training {

SessionComparisonView* buildSessionComparison(const QString& sessionId) {
  auto& registry = ServiceRegistry::instance();
  auto database = registry.tryFind<db::VadavuvDatabase>();
  if (!database) return nullptr;
  const TrainingServices services = trainingServicesFrom(registry);
  SessionComparisonServices comparison;
  // The lambdas keep the database alive for the view.
  comparison.listSessions = [database, services] { return readSessions(*database, services)(); };
  comparison.loadSessions = [database, services](const QStringList& ids) {
    return getTrainingSessionsByIds(*database, services, ids)();
  };
  comparison.scripts = registry.tryFind<AbstractSessionScriptSource>();
  return new SessionComparisonView(comparison.loadSessions({sessionId}), comparison);
}

void openSessionComparison(const QString& sessionId) {
  SessionComparisonView* view = buildSessionComparison(sessionId);
  if (!view) return;
  openInDetail(view, QStringLiteral("Compare Sessions"));
  QPointer<SessionComparisonView> guard(view);
  QTimer::singleShot(0, view, [guard] {
    if (guard) guard->chooseSessions();
  });
}

}  // namespace vadavuv::training
