#include "features/metrics/custom_metrics/evaluator/temporal_custom_metric_evaluator.h"

#include "core/data/row_date.h"
#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "vadavuv_logger/log_manager.h"

#include <QSet>

#include <cmath>
#include <unordered_map>

namespace vadavuv::metrics {

namespace {

constexpr qint64 kDaySeconds = 86'400;

const CustomMetric* storedMetricNamed(const std::vector<CustomMetric>& stored, const QString& name) {
  for (const auto& m : stored)
    if (m.name == name) return &m;
  return nullptr;
}

const CustomVadavuvScript* scriptWithId(const std::vector<CustomVadavuvScript>& scripts, const std::optional<QString>& id) {
  if (!id) return nullptr;
  for (const auto& s : scripts)
    if (s.id == *id) return &s;
  return nullptr;
}

// The names a metric needs computed before it: its formula's variables or its script's used metrics.
QStringList customMetricDependencies(const CustomMetric& metric, const std::vector<CustomVadavuvScript>& scripts) {
  if (metric.type == CustomMetricType::calculation) {
    try {
      return CustomMetricEvaluator().extractVariables(metric.expression);
    } catch (const std::exception&) {
      return {};  // reported when the formula is evaluated
    }
  }
  if (metric.type == CustomMetricType::script) {
    const CustomVadavuvScript* script = scriptWithId(scripts, metric.scriptId);
    if (!script) {
      getLogger().warning(QStringLiteral("Script not found for metric ") + metric.name);
      return {};
    }
    QStringList deps;
    for (const auto& m : script->usedMetrics)
      if (!deps.contains(m)) deps << m;
    return deps;
  }
  return {};
}

// Rows per calendar day in first-seen order.
class DayTable {
 public:
  Json& rowFor(const DateTime& day) {
    auto [it, inserted] = index_.try_emplace(day.microseconds(), rows_.size());
    if (inserted) {
      Json row = Json::object();
      rows_.push_back(std::move(row));
    }
    return rows_[it->second];
  }
  Json* find(const DateTime& day) {
    const auto it = index_.find(day.microseconds());
    return it == index_.end() ? nullptr : &rows_[it->second];
  }
  std::vector<Json>& rows() { return rows_; }

 private:
  std::vector<Json> rows_;
  std::unordered_map<qint64, std::size_t> index_;
};

std::vector<DateTime> daysOfRange(const DateTimeRange& range) {
  std::vector<DateTime> days;
  DateTime at = DateTime::fromQDateTime(range.start);
  const DateTime end = DateTime::fromQDateTime(range.end);
  while (at.isBefore(end)) {
    days.push_back(at.dateOnly());
    at = at.plusSeconds(kDaySeconds);
  }
  return days;
}

std::optional<DateTime> customRowDay(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  try {
    if (const auto d = core::getSuitableDateTimeFromDataPoint(row)) return d->dateOnly();
  } catch (const core::RowDateError&) {
  }
  return std::nullopt;
}

}  // namespace

TemporalCustomMetricEvaluator::TemporalCustomMetricEvaluator(std::shared_ptr<AbstractCustomMetricRepository> metrics,
                                                             std::shared_ptr<AbstractCustomScriptRepository> scripts,
                                                             std::shared_ptr<CustomScriptEvaluator> scriptEvaluator,
                                                             CustomMetricDataQuery query)
    : metrics_(std::move(metrics)), scripts_(std::move(scripts)), scriptEvaluator_(std::move(scriptEvaluator)),
      query_(std::move(query)) {}

int TemporalCustomMetricEvaluator::calculateRequiredHistoryDays(const CustomVadavuvScript& script) {
  for (const auto& m : script.usedMetrics)
    if (m.startsWith(kCustomPrefix)) return 180;
  return 90;
}

QStringList TemporalCustomMetricEvaluator::resolveDependencyOrder(const std::vector<const CustomMetric*>& requested,
                                                                  const std::vector<CustomMetric>& stored,
                                                                  const std::vector<CustomVadavuvScript>& scripts) {
  QSet<QString> finished, inProgress;
  QStringList order;
  std::function<void(const QString&)> visit = [&](const QString& name) {
    if (finished.contains(name)) return;
    if (inProgress.contains(name))
      throw CustomMetricOrderError(("Circular dependency detected involving metric: " + name).toStdString());
    inProgress.insert(name);
    const CustomMetric* metric = storedMetricNamed(stored, name);
    if (!metric) throw CustomMetricOrderError(("Metric not found: " + name).toStdString());
    for (const QString& dep : customMetricDependencies(*metric, scripts))
      if (storedMetricNamed(stored, dep)) visit(dep);
    inProgress.remove(name);
    finished.insert(name);
    order << name;
  };
  for (const CustomMetric* m : requested) visit(m->name);
  return order;
}

TemporalEvaluationOutcome TemporalCustomMetricEvaluator::evaluateTemporalMetricsForDateRange(
    const QStringList& metricNames, const DateTimeRange& range, const core::QueryRows& dataPoints) const {
  const auto stored = metrics_ ? metrics_->getCustomMetrics() : std::vector<CustomMetric>{};
  const auto scripts = scripts_ ? scripts_->getScripts() : std::vector<CustomVadavuvScript>{};
  return evaluateWith(stored, scripts, metricNames, range, dataPoints);
}

TemporalEvaluationOutcome TemporalCustomMetricEvaluator::evaluateWith(const std::vector<CustomMetric>& stored,
                                                                      const std::vector<CustomVadavuvScript>& scripts,
                                                                      const QStringList& metricNames,
                                                                      const DateTimeRange& range,
                                                                      const core::QueryRows& dataPoints) const {
  TemporalEvaluationOutcome out;
  std::vector<const CustomMetric*> requested;
  for (const auto& m : stored)
    if (metricNames.contains(m.name)) requested.push_back(&m);
  const QStringList order = resolveDependencyOrder(requested, stored, scripts);

  DayTable days;
  for (const Json& point : dataPoints) {
    if (!point.is_object()) continue;
    const auto date = core::getSuitableDateTimeFromDataPoint(point);  // unreadable date text ends the call
    if (!date) continue;
    Json& row = days.rowFor(date->dateOnly());
    for (auto it = point.begin(); it != point.end(); ++it) row[it.key()] = it.value();
  }
  const std::vector<DateTime> rangeDays = daysOfRange(range);
  for (const DateTime& day : rangeDays) {
    Json& row = days.rowFor(day);
    if (row.empty()) row["date"] = core::dateTimeValue(day);
  }

  const std::optional<QString> scriptsUnavailable =
      scriptEvaluator_ ? scriptEvaluator_->unavailableReason() : std::optional<QString>(UnavailableScriptEvaluator::reason());
  const auto reportError = [&out](const QString& text) {
    if (!out.errors.contains(text)) out.errors << text;
  };

  const CustomMetricEvaluator formulas;
  for (const QString& name : order) {
    const CustomMetric* metric = storedMetricNamed(stored, name);
    if (!metric) continue;
    if (metric->type == CustomMetricType::script) {
      if (scriptsUnavailable) {
        reportError(*scriptsUnavailable);
        continue;
      }
      try {
        const CustomVadavuvScript* script = scriptWithId(scripts, metric->scriptId);
        if (!script) throw std::runtime_error(("Script not found for metric " + name + " with script ID " +
                                               metric->scriptId.value_or(QString())).toStdString());
        if (script->scriptType == ScriptType::date) {
          std::vector<Json> history;
          if (query_ && !script->usedMetrics.isEmpty()) {
            const int window = calculateRequiredHistoryDays(*script);
            DateTimeRange historyRange{range.start.addSecs(-window * kDaySeconds), range.end.addSecs(kDaySeconds)};
            history = query_(script->usedMetrics, historyRange);
          }
          const auto result = scriptEvaluator_->evaluateScriptWithHistoricalData(*script, history);
          if (!result.errors.isEmpty()) {
            getLogger().error(QStringLiteral("Date script evaluation errors: ") + result.errors.join(QStringLiteral(", ")));
            reportError(QStringLiteral("Date script evaluation failed: ") + result.errors.join(QStringLiteral(", ")));
            continue;
          }
          if (!result.originalResult.is_array()) continue;
          for (const Json& element : result.originalResult) {
            const auto day = customRowDay(element);
            Json* row = day ? days.find(*day) : nullptr;
            if (!row) continue;
            for (const QString& variable : script->resultQuerableVariables) {
              const auto it = element.find(variable.toStdString());
              if (it == element.end()) continue;
              (*row)[variable.toStdString()] = *it;
              if (!metric->expression.isEmpty() && metric->expression == variable) (*row)[name.toStdString()] = *it;
            }
          }
        } else {
          const auto result = scriptEvaluator_->evaluate(*script, days.rows(), {});
          if (!result.errors.isEmpty()) reportError(QStringLiteral("Script evaluation failed: ") + result.errors.join(QStringLiteral(", ")));
          if (!result.originalResult.is_array()) throw std::runtime_error("the script's result is not a list of maps");
          for (const Json& element : result.originalResult) {
            const auto day = customRowDay(element);
            Json* row = day ? days.find(*day) : nullptr;
            if (!row) continue;
            for (auto it = element.begin(); it != element.end(); ++it) (*row)[it.key()] = it.value();
          }
        }
      } catch (const std::exception& e) {
        const QString text = QStringLiteral("Failed to evaluate metric ") + name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        getLogger().error(text, QString::fromUtf8(e.what()));
        reportError(text);
      }
      continue;
    }
    if (metric->type != CustomMetricType::calculation) continue;
    std::optional<ParsedFormula> formula;
    try {
      formula = formulas.parse(metric->expression);
    } catch (const std::exception& e) {
      const QString text = QStringLiteral("Failed to evaluate calculation metric ") + name + QStringLiteral(": ") + QString::fromUtf8(e.what());
      getLogger().warning(text);
      reportError(text);
      continue;
    }
    const QStringList& variables = formula->variables();
    std::vector<std::string> keys;
    for (const QString& v : variables) keys.push_back(v.toStdString());
    std::vector<double> values(keys.size(), 0.0);
    const std::string target = name.toStdString();
    for (const DateTime& day : rangeDays) {
      Json* row = days.find(day);
      if (!row) continue;
      bool anyValue = false;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto it = row->find(keys[i]);
        if (it != row->end() && core::isNumberValue(*it)) {
          values[i] = core::numberOf(*it);
          anyValue = true;
        } else {
          values[i] = 0.0;
        }
      }
      // No invented values: a day without any of the formula's inputs stays empty.
      if (!keys.empty() && !anyValue) continue;
      const double value = formula->evaluate(values.data());
      if (!std::isfinite(value)) continue;
      (*row)[target] = value;
    }
  }
  out.rows = std::move(days.rows());
  return out;
}

}  // namespace vadavuv::metrics
