#include "navigation/menu_bar/global_menu_action_coordinator.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "navigation/main_navigation_controller.h"
#include "navigation/page_table.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::navigation {

GlobalMenuActionCoordinator::GlobalMenuActionCoordinator(ServiceRegistry& registry, Importer importer,
                                                         ContextProvider context, QObject* parent)
    : QObject(parent), registry_(registry), importer_(std::move(importer)), context_(std::move(context)) {}

std::shared_ptr<GlobalMenuActionCoordinator> GlobalMenuActionCoordinator::to() {
  return ServiceRegistry::instance().tryFind<GlobalMenuActionCoordinator>();
}

void GlobalMenuActionCoordinator::importTrainingFile() {
  if (!importer_) return;
  // The picker is modal; the menu item returns first.
  QTimer::singleShot(0, this, [importer = importer_] { importer(); });
}

void GlobalMenuActionCoordinator::importAccountExport() {
  if (!accountExportImporter_) return;
  QTimer::singleShot(0, this, [importer = accountExportImporter_] { importer(); });
}

void GlobalMenuActionCoordinator::openSettings() {
  if (auto controller = registry_.tryFind<MainNavigationController>()) controller->handleScreenChanged(kGeneralSettingsPage);
}

void GlobalMenuActionCoordinator::openCommandPalette() {
  QPointer<QWidget> context = context_ ? context_() : nullptr;
  if (!context) return;
  if (auto palette = registry_.tryFind<CommandPaletteLauncher>()) palette->showCommandDialog(context);
}

void GlobalMenuActionCoordinator::refreshDashboard() {
  if (auto controller = registry_.tryFind<MainNavigationController>()) controller->runDashboardRefreshAction();
}

void GlobalMenuActionCoordinator::openHelpPlaceholder() {
  QPointer<QWidget> context = context_ ? context_() : nullptr;
  if (!context) return;
  ui::showVadavuvInfoSnackbar(context, QStringLiteral("Vadavuv Help"),
                              QStringLiteral("Help menu integration is coming soon. Use Command Palette for now."));
}

}  // namespace vadavuv::navigation
