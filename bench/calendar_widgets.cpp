// The calendar and template widgets on a generated store of 2,000 sessions over five years with
// 3,000 planned sessions, 300 templates and 2,000 tags: the basic calendar's month (two daily
// metrics) and week loads and its month grid drawn, the progress calendar's year fetched and its
// squares drawn, the template widget loaded, and a dashboard of all three first shown. Prints the
// median and the worst of five runs of each against its target.
#include "common_components/progress_calendar/progress_calendar_with_query.h"
#include "common_components/progress_calendar/progress_calendar_with_query_controller.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_query_controller.h"
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_with_query.h"
#include "features/home/dashboard_widget/training_session_template/training_session_template_with_query.h"
#include "features/home/dashboard_widget/training_session_template/training_session_template_with_query_controller.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/model/workout_step.h"
#include "features/tags/query_tag_source.h"
#include "features/tags/template_tags.h"
#include "features/training/data/queries/range_map_query.h"
#include "features/training/data/save_session.h"
#include "features/training/data/training_domain_reader.h"
#include "features/training/data/training_services.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_calendar/progress_calendar_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vadavuv;

namespace {

// These constants fix the whole time axis. 157,680,000 s over 2,000 sessions puts one every 78,840
// s (21.9 hours), and the last starts one such step before kEndSeconds. Because the end is a
// constant and is also passed on as "now", the clock of the day doesn't change which rows a month,
// week or year covers.
constexpr int kSessions = 2000;
constexpr qint64 kSpanSeconds = 5LL * 365 * 86400;
constexpr qint64 kEndSeconds = 1765800000;  // mid-December 2025
constexpr qint64 kStartSeconds = kEndSeconds - kSpanSeconds;

// Builds session i from its index alone, so every run of the program stores the same rows. Session
// 20 is a running session of 9,500 (8000 + 3 * 500) with an average heart rate of 150 and 520
// calories. The id "bench-20" is what the tags below refer to.
training::TrainingSession generated(int i) {
  training::TrainingSession s;
  s.id = QStringLiteral("bench-%1").arg(i);
  s.type = i % 3 == 0 ? QStringLiteral("cycling") : QStringLiteral("running");
  s.integration = QStringLiteral("garmin");
  const qint64 start = kStartSeconds + (kSpanSeconds / kSessions) * i;
  s.startTime = DateTime::utcFromSeconds(start);
  s.endTime = DateTime::utcFromSeconds(start + 3600);
  s.date = s.startTime;
  s.duration = seconds(3600);
  s.totalDistance = 8000.0 + (i % 17) * 500.0;
  s.hrAverage = 130 + i % 25;
  s.caloriesTotal = 500 + i % 300;
  return s;
}

// Runs the work five times on whatever state the caller keeps, with no warm-up, so a slower first
// run stays in the list and usually shows up as the worst. elapsed() gives whole milliseconds: a
// run of 0.9 ms counts as 0. Destructors of the callable's own locals are timed too.
std::vector<qint64> timed(const std::function<void()>& run) {
  std::vector<qint64> out;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    out.push_back(t.elapsed());
  }
  return out;
}

// Takes the list by value because it sorts it. With five values the median is the third, and only
// the median decides about OVER: a median equal to the target still passes, and a slow worst run
// is printed but not marked. The list must not be empty.
void report(const char* what, std::vector<qint64> ms, qint64 target) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-52s median %4lld ms, worst %4lld ms (target %lld ms)%s\n", what, static_cast<long long>(ms[ms.size() / 2]),
              static_cast<long long>(ms.back()), static_cast<long long>(target), ms[ms.size() / 2] > target ? "  OVER" : "");
}

// Paints the widget and its children straight into a pixmap of the widget's size, which needs
// neither a visible window nor a running event loop. The size therefore has to be set before the
// call, as it decides how many pixels are painted.
void draw(QWidget* w) {
  QPixmap pixmap(w->size());
  w->render(&pixmap);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Declared ahead of the stores, so it is destroyed after them and the folder is removed only
  // when main's handles to the files in it are gone.
  QTemporaryDir dir;
  // Both sinks are emptied before the stores are created, so that profiler and log lines neither
  // mix with the printed results nor add console output to the timings.
  duck::DuckDBProfiler::setConsoleSink([](const QString&) {});
  LogManager::setConsoleSink([](const QString&) {});
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("bench.sqlite")));
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench-duckdb.duckdb"));
  duck->initialize();
  training::TrainingServices services;
  services.analytical = duck;
  const auto save = training::saveTrainingSession(*database, services);
  for (int i = 0; i < kSessions; ++i) save(generated(i), {});

  std::vector<planning::TrainingSessionTemplate> templates;
  // Each template gets six steps of 300 seconds, 30 minutes of structure in all. Templates and
  // planned sessions stay in these vectors and reach the widgets through the callbacks below, not
  // through the database.
  for (int i = 0; i < 300; ++i) {
    planning::TrainingSessionTemplate t(QStringLiteral("tpl-%1").arg(i), QStringLiteral("Template %1").arg(i),
                                        planning::WorkoutType::run, QDateTime::fromSecsSinceEpoch(kStartSeconds));
    t.totalTimePlanned = 1.0;
    t.tssPlanned = 60;
    for (int k = 0; k < 6; ++k) {
      planning::WorkoutStep step;
      step.name = QStringLiteral("Step %1").arg(k);
      step.length = {planning::LengthUnit::second, 300};
      t.structure.push_back(step);
    }
    templates.push_back(std::move(t));
  }
  std::vector<planning::PlannedTrainingSession> planned;
  // Planned sessions lie 52,560 s (14.6 hours) apart in rising order. Index modulo 300 spreads
  // them over the templates, so each template is used ten times: plan-7, plan-307 and plan-607 all
  // point to tpl-7.
  for (int i = 0; i < 3000; ++i)
    planned.emplace_back(QStringLiteral("plan-%1").arg(i), QStringLiteral("tpl-%1").arg(i % 300),
                         QDateTime::fromSecsSinceEpoch(kStartSeconds + (kSpanSeconds / 3000) * i));
  // The id maker counts inside its own closure and starts at "type-1", which keeps the ids the
  // same from one run to the next, where random ones would differ.
  const QStringList typeIds = tags::getOrCreateAbstractTagIdsByName(
      *database, {"race", "sick", "travel", "easy"}, [n = 0]() mutable { return QStringLiteral("type-%1").arg(++n); });
  // The count equals kSessions, so the spacing is the same 78,840 s and tag i falls on the very
  // second session i starts, with that session's id. If one count changes without the other, tags
  // drift off their sessions or name ids that were not saved.
  for (int i = 0; i < 2000; ++i) {
    tags::Tag tag;
    tag.id = QStringLiteral("tag-%1").arg(i);
    tag.abstractTagId = typeIds[i % typeIds.size()];
    const QDateTime at = QDateTime::fromSecsSinceEpoch(kStartSeconds + (kSpanSeconds / 2000) * i);
    tag.startTime = tag.endTime = tag.startDay = tag.endDay = at;
    tag.sessionId = QStringLiteral("bench-%1").arg(i);
    tag.integration = QStringLiteral("vadavuv");
    tags::insertTag(*database, tag);
  }
  auto tagSource = std::make_shared<tags::DatabaseQueryTagSource>(*database);
  auto engine = std::make_shared<core::VadavuvMetricQuery>(
      std::vector<std::shared_ptr<core::DomainReader>>{std::make_shared<training::TrainingDomainReader>(*database, services)},
      tagSource);
  auto reader = training::getTrainingSessionsForRangeMap(*database, services);

  home::BasicCalendarSources sources;
  // The callbacks hold references to locals of main, and copies of them go into the controllers.
  // The reader, the planned list and the templates must therefore outlive every controller, which
  // holds because they are declared earlier.
  sources.trainingRows = [&reader](const QDateTime& start, const QDateTime& end) {
    training::RangeMapOptions options;
    options.variables = QStringList{"training.id", "training.type", "training.start_time", "training.duration",
                                    "training.distance", "training.notes"};
    options.exactEnd = true;
    return reader(start, end, options);
  };
  // Walks through all 3,000 planned sessions on every call and keeps both ends of the range. A
  // load that calls this pays for the full scan, however short its range.
  sources.plannedSessions = [&planned](const QDateTime& start, const QDateTime& end) {
    std::vector<planning::PlannedTrainingSession> out;
    for (const auto& p : planned)
      if (p.scheduledDate >= start && p.scheduledDate <= end) out.push_back(p);
    return out;
  };
  // Returns a copy of the 300 templates with their steps, so the cost of copying them is part of
  // each load that asks for them.
  sources.templates = [&templates] { return templates; };
  sources.tags = tagSource;
  sources.engine = engine;

  const QDateTime now = QDateTime::fromSecsSinceEpoch(kEndSeconds);
  // main never runs an event loop and reads the controllers' results right after fetchData()
  // returns, so the loads have to be finished within that call. An option that moved them
  // elsewhere would leave the timings and the views below without their data.
  const ui::components::WidgetQueryOptions inPlace{false, now};
  ui::BasicCalendarPresentation month;
  for (const char* m : {"training.distance", "training.duration"}) {
    ui::VadavuvVariable v;
    v.key = QString::fromLatin1(m);
    v.metric = v.key;
    v.name = v.key;
    month.selectedMetrics.push_back(v);
  }
  ui::VadavuvWidgetSpecV2 calendarSpec;
  calendarSpec.id = QStringLiteral("bench-calendar");
  calendarSpec.presentation = ui::WidgetPresentation(month);
  calendarSpec.data = ui::WidgetData(ui::AnalyticsQueryData{});
  calendarSpec.timeRange = ui::VadavuvTimeRange::defaultTimeRange(now);
  auto calendar = std::make_shared<home::BasicCalendarQueryController>(calendarSpec, sources, inPlace);
  report("basic calendar month with two daily metrics loaded", timed([&] { calendar->fetchData(); }), 60);
  // Copied from the month, so the week is loaded with the same two metrics, time range and id;
  // only the view mode differs.
  ui::BasicCalendarPresentation weekly = month;
  weekly.viewMode = ui::BasicCalendarViewMode::week;
  auto weekSpec = calendarSpec;
  weekSpec.presentation = ui::WidgetPresentation(weekly);
  auto week = std::make_shared<home::BasicCalendarQueryController>(weekSpec, sources, inPlace);
  report("basic calendar week loaded", timed([&] { week->fetchData(); }), 30);
  // Built from what the last timed fetch left in the controller, so it has to come after that
  // fetch. The drawing is then timed without any query in it.
  ui::BasicCalendarWidget monthView(ui::BasicCalendarConfiguration::fromSpec(calendarSpec), calendar->sessionsByDay(),
                                    calendar->dailyMetrics(), calendar->anchor(), {});
  monthView.resize(700, 600);
  report("basic calendar month grid drawn", timed([&] { draw(&monthView); }), 30);

  ui::ProgressCalendarPresentation yearly;
  yearly.calendarType = ui::CalendarType::yearly;
  yearly.target = 10000;
  ui::AnalyticsQueryData distance;
  distance.metrics.push_back(ui::QueryMetric{"pc_metric", "training.distance"});
  ui::VadavuvWidgetSpecV2 progressSpec = calendarSpec;
  progressSpec.id = QStringLiteral("bench-progress");
  progressSpec.presentation = ui::WidgetPresentation(yearly);
  progressSpec.data = ui::WidgetData(distance);
  auto progress = std::make_shared<ui::components::ProgressCalendarWithQueryController>(progressSpec, engine, tagSource, inPlace);
  // The spec is applied before the timing starts, so the year's figure covers fetchData() alone.
  progress->updateWidget(progressSpec);
  report("progress calendar year fetched", timed([&] { progress->fetchData(); }), 80);
  std::vector<ui::ProgressCalendarInput> inputs;
  // The widget is given a hundredth of the controller's value: 85 goes in as 0.85.
  for (const auto& in : progress->calendarInputs()) inputs.push_back({in.date, in.value / 100});
  ui::ProgressCalendarWidget yearView(progress->configuration(), inputs, progress->dateRange(), {});
  yearView.resize(1000, 260);
  // Shown ahead of the timing, so the work done by show() isn't counted with the drawing, and
  // hidden again before the dashboard is measured.
  yearView.show();
  report("progress calendar's 365 squares drawn", timed([&] { draw(&yearView); }), 30);
  yearView.hide();

  ui::VadavuvWidgetSpecV2 templateSpec;
  // The id is the only field of this spec that names a template. It must be one of tpl-0 to
  // tpl-299; this one lies in the middle of the list, so a search from the front passes 150 others
  // first.
  templateSpec.id = QStringLiteral("tpl-150");
  templateSpec.data = ui::WidgetData(ui::EntitySelectionData{});
  templateSpec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::trainingSessionTemplate);
  const auto templateTags = [&database](const QString& id) {
    std::vector<ui::TemplateTagData> out;
    for (const auto& t : tags::getTemplateTagsWithAbstractTag(*database, id)) out.push_back({t.displayName(), t.color()});
    return out;
  };
  auto tpl = std::make_shared<home::TrainingSessionTemplateWithQueryController>(templateSpec, sources.templates, templateTags);
  report("template widget loaded", timed([&] { tpl->fetchData(); }), 20);

  // Controllers and widgets are made anew in each run, so all five are first showings and none
  // reuses a loaded controller. The dashboard owns the three widgets as their parent and deletes
  // them when the run ends, which is part of the measured time.
  report("dashboard of all three first shown", timed([&] {
           QWidget dashboard;
           auto* column = new QVBoxLayout(&dashboard);
           auto c1 = std::make_shared<home::BasicCalendarQueryController>(calendarSpec, sources, inPlace);
           auto c2 = std::make_shared<ui::components::ProgressCalendarWithQueryController>(progressSpec, engine, tagSource, inPlace);
           auto c3 = std::make_shared<home::TrainingSessionTemplateWithQueryController>(templateSpec, sources.templates, templateTags);
           column->addWidget(new home::BasicCalendarWithQuery(c1, &dashboard));
           column->addWidget(new ui::components::ProgressCalendarWithQuery(c2, &dashboard));
           column->addWidget(new home::TrainingSessionTemplateWithQuery(c3, &dashboard));
           // The specs are applied once the widgets are attached to their controllers. There is no
           // direct fetchData() here, unlike in the single measurements above.
           c1->updateWidget(calendarSpec);
           c2->updateWidget(progressSpec);
           c3->updateWidget(templateSpec);
           dashboard.resize(1200, 1400);
           dashboard.show();
           draw(&dashboard);
         }),
         300);
  // The exit status is 0 even when a target was missed; only the word OVER in the output tells.
  return 0;
}
