#include "features/sleep/screens/details/open_sleep_details.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/screens/details/sleep_details_view_with_query.h"
#include "navigation/vadavuv_navigator.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"

#include <QtConcurrent>

namespace vadavuv::sleep {

std::shared_ptr<SleepChartsController> sleepChartsControllerFrom(ServiceRegistry& registry) {
  const QString tag = QString::fromLatin1(kSleepChartsTag);
  if (auto found = registry.tryFind<SleepChartsController>(tag)) return found;
  return registry.put(std::make_shared<SleepChartsController>(registry.tryFind<ui::ChartHoverBus>()), tag);
}

QWidget* buildSleepDetailsById(ServiceRegistry& registry, const QString& id, const std::optional<QString>& integration) {
  auto database = registry.tryFind<db::VadavuvDatabase>();
  auto analytical = registry.tryFind<duck::DuckDBService>();
  SleepLookupLoader loader;
  if (database) {
    loader = [database, analytical, id, integration] {
      return QtConcurrent::run([database, analytical, id, integration] {
        SleepLookup result;
        try {
          result.sleep = getSleepByIdWithSamples(*database, analytical.get(), id, integration);
        } catch (const std::exception& e) {
          result.error = QString::fromUtf8(e.what());
        }
        return result;
      });
    };
  }
  return new SleepDetailsViewWithQuery(id, integration, std::move(loader), sleepChartsControllerFrom(registry));
}

void openSleepDetailsById(ServiceRegistry& registry, const QString& id, const std::optional<QString>& integration,
                          const QString& title) {
  navigation::VadavuvNavigator::to(buildSleepDetailsById(registry, id, integration), title);
}

void openSleepDetails(ServiceRegistry& registry, const Sleep& sleep) {
  navigation::VadavuvNavigator::to(new SleepDetails(sleep, sleepChartsControllerFrom(registry)),
                                   QStringLiteral("Sleep ") + ui::DateFormatHelper::formatDate(nullptr, sleep.date));
}

}  // namespace vadavuv::sleep
