/*
 * Forwards menu items and hot keys to the importers, the command palette or the navigation
 * controller. Imports are posted to the event loop, while the other operations run within the
 * call. The controller and the palette are set after construction, and until then the operations
 * that need them do nothing.
 */
#include "navigation/menu_bar/global_menu_action_coordinator.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "l10n/app_localizations.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_table.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::navigation {

GlobalMenuActionCoordinator::GlobalMenuActionCoordinator(Importer importer, ContextProvider context, QObject* parent)
    : QObject(parent), importer_(std::move(importer)), context_(std::move(context)) {}

void GlobalMenuActionCoordinator::importTrainingFile() {
  if (!importer_) return;
  // The picker is modal; the menu item returns first.
  QTimer::singleShot(0, this, [importer = importer_] { importer(); });
}

void GlobalMenuActionCoordinator::importAccountExport() {
  if (!accountExportImporter_) return;
  // The importer is copied into the task, so replacing it before the next turn doesn't affect an
  // import already asked for. The task is dropped if the coordinator is destroyed first.
  QTimer::singleShot(0, this, [importer = accountExportImporter_] { importer(); });
}

void GlobalMenuActionCoordinator::openSettings() {
  // Locking keeps the controller alive for the whole call.
  if (auto controller = navigation_.lock()) controller->handleScreenChanged(kGeneralSettingsPage);
}

void GlobalMenuActionCoordinator::openCommandPalette() {
  // Asked for on each use, so the dialog opens over the widget that is current then.
  QPointer<QWidget> context = context_ ? context_() : nullptr;
  if (!context) return;
  if (palette_) palette_->showCommandDialog(context);
}

void GlobalMenuActionCoordinator::refreshDashboard() {
  if (auto controller = navigation_.lock()) controller->runDashboardRefreshAction();
}

void GlobalMenuActionCoordinator::openHelpPlaceholder() {
  QPointer<QWidget> context = context_ ? context_() : nullptr;
  if (!context) return;
  ui::showVadavuvInfoSnackbar(context, l10n::uiText(l10n::ShellText::menuVadavuvHelp), l10n::uiText(l10n::NoticeText::noticeHelpComingSoon));
}

}  // namespace vadavuv::navigation

#include "moc_global_menu_action_coordinator.cpp"
