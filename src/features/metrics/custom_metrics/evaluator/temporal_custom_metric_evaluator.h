#pragma once

#include "core/query_row.h"
#include "features/metrics/custom_metrics/custom_metric.h"
#include "features/metrics/custom_metrics/evaluator/custom_scripts.h"
#include "utils/date_time_range.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vadavuv::metrics {

class AbstractCustomMetricRepository;

// How many custom metrics deep one may use others (a formula naming a metric whose formula
// names another...): each level is a metric computed first, and a chain made by a tool could be
// thousands long.
inline constexpr std::size_t kMaxCustomMetricReferenceDepth = 64;

// A dependency cycle, a chain past kMaxCustomMetricReferenceDepth or a metric the order needs
// that is not stored.
class CustomMetricOrderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs the engine for a script's used metrics (history of date scripts, batches of session scripts).
using CustomMetricDataQuery = std::function<core::QueryRows(const QStringList& metrics, const DateTimeRange& range)>;

// The values computed for one date, under metric names and script result-variable names.
struct TemporalCustomMetricEvaluationResult {
  Json values = Json::object();
};

struct TemporalEvaluationOutcome {
  core::QueryRows rows;
  // Why requested metrics got no values, in words for the user (script failures).
  QStringList errors;
};

// Formula and script custom metrics day by day over a range: the rows grouped per calendar day,
// every day of the range filled in, metrics in dependency order (formula variables and script
// used metrics that name stored metrics come first), each formula parsed once.
class TemporalCustomMetricEvaluator {
 public:
  TemporalCustomMetricEvaluator(std::shared_ptr<AbstractCustomMetricRepository> metrics,
                                std::shared_ptr<AbstractCustomScriptRepository> scripts,
                                std::shared_ptr<CustomScriptEvaluator> scriptEvaluator, CustomMetricDataQuery query = {});

  // The metrics over metrics and scripts already read. Throws CustomMetricOrderError; every
  // other failure is logged, reported in errors, and leaves that metric's values out.
  TemporalEvaluationOutcome evaluateWith(const std::vector<CustomMetric>& stored, const std::vector<CustomVadavuvScript>& scripts,
                                         const QStringList& metricNames, const DateTimeRange& range,
                                         const core::QueryRows& dataPoints) const;

  // The named metrics for one date: script metrics computed, others present with a null value.
  // Empty when a name is not stored or the order cannot be made. Never throws.
  TemporalCustomMetricEvaluationResult evaluateCustomMetricsForDate(const QStringList& metricNames,
                                                                    const QDateTime& date) const;

  // A session script on dated rows, each completed in place first with the script's used
  // metrics for its day (one query over all the days, and one evaluation of the custom ones).
  // Never throws; a failure comes back as the result's error.
  CustomScriptEvaluateResult evaluateScriptReturningMapOnParameters(const CustomVadavuvScript& script,
                                                                    std::vector<Json>& parameters) const;
  // A date script over a range with the history its window needs, each day of the range
  // present. Throws what the history query throws.
  CustomScriptEvaluateResult evaluateScriptForDateRange(const CustomVadavuvScript& script, const DateTimeRange& range) const;
  // The engine's rows of the script's used metrics over the range; none without used metrics.
  core::QueryRows fetchHistoricalDataForScript(const CustomVadavuvScript& script, const DateTimeRange& range) const;

  // 180 when a used metric is a custom one, else 90.
  static int calculateRequiredHistoryDays(const CustomVadavuvScript& script);
  // Names in evaluation order, dependencies first; throws CustomMetricOrderError.
  static QStringList resolveDependencyOrder(const std::vector<const CustomMetric*>& requested,
                                            const std::vector<CustomMetric>& stored,
                                            const std::vector<CustomVadavuvScript>& scripts);

 private:
  CustomScriptEvaluateResult runSessionScript(const std::vector<CustomMetric>& stored, const std::vector<CustomVadavuvScript>& scripts,
                                              const CustomVadavuvScript& script, std::vector<Json>& parameters) const;
  TemporalCustomMetricEvaluationResult evaluateForDate(const std::vector<CustomMetric>& stored,
                                                       const std::vector<CustomVadavuvScript>& scripts,
                                                       const QStringList& metricNames, const QDateTime& date) const;
  // One script metric for one date; throws on failure, after logging.
  Json evaluateScriptMetricForDate(const CustomMetric& metric, const QDateTime& date,
                                   const std::vector<CustomVadavuvScript>& scripts, const Json& currentValues) const;
  Json evaluateDateScriptWithHistoricalData(const CustomVadavuvScript& script, const CustomMetric& metric,
                                            const QDateTime& date, const Json& currentValues) const;
  std::shared_ptr<CustomScriptEvaluator> scriptEvaluator() const;

  std::shared_ptr<AbstractCustomMetricRepository> metrics_;
  std::shared_ptr<AbstractCustomScriptRepository> scripts_;
  std::shared_ptr<CustomScriptEvaluator> scriptEvaluator_;
  CustomMetricDataQuery query_;
};

}  // namespace vadavuv::metrics
