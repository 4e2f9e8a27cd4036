/*
 * Runs a stat card's metric query and reduces the rows to one number. updateWidget copies scope,
 * metric and calculation from the document into observables; fetchData queries with them, and
 * handleOutcome publishes either a result or an error. The reduction has two stages: rows are
 * summed per day, week or month, then the chosen calculation runs over those period totals. Every
 * fetch path that completes clears isLoading before it emits fetchFinished.
 */
#include "common_components/stat_card/text_query_widget_controller.h"

#include "common_components/query/widget_query_scope.h"
#include "core/data/row_date.h"
#include "core/metric_domain.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/data_utils.h"

#include <QTimer>

#include <cmath>
#include <limits>
#include <map>

namespace vadavuv::ui::components {

namespace {
template <class E>
QString statCardEnumName(E value) {
  return ui::enumTexts(value).name(value);
}
}  // namespace

Json QueryValueMetric::toMap() const {
  return Json{{"metric", metric.toStdString()},
              {"type", statCardEnumName(calculationType).toStdString()},
              {"timeType", statCardEnumName(calculationTimeType).toStdString()}};
}

QString QueryValueMetric::toString() const {
  return QStringLiteral("QueryValueMetric(metric: %1, type: %2, timeType: %3)")
      .arg(metric, statCardEnumName(calculationType), statCardEnumName(calculationTimeType));
}

Json TextQueryVariableResult::toMap() const {
  return Json{{"resultValue", resultValue}, {"itemCountForResult", itemCountForResult}};
}

QString TextQueryVariableResult::toString() const {
  return QStringLiteral("TextQueryVariableResult(resultValue: %1, itemCountForResult: %2)")
      .arg(QString::fromStdString(resultValue.dump()))
      .arg(itemCountForResult);
}

namespace {

double asDouble(const Json& v) { return v.is_number() ? v.get<double>() : 0.0; }

// Maps a day to the first day of its period, which serves as the grouping key. Qt numbers Monday
// as 1, so a Thursday (4) goes back 3 days to its Monday, and a Monday stays put.
QDate periodOf(const QDate& day, ui::CalculationTimeType type) {
  switch (type) {
    case ui::CalculationTimeType::weekly:
      return day.addDays(-(day.dayOfWeek() - 1));
    case ui::CalculationTimeType::monthly:
      return QDate(day.year(), day.month(), 1);
    case ui::CalculationTimeType::daily:
      break;
  }
  return day;
}

// A missing key and an explicit null both mean no value; a stored 0 is a value and is counted.
bool hasValue(const Json& row, const std::string& key) {
  auto it = row.find(key);
  return it != row.end() && !it->is_null();
}

}  // namespace

// Example with weekly periods and average: 10 on Monday, 20 on Tuesday and 6 the next Monday give
// totals of 30 and 6, so the value is 18 and the count 3. The count is of rows with a value, not
// of periods.
TextQueryVariableResult computeTextQueryResult(const std::vector<Json>& rows, const QueryValueMetric& metric) {
  const std::string key = metric.metric.toStdString();
  std::vector<QDate> order;
  std::map<QDate, std::vector<Json>> periods;
  qint64 count = 0;
  for (const Json& row : rows) {
    if (!row.is_object() || !hasValue(row, key)) continue;
    ++count;
    const auto date = core::getSuitableDateTimeFromDataPoint(row);
    // One undated row with a value fails the whole computation; handleOutcome catches this and
    // shows the error state.
    if (!date) throw std::runtime_error("a row with a value has no date");
    // The local calendar day decides the period, so a reading near midnight UTC can belong to the
    // neighbouring day.
    const QDate period = periodOf(date->toLocal().toQDateTime().date(), metric.calculationTimeType);
    auto [it, inserted] = periods.try_emplace(period);
    // The map sorts by date, so the order in which periods first appear is kept separately and the
    // totals follow it.
    if (inserted) order.push_back(period);
    it->second.push_back(row);
  }
  std::vector<double> totals;
  for (const QDate& p : order) totals.push_back(asDouble(ui::getSumForVariable(metric.metric, periods[p])));

  double value = 0.0;
  if (!totals.empty()) {
    switch (metric.calculationType) {
      case ui::CalculationType::average: {
        double sum = 0.0;
        for (double t : totals) {
          if (std::isfinite(t)) sum += t;
        }
        value = sum / static_cast<double>(totals.size());
        break;
      }
      case ui::CalculationType::min:
        value = ui::getMinForNumberList(totals);
        break;
      case ui::CalculationType::max:
        value = ui::getMaxForNumberList(totals);
        break;
      case ui::CalculationType::sum:
      case ui::CalculationType::cumulative:
        value = ui::getSumForNumberList(totals);
        break;
    }
  }
  // JSON has no number for infinity, so positive infinity is replaced by 0.
  if (value == std::numeric_limits<double>::infinity()) value = 0.0;
  return TextQueryVariableResult{Json(value), count};
}

namespace {
// Days are fixed spans of 24 hours, so 30 days are 2,592,000 seconds back, whatever clock changes
// lie between.
DateTimeRange lastDays(const QDateTime& now, int days) { return DateTimeRange{now.addSecs(-days * 86400LL), now}; }
}  // namespace

TextQueryWidgetController::TextQueryWidgetController(ui::VadavuvWidgetSpecV2 s, QObject* parent)
    : TextQueryWidgetController(std::move(s), nullptr, WidgetQueryOptions{}, parent) {}

// dateRange reads options before options_ takes them by move. Members are initialised in the order
// of their declaration, so dateRange must stay declared ahead of options_.
TextQueryWidgetController::TextQueryWidgetController(ui::VadavuvWidgetSpecV2 s,
                                                     std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                                     WidgetQueryOptions options, QObject* parent)
    : AbstractVadavuvWidgetController(std::move(s), parent),
      dateRange(lastDays(options.currentTime(), 30)),
      engine_(std::move(engine)),
      options_(std::move(options)) {}

void TextQueryWidgetController::onInit() {
  // The zero timer delays the first update until control returns to the event loop; with this as
  // its context, the call is dropped if the controller is destroyed first.
  QTimer::singleShot(0, this, [this] { updateWidget(spec()); });
}

void TextQueryWidgetController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  const WidgetQueryScope scope = resolveWidgetQueryScope(newSpec);
  filters.set(scope.filters);
  dateRange.set(scope.toDateTimeRangeAt(options_.currentTime()));
  const auto* query = newSpec.data.analyticsQuery();
  if (query && !query->metrics.empty()) {
    QueryValueMetric m{query->metrics.front().metric};
    if (const auto* card = newSpec.presentation.as<ui::StatCardPresentation>()) {
      m.calculationType = card->calculationType;
      m.calculationTimeType = card->timeType;
    }
    metric.set(m);
  }
  // Comes last so that anything the base class starts from here reads the new filters, dates and
  // metric.
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

void TextQueryWidgetController::fetchData() {
  // A copy travels with the query, so the rows are reduced for the metric they were asked for even
  // if the document changes meanwhile.
  const QueryValueMetric queried = metric();
  if (queried.metric.isEmpty()) {
    isLoading.set(false);
    Q_EMIT fetchFinished();
    return;
  }
  isLoading.set(true);
  hasError.set(false);
  errorMessage.set(QString());
  // Clearing the old result lets the view show its loading state, which it skips while a result
  // exists.
  result.set(std::nullopt);
  // Without a known domain or an engine there is nothing to ask: the fetch ends with neither
  // result nor error.
  if (core::getDomainTypeStringFromMetric(queried.metric).isEmpty() || !engine_) {
    isLoading.set(false);
    Q_EMIT fetchFinished();
    return;
  }
  core::MetricQueryOptions queryOptions;
  queryOptions.filters = filters();
  queryOptions.performDateCombining = true;
  runWidgetMetricQuery(this, engine_, {queried.metric}, dateRange(), queryOptions, options_.runQueriesAsync,
                       [this, queried](MetricQueryOutcome outcome) { handleOutcome(outcome, queried); });
}

void TextQueryWidgetController::handleOutcome(const MetricQueryOutcome& outcome, const QueryValueMetric& queried) {
  try {
    failedDomains.set(outcome.failedDomains);
    // Thrown inside the try so that a failed query and a failed computation share one error path.
    // failedDomains is already set by then and stays visible beside the error.
    if (outcome.failure) throw std::runtime_error(outcome.failure->toStdString());
    result.set(computeTextQueryResult(outcome.rows, queried));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error fetching text query data: ") + QString::fromUtf8(e.what()),
                      QString::fromUtf8(e.what()));
    hasError.set(true);
    errorMessage.set(QString::fromLatin1(kTextQueryFailedMessage));
    result.set(std::nullopt);
  }
  // Set after the error text, which the view does not observe: this change makes it redraw with
  // the complete outcome.
  isLoading.set(false);
  Q_EMIT fetchFinished();
}

}  // namespace vadavuv::ui::components

#include "moc_text_query_widget_controller.cpp"
