/*
 * Assembles the custom script editor: its services, the settings page around it and the palette
 * command that opens that page in a detail view. editorServices runs for each page built, so each
 * page gets its own controller and the services the root holds at that time. The editor saves and
 * lists through the main script store, while the test run evaluates through the reader stores and
 * the metric query engine. registerCustomScriptsCommand only stores a closure; the page is built
 * when the command runs.
 */
#include "vadavuv_app/custom_scripts_wiring.h"
#include "vadavuv_app/app_services.h"

#include "core/vadavuv_metric_query.h"
#include "data/vadavuv_database.h"
#include "features/custom_scripting/editor/custom_scripts_page_controller.h"
#include "features/custom_scripting/repository/custom_script_repository.h"
#include "features/custom_scripting/repository/custom_script_use_cases.h"
#include "features/custom_scripting/screens/custom_script_text_field.h"
#include "features/metrics/custom_metrics/evaluator/temporal_custom_metric_evaluator.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/search/generic_search.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/queries/session_summary_read.h"
#include "features/training/screens/components/training_session_simple_search_widget.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/global_command_service.h"
#include "navigation/page_navigator.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/training_wiring.h"

#include <QPointer>
#include <QScrollArea>

namespace vadavuv::app {

namespace {

// Expects registerCustomMetricServices to have filled root.customMetrics, since the pointers are
// passed on without a check. The engine and the database may be absent; the closures below test
// for them.
custom_scripting::CustomScriptEditorServices editorServices(AppServices& root) {
  using namespace custom_scripting;
  const app::CustomMetricServices& custom = root.customMetrics;
  auto store = custom.scripts;
  auto engine = root.engine.metricQuery;
  auto metricsStore = custom.readerStore;
  auto scripts = custom.readerScripts;
  auto evaluator = custom.evaluator;
  auto controller = std::make_shared<CustomScriptsPageController>(
      custom.saveScript, custom.deleteScript,
      [engine, metricsStore, scripts, evaluator] {
        // Runs each time the controller asks for an evaluator, so each gets a fresh one with its
        // own query function, while the stores and the Lua evaluator are shared between them.
        metrics::CustomMetricDataQuery query;
        // Without an engine the query stays an empty function, and the evaluator is still made.
        // With one, only the rows of the engine's result are passed on.
        if (engine) query = [engine](const QStringList& names, const DateTimeRange& range) { return engine->query(names, range).rows; };
        return std::make_unique<metrics::TemporalCustomMetricEvaluator>(metricsStore, scripts, evaluator, query);
      });
  CustomScriptEditorServices s;
  s.controller = controller;
  s.scripts = store;
  auto database = root.database;
  // Returns null when there is no database, so the editor has to do without a picker. Otherwise
  // the widget belongs to `parent`.
  s.makeSessionPicker = [database](QWidget* parent, std::function<void(std::optional<QString>)> onSelected) -> QWidget* {
    if (!database) return nullptr;
    // The search runs on the picker's worker; the database serialises its connection.
    auto search = [database](const QString& text) { return search::performGenericSearch(*database, text); };
    // The row as stored, its start a UTC instant: the picker shows it on the local clock, as it
    // showed the match (a session read whole carries its own wall clock).
    auto load = [database](const QString& id) -> std::optional<training::TrainingSession> {
      return training::loadSessionSummary(*database, id);
    };
    return new training::TrainingSessionSimpleSearchWidget(
        std::nullopt,
        [onSelected = std::move(onSelected)](std::optional<training::TrainingSession> session) {
          // The editor needs only the id, not the session; a cleared choice is passed on as
          // nullopt.
          onSelected(session ? std::optional<QString>(session->id) : std::nullopt);
        },
        std::move(search), std::move(load), parent);
  };
  // Loads one session through the loader for several ids: a list with the single id gives back one
  // session or none, and an unknown id ends as nullopt. This is the whole session with the domain
  // prefixed to its keys, not the summary row the picker loads.
  s.sessionMap = [database, training = training::trainingServicesFrom(root)](const QString& id) -> std::optional<Json> {
    if (!database) return std::nullopt;
    const auto sessions = training::loadTrainingSessionsByIds(*database, training, {id}, {});
    if (sessions.empty()) return std::nullopt;
    return sessions.front().toMapDomainPrefixed();
  };
  // Takes over `content` in either case: the window manager gets it, or it is deleted here,
  // because nothing else would own the help page.
  s.openHelp = [windows = root.screens.windowManager](QWidget* content, const QString& title) {
    if (windows) windows->openInDetailView(content, title);
    else delete content;
  };
  return s;
}

}  // namespace

// The scroll area has no parent yet and goes to the caller. The text field is its child, so
// deleting the scroll area ends the editor too.
QWidget* buildCustomScriptsSettingsPage(AppServices& root) {
  auto* scroll = new QScrollArea();
  scroll->setObjectName(QStringLiteral("customScriptsPage"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(new custom_scripting::CustomScriptTextField(editorServices(root), scroll));
  return scroll;
}

void registerCustomScriptsCommand(AppServices& root) {
  auto commands = root.screens.globalCommands;
  // The global commands have to be registered before this call; otherwise the command is left out,
  // with no later attempt.
  if (!commands) return;
  // The closures keep a plain pointer to the root, because the page is built from it at the time
  // of the click. The root must therefore outlive the registered command.
  AppServices* reg = &root;
  commands->addContributor(ui::components::GlobalCommandSlot::customMetrics,
                           [reg, windows = registerWindowManagerController(root)](QWidget*, bool) {
    ui::components::Command c;
    c.name = l10n::uiText(l10n::ShellText::customScriptsCommand);
    c.icon = ui::LucideIcon::fileCode;
    // The page is a screen built when asked for, each with its own editor state.
    c.action = [reg, windows] {
      windows->openInDetailView(buildCustomScriptsSettingsPage(*reg), l10n::uiText(l10n::ShellText::pageCustomScripts));
    };
    return std::vector<ui::components::Command>{c};
  });
}

}  // namespace vadavuv::app
