/*
 * Ties the manual value row type to its table name, columns and id key, and builds the companion
 * object that saveCustomMetricManualInputValue inserts.
 */
#include "features/metrics/custom_metrics/manually_inputable/manual_value_table.h"

namespace vadavuv::metrics {

const db::TableDescription& CustomMetricManualInputValue::table() {
  // Built on the first call and then shared, so the returned reference stays valid for later
  // callers.
  static const auto t = describeTable(QStringLiteral("custom_metric_manual_input_values"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

CustomMetricManualInputValuesCompanion CustomMetricManualInputValuesCompanion::insert(
    const QString& id, const QDateTime& datetime, const QString& metricName, const QString& type, const QString& value,
    db::Value<QString> trainingSessionId) {
  CustomMetricManualInputValuesCompanion c;
  c.id = id;
  c.datetime = datetime;
  c.metricName = metricName;
  c.type = type;
  c.value = value;
  c.trainingSessionId = std::move(trainingSessionId);
  return c;
}

}  // namespace vadavuv::metrics
