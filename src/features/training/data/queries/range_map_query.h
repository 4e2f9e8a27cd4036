#pragma once

#include "features/training/data/training_services.h"

#include "core/query_table.h"
#include "features/athlete_settings/model/athlete_settings.h"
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
  std::optional<athlete::AthleteSettings> athleteSettings = std::nullopt;
  std::optional<QStringList> integrations = std::nullopt;
  // "training.distance" or bare "distance"; only names of the training variable map select anything.
  std::optional<QStringList> variables = std::nullopt;
  // The end is the range's last instant even at a midnight (a caller that widened the range).
  bool exactEnd = false;
  // Each map also holds the session's stored UTC offset in seconds under "startTimeUtcOffset"
  // (0 when the row has none), for callers that show the session's own wall clock.
  bool withUtcOffset = false;
};

using TrainingRangeMapReader =
    std::function<std::vector<Json>(const QDateTime& start, const QDateTime& end, const RangeMapOptions& options)>;

// The last instant a range reaches: an end at midnight stands for its whole day (the next
// midnight); any other end is the range's last instant.
QDateTime trainingRangeQueryEnd(const QDateTime& end);

// One flat map per session starting between start and trainingRangeQueryEnd(end), newest first, keyed
// "training." + variable, plus device, split, zone, pace maximum and track entries, "id",
// "integration" and "domainType". Date-times are milliseconds since the epoch (UTC).
// Columns come only from the variable map; every value is bound. Errors reach the caller.
TrainingRangeMapReader getTrainingSessionsForRangeMap(db::Database& database, const TrainingServices& services);

// The rows the training domain reader makes of getTrainingSessionsForRangeMap's (withUtcOffset
// asked for), column by column: the date-times as the sessions' wall clocks (local), the
// sessions whose wall-clock start is in [wallFromUs, wallToUs] alone, no offset key. None for a
// read of samples, splits, zones or the track, or of values the rows hold otherwise.
std::optional<core::QueryTable> getTrainingSessionTableForRange(db::Database& database, const QDateTime& start,
                                                                const QDateTime& end, const RangeMapOptions& options,
                                                                qint64 wallFromUs, qint64 wallToUs);

// The value type of a training_sessions column ("String" for an unknown name).
QString getColumnType(db::Database& database, const QString& column);

}  // namespace vadavuv::training
