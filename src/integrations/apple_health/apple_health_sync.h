#pragma once

// The Apple Health provider run: the range in chunks of at most 28 days, newest first, each
// read from the health-data source and saved by the orchestrator's steps.
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

#include "integrations/apple_health/usecases/sync_apple_health_orchestrator_usecase.h"
#include "integrations/base_sync.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}
namespace vadavuv::platform {
class PreferencesStore;
}

namespace vadavuv::integrations {

struct AppleHealthSyncServices {
  std::shared_ptr<db::Database> database;
  // The analytical store; null when it did not open.
  std::shared_ptr<duck::DuckDBService> samples;
  // A fresh health-data source for one run, asked at each run (the exchange folder comes and goes);
  // none where Apple Health cannot be read.
  std::function<std::shared_ptr<HealthDataSource>()> source;
  // The workout step of one run over its source, counting the workouts it could not save in
  // `failedSaves` (none: workouts are counted 0).
  std::function<AppleHealthWorkoutStep(HealthDataSource& source, devices::DeviceService& devices,
                                       AppleHealthFailedSaves& failedSaves)>
      workouts;
  platform::PreferencesStore* preferences = nullptr;
  std::function<QDateTime()> now;
};

// The 17 types read when the user chose none.
QStringList defaultAppleHealthDataTypes();
// Every type the import knows, in the order of the defaults' full list.
QStringList knownAppleHealthDataTypes();
// The stored selection ("apple_health_selected_data_types", a JSON list), unknown names
// dropped; the defaults when none is stored or it cannot be read.
QStringList getAppleHealthDataTypes(platform::PreferencesStore* preferences);
// "WORKOUT" counts for training, "SLEEP_ALL" for sleep, "ACTIVITY_ALL" for activity, any
// other key for sensing.
bool appleHealthDomainMatchesType(const QString& key, SyncDomain domain);

// Records that could not be saved are counted; such a run ends as failed with the count
// reported to the dispatcher, which warns of them.
ProviderSync appleHealthBaseSync(AppleHealthSyncServices services);

}  // namespace vadavuv::integrations
