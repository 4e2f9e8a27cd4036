/*
 * Reads the stored Oura, Polar and Intervals.icu vital signs of a time range and gives them out in
 * two forms. getSensingForRange turns Oura and Polar entities into typed SensingModel records.
 * SensingDomainReader::read answers a query with Json rows instead: it selects columns by
 * position, fills a model with the same fields and lets the model write its map. The field mapping
 * therefore exists twice, and a change to one has to be made in the other. Intervals.icu rows come
 * only from read, and only when the request calls for them.
 */
#include "features/sensing/data/sensing_reads.h"

#include "core/stored_day_rows.h"
#include "data/table/database.h"
#include "features/sensing/data/intervals_sensing_table.h"

namespace vadavuv::sensing {

namespace {

// Row must have a date column, since both the filter and the order name it. Both ends of the range
// are included, and the newest row comes first.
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
  // An Oura row stored without a timestamp counts as measured at its date.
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
  // Polar rows have no timestamp column, so the start of the measurement serves, or the date when
  // that is null.
  m.timestamp = row.startTime.value_or(row.date);
  // The whole percent also fills spo2Percentage, the field Oura's value goes to, so both providers
  // can be read from one place: 97 becomes 97.0.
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

// The result is not in one date order: the Oura records come first, then the Polar ones, each
// group newest first. A day measured by both gives a record from each.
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
  // A longer name must have a dot right before the suffix. For "sensing.hrv" (11 characters),
  // "intervals.sensing.hrv" (21) has it at index 21 - 11 - 1 = 9, while "sensing.hrv_sdnn" does
  // not match at all. The sizes are compared first, so the index cannot be negative.
  const QString n = QString::fromLatin1(name);
  for (const QString& v : request.variables)
    if (v == n || (v.size() > n.size() && v.endsWith(n) && v[v.size() - n.size() - 1] == QLatin1Char('.'))) return true;
  return false;
}

// Null is tested before the conversion, here and in the two readers below, so a missing
// measurement stays empty instead of becoming a number or text.
std::optional<double> storedReal(const db::SqlValue& v) {
  if (db::isNull(v)) return std::nullopt;
  return db::Real::fromSql(v);
}

std::optional<qint64> storedInteger(const db::SqlValue& v) {
  if (db::isNull(v)) return std::nullopt;
  return db::Integer::fromSql(v);
}

std::optional<QString> storedText(const db::SqlValue& v) {
  if (db::isNull(v)) return std::nullopt;
  return db::Text::fromSql(v);
}

// The record's row with its times given; which provider measured it, so a provider's values can
// be told apart.
Json sensingRow(const SensingModel& m, Json date, Json timestamp, const char* integration) {
  // The times are passed in because read leaves the model's own date and timestamp unset.
  Json row = m.toMapDomainPrefixed(std::move(date), std::move(timestamp));
  row["sensing.integration"] = integration;
  return row;
}

Json sensingNumber(const std::optional<double>& v) { return v ? Json(*v) : Json(); }

}  // namespace

core::QueryRows SensingDomainReader::read(const core::DomainReadRequest& request) {
  core::QueryRows rows;
  // The records' fields as the entity readers give them, read by position, each time once.
  for (const db::Row& stored :
       core::storedRowsNewestFirst(database_, OuraSensingEntity::table().name,
                                   QStringLiteral("date, timestamp, cardiovascular_age, vo2_max, spo2_percentage, "
                                                  "breathing_disturbance_index"),
                                   0, request.start, request.end)) {
    // The indexes follow the column list of the query: 0 is date, 1 timestamp, 2
    // cardiovascular_age. A column inserted in the middle shifts those after it.
    const auto& v = stored.values();
    SensingModel m;
    m.cardiovascularAge = storedReal(v[2]);
    m.vo2Max = storedReal(v[3]);
    m.spo2Percentage = storedReal(v[4]);
    m.breathingDisturbanceIndex = storedReal(v[5]);
    Json date = core::storedDateValue(v[0]);
    // The date is copied here while it still holds its value; the next line moves it away.
    Json timestamp = db::isNull(v[1]) ? date : core::storedDateValue(v[1]);
    rows.push_back(sensingRow(m, std::move(date), std::move(timestamp), "oura"));
  }
  // Polar's altitude is offered by name but is not part of the record.
  const bool altitude = sensingNameAsked(request, "sensing.altitude_meters");
  for (const db::Row& stored :
       core::storedRowsNewestFirst(database_, PolarSensingEntity::table().name,
                                   QStringLiteral("date, start_time, temperature_celsius, recording_time_delta_milliseconds, "
                                                  "sleep_time_skin_temperature_celsius, deviation_from_baseline_celsius, "
                                                  "test_status, blood_oxygen_percent, spo2_class, "
                                                  "spo2_value_deviation_from_baseline, spo2_quality_average_percent, "
                                                  "average_heart_rate_bpm, heart_rate_variability_ms, "
                                                  "spo2_hrv_deviation_from_baseline, altitude_meters"),
                                   0, request.start, request.end)) {
    // By position again, from date at 0 to altitude_meters at 14; the list and the indexes have to
    // change together.
    const auto& v = stored.values();
    SensingModel m;
    // Read ahead of the other fields because spo2Percentage is derived from it.
    m.bloodOxygenPercent = storedInteger(v[7]);
    if (m.bloodOxygenPercent) m.spo2Percentage = static_cast<double>(*m.bloodOxygenPercent);
    m.temperatureCelsius = storedReal(v[2]);
    m.recordingTimeDeltaMilliseconds = storedInteger(v[3]);
    m.sleepTimeSkinTemperatureCelsius = storedReal(v[4]);
    m.deviationFromBaselineCelsius = storedReal(v[5]);
    m.testStatus = storedText(v[6]);
    m.spo2Class = storedText(v[8]);
    m.spo2ValueDeviationFromBaseline = storedText(v[9]);
    m.spo2QualityAveragePercent = storedInteger(v[10]);
    m.averageHeartRateBpm = storedInteger(v[11]);
    m.heartRateVariabilityMs = storedInteger(v[12]);
    m.spo2HrvDeviationFromBaseline = storedText(v[13]);
    Json date = core::storedDateValue(v[0]);
    Json timestamp = db::isNull(v[1]) ? date : core::storedDateValue(v[1]);
    Json row = sensingRow(m, std::move(date), std::move(timestamp), "polar");
    // The key is added only on request, and then to every Polar row, with an empty Json where no
    // altitude is stored.
    if (altitude) {
      const auto meters = storedInteger(v[14]);
      row["sensing.altitude_meters"] = meters ? Json(*meters) : Json();
    }
    rows.push_back(std::move(row));
  }
  // Intervals.icu's vital signs have no record of their own; their rows come when a name it
  // measures is asked for, or Intervals.icu is named.
  const bool intervals = sensingNameAsked(request, "sensing.hrv") || sensingNameAsked(request, "sensing.rhr") ||
                         sensingNameAsked(request, "sensing.hrv_sdnn") || sensingNameAsked(request, "sensing.vo2_max") ||
                         sensingNameAsked(request, "sensing.spo2_percentage") ||
                         (request.integrations && request.integrations->contains(QStringLiteral("intervals")));
  // Oura has VO2max and SpO2 too, so asking for "sensing.vo2_max" brings rows of both providers.
  // Without a matching name or integration this table is not queried.
  if (intervals) {
    for (const auto& r : sensingRowsBetween<IntervalsSensingEntity>(database_, request.start, request.end)) {
      Json row = Json::object();
      row["domainType"] = "sensing";
      row["sensing.date"] = core::dateTimeValue(DateTime::fromQDateTime(r.date.toLocalTime()));
      // The table holds no time of measurement besides the day, and synced_at is only the time of
      // saving, so the date serves for both.
      row["sensing.timestamp"] = row["sensing.date"];
      row["sensing.integration"] = "intervals";
      // A missing value still gets its key, so the Intervals.icu rows all have the same shape.
      row["sensing.hrv"] = sensingNumber(r.hrv);
      row["sensing.rhr"] = sensingNumber(r.rhr);
      row["sensing.vo2_max"] = sensingNumber(r.vo2max);
      row["sensing.hrv_sdnn"] = sensingNumber(r.hrvSdnn);
      row["sensing.spo2_percentage"] = sensingNumber(r.spO2);
      rows.push_back(std::move(row));
    }
  }
  // The providers' rows follow one another and are not merged by date.
  return rows;
}

}  // namespace vadavuv::sensing
