#pragma once

#include "features/training/model/sample_series.h"
#include "features/training/model/session_device.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::explorer {

// One lap of a workbench session, straight from its lap row; the figures the row does not
// carry are 0.
struct WorkbenchSessionLap {
  QString id;
  QString sessionId;
  QString subSessionId;
  QDateTime startTime;
  QDateTime endTime;
  QString type;
  training::PositionSeries positionSamples;
  double totalDistance = 0;
  qint64 durationSeconds = 0;
  int hrAverage = 0;
  int hrMax = 0;
  int caloriesTotal = 0;
};

// A sample series of one variable, in time order.
using WorkbenchSeries = std::vector<std::pair<DateTime, double>>;

// A session on the explorer's workbench: a light record read from the relational rows, its laps
// with their positions, totals summed from the laps, and the sample series the workbench draws.
struct TrainingSessionWorkbenchData {
  QString id;
  QString type;
  QDateTime startTime;
  QDateTime endTime;
  std::optional<training::Device> device;
  QString integration;
  std::vector<WorkbenchSessionLap> laps;
  double totalDistance = 0;
  qint64 durationSeconds = 0;
  int hrAverage = 0;
  int hrMax = 0;
  int caloriesTotal = 0;
  // By variable ("hr", "speed", "power", "cadence", "altitude", "distance").
  std::optional<std::map<QString, WorkbenchSeries>> cachedSamples;

  bool hasPositionSamples() const;
  // The full model form the multi-session map reads: one sub-session holding the laps, the
  // record's totals, everything else zero or empty.
  training::TrainingSession toTrainingSession() const;
  // The map form the multi-session graph reads: "domainType", "id", the integration-prefixed
  // session figures, the position list, the device keys and one "<v>_samples" list per series.
  Json toMapDomainPrefixed() const;
};

// The records of the sessions, in the order of the ids (ids without a session row skipped),
// with at most three relational reads and one analytical read of the positions. A missing
// required value or a database failure raises.
std::vector<TrainingSessionWorkbenchData> getTrainingSessionsForWorkbench(db::Database& database,
                                                                         duck::DuckDBService* analytical,
                                                                         const QStringList& sessionIds);

// The series the workbench draws, in one analytical read for all sessions.
inline const QStringList& workbenchSampleVariables() {
  static const QStringList variables{QStringLiteral("hr"),      QStringLiteral("speed"),    QStringLiteral("power"),
                                     QStringLiteral("cadence"), QStringLiteral("altitude"), QStringLiteral("distance")};
  return variables;
}
void attachWorkbenchSamples(duck::DuckDBService* analytical, std::vector<TrainingSessionWorkbenchData>& records);

}  // namespace vadavuv::explorer
