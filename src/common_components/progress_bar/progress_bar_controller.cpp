/*
 * Turns a progress widget's spec into observable state and fills in the value and its share of the
 * target from a metric query. updateWidget copies the spec into the observables; fetchData reads
 * them, runs the query and passes the rows to handleDataResult. Every way through fetchData ends
 * in finish, which clears isLoading and emits fetchFinished. A failure ends up in hasError,
 * errorMessage and errorReason instead of leaving the controller as an exception.
 */
#include "common_components/progress_bar/progress_bar_controller.h"

#include "common_components/query/widget_query_scope.h"
#include "core/metric_domain.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/data_utils.h"

#include <QTimer>

namespace vadavuv::ui::components {

Json ProgressBarData::toMap() const {
  return Json{{"currentValue", value},
              {"targetValue", target},
              {"label", label.toStdString()},
              {"title", title.toStdString()},
              {"unit", unit ? Json(unit->toStdString()) : Json(nullptr)}};
}

// The last arg call fills %3 to %5 in one pass, so a label that itself contains "%4" is not
// replaced by the title.
QString ProgressBarData::toString() const {
  return QStringLiteral("ProgressBarData(currentValue: %1, targetValue: %2, label: %3, title: %4, unit: %5)")
      .arg(value)
      .arg(target)
      .arg(label, title, unit.value_or(QStringLiteral("null")));
}

namespace {
// A result that is no number, such as null, counts as 0.
double numberOrZero(const Json& v) { return v.is_number() ? v.get<double>() : 0.0; }
}  // namespace

double computeProgressValue(const std::vector<Json>& rows, const QString& metric, ui::CalculationType type) {
  switch (type) {
    case ui::CalculationType::sum:
      return numberOrZero(ui::getSumForVariable(metric, rows));
    case ui::CalculationType::average:
      return ui::getAverageForVariable(metric, rows);
    case ui::CalculationType::min:
      return numberOrZero(ui::getMinForVariable(metric, rows));
    case ui::CalculationType::max:
      return numberOrZero(ui::getMaxForVariable(metric, rows));
    case ui::CalculationType::cumulative:
      return ui::getCumulativeForVariable(metric, rows);
  }
  // Reached by a type that no case names.
  return 0.0;
}

ProgressBarController::ProgressBarController(ui::VadavuvWidgetSpecV2 s, QObject* parent)
    : ProgressBarController(std::move(s), nullptr, WidgetQueryOptions{}, parent) {}

ProgressBarController::ProgressBarController(ui::VadavuvWidgetSpecV2 s,
                                             std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                             WidgetQueryOptions options, QObject* parent)
    : AbstractVadavuvWidgetController(std::move(s), parent), engine_(std::move(engine)), options_(std::move(options)) {}

// Not clamped: 30 of 60 gives 0.5 and 90 of 60 gives 1.5, so a caller that draws it must expect
// values above 1. A negative target is divided by as well.
double ProgressBarController::progressOf(double value, std::optional<double> target) {
  if (!target || *target == 0.0) return 0.0;
  return value / *target;
}

void ProgressBarController::onInit() {
  // Waits for the next turn of the event loop, so the caller's setup is done first. With this as
  // context the call is dropped if the controller is destroyed before then.
  QTimer::singleShot(0, this, [this] { updateWidget(spec()); });
}

void ProgressBarController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  // The observables are set before the base class gets the spec, so whatever it starts finds them
  // up to date. A spec without a progress bar presentation or without a metric leaves the earlier
  // values standing.
  filters.set(resolveWidgetQueryScope(newSpec).filters);
  if (const auto* p = newSpec.presentation.as<ui::ProgressBarPresentation>()) {
    progressType.set(p->circular ? ProgressWidgetType::circular : ProgressWidgetType::linear);
    target.set(p->target);
    calculationType.set(p->calculationType);
  }
  const auto* query = newSpec.data.analyticsQuery();
  if (query && !query->metrics.empty()) metric.set(query->metrics.front().metric);
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

void ProgressBarController::fetchData() {
  isLoading.set(true);
  hasError.set(false);
  errorMessage.set(QString());
  errorReason.set(QString());
  const auto key = metric();
  // Without a metric or a target the last value and progress stay as they are; the resets to 0
  // come only after this check.
  if (!key || key->isEmpty() || !target()) {
    finish();
    return;
  }
  currentValue.set(0.0);
  progress.set(0.0);
  if (core::getDomainTypeStringFromMetric(*key).isEmpty() || !engine_) {
    finish();
    return;
  }
  // The range is worked out anew at each fetch, so a range relative to now moves along with the
  // clock.
  const DateTimeRange range = resolveWidgetQueryScope(spec()).toDateTimeRangeAt(options_.currentTime());
  core::MetricQueryOptions queryOptions;
  queryOptions.filters = filters();
  queryOptions.performDateCombining = true;
  runWidgetMetricQuery(this, engine_, {*key}, range, queryOptions, options_.runQueriesAsync,
                       [this](MetricQueryOutcome outcome) {
                         try {
                           failedDomains.set(outcome.failedDomains);
                           // Thrown so that a reported failure and an exception from
                           // handleDataResult share one catch. failedDomains is set before this
                           // and is therefore filled in for a failure too.
                           if (outcome.failure) throw std::runtime_error(outcome.failure->toStdString());
                           handleDataResult(outcome.rows);
                         } catch (const std::exception& e) {
                           getLogger().error(QStringLiteral("ProgressBar fetchData: Error fetching data: ") +
                                                 QString::fromUtf8(e.what()),
                                             QString::fromUtf8(e.what()));
                           hasError.set(true);
                           errorMessage.set(QString::fromLatin1(kProgressFailedMessage));
                           errorReason.set(QString::fromUtf8(e.what()));
                           currentValue.set(0.0);
                           progress.set(0.0);
                         }
                         finish();
                       });
}

// Reads metric and target again instead of taking them from the fetch, so progress is measured
// against the target in force when the rows arrive.
void ProgressBarController::handleDataResult(const std::vector<Json>& rows) {
  const auto key = metric();
  if (!key || !target()) return;
  const double value = computeProgressValue(rows, *key, calculationType());
  currentValue.set(value);
  progress.set(progressOf(value, target()));
}

void ProgressBarController::finish() {
  // Cleared before the signal, so a listener of fetchFinished sees the controller at rest.
  isLoading.set(false);
  Q_EMIT fetchFinished();
}

}  // namespace vadavuv::ui::components

#include "moc_progress_bar_controller.cpp"
