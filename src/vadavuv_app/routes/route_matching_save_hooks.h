#pragma once

#include "features/training/analytics/analytics_save_hooks.h"

#include <functional>
#include <memory>

class QThreadPool;

namespace vadavuv {
class Uuid;
}

namespace vadavuv::routes {
class RouteMatchEvents;
}

namespace vadavuv::app {

// The analyses of every save plus route matching: once the session is stored, its track is
// matched against the saved routes and timed on their sections, off the saving thread.
class RouteMatchingSaveHooks : public training::AnalyticsSaveHooks {
 public:
  // Runs one matching job; the default runs the jobs one after another on a worker thread.
  using JobRunner = std::function<void(std::function<void()>)>;

  // Without an identifier generator no session is matched; `events` hears of each match.
  RouteMatchingSaveHooks(std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings,
                         std::shared_ptr<const Uuid> uuid, JobRunner runMatching = {},
                         std::shared_ptr<routes::RouteMatchEvents> events = {});
  ~RouteMatchingSaveHooks() override;

  void matchRoutes(db::Database& database, const std::shared_ptr<duck::DuckDBService>& store,
                   const training::TrainingSession& session) override;

  // Returns once every matching job queued so far has finished.
  void waitForRouteMatching();

 private:
  std::shared_ptr<const Uuid> uuid_;
  JobRunner runMatching_;
  std::shared_ptr<routes::RouteMatchEvents> events_;
  std::unique_ptr<QThreadPool> pool_;
};

}  // namespace vadavuv::app
