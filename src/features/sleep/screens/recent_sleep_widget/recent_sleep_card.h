#pragma once

#include "features/sleep/screens/details/full_screen_sleep.h"
#include "features/training/data/training_services.h"

#include <functional>
#include <memory>

class QWidget;

namespace vadavuv::db {
class VadavuvDatabase;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::sleep {

class SleepChartsController;

// What the Recent Sleep card reads: the nights' database (none: the card has no night), their
// samples' analytical store, and for the full-screen view the training services of the day's
// sessions, the loader of the day's activity summaries, the charts controller and the opening of
// a day's activity details.
struct RecentSleepCardServices {
  std::shared_ptr<db::VadavuvDatabase> database;
  std::shared_ptr<duck::DuckDBService> analytical;
  training::TrainingServices training;
  ActivityRangeLoader activities;
  std::shared_ptr<SleepChartsController> charts;
  OpenDailyActivity openActivity;
};

// The dashboard's Recent Sleep card: the latest night of today, its 28-day averages, and the
// full-screen view beside the previous day.
QWidget* buildRecentSleepCard(const RecentSleepCardServices& services, QWidget* parent = nullptr);

}  // namespace vadavuv::sleep
