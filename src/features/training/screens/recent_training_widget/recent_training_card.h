#pragma once

#include "features/training/data/training_services.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vadavuv::db {
class VadavuvDatabase;
}

namespace vadavuv::training {

// What the recent-session card reads and opens; the application gathers it on the interface
// thread, the card reads the week on a worker thread.
struct RecentTrainingCardServices {
  // Without it the card shows the load's failure.
  std::shared_ptr<db::VadavuvDatabase> database;
  TrainingServices training;
  std::function<void(const QString& sessionId)> openSession;
};

// The most recent session of the past week in a card that opens it (the home page shows it).
QWidget* buildRecentTrainingCard(RecentTrainingCardServices services, QWidget* parent = nullptr);

}  // namespace vadavuv::training
