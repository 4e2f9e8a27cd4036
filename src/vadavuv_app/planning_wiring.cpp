/*
 * Fills the root's planning members, builds the planning page from them and exports one template
 * as a FIT file from the command palette. Registration has to come first: the page and the command
 * copy the pointers the root holds when they are set up, so a member filled later does not reach
 * them. Pages and export work on the same template repository, and successive pages share one
 * hover holder kept in the root. The start-up check and the FIT writing run on the work pool with
 * their own copies or shared pointers, and the export reports back through a future watcher.
 */
#include "vadavuv_app/planning_wiring.h"
#include "vadavuv_app/app_services.h"

#include "authentication/auth_notifier.h"
#include "data/vadavuv_database.h"
#include "features/assistant/agent_chat_session.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/home/controllers/home_controller_slot.h"
#include "features/planning/export/garmin_api_service.h"
#include "features/planning/export/garmin_fit_workout_exporter.h"
#include "features/planning/model/planning_settings.h"
#include "features/planning/repositories/database_session_link_repository.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_preview/training_template_graph_widget.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/state/template_editor_updates.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "features/planning/usecases/session_linking_service.h"
#include "features/training/screens/components/linked_planned_session_widget.h"
#include "http/backend_client.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/global_command_service.h"
#include "navigation/dialog_host.h"
#include "utils/uuid.h"
#include "utils/work_pool.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace vadavuv::app {

namespace {

using planning::AbstractPlannedTrainingSessionRepository;
using planning::AbstractSessionLinkRepository;
using planning::AbstractTrainingSessionTemplateRepository;

// What one export came to: the file written, or why not.
struct WorkoutExportOutcome {
  // Set only when the file was written; the finished handler looks at the error alone to tell
  // success from failure, so exactly one of the two is filled.
  QString path;
  QString error;
};

// What the export reads: the templates and the athlete's pace unit.
struct WorkoutExportStores {
  // When null, the export returns without a message.
  std::shared_ptr<AbstractTrainingSessionTemplateRepository> templates;
  // May be null; the exporter's default pace unit then stays in force.
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athlete;
};

// Everything up to the choice and the checks runs on the window's thread, because it shows
// widgets. The writing is then handed to the pool, so this returns before the file exists and the
// outcome arrives later as a snackbar.
void exportWorkoutAsFitFile(const WorkoutExportStores& stores, const QString& appDirectory, QWidget* context) {
  const auto& templates = stores.templates;
  if (!templates) return;
  const auto all = templates->getTemplates();
  if (all.empty()) {
    // An empty list has two causes: the templates could not be read, or there are none. The read
    // problem is asked for first, so that a broken file is not reported as "no templates".
    if (const QString problem = templates->problem(); !problem.isEmpty()) {
      ui::showVadavuvSnackbar(context, l10n::uiText(l10n::CommonText::errorTitle), problem, ui::SnackbarType::error);
      return;
    }
    ui::showVadavuvSnackbar(context, l10n::uiText(l10n::NoticeText::infoTitle), l10n::uiText(l10n::NoticeText::noticeNoTemplatesToExport),
                            ui::SnackbarType::info);
    return;
  }
  QStringList labels;
  // Labels keep the order of the templates, since the picker answers with a position. With two
  // templates of the same title, choosing the second label gives 1 and so all[1], where a lookup
  // by title could not tell them apart.
  for (const auto& t : all) labels << t.title;
  const int chosen = ui::VadavuvDialog::showLabelPickerIndex(context, labels, -1, QStringLiteral("Export Workout as FIT File"));
  // A negative index means nothing was chosen; it must be caught before the cast to an unsigned
  // index below.
  if (chosen < 0) return;
  const auto& t = all[static_cast<std::size_t>(chosen)];
  // Captures nothing, so the finished handler can keep its own copy after this function has
  // returned. The reason goes both to the log and into the message.
  const auto fail = [](const QWidget* where, const QString& reason) {
    getLogger().error(QStringLiteral("Failed to export workout as FIT file"), reason);
    ui::showVadavuvSnackbar(where, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::NoticeText::failureExportWorkout).arg(reason),
                            ui::SnackbarType::error);
  };
  // Refusals that need no file work are settled here, so the user hears of them at once and no job
  // is started.
  if (const QString reason = planning::GarminFitWorkoutExporter::unwritableReason(t); !reason.isEmpty()) return fail(context, reason);
  if (appDirectory.isEmpty()) return fail(context, QStringLiteral("there is no application folder"));
  planning::GarminFitWorkoutExporter::Options options;
  // The unit is read now, on the calling thread, and travels to the job inside the options.
  if (const auto& athlete = stores.athlete)
    options.pacePerMile = athlete->loadAthleteSettings().speedUnit == athlete::SpeedUnit::miles;
  // A template on its own is written as a session dated now.
  const planning::PlannedTrainingSession transient(Uuid().v4(), t.id, QDateTime::currentDateTime(),
                                                   QDateTime::currentDateTime());
  // The file is built and written on the pool: a long template takes seconds, and the window
  // keeps answering meanwhile.
  QPointer<QWidget> where = context;
  // The context owns the watcher when there is one: if that widget is destroyed during the export,
  // the watcher goes with it and no message is shown, while the job itself still runs to its end.
  // Without a context the application object owns it.
  auto* watcher = new QFutureWatcher<WorkoutExportOutcome>(context ? static_cast<QObject*>(context) : qApp);
  // Connected before setFuture, so that even a job that ends at once is reported. With the watcher
  // as receiver the handler runs on the watcher's thread, where widgets may be shown.
  QObject::connect(watcher, &QFutureWatcher<WorkoutExportOutcome>::finished, watcher, [watcher, where, fail] {
    // Deferred deletion, because this runs inside the watcher's own signal and the result is still
    // read from it on the next line.
    watcher->deleteLater();
    const WorkoutExportOutcome outcome = watcher->result();
    if (!outcome.error.isEmpty()) return fail(where.data(), outcome.error);
    ui::showVadavuvSnackbar(where.data(), l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::NoticeText::noticeWorkoutSavedTo).arg(outcome.path),
                            ui::SnackbarType::success);
  });
  // The job owns copies of all it uses: the template list and the session are locals of a function
  // that has returned by the time the file is written. The folder is worked out here, before the
  // job starts.
  watcher->setFuture(QtConcurrent::run(workPool(), [folder = planning::PlanningSettings::getGarminExportPath(appDirectory), transient,
                                        chosenTemplate = t, options]() -> WorkoutExportOutcome {
    try {
      // One session and its one template go in as lists; the answer maps a session's id to the
      // path of its file.
      const auto written =
          planning::GarminFitWorkoutExporter::exportPlannedSessions(folder, {transient}, {chosenTemplate}, options);
      // A session without an entry was not written although nothing was thrown, so it gets a
      // reason of its own.
      if (!written.contains(transient.id)) return {{}, QStringLiteral("the file could not be written")};
      return {written.value(transient.id), {}};
    } catch (const std::exception& e) {
      return {{}, QString::fromUtf8(e.what())};
    }
  }));
}

// The newest planning page's hover state is the one the app finds.
planning::PlanningHoverRegistration hoverRegistration(AppServices& root) {
  // A reference to the root's member, so the holder made here is the one later pages find. If page
  // A publishes, then page B, and A withdraws last, the holder still points to B's state.
  auto& shown = root.planning.shownHover;
  if (!shown) shown = std::make_shared<ShownPlanningHover>();
  planning::PlanningHoverRegistration out;
  // The slot is captured as a shared pointer, and make() runs only when the page calls this
  // function, not while the page is being wired.
  out.makeHomeController = [home = registerHomeControllerSlot(root)] { home->make(); };
  out.publish = [shown](planning::PlanningPageHoverState* state) { shown->publish(state); };
  out.withdraw = [shown](planning::PlanningPageHoverState* state) { shown->withdraw(state); };
  return out;
}

}  // namespace

// The database, the athlete settings notifier and the backend client are read from the root here,
// so they have to be in place before the first call. The three repositories are checked one by
// one; the rest is made as a set.
void registerPlanningServices(AppServices& root, const QString& settingsDirectory) {
  // The files the root holds before (a test's) are the ones it keeps.
  if (!root.planning.templateRepository)
    root.planning.templateRepository = std::make_shared<planning::FileTrainingSessionTemplateRepository>(settingsDirectory);
  if (!root.planning.plannedSessionRepository)
    root.planning.plannedSessionRepository = std::make_shared<planning::FilePlannedTrainingSessionRepository>(settingsDirectory);
  if (!root.planning.planningSettingsRepository)
    root.planning.planningSettingsRepository = std::make_shared<planning::PlanningSettingsRepository>(settingsDirectory);
  PlanningServices& made = root.planning;
  // saveTemplate stands for the whole set below. Once it exists, a second call stops here, even if
  // a database or backend client has been added since.
  if (made.saveTemplate) return;
  // Without a database both the links and the linking service stay null.
  if (auto database = root.database) {
    // The repository works on a plain reference to the database. Its deleter therefore holds the
    // shared pointer, which keeps the database alive until the repository has been deleted.
    made.sessionLinks = std::shared_ptr<AbstractSessionLinkRepository>(
        new planning::DatabaseSessionLinkRepository(*database), [database](AbstractSessionLinkRepository* r) { delete r; });
    // Kept alive in the same way, as it too gets the database by reference. It takes sessionLinks,
    // so the repository above has to be made first.
    made.linking = std::shared_ptr<planning::SessionLinkingService>(
        new planning::SessionLinkingService(made.sessionLinks, root.planning.plannedSessionRepository, *database),
        [database](planning::SessionLinkingService* s) { delete s; });
  }
  const auto templates = root.planning.templateRepository;
  const auto planned = root.planning.plannedSessionRepository;
  made.saveTemplate = std::make_shared<planning::SaveTrainingSessionTemplateUseCase>(templates);
  made.updateTemplate = std::make_shared<planning::UpdateTrainingSessionTemplateUseCase>(templates);
  made.deleteTemplate = std::make_shared<planning::DeleteTrainingSessionTemplateUseCase>(templates);
  made.savePlannedSession = std::make_shared<planning::SavePlannedTrainingSessionUseCase>(planned);
  made.updatePlannedSession = std::make_shared<planning::UpdatePlannedTrainingSessionUseCase>(planned);
  // Deleting also gets the link repository, which is null when the root has no database.
  made.deletePlannedSession = std::make_shared<planning::DeletePlannedTrainingSessionUseCase>(planned, made.sessionLinks);
  training::TemplateGraphFactory graph;
  // The widget receives a raw notifier pointer; the shared pointer captured here keeps the
  // notifier alive for as long as the factory exists.
  graph.make = [athleteNotifier = root.settings.athleteSettingsNotifier](const std::vector<planning::WorkoutStep>& steps, int height,
                                                                QWidget* parent) -> QWidget* {
    return new planning::TrainingTemplateGraphWidget(steps, height, athleteNotifier.get(), parent);
  };
  made.templateGraph = std::make_shared<training::TemplateGraphFactory>(std::move(graph));
  made.templateEditorUpdates = std::make_shared<planning::TemplateEditorUpdates>();
  // garmin stays null without a backend client.
  if (auto backend = root.backend.client) made.garmin = std::make_shared<planning::GarminApiService>(backend);
}

// The jobs' results are dropped; the reads are made for what the repositories note about their
// files. The pointers are copied first, so the job never touches the root from the pool thread.
void checkPlanningFilesAtStart(AppServices& root) {
  auto templates = root.planning.templateRepository;
  auto planned = root.planning.plannedSessionRepository;
  auto settings = root.planning.planningSettingsRepository;
  workPool()->start([templates, planned, settings] {
    try {
      if (templates) templates->getTemplates();
      if (planned) planned->getPlannedSessions();
      if (settings) settings->loadPlanningSettings();
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Could not check the planning files"), QString::fromUtf8(e.what()));
    }
  });
}

// Call it after the repositories are in the root: the command keeps the two pointers found now.
// Without a command service nothing is registered.
void registerPlanningCommands(AppServices& root, std::function<QString()> appDirectory) {
  auto commands = root.screens.globalCommands;
  if (!commands) return;
  commands->addContributor(ui::components::GlobalCommandSlot::tags, [stores = WorkoutExportStores{root.planning.templateRepository,
                                                                                                root.settings.athleteSettingsRepository},
                                                                      host = registerDialogHost(root), appDirectory](QWidget* context, bool) {
    // The widget the palette was opened on may be gone when the action runs. The guarded pointer
    // then reads null and the dialog host's parent is used instead.
    QPointer<QWidget> at = context;
    auto where = [at, host] { return at ? at.data() : host->dialogParent(); };
    std::vector<ui::components::Command> list;
    ui::components::Command fit;
    fit.name = l10n::uiText(l10n::ShellText::exportWorkoutFitCommand);
    fit.icon = ui::LucideIcon::fileUp;
    // The folder and the parent widget are both asked for when the command runs, not when the list
    // is built, so a folder changed in between is the one used.
    fit.action = [stores, where, appDirectory] { exportWorkoutAsFitFile(stores, appDirectory(), where()); };
    list.push_back(std::move(fit));
    return list;
  });
}

// Expects registerPlanningServices to have run, since members missing from the root are passed on
// as null. The page is created without a parent, so the caller has to give it one or delete it.
QWidget* buildPlanningPage(AppServices& root, std::function<QString()> appDirectory) {
  planning::PlanningPageServices services;
  auto& state = services.state;
  state.templates = root.planning.templateRepository;
  state.plannedSessions = root.planning.plannedSessionRepository;
  const PlanningServices& made = root.planning;
  state.linking = made.linking;
  state.saveTemplate = made.saveTemplate;
  state.updateTemplate = made.updateTemplate;
  state.deleteTemplate = made.deleteTemplate;
  state.savePlannedSession = made.savePlannedSession;
  state.updatePlannedSession = made.updatePlannedSession;
  state.deletePlannedSession = made.deletePlannedSession;
  state.settings = root.planning.planningSettingsRepository;
  state.garmin = made.garmin;
  // Held weakly, so the page does not prolong the notifier's life.
  std::weak_ptr<authentication::AuthNotifier> auth = root.backend.authNotifier;
  // No value means that nobody is signed in or the notifier is gone; an empty list means a
  // signed-in user without integrations.
  state.userIntegrations = [auth]() -> std::optional<QStringList> {
    auto notifier = auth.lock();
    if (!notifier || !notifier->userInfo()) return std::nullopt;
    QStringList names;
    for (const auto& name : notifier->userInfo()->integrations) names << name;
    return names;
  };
  state.appDirectory = appDirectory;
  std::weak_ptr<athlete::AbstractAthleteSettingsRepository> athlete = root.settings.athleteSettingsRepository;
  // Reads the setting anew on each call, so a changed unit is seen. If the repository is gone the
  // answer is false, that is, not per mile.
  state.pacePerMile = [athlete] {
    auto repository = athlete.lock();
    return repository && repository->loadAthleteSettings().speedUnit == athlete::SpeedUnit::miles;
  };
  services.athleteSettings = root.settings.athleteSettingsNotifier;
  services.chats = root.assistant.chats;
  services.templateUpdates = made.templateEditorUpdates;
  auto database = root.database;
  services.database = database;
  // Takes the database by reference; the shared pointer stored just above travels in the same
  // services. Without a database trainingRange keeps its default.
  if (database) services.trainingRange = training::getTrainingSessionsForRangeMap(*database, training::trainingServicesFrom(root));
  services.hoverRegistration = hoverRegistration(root);
  return new planning::PlanningPage(std::move(services));
}

}  // namespace vadavuv::app
