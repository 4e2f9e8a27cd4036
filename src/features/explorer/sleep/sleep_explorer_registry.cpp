// The sleep explorer page built from the registry's services.
#include "features/explorer/sleep/sleep_explorer_page.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/sleep/data/sleep_search_results.h"
#include "features/sleep/screens/details/open_sleep_details.h"

#include <QtConcurrent>

namespace vadavuv::explorer {

SleepExplorerServices sleepExplorerServicesFor(std::shared_ptr<db::VadavuvDatabase> database,
                                               std::shared_ptr<duck::DuckDBService> analytical) {
  SleepExplorerServices services;
  if (!database) return services;
  services.loadSearchResults = [database] {
    return QtConcurrent::run([database] {
      SleepSearchLoad load;
      try {
        load.records = sleep::getSleepSearchResults(*database);
      } catch (const std::exception& e) {
        load.error = QString::fromUtf8(e.what());
      }
      return load;
    });
  };
  services.watchSleeps = [database](QObject* context, std::function<void()> onChange) {
    database->watch({QStringLiteral("oura_sleeps"), QStringLiteral("polar_sleeps"), QStringLiteral("garmin_sleeps"),
                     QStringLiteral("apple_health_sleeps")},
                    context, std::move(onChange));
  };
  services.loadWorkbench = [database, analytical](const QStringList& ids) {
    return QtConcurrent::run([database, analytical, ids] {
      SleepWorkbenchLoad load;
      try {
        load.records = getSleepForWorkbench(*database, analytical.get(), ids);
      } catch (const std::exception& e) {
        load.error = QString::fromUtf8(e.what());
      }
      return load;
    });
  };
  return services;
}

QWidget* buildSleepExplorerPage(ServiceRegistry& registry) {
  auto analytical = registry.tryFind<duck::DuckDBService>();
  // Only a store that opened and migrated serves samples.
  if (analytical && !analytical->isInitialized()) analytical.reset();
  OpenSleepDetails open = [&registry](const QString& id, const QString& integration, const QString& title) {
    sleep::openSleepDetailsById(registry, id, integration.isEmpty() ? std::nullopt : std::optional<QString>(integration),
                                title);
  };
  return new SleepExplorerPageWithDrawer(sleepExplorerServicesFor(registry.tryFind<db::VadavuvDatabase>(), analytical),
                                         std::move(open));
}

}  // namespace vadavuv::explorer
