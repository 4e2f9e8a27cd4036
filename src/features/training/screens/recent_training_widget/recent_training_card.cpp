/*
 * Gives a general session card its loader for a date range, and a database watch that reloads it
 * when stored sessions change.
 */
#include "features/training/screens/recent_training_widget/recent_training_card.h"

#include "data/vadavuv_database.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/screens/components/training_session_card.h"

#include <stdexcept>

namespace vadavuv::training {

QWidget* buildRecentTrainingCard(RecentTrainingCardServices services, QWidget* parent) {
  auto database = services.database;
  auto load = [database, training = services.training](const QDateTime& start, const QDateTime& end) {
    // Thrown when the card loads, not while it is being built, so the card exists even without a
    // database and the loader keeps its own share of one.
    if (!database) throw std::runtime_error("The training database is not available");
    return getTrainingSessionsForRange(*database, training)(start, end, std::nullopt);
  };
  auto* card = new TrainingCardWithFuture(load, std::move(services.openSession), parent, true);
  // A session imported while Home is open shows up without leaving the page.
  if (database) database->watch({QStringLiteral("training_sessions")}, card, [card] { card->reload(); });
  return card;
}

}  // namespace vadavuv::training
