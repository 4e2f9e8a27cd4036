#include "features/training/data/training_domain_reader.h"

#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/data/queries/range_map_query.h"
#include "features/training/data/session_column_mapping.h"
#include "features/training/load/training_load_repository.h"
#include "data/duckdb/duckdb_service.h"
#include "features/training/model/session_wall_clock.h"

#include <QHash>

#include <type_traits>
#include <unordered_map>

namespace vadavuv::training {

namespace {

// Sample series the reader lists per session, by the variable's field name, with the sample
// store's variable name.
const QHash<QString, QString>& sampleSeriesNames() {
  static const QHash<QString, QString> names{
      {QStringLiteral("hr_samples"), QStringLiteral("hr")},
      {QStringLiteral("speed_samples"), QStringLiteral("speed")},
      {QStringLiteral("pace_samples"), QStringLiteral("pace")},
      {QStringLiteral("power_samples"), QStringLiteral("power")},
      {QStringLiteral("cadence_samples"), QStringLiteral("cadence")},
      {QStringLiteral("altitude_samples"), QStringLiteral("altitude")},
      {QStringLiteral("distance_samples"), QStringLiteral("distance")},
  };
  return names;
}

QString fieldOf(const QString& name) { return name.section(QLatin1Char('.'), 1); }

// Fitness, fatigue, form and their ratio are no columns of a session: they are the athlete's one
// training-load series (the Performance widget's) on the day the session falls on.
const DailyValues* loadSeriesOf(const TrainingLoadData& data, const QString& field) {
  if (field == QLatin1String("atl")) return &data.atl;
  if (field == QLatin1String("ctl")) return &data.ctl;
  if (field == QLatin1String("tsb")) return &data.tsb;
  if (field == QLatin1String("acwr")) return &data.acwr;
  return nullptr;
}

QStringList loadVariablesOf(const QStringList& variables) {
  static const TrainingLoadData none;
  QStringList out;
  for (const QString& v : variables)
    if (v.startsWith(QLatin1String("training.")) && loadSeriesOf(none, fieldOf(v)) && !out.contains(v)) out << v;
  return out;
}

const QString kSessionLoadVariable = QStringLiteral("training.effort_score");

// A session's offset can put its wall clock up to 14 hours either side of the instant.
constexpr qint64 kWallClockReachSeconds = 14 * 3600;

std::optional<qint64> trainingRowInteger(const Json& row, const char* key) {
  const auto it = row.find(key);
  if (it == row.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<qint64>();
}

// Which row keys name a training date-time column, looked up once per key for one read's rows.
class TrainingDateTimeKeys {
 public:
  bool contains(const std::string& key) {
    const auto [it, inserted] = known_.try_emplace(key, false);
    if (inserted) {
      const QString name = QString::fromStdString(key);
      if (name.startsWith(QLatin1String("training."))) {
        const auto entry = columnForVariable(fieldOf(name));
        it->second = entry && entry->type == QLatin1String(kTypeDateTime);
      }
    }
    return it->second;
  }

 private:
  std::unordered_map<std::string, bool> known_;
};

// The range query reports date-time columns as milliseconds; rows carry the session's wall clock
// as local date-times.
void toWallClockDateTimes(Json& row, const SessionClockShift& shift, TrainingDateTimeKeys& dateTimeKeys) {
  for (auto it = row.begin(); it != row.end(); ++it) {
    if (!it->is_number_integer() || !dateTimeKeys.contains(it.key())) continue;
    if (const auto local = core::localFromMilliseconds(it->get<qint64>()))
      *it = core::dateTimeValue(shift.at(local->microseconds()));
  }
}

template <class Series>
Json sampleRows(const Series& series, const std::string& key, const SessionClockShift& shift) {
  Json list = Json::array();
  list.get_ref<Json::array_t&>().reserve(series.size());
  for (const auto& e : series) {
    Json row = Json::object();
    auto& entries = row.get_ref<Json::object_t&>();
    entries.reserve(4);  // room for the domain and the day the engine adds to a sample row
    entries.emplace_back("time", core::dateTimeValue(shift.at(e.us)));
    entries.emplace_back(key, e.value);
    list.push_back(std::move(row));
  }
  return list;
}

}  // namespace

TrainingDomainReader::TrainingDomainReader(db::Database& database, TrainingServices services)
    : database_(database), services_(std::move(services)) {}

QString TrainingDomainReader::domain() const { return QStringLiteral("training"); }

std::optional<core::QueryTable> TrainingDomainReader::readTable(const core::DomainReadRequest& request) {
  // Sample lists are rows of their own in each row; the load series' figures are added per row.
  for (const QString& v : request.variables)
    if (sampleSeriesNames().contains(fieldOf(v))) return std::nullopt;
  if (!loadVariablesOf(request.variables).isEmpty() || request.variables.contains(kSessionLoadVariable)) return std::nullopt;
  RangeMapOptions options;
  options.integrations = request.integrations;
  options.variables = request.variables;
  options.exactEnd = true;
  options.withUtcOffset = true;
  const QDateTime last = trainingRangeQueryEnd(request.end);
  return getTrainingSessionTableForRange(database_, request.start.addSecs(-kWallClockReachSeconds),
                                         last.addSecs(kWallClockReachSeconds), options,
                                         request.start.toMSecsSinceEpoch() * 1000, last.toMSecsSinceEpoch() * 1000);
}

core::QueryRows TrainingDomainReader::read(const core::DomainReadRequest& request) {
  // Sample lists come from one read below; the range query still gets the position series
  // (its track) and everything that is not a sample list.
  QStringList variables;
  QStringList seriesNames;       // requested sample list names, in request order
  QStringList storeVariables;    // their sample store names
  for (const QString& v : request.variables) {
    const auto it = sampleSeriesNames().constFind(fieldOf(v));
    if (it == sampleSeriesNames().cend()) {
      variables << v;
      continue;
    }
    if (!v.startsWith(QLatin1String("training.")) || seriesNames.contains(v)) continue;
    seriesNames << v;
    if (!storeVariables.contains(*it)) storeVariables << *it;
  }

  RangeMapOptions options;
  options.integrations = request.integrations;
  options.variables = variables;
  // A session belongs to the range by its own wall clock, so the stored instants are read with
  // the widest offsets' reach and the sessions outside are left out below.
  options.exactEnd = true;
  options.withUtcOffset = true;
  const QDateTime last = trainingRangeQueryEnd(request.end);
  core::QueryRows read = getTrainingSessionsForRangeMap(database_, services_)(
      request.start.addSecs(-kWallClockReachSeconds), last.addSecs(kWallClockReachSeconds), options);
  const qint64 fromUs = request.start.toMSecsSinceEpoch() * 1000;
  const qint64 toUs = last.toMSecsSinceEpoch() * 1000;
  core::QueryRows rows;
  std::vector<SessionClockShift> shifts;
  rows.reserve(read.size());
  for (Json& row : read) {
    const qint64 offset = trainingRowInteger(row, "startTimeUtcOffset").value_or(0);
    row.erase("startTimeUtcOffset");
    const auto startMs = trainingRowInteger(row, "training.start_time");
    if (!startMs) continue;
    const qint64 startUs = *startMs * 1000;
    const SessionClockShift shift(offset, startUs, trainingRowInteger(row, "training.end_time").value_or(*startMs) * 1000);
    const qint64 wallUs = shift.at(startUs).microseconds();
    if (wallUs < fromUs || wallUs > toUs) continue;
    rows.push_back(std::move(row));
    shifts.push_back(shift);
  }

  QHash<QString, training::VariableSamples> samples;
  if (!seriesNames.isEmpty() && !rows.empty()) {
    QStringList ids;
    for (const Json& row : rows)
      if (const auto it = row.find("id"); it != row.end() && it->is_string())
        ids << QString::fromStdString(it->get<std::string>());
    samples = training::getMultipleSessionsSamplesByVariable(services_.analytical.get(), ids, storeVariables);
  }

  addLoadFigures(rows, request, last);
  addSessionLoads(rows, request);

  TrainingDateTimeKeys dateTimeKeys;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    Json& row = rows[r];
    const SessionClockShift& shift = shifts[r];
    toWallClockDateTimes(row, shift, dateTimeKeys);
    if (seriesNames.isEmpty()) continue;
    const QString id = QString::fromStdString(row.value("id", std::string()));
    const auto sit = samples.constFind(id);
    for (const QString& name : seriesNames) {
      const std::string key = name.toStdString();
      Json list = Json::array();
      if (sit != samples.cend()) {
        const auto series = sit->find(sampleSeriesNames().value(fieldOf(name)));
        if (series != sit->end()) {
          list = std::visit(
              [&](const auto& s) -> Json {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, IntSeries> || std::is_same_v<S, RealSeries>) {
                  return sampleRows(s, key, shift);
                } else {
                  return Json::array();
                }
              },
              series->second);
        }
      }
      row[key] = std::move(list);
    }
  }
  return rows;
}

void TrainingDomainReader::addLoadFigures(core::QueryRows& rows, const core::DomainReadRequest& request,
                                          const QDateTime& last) const {
  const QStringList names = loadVariablesOf(request.variables);
  if (names.isEmpty() || rows.empty() || !services_.analytical || !services_.analytical->isInitialized()) return;
  TrainingLoadData series;
  try {
    series = TrainingLoadRepository(*services_.analytical)
                 .getTrainingLoadData(DateTime::fromQDateTime(request.start.addSecs(-kWallClockReachSeconds)),
                                      DateTime::fromQDateTime(last.addSecs(kWallClockReachSeconds)));
  } catch (const duck::DuckDBStateError&) {
    return;  // no analytical store: the figures stay unknown rather than 0
  }
  for (Json& row : rows) {
    const auto startMs = trainingRowInteger(row, "training.start_time");
    if (!startMs) continue;
    // The series keeps a session's load on the local day of its start.
    const QDate day = localDayOf(DateTime::fromMicroseconds(*startMs * 1000, true));
    for (const QString& name : names)
      row[name.toStdString()] = valueAt(*loadSeriesOf(series, fieldOf(name)), day);
  }
}

void TrainingDomainReader::addSessionLoads(core::QueryRows& rows, const core::DomainReadRequest& request) const {
  if (!request.variables.contains(kSessionLoadVariable) || rows.empty()) return;
  if (!services_.analytical || !services_.analytical->isInitialized()) return;
  QStringList ids;
  for (const Json& row : rows)
    if (const auto it = row.find("id"); it != row.end() && it->is_string()) ids << QString::fromStdString(it->get<std::string>());
  QHash<QString, double> loads;
  try {
    loads = TrainingLoadRepository(*services_.analytical).getSessionLoads(ids);
  } catch (const duck::DuckDBStateError&) {
    return;  // no analytical store: the loads stay unknown rather than 0
  }
  const std::string key = kSessionLoadVariable.toStdString();
  for (Json& row : rows) {
    const auto it = row.find("id");
    if (it == row.end() || !it->is_string()) continue;
    const auto load = loads.constFind(QString::fromStdString(it->get<std::string>()));
    row[key] = load == loads.cend() ? Json() : Json(*load);
  }
}

}  // namespace vadavuv::training
