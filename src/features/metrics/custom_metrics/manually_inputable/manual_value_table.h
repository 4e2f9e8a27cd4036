/*
 * Declares the row type for manually entered custom metric values and its companion type, both
 * generated from one column list so that their fields stay in step.
 */
#pragma once

#include "data/table/table_macros.h"

namespace vadavuv::metrics {

// Each entry gives the C++ field, the stored column name, the type and the nullability. Only
// trainingSessionId is nullable, which is why insert() can default it and requires the other five.
#define VADAVUV_CUSTOM_METRIC_MANUAL_INPUT_VALUES_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(datetime, "datetime", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(metricName, "metric_name", ::vadavuv::db::Text, NotNull, "", "") \
  C(type, "type", ::vadavuv::db::Text, NotNull, "", "") \
  C(value, "value", ::vadavuv::db::Text, NotNull, "", "") \
  C(trainingSessionId, "training_session_id", ::vadavuv::db::Text, Nullable, "", "")

VADAVUV_DB_ROW(CustomMetricManualInputValue, VADAVUV_CUSTOM_METRIC_MANUAL_INPUT_VALUES_COLUMNS)
VADAVUV_DB_COMPANION_EX(CustomMetricManualInputValuesCompanion, CustomMetricManualInputValue, VADAVUV_CUSTOM_METRIC_MANUAL_INPUT_VALUES_COLUMNS,
  static CustomMetricManualInputValuesCompanion insert(const QString& id, const QDateTime& datetime, const QString& metricName, const QString& type, const QString& value, ::vadavuv::db::Value<QString> trainingSessionId = {});)


}  // namespace vadavuv::metrics
