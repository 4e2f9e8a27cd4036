/*
 * Loads complete records for the sessions on the explorer's workbench and converts them to the
 * training model or to flat JSON. getTrainingSessionsForWorkbench joins session, device and lap
 * rows with position samples and computes the session totals from the laps. attachWorkbenchSamples
 * runs on those records afterwards and adds the remaining series, which toMapDomainPrefixed writes
 * out when they are there. A row without a needed value raises, so a single incomplete row fails
 * the whole load.
 */
#include "features/explorer/training/session_workbench_data.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "features/devices/device_service.h"
#include "features/devices/device_table.h"
#include "features/training/data/duckdb/sample_column.h"
#include "features/training/data/duckdb/training_sample_columns.h"
#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/model/session_model.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vadavuv::explorer {
namespace {

// The returned reference points into the argument. The calls below pass temporaries that live
// until the end of the statement, so the value must be copied there; keeping the reference would
// leave it dangling.
template <class T>
const T& required(const std::optional<T>& value, const char* what) {
  if (!value) throw std::runtime_error(std::string("workbench row without ") + what);
  return *value;
}

db::SqlArgs textArgs(const QStringList& ids) {
  db::SqlArgs args;
  for (const auto& id : ids) args.push_back(id);
  return args;
}

// Sample times enter the JSON as decimal text, 1500 ms as "1500", while the session's start and
// end stay numbers.
std::string msText(const DateTime& t) { return std::to_string(t.milliseconds()); }

}  // namespace

// False without laps, and also when the session's positions all lie outside its laps, since only
// samples cut to a lap are kept.
bool TrainingSessionWorkbenchData::hasPositionSamples() const {
  return std::any_of(laps.begin(), laps.end(), [](const auto& l) { return !l.positionSamples.isEmpty(); });
}

training::TrainingSession TrainingSessionWorkbenchData::toTrainingSession() const {
  training::TrainingSession s;
  s.id = id;
  s.type = type;
  s.integration = integration;
  s.date = DateTime::fromQDateTime(startTime);
  s.startTime = s.date;
  s.endTime = DateTime::fromQDateTime(endTime);
  s.totalDistance = totalDistance;
  s.duration = std::chrono::seconds(durationSeconds);
  s.caloriesTotal = caloriesTotal;
  s.hrAverage = hrAverage;
  s.hrMax = hrMax;
  s.device = device;
  // The model nests laps in sub-sessions, while this record has one flat list, so all laps go into
  // a single made-up sub-session. Its id is derived, "a1" giving "a1_subsession"; the laps keep
  // the sub-session id read from their rows, which need not match it.
  training::TrainingSubSession sub;
  sub.id = id + QStringLiteral("_subsession");
  // Relies on the laps being in order of start, as the loader's query returns them. Laps of 0 to
  // 20 and 20 to 45 minutes give 0 to 45, even if the session itself ends at 50.
  sub.startTime = laps.empty() ? s.startTime : DateTime::fromQDateTime(laps.front().startTime);
  sub.endTime = laps.empty() ? s.endTime : DateTime::fromQDateTime(laps.back().endTime);
  sub.duration = s.duration;
  for (const auto& l : laps) {
    training::Lap lap;
    lap.id = l.id;
    lap.sessionId = l.sessionId;
    lap.subSessionId = l.subSessionId;
    lap.startTime = DateTime::fromQDateTime(l.startTime);
    lap.endTime = DateTime::fromQDateTime(l.endTime);
    lap.type = l.type;
    lap.positionSamples = l.positionSamples;
    lap.totalDistance = l.totalDistance;
    lap.duration = std::chrono::seconds(l.durationSeconds);
    lap.hrAverage = l.hrAverage;
    lap.hrMax = l.hrMax;
    lap.caloriesTotal = l.caloriesTotal;
    sub.laps.push_back(std::move(lap));
  }
  s.sessions.push_back(std::move(sub));
  return s;
}

Json TrainingSessionWorkbenchData::toMapDomainPrefixed() const {
  const std::string p = integration.toStdString();
  // Most keys carry the integration in front: for "demo", "type" becomes "demo.training.type". The
  // device keys and "training.integration" have no such prefix, so they can be read without
  // knowing the integration.
  const auto key = [&p](const char* name) { return p + ".training." + name; };
  Json m = Json::object();
  m["domainType"] = "training";
  m["id"] = id.toStdString();
  m["training.integration"] = p;
  m[key("id")] = id.toStdString();
  m[key("type")] = type.toStdString();
  m[key("integration")] = p;
  m[key("start_time")] = startTime.toMSecsSinceEpoch();
  m[key("end_time")] = endTime.toMSecsSinceEpoch();
  m[key("duration_seconds")] = durationSeconds;
  m[key("total_distance")] = totalDistance;
  m[key("hr_average")] = hrAverage;
  m[key("hr_max")] = hrMax;
  // The record holds none of these values. The keys are still written, so a reader finds a number,
  // but 0.0 here does not mean a measured zero.
  for (const char* zero : {"speed_avg", "speed_max", "pace_average", "power_average", "cadence_average", "altitude_average"})
    m[key(zero)] = 0.0;
  m[key("calories_total")] = caloriesTotal;
  Json positions = Json::array();
  for (const auto& lap : laps) {
    for (const auto& e : lap.positionSamples) {
      positions.push_back({{"time", msText(lap.positionSamples.timeOf(e))},
                           {"value", {{"lat", e.value.lat}, {"lng", e.value.lng}}}});
    }
  }
  m[key("position_samples")] = std::move(positions);
  // Takes a pointer to a member so one lambda serves all four texts. Without a device the keys are
  // still present, with null as value.
  const auto deviceText = [this](QString training::Device::*field) -> Json {
    return device ? Json(((*device).*field).toStdString()) : Json();
  };
  m["training.device_name"] = deviceText(&training::Device::product);
  m["training.device_manufacturer"] = deviceText(&training::Device::manufacturer);
  m["training.device_type"] = deviceText(&training::Device::deviceType);
  m["training.device_serial_number"] = deviceText(&training::Device::serialNumber);
  if (cachedSamples) {
    for (const auto& [variable, series] : *cachedSamples) {
      Json list = Json::array();
      for (const auto& [time, value] : series) list.push_back({{"time", msText(time)}, {"value", value}});
      m[p + ".training." + variable.toStdString() + "_samples"] = std::move(list);
    }
  }
  return m;
}

// The result follows the order of sessionIds, not that of the rows: for b, x, a with x unknown it
// holds b, then a. A repeated id gives a repeated record.
std::vector<TrainingSessionWorkbenchData> getTrainingSessionsForWorkbench(db::Database& database,
                                                                         duck::DuckDBService* analytical,
                                                                         const QStringList& sessionIds) {
  if (sessionIds.isEmpty()) return {};
  const auto sessions = database.from<training::TrainingSessionEntity>().whereIn(QStringLiteral("id"), textArgs(sessionIds)).get();
  if (sessions.empty()) return {};

  db::SqlArgs deviceIds;
  for (const auto& s : sessions) {
    const db::SqlValue id(s.deviceId);
    // Ids of 0 or below count as no device, and each id is asked for once: sessions with devices
    // 4, 0 and 4 query only 4.
    if (s.deviceId > 0 && std::find(deviceIds.begin(), deviceIds.end(), id) == deviceIds.end()) deviceIds.push_back(id);
  }
  QHash<qint64, training::Device> devices;
  if (!deviceIds.empty()) {
    for (const auto& d : database.from<devices::DeviceEntity>().whereIn(QStringLiteral("id"), deviceIds).get())
      devices.insert(d.id, training::deviceFromEntity(d));
  }

  // One statement for the laps of every id, the ids bound as parameters.
  QStringList marks;
  // Three ids give "?,?,?". The marks and the bound values both come from sessionIds, so their
  // counts agree.
  for (int i = 0; i < sessionIds.size(); ++i) marks << QStringLiteral("?");
  const auto lapRows = database.select(
      QStringLiteral("SELECT id, session_id, sub_session_id, start_time, end_time, type, duration_seconds, "
                     "calories_total, total_distance, hr_average, hr_max FROM training_session_laps "
                     "WHERE session_id IN (%1) ORDER BY start_time ASC")
          .arg(marks.join(QLatin1Char(','))),
      textArgs(sessionIds));

  QStringList present;
  for (const auto& s : sessions) present << s.id;
  // Only positions are read here; the other series come later through attachWorkbenchSamples.
  training::SampleColumnSet positionOnly;
  positionOnly.insert(training::SampleColumn::position);
  const auto samples = training::getTrainingSamples(analytical, present, positionOnly);

  QHash<QString, std::vector<WorkbenchSessionLap>> lapsBySession;
  for (const auto& row : lapRows) {
    WorkbenchSessionLap lap;
    const auto text = [&row](const char* name) -> std::optional<QString> {
      const auto v = row.value(QString::fromLatin1(name));
      if (db::isNull(v)) return std::nullopt;
      if (const auto* t = std::get_if<QString>(&v)) return *t;
      return db::sqlValueToString(v);
    };
    // Integers and reals are both accepted, and null or text counts as 0, so a lap without heart
    // rate or calories still loads.
    const auto number = [&row](const char* name) -> double {
      const auto v = row.value(QString::fromLatin1(name));
      if (const auto* i = std::get_if<qint64>(&v)) return static_cast<double>(*i);
      if (const auto* d = std::get_if<double>(&v)) return *d;
      return 0.0;
    };
    const auto time = [&row](const char* name) -> std::optional<QDateTime> {
      const auto v = row.value(QString::fromLatin1(name));
      if (db::isNull(v)) return std::nullopt;
      return db::DateTime::fromSql(v);
    };
    // The ids and both times place the lap in its session and select its samples, so a null in one
    // of them raises. A null type merely becomes empty text.
    lap.id = required(text("id"), "lap id");
    lap.sessionId = required(text("session_id"), "lap session id");
    lap.subSessionId = required(text("sub_session_id"), "lap sub-session id");
    lap.startTime = required(time("start_time"), "lap start");
    lap.endTime = required(time("end_time"), "lap end");
    lap.type = text("type").value_or(QString());
    lap.durationSeconds = static_cast<qint64>(number("duration_seconds"));
    lap.caloriesTotal = static_cast<int>(number("calories_total"));
    lap.totalDistance = number("total_distance");
    lap.hrAverage = static_cast<int>(number("hr_average"));
    lap.hrMax = static_cast<int>(number("hr_max"));
    const auto s = samples.find(lap.sessionId);
    if (s != samples.end()) {
      // Cuts the session's positions down to the lap's time range; a session without samples
      // leaves the lap's list empty.
      lap.positionSamples = s->positionSamples.between(DateTime::fromQDateTime(lap.startTime),
                                                       DateTime::fromQDateTime(lap.endTime));
    }
    lapsBySession[lap.sessionId].push_back(std::move(lap));
  }

  QHash<QString, const training::TrainingSessionEntity*> byId;
  // The map points into sessions, which is const and outlives it, so the pointers stay valid
  // through the loop below.
  for (const auto& s : sessions) byId.insert(s.id, &s);
  std::vector<TrainingSessionWorkbenchData> out;
  for (const auto& id : sessionIds) {
    const auto it = byId.find(id);
    if (it == byId.end()) continue;
    const training::TrainingSessionEntity& s = **it;
    TrainingSessionWorkbenchData record;
    record.id = s.id;
    record.type = s.type;
    record.integration = s.integration;
    record.startTime = required(s.startTime, "session start");
    record.endTime = required(s.endTime, "session end");
    if (devices.contains(s.deviceId)) record.device = devices.value(s.deviceId);
    record.laps = lapsBySession.value(id);
    double hrSum = 0;
    int hrCount = 0;
    // Totals are summed from the laps and not taken from the session row, so a session without
    // laps adds nothing to them.
    for (const auto& lap : record.laps) {
      record.totalDistance += lap.totalDistance;
      record.durationSeconds += lap.durationSeconds;
      record.caloriesTotal += lap.caloriesTotal;
      record.hrMax = std::max(record.hrMax, lap.hrMax);
      if (lap.hrAverage > 0) {
        hrSum += lap.hrAverage;
        ++hrCount;
      }
    }
    // The plain mean of the lap averages, not weighted by length, leaving out laps without heart
    // rate: 140, 0 and 151 give 291 / 2 = 145.5, rounded to 146.
    record.hrAverage = hrCount > 0 ? static_cast<int>(std::round(hrSum / hrCount)) : 0;
    out.push_back(std::move(record));
  }
  return out;
}

void attachWorkbenchSamples(duck::DuckDBService* analytical, std::vector<TrainingSessionWorkbenchData>& records) {
  if (records.empty()) return;
  QStringList ids;
  for (const auto& r : records) ids << r.id;
  const auto bySession = training::getMultipleSessionsSamplesByVariable(analytical, ids, workbenchSampleVariables());
  for (auto& record : records) {
    const auto it = bySession.find(record.id);
    // A session without samples keeps cachedSamples as it was, so unset stays distinct from an
    // attached but empty set.
    if (it == bySession.end()) continue;
    if (!record.cachedSamples) record.cachedSamples.emplace();
    for (const auto& [variable, series] : *it) {
      WorkbenchSeries values;
      std::visit(
          [&values](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            // A position has no single number to convert, so the branch is not even compiled for
            // it and its variable gets an empty series.
            if constexpr (!std::is_same_v<S, training::PositionSeries>) {
              values.reserve(s.size());
              for (const auto& e : s) values.emplace_back(s.timeOf(e), static_cast<double>(e.value));
            }
          },
          series);
      (*record.cachedSamples)[variable] = std::move(values);
    }
  }
}

}  // namespace vadavuv::explorer
