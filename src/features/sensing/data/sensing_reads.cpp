#include "features/sensing/data/sensing_reads.h"

#include "data/table/database.h"
#include "features/sensing/data/intervals_sensing_table.h"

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

namespace {

// Asked for by its name or a provider-qualified one ("intervals.sensing.hrv").
bool sensingNameAsked(const core::DomainReadRequest& request, const char* name) {
  const QString n = QString::fromLatin1(name);
  for (const QString& v : request.variables)
    if (v == n || (v.size() > n.size() && v.endsWith(n) && v[v.size() - n.size() - 1] == QLatin1Char('.'))) return true;
  return false;
}

Json sensingRow(const SensingModel& m, const char* integration) {
  Json row = m.toMapDomainPrefixed();
  row["sensing.date"] = core::dateTimeValue(DateTime::fromQDateTime(m.date.toLocalTime()));
  row["sensing.timestamp"] = core::dateTimeValue(DateTime::fromQDateTime(m.timestamp.toLocalTime()));
  // Which provider measured it, so a provider's values can be told apart.
  row["sensing.integration"] = integration;
  return row;
}

Json sensingNumber(const std::optional<double>& v) { return v ? Json(*v) : Json(); }

}  // namespace

core::QueryRows SensingDomainReader::read(const core::DomainReadRequest& request) {
  core::QueryRows rows;
  for (const auto& r : getOuraSensingEntityForRange(database_, request.start, request.end))
    rows.push_back(sensingRow(sensingFromOura(r), "oura"));
  // Polar's altitude is offered by name but is not part of the record.
  const bool altitude = sensingNameAsked(request, "sensing.altitude_meters");
  for (const auto& r : getPolarSensingEntityForRange(database_, request.start, request.end)) {
    Json row = sensingRow(sensingFromPolar(r), "polar");
    if (altitude) row["sensing.altitude_meters"] = r.altitudeMeters ? Json(*r.altitudeMeters) : Json();
    rows.push_back(std::move(row));
  }
  // Intervals.icu's vital signs have no record of their own; their rows come when a name it
  // measures is asked for, or Intervals.icu is named.
  const bool intervals = sensingNameAsked(request, "sensing.hrv") || sensingNameAsked(request, "sensing.rhr") ||
                         sensingNameAsked(request, "sensing.hrv_sdnn") || sensingNameAsked(request, "sensing.vo2_max") ||
                         sensingNameAsked(request, "sensing.spo2_percentage") ||
                         (request.integrations && request.integrations->contains(QStringLiteral("intervals")));
  if (intervals) {
    for (const auto& r : sensingRowsBetween<IntervalsSensingEntity>(database_, request.start, request.end)) {
      Json row = Json::object();
      row["domainType"] = "sensing";
      row["sensing.date"] = core::dateTimeValue(DateTime::fromQDateTime(r.date.toLocalTime()));
      row["sensing.timestamp"] = row["sensing.date"];
      row["sensing.integration"] = "intervals";
      row["sensing.hrv"] = sensingNumber(r.hrv);
      row["sensing.rhr"] = sensingNumber(r.rhr);
      row["sensing.vo2_max"] = sensingNumber(r.vo2max);
      row["sensing.hrv_sdnn"] = sensingNumber(r.hrvSdnn);
      row["sensing.spo2_percentage"] = sensingNumber(r.spO2);
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

}  // namespace vadavuv::sensing
