// The sleep explorer page built from the registry's services.
#include "features/explorer/sleep/sleep_explorer_page.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/sleep/data/sleep_search_results.h"
#include "features/sleep/screens/details/open_sleep_details.h"

#include <QThreadPool>
#include <QtConcurrent>

namespace vadavuv::explorer {

namespace {

// The explorer's reads run on one thread of their own: the memory a read of ten years takes is
// then reused by the next opening, where each thread of the shared pool keeps the memory of the
// read it ran (the allocator holds freed memory per thread), so the peak rose with each opening.
struct OneThreadPool : QThreadPool {
  OneThreadPool() { setMaxThreadCount(1); }
};
Q_GLOBAL_STATIC(OneThreadPool, sleepExplorerReadPool)

QThreadPool* sleepExplorerReads() { return sleepExplorerReadPool(); }

}  // namespace

void waitForSleepExplorerReads() {
  if (!sleepExplorerReadPool.isDestroyed()) sleepExplorerReadPool()->waitForDone();
}

SleepExplorerServices sleepExplorerServicesFor(std::shared_ptr<db::VadavuvDatabase> database,
                                               std::shared_ptr<duck::DuckDBService> analytical) {
  SleepExplorerServices services;
  if (!database) return services;
  services.loadSearchResults = [database] {
    return QtConcurrent::run(sleepExplorerReads(), [database] {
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
    return QtConcurrent::run(sleepExplorerReads(), [database, analytical, ids] {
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
