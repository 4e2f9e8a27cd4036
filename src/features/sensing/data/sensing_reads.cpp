#include "features/sensing/data/sensing_reads.h"

#include "data/table/database.h"

namespace vadavuv::sensing {

namespace {

template <class Row>
std::vector<Row> sensingRowsBetween(db::Database& database, const QDateTime& start, const QDateTime& end) {
  return database.from<Row>()
      .whereOp(QStringLiteral("date"), QStringLiteral(">="), db::DateTime::toSql(start))
      .whereOp(QStringLiteral("date"), QStringLiteral("<="), db::DateTime::toSql(end))
      .orderBy(QStringLiteral("date"), db::SortOrder::descending)
      .get();
}

}  // namespace

std::vector<OuraSensingEntity> getOuraSensingEntityForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  return sensingRowsBetween<OuraSensingEntity>(database, start, end);
}

std::vector<PolarSensingEntity> getPolarSensingEntityForRange(db::Database& database, const QDateTime& start,
                                                              const QDateTime& end) {
  return sensingRowsBetween<PolarSensingEntity>(database, start, end);
}

SensingModel sensingFromOura(const OuraSensingEntity& row) {
  SensingModel m;
  m.date = row.date;
  m.timestamp = row.timestamp.value_or(row.date);
  m.cardiovascularAge = row.cardiovascularAge;
  m.vo2Max = row.vo2Max;
  m.spo2Percentage = row.spo2Percentage;
  m.breathingDisturbanceIndex = row.breathingDisturbanceIndex;
  return m;
}

SensingModel sensingFromPolar(const PolarSensingEntity& row) {
  SensingModel m;
  m.date = row.date;
  m.timestamp = row.startTime.value_or(row.date);
  if (row.bloodOxygenPercent) m.spo2Percentage = static_cast<double>(*row.bloodOxygenPercent);
  m.temperatureCelsius = row.temperatureCelsius;
  m.recordingTimeDeltaMilliseconds = row.recordingTimeDeltaMilliseconds;
  m.sleepTimeSkinTemperatureCelsius = row.sleepTimeSkinTemperatureCelsius;
  m.deviationFromBaselineCelsius = row.deviationFromBaselineCelsius;
  m.testStatus = row.testStatus;
  m.bloodOxygenPercent = row.bloodOxygenPercent;
  m.spo2Class = row.spo2Class;
  m.spo2ValueDeviationFromBaseline = row.spo2ValueDeviationFromBaseline;
  m.spo2QualityAveragePercent = row.spo2QualityAveragePercent;
  m.averageHeartRateBpm = row.averageHeartRateBpm;
  m.heartRateVariabilityMs = row.heartRateVariabilityMs;
  m.spo2HrvDeviationFromBaseline = row.spo2HrvDeviationFromBaseline;
  return m;
}

std::vector<SensingModel> getSensingForRange(db::Database& database, const QDateTime& start, const QDateTime& end) {
  std::vector<SensingModel> out;
  for (const auto& r : getOuraSensingEntityForRange(database, start, end)) out.push_back(sensingFromOura(r));
  for (const auto& r : getPolarSensingEntityForRange(database, start, end)) out.push_back(sensingFromPolar(r));
  return out;
}

SensingDomainReader::SensingDomainReader(db::Database& database) : database_(database) {}

QString SensingDomainReader::domain() const { return QStringLiteral("sensing"); }

core::QueryRows SensingDomainReader::read(const core::DomainReadRequest& request) {
  core::QueryRows rows;
  for (const SensingModel& m : getSensingForRange(database_, request.start, request.end)) {
    Json row = m.toMapDomainPrefixed();
    row["sensing.date"] = core::dateTimeValue(DateTime::fromQDateTime(m.date.toLocalTime()));
    row["sensing.timestamp"] = core::dateTimeValue(DateTime::fromQDateTime(m.timestamp.toLocalTime()));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vadavuv::sensing
