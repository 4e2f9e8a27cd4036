/*
 * Builds the page for a day's activity and the loaders that feed such pages. A loader starts its
 * read on the work pool and returns a future, so the calling thread does not wait for the
 * database. Loaders hold shared copies of the database and store pointers, which keeps both alive
 * until a running read ends, even if the services object is gone by then.
 */
#include "features/activity/screens/details/open_activity_details.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/activity/data/daily_activity_reads.h"
#include "features/activity/screens/details/activity_details_view.h"
#include "features/activity/screens/details/activity_details_with_query.h"
#include "navigation/dialog_host.h"
#include "navigation/vadavuv_navigator.h"
#include "l10n/texts/common_texts.h"
#include "utils/work_pool.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"

#include <QtConcurrent>

namespace vadavuv::activity {

namespace {

// Works on its own copy of the pointer, so dropping a store that is not up leaves the services'
// pointer as it was. The check runs when a loader is built, not at each load.
std::shared_ptr<duck::DuckDBService> upAnalyticalStore(const ActivityDetailsServices& services) {
  auto analytical = services.analytical;
  if (analytical && !analytical->isInitialized()) analytical.reset();
  return analytical;
}

}  // namespace

ActivityDetailsWithQuery* buildActivityDetailsWithQuery(const ActivityDetailsServices& services, const QDate& day,
                                                        const std::optional<QString>& integration) {
  // A blank name counts as no provider: "  " becomes none, while "oura" is passed on unchanged.
  const std::optional<QString> provider =
      integration && !integration->trimmed().isEmpty() ? integration : std::nullopt;
  auto database = services.database;
  auto analytical = upAnalyticalStore(services);
  ActivityDayLoader loader;
  // A day that does not parse finds nothing.
  if (database && day.isValid()) {
    loader = [database, analytical, day, provider] {
      return QtConcurrent::run(workPool(), [database, analytical, day, provider] {
        ActivityDayLoad result;
        try {
          result.activities =
              getDailyActivitySummaryForDate(*database, analytical.get(), QDateTime(day, QTime(0, 0)), provider);
        } catch (const std::exception& e) {
          // Turned into text here, a failure reaches the page as an ordinary result and not as an
          // exception thrown from the future.
          result.error = QString::fromUtf8(e.what());
        }
        return result;
      });
    };
  }
  return new ActivityDetailsWithQuery(day, provider, std::move(loader), services.controllers);
}

void openActivityDetails(const ActivityDetailsServices& services, const QDate& day,
                         const std::optional<QString>& integration, const QString& title) {
  navigation::VadavuvNavigator::to(services.dialogs ? services.dialogs->pageNavigator() : nullptr,
                                   buildActivityDetailsWithQuery(services, day, integration), title);
}

QString activityDetailsTitle(const QDate& day) {
  return l10n::uiText(l10n::CommonText::dayMenuActivityTitlePrefix) + ui::DateFormatHelper::formatDate(nullptr, QDateTime(day, QTime(0, 0)));
}

ActivityRangeLoader activityRangeLoaderFrom(const ActivityDetailsServices& services) {
  auto database = services.database;
  if (!database) return {};
  auto analytical = upAnalyticalStore(services);
  // Nothing is caught here: an exception in the read is kept by the future and thrown where its
  // result is taken.
  return [database, analytical](const QDateTime& start, const QDateTime& end) {
    return QtConcurrent::run(workPool(), [database, analytical, start, end] {
      return getDailyActivitySummariesForRange(*database, analytical.get(), start, end);
    });
  };
}

}  // namespace vadavuv::activity
