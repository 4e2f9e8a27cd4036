// The sleep explorer's loads on the stores it is given.
#include "features/explorer/sleep/sleep_explorer_page.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/sleep/data/sleep_search_results.h"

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

}  // namespace vadavuv::explorer
