#include "features/training/screens/recent_training_widget/recent_training_card.h"

#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/screens/components/training_session_card.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "features/training/use_cases/training_services_lookup.h"

#include <stdexcept>

namespace vadavuv::training {

QWidget* buildRecentTrainingCard(QWidget* parent) {
  // The stores are looked up here, on the UI thread: the card reads the week on a worker thread.
  auto database = ServiceRegistry::instance().tryFind<db::VadavuvDatabase>();
  const TrainingServices services = trainingServicesFrom(ServiceRegistry::instance());
  auto load = [database, services](const QDateTime& start, const QDateTime& end) {
    if (!database) throw std::runtime_error("The training database is not available");
    return getTrainingSessionsForRange(*database, services)(start, end, std::nullopt);
  };
  auto* card = new TrainingCardWithFuture(load, [](const QString& id) { openTrainingSessionDetailsById(id); }, parent,
                                          true);
  // A session imported while Home is open shows up without leaving the page.
  if (database) database->watch({QStringLiteral("training_sessions")}, card, [card] { card->reload(); });
  return card;
}

}  // namespace vadavuv::training
