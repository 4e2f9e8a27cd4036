#include "features/stress/data/stress_reads.h"

#include "data/table/database.h"
#include "utils/json_reader.h"

namespace vadavuv::stress {

namespace {

template <class Row>
std::vector<Row> stressRowsBetween(db::Database& database, const QDateTime& start, const QDateTime& end) {
  return database.from<Row>()
      .whereOp(QStringLiteral("date"), QStringLiteral(">="), db::DateTime::toSql(start))
      .whereOp(QStringLiteral("date"), QStringLiteral("<="), db::DateTime::toSql(end))
      .orderBy(QStringLiteral("date"), db::SortOrder::descending)
      .get();
}

}  // namespace

std::vector<OuraStressEntity> getOuraStressEntityForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  return stressRowsBetween<OuraStressEntity>(database, start, end);
}

std::vector<PolarCardioLoadEntity> getPolarCardioLoadEntityForRange(db::Database& database, const QDateTime& start,
                                                                    const QDateTime& end) {
  return stressRowsBetween<PolarCardioLoadEntity>(database, start, end);
}

std::vector<GarminStressEntity> getGarminStressForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  return stressRowsBetween<GarminStressEntity>(database, start, end);
}

StressModel stressFromOura(const OuraStressEntity& row) {
  StressModel m;
  m.id = row.id;
  m.date = row.date;
  m.stressHigh = row.stressHigh;
  m.recoveryHigh = row.recoveryHigh;
  m.daySummary = row.daySummary;
  m.integration = QStringLiteral("oura");
  m.resilienceLevel = row.level;
  return m;
}

StressModel stressFromPolar(const PolarCardioLoadEntity& row) {
  StressModel m;
  m.id = row.id;
  m.date = row.date;
  m.integration = QStringLiteral("polar");
  m.cardioLoad = row.cardioLoad;
  m.strain = row.strain;
  m.tolerance = row.tolerance;
  m.cardioLoadRatio = row.cardioLoadRatio;
  m.veryLowLevel = row.veryLowLevel;
  m.lowLevel = row.lowLevel;
  m.mediumLevel = row.mediumLevel;
  m.highLevel = row.highLevel;
  m.veryHighLevel = row.veryHighLevel;
  m.cardioLoadStatus = row.cardioLoadStatus;
  return m;
}

StressModel stressFromGarmin(const GarminStressEntity& row) {
  double stressSeconds = 0, recoverySeconds = 0;
  auto read = readJson(row.timeOffsetStressLevelValues.toStdString());
  if (read.isSuccess() && read.value().is_object()) {
    for (const Json& v : read.value()) {
      if (!v.is_number_integer()) continue;
      const auto level = v.get<qint64>();
      if (level > 70) stressSeconds += 60;
      else if (level < 30) recoverySeconds += 60;
    }
  }
  StressModel m;
  m.id = row.id;
  m.date = row.date;
  m.stressHigh = stressSeconds;
  m.recoveryHigh = recoverySeconds;
  if (stressSeconds > 2 * recoverySeconds) m.daySummary = QStringLiteral("High stress day");
  else if (stressSeconds > recoverySeconds) m.daySummary = QStringLiteral("Elevated stress");
  else if (recoverySeconds > stressSeconds) m.daySummary = QStringLiteral("Good recovery");
  else m.daySummary = QStringLiteral("Balanced");
  m.integration = QStringLiteral("garmin");
  return m;
}

std::vector<StressModel> getStressForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  std::vector<StressModel> out;
  for (const auto& r : getOuraStressEntityForRange(database, start, end)) out.push_back(stressFromOura(r));
  for (const auto& r : getPolarCardioLoadEntityForRange(database, start, end)) out.push_back(stressFromPolar(r));
  for (const auto& r : getGarminStressForRange(database, start, end)) out.push_back(stressFromGarmin(r));
  return out;
}

StressDomainReader::StressDomainReader(db::Database& database) : database_(database) {}

QString StressDomainReader::domain() const { return QStringLiteral("stress"); }

core::QueryRows StressDomainReader::read(const core::DomainReadRequest& request) {
  core::QueryRows rows;
  for (const StressModel& m : getStressForRange(database_, request.start, request.end)) {
    Json row = m.toMapDomainPrefixed();
    row["stress.date"] = core::dateTimeValue(DateTime::fromQDateTime(m.date.toLocalTime()));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vadavuv::stress
