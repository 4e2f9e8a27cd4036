/*
 * Forwards the session to a repository that lives for this one call, so nothing is kept between
 * calls.
 */
#include "features/training/power_curve/power_curve_service.h"

#include "features/training/power_curve/data/power_curve_repository.h"

namespace vadavuv::training {

void PowerCurveService::upsertSessionBestEfforts(db::Database& database, const TrainingSession& session) {
  PowerCurveRepository(database, Uuid{}).upsertSessionBestEfforts(session);
}

}  // namespace vadavuv::training
