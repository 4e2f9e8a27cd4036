/*
 * Turns health points into rows, saves them in batches, reads them back by time range and reduces
 * values to daily figures. The row id ties the steps together: the same sample gets the same id on
 * each sync, so the save can compare it with what the table holds and write only what differs. The
 * save and range functions do no work themselves but return closures that keep a reference to the
 * database, which must therefore outlive them.
 */
#include "features/sensing/integrations/apple_health/apple_health_vitals_processor.h"

#include <algorithm>
#include <numeric>

#include <QHash>
#include <QStringList>

#include "data/table/database.h"

namespace vadavuv::sensing {

std::vector<AppleHealthVitalsCompanion> AppleHealthVitalsProcessor::processVitalsData(
    const std::vector<health::HealthDataPoint>& points) {
  std::vector<AppleHealthVitalsCompanion> rows;
  rows.reserve(points.size());
  for (const health::HealthDataPoint& p : points) {
    AppleHealthVitalsCompanion c;
    // Built from the source and the sample's uuid alone, so a sample whose value or unit has
    // changed keeps its id and replaces its old row.
    c.id = health::AppleHealthDataProcessor::sanitizeSourceId(p.sourceId) + QLatin1Char('_') + p.uuid;
    c.timestamp = p.dateFrom;
    c.dataType = mapHealthDataTypeToString(p.type);
    c.value = p.numericValue();
    c.unit = p.unit;
    c.sourceDeviceId = p.sourceDeviceId;
    c.sourceName = p.sourceName;
    c.recordingMethod = p.recordingMethod;
    rows.push_back(std::move(c));
  }
  return rows;
}

// Matching ignores case, and a name outside the table comes back in lower case:
// "ACTIVE_ENERGY_BURNED" gives "active_energy", "HEART_RATE" gives "heart_rate".
QString mapHealthDataTypeToString(const QString& typeName) {
  const QString lower = typeName.toLower();
  static const std::pair<const char*, const char*> renamed[] = {
      {"heart_rate_variability_sdnn", "hrv_sdnn"},
      {"active_energy_burned", "active_energy"},
      {"basal_energy_burned", "basal_energy"},
      {"distance_walking_running", "walking_running_distance"},
  };
  for (const auto& [from, to] : renamed) {
    if (lower == QLatin1String(from)) return QString::fromLatin1(to);
  }
  return lower;
}

namespace {

// The stored rows of a batch by id, read on the writer inside the batch's transaction.
QHash<QString, db::Row> storedVitals(db::Database& database, const std::vector<AppleHealthVitalsCompanion>& rows) {
  QStringList marks;
  db::SqlArgs ids;
  // One mark and one argument per row, in step, so the two counts agree even when an id occurs
  // twice in the batch.
  for (const auto& row : rows) {
    marks << QStringLiteral("?");
    ids.emplace_back(row.id.value());
  }
  QHash<QString, db::Row> stored;
  for (db::Row& row : database.select(QStringLiteral("SELECT * FROM apple_health_vitals WHERE id IN (") +
                                          marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                      ids))
    stored.insert(db::sqlValueToString(row.value(u"id")), std::move(row));
  return stored;
}

// The row a replace would write: the given columns, the others NULL.
bool storedAsGiven(const db::Row& stored, const db::Record& given) {
  for (const db::ColumnValue& cv : given) {
    if (stored.value(cv.column) != cv.value) return false;
  }
  // A replace would clear the columns the record does not give, so a stored value in one of them
  // makes the row count as different.
  for (const QString& name : stored.names()) {
    const bool isGiven =
        std::any_of(given.begin(), given.end(), [&](const db::ColumnValue& cv) { return cv.column == name; });
    if (!isGiven && !db::isNull(stored.value(name))) return false;
  }
  return true;
}

}  // namespace

std::function<void(const std::vector<AppleHealthVitalsCompanion>&)> batchSaveAppleHealthVitalsToDb(db::Database& database) {
  return [&database](const std::vector<AppleHealthVitalsCompanion>& rows) {
    if (rows.empty()) return;
    database.transaction([&] {
      // A row stored with the same values is left alone: a second sync of the same samples then
      // writes nothing, where a replace took each row and its index entries out and put them back.
      QHash<QString, db::Row> stored = storedVitals(database, rows);
      for (const auto& row : rows) {
        const auto it = stored.constFind(row.id.value());
        // A skipped row stays in the map, so a later row with its id is still compared with what
        // the table holds. If a batch holds a changed A and then the old A, the first is written
        // and dropped from the map, and the second is written as well.
        if (it != stored.constEnd() && storedAsGiven(*it, row.toColumns())) continue;
        database.insert(row, db::InsertMode::orReplace);
        // A later row of the batch with this id is written too: the last one wins, as with a replace.
        stored.remove(row.id.value());
      }
    });
  };
}

std::function<std::vector<AppleHealthVital>(const QDateTime&, const QDateTime&, const std::optional<QString>&)>
getAppleHealthVitalsForRange(db::Database& database) {
  return [&database](const QDateTime& start, const QDateTime& end, const std::optional<QString>& dataType) {
    QString sql = QStringLiteral("SELECT * FROM apple_health_vitals WHERE timestamp BETWEEN ? AND ?");
    // With start and end both at midnight of the 5th, this covers the whole 5th and also a row
    // stamped exactly midnight of the 6th.
    db::SqlArgs args{db::DateTime::toSql(start), db::DateTime::toSql(end.addSecs(86'400))};
    if (dataType) {
      sql += QStringLiteral(" AND data_type = ?");
      args.emplace_back(*dataType);
    }
    sql += QStringLiteral(" ORDER BY timestamp ASC");
    std::vector<AppleHealthVital> out;
    for (const auto& row : database.select(sql, args)) out.push_back(AppleHealthVital::map(row));
    return out;
  };
}

// Takes its own copy because it sorts: the extremes are then the two ends. The empty case must
// leave first, as front() and the division need at least one value. For 72, 60 and 66 the result
// is average 66, min 60, max 72, with count and samples both 3.
std::optional<DailyVitalStats> calculateDailyVitalStats(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  DailyVitalStats s;
  s.average = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  s.min = values.front();
  s.max = values.back();
  s.count = static_cast<int>(values.size());
  s.samples = s.count;
  return s;
}

std::optional<DailyVitalStats> calculateDailyVitalStats(const std::vector<AppleHealthVital>& rows) {
  std::vector<double> values;
  values.reserve(rows.size());
  for (const auto& r : rows) values.push_back(r.value);
  return calculateDailyVitalStats(std::move(values));
}

}  // namespace vadavuv::sensing
