/*
 * Builds the card for the nights filed under today and wires up its data and the page it opens.
 * Two loaders query the database on the work pool and hand back futures, turning standard
 * exceptions into results there. A third, made each time a night is opened, fetches training
 * sessions for the full-screen page. Without a database all three loaders stay
 * default-constructed, yet the card is still built.
 */
#include "features/sleep/screens/recent_sleep_widget/recent_sleep_card.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/data/sleep_search_results.h"
#include "features/sleep/screens/details/full_screen_sleep.h"
#include "features/sleep/screens/widgets/sleep_card.h"
#include "features/training/data/queries/session_queries.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/window/window_button_scaffold.h"
#include "utils/work_pool.h"

#include <QtConcurrent>

namespace vadavuv::sleep {

QWidget* buildRecentSleepCard(const RecentSleepCardServices& services, QWidget* parent) {
  auto database = services.database;
  auto analytical = services.analytical;
  // Checked once, while the card is built: a service not initialized by now is dropped, and the
  // sample lookup below receives a null pointer instead.
  if (analytical && !analytical->isInitialized()) analytical.reset();
  SleepDayLoader today;
  SleepAveragesLoader averages;
  if (database) {
    today = [database, analytical] {
      return QtConcurrent::run(workPool(), [database, analytical] {
        SleepDayLoad load;
        try {
          // The nights filed under today's calendar day: last night's, whatever the provider.
          load.sleeps = getSleepForDate(*database, QDateTime::currentDateTime());
          // The card shows the first in full, with its samples.
          if (!load.sleeps.empty()) {
            const Sleep& first = load.sleeps.front();
            if (auto full = getSleepByIdWithSamples(*database, analytical.get(), first.id, first.integration))
              load.sleeps.front() = *full;
          }
        } catch (const std::exception& e) {
          // Nights already read stay in the load: if only the sample lookup throws, the result
          // carries both the error and the nights without the first one's full samples.
          load.error = QString::fromUtf8(e.what());
        }
        return load;
      });
    };
    averages = [database] {
      return QtConcurrent::run(workPool(), [database]() -> std::optional<std::map<QString, double>> {
        try {
          const Json avg = getAverageForSleepFields(
              *database, {"hr_average", "hrv_average", "breathing_average", "sleep_score"}, QDateTime::currentDateTime());
          std::map<QString, double> out;
          for (auto it = avg.begin(); it != avg.end(); ++it)
            if (it->is_number()) out[QString::fromStdString(it.key())] = it->get<double>();
          return out;
        } catch (const std::exception&) {
          // No value means the query failed; an empty map means it ran but gave no numeric
          // average, since null fields are skipped above.
          return std::nullopt;
        }
      });
    };
  }
  // The card opens the night over its own window.
  auto card = std::make_shared<QPointer<QWidget>>();
  // This callback is needed to construct the card it refers to, so it captures a shared slot that
  // is filled after construction. The slot's QPointer turns null once the card is destroyed.
  OpenFullScreenSleep open = [services, database, card](const Sleep& sleep) {
    TrainingRangeLoader sessions;
    if (database) {
      const training::TrainingServices training = services.training;
      sessions = [database, training](const QDateTime& start, const QDateTime&) {
        return QtConcurrent::run(workPool(), [database, training, start] {
          // Sessions starting from a day before the night up to the night's date.
          return training::getTrainingSessionsForRange(*database, training)(start, start, std::nullopt);
        });
      };
    }
    auto controller = std::make_shared<FullScreenSleepController>(
        std::move(sessions), services.activities);
    navigation::WindowButtonScaffold::pushPage(
        navigation::PageNavigator::ofWindow(*card), new FullScreenSleep(sleep, controller, services.charts, services.openActivity),
        QString());
  };
  auto* built = new SleepCardWithFuture(std::move(today), std::move(averages), std::move(open), parent);
  *card = built;
  return built;
}

}  // namespace vadavuv::sleep
