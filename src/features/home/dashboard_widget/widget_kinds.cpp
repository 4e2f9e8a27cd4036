/*
 * Ties each widget view to what the dashboard needs of it: a controller factory, the content, an
 * editor, the way edits reach the preview, and its sizes. Lookups index the table by the enum's
 * value, so rows must keep the enum's order, which the first access verifies. A factory gives null
 * when a service it requires is absent, and content that depends on a controller then becomes an
 * unavailable placeholder. Content finds its controller through the registry under a tag, normally
 * the document's id. Editors send changed documents out through onChanged and take new ones
 * through the setter returned with them.
 */
#include "features/home/dashboard_widget/widget_kinds.h"

#include <QPointer>

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/clock_graph/clock_graph_editor.h"
#include "common_components/clock_graph/clock_graph_with_query.h"
#include "common_components/clock_graph/clock_graph_with_query_controller.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/data_table/data_table_widget_editor.h"
#include "common_components/data_table/data_table_with_data_query.h"
#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "common_components/graph/graph_widget_editor/graph_widget_editor.h"
#include "common_components/graph/graph_with_data_query.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "common_components/note/note_widget_controller.h"
#include "common_components/query/widget_query_scope.h"
#include "common_components/progress_bar/progress_bar_controller.h"
#include "common_components/progress_bar/progress_bar_editor.h"
#include "common_components/progress_bar/progress_bar_with_query.h"
#include "common_components/progress_calendar/progress_calendar_editor.h"
#include "common_components/progress_calendar/progress_calendar_with_query.h"
#include "common_components/progress_calendar/progress_calendar_with_query_controller.h"
#include "core/tag_source.h"
#include "common_components/stat_card/query_value_with_query.h"
#include "common_components/stat_card/text_query_editor.h"
#include "common_components/stat_card/text_query_widget_controller.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_editor.h"
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_query_controller.h"
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_with_query.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/planning/model/planned_training_session.h"
#include "features/training/data/queries/range_map_query.h"
#include "features/home/dashboard_widget/performance/performance_widget_content.h"
#include "features/home/dashboard_widget/readiness/readiness_widget_content.h"
#include "features/home/dashboard_widget/training_session_samples/training_session_samples_content.h"
#include "features/home/dashboard_widget/training_session_samples/training_session_samples_editor.h"
#include "features/home/dashboard_widget/training_session_template/training_session_template_editor.h"
#include "features/training/data/queries/session_queries.h"
#include "vadavuv_logger/log_manager.h"
#include "features/home/dashboard_widget/training_session_template/training_session_template_with_query.h"
#include "features/home/dashboard_widget/training_session_template/training_session_template_with_query_controller.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/tags/template_tags.h"
#include "features/home/dashboard_widget/widgets/text_widget_contents.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/sleep/screens/widgets/sleep_clock_graph_reader.h"
#include "features/training/model/session_with_route.h"
#include "features/training/screens/components/map/multi_session_map.h"
#include "features/training/screens/session_map_widget/multi_session_map_with_query.h"
#include "features/training/screens/table_row_menu/table_row_menu.h"
#include "features/training/screens/recent_training_widget/recent_training_card.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "features/wellness/readiness/readiness_data_source.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <stdexcept>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

using ui::WidgetView;
using ui::components::AbstractVadavuvWidgetController;

namespace {

// Controllers: made (`tag` null) or found-or-made under `tag` in `controllers`.

template <class T, class Make>
WidgetControllerPtr kindProvide(ui::components::WidgetControllerRegistry* controllers, const QString* tag, Make make) {
  // Sharing needs both a registry and a tag; if either is null the caller gets a fresh controller
  // that no registry knows. The factories below pass `make` lambdas that hold the document by
  // reference, so `make` has to run before this call returns and must not be stored.
  if (!tag || !controllers) return make();
  return ui::components::getOrCreateWidgetController<T>(*controllers, *tag, std::function<std::shared_ptr<T>()>(make));
}

// The controllers that query through the metric engine: their ranges end at the services' clock.
template <class T>
WidgetControllerPtr kindEngineController(const DashboardWidgetServices& services,
                                         ui::components::WidgetControllerRegistry* controllers,
                                         const ui::VadavuvWidgetSpecV2& spec, const QString* tag) {
  // The engine is tested before the registry is asked, so without one the answer is null even if a
  // controller already sits under the tag. The other factories that require a service keep the
  // same order.
  auto query = services.engine;
  if (!query) return nullptr;
  ui::components::WidgetQueryOptions options;
  options.clock = services.now;
  // T needs a constructor taking document, engine and options. Engine and options are captured by
  // value, the document only by reference.
  return kindProvide<T>(controllers, tag, [&spec, query, options] { return std::make_shared<T>(spec, query, options); });
}

// Takes both the database and the analytical store, but only the database decides whether a
// controller is made.
WidgetControllerPtr kindSessionMapController(const DashboardWidgetServices& services, ui::components::WidgetControllerRegistry* controllers,
    const ui::VadavuvWidgetSpecV2& spec,
                                             const QString* tag) {
  auto database = services.database;
  if (!database) return nullptr;
  return kindProvide<training::MultiSessionMapWithQueryController>(controllers, tag, [&services, &spec, database] {
    // The point source is built inside the lambda, so it is made only together with a new
    // controller and not when one is found under the tag.
    auto points = std::make_shared<training::AnalyticalStoreRoutePoints>(services.analyticalStore);
    // The controller reads through a reference; the database's owner keeps it alive.
    return std::make_shared<training::MultiSessionMapWithQueryController>(spec, *database, std::move(points),
                                                                          services.now);
  });
}

// Rows become nights through the sleep model, so the phase modes draw each provider's hypnogram.
std::shared_ptr<ui::components::ClockGraphWithQueryController> kindMakeClockGraphController(
    const ui::VadavuvWidgetSpecV2& spec, std::shared_ptr<core::VadavuvMetricQuery> query) {
  // Both the tile's controller and the one the clock graph editor creates come from here, so the
  // two turn rows into nights in the same way.
  return std::make_shared<ui::components::ClockGraphWithQueryController>(
      spec, std::move(query), ui::components::WidgetQueryOptions{}, sleep::sleepClockGraphRowReader());
}

WidgetControllerPtr kindClockGraphController(const DashboardWidgetServices& services, ui::components::WidgetControllerRegistry* controllers,
    const ui::VadavuvWidgetSpecV2& spec,
                                             const QString* tag) {
  auto query = services.engine;
  if (!query) return nullptr;
  return kindProvide<ui::components::ClockGraphWithQueryController>(
      controllers, tag, [&spec, query] { return kindMakeClockGraphController(spec, query); });
}

// Needs no service, which is why its rows pair it with kindNeedsNothing.
// getOrCreateWidgetControllerForSpec turns those rows away because their tileController is false,
// so this is reached through the row's factory directly, as createWidgetControllerForSpec does.
WidgetControllerPtr kindNoteController(const DashboardWidgetServices&, ui::components::WidgetControllerRegistry* controllers,
    const ui::VadavuvWidgetSpecV2& spec,
                                       const QString* tag) {
  return kindProvide<ui::components::NoteWidgetController>(
      controllers, tag, [&spec] { return std::make_shared<ui::components::NoteWidgetController>(spec); });
}

WidgetControllerPtr kindTemplateController(const DashboardWidgetServices& services,
                                           ui::components::WidgetControllerRegistry* controllers,
                                           const ui::VadavuvWidgetSpecV2& spec, const QString* tag) {
  // Only the template repository is required. The database merely adds tags: without it `tags`
  // stays unset and the controller is still made.
  auto templates = services.templates;
  if (!templates) return nullptr;
  auto database = services.database;
  return kindProvide<TrainingSessionTemplateWithQueryController>(controllers, tag, [&spec, templates, database] {
    // A callable rather than a list: each call asks the repository again, so templates changed
    // since the controller was made show up in its next read.
    auto read = [templates] { return templates->getTemplates(); };
    TrainingSessionTemplateWithQueryController::TagsSource tags;
    if (database) {
      // Answers for one template id per call and reduces each tag to the display name and colour
      // that the view data holds. A template without tags gives an empty list.
      tags = [database](const QString& id) {
        std::vector<ui::TemplateTagData> out;
        for (const auto& t : tags::getTemplateTagsWithAbstractTag(*database, id)) out.push_back({t.displayName(), t.color()});
        return out;
      };
    }
    return std::make_shared<TrainingSessionTemplateWithQueryController>(spec, read, tags);
  });
}

WidgetControllerPtr kindProgressCalendarController(const DashboardWidgetServices& services,
                                                   ui::components::WidgetControllerRegistry* controllers,
                                                   const ui::VadavuvWidgetSpecV2& spec, const QString* tag) {
  auto query = services.engine;
  if (!query) return nullptr;
  // The tag source is handed on as it stands, set or not; only the engine decides whether a
  // controller is made.
  auto tags = services.tagSource;
  return kindProvide<ui::components::ProgressCalendarWithQueryController>(controllers, tag, [&spec, query, tags] {
    return std::make_shared<ui::components::ProgressCalendarWithQueryController>(spec, query, tags);
  });
}

WidgetControllerPtr kindBasicCalendarController(const DashboardWidgetServices& services,
                                                ui::components::WidgetControllerRegistry* controllers,
                                                const ui::VadavuvWidgetSpecV2& spec, const QString* tag) {
  auto database = services.database;
  if (!database) return nullptr;
  // The training rows, read through the database, are the one required source. Planned sessions,
  // templates, tags and engine are optional, and an absent planned session or template repository
  // leaves its callable unset.
  BasicCalendarSources sources;
  // Distances in metres whatever the athlete's units: no athlete settings are passed.
  training::TrainingServices analyticalOnly;
  analyticalOnly.analytical = services.analyticalStore;
  sources.trainingRows = basicCalendarTrainingRows(database, analyticalOnly);
  if (auto planned = services.plannedSessions)
    sources.plannedSessions = [planned](const QDateTime& start, const QDateTime& end) {
      // The range goes to the repository unchanged, so whether the end itself counts is decided
      // there.
      return planned->getPlannedSessionsForDateRange(start, end);
    };
  if (auto templates = services.templates) sources.templates = [templates] { return templates->getTemplates(); };
  sources.tags = services.tagSource;
  sources.engine = services.engine;
  return kindProvide<BasicCalendarQueryController>(controllers, tag, [&spec, sources] {
    return std::make_shared<BasicCalendarQueryController>(spec, sources);
  });
}

// These four tests mirror the null checks at the top of the factories and must change with them.
// If a factory came to need a further service and its row kept the old test,
// canMakeWidgetController would say yes where the factory then returns null.
bool kindNeedsTemplates(const DashboardWidgetServices& services) { return services.templates != nullptr; }
bool kindNeedsEngine(const DashboardWidgetServices& services) { return services.engine != nullptr; }
bool kindNeedsDatabase(const DashboardWidgetServices& services) { return services.database != nullptr; }
bool kindNeedsNothing(const DashboardWidgetServices&) { return true; }

// Contents.

QWidget* kindGraphContent(const WidgetContentRequest& r) {
  // Of the contents here only this one honours a tag other than the document's id. With id `a` and
  // tag `b` the controller is kept under `b`; with no tag it is kept under `a`. One document can
  // thus have two charts with separate controllers.
  const QString tag = r.controllerTag.value_or(r.spec.id);
  // Called for its effect as well as its null test: it puts the controller under the tag, and the
  // chart below is given only the registry and the tag, not a pointer to the controller.
  if (!getOrCreateWidgetControllerForSpec(r.services, r.controllers, r.spec, tag)) return new UnavailableWidgetContent(r.parent);
  // The shared hover bus keeps the trackballs of every dashboard chart in step.
  auto* graph = new ui::components::GraphWithDataQuery(r.controllers, r.spec, tag, r.services.dayMenu,
                                                      r.services.hoverBus.get(), r.parent);
  graph->setObjectName(QStringLiteral("graphWidgetContent"));
  return graph;
}

QWidget* kindSessionMapContent(const WidgetContentRequest& r) {
  auto controller = std::dynamic_pointer_cast<training::MultiSessionMapWithQueryController>(
      getOrCreateWidgetControllerForSpec(r.services, r.controllers, r.spec, r.spec.id));
  // Null covers two cases: there was no database to make a controller from, or the controller that
  // came back is not a map controller and the cast refused it.
  if (!controller) return new UnavailableWidgetContent(r.parent);
  training::SessionMapServices services = r.services.sessionMap;
  auto open = r.callbacks.onOpenDataPoint;
  // The builder is handed on and may run after the request is gone, so it copies the services, the
  // callback and the document instead of holding `r`. It receives the controller on each call and
  // draws the configuration and sessions of that moment.
  auto builder = [services, open, spec = r.spec](training::MultiSessionMapWithQueryController& c,
                                                 std::function<void()>) {
    training::MultiSessionMap::Options options;
    options.configuration = c.mapConfiguration();
    options.map = services;
    // A tapped route's card opens its session, as a table row of the widget would.
    options.onShowTrainingSession = [open, spec](const training::TrainingSessionWithTags& session) {
      // The data point carries just the session's id, converted from a QString to the std::string
      // given to Json. Without a callback a tap does nothing.
      if (open) open(spec, Json{{"id", session.trainingSession.id.toStdString()}});
    };
    // The sessions go into a const vector behind a shared pointer, so the map has a list of its
    // own that a later fetch by the controller does not alter.
    auto sessions = std::make_shared<const std::vector<training::TrainingSessionWithTags>>(c.sessions());
    auto* map = new training::MultiSessionMap(std::move(sessions), std::move(options));
    map->setObjectName(QStringLiteral("sessionMapWidgetContent"));
    // The cast makes the lambda's return type a plain QWidget*. The map was created with no parent
    // passed, so whoever calls the builder has to take it over.
    return static_cast<QWidget*>(map);
  };
  return new training::MultiSessionMapWithQuery(controller, builder, {}, r.parent);
}

// The view of a controller that only needs the controller: (controller, parent).
template <class View, class Controller>
QWidget* kindControllerView(const WidgetContentRequest& r) {
  // View and Controller have to fit the factory in the same row. A pair that fits each other but
  // not the factory would still compile, yet the cast would give null and the tile would show only
  // the placeholder.
  auto controller =
      std::dynamic_pointer_cast<Controller>(getOrCreateWidgetControllerForSpec(r.services, r.controllers, r.spec, r.spec.id));
  if (!controller) return new UnavailableWidgetContent(r.parent);
  return new View(controller, r.parent);
}

// The card's number in the athlete's unit, drawn again when the unit changes.
QWidget* kindStatCardContent(const WidgetContentRequest& r) {
  auto controller = std::dynamic_pointer_cast<ui::components::TextQueryWidgetController>(
      getOrCreateWidgetControllerForSpec(r.services, r.controllers, r.spec, r.spec.id));
  if (!controller) return new UnavailableWidgetContent(r.parent);
  auto* view = new ui::components::QueryValueWithQuery(controller, r.parent);
  // Without a settings notifier the card keeps the unit it starts with. The connection names
  // `view` as its context, so Qt drops it when either the card or the notifier is destroyed, and
  // the lambda never runs on a deleted card.
  if (athlete::AthleteSettingsNotifier* units = r.services.athleteUnits.get()) {
    // The athlete's speed unit decides for the card's number: miles means imperial, any other
    // value does not.
    const auto follow = [view, units] { view->setUseImperialUnits(units->settings().speedUnit == athlete::SpeedUnit::miles); };
    QObject::connect(units, &athlete::AthleteSettingsNotifier::changed, view, follow);
    // The signal tells only of later changes, so the present setting is applied once by hand.
    // Without this call the card would ignore the athlete's unit until it was next changed.
    follow();
  }
  return view;
}

QWidget* kindTableContent(const WidgetContentRequest& r) {
  auto controller = std::dynamic_pointer_cast<ui::components::DataTableWithDataQueryController>(
      getOrCreateWidgetControllerForSpec(r.services, r.controllers, r.spec, r.spec.id));
  if (!controller) return new UnavailableWidgetContent(r.parent);
  // The row menu opens over the tile's content; "Remove session" asks, deletes through the
  // training storage and fetches the table again.
  training::TableRowMenuDeps deps = r.services.tableRowMenu;
  // A dated row of another domain gets the day menu the tile's graphs give their days.
  deps.dayMenu = r.services.dayMenu;
  // `deps` is a copy, so the day menu set on it stays with this table and does not reach the
  // shared services. The builder gets the same controller as the table, so a refresh after a
  // deletion acts on the data being shown.
  auto menu = training::dashboardTableMenuBuilder(r.parent, controller, std::move(deps));
  // A tapped row opens what it stands for: its night, or its session.
  auto tap = [open = r.callbacks.onOpenDataPoint, spec = r.spec](const Json& row) {
    // The whole row goes out with the document, not just an id as from the map, since a row may
    // stand for a night or a session and the receiver has to tell which.
    if (open) open(spec, row);
  };
  return new ui::components::DataTableWithDataQuery(controller, menu, r.parent, tap);
}

// The session list and one session's samples, read through the stores of the moment.
SessionSamplesSources kindSessionSamplesSources(const DashboardWidgetServices& services) {
  auto database = services.database;
  // With no database both callables stay unset, so a caller must test a source before calling it,
  // as the samples editor does.
  if (!database) return {};
  training::TrainingServices training;
  training.analytical = services.analyticalStore;
  training.athleteSettings = services.athleteSettings;
  SessionSamplesSources sources;
  // readSessions returns a callable and the trailing () runs it at once, so each use of the source
  // is a new read and not a list kept from earlier. The lookup by id below works the same way.
  sources.sessions = [database, training] { return training::readSessions(*database, training)(); };
  sources.withSamples = [database, training](const QString& id) {
    return training::getTrainingSessionById(*database, training, id)();
  };
  return sources;
}

QWidget* kindSessionSamplesContent(const WidgetContentRequest& r) {
  // Tests the database and not the engine: the samples are read straight from the stores, and the
  // graph controller named in this view's row is not asked for here. This content and
  // canMakeWidgetController therefore depend on different services for the same view.
  if (!r.services.database) return new UnavailableWidgetContent(r.parent);
  return new TrainingSessionSamplesContent(r.spec, kindSessionSamplesSources(r.services), r.parent);
}

// Notes and markdown are built from the document alone, with no service or controller, so neither
// has a placeholder case.
QWidget* kindNoteContent(const WidgetContentRequest& r) { return new NoteWidgetContent(r.spec, r.parent); }
QWidget* kindMarkdownContent(const WidgetContentRequest& r) { return new MarkdownWidgetContent(r.spec, r.parent); }

QWidget* kindRecentTrainingContent(const WidgetContentRequest& r) {
  // A factory set in the services takes precedence over the stock card. It must return a real
  // widget, because the result is named straight away.
  QWidget* card = r.services.recentTrainingCard ? r.services.recentTrainingCard(r.parent)
                                                : training::buildRecentTrainingCard({}, r.parent);
  card->setObjectName(QStringLiteral("recentTrainingWidgetContent"));
  return card;
}

QWidget* kindRecentSleepContent(const WidgetContentRequest& r) {
  // There is no stock card to fall back on here, so a missing factory and a factory that returns
  // null both end in the placeholder.
  QWidget* card = r.services.recentSleepCard ? r.services.recentSleepCard(r.parent) : nullptr;
  if (!card) return new UnavailableWidgetContent(r.parent);
  card->setObjectName(QStringLiteral("recentSleepWidgetContent"));
  return card;
}

QWidget* kindPerformanceContent(const WidgetContentRequest& r) {
  // The three services are passed on as they are, so the widget itself has to deal with an absent
  // one. Among the contents here only this one is told whether it is shown full screen.
  PerformanceWidgetServices services{r.services.database, r.services.athleteSettings,
                                     r.services.analyticalStore};
  return new PerformanceWidgetContent(std::move(services), r.spec, r.isFullScreen, r.parent);
}

// The document is not passed on: readiness tiles draw on the same source whatever their documents
// say.
QWidget* kindReadinessContent(const WidgetContentRequest& r) {
  return new ReadinessWidgetContent(r.services.readiness, r.parent);
}

// Editors.

// Notes and markdown: the content text, saved as a whole.
WidgetEditor kindNoteEditor(const WidgetEditorRequest& r) {
  // One editor serves both text views; the view picks only the label and the minimum height, 2
  // lines for a note and 10 for markdown.
  const bool note = r.widget.view() == WidgetView::note;
  ui::VadavuvTextFieldWithSave::Options options;
  options.initialValue = widgetContentText(r.widget);
  options.label = note ? l10n::uiText(l10n::HomeText::homeNote) : l10n::uiText(l10n::HomeText::homeMarkdownContent);
  options.minLines = note ? 2 : 10;
  // The text reaches the working copy as it is typed: the preview shows it, and the dialog's
  // own save keeps it without a press of a second, smaller save button first.
  options.saveAsTyped = true;
  // `current` is asked at each save for the working copy as it is then, and only the content is
  // replaced. Starting from `r.widget` would bring back the document the editor was opened with
  // and undo edits made meanwhile elsewhere, such as a new title.
  auto save = [current = r.current, onChanged = r.onChanged](const QString& text) {
    ui::VadavuvWidgetSpecV2Changes changes;
    changes.content = ui::WidgetContent{text};
    onChanged(current().copyWith(changes));
  };
  auto* field = new ui::VadavuvTextFieldWithSave(options, save, r.parent);
  field->setObjectName(QStringLiteral("noteContentField"));
  field->setMaximumWidth(500);
  return {field, [field](const ui::VadavuvWidgetSpecV2& spec) {
            // The texts are compared first, so a document that differs only elsewhere, say in its
            // title, does not reset the field while someone is using it.
            if (field->initialValue() != widgetContentText(spec)) field->setInitialValue(widgetContentText(spec));
          }};
}

// The chart editor has the header block in its own form.
WidgetEditor kindGraphEditor(const WidgetEditorRequest& r) {
  auto* e = new ui::components::GraphWidgetEditor(r.widget, r.onChanged, r.parent);
  // The closing `true` states that the header block is already in this form. kindEditorOf leaves
  // the value out, so editors wrapped by it keep the default.
  return {e, [e](const ui::VadavuvWidgetSpecV2& spec) { e->setSpec(spec); }, true};
}

template <class Editor>
WidgetEditor kindEditorOf(Editor* e) {
  // Wraps an editor that has a setSpec taking the document. The setter holds a bare pointer, so it
  // may be called only while the editor exists.
  return {e, [e](const ui::VadavuvWidgetSpecV2& spec) { e->setSpec(spec); }};
}

WidgetEditor kindSessionMapEditor(const WidgetEditorRequest& r) {
  // The lookup is used after this function returns, when the request may be gone, so it keeps the
  // registry's own address. The registry has to outlive the editor.
  ui::components::WidgetControllerRegistry* controllers = &r.controllers;
  auto lookup = [controllers](const QString& id) {
    // The registry is asked at each call, so the editor neither keeps a controller alive nor holds
    // on to one that has been replaced. A controller of another type comes out as null.
    return std::dynamic_pointer_cast<training::MultiSessionMapWithQueryController>(controllers->find(id));
  };
  return kindEditorOf(new training::MultiSessionMapEditView(r.widget, r.onChanged, lookup, r.parent));
}

WidgetEditor kindStatCardEditor(const WidgetEditorRequest& r) {
  return kindEditorOf(new ui::components::TextQueryEditor(r.widget, r.widget.id, r.onChanged, r.parent));
}

WidgetEditor kindProgressBarEditor(const WidgetEditorRequest& r) {
  return kindEditorOf(
      new ui::components::ProgressBarEditor(r.widget.id, r.widget.title, r.widget, r.onChanged, r.parent));
}

WidgetEditor kindProgressCalendarEditor(const WidgetEditorRequest& r) {
  ui::components::WidgetControllerRegistry* controllers = &r.controllers;
  const QString id = r.widget.id;
  // Looked up on every call, because the preview's controller may be registered only after the
  // editor is built. The id is copied and stays the one the editor was opened with.
  auto preview = [controllers, id] {
    return std::dynamic_pointer_cast<ui::components::ProgressCalendarWithQueryController>(controllers->find(id));
  };
  return kindEditorOf(new ui::components::ProgressCalendarEditor(r.widget, r.onChanged, preview, {}, r.parent));
}

WidgetEditor kindBasicCalendarEditor(const WidgetEditorRequest& r) {
  return kindEditorOf(new BasicCalendarEditor(r.widget, r.onChanged, r.services.newId, r.parent));
}

WidgetEditor kindTemplateEditor(const WidgetEditorRequest& r) {
  TrainingSessionTemplateEditor::TemplateChoices choices;
  // The choices are id and title pairs read once, here: a template added while the editor is open
  // is not offered until the editor is built again. Without a repository the list is empty and the
  // editor still opens.
  if (auto templates = r.services.templates)
    for (const auto& t : templates->getTemplates()) choices.emplace_back(t.id, t.title);
  return kindEditorOf(new TrainingSessionTemplateEditor(r.widget, std::move(choices), r.onChanged, r.parent));
}

WidgetEditor kindSessionSamplesEditor(const WidgetEditorRequest& r) {
  const SessionSamplesSources sources = kindSessionSamplesSources(r.services);
  std::vector<training::TrainingSession> sessions;
  // Reading the sessions can throw. The failure is logged and the editor opens with an empty list,
  // so a bad read does not keep the dialog from showing.
  try {
    // Without a database this source is unset, and the list then stays empty with no warning
    // logged.
    if (sources.sessions) sessions = sources.sessions();
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Samples widget editor could not list sessions: ") + QString::fromUtf8(e.what()));
  }
  return kindEditorOf(new TrainingSessionSamplesEditor(r.widget, std::move(sessions), r.onChanged, r.parent));
}

WidgetEditor kindTableEditor(const WidgetEditorRequest& r) {
  // The domain type is worked out once, from the document the editor opens with; later documents
  // reach the editor only through setSpec.
  return kindEditorOf(new ui::components::DataTableWidgetEditor(r.widget, ui::components::listWidgetDomainTypeFromSpec(r.widget),
                                                                r.onChanged, r.controllers, r.parent));
}

WidgetEditor kindClockGraphEditor(const WidgetEditorRequest& r) {
  // Engine and document are copied because the editor may call this after the request is gone. A
  // controller made here starts from the document as first opened, not from edits made since.
  auto create = [engine = r.services.engine, spec = r.widget] {
    return kindMakeClockGraphController(spec, engine);
  };
  auto* editor = new ui::components::ClockGraphEditor(r.widget.id, r.widget, r.onChanged, r.controllers, create, r.parent);
  // Asked without waiting; the list shows once the answer comes, if the editor is still there.
  if (r.services.activeIntegrations) {
    // A QPointer turns null when the editor is destroyed, so a late answer is dropped instead of
    // reaching a deleted widget.
    QPointer<ui::components::ClockGraphEditor> guard(editor);
    // Catches only what is thrown before the call returns; an error that arises later does not
    // pass through here. Either way the editor is returned and works without the list.
    try {
      r.services.activeIntegrations([guard](QStringList names) {
        if (guard) guard->setActiveIntegrations(std::move(names));
      });
    } catch (const std::exception& error) {
      getLogger().warning(QStringLiteral("Failed to load active integrations"), QString::fromUtf8(error.what()));
    }
  }
  return kindEditorOf(editor);
}

// The preview's edits.

void kindGraphTakesEdit(AbstractVadavuvWidgetController& controller, const ui::VadavuvWidgetSpecV2& spec) {
  // Hands the controller the whole edited document, so any part of it can take effect in the
  // preview. Rows that leave previewTakesEdit unset, such as the stat card, table and clock graph,
  // have no such step.
  controller.updateWidget(spec);
}

void kindSessionMapTakesEdit(AbstractVadavuvWidgetController& controller, const ui::VadavuvWidgetSpecV2& spec) {
  // Unlike kindGraphTakesEdit this does not call updateWidget: only the filters and the date range
  // reach the map, and an edit to any other part of the document is not passed on here. A
  // controller of another type is left alone.
  if (auto* map = dynamic_cast<training::MultiSessionMapWithQueryController*>(&controller)) {
    // Both values come from one resolved scope, so the filters and dates set below belong to the
    // same document. They are set on every edit, whether or not they changed.
    const ui::components::WidgetQueryScope scope = ui::components::resolveWidgetQueryScope(spec);
    map->filters.set(scope.filters);
    map->dateRange.set(scope.toDateTimeRange());
  }
}

using ui::LucideIcon;
using ui::components::ClockGraphWithQuery;
using ui::components::ClockGraphWithQueryController;
using ui::components::DataTableWithDataQueryController;
using ui::components::GraphWithDataQueryController;
using ui::components::ProgressBarController;
using ui::components::ProgressBarWithQuery;
using ui::components::TextQueryWidgetController;

// Phone frames: charts keep their shape, calendars and text a fixed height (the rest is small).
constexpr WidgetPhoneFrame kindChartPhoneFrame{true, true, {11.0 / 20.0, 3.0 / 4.0, 6.0 / 5.0}};
// With the second flag false the three figures are plain heights, where the chart frame above
// gives proportions: 11/20 is 0.55, 3/4 is 0.75 and 6/5 is 1.2.
constexpr WidgetPhoneFrame kindCalendarPhoneFrame{true, false, {260, 320, 420}};
constexpr WidgetPhoneFrame kindTextPhoneFrame{false, false, {240, 240, 240}, {160, 360}};

// Lane heights.
double kindTallLaneHeight(const ui::VadavuvWidgetSpecV2&) { return 400; }
// A fixed height: the document is taken only to fit the row's laneHeight field, which has to suit
// kindProgressBarLaneHeight too, where the document does matter.
double kindTableLaneHeight(const ui::VadavuvWidgetSpecV2&) { return 350; }
double kindCalendarLaneHeight(const ui::VadavuvWidgetSpecV2&) { return 500; }
double kindClockGraphLaneHeight(const ui::VadavuvWidgetSpecV2&) { return 300; }
double kindProgressBarLaneHeight(const ui::VadavuvWidgetSpecV2& spec) {
  // `p` is null when the presentation is not a progress bar's. A circular bar gives 250; a
  // straight one, or a null `p`, gives 200.
  const auto* p = spec.presentation.as<ui::ProgressBarPresentation>();
  return p && p->circular ? 250 : 200;
}
// The ring (120 across, its space and padding) under the title; the bar keeps the card height.
double kindProgressBarPhoneHeight(const ui::VadavuvWidgetSpecV2& spec) {
  const auto* p = spec.presentation.as<ui::ProgressBarPresentation>();
  // Of the 250, the ring takes 120 and the other 130 is left for the title, the space and the
  // padding. A straight bar needs no ring and gets 140, less than the 200 it has in a lane.
  return p && p->circular ? 250 : 140;
}

// One row per view, in `WidgetView` order.
const std::vector<WidgetKindRow> kWidgetKindRows = {
    {.view = WidgetView::chart,
     .typeName = "Graph",
     .icon = LucideIcon::chartLine,
     .controller = kindEngineController<GraphWithDataQueryController>,
     .canMakeController = kindNeedsEngine,
     .content = kindGraphContent,
     .editorForm = WidgetEditorForm::own,
     .editor = kindGraphEditor,
     .chartFrame = true,
     .previewTakesEdit = kindGraphTakesEdit,
     .phoneFrame = kindChartPhoneFrame,
     .laneHeight = kindTallLaneHeight},
    {.view = WidgetView::statCard,
     .typeName = "Query Value",
     .icon = LucideIcon::info,
     .controller = kindEngineController<TextQueryWidgetController>,
     .canMakeController = kindNeedsEngine,
     .content = kindStatCardContent,
     .editor = kindStatCardEditor},
    {.view = WidgetView::progressBar,
     .typeName = "Progress Bar",
     .icon = LucideIcon::trendingUp,
     .controller = kindEngineController<ProgressBarController>,
     .canMakeController = kindNeedsEngine,
     .content = kindControllerView<ProgressBarWithQuery, ProgressBarController>,
     .editor = kindProgressBarEditor,
     .laneHeight = kindProgressBarLaneHeight,
     .phoneHeight = kindProgressBarPhoneHeight},
    {.view = WidgetView::progressCalendar,
     .typeName = "Progress Calendar",
     .icon = LucideIcon::calendarDays,
     .controller = kindProgressCalendarController,
     .canMakeController = kindNeedsEngine,
     .content = kindControllerView<ui::components::ProgressCalendarWithQuery, ui::components::ProgressCalendarWithQueryController>,
     .editor = kindProgressCalendarEditor,
     .previewTakesEdit = kindGraphTakesEdit,
     .phoneFrame = kindCalendarPhoneFrame,
     .laneHeight = kindTallLaneHeight},
    {.view = WidgetView::table,
     .typeName = "Data Table",
     .icon = LucideIcon::listFilter,
     .controller = kindEngineController<DataTableWithDataQueryController>,
     .canMakeController = kindNeedsEngine,
     .content = kindTableContent,
     .editor = kindTableEditor,
     .dataPoint = WidgetDataPointOpens::tableRow,
     .phoneFrame = {true, false, {220, 280, 380}},
     .laneHeight = kindTableLaneHeight},
    {.view = WidgetView::basicCalendar,
     .typeName = "Basic Calendar",
     .icon = LucideIcon::calendarDays,
     .controller = kindBasicCalendarController,
     .canMakeController = kindNeedsDatabase,
     .content = kindControllerView<BasicCalendarWithQuery, BasicCalendarQueryController>,
     .editor = kindBasicCalendarEditor,
     .previewTakesEdit = kindGraphTakesEdit,
     .phoneFrame = kindCalendarPhoneFrame,
     .laneHeight = kindCalendarLaneHeight},
    {.view = WidgetView::clockGraph,
     .typeName = "Clock Graph",
     .icon = LucideIcon::clock,
     .controller = kindClockGraphController,
     .canMakeController = kindNeedsEngine,
     .content = kindControllerView<ClockGraphWithQuery, ClockGraphWithQueryController>,
     .editor = kindClockGraphEditor,
     .phoneFrame = kindChartPhoneFrame,
     .laneHeight = kindClockGraphLaneHeight},
    {.view = WidgetView::sessionMap,
     .typeName = "Training Session Map",
     .icon = LucideIcon::map,
     .startData = WidgetStartData::entitySelection,
     .controller = kindSessionMapController,
     .canMakeController = kindNeedsDatabase,
     .content = kindSessionMapContent,
     .editor = kindSessionMapEditor,
     .dataPoint = WidgetDataPointOpens::trainingSession,
     .previewTakesEdit = kindSessionMapTakesEdit,
     .phoneFrame = {true, false, {220, 300, 380}},
     .laneHeight = kindTallLaneHeight},
    {.view = WidgetView::trainingSessionSamples,
     .typeName = "Training Session Samples",
     .icon = LucideIcon::activity,
     .controller = kindEngineController<GraphWithDataQueryController>,
     .canMakeController = kindNeedsEngine,
     .content = kindSessionSamplesContent,
     .editorForm = WidgetEditorForm::own,
     .editor = kindSessionSamplesEditor,
     .chartFrame = true,
     .dataPoint = WidgetDataPointOpens::trainingSession,
     .previewTakesEdit = kindGraphTakesEdit,
     .phoneFrame = kindChartPhoneFrame,
     .laneHeight = kindTallLaneHeight},
    {.view = WidgetView::trainingSessionTemplate,
     .typeName = "Training Session Template",
     .icon = LucideIcon::fileCode,
     .startData = WidgetStartData::entitySelection,
     .controller = kindTemplateController,
     .canMakeController = kindNeedsTemplates,
     .content = kindControllerView<TrainingSessionTemplateWithQuery, TrainingSessionTemplateWithQueryController>,
     .editor = kindTemplateEditor,
     .previewTakesEdit = kindGraphTakesEdit,
     .phoneFrame = kindTextPhoneFrame},
    {.view = WidgetView::recentTraining,
     .typeName = "Recent Training",
     .icon = LucideIcon::dumbbell,
     .startData = WidgetStartData::entitySelection,
     .tileController = false,
     .content = kindRecentTrainingContent,
     .editorForm = WidgetEditorForm::none},
    {.view = WidgetView::recentSleep,
     .typeName = "Recent Sleep",
     .icon = LucideIcon::bed,
     .startData = WidgetStartData::entitySelection,
     .tileController = false,
     .content = kindRecentSleepContent,
     .editorForm = WidgetEditorForm::none},
    {.view = WidgetView::note,
     .typeName = "Note",
     .icon = LucideIcon::pencil,
     .startData = WidgetStartData::staticContent,
     .hidesHeader = true,
     .tileController = false,
     .controller = kindNoteController,
     .canMakeController = kindNeedsNothing,
     .content = kindNoteContent,
     .editorForm = WidgetEditorForm::own,
     .editor = kindNoteEditor,
     .phoneFrame = kindTextPhoneFrame},
    {.view = WidgetView::markdown,
     .typeName = "Markdown Note",
     .icon = LucideIcon::fileCode,
     .startData = WidgetStartData::staticContent,
     .hidesHeader = true,
     .tileController = false,
     .controller = kindNoteController,
     .canMakeController = kindNeedsNothing,
     .content = kindMarkdownContent,
     .editorForm = WidgetEditorForm::own,
     .editor = kindNoteEditor,
     .phoneFrame = kindTextPhoneFrame},
    {.view = WidgetView::performanceManagement,
     .typeName = "Performance Management",
     .icon = LucideIcon::trendingUp,
     .startData = WidgetStartData::staticContent,
     .tileController = false,
     .content = kindPerformanceContent,
     .editorForm = WidgetEditorForm::none,
     // The load pane's figures, form and outlook need the height of a chart on a phone.
     .phoneFrame = {true, false, {300, 340, 420}}},
    {.view = WidgetView::readiness,
     .typeName = "Readiness",
     .icon = LucideIcon::layoutDashboard,
     .startData = WidgetStartData::staticContent,
     .tileController = false,
     .content = kindReadinessContent,
     .editorForm = WidgetEditorForm::none,
     // The score, its advice, four factor rows, an insight and the note: the default phone
     // height crushed them into each other.
     .phoneFrame = {true, false, {280, 320, 380}}},
};

}  // namespace

const std::vector<WidgetKindRow>& widgetKinds() {
  // A static local, so the check runs once, on first use, and C++ guards it against threads
  // arriving together. If it throws, the static stays uninitialised and the next call checks
  // again, so a misordered table is refused each time and not just the first.
  static const bool inOrder = [] {
    for (std::size_t i = 0; i < kWidgetKindRows.size(); ++i) {
      // The table row is fifth, at index 4, so WidgetView::table has to have the value 4. Swapping
      // two rows, or adding an enumerator in the middle without its row, makes the first lookup
      // throw instead of quietly giving one view the controller and editor of another.
      if (static_cast<std::size_t>(kWidgetKindRows[i].view) != i) throw std::logic_error("widget kinds out of order");
    }
    return true;
  }();
  (void)inOrder;
  return kWidgetKindRows;
}

// at() checks the range. A view added at the end of the enum without a row passes the order check,
// which looks only at rows that exist, and is caught here with std::out_of_range.
const WidgetKindRow& widgetKind(WidgetView view) { return widgetKinds().at(static_cast<std::size_t>(view)); }

WidgetControllerPtr getOrCreateWidgetControllerForSpec(const DashboardWidgetServices& services,
                                                      ui::components::WidgetControllerRegistry& controllers,
                                                      const ui::VadavuvWidgetSpecV2& spec, const QString& tag) {
  const WidgetKindRow& kind = widgetKind(spec.view());
  // Having a factory is not enough: notes and markdown have one for the dialog's preview, but
  // their tiles are shown bare, so tileController being false gives null here.
  if (!kind.tileController || !kind.controller) return nullptr;
  // The factory gets the tag's address, which is good only during this call. The document serves
  // to build a new controller; one already found under the tag is returned without being given the
  // document here, so a caller with a changed document has to pass it on itself.
  return kind.controller(services, &controllers, spec, &tag);
}

}  // namespace vadavuv::home
