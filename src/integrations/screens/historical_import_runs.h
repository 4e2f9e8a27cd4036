#pragma once

#include <functional>
#include <memory>

#include "features/training/data/training_services.h"
#include "integrations/screens/historical_import_request.h"

namespace vadavuv::db {
class VadavuvDatabase;
}

namespace vadavuv::integrations {

// What an account-export run saves into.
struct HistoryImportStores {
  // Null: the database is not open, and no run is made.
  std::shared_ptr<db::VadavuvDatabase> database;
  training::TrainingServices training;
};

// The account-export runs on `stores`; without a database a run is refused.
HistoryImportRunFactory historyImportRunsOver(HistoryImportStores stores);

}  // namespace vadavuv::integrations
