/*
 * Builds the custom-metric stores, use cases, script parts and notifier into root.customMetrics
 * and hands them to the palette, the metric pickers, the day menu and the settings page. A start
 * takes one of two roads: registerCustomMetricServices works on files in the settings directory,
 * fallbackCustomMetricsNotifier on the preferences, and whichever sets the store first decides.
 * The closures made here copy their services out of the root at that moment. Registration
 * therefore has to come before them, and a service put into the root later does not reach a
 * closure that exists already.
 */
#include "vadavuv_app/custom_metrics_wiring.h"
#include "vadavuv_app/app_services.h"

#include "common_components/graph/day_context_menu.h"
#include "core/canonical_metrics.h"
#include "data/vadavuv_database.h"
#include "features/custom_scripting/evaluator/lua_custom_script_evaluator.h"
#include "features/custom_scripting/repository/custom_script_repository.h"
#include "features/custom_scripting/repository/custom_script_use_cases.h"
#include "features/metrics/custom_metrics/evaluator/custom_scripts.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/custom_metrics/repository/custom_metric_use_cases.h"
#include "features/metrics/screens/custom_metrics/custom_metric_screens.h"
#include "features/metrics/screens/saved_views/saved_views_repository.h"
#include "features/settings_pages/settings_custom_metrics_page.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/model/sleep.h"
#include "features/sleep/screens/details/open_sleep_details.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "features/training/data/queries/session_queries.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/global_command_service.h"
#include "navigation/dialog_host.h"
#include "platform/preferences_store.h"
#include "vadavuv_app/custom_scripts_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/sleep_wiring.h"
#include "vadavuv_app/startup_services.h"
#include "vadavuv_app/tags_wiring.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_config/storage_names.h"

#include <QCoreApplication>
#include <QPointer>

namespace vadavuv::app {

namespace {

// Hands the notifier built during registration to the start-up seam; every createNotifier call
// returns that same object, so the start and the commands share one list of metrics.
class CustomMetricsNotifierStartup : public CustomMetricsStartup {
 public:
  explicit CustomMetricsNotifierStartup(std::shared_ptr<metrics::CustomMetricsNotifier> notifier)
      : notifier_(std::move(notifier)) {}
  std::shared_ptr<QObject> createNotifier() override { return notifier_; }

 private:
  std::shared_ptr<metrics::CustomMetricsNotifier> notifier_;
};

// Takes a snapshot of the root for the metric dialogs and the settings page. The use cases stay
// null on the preferences road, where none are made.
metrics::CustomMetricScreenServices customMetricScreenServices(AppServices& root) {
  const CustomMetricServices& custom = root.customMetrics;
  metrics::CustomMetricScreenServices s;
  s.notifier = custom.notifier;
  s.useCases.save = custom.save;
  s.useCases.update = custom.update;
  s.useCases.remove = custom.remove;
  s.useCases.sync = custom.sync;
  s.database = root.database;
  s.catalogue = core::kAllQueryableVariables();
  // Captures the database and the training services instead of the root, so the closure keeps what
  // it needs by itself. The sessions are read anew on each call, and without a database the list
  // is empty.
  s.readSessions = [database = s.database, training = training::trainingServicesFrom(root)] {
    std::vector<metrics::ManualInputSessionChoice> out;
    if (!database) return out;
    for (const auto& session : training::readSessions(*database, training)()) {
      out.push_back({session.id, session.type, session.startTime.toQDateTime()});
    }
    return out;
  };
  return s;
}

}  // namespace

void registerCustomMetricServices(AppServices& root, const QString& settingsDirectory) {
  CustomMetricServices& custom = root.customMetrics;
  // The store marks the whole set as registered. A second call, or one after the preferences
  // fallback, returns here and leaves the services in use untouched.
  if (custom.store) return;
  auto store = std::make_shared<metrics::LocalCustomMetricRepository>(settingsDirectory);
  custom.store = store;
  // A second instance over the same directory: the script editor's test run reads through this
  // one, while the use cases and the notifier work on `store`.
  custom.readerStore = std::make_shared<metrics::LocalCustomMetricRepository>(settingsDirectory);
  // The use cases and both script repositories take the same `store` instance, so they see one
  // state of the metrics.
  custom.save = std::make_shared<metrics::SaveCustomMetricUseCase>(store, store);
  custom.update = std::make_shared<metrics::UpdateCustomMetricUseCase>(store, store);
  custom.remove = std::make_shared<metrics::DeleteCustomMetricUseCase>(store, store);
  custom.sync = std::make_shared<metrics::SyncCustomMetricsUseCase>(store, store);
  custom.scripts = std::make_shared<custom_scripting::FileCustomScriptRepository>(settingsDirectory, store);
  custom.readerScripts = std::make_shared<custom_scripting::FileCustomScriptRepository>(settingsDirectory, store);
  auto evaluator = std::make_shared<custom_scripting::LuaCustomScriptEvaluator>();
  custom.evaluator = evaluator;
  // The quit waits for the worker pool: a script still running there stops at its next check.
  if (auto* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [weak = std::weak_ptr(evaluator)] {
      // The connection holds the evaluator weakly: it does not prolong its life, and at quit there
      // is nothing to cancel when it is already gone.
      if (auto e = weak.lock()) e->cancel();
    });
  custom.saveScript = std::make_shared<custom_scripting::SaveCustomScriptUseCase>(custom.scripts);
  custom.deleteScript = std::make_shared<custom_scripting::DeleteCustomScriptUseCase>(custom.scripts);
  custom.sessionScripts = std::make_shared<custom_scripting::CustomScriptSessionSource>(custom.scripts, evaluator);
  // Made now: the start asks for it right after the registrations, and the commands below hold it.
  metrics::CustomMetricUseCases cases;
  cases.save = custom.save;
  cases.update = custom.update;
  cases.remove = custom.remove;
  cases.sync = custom.sync;
  custom.notifier = std::make_shared<metrics::CustomMetricsNotifier>(custom.store, cases);
  setOnce(root.seams.customMetrics, std::make_shared<CustomMetricsNotifierStartup>(custom.notifier));
  custom.savedViews = std::make_shared<metrics::FileSavedViewsRepository>(settingsDirectory);
  custom.settingsPage = std::make_shared<settings::SettingsMetricsPageController>(custom.store);

  // Needs custom.evaluator, the script use cases and the reader stores only when a page is opened,
  // but the global commands now: without them neither this command nor the one below is added.
  registerCustomScriptsCommand(root);
  if (auto commands = root.screens.globalCommands) {
    auto host = registerDialogHost(root);
    // The closure copies the host and the services at registration, so each later opening of the
    // list works with the notifier, use cases and database of that moment.
    commands->addContributor(ui::components::GlobalCommandSlot::customMetrics,
                             [host, services = customMetricScreenServices(root)](QWidget* context, bool) {
      ui::components::Command c;
      c.name = l10n::uiText(l10n::ShellText::customMetricsCommand);
      c.icon = ui::LucideIcon::sparkles;
      // The command can run after the widget it was built for is gone; the QPointer turns null
      // then and the dialog opens over the host's parent instead.
      QPointer<QWidget> at = context;
      c.action = [host, services, at] {
        QWidget* where = at ? at.data() : host->dialogParent();
        metrics::showCustomMetricListDialog(where, services);
      };
      return std::vector<ui::components::Command>{c};
    });
  }
}

// Fills only what is still empty, so after a normal registration it returns the registered
// notifier and does not touch the preferences.
std::shared_ptr<QObject> fallbackCustomMetricsNotifier(AppServices& root) {
  CustomMetricServices& custom = root.customMetrics;
  if (!custom.store) {
    const QString key = namespacedStorageName(QStringLiteral("custom_metrics"));
    auto preferences = platform::preferencesStore();
    // The closures hold the preferences and the key themselves. Without a preferences store a read
    // gives an empty text and a write does nothing, so the notifier can still be built.
    auto prefs = std::make_shared<metrics::SharedPrefsCustomMetricRepository>(
        [preferences, key] { return preferences ? preferences->getString(key).value_or(QString()) : QString(); },
        [preferences, key](const QString& text) {
          if (preferences) preferences->setString(key, text);
        });
    custom.store = prefs;
    // Readers and writers share this one instance here, unlike the file road with its separate
    // reader.
    custom.readerStore = prefs;
  }
  // No use cases are made on this road: the notifier writes to the store itself.
  if (!custom.notifier) custom.notifier = std::make_shared<metrics::CustomMetricsNotifier>(custom.store);
  return custom.notifier;
}

// Without a notifier the returned function itself is empty, not one that gives an empty list: a
// caller has to test it before calling.
std::function<std::vector<ui::VadavuvQueryableMetric>()> customQueryableMetricsFrom(AppServices& root) {
  auto notifier = root.customMetrics.notifier;
  if (!notifier) return {};
  // Reads the notifier's list on each call, so metrics added or removed since then are seen
  // without asking for a new function.
  return [notifier] {
    std::vector<ui::VadavuvQueryableMetric> out;
    for (const auto& m : notifier->customMetrics()) {
      ui::VadavuvQueryableMetric q;
      q.variable = m.name;
      // A calculation is described by its expression; the other types get the subtitle the metrics
      // list shows for them.
      q.description = m.type == metrics::CustomMetricType::calculation ? m.expression : metrics::CustomMetricList::subtitleOf(m);
      out.push_back(std::move(q));
    }
    return out;
  };
}

// Each source carries its own copies of what it uses, so the menu does not go back to the root
// when it opens.
ui::components::DayContextMenuSources dayContextMenuSources(AppServices& root) {
  ui::components::DayContextMenuSources sources;
  const auto host = registerDialogHost(root);
  // Without a database the day simply has no nights to offer.
  sources.sleeps = [details = sleepDetailsServicesFrom(root), database = root.database](const QDate& date) {
    std::vector<ui::components::DayMenuRecord> out;
    if (!database) return out;
    // The nights filed under this day (a night that began the evening before belongs to the
    // morning it ended on); Oura's naps are left out.
    for (const auto& night : sleep::getSleepForDate(*database, QDateTime(date, QTime(0, 0)))) {
      // The filter concerns Oura alone: its "long_sleep" record stays and its records of another
      // type are skipped, while a night from another integration passes whatever its type is.
      if (night.integration == QLatin1String("oura") && night.type != QLatin1String("long_sleep")) continue;
      ui::components::DayMenuRecord r;
      r.name = night.providerLabel();
      r.date = night.date.date();
      // Copied because `night` ends with the loop, while the open action runs later, when the user
      // picks the entry.
      const QString id = night.id;
      const QString integration = night.integration;
      r.open = [details, id, integration](QWidget*, const QString& title) {
        // A night stored without an integration is looked up by its id alone: the empty text
        // becomes nullopt and does not go along as a name to match.
        sleep::openSleepDetailsById(details, id, integration.isEmpty() ? std::nullopt : std::optional<QString>(integration), title);
      };
      out.push_back(std::move(r));
    }
    return out;
  };
  // "Assign Tag": the tag dialog for that day.
  // The tag dialog's services point at the database; the closure keeps it alive.
  sources.assignTag = [host, tags = tagDialogServices(root), database = root.database](
                          QWidget* context, const QDate& date) {
    // The menu may pass no widget; the dialog host supplies the parent then.
    QWidget* where = context ? context : host->dialogParent();
    tags::AssignTagDialog::show(where, QDateTime(date, QTime(0, 0)), tags);
  };
  sources.manualInput = [host, metrics = customMetricScreenServices(root)](QWidget* context, const QDate& date) {
    QWidget* where = context ? context : host->dialogParent();
    metrics::showCustomMetricInputDialog(where, metrics, date);
  };
  return sources;
}

QWidget* buildCustomMetricsSettingsPage(AppServices& root) {
  // The form's state outlives the page; the list follows the store.
  CustomMetricServices& custom = root.customMetrics;
  // Registration makes this controller, the preferences fallback does not; there it is made at the
  // first opening of the page and kept for the next ones, so a half-filled form is still there.
  if (!custom.settingsPage) custom.settingsPage = std::make_shared<settings::SettingsMetricsPageController>(custom.store);
  auto controller = custom.settingsPage;
  // The page is created without a parent; the caller takes it into a layout or window, which then
  // owns it.
  return new settings::SettingsCustomMetricsPage(customMetricScreenServices(root), controller);
}

}  // namespace vadavuv::app
