#pragma once

#include "features/training/power_curve/session_power_curve_data.h"
#include "utils/uuid.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

struct TrainingSession;

// The stored best efforts (`power_best_efforts`): written for every saved session, read back as
// power curves. Database failures are not caught; they reach the caller.
class PowerCurveRepository {
 public:
  PowerCurveRepository(db::Database& database, Uuid uuid = {});

  // The session's best efforts per sport replace its earlier rows in one transaction; a session
  // without power samples ends with none.
  void upsertSessionBestEfforts(const TrainingSession& session);

  // The best stored effort per duration of a sport, with session starts in
  // [fromInclusive, toExclusive) where given; ties go to the later session.
  PowerCurveSummary getCurve(const QString& sportType, std::optional<DateTime> fromInclusive = std::nullopt,
                             std::optional<DateTime> toExclusive = std::nullopt);
  // All time, the 90 days up to `now` and the previous calendar year (UTC); `now` defaults
  // to the current time.
  PowerCurveComparisonResult getComparisonCurves(const QString& sportType, std::optional<DateTime> now = std::nullopt);
  // One session's own curve of a sport.
  PowerCurveSummary getSessionCurve(const QString& sessionId, const QString& sportType);
  // The sport with the most stored rows, if any.
  std::optional<QString> getPrimarySportWithData();

 private:
  void replaceSessionBestEfforts(const std::vector<PowerCurvePoint>& points, const QString& sessionId);

  db::Database& database_;
  Uuid uuid_;
};

// The details page's power curves read from the database, which the source keeps alive.
SessionPowerCurveSource databasePowerCurveSource(std::shared_ptr<db::Database> database);

}  // namespace vadavuv::training
