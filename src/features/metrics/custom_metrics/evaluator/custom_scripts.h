#pragma once

#include "utils/date_time.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vadavuv::metrics {

enum class ScriptType { session, date };

// One user script: a Lua function bearing the script's name.
struct CustomVadavuvScript {
  QString id;
  QString name;
  ScriptType scriptType = ScriptType::session;
  QStringList usedMetrics;
  // The keys the script's results carry: "custom." and the declared variable.
  QStringList resultQueryableVariables;
  QString script{};
  // The declared result variables as the user wrote them (the keys above derive from them).
  std::vector<ui::VadavuvQueryableMetric> resultMetrics{};
  int executionTimeoutSeconds = 5;
  // Metric references with lookback days ("training.distance.lookback(7)"); none when absent.
  std::optional<QStringList> preCalculatedMetrics{};
  std::optional<QString> fileVersion{};
  std::optional<DateTime> updatedAt{};
  std::optional<DateTime> createdAt{};
};

struct CustomScriptEvaluateResult {
  Json originalResult;
  QStringList errors;
  QStringList logs;
};

class AbstractCustomScriptRepository {
 public:
  virtual ~AbstractCustomScriptRepository() = default;
  virtual std::vector<CustomVadavuvScript> getScripts() = 0;
};

// Runs user scripts. Calls may come from a query's worker thread.
class CustomScriptEvaluator {
 public:
  virtual ~CustomScriptEvaluator() = default;
  // Why no script can run at all (none: scripts run).
  virtual std::optional<QString> unavailableReason() const { return std::nullopt; }
  // A session script once per row, in order; originalResult is the list of completed rows.
  virtual CustomScriptEvaluateResult evaluate(const CustomVadavuvScript& script, const std::vector<Json>& rows,
                                              const std::vector<Json>& preCalculatedMetricValues) = 0;
  // A date script once over the dated rows; originalResult is a map or a list of maps.
  virtual CustomScriptEvaluateResult evaluateScriptWithHistoricalData(const CustomVadavuvScript& script,
                                                                      const std::vector<Json>& rows) = 0;
  // A session script once on one row; originalResult is the completed row with the script's
  // map merged in.
  virtual CustomScriptEvaluateResult evaluateSingle(const CustomVadavuvScript& script, const Json& parameter) = 0;
};

// No script store and no runner yet: no scripts, and every run answers why.
class NoCustomScriptRepository : public AbstractCustomScriptRepository {
 public:
  std::vector<CustomVadavuvScript> getScripts() override { return {}; }
};

class UnavailableScriptEvaluator : public CustomScriptEvaluator {
 public:
  static QString reason() { return QStringLiteral("User scripts are not available yet"); }
  std::optional<QString> unavailableReason() const override { return reason(); }
  CustomScriptEvaluateResult evaluate(const CustomVadavuvScript&, const std::vector<Json>&, const std::vector<Json>&) override {
    return {Json::array(), {reason()}, {}};
  }
  CustomScriptEvaluateResult evaluateScriptWithHistoricalData(const CustomVadavuvScript&, const std::vector<Json>&) override {
    return {Json::object(), {reason()}, {}};
  }
  CustomScriptEvaluateResult evaluateSingle(const CustomVadavuvScript&, const Json& parameter) override {
    return {parameter, {reason()}, {}};
  }
};

}  // namespace vadavuv::metrics
