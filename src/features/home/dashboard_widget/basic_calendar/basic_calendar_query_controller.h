#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/query/metric_query_runner.h"
#include "core/tag_source.h"
#include "utils/date_time_range.h"
#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_records.h"
#include "widget_spec/widget_spec_v2/calendar_configurations.h"

#include <functional>
#include <memory>
#include <vector>

namespace vadavuv::core {
class VadavuvMetricQuery;
}
namespace vadavuv::db {
class Database;
}
namespace vadavuv::training {
struct TrainingServices;
}
namespace vadavuv::planning {
struct PlannedTrainingSession;
struct TrainingSessionTemplate;
}

namespace vadavuv::home {

// Where the basic calendar reads: completed sessions (rows keyed "training.id", … with the
// distance in metres), planned sessions of a day range, templates, tags and the metric engine.
struct BasicCalendarSources {
  std::function<std::vector<Json>(const QDateTime& start, const QDateTime& end)> trainingRows;
  std::function<std::vector<planning::PlannedTrainingSession>(const QDateTime& start, const QDateTime& end)> plannedSessions;
  std::function<std::vector<planning::TrainingSessionTemplate>()> templates;
  std::shared_ptr<core::TagSource> tags;
  std::shared_ptr<const core::VadavuvMetricQuery> engine;
};

// The completed sessions of a day range as the training range reader gives them, distances in
// metres whatever the athlete's units.
std::function<std::vector<Json>(const QDateTime& start, const QDateTime& end)> basicCalendarTrainingRows(
    std::shared_ptr<db::Database> database, const training::TrainingServices& analytical);

// The period a widget opens on: the one holding today for a rolling range, else the range's start.
QDate basicCalendarOpeningDay(const ui::VadavuvTimeRange& range, const QDateTime& now);

// One completed session row as the calendar shows it; none for a row without id, type or start.
std::optional<ui::CalendarSession> completedSessionFromRow(const Json& row);
ui::CalendarSession plannedCalendarSession(const planning::PlannedTrainingSession& planned,
                                           const planning::TrainingSessionTemplate* tmpl);

// The basic calendar's controller: for the days its view draws, the completed and planned
// sessions, the tags and the chosen metrics of each day.
class BasicCalendarQueryController : public ui::components::AbstractVadavuvWidgetController {
  Q_OBJECT

 public:
  BasicCalendarQueryController(ui::VadavuvWidgetSpecV2 spec, BasicCalendarSources sources,
                               ui::components::WidgetQueryOptions options = {}, QObject* parent = nullptr);

  void onInit() override;
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  void fetchData() override;
  // The view moved to the period of `anchor`: its drawn days are loaded.
  void showPeriod(const QDate& anchor);

  // The view's anchor: the month, week or day shown.
  ui::components::Observable<QDate> anchor;
  ui::components::Observable<DateTimeRange> dateRange;
  ui::components::Observable<ui::BasicCalendarConfiguration> configuration;
  ui::components::Observable<ui::SessionsByDay> sessionsByDay;
  ui::components::Observable<ui::MetricsByDay> dailyMetrics;
  // Tags by their start day.
  ui::components::Observable<ui::TagsByDay> tagsByDay;
  ui::components::Observable<bool> isLoading{false};
  ui::components::Observable<bool> hasError{false};
  ui::components::Observable<QString> errorMessage;

 Q_SIGNALS:
  void fetchFinished();

 private:
  void finish(const DateTimeRange& range, ui::SessionsByDay sessions, ui::TagsByDay tags, const std::vector<Json>& metricRows);

  BasicCalendarSources sources_;
  ui::components::WidgetQueryOptions options_;
  int pending_ = 0;
};

}  // namespace vadavuv::home
