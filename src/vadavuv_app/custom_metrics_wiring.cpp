#include "vadavuv_app/custom_metrics_wiring.h"
#include "vadavuv_app/app_services.h"

#include "common_components/graph/day_context_menu.h"
#include "core/canonical_metrics.h"
#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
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

class CustomMetricsNotifierStartup : public CustomMetricsStartup {
 public:
  explicit CustomMetricsNotifierStartup(std::shared_ptr<metrics::CustomMetricsNotifier> notifier)
      : notifier_(std::move(notifier)) {}
  std::shared_ptr<QObject> createNotifier() override { return notifier_; }

 private:
  std::shared_ptr<metrics::CustomMetricsNotifier> notifier_;
};

metrics::CustomMetricScreenServices customMetricScreenServices(ServiceRegistry& registry) {
  metrics::CustomMetricScreenServices s;
  s.notifier = registry.tryFind<metrics::CustomMetricsNotifier>();
  s.useCases.save = registry.tryFind<metrics::SaveCustomMetricUseCase>();
  s.useCases.update = registry.tryFind<metrics::UpdateCustomMetricUseCase>();
  s.useCases.remove = registry.tryFind<metrics::DeleteCustomMetricUseCase>();
  s.useCases.sync = registry.tryFind<metrics::SyncCustomMetricsUseCase>();
  s.database = appServices(registry).database;
  s.catalogue = core::kAllQueryableVariables();
  s.readSessions = [database = s.database, training = training::trainingServicesFrom(registry)] {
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

void registerCustomMetricServices(ServiceRegistry& registry, const QString& settingsDirectory) {
  if (registry.isRegistered<metrics::AbstractCustomMetricRepository>()) return;
  auto store = std::make_shared<metrics::LocalCustomMetricRepository>(settingsDirectory);
  registry.put<metrics::AbstractCustomMetricRepository>(store);
  registry.put<metrics::AbstractCustomMetricRepository>(store, QStringLiteral("cloud"));
  registry.lazyPut<metrics::AbstractCustomMetricRepository>(
      [settingsDirectory] { return std::make_shared<metrics::LocalCustomMetricRepository>(settingsDirectory); },
      QStringLiteral("local-only"));
  registry.put(std::make_shared<metrics::SaveCustomMetricUseCase>(store, store));
  registry.put(std::make_shared<metrics::UpdateCustomMetricUseCase>(store, store));
  registry.put(std::make_shared<metrics::DeleteCustomMetricUseCase>(store, store));
  registry.put(std::make_shared<metrics::SyncCustomMetricsUseCase>(store, store));
  // User scripts ("custom_scripts.json"): the editor's store and a second instance for the
  // readers that only list scripts, whose listeners never hear of the editor's changes.
  auto scripts = std::make_shared<custom_scripting::FileCustomScriptRepository>(settingsDirectory, store);
  registry.put(scripts);
  registry.put<metrics::AbstractCustomScriptRepository>(scripts);
  registry.put<metrics::AbstractCustomScriptRepository>(
      std::make_shared<custom_scripting::FileCustomScriptRepository>(settingsDirectory, store), QStringLiteral("local-only"));
  auto evaluator = std::make_shared<custom_scripting::LuaCustomScriptEvaluator>();
  registry.put<metrics::CustomScriptEvaluator>(evaluator);
  // The quit waits for the worker pool: a script still running there stops at its next check.
  if (auto* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [weak = std::weak_ptr(evaluator)] {
      if (auto e = weak.lock()) e->cancel();
    });
  registry.put(std::make_shared<custom_scripting::SaveCustomScriptUseCase>(scripts));
  registry.put(std::make_shared<custom_scripting::DeleteCustomScriptUseCase>(scripts));
  registry.put<training::AbstractSessionScriptSource>(std::make_shared<custom_scripting::CustomScriptSessionSource>(scripts, evaluator));
  // Made now: the start asks for it right after the registrations, and the commands below hold it.
  metrics::CustomMetricUseCases cases;
  cases.save = registry.tryFind<metrics::SaveCustomMetricUseCase>();
  cases.update = registry.tryFind<metrics::UpdateCustomMetricUseCase>();
  cases.remove = registry.tryFind<metrics::DeleteCustomMetricUseCase>();
  cases.sync = registry.tryFind<metrics::SyncCustomMetricsUseCase>();
  auto notifier = registry.put(
      std::make_shared<metrics::CustomMetricsNotifier>(registry.find<metrics::AbstractCustomMetricRepository>(), cases));
  registry.put<CustomMetricsStartup>(std::make_shared<CustomMetricsNotifierStartup>(notifier));
  registry.lazyPut<metrics::AbstractSavedViewsRepository>(
      [settingsDirectory] { return std::make_shared<metrics::FileSavedViewsRepository>(settingsDirectory); });

  registerCustomScriptsCommand(registry);
  if (auto commands = appServices(registry).globalCommands) {
    auto host = registerDialogHost(registry);
    commands->addContributor(ui::components::GlobalCommandSlot::customMetrics,
                             [host, services = customMetricScreenServices(registry)](QWidget* context, bool) {
      ui::components::Command c;
      c.name = l10n::uiText(l10n::ShellText::customMetricsCommand);
      c.icon = ui::LucideIcon::sparkles;
      QPointer<QWidget> at = context;
      c.action = [host, services, at] {
        QWidget* where = at ? at.data() : host->dialogParent();
        metrics::showCustomMetricListDialog(where, services);
      };
      return std::vector<ui::components::Command>{c};
    });
  }
}

std::shared_ptr<QObject> fallbackCustomMetricsNotifier(ServiceRegistry& registry) {
  auto store = registry.tryFind<metrics::AbstractCustomMetricRepository>();
  if (!store) {
    const QString key = namespacedStorageName(QStringLiteral("custom_metrics"));
    auto preferences = platform::preferencesStore();
    auto prefs = std::make_shared<metrics::SharedPrefsCustomMetricRepository>(
        [preferences, key] { return preferences ? preferences->getString(key).value_or(QString()) : QString(); },
        [preferences, key](const QString& text) {
          if (preferences) preferences->setString(key, text);
        });
    registry.put<metrics::AbstractCustomMetricRepository>(prefs);
    registry.put<metrics::AbstractCustomMetricRepository>(prefs, QStringLiteral("local-only"));
    store = prefs;
  }
  if (auto notifier = registry.tryFind<metrics::CustomMetricsNotifier>()) return notifier;
  // No use cases are registered on this road: the notifier writes to the store itself.
  return registry.put(std::make_shared<metrics::CustomMetricsNotifier>(store));
}

std::function<std::vector<ui::VadavuvQueryableMetric>()> customQueryableMetricsFrom(ServiceRegistry& registry) {
  auto notifier = registry.tryFind<metrics::CustomMetricsNotifier>();
  if (!notifier) return {};
  return [notifier] {
    std::vector<ui::VadavuvQueryableMetric> out;
    for (const auto& m : notifier->customMetrics()) {
      ui::VadavuvQueryableMetric q;
      q.variable = m.name;
      q.description = m.type == metrics::CustomMetricType::calculation ? m.expression : metrics::CustomMetricList::subtitleOf(m);
      out.push_back(std::move(q));
    }
    return out;
  };
}

ui::components::DayContextMenuSources dayContextMenuSources(ServiceRegistry& registry) {
  ui::components::DayContextMenuSources sources;
  const auto host = registerDialogHost(registry);
  sources.sleeps = [details = sleepDetailsServicesFrom(registry), database = appServices(registry).database](const QDate& date) {
    std::vector<ui::components::DayMenuRecord> out;
    if (!database) return out;
    // The nights filed under this day (a night that began the evening before belongs to the
    // morning it ended on); Oura's naps are left out.
    for (const auto& night : sleep::getSleepForDate(*database, QDateTime(date, QTime(0, 0)))) {
      if (night.integration == QLatin1String("oura") && night.type != QLatin1String("long_sleep")) continue;
      ui::components::DayMenuRecord r;
      r.name = night.providerLabel();
      r.date = night.date.date();
      const QString id = night.id;
      const QString integration = night.integration;
      r.open = [details, id, integration](QWidget*, const QString& title) {
        sleep::openSleepDetailsById(details, id, integration.isEmpty() ? std::nullopt : std::optional<QString>(integration), title);
      };
      out.push_back(std::move(r));
    }
    return out;
  };
  // "Assign Tag": the tag dialog for that day.
  // The tag dialog's services point at the database; the closure keeps it alive.
  sources.assignTag = [host, tags = tagDialogServices(registry), database = appServices(registry).database](
                          QWidget* context, const QDate& date) {
    QWidget* where = context ? context : host->dialogParent();
    tags::AssignTagDialog::show(where, QDateTime(date, QTime(0, 0)), tags);
  };
  sources.manualInput = [host, metrics = customMetricScreenServices(registry)](QWidget* context, const QDate& date) {
    QWidget* where = context ? context : host->dialogParent();
    metrics::showCustomMetricInputDialog(where, metrics, date);
  };
  return sources;
}

QWidget* buildCustomMetricsSettingsPage(ServiceRegistry& registry) {
  // The form's state outlives the page; the list follows the store.
  auto controller = registry.tryFind<settings::SettingsMetricsPageController>();
  if (!controller)
    controller = registry.put(std::make_shared<settings::SettingsMetricsPageController>(
        registry.tryFind<metrics::AbstractCustomMetricRepository>()));
  return new settings::SettingsCustomMetricsPage(customMetricScreenServices(registry), controller);
}

}  // namespace vadavuv::app
