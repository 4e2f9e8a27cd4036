/*
 * Adds the palette commands that refresh an integration, either over the last 28 days or over a
 * range the user picks. Each command ends in performSync, which announces the start, asks the
 * dispatcher to sync and reports the result when its callback runs. By then the widget that asked
 * may be gone, so widgets are held through QPointer and results go to whatever parent the dialog
 * host names. The dispatcher and the progress controller are held weakly and looked up at each
 * use, so the commands may outlive them.
 */
#include "vadavuv_app/integration_refresh_commands.h"

#include "l10n/texts/shell_texts.h"
#include <QPointer>
#include <QWidget>

#include "common_components/snackbar/app_snackbar.h"
#include "integrations/base_sync.h"
#include "integrations/screens/manual_sync_range_dialog.h"
#include "integrations/sync_loading_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/planning_texts.h"
#include "navigation/commands/global_command_service.h"
#include "navigation/dialog_host.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::app {
namespace {

using ui::components::Command;
using ui::components::GlobalCommandSlot;
using ui::components::RequiredPage;
using ui::components::SnackbarType;

// 28 × 24 × 3600 = 2,419,200 seconds of elapsed time, not calendar days: across a daylight-saving
// change the local start hour differs from the end hour by the size of that change.
constexpr qint64 kQuickRangeSeconds = 28LL * 24 * 3600;

// Copied into each command and each sync callback, so it must stay cheap to copy. The weak
// pointers keep those copies from prolonging the services' lives; `dialogs` is shared because the
// callbacks use it without a check.
struct RefreshServices {
  std::weak_ptr<integrations::SyncDispatcher> dispatcher;
  std::weak_ptr<integrations::SyncLoadingController> status;
  // Where results go once the palette or the range dialog that asked is gone.
  std::shared_ptr<navigation::DialogHost> dialogs;
  std::function<QDateTime()> now;
  QDateTime current() const { return now ? now() : QDateTime::currentDateTime(); }
};

// "Successfully synced Polar data", or what the run completed ("3 training sessions synced, ...").
QString successMessage(const RefreshServices& services, const QString& name, const QString& display) {
  // Only completed entries count. Two of them with the texts "A" and "B" give "A, B"; none, no
  // entry under `name`, or a controller already gone gives the general sentence with the display
  // name. `name` is the registry name, the key of the progress map.
  QStringList done;
  if (auto status = services.status.lock()) {
    const auto progress = status->getAllSyncProgress();
    if (auto it = progress.find(name); it != progress.end()) {
      for (const auto& entry : it->second) {
        if (entry.status == ui::components::SyncDataTypeStatus::completed) done << entry.getDisplayText();
      }
    }
  }
  return done.isEmpty() ? l10n::uiText(l10n::IntegrationText::refreshSyncedData).arg(display)
                        : done.join(QStringLiteral(", "));
}

// The result goes to the window in front: the palette or the range dialog is gone by then.
void showResult(const RefreshServices& services, const QString& title, const QString& message, SnackbarType type) {
  // Asked for at the moment of showing, not when the sync began. Without a parent the message is
  // dropped.
  if (QWidget* context = services.dialogs->dialogParent()) {
    ui::components::showVadavuvSnackbar(context, title, message, type);
  }
}

// The starting message appears before the dispatcher is checked, so a missing dispatcher shows it
// and then the failure. The registry name looks up progress, while `display` is used only in
// texts.
void performSync(const RefreshServices& services, QWidget* context, const integrations::AvailableIntegration& integration,
                 const QString& display, const DateTimeRange& range, const QString& starting) {
  ui::components::showVadavuvSnackbar(context, l10n::uiText(l10n::IntegrationText::refreshSyncingTitle).arg(display), starting,
                                      SnackbarType::info);
  auto dispatcher = services.dispatcher.lock();
  if (!dispatcher) {
    showResult(services, l10n::uiText(l10n::IntegrationText::refreshSyncFailedTitle),
               l10n::uiText(l10n::IntegrationText::refreshFailedToSync).arg(display, QStringLiteral("Synchronisation is not available")),
               SnackbarType::error);
    return;
  }
  // The run under way tells its own end; this one would end at once without syncing anything.
  if (dispatcher->isRunning(integration)) return;
  // The callback takes a weak pointer, because a strong one would keep the dispatcher alive for as
  // long as the callback is stored, even by the dispatcher itself.
  std::weak_ptr<integrations::SyncDispatcher> weak = dispatcher;
  dispatcher->sync(integration, range, [services, weak, integration, display](std::exception_ptr error) {
    // A null exception pointer means the run ended without an error; the checks for failed saves
    // and notices come only after that.
    if (error) {
      showResult(services, l10n::uiText(l10n::IntegrationText::refreshSyncFailedTitle),
                 l10n::uiText(l10n::IntegrationText::refreshFailedToSync).arg(display, integrations::syncErrorText(error)),
                 SnackbarType::error);
      return;
    }
    // Failed saves and left-out data have had their warning; "complete" would contradict it.
    if (auto d = weak.lock();
        d && (d->failedSavesOfLastRun(integration) > 0 || !d->noticesOfLastRun(integration).isEmpty()))
      return;
    showResult(services, l10n::uiText(l10n::IntegrationText::refreshSyncCompleteTitle), successMessage(services, integration.name(), display),
               SnackbarType::success);
  });
}

void refreshQuickly(const RefreshServices& services, QWidget* context, const integrations::AvailableIntegration& integration,
                    const QString& display) {
  // One reading of the clock serves both ends, so the range is exactly kQuickRangeSeconds long.
  // Two readings could differ.
  const QDateTime now = services.current();
  const QString starting = display.toLower() == QStringLiteral("garmin")
                               ? l10n::uiText(l10n::IntegrationText::refreshStartingAllData)
                               : l10n::uiText(l10n::IntegrationText::refreshStartingPast28Days);
  performSync(services, context, integration, display, DateTimeRange{now.addSecs(-kQuickRangeSeconds), now}, starting);
}

void refreshOverRange(const RefreshServices& services, QWidget* context, const integrations::AvailableIntegration& integration,
                      const QString& display) {
  const QDateTime now = services.current();
  const integrations::ManualSyncRangeDialogTexts texts{l10n::uiText(l10n::PlanningText::manualSyncRangeOf).arg(display),
                                                      l10n::uiText(l10n::PlanningText::manualSyncSelectRangeOf).arg(display)};
  // The dialog runs before this function goes on, and the asking widget may be destroyed in the
  // meantime. After it, `context` must not be used directly, only through the guard.
  QPointer<QWidget> guard(context);
  // The dialog opens with the last 28 days chosen. The size test is skipped for a null context,
  // which the command passes when neither the palette's widget nor a dialog parent exists.
  const auto range = integrations::runManualSyncRangeDialog(context, texts, DateTimeRange{now.addSecs(-kQuickRangeSeconds), now},
                                                            context && ui::app_layout::isMobileSize(context),
                                                            services.now);
  // No range means the dialog ended without a choice: nothing is synced and no message appears.
  if (!range) return;
  performSync(services, guard ? guard.data() : services.dialogs->dialogParent(), integration, display, *range,
              l10n::uiText(l10n::IntegrationText::refreshStartingRange));
}

// `integration` is the key for the registry lookup and `display` the word put into texts, so a
// change to one does not call for a change to the other. `range` selects the command's name, icon
// and action together.
struct RefreshCommand {
  const char* name;
  const char* integration;  // its registry name
  const char* display;
  bool range;
};

// The palette's order; there is no Garmin range refresh.
const RefreshCommand kRefreshCommands[] = {
    {"Refresh Polar integration", "polar", "Polar", false},
    {"Refresh Oura integration", "oura", "Oura", false},
    {"Refresh Garmin integration", "garmin", "Garmin", false},
    {"Refresh Polar for time range", "polar", "Polar", true},
    {"Refresh Oura for time range", "oura", "Oura", true},
    {"Refresh Intervals integration", "intervals", "Intervals", false},
    {"Refresh Intervals for time range", "intervals", "Intervals", true},
};

}  // namespace

// The contributor builds its list anew on each call, so names follow the language at that moment.
// `now` may be empty, in which case current() uses the system clock.
void addIntegrationRefreshCommands(ui::components::GlobalCommandService& commands,
                                   std::weak_ptr<integrations::SyncDispatcher> dispatcher,
                                   std::weak_ptr<integrations::SyncLoadingController> status,
                                   std::shared_ptr<navigation::DialogHost> dialogs, std::function<QDateTime()> now) {
  RefreshServices services{std::move(dispatcher), std::move(status), std::move(dialogs), std::move(now)};
  commands.addContributor(GlobalCommandSlot::integrationRefresh, [services](QWidget* context, bool) {
    std::vector<Command> list;
    for (const RefreshCommand& entry : kRefreshCommands) {
      Command command;
      // The list's English names, in the language shown.
      command.name = l10n::uiText(entry.range ? l10n::ShellText::refreshIntegrationForRange : l10n::ShellText::refreshIntegration)
                         .arg(QString::fromUtf8(entry.display));
      command.icon = entry.range ? ui::LucideIcon::calendarDays : ui::LucideIcon::refreshCw;
      command.requiredPage = RequiredPage::any;
      const auto integration = integrations::integrationByName(QString::fromUtf8(entry.integration));
      // An integration the registry does not know gets no command; the others keep their order.
      if (!integration) continue;
      const QString display = QString::fromUtf8(entry.display);
      QPointer<QWidget> guard(context);
      // Everything the action needs is captured by value, since it runs after this loop and the
      // contributor call have ended.
      command.action = [services, guard, integration = *integration, display, range = entry.range] {
        // Resolved when the command runs: the widget that asked if it still exists, else the
        // dialog host's current parent.
        QWidget* at = guard ? guard.data() : services.dialogs->dialogParent();
        if (range) {
          refreshOverRange(services, at, integration, display);
        } else {
          refreshQuickly(services, at, integration, display);
        }
      };
      list.push_back(std::move(command));
    }
    return list;
  });
}

}  // namespace vadavuv::app
