#pragma once

#include "core/custom_metric_source.h"
#include "features/metrics/custom_metrics/evaluator/temporal_custom_metric_evaluator.h"

#include <memory>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::metrics {

class AbstractCustomMetricRepository;

// The engine's custom metrics: the store's formulas and scripts (their inputs fetched with the
// query, dependencies first), and the manual values of the relational table in the range.
class CustomMetricQuerySource : public core::CustomMetricSource {
 public:
  CustomMetricQuerySource(std::shared_ptr<AbstractCustomMetricRepository> metrics,
                          std::shared_ptr<AbstractCustomScriptRepository> scripts,
                          std::shared_ptr<CustomScriptEvaluator> scriptEvaluator, std::shared_ptr<db::Database> database,
                          CustomMetricDataQuery query = {});

  std::unique_ptr<core::CustomMetricPlan> plan(const QStringList& customNames) override;

 private:
  std::shared_ptr<AbstractCustomMetricRepository> metrics_;
  std::shared_ptr<AbstractCustomScriptRepository> scripts_;
  std::shared_ptr<CustomScriptEvaluator> scriptEvaluator_;
  std::shared_ptr<db::Database> database_;
  CustomMetricDataQuery query_;
};

}  // namespace vadavuv::metrics
