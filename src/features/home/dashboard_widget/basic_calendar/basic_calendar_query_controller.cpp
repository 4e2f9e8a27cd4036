/*
 * Loads what a calendar shows for one period: completed sessions with their tags, planned sessions
 * with their templates, and daily metric values. The constructor, updateWidget and showPeriod set
 * an anchor day and derive the date range from it; fetchData reads the sources for that range, and
 * finish publishes the results together. Loads may overlap: pending_ counts those in progress, so
 * isLoading goes off with the last one, and finish discards a result whose range is no longer the
 * current one.
 */
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_query_controller.h"

#include "common_components/progress_calendar/progress_calendar_with_query_controller.h"
#include "common_components/query/widget_query_scope.h"
#include "core/data/row_date.h"
#include "core/vadavuv_metric_query.h"
#include "data/table/database.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/training/data/queries/range_map_query.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_widget.h"

#include <QTimer>

#include <cmath>
#include <map>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

namespace {
constexpr const char* kFailed = "Failed to load calendar data. Please try again.";

// Gives text for strings and numbers, so an id stored as 42 can be compared as "42". A missing
// key, null, a boolean, an array or an object gives nothing.
std::optional<QString> textAt(const Json& row, const char* key) {
  if (!row.contains(key) || row[key].is_null()) return std::nullopt;
  const Json& v = row[key];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  // Integers are tested before other numbers because the double form keeps six significant digits:
  // 1234567 would become "1.23457e+06" and no longer match as an id.
  if (v.is_number_integer()) return QString::number(v.get<qint64>());
  if (v.is_number()) return QString::number(v.get<double>());
  return std::nullopt;
}

// The start as a date-time or as the range reader's milliseconds since the epoch.
std::optional<DateTime> startOf(const Json& row) {
  const auto it = row.find("training.start_time");
  if (it == row.end()) return std::nullopt;
  if (it->is_number_integer()) return core::localFromMilliseconds(it->get<qint64>());
  return core::dateTimeOf(*it);
}
}  // namespace

std::function<std::vector<Json>(const QDateTime&, const QDateTime&)> basicCalendarTrainingRows(
    std::shared_ptr<db::Database> database, const training::TrainingServices& analytical) {
  auto reader = std::make_shared<training::TrainingRangeMapReader>(
      training::getTrainingSessionsForRangeMap(*database, analytical));
  // The database is captured beside the reader, which was built from a plain reference to it; this
  // keeps it alive for as long as the returned function exists.
  return [reader, database](const QDateTime& start, const QDateTime& end) {
    training::RangeMapOptions options;
    options.variables = QStringList{"training.id",       "training.type",     "training.start_time",
                                    "training.duration", "training.distance", "training.notes"};
    options.exactEnd = true;
    return (*reader)(start, end, options);
  };
}


// Rolling ranges, and ranges with neither start nor type, open on today. Others open on the local
// day on which the resolved range starts, even if that is long past.
QDate basicCalendarOpeningDay(const ui::VadavuvTimeRange& range, const QDateTime& now) {
  if (ui::components::isRollingTimeRange(range) || (!range.start && !range.type)) return now.date();
  return range.toDateTimeRangeAt(now).start.toLocalTime().date();
}

// A row needs a start, an id and a type; without any one of them it gives nothing and fetchData
// skips it. The id is taken from "training.id" first and from "id" only if that yields no text.
std::optional<ui::CalendarSession> completedSessionFromRow(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  const auto start = startOf(row);
  auto id = textAt(row, "training.id");
  if (!id) id = textAt(row, "id");
  const auto type = textAt(row, "training.type");
  if (!start || !id || !type) return std::nullopt;
  ui::CalendarSession s;
  s.id = *id;
  s.date = start->toQDateTime().toLocalTime();
  s.sportType = *type;
  s.title = *type;
  // A missing or non-integer duration becomes 0, so the end time below can always be computed and
  // then equals the start time.
  if (row.contains("training.duration") && row["training.duration"].is_number_integer())
    s.durationSeconds = row["training.duration"].get<qint64>();
  else
    s.durationSeconds = 0;
  s.isCompleted = true;
  s.startTime = QTime(s.date.time().hour(), s.date.time().minute());
  // The end is computed from the full start and cut to the minute afterwards. A session of 90 s
  // from 10:00:40 ends at 10:02:10 and shows 10:02; adding to the cut start would give 10:01.
  s.endTime = s.date.addSecs(*s.durationSeconds).time();
  s.endTime = QTime(s.endTime->hour(), s.endTime->minute());
  s.notes = textAt(row, "training.notes");
  if (row.contains("training.distance") && row["training.distance"].is_number())
    s.distanceMeters = row["training.distance"].get<double>();
  return s;
}

// t may be null when the session's template is not found; the session then gets the sport type
// "other", a general title and no duration.
ui::CalendarSession plannedCalendarSession(const planning::PlannedTrainingSession& p, const planning::TrainingSessionTemplate* t) {
  ui::CalendarSession s;
  s.id = p.id;
  s.date = p.scheduledDate.toLocalTime();
  s.sportType = t ? planning::enumName(t->workoutType) : QStringLiteral("other");
  s.title = t ? t->title : l10n::uiText(l10n::HomeText::homeCalPlannedSession);
  // The planned time is in hours and is rounded to whole minutes before it becomes seconds: 1.26 h
  // is 75.6 min, rounded to 76, which gives 4560 s.
  if (t && t->totalTimePlanned) s.durationSeconds = std::llround(*t->totalTimePlanned * 60) * 60;
  s.isPlanned = true;
  s.startTime = QTime(s.date.time().hour(), s.date.time().minute());
  s.templateId = p.templateId;
  if (t) {
    s.templateTitle = t->title;
    s.tss = t->tssPlanned;
    s.distanceMeters = t->distancePlanned;
    s.splitCount = static_cast<int>(t->structure.size());
  }
  s.status = planning::enumName(p.status);
  return s;
}

BasicCalendarQueryController::BasicCalendarQueryController(ui::VadavuvWidgetSpecV2 s, BasicCalendarSources sources,
                                                           ui::components::WidgetQueryOptions options, QObject* parent)
    : AbstractVadavuvWidgetController(s, parent), sources_(std::move(sources)), options_(std::move(options)) {
  // Each of these three steps reads the one before: the range needs the anchor and the
  // configuration's view mode and week start.
  configuration.set(ui::BasicCalendarConfiguration::fromSpec(s));
  anchor.set(basicCalendarOpeningDay(ui::components::resolveWidgetQueryScope(s).timeRange, options_.currentTime()));
  dateRange.set(ui::basicCalendarRangeFor(configuration().viewMode, anchor(), configuration().startOnMonday));
}

void BasicCalendarQueryController::onInit() {
  // Runs the first update from the event loop, after onInit has returned; it is dropped if the
  // controller is destroyed before that.
  QTimer::singleShot(0, this, [this] { updateWidget(spec()); });
}

// Sets the period before the base class gets the spec, so that anything its update sets off sees
// the new range. A spec update also returns the calendar to its opening day after showPeriod has
// moved it.
void BasicCalendarQueryController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  configuration.set(ui::BasicCalendarConfiguration::fromSpec(newSpec));
  anchor.set(basicCalendarOpeningDay(ui::components::resolveWidgetQueryScope(newSpec).timeRange, options_.currentTime()));
  dateRange.set(ui::basicCalendarRangeFor(configuration().viewMode, anchor(), configuration().startOnMonday));
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

// Moves the calendar without changing the spec, then loads the new period directly.
void BasicCalendarQueryController::showPeriod(const QDate& day) {
  anchor.set(day);
  dateRange.set(ui::basicCalendarRangeFor(configuration().viewMode, day, configuration().startOnMonday));
  fetchData();
}

void BasicCalendarQueryController::fetchData() {
  isLoading.set(true);
  hasError.set(false);
  errorMessage.set(QString());
  // Every way out must take this one off again: the failure branch below does so itself, the
  // others through finish.
  ++pending_;
  // Kept as a copy, because dateRange may change before the metric query answers and finish
  // compares the two.
  const DateTimeRange range = dateRange();
  // Stretches the end to the last millisecond of the final day; an end at midnight would leave out
  // the sessions later that day.
  const QDateTime endOfLastDay(range.end.date(), QTime(23, 59, 59, 999));
  ui::SessionsByDay sessions;
  ui::TagsByDay dayTags;
  try {
    // Completed sessions, each with the tags placed on it.
    std::vector<core::QueryTag> tags;
    if (sources_.tags)
      tags = sources_.tags->tagsForDateRange(DateTime::fromQDateTime(QDateTime(range.start.date(), QTime(0, 0))),
                                             DateTime::fromQDateTime(QDateTime(range.end.date(), QTime(0, 0))));
    // Every tag is listed under the local day of its start, including those that also go on a
    // session below. A colour that cannot be parsed becomes grey.
    for (const auto& t : tags)
      dayTags[t.startDay.toQDateTime().toLocalTime().date()].push_back(
          {t.name(), ui::parseColor(t.color).value_or(QColor(0x9E, 0x9E, 0x9E))});
    const auto rows = sources_.trainingRows ? sources_.trainingRows(range.start, endOfLastDay) : std::vector<Json>{};
    for (const auto& row : rows) {
      auto s = completedSessionFromRow(row);
      if (!s) continue;
      for (const auto& t : tags)
        if (t.sessionId && *t.sessionId == s->id)
          s->richTags.push_back({t.name(), ui::parseColor(t.color).value_or(QColor(0x9E, 0x9E, 0x9E))});
      sessions[s->date.date()].push_back(std::move(*s));
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error fetching calendar data: ") + QString::fromUtf8(e.what()), QString::fromUtf8(e.what()));
    // A failure here ends the load with everything emptied, so sessions of an earlier period do
    // not stay beside the error message. Planned sessions and metrics are not tried.
    hasError.set(true);
    errorMessage.set(QString::fromLatin1(kFailed));
    sessionsByDay.set({});
    dailyMetrics.set({});
    tagsByDay.set({});
    if (--pending_ == 0) isLoading.set(false);
    Q_EMIT fetchFinished();
    return;
  }
  // Planned sessions and templates fail softly.
  std::vector<planning::PlannedTrainingSession> planned;
  std::map<QString, planning::TrainingSessionTemplate> templates;
  try {
    if (sources_.plannedSessions) planned = sources_.plannedSessions(range.start, endOfLastDay);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error fetching planned sessions: ") + QString::fromUtf8(e.what()));
  }
  try {
    if (sources_.templates)
      for (auto& t : sources_.templates()) templates.emplace(t.id, std::move(t));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error fetching templates: ") + QString::fromUtf8(e.what()));
  }
  for (const auto& p : planned) {
    // A planned session whose template is unknown, or whose templates failed to load, is still
    // shown, with a null template.
    auto it = templates.find(p.templateId);
    sessions[p.scheduledDate.toLocalTime().date()].push_back(
        plannedCalendarSession(p, it == templates.end() ? nullptr : &it->second));
  }

  QStringList metrics;
  for (const auto& v : configuration().selectedMetrics) metrics << v.metric;
  // Nothing to query, so the sessions are published at once. If metrics are selected but there is
  // no engine, finish fills their days with "N/A".
  if (metrics.isEmpty() || !sources_.engine) {
    finish(range, std::move(sessions), std::move(dayTags), {});
    return;
  }
  core::MetricQueryOptions queryOptions;
  queryOptions.filters = ui::components::resolveWidgetQueryScope(spec()).filters;
  queryOptions.performDateCombining = true;
  // Sessions and tags travel with the callback, to be published in one go with the metrics. It
  // moves them on to finish, so it can deliver them only once.
  ui::components::runWidgetMetricQuery(
      this, sources_.engine, metrics, {range.start, endOfLastDay}, queryOptions, options_.runQueriesAsync,
      [this, range, sessions = std::move(sessions), dayTags = std::move(dayTags)](ui::components::MetricQueryOutcome outcome) mutable {
        // A failed metric query is logged without setting hasError; the sessions and tags are
        // still passed on.
        if (outcome.failure) getLogger().error(QStringLiteral("Error fetching variable data for range: ") + *outcome.failure);
        finish(range, std::move(sessions), std::move(dayTags), outcome.rows);
      });
}

void BasicCalendarQueryController::finish(const DateTimeRange& range, ui::SessionsByDay sessions, ui::TagsByDay dayTags,
                                          const std::vector<Json>& metricRows) {
  // A load for a period no longer shown is dropped.
  if (range == dateRange()) {
    ui::MetricsByDay metrics;
    const auto& selected = configuration().selectedMetrics;
    if (!selected.empty()) {
      // Points into metricRows, which outlives the map. If two rows fall on the same local day,
      // the later one wins.
      std::map<QDate, const Json*> byDay;
      for (const auto& row : metricRows)
        if (const auto date = core::getSuitableDateTimeFromDataPoint(row)) byDay[date->toQDateTime().toLocalTime().date()] = &row;
      // Walks all days of the range, not just those with rows, so each day has one value per
      // selected metric in the selected order. Two metrics over 1 to 31 March give 31 entries of
      // two values, with "N/A" and an empty text where no number was found.
      for (QDate d = range.start.date(); d <= range.end.date(); d = d.addDays(1)) {
        std::vector<ui::BasicCalendarMetric> values;
        const auto it = byDay.find(d);
        for (const auto& v : selected) {
          const std::string key = v.metric.toStdString();
          QVariant value = QStringLiteral("N/A");
          QString text;
          if (it != byDay.end() && it->second->contains(key) && (*it->second)[key].is_number()) {
            value = (*it->second)[key].get<double>();
            text = ui::attemptToFormatVariableData(v.metric, value);
          }
          values.push_back({v.name, value, text});
        }
        metrics[d] = std::move(values);
      }
    }
    tagsByDay.set(std::move(dayTags));
    sessionsByDay.set(std::move(sessions));
    dailyMetrics.set(std::move(metrics));
  }
  // Stands outside the range check because a discarded load has ended too. If April is opened
  // while March is loading, pending_ goes from 2 to 1 when the first load ends and to 0 with the
  // second, which switches isLoading off.
  if (--pending_ == 0) isLoading.set(false);
  Q_EMIT fetchFinished();
}

}  // namespace vadavuv::home

#include "moc_basic_calendar_query_controller.cpp"
