/*
 * Stores, reads and deletes hand-entered metric values, and turns the rows into models and JSON
 * maps. Values are kept as text; when the type is "number", that text must pass parseManualNumber
 * before an insert and again when a row becomes a model. Both read queries send their rows through
 * readManualRow, so one unreadable row costs a log line and not the whole result. The read and
 * delete functions return closures that hold the database by reference, so it must outlive them.
 */
#include "features/metrics/custom_metrics/manually_inputable/custom_metric_manual_input_value.h"

#include "core/query_row.h"
#include "data/table/column_types.h"
#include "data/table/database.h"
#include "features/metrics/custom_metrics/manually_inputable/manual_value_table.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <cmath>
#include <stdexcept>

namespace vadavuv::metrics {

namespace {

// Throwing form of parseManualNumber. Some callers want only the exception and drop the number.
double manualNumberValue(const QString& text) {
  const auto v = parseManualNumber(text);
  if (!v) throw std::invalid_argument(("Invalid number value: " + text).toStdString());
  return *v;
}

db::SqlArgs manualNameArgs(const QStringList& names) {
  db::SqlArgs args;
  for (const auto& n : names) args.push_back(n);
  return args;
}

}  // namespace

std::optional<double> parseManualNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

namespace {

// A stored row whose number does not read (stored before numbers were checked) is left out and
// named in the log, so one row never empties the list.
void readManualRow(const CustomMetricManualInputValue& row, std::vector<CustomMetricManualInputValueModel>& out) {
  try {
    out.push_back(CustomMetricManualInputValueModel::fromEntity(row));
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Skipping manual value %1 of %2").arg(row.id, row.metricName), QString::fromUtf8(e.what()));
  }
}

}  // namespace

CustomMetricManualInputValueModel CustomMetricManualInputValueModel::fromEntity(const CustomMetricManualInputValue& row) {
  // Called only for its exception: the model keeps the text as stored, and other types are not
  // checked.
  if (row.type == QLatin1String("number")) manualNumberValue(row.value);
  CustomMetricManualInputValueModel m;
  m.id = row.id;
  m.datetime = row.datetime;
  m.metricName = row.metricName;
  m.type = row.type;
  m.value = row.value;
  m.trainingSessionId = row.trainingSessionId;
  return m;
}

// The value stays text here even for numbers and appears twice: metric "Mood" with "7" gives
// "value": "7" and "Mood": "7".
Json CustomMetricManualInputValueModel::toMap() const {
  Json m = Json::object();
  m["id"] = id.toStdString();
  m["datetime"] = datetime.toMSecsSinceEpoch();
  m["metricName"] = metricName.toStdString();
  m["type"] = type.toStdString();
  m["value"] = value.toStdString();
  // A missing session is written as an explicit null, so the key is present either way.
  m["trainingSessionId"] = trainingSessionId ? Json(trainingSessionId->toStdString()) : Json(nullptr);
  m[metricName.toStdString()] = value.toStdString();
  return m;
}

QString CustomMetricManualInputValueModel::toJson() const { return QString::fromStdString(toMap().dump()); }

Json CustomMetricManualInputValueModel::toMapDomainPrefixed() const {
  // Unlike toMap, a number leaves as a JSON number, so "72.5" becomes 72.5. The text is parsed
  // again because the fields are public and may have changed since fromEntity checked them.
  const Json v = type == QLatin1String("number") ? Json(manualNumberValue(value)) : Json(value.toStdString());
  Json m = Json::object();
  m["domainType"] = "custom";
  m["vadavuv.id"] = id.toStdString();
  m["vadavuv.datetime"] = datetime.toMSecsSinceEpoch();
  m["vadavuv.metricName"] = metricName.toStdString();
  m["vadavuv.type"] = type.toStdString();
  m["vadavuv.value"] = v;
  m["vadavuv.trainingSessionId"] = trainingSessionId ? Json(trainingSessionId->toStdString()) : Json(nullptr);
  m["vadavuv." + metricName.toStdString()] = v;
  m[metricName.toStdString()] = v;
  // Converted to local time first, so that day grouping sees the user's calendar day: 23:30 UTC
  // becomes 01:30 of the next day at UTC+2.
  m["date"] = core::dateTimeValue(DateTime::fromQDateTime(datetime.toLocalTime()));
  return m;
}

QString CustomMetricManualInputValueModel::toString() const {
  // One arg call fills all six places in a single pass, so a "%1" typed in a name or value is
  // printed as it is.
  return QStringLiteral("CustomMetricManualInputValue(id: %1, datetime: %2, metricName: %3, type: %4, value: %5, trainingSessionId: %6)")
      .arg(id, datetime.toString(Qt::ISODateWithMs), metricName, type, value, trainingSessionId.value_or(QStringLiteral("null")));
}

std::function<std::vector<CustomMetricManualInputValueModel>(const QDateTime&, const QDateTime&, const QStringList&)>
getCustomMetricManualInputValuesForRange(db::Database& database) {
  return [&database](const QDateTime& start, const QDateTime& end, const QStringList& names) {
    std::vector<CustomMetricManualInputValueModel> out;
    // No names means no values, answered without touching the database.
    if (names.isEmpty()) return out;
    // Only the asked range: a chart never shows values from outside it.
    const auto rows = database.from<CustomMetricManualInputValue>()
                          .whereIn(QStringLiteral("metric_name"), manualNameArgs(names))
                          .whereOp(QStringLiteral("datetime"), QStringLiteral(">="), db::DateTime::toSql(start))
                          .whereOp(QStringLiteral("datetime"), QStringLiteral("<="), db::DateTime::toSql(end))
                          .orderBy(QStringLiteral("datetime"))
                          .get();
    for (const auto& r : rows) readManualRow(r, out);
    return out;
  };
}

std::function<std::vector<CustomMetricManualInputValueModel>(const QStringList&)> getCustomMetricManualInputValues(
    db::Database& database) {
  return [&database](const QStringList& names) {
    std::vector<CustomMetricManualInputValueModel> out;
    if (names.isEmpty()) return out;
    const auto rows = database.from<CustomMetricManualInputValue>()
                          .whereIn(QStringLiteral("metric_name"), manualNameArgs(names))
                          .orderBy(QStringLiteral("datetime"))
                          .get();
    for (const auto& r : rows) readManualRow(r, out);
    return out;
  };
}

QString saveCustomMetricManualInputValue(db::Database& database, const QDateTime& dateTime, const QString& metricName,
                                         const QString& type, const QString& value,
                                         const std::optional<QString>& trainingSessionId) {
  // Runs before the insert so that a refused number leaves no row; the text is then stored
  // untrimmed, as given.
  if (type == QLatin1String("number")) manualNumberValue(value);
  const QString id = Uuid().v4();
  const db::Value<QString> session(trainingSessionId);
  database.insert(CustomMetricManualInputValuesCompanion::insert(id, dateTime, metricName, type, value, session));
  return id;
}

// Takes the id that saveCustomMetricManualInputValue returned; an id that matches no row removes
// nothing.
std::function<void(const QString&)> deleteCustomMetricManualInputValue(db::Database& database) {
  return [&database](const QString& id) {
    database.from<CustomMetricManualInputValue>().where(QStringLiteral("id"), id).remove();
  };
}

}  // namespace vadavuv::metrics
