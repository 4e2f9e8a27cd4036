#include "features/training/screens/recent_training_widget/recent_training_card.h"

#include "data/vadavuv_database.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/screens/components/training_session_card.h"
#include "utils/store_change_gate.h"

#include <memory>
#include <stdexcept>

namespace vadavuv::training {

QWidget* buildRecentTrainingCard(RecentTrainingCardServices services, QWidget* parent) {
  auto database = services.database;
  auto load = [database, training = services.training](const QDateTime& start, const QDateTime& end) {
    if (!database) throw std::runtime_error("The training database is not available");
    return getTrainingSessionsForRange(*database, training)(start, end, std::nullopt);
  };
  auto* card = new TrainingCardWithFuture(load, std::move(services.openSession), parent, true);
  // A session imported while Home is open shows up without leaving the page; an import's
  // commits read the week at most once a second.
  if (database) {
    auto gate = std::make_shared<StoreChangeGate>(card, [card] { card->reload(); });
    database->watch({QStringLiteral("training_sessions")}, card, [gate] { gate->changed(); });
  }
  return card;
}

}  // namespace vadavuv::training
