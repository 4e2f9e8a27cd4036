#pragma once

#include "features/metrics/custom_metrics/evaluator/custom_scripts.h"
#include "utils/json.h"

#include <QString>

namespace vadavuv::custom_scripting {

using metrics::CustomVadavuvScript;
using metrics::ScriptType;

// "session" or "date".
QString scriptTypeName(ScriptType type);
// The stored key of one script: "id", "name", "script", "scriptType", "usedMetrics",
// "resultQuerableVariables", "executionTimeoutSeconds", "preCalculatedMetrics" (only when set),
// then the version keys when set.
Json scriptToMap(const CustomVadavuvScript& script);
// Throws std::invalid_argument ("Script name cannot be null or empty" for a missing name) or
// a JSON type error on a value of the wrong kind.
CustomVadavuvScript scriptFromMap(const Json& map);

bool isUrlSafeScriptName(const QString& name);
// Every character outside a-z, A-Z, 0-9, "_" and "-" becomes "_".
QString sanitizedScriptName(const QString& name);
// The name of the custom metric a result variable becomes: "custom." once in front.
QString resultMetricName(const QString& variable);
// The result keys the evaluator reads: every declared variable under its custom metric name.
QStringList resultKeysOf(const std::vector<ui::VadavuvQueryableMetric>& variables);

}  // namespace vadavuv::custom_scripting
