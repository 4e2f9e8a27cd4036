#include "features/training/data/training_domain_reader.h"

#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/data/queries/range_map_query.h"
#include "features/training/data/session_column_mapping.h"

#include <QHash>

#include <type_traits>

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

// The range query reports date-time columns as milliseconds; rows carry local date-times.
void toLocalDateTimes(Json& row) {
  for (auto it = row.begin(); it != row.end(); ++it) {
    if (!it->is_number_integer()) continue;
    const QString key = QString::fromStdString(it.key());
    if (!key.startsWith(QLatin1String("training."))) continue;
    const auto entry = columnForVariable(fieldOf(key));
    if (!entry || entry->type != QLatin1String(kTypeDateTime)) continue;
    if (const auto local = core::localFromMilliseconds(it->get<qint64>())) *it = core::dateTimeValue(*local);
  }
}

template <class Series>
Json sampleRows(const Series& series, const std::string& key) {
  Json list = Json::array();
  list.get_ref<Json::array_t&>().reserve(series.size());
  for (const auto& e : series) {
    Json row = Json::object();
    row["time"] = core::dateTimeValue(DateTime::fromMicroseconds(e.us, false));
    row[key] = e.value;
    list.push_back(std::move(row));
  }
  return list;
}

}  // namespace

TrainingDomainReader::TrainingDomainReader(db::Database& database, TrainingServices services)
    : database_(database), services_(std::move(services)) {}

QString TrainingDomainReader::domain() const { return QStringLiteral("training"); }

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
  core::QueryRows rows = getTrainingSessionsForRangeMap(database_, services_)(request.start, request.end, options);

  QHash<QString, training::VariableSamples> samples;
  if (!seriesNames.isEmpty() && !rows.empty()) {
    QStringList ids;
    for (const Json& row : rows)
      if (const auto it = row.find("id"); it != row.end() && it->is_string())
        ids << QString::fromStdString(it->get<std::string>());
    samples = training::getMultipleSessionsSamplesByVariable(services_.analytical.get(), ids, storeVariables);
  }

  for (Json& row : rows) {
    toLocalDateTimes(row);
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
                  return sampleRows(s, key);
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

}  // namespace vadavuv::training
