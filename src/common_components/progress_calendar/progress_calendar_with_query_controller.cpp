/*
 * Loads a metric's daily values and tags for one month or year and publishes them as
 * calendarInputs. The shown period lives in dateRange, and changes to the document go into
 * workingSpec. fetchData() widens dateRange to a whole period, starts the query and, when the
 * answer comes, compares its period with dateRange to drop what is out of date. Loads may overlap,
 * so pending_ counts them and isLoading falls when the last one ends.
 */
#include "common_components/progress_calendar/progress_calendar_with_query_controller.h"

#include "common_components/query/widget_query_scope.h"
#include "core/data/row_date.h"
#include "core/vadavuv_metric_query.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_calendar/progress_calendar_widget.h"

#include <QTimer>

#include <map>

namespace vadavuv::ui::components {

QString CalendarInput::toString() const {
  QStringList tagTexts;
  for (const auto& t : tags) tagTexts << t.name();
  return ui::calendarInputText(date, value, target, label, limitType, tagTexts);
}

// The range's end plays no part: monthly, 2025-01-28 to 2025-02-03 gives 2025-01-01 to 2025-01-31.
// Applying it to its own result changes nothing, which lets fetchData() normalize again.
DateTimeRange normalizeDateRangeForCalendarType(const DateTimeRange& range, ui::CalendarType type) {
  const QDate start = range.start.toLocalTime().date();
  if (type == ui::CalendarType::yearly)
    return {QDateTime(QDate(start.year(), 1, 1), QTime(0, 0)), QDateTime(QDate(start.year(), 12, 31), QTime(23, 59, 59))};
  const QDate first(start.year(), start.month(), 1);
  // The day before the next month's first is the month's last, whatever its length: for February
  // 2024 that is 2024-03-01 less a day, 2024-02-29.
  return {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59))};
}

bool isRollingTimeRange(const ui::VadavuvTimeRange& range) {
  using Q = ui::VadavuvTimeRangeQuickSelection;
  // A range without a type counts as fixed.
  if (!range.type) return false;
  switch (*range.type) {
    case Q::customDynamicFromCurrentDate:
    case Q::pastRolling7days:
    case Q::pastRolling28Days:
    case Q::pastRolling6Months:
    case Q::pastRolling365Days:
      return true;
    default:
      return false;
  }
}

QString calendarDayKey(const QDate& day) {
  return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

namespace {
// Empty when the document holds no analytics query, which fetchData() takes as nothing to load.
QStringList calendarMetricsOf(const ui::VadavuvWidgetSpecV2& spec) {
  QStringList out;
  if (const auto* q = spec.data.analyticsQuery())
    for (const auto& m : q->metrics) out << m.metric;
  return out;
}
}  // namespace

ProgressCalendarWithQueryController::ProgressCalendarWithQueryController(
    ui::VadavuvWidgetSpecV2 s, std::shared_ptr<const core::VadavuvMetricQuery> engine,
    std::shared_ptr<core::TagSource> tags, WidgetQueryOptions options, QObject* parent)
    : AbstractVadavuvWidgetController(s, parent),
      workingSpec(s),
      configuration(ui::ProgressCalendarConfiguration::fromSpec(s)),
      engine_(std::move(engine)),
      tags_(std::move(tags)),
      options_(std::move(options)) {
  const QDateTime now = options_.currentTime();
  // A provisional range: updateWidget(), queued by onInit(), replaces it with a whole month or
  // year.
  dateRange.set({now.addDays(-365), now});
  // A new controller shows its loading state until the first fetch ends.
  isLoading.set(true);
}

void ProgressCalendarWithQueryController::onInit() {
  // spec() is read when the timer fires, and a controller destroyed before then drops the call.
  QTimer::singleShot(0, this, [this] { updateWidget(spec()); });
}

void ProgressCalendarWithQueryController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  workingSpec.set(newSpec);
  // Set before the range, because normalizing below reads the calendar type from it.
  configuration.set(ui::ProgressCalendarConfiguration::fromSpec(newSpec));
  const WidgetQueryScope scope = resolveWidgetQueryScope(newSpec);
  const QDateTime now = options_.currentTime();
  DateTimeRange scoped = scope.toDateTimeRangeAt(now);
  // Normalizing goes by the start, which for a rolling range lies in the past: on 2025-03-07 the
  // past 28 days start in February, and a monthly calendar would open there instead of in March.
  if (isRollingTimeRange(scope.timeRange)) scoped = {now, now};
  dateRange.set(normalizeDateRangeForCalendarType(scoped, configuration().calendarType));
  // The base class comes last, so that it finds workingSpec, configuration and dateRange already
  // on the new document.
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

void ProgressCalendarWithQueryController::updateTimeRange(const ui::VadavuvTimeRange& range) {
  WidgetQueryScopeChanges changes;
  changes.timeRange = range;
  // Only the working copy takes the new range; spec() is not written here.
  workingSpec.set(applyWidgetQueryScope(workingSpec(), changes));
  dateRange.set(normalizeDateRangeForCalendarType(range.toDateTimeRangeAt(options_.currentTime(), true),
                                                  configuration().calendarType));
  fetchData();
}

void ProgressCalendarWithQueryController::showRange(const DateTimeRange& range) {
  // The period already shown is not loaded again.
  if (range.start == dateRange().start && range.end == dateRange().end) return;
  dateRange.set(range);
  fetchData();
}

std::vector<CalendarInput> ProgressCalendarWithQueryController::convertToCalendarInputs(
    const core::QueryRows& rows, const std::vector<core::QueryTag>& tags) const {
  const auto* query = workingSpec().data.analyticsQuery();
  // Only the first metric becomes the day's value, even when the query names several.
  if (!query || query->metrics.empty()) return {};
  const QString metric = query->metrics.front().metric;
  std::optional<double> target;
  std::optional<LimitType> limit;
  // Target and limit come from the document and are the same for each day; they stay empty for
  // another kind of presentation.
  if (const auto* p = workingSpec().presentation.as<ui::ProgressCalendarPresentation>()) {
    target = p->target;
    limit = p->limitType;
  }
  std::map<QString, std::vector<core::QueryTag>> byDay;
  // A day can carry several tags, so they are gathered under one key.
  for (const auto& t : tags) byDay[calendarDayKey(t.startDay.toQDateTime().date())].push_back(t);
  const std::string key = metric.toStdString();
  std::vector<CalendarInput> out;
  for (const auto& row : rows) {
    const auto date = core::getSuitableDateTimeFromDataPoint(row);
    if (!date) {
      getLogger().warning(QStringLiteral("Progress calendar: skipped a row without a date"));
      continue;
    }
    // A missing or null value keeps the day with 0.0, while a value of another type drops the row.
    double value = 0.0;
    if (row.is_object() && row.contains(key) && !row[key].is_null()) {
      if (!row[key].is_number()) {
        getLogger().warning(QStringLiteral("Progress calendar: skipped a row whose ") + metric + " is not a number");
        continue;
      }
      value = row[key].get<double>();
    }
    CalendarInput input;
    input.date = date->toQDateTime();
    input.value = value;
    input.target = target;
    input.label = metric;
    input.limitType = limit;
    // The tags are copied, not moved, as another row may fall on the same day.
    if (auto it = byDay.find(calendarDayKey(input.date.toLocalTime().date())); it != byDay.end()) input.tags = it->second;
    out.push_back(std::move(input));
  }
  return out;
}

void ProgressCalendarWithQueryController::fetchData() {
  isLoading.set(true);
  hasError.set(false);
  errorMessage.set(QString());
  const DateTimeRange normalized = normalizeDateRangeForCalendarType(dateRange(), configuration().calendarType);
  // The answer is later compared with normalized, so dateRange must equal it from here on;
  // otherwise the load would drop its own result.
  if (normalized != dateRange()) dateRange.set(normalized);
  // Counted before the query starts, because a synchronous run calls back before
  // runWidgetMetricQuery() returns. With two loads open, the first to end leaves 1 and the loading
  // state stays; the second brings it to 0.
  ++pending_;
  auto finish = [this] {
    if (--pending_ == 0) isLoading.set(false);
    Q_EMIT fetchFinished();
  };
  // Clears the days so that none of an earlier load remain beside the error. It does not count the
  // load off; finish() still has to follow.
  auto fail = [this](const QString& why) {
    getLogger().error(QStringLiteral("Error fetching calendar data: ") + why, why);
    hasError.set(true);
    errorMessage.set(QString::fromLatin1(kCalendarFailedText));
    calendarInputs.set({});
  };
  const QStringList metrics = calendarMetricsOf(workingSpec());
  // Nothing to query is an empty calendar, not an error.
  if (metrics.isEmpty() || !engine_) {
    calendarInputs.set({});
    finish();
    return;
  }
  core::MetricQueryOptions queryOptions;
  queryOptions.filters = resolveWidgetQueryScope(workingSpec()).filters;
  runWidgetMetricQuery(this, engine_, metrics, normalized, queryOptions, options_.runQueriesAsync,
                       [this, normalized, finish, fail](MetricQueryOutcome outcome) {
                         // A load for a period no longer shown is dropped.
                         if (dateRange() != normalized) {
                           // A dropped load was counted too and must be counted off, or the
                           // loading state would never end.
                           finish();
                           return;
                         }
                         try {
                           // Set before the failure test, so a notice from an earlier load gives
                           // way even when this one fails.
                           failedDomains.set(outcome.failedDomains);
                           // Thrown so that a failed query ends in the same handler as an
                           // exception from the tags or the conversion.
                           if (outcome.failure) throw std::runtime_error(outcome.failure->toStdString());
                           std::vector<core::QueryTag> tags;
                           // Without a tag source the days simply have no tags. Both ends are
                           // passed as the midnight that begins their day.
                           if (tags_)
                             tags = tags_->tagsForDateRange(DateTime::fromQDateTime(QDateTime(normalized.start.date(), QTime(0, 0))),
                                                            DateTime::fromQDateTime(QDateTime(normalized.end.date(), QTime(0, 0))));
                           calendarInputs.set(convertToCalendarInputs(outcome.rows, tags));
                         } catch (const std::exception& e) {
                           fail(QString::fromUtf8(e.what()));
                         }
                         // Runs after the days or the error are set, so the loading state ends
                         // with the result already in place.
                         finish();
                       });
}

}  // namespace vadavuv::ui::components

#include "moc_progress_calendar_with_query_controller.cpp"
