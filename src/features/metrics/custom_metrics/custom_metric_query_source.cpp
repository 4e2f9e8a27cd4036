/*
 * Works out what a query naming custom metrics needs, and later computes those metrics. plan()
 * reads the stored metrics and scripts once and hands them to a plan, whose constructor follows
 * the inputs of each requested metric and sorts the names found into missing, manual, computed and
 * plain dependencies. The caller can then fetch the dependencies, read the manual values and pass
 * rows to evaluate(). The plan works on its own copy of the definitions, so a change in the store
 * does not reach it.
 */
#include "features/metrics/custom_metrics/custom_metric_query_source.h"

#include "data/table/database.h"
#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"
#include "features/metrics/custom_metrics/manually_inputable/custom_metric_manual_input_value.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"

#include <QHash>
#include <QSet>

namespace vadavuv::metrics {

namespace {

// A plan for one set of names. With "custom.a" = "custom.b + x" and "custom.b" typed by hand,
// asking for "custom.a" gives computed_ "custom.a", manual_ "custom.b" and dependencies_ "x".
class StoredCustomMetricPlan : public core::CustomMetricPlan {
 public:
  StoredCustomMetricPlan(std::vector<CustomMetric> stored, std::vector<CustomVadavuvScript> scripts,
                         const QStringList& names, TemporalCustomMetricEvaluator evaluator, db::Database* database)
      : stored_(std::move(stored)), scripts_(std::move(scripts)), evaluator_(std::move(evaluator)), database_(database) {
    // The index points into stored_, so that vector must not change after this. Of two metrics
    // with the same name the first one counts.
    for (const auto& m : stored_)
      if (!byName_.contains(m.name)) byName_.insert(m.name, &m);
    // Each list keeps its first-seen order; the sets beside them answer "already there" at once.
    QSet<QString> seen, missingSeen, manualSeen, computedSeen, dependencySeen;
    const auto add = [](QStringList& list, QSet<QString>& set, const QString& name) {
      if (set.contains(name)) return;
      set.insert(name);
      list << name;
    };
    QStringList queue;
    for (const QString& name : names) {
      const CustomMetric* m = find(name);
      if (!m) {
        // Only names asked for directly are reported as missing; they are not queued, as there is
        // nothing to follow.
        add(missing_, missingSeen, name);
        continue;
      }
      if (m->type == CustomMetricType::manualInput) add(manual_, manualSeen, name);
      else add(computed_, computedSeen, name);
      queue << name;
    }
    // Every input of the requested metrics, through formulas and scripts that use other custom metrics.
    for (qsizetype at = 0; at < queue.size(); ++at) {
      // A copy, not a reference: appending to the queue below may move its elements.
      const QString name = queue.at(at);
      if (seen.contains(name)) continue;
      seen.insert(name);
      const CustomMetric* m = find(name);
      if (!m) continue;
      QStringList inputs;
      if (m->type == CustomMetricType::calculation) {
        // A formula that cannot be parsed adds no inputs here. It stays among the computed
        // metrics, so the evaluator still receives it.
        try {
          inputs = CustomMetricEvaluator().extractVariables(m->expression);
        } catch (const std::exception&) {
        }
      } else if (m->type == CustomMetricType::script && m->scriptId) {
        for (const auto& s : scripts_)
          if (s.id == *m->scriptId) inputs = s.usedMetrics;
      }
      for (const QString& input : inputs) {
        // A stored metric is followed further, and its values are read if they are manual. A name
        // without the prefix is a plain metric for the query to fetch. A "custom." name that is
        // not stored goes into no list.
        if (const CustomMetric* dep = find(input)) {
          if (dep->type == CustomMetricType::manualInput) add(manual_, manualSeen, input);
          if (!seen.contains(input)) queue << input;
        } else if (!input.startsWith(kCustomPrefix)) {
          add(dependencies_, dependencySeen, input);
        }
      }
    }
    // Formulas over custom metrics compute those too, in dependency order.
    for (const QString& name : seen)
      if (const CustomMetric* m = find(name); m && m->type != CustomMetricType::manualInput) add(computed_, computedSeen, name);
  }

  QStringList missingNames() const override { return missing_; }
  QStringList dependencyNames() const override { return dependencies_; }
  // False when all the requested metrics that exist are manual, as their values are read and not
  // computed.
  bool evaluates() const override { return !computed_.isEmpty(); }

  core::QueryRows readManualValues(const DateTimeRange& range) override {
    core::QueryRows rows;
    // Without manual metrics or without a database there are no rows, and that is not an error.
    if (manual_.isEmpty() || !database_) return rows;
    for (const auto& value : getCustomMetricManualInputValuesForRange(*database_)(range.start, range.end, manual_))
      rows.push_back(value.toMapDomainPrefixed());
    return rows;
  }

  core::QueryRows evaluate(const DateTimeRange& range, const core::QueryRows& rows, QStringList& errors) override {
    // Uses the definitions the plan was made from, so the metrics computed fit the inputs that
    // were listed.
    auto outcome = evaluator_.evaluateWith(stored_, scripts_, computed_, range, rows);
    // Appended, so messages already in the caller's list stay.
    errors << outcome.errors;
    return std::move(outcome.rows);
  }

 private:
  const CustomMetric* find(const QString& name) const { return byName_.value(name, nullptr); }

  std::vector<CustomMetric> stored_;
  std::vector<CustomVadavuvScript> scripts_;
  TemporalCustomMetricEvaluator evaluator_;
  // Not owned: the database has to outlive the plan.
  db::Database* database_;
  QHash<QString, const CustomMetric*> byName_;
  QStringList missing_, manual_, computed_, dependencies_;
};

}  // namespace

CustomMetricQuerySource::CustomMetricQuerySource(std::shared_ptr<AbstractCustomMetricRepository> metrics,
                                                 std::shared_ptr<AbstractCustomScriptRepository> scripts,
                                                 std::shared_ptr<CustomScriptEvaluator> scriptEvaluator,
                                                 std::shared_ptr<db::Database> database, CustomMetricDataQuery query)
    : metrics_(std::move(metrics)), scripts_(std::move(scripts)), scriptEvaluator_(std::move(scriptEvaluator)),
      database_(std::move(database)), query_(std::move(query)) {}

// Reads the store anew on each call. A repository that was not given counts as empty, so without
// one for metrics every requested name is missing.
std::unique_ptr<core::CustomMetricPlan> CustomMetricQuerySource::plan(const QStringList& customNames) {
  auto stored = metrics_ ? metrics_->getCustomMetrics() : std::vector<CustomMetric>{};
  auto scripts = scripts_ ? scripts_->getScripts() : std::vector<CustomVadavuvScript>{};
  // The evaluator shares ownership of the repositories, but the database goes in as a bare
  // pointer, kept alive by this source and not by the plan.
  return std::make_unique<StoredCustomMetricPlan>(std::move(stored), std::move(scripts), customNames,
                                                  TemporalCustomMetricEvaluator(metrics_, scripts_, scriptEvaluator_, query_),
                                                  database_.get());
}

}  // namespace vadavuv::metrics
