#pragma once

#include "features/training/data/training_services.h"

#include "features/settings/models/athlete_settings.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

struct RangeMapOptions {
  std::optional<athlete::AthleteSettings> athleteSettings;
  std::optional<QStringList> integrations;
  // "training.distance" or bare "distance"; only names of the training variable map select anything.
  std::optional<QStringList> variables;
};

using TrainingRangeMapReader =
    std::function<std::vector<Json>(const QDateTime& start, const QDateTime& end, const RangeMapOptions& options)>;

// One flat map per session starting between start and end + 24 h, newest first, keyed
// "training." + variable, plus device, split, zone, pace maximum and track entries, "id",
// "integration" and "domainType". Date-times are milliseconds since the epoch (UTC).
// Columns come only from the variable map; every value is bound. Errors reach the caller.
TrainingRangeMapReader getTrainingSessionsForRangeMap(db::Database& database, const TrainingServices& services);

// The value type of a training_sessions column ("String" for an unknown name).
QString getColumnType(db::Database& database, const QString& column);

}  // namespace vadavuv::training
