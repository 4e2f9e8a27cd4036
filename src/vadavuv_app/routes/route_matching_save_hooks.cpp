/*
 * Queues the route matching of a saved session and announces a match through the events object.
 * The default runner is a pool this object owns and drains on destruction; a runner passed in
 * takes its place, and no pool is made.
 */
#include "vadavuv_app/routes/route_matching_save_hooks.h"

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/model/session_model.h"
#include "features/routes/use_cases/match_saved_session.h"
#include "features/routes/use_cases/route_match_events.h"
#include "utils/uuid.h"
#include "vadavuv_app/routes/session_track_adapter.h"
#include "vadavuv_logger/log_manager.h"

#include <QThreadPool>

namespace vadavuv::app {

RouteMatchingSaveHooks::RouteMatchingSaveHooks(
    std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings, std::shared_ptr<const Uuid> uuid,
    JobRunner runMatching, std::shared_ptr<routes::RouteMatchEvents> events)
    : AnalyticsSaveHooks(std::move(athleteSettings)),
      uuid_(std::move(uuid)),
      runMatching_(std::move(runMatching)),
      events_(std::move(events)) {
  if (!runMatching_) {
    // One thread: a session's matching sees the matches of the sessions saved before it.
    pool_ = std::make_unique<QThreadPool>();
    pool_->setMaxThreadCount(1);
    // The raw pointer is enough, because the pool belongs to the same object as the runner.
    runMatching_ = [pool = pool_.get()](std::function<void()> job) { pool->start(std::move(job)); };
  }
}

// Queued jobs refer to the database by plain reference, so they have to end before the owner goes
// on to close it.
RouteMatchingSaveHooks::~RouteMatchingSaveHooks() { waitForRouteMatching(); }

void RouteMatchingSaveHooks::waitForRouteMatching() {
  // With a runner from outside there is no pool, and this returns at once.
  if (pool_) pool_->waitForDone();
}

void RouteMatchingSaveHooks::matchRoutes(db::Database& database, const std::shared_ptr<duck::DuckDBService>& store,
                                         const training::TrainingSession& session) {
  if (!uuid_) {
    getLogger().debug(QStringLiteral("Uuid not registered, skipping route matching"));
    return;
  }
  // The job gets its own copy of the track; the store stays alive until it has run.
  auto track = std::make_shared<routes::SessionTrack>(toSessionTrack(session));
  // The database is captured by reference and must outlive the job; the other captures are shared
  // pointers.
  runMatching_([&database, store, track, uuid = uuid_, events = events_] {
    const auto route = routes::matchSavedSessionToRoutes(database, store.get(), *track, uuid.get());
    // Emitted from the thread that runs the job.
    if (route && events) Q_EMIT events->sessionMatched(*route, track->id);
  });
}

}  // namespace vadavuv::app
