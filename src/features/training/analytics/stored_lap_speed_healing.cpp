#include "features/training/analytics/stored_lap_speed_healing.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::training {

namespace {

constexpr const char* kLapSpeedCheck = "lap speeds in metres a second";

// Speed times pace of a Polar export's lap: 60 when its speed is km/h, 60 / 3.6 when m/s; the
// cut between them is their geometric mean.
constexpr const char* kHealLapSpeeds =
    "UPDATE training_session_laps AS l SET speed_avg = l.speed_avg / 3.6, speed_max = l.speed_max / 3.6 "
    "FROM training_session_sessions AS s, training_sessions AS t "
    "WHERE s.id = l.sub_session_id AND t.id = s.session_id AND ("
    "  (t.integration = 'apple_health' AND ((l.speed_avg > 0 AND l.speed_avg = s.speed_avg) OR "
    "                                       (l.speed_max > 0 AND l.speed_max = s.speed_max))) OR "
    "  (t.integration = 'polar' AND s.id <> t.id AND substr(s.id, 1, length(t.id) + 1) = t.id || '_' AND ("
    "    (l.speed_avg > 0 AND l.pace_average > 0 AND l.speed_avg * l.pace_average > 31.62) OR "
    "    (l.speed_avg > 0 AND l.speed_avg = s.speed_avg) OR (l.speed_max > 0 AND l.speed_max = s.speed_max))))";

}  // namespace

StoredLapSpeedHealing healStoredLapSpeeds(db::Database& database, const TrainingServices& services) {
  StoredLapSpeedHealing result;
  if (!services.analytical || !services.analytical->isInitialized()) return result;
  auto connection = services.analytical->getConnection();
  connection->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS training_store_checks (name VARCHAR PRIMARY KEY)"));
  const duck::DuckValue check{QString::fromLatin1(kLapSpeedCheck)};
  result.ranBefore =
      !connection->query(QStringLiteral("SELECT 1 FROM training_store_checks WHERE name = $1"), {check}).rows.empty();
  if (result.ranBefore) return result;
  result.lapsHealed = static_cast<int>(database.execute(QString::fromLatin1(kHealLapSpeeds)));
  // Announced only when a lap changed: at a first start with nothing to put right, every page
  // that shows stored data would fetch it again for nothing.
  if (result.lapsHealed > 0) database.notifyChanged(QStringLiteral("training_session_laps"), db::ChangeKind::update);
  connection->execute(QStringLiteral("INSERT OR IGNORE INTO training_store_checks VALUES ($1)"), {check});
  if (result.lapsHealed > 0)
    getLogger().info(QStringLiteral("Stored laps of Polar account exports and Apple Health keep their speeds in m/s: %1 "
                                    "laps put right")
                         .arg(result.lapsHealed));
  return result;
}

}  // namespace vadavuv::training
