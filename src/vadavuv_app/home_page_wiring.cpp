/*
 * Wires the home page, its dialogs, its top bar actions, the palette's dashboard commands and the
 * phone shell's actions to one shared home controller. The controller is made lazily: registration
 * gives the slot a maker, and whoever first calls make() on the slot gets the controller built
 * from the root's services, stored in the root and loaded. Later callers receive the same one.
 * Dialog and command callbacks reach it through the slot or a weak pointer, so an open dialog or a
 * listed command does not keep it alive. Registration has to follow that of the services it reads,
 * because many closures copy their handles when they are made.
 */
#include "vadavuv_app/home_page_wiring.h"
#include "vadavuv_app/app_services.h"
#include "authentication/auth_sign_in_state.h"
#include "vadavuv_app/wellness_commands.h"

#include "l10n/app_localizations.h"
#include "vadavuv_app/tags_wiring.h"

#include "integrations/base_sync.h"

#include <QPointer>

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "core/metric_availability.h"
#include "core/vadavuv_metric_query.h"
#include "data/vadavuv_database.h"
#include "features/tags/screens/tag_list_dialog.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "features/dashboard/screens/dialogs/dashboard_dialogs.h"
#include "features/home/add_dashboard_dialog_content.h"
#include "features/home/assistant/agent_widget_chat_factory.h"
#include "features/home/assistant/backend_widget_assistant.h"
#include "features/home/assistant/dashboard_widget_tool.h"
#include "features/home/assistant/widget_assistant.h"
#include "features/home/controllers/home_controller_slot.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/home/dashboard_widget/vadavuv_widget_widget.h"
#include "features/home/export/export_dialogs.h"
#include "features/home/home_page.h"
#include "features/home/import/import_dashboard_dialog.h"
#include "features/home/interim_widget_dialog.h"
#include "features/home/top_actions/home_page_top_actions.h"
#include "features/home/widget_add/home_page_add_widget_dialog.h"
#include "features/home/widget_add/widget_creation_confirmation_dialog.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/global_command_service.h"
#include "navigation/dialog_host.h"
#include "navigation/home_shell_actions.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/menu_bar/global_menu_action_coordinator.h"
#include "navigation/sign_in_state.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "utils/uuid.h"
#include "vadavuv_app/assistant_wiring.h"
#include "vadavuv_app/charted_tables.h"
#include "vadavuv_app/dashboard_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::app {
namespace {

// A widget added from the palette or the phone's + sheet outside edit mode is stored at once:
// nothing later would store it (in edit mode the dashboard's Save does).
void addAndKeepWidget(home::HomePageController& controller, const ui::VadavuvWidgetSpecV2& spec) {
  // The widget is added first because save() takes no argument: it stores what the controller
  // holds by then.
  controller.widgetEdits().addWidget(spec);
  if (!controller.dashboards().isEditMode()) (void)controller.dashboards().save();
}

// The dashboards' widget controllers: one keeper for the run, so a rebuilt page or a reopened
// editor finds the controllers (and their data) of the widgets it shows.
std::shared_ptr<ui::components::WidgetControllerRegistry> dashboardWidgetControllers(AppServices& root) {
  // The registry is looked up before one is made, since a second registry would know none of the
  // controllers that open tiles already use.
  if (auto found = root.home.widgetControllers) return found;
  return setOnce(root.home.widgetControllers, std::make_shared<ui::components::WidgetControllerRegistry>());
}

// Ctrl+R on the home page: synchronise, then reload every widget. Ctrl+R acts on Home only, so
// on a controller already made.
class HomeDashboardRefresh : public navigation::DashboardRefreshTarget {
 public:
  // The slot is kept rather than a controller, because this object is registered before a
  // controller need exist.
  explicit HomeDashboardRefresh(std::shared_ptr<home::HomeControllerSlot> slot) : home_(std::move(slot)) {}
  bool isLoading() const override {
    // current() is used here rather than make(), so asking about loading does not itself start a
    // controller. Without one the answer is false.
    auto controller = home_->current();
    return controller && controller->dashboards().isLoading();
  }
  void refresh(std::function<void(std::optional<QString>)> done) override {
    auto controller = home_->current();
    if (!controller) {
      // With no controller there is nothing to refresh, and the caller is told so at once without
      // an error. `done` is called unchecked here and below, so it must not be empty.
      done(std::nullopt);
      return;
    }
    // The synchronisation may finish after the controller is gone, so its callback holds only a
    // weak pointer.
    std::weak_ptr<home::HomePageController> weak = controller;
    controller->refreshIntegrations([weak, done](std::optional<QString> error) {
      // The widgets reload only after a sync without an error, and before `done` runs. `done` gets
      // the result in either case, even when the controller has gone meanwhile.
      if (auto c = weak.lock(); c && !error) c->dataRefresh().reloadAll();
      done(error);
    });
  }

 private:
  std::shared_ptr<home::HomeControllerSlot> home_;
};

// What the widget editor of the dashboard dialogs works over.
struct DashboardDialogParts {
  // Copied into the editor closure, so the editor works with the services as they were when the
  // parts were gathered.
  home::DashboardWidgetServices services;
  // Shared with the home page's tiles, so the editor finds the controllers they use. It must not
  // be null, since the editor closure dereferences it.
  std::shared_ptr<ui::components::WidgetControllerRegistry> controllers;
};

DashboardDialogParts dashboardDialogPartsFrom(AppServices& root) {
  return {dashboardWidgetServicesFrom(root), dashboardWidgetControllers(root)};
}

// The dashboard dialogs and the widget editor of the dashboard feature; a new dashboard goes to
// the controller made by then.
void fillDashboardDialogs(home::HomePageDialogs& dialogs, const DashboardDialogParts& parts,
                          std::shared_ptr<home::HomeControllerSlot> slot) {
  // The slot is asked when the user confirms, not when the dialog opens. If there is still no
  // controller then, the new dashboard is dropped.
  dialogs.addDashboard = [slot](QWidget* context) {
    home::showAddDashboardDialog(context, [slot](const QString& name,
                                                 const std::optional<std::vector<ui::VadavuvWidgetSpecV2>>& widgets,
                                                 dashboard::DashboardLayoutType layout) {
      // A dashboard made without a widget list starts with an empty one.
      if (auto c = slot->current()) c->dashboards().add(name, widgets.value_or(home::Widgets{}), layout);
    });
  };
  dialogs.rename = [](QWidget* context, const QString& current, std::function<void(const QString&)> rename) {
    dashboard::DashboardRenameDialog::show(context, current, [rename](const QString& name) {
      if (rename) rename(name);
    });
  };
  dialogs.deleteDashboard = [](QWidget* context, std::function<void()> confirm) {
    dashboard::DashboardDeleteDialog::show(context, std::move(confirm));
  };
  dialogs.importDashboards = [](QWidget* context, std::function<void(const home::NamedWidgetLists&)> import) {
    home::ImportDashboardDialog::show(context, [import](const home::DashboardImport& imported) {
      if (import) import(imported);
    });
  };
  dialogs.exportDashboard = [](QWidget* context, const QString& name, const home::Widgets& widgets) {
    home::ExportDashboardDialog::show(context, name, widgets);
  };
  dialogs.exportWidget = [](QWidget* context, const ui::VadavuvWidgetSpecV2& spec) {
    home::ExportWidgetDialog::show(context, spec);
  };
  // The editor closure is used both for adding and for editing: no initial spec means a new
  // widget. Lane and section are optional and stay unset when the caller gives none.
  dialogs.addEditWidget = [services = parts.services, controllers = parts.controllers](QWidget* context, std::optional<ui::VadavuvWidgetSpecV2> initial,
                                std::optional<qint64> lane, std::optional<qint64> section,
                                std::function<void(const ui::VadavuvWidgetSpecV2&)> save) {
    // The editor takes int where the callers hold qint64. A lane of 2 becomes 2 and nullopt stays
    // nullopt; the cast does no range check, so the values have to fit an int.
    const auto toInt = [](std::optional<qint64> v) { return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt; };
    // showModal gives a spec back only when there is something to save. An empty result, as after
    // a cancel, leaves `save` uncalled.
    if (auto saved = home::AddEditWidgetDialog::showModal(context, services, *controllers, std::move(initial), toInt(lane), toInt(section));
        saved && save) {
      save(*saved);
    }
  };
}

}  // namespace

// The dashboard dialogs the palette and the phone shell open, over the controller made by then.
struct SharedDashboardDialogs {
  // The struct stands outside the unnamed namespaces because the root holds a pointer to it. Only
  // the entries that fillDashboardDialogs sets are filled here; others, such as dashboardFile and
  // showTags, are left to homePageDialogs.
  home::HomePageDialogs dialogs;
};

namespace {

std::shared_ptr<SharedDashboardDialogs> sharedDashboardDialogs(AppServices& root) {
  // The dialogs are built at the first call and then reused, so their widget services date from
  // that call. Services the editor needs must be in the root before it.
  if (auto found = root.home.dialogs) return found;
  auto shared = std::make_shared<SharedDashboardDialogs>();
  fillDashboardDialogs(shared->dialogs, dashboardDialogPartsFrom(root), registerHomeControllerSlot(root));
  // The assignment yields the root's own pointer, so the caller and the root share the same
  // object.
  return root.home.dialogs = std::move(shared);
}

// The dashboard commands of the palette: the operations of the home page's own menus, over the
// controller, made when the list is built.
void registerDashboardCommands(AppServices& root) {
  auto commands = root.screens.globalCommands;
  if (!commands) return;
  auto slot = registerHomeControllerSlot(root);
  auto shared = sharedDashboardDialogs(root);
  // An aliasing pointer: it points at the inner dialogs but shares ownership of the whole struct,
  // so the dialogs live as long as a command holds this.
  std::shared_ptr<const home::HomePageDialogs> dialogs(shared, &shared->dialogs);
  using ui::components::Command;
  using ui::components::GlobalCommandSlot;
  using ui::components::RequiredPage;
  // Commands made here belong to the home page unless the caller changes requiredPage afterwards,
  // as the theme command does.
  auto command = [](QString name, ui::LucideIcon icon, std::function<void()> action) {
    Command c;
    c.name = std::move(name);
    c.icon = icon;
    c.requiredPage = RequiredPage::home;
    c.action = std::move(action);
    return c;
  };
  // The contributor runs when a command list is built, so labels show the state at that moment,
  // while the actions look up the controller again when they are run. It uses make(), so building
  // the list can be what creates the controller.
  commands->addContributor(GlobalCommandSlot::dashboard, [slot, dialogs, command, host = registerDialogHost(root)](QWidget* context, bool) {
    auto controller = slot->make();
    if (!controller) return std::vector<Command>{};
    std::weak_ptr<home::HomePageController> weak = controller;
    // The widget that asked for the list may be destroyed before a command is run. The QPointer
    // then turns null and the dialog opens over the host's parent instead.
    QPointer<QWidget> at = context;
    auto where = [at, host] { return at ? at.data() : host->dialogParent(); };
    std::vector<Command> list;
    list.push_back(command(l10n::uiText(l10n::ShellText::createDashboardCommand), ui::LucideIcon::layoutDashboard,
                           [dialogs, where] { dialogs->addDashboard(where()); }));
    // One toggle with two labels: in edit mode the command reads as saving, otherwise as editing.
    // The label is fixed when the list is built; the action toggles whatever the mode is when it
    // runs.
    list.push_back(command(controller->dashboards().isEditMode.value() ? l10n::uiText(l10n::ShellText::saveDashboardCommand) : l10n::uiText(l10n::ShellText::editDashboardCommand),
                           ui::LucideIcon::layoutDashboard, [weak] {
                             if (auto c = weak.lock()) c->dashboards().toggleEditMode();
                           }));
    // The three empty options stand for a new widget with no lane or section chosen.
    list.push_back(command(l10n::uiText(l10n::ShellText::addWidgetCommand), ui::LucideIcon::plus, [dialogs, weak, where] {
      dialogs->addEditWidget(where(), std::nullopt, std::nullopt, std::nullopt, [weak](const ui::VadavuvWidgetSpecV2& spec) {
        if (auto c = weak.lock()) addAndKeepWidget(*c, spec);
      });
    }));
    // The dialog starts from the name selected when the command is run, not from the one selected
    // when the list was built.
    list.push_back(command(l10n::uiText(l10n::ShellText::renameDashboardCommand), ui::LucideIcon::pencil, [dialogs, weak, where] {
      auto c = weak.lock();
      if (!c) return;
      dialogs->rename(where(), c->selectedDashboardName(), [weak](const QString& name) {
        // The selected dashboard is read again: the palette may have switched it meanwhile.
        if (auto now = weak.lock()) now->dashboards().rename(now->selectedDashboardName(), name);
      });
    }));
    // The name is read inside the confirmation, so the dashboard removed is the one selected at
    // that moment.
    list.push_back(command(l10n::uiText(l10n::ShellText::deleteDashboardCommand), ui::LucideIcon::trash, [dialogs, weak, where] {
      dialogs->deleteDashboard(where(), [weak] {
        if (auto c = weak.lock()) c->dashboards().remove(c->selectedDashboardName());
      });
    }));
    list.push_back(command(l10n::uiText(l10n::ShellText::importDashboardCommand), ui::LucideIcon::fileInput, [dialogs, weak, where] {
      dialogs->importDashboards(where(), [weak](const home::NamedWidgetLists& imported) {
        if (auto c = weak.lock()) c->dashboards().addAll(imported);
      });
    }));
    // The name and the widgets are read together when the command is run, so they belong to the
    // same selected dashboard.
    list.push_back(command(l10n::uiText(l10n::ShellText::exportDashboardCommand), ui::LucideIcon::fileUp, [dialogs, weak, where] {
      if (auto c = weak.lock()) dialogs->exportDashboard(where(), c->selectedDashboardName(), c->currentDashboardWidgets());
    }));
    return list;
  });
  commands->addContributor(GlobalCommandSlot::openDashboard, [slot, command](QWidget*, bool) {
    std::vector<Command> list;
    auto controller = slot->make();
    if (!controller) return list;
    std::weak_ptr<home::HomePageController> weak = controller;
    // One command for each dashboard name. With "Base" and "Race" the list holds two commands of
    // the same title, told apart by their secondary text. Each action captures its own copy of the
    // name, since the loop's reference does not outlive the loop.
    for (const QString& name : controller->dashboards().names.value()) {
      Command open = command(l10n::uiText(l10n::ShellText::openDashboardCommand), ui::LucideIcon::layoutDashboard, [weak, name] {
        if (auto c = weak.lock()) c->dashboards().switchTo(name);
      });
      open.secondaryText = name;
      list.push_back(std::move(open));
    }
    return list;
  });
  commands->addContributor(GlobalCommandSlot::phoneOnly, [slot, command](QWidget*, bool) {
    std::vector<Command> list;
    auto controller = slot->make();
    // Without a controller the whole list stays empty, the theme command included.
    if (!controller) return list;
    std::weak_ptr<home::HomePageController> weak = controller;
    list.push_back(command(l10n::uiText(l10n::ShellText::refreshDashboardCommand), ui::LucideIcon::refreshCw, [weak] {
      if (auto c = weak.lock()) c->dashboards().load();
    }));
    // The desktop's top bar has the theme button; a phone has none but this.
    const bool dark = ui::ThemeController::instance().isDarkMode();
    // The label names the theme the command leads to: while the dark theme is on it offers the
    // light one with a sun, otherwise the dark one with a moon.
    Command theme = command(l10n::uiText(dark ? l10n::ShellText::lightThemeCommand : l10n::ShellText::darkThemeCommand),
                            dark ? ui::LucideIcon::sun : ui::LucideIcon::moon,
                            [] { ui::ThemeController::instance().toggleDarkMode(); });
    // Switching the theme does not depend on the home page, so the default set by the helper is
    // replaced.
    theme.requiredPage = RequiredPage::any;
    list.push_back(std::move(theme));
    return list;
  });
}

// The preference that brings the last dashboard shown back at the next start.
QString lastDashboardKey() { return namespacedStorageName(QStringLiteral("home_last_dashboard")); }

}  // namespace

// May be called again, as buildHomePage does: each step checks whether its part is already there,
// so a repeated call neither replaces the maker nor adds the commands twice.
void registerHomePageServices(AppServices& root) {
  auto slot = registerHomeControllerSlot(root);
  dashboardWidgetControllers(root);
  registerWidgetClock(root);
  if (!root.home.refresh) root.home.refresh = std::make_shared<HomeDashboardRefresh>(slot);
  if (!slot->canMake()) {
    // The maker holds a plain pointer to the root and reads it when it runs, so the root must
    // outlive every use of the slot's maker.
    AppServices* reg = &root;
    // Made at the first need and kept by the root; the slot hands it on.
    std::weak_ptr<home::HomeControllerSlot> weakSlot = slot;
    // The slot stores this function, so the function holds the slot weakly; a shared pointer would
    // make the slot keep itself alive.
    slot->setMaker([reg, weakSlot]() -> std::shared_ptr<home::HomePageController> {
      // A controller already in the root is handed out as it is, without being initialised a
      // second time.
      if (reg->home.controller) return reg->home.controller;
      home::HomePageServices services;
      // These handles are copied when the controller is made. The repository and the use cases
      // have to be in the root by then, since a later change there does not reach the controller.
      services.repository = reg->dashboardRepository;
      services.syncDashboards = reg->dashboards.sync;
      services.saveDashboard = reg->dashboards.save;
      services.updateDashboard = reg->dashboards.update;
      services.deleteDashboard = reg->dashboards.remove;
      // Looks a widget's controller up in the registry the tiles share.
      services.widgetController = [controllers = dashboardWidgetControllers(*reg)](const QString& id) {
        return controllers->find(id);
      };
      services.hoverBus = reg->screens.chartHoverBus;
      services.windowWidth = [dialogs = registerDialogHost(*reg)]() -> std::optional<double> {
        QWidget* context = dialogs->dialogParent();
        // With no dialog parent or no window the width is unknown, and nullopt says so instead of
        // a made-up number.
        if (!context || !context->window()) return std::nullopt;
        return double(context->window()->width());
      };
      auto uuid = reg->identifiers;
      // The root's id source is used when there is one, otherwise a fresh generator is made. The
      // same fallback appears wherever this code needs ids.
      if (!uuid) uuid = std::make_shared<Uuid>();
      services.newId = [uuid] { return uuid->v4(); };
      services.loadOffUiThread = true;
      services.syncIntegrations = [dispatcher = reg->integrations.dispatcher](std::function<void(std::optional<QString>)> done) {
        // Without a dispatcher there is nothing to synchronise. That counts as finished without an
        // error, so a Ctrl+R still goes on to reload the widgets.
        if (!dispatcher) {
          if (done) done(std::nullopt);
          return;
        }
        dispatcher->syncConnectedIntegrations(std::move(done));
      };
      if (auto database = reg->database) {
        // An import or a sync shows on the tiles without a refresh.
        services.watchData = [database](QObject* context, std::function<void()> onChange) {
          // The watch is tied to the `context` object given by the caller and covers only the
          // charted tables.
          database->watch(chartedTables(), context, std::move(onChange));
        };
      }
      services.lastDashboard = []() -> std::optional<QString> {
        // The store is fetched on each call and may be null. In that case no last dashboard is
        // reported, and the matching setter below remembers nothing.
        auto store = platform::preferencesStore();
        return store ? store->getString(lastDashboardKey()) : std::nullopt;
      };
      services.rememberDashboard = [](const QString& name) {
        if (auto store = platform::preferencesStore()) store->setString(lastDashboardKey(), name);
      };
      auto controller = std::make_shared<home::HomePageController>(std::move(services));
      if (std::shared_ptr<navigation::SignInState> signIn = reg->backend.signIn) {
        std::weak_ptr<home::HomePageController> weak = controller;
        // The present sign-in state is passed on before the signal is connected, so the controller
        // has a starting value to compare later changes with.
        controller->signInReload().signInChanged(signIn->signedInUser().has_value());
        // The controller is the context object of the connection, so Qt drops the connection when
        // the controller is destroyed.
        QObject::connect(signIn.get(), &navigation::SignInState::changed, controller.get(), [weak, signIn] {
          if (auto c = weak.lock()) c->signInReload().signInChanged(signIn->signedInUser().has_value());
        });
      }
      // The controller is stored in the root and the slot before onInit() runs. Code that asks for
      // it during the loading then gets this one; with the order reversed, the check at the top of
      // the maker would find nothing and a second controller would be built.
      reg->home.controller = controller;
      if (auto s = weakSlot.lock()) s->fill(controller);
      // Its dashboards load now, with the slot already handing it out.
      controller->onInit();
      return controller;
    });
  }
  if (!root.home.commandsAdded) {
    // The flag is set before the commands are added and is not taken back. The command service
    // therefore has to be in the root at the first registration: without it
    // registerDashboardCommands returns early, and later calls skip this block.
    root.home.commandsAdded = true;
    registerDashboardCommands(root);
    registerWellnessCommands(root);
  }
}

namespace {

// The dialogs of the home page and of its commands in the top bar.
home::HomePageDialogs homePageDialogs(AppServices& root) {
  home::HomePageDialogs dialogs;
  // Only the native repository keeps dashboards as files. For another kind the cast gives null,
  // and the dialogs are told that there is no file.
  dialogs.dashboardFile = [store = std::dynamic_pointer_cast<dashboard::NativeDashboardRepository>(
                               root.dashboardRepository)](const QString& id) -> std::optional<QString> {
    // An empty base directory likewise means there is no file to point to.
    if (!store || store->baseDirectory().isEmpty()) return std::nullopt;
    return store->dashboardFilePath(id);
  };
  dialogs.processRunner = std::make_shared<platform::QtProcessRunner>();
  // The shell's menu actions, made before its pages.
  dialogs.importTrainingFile = [coordinator = root.shell.menuActions] {
    if (coordinator) coordinator->importTrainingFile();
  };
  auto uuid = root.identifiers;
  if (!uuid) uuid = std::make_shared<Uuid>();
  home::fillPlainWidgetDialog(dialogs, [uuid] { return uuid->v4(); });
  // The dialog reads the database the root keeps for the run.
  dialogs.showTags = [database = root.database, services = tagDialogServices(root)](
                         QWidget* context) { tags::TagListDialog::showDialog(context, services); };
  // Fills the entries shared with the palette and the phone shell. These closures are built anew
  // for each call, but they work over the same slot and the same controller registry.
  fillDashboardDialogs(dialogs, dashboardDialogPartsFrom(root), registerHomeControllerSlot(root));
  return dialogs;
}

}  // namespace

QWidget* buildHomeTopActions(AppServices& root) {
  auto controller = registerHomeControllerSlot(root)->make();
  // The caller must be ready for a null result, which means there is no home controller to act on.
  if (!controller) return nullptr;
  home::HomePageDialogs dialogs = homePageDialogs(root);
  std::weak_ptr<home::HomePageController> weak = controller;
  // Copied before `dialogs` is moved into the widget on the next line; after the move the entry
  // could no longer be relied on.
  auto addEdit = dialogs.addEditWidget;
  auto* actions = new home::HomePageTopActions(controller, std::move(dialogs), [weak, addEdit, host = registerDialogHost(root)] {
    auto c = weak.lock();
    if (!c || !addEdit) return;
    // The dialog gets no lane or section, and the placing is left to placeAndAddNewWidget. The
    // controller is locked again on saving, because it may have gone while the dialog was open.
    addEdit(host->dialogParent(), std::nullopt, std::nullopt, std::nullopt,
            [weak](const ui::VadavuvWidgetSpecV2& spec) {
              if (auto locked = weak.lock()) locked->widgetEdits().placeAndAddNewWidget(spec, std::nullopt, std::nullopt, false);
            });
  });
  return actions;
}

QWidget* buildHomePage(AppServices& root) {
  // This comes first because it gives the slot its maker, which the make() below depends on.
  registerHomePageServices(root);
  home::HomePageEnvironment env;
  env.controller = registerHomeControllerSlot(root)->make();
  env.dialogs = homePageDialogs(root);
  // The shell's top bar carries the dashboard commands.
  env.topActionsInShell = true;
  {
    // The probe is made anew on each call, so the answer follows the database as it fills. It errs
    // towards true: if the evaluation returns no entry for the metric, the default passed to
    // value() also counts as available.
    env.hasSleepData = [database = root.database] {
      // No database: nothing to say about sleep.
      if (!database) return true;
      core::DatabaseAvailabilityProbe probe(*database, nullptr);
      const QString name = QStringLiteral("sleep.duration");
      return core::evaluateMetricAvailability({name}, probe).value(name, true);
    };
  }
  // The widget composer and "copy with changes" ask the backend's assistant.
  auto uuid = root.identifiers;
  if (!uuid) uuid = std::make_shared<Uuid>();
  // Without the assistant service the page gets no widget assistant and env.assistant keeps its
  // default.
  if (auto mcp = root.assistant.service) {
    env.assistant = std::make_shared<home::BackendWidgetAssistant>(
        mcp->backendPointer(), [uuid] { return uuid->v4(); },
        [signIn = std::shared_ptr<navigation::SignInState>(root.backend.signIn)] { return !signIn || signIn->signedInUser().has_value(); });
  }
  {
    home::AiSidePanelServices side;
    side.chats = root.assistant.chats;
    auto tools = root.assistant.tools;
    // The tool is looked up on each call, so one registered after the page was built is found too.
    // No registry gives nullopt.
    side.registryWidgetTool = [tools]() -> std::optional<assistant::AgentTool> {
      return tools ? tools->getTool(QString::fromLatin1(home::kDashboardWidgetToolName)) : std::nullopt;
    };
    // Shows the proposed widget to the user and returns the decision together with the feedback.
    // `exists` is passed through to the dialog unchanged.
    side.confirm = [services = dashboardWidgetServicesFrom(root),
                    controllers = dashboardWidgetControllers(root)](QWidget* context, bool exists,
                         const ui::VadavuvWidgetSpecV2& spec) -> std::optional<home::WidgetConfirmation> {
      const auto answer = home::WidgetCreationConfirmationDialog::show(context, services, *controllers, exists, spec);
      return home::WidgetConfirmation{answer.confirmed, answer.feedback};
    };
    // Goes through the widgets of every dashboard the repository returns and stops at the first
    // matching id. It asks the repository, not the controller, and loads the dashboards on each
    // call, so it is not meant for frequent use. No repository means no match.
    side.widgetExists = [repository = root.dashboardRepository](const QString& widgetId) {
      if (!repository) return false;
      for (const auto& dashboard : repository->loadDashboards()) {
        for (const auto& widget : dashboard.widgets) {
          if (widget.id == widgetId) return true;
        }
      }
      return false;
    };
    // The side panel depends on the chats: without them the services gathered above are discarded
    // and the page has no panel.
    if (side.chats) env.sidePanel = std::move(side);
  }
  auto bus = root.screens.chartHoverBus;
  // Builds the content of one tile. The services and the registry are captured once for the page,
  // so the tiles share them, while the new widget belongs to the parent passed in.
  env.tileContent = [services = dashboardWidgetServicesFrom(root), controllers = dashboardWidgetControllers(root)](
                        const ui::VadavuvWidgetSpecV2& spec, bool fullScreen, QWidget* parent) -> QWidget* {
    return new home::VadavuvWidgetWidget(services, *controllers, spec, fullScreen, std::nullopt, parent);
  };
  return new home::HomePage(std::move(env));
}

namespace {

// The home page controller as the phone shell needs it: made at the first ask, and followed for
// edit-mode and dashboard changes from when it is made.
class SlotHomeShellActions : public navigation::HomeShellActions {
 public:
  SlotHomeShellActions(std::shared_ptr<home::HomeControllerSlot> home, std::shared_ptr<const home::HomePageDialogs> dialogs)
      : home_(std::move(home)), dialogs_(std::move(dialogs)) {
    // The object starts following once the slot has a controller, without forcing one to be made
    // here. Until then changed() is not emitted from this class.
    home_->whenReady(this, [this](const std::shared_ptr<home::HomePageController>& c) { follow(*c); });
  }
  // Despite being a query, this goes through make() and can create the controller, as can every
  // other method here that calls controller().
  bool available() const override { return controller() != nullptr; }
  void addDashboard(QWidget* context) override {
    // The dialog is opened only when there is a controller, since its result would otherwise have
    // nowhere to go.
    if (controller() && dialogs_->addDashboard) dialogs_->addDashboard(context);
  }
  void addWidget(QWidget* context) override {
    auto c = controller();
    if (!c || !dialogs_->addEditWidget) return;
    std::weak_ptr<home::HomePageController> weak = c;
    dialogs_->addEditWidget(context, std::nullopt, std::nullopt, std::nullopt, [weak](const ui::VadavuvWidgetSpecV2& spec) {
      // Outside edit mode the widget is stored at once, as with the palette's command.
      if (auto locked = weak.lock()) addAndKeepWidget(*locked, spec);
    });
  }
  bool isEditMode() const override {
    auto c = controller();
    return c && c->dashboards().isEditMode();
  }
  void toggleEditMode() override {
    if (auto c = controller()) c->dashboards().toggleEditMode();
  }
  QStringList dashboardNames() const override {
    QStringList out;
    if (auto c = controller()) {
      for (const auto& name : c->dashboards().names.value()) out << name;
    }
    return out;
  }
  QString selectedDashboardName() const override {
    auto c = controller();
    // No selection and no controller both give an empty string.
    return c && c->selectedDashboard.value() ? c->selectedDashboard.value()->name : QString();
  }
  void switchToDashboard(const QString& name) override {
    if (auto c = controller()) c->dashboards().switchTo(name);
  }
  void renameDashboard(QWidget* context, const QString& name) override {
    auto c = controller();
    if (!c || !dialogs_->rename) return;
    std::weak_ptr<home::HomePageController> weak = c;
    // The name given by the caller is captured, so the rename hits that dashboard even if another
    // one is selected while the dialog is open. The palette's command reads the selection instead.
    dialogs_->rename(context, name, [weak, name](const QString& newName) {
      if (auto locked = weak.lock()) locked->dashboards().rename(name, newName);
    });
  }
  void deleteDashboard(QWidget* context, const QString& name) override {
    auto c = controller();
    if (!c || !dialogs_->deleteDashboard) return;
    std::weak_ptr<home::HomePageController> weak = c;
    // As with renaming, the confirmation removes the dashboard named by the caller, whichever is
    // selected by then.
    dialogs_->deleteDashboard(context, [weak, name] {
      if (auto locked = weak.lock()) locked->dashboards().remove(name);
    });
  }

 private:
  std::shared_ptr<home::HomePageController> controller() const { return home_->make(); }
  void follow(home::HomePageController& c) {
    // The listeners below may outlive this object, so they check a QPointer before emitting
    // instead of using `this` directly.
    QPointer<SlotHomeShellActions> self(this);
    auto emit = [self] {
      if (self) Q_EMIT self->changed();
    };
    // Old subscriptions go first, so following another controller does not leave the former one
    // emitting as well.
    subscriptions_.clear();
    // Edit mode, names and selection all end in the same changed() signal without arguments. A
    // listener has to read the state again, and one operation that touches two of them can emit
    // twice.
    subscriptions_.push_back(c.dashboards().isEditMode.listen([emit](const bool&) { emit(); }));
    subscriptions_.push_back(c.dashboards().names.listen([emit](const std::vector<QString>&) { emit(); }));
    subscriptions_.push_back(c.selectedDashboard.listen([emit](const std::optional<dashboard::Dashboard>&) { emit(); }));
  }

  std::shared_ptr<home::HomeControllerSlot> home_;
  // Shared with the palette's commands, and const because the entries are only called here, not
  // replaced.
  std::shared_ptr<const home::HomePageDialogs> dialogs_;
  // Kept as a member so that the subscriptions last as long as this object or until the next
  // follow().
  std::vector<ui::components::Subscription> subscriptions_;
};

}  // namespace

// Each call makes a new actions object, but all of them work over the same slot and the same
// shared dialogs. The second argument is an aliasing pointer that keeps the whole shared struct
// alive.
std::shared_ptr<navigation::HomeShellActions> makeHomeShellActions(AppServices& root) {
  auto shared = sharedDashboardDialogs(root);
  return std::make_shared<SlotHomeShellActions>(registerHomeControllerSlot(root),
                                                std::shared_ptr<const home::HomePageDialogs>(shared, &shared->dialogs));
}

}  // namespace vadavuv::app
