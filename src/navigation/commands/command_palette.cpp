/*
 * Gathers the commands for the palette and opens it, one at a time for the whole process.
 * showCommandDialog takes the global commands, drops the refresh commands of integrations that are
 * not active, adds the caller's commands and the general refresh command, and merges the lists
 * without duplicates. A shared flag is set before this work starts and cleared on each way out
 * that leaves no palette open, as well as when the dialog finishes or is destroyed.
 */
#include "navigation/commands/command_palette.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <set>

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/global_command_service.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::ui::components {

namespace {

// A plain flag without a lock, so it must be used from the GUI thread, where the dialog lives.
bool& paletteOpen() {
  static bool open = false;
  return open;
}

// The refresh commands of each integration, matched by exact name in the language shown (the
// commands are named in it): the quick one, and the one over a range where there is one.
struct IntegrationRefreshNames {
  const char* integration;
  const char* display;
  bool hasRange;
};

// The first text is the key the integrations are asked by, the second the name put into the
// command's title.
const std::vector<IntegrationRefreshNames>& refreshNames() {
  static const std::vector<IntegrationRefreshNames> names = {
      {"polar", "Polar", true}, {"oura", "Oura", true}, {"garmin", "Garmin", false}, {"intervals", "Intervals", true}};
  return names;
}

}  // namespace

std::vector<Command> filterCommandsForInactiveIntegrations(std::vector<Command> commands,
                                                           IntegrationCommands* integrations) {
  std::set<QString> dropped;
  for (const auto& entry : refreshNames()) {
    // Without the integrations nothing is connected.
    const bool active = integrations && integrations->isIntegrationActive(QString::fromLatin1(entry.integration));
    if (active) continue;
    const QString display = QString::fromLatin1(entry.display);
    // The names are built from the same texts the commands show, then compared whole. With Garmin
    // inactive one name is dropped, with Polar inactive two; without integrations all seven are.
    dropped.insert(l10n::uiText(l10n::ShellText::refreshIntegration).arg(display));
    if (entry.hasRange) dropped.insert(l10n::uiText(l10n::ShellText::refreshIntegrationForRange).arg(display));
  }
  std::vector<Command> kept;
  for (auto& command : commands) {
    if (!dropped.count(command.name)) kept.push_back(std::move(command));
  }
  return kept;
}

std::vector<Command> mergeCommands(const std::vector<std::vector<Command>>& lists) {
  std::set<QString> keys;
  std::vector<Command> merged;
  for (const auto& list : lists) {
    for (const auto& command : list) {
      // The first command with a key stays and later ones are passed over, so the order of the
      // lists decides which of two equal commands wins.
      if (keys.insert(command.deduplicationKey()).second) merged.push_back(command);
    }
  }
  return merged;
}

Command makeRefreshIntegrationsCommand(std::shared_ptr<IntegrationCommands> integrations,
                                       std::function<QDateTime()> now) {
  Command command;
  command.name = l10n::uiText(l10n::ShellText::refreshIntegrations);
  command.secondaryText = l10n::uiText(l10n::ShellText::pastMonth);
  command.icon = LucideIcon::refreshCw;
  command.requiredPage = RequiredPage::integrations;
  command.action = [integrations, now] {
    if (!integrations) return;
    const QDateTime current = now ? now() : QDateTime::currentDateTime();
    // Midnight is taken in UTC for a UTC time and in local time otherwise, so a clock passed in as
    // UTC gives the same range on any machine.
    const QDateTime midnight = current.timeSpec() == Qt::UTC ? current.date().startOfDay(Qt::UTC)
                                                             : current.date().startOfDay();
    // The range ends at the start of today, not now: run on 29 March at 14:00 UTC, it goes from 1
    // March 00:00 to 29 March 00:00.
    const QDateTime start = midnight.addSecs(-28 * 24 * 3600);
    static const std::set<QString> known = {QStringLiteral("polar"), QStringLiteral("oura"), QStringLiteral("garmin"),
                                            QStringLiteral("intervals"), QStringLiteral("vadavuv")};
    for (const QString& name : integrations->activeIntegrations()) {
      // Active integrations outside the known names are passed over, not synced.
      if (known.count(name)) integrations->startSync(name, start, midnight);
    }
  };
  return command;
}

bool isCommandPaletteOpen() { return paletteOpen(); }

CommandDialog* showCommandDialog(QWidget* context, std::optional<std::vector<Command>> commands,
                                 const CommandPaletteServices& services) {
  // A second request while the palette is open gets null and leaves the open one as it is.
  if (paletteOpen()) return nullptr;
  paletteOpen() = true;
  QPointer<QWidget> guard(context);
  try {
    std::vector<Command> global;
    if (services.globalCommands) global = services.globalCommands->getGlobalCommands(context);
    global = filterCommandsForInactiveIntegrations(std::move(global), services.integrations.get());
    // Gathering the commands runs outside code during which the context may be destroyed. It is
    // checked before it becomes the dialog's parent; a null context ends here too.
    if (!guard) {
      paletteOpen() = false;
      return nullptr;
    }
    std::vector<std::vector<Command>> lists{std::move(global)};
    if (commands) lists.push_back(*commands);
    // Refreshing needs the integrations; without them the line would do nothing.
    if (services.integrations) lists.push_back({makeRefreshIntegrationsCommand(services.integrations)});
    std::vector<Command> merged = mergeCommands(lists);

    CommandDialog::Services dialogServices{services.pages, services.search, services.assistant, services.runLater};
    const bool phone = context && app_layout::isMobileSize(context);
    auto* dialog = new CommandDialog(context, std::move(merged), std::move(dialogServices), phone);
    // The dialog deletes itself once closed, so callers must not delete the returned pointer or
    // keep it beyond that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // However it closes, a later request opens it again.
    QObject::connect(dialog, &QDialog::finished, [] { paletteOpen() = false; });
    // Covers a dialog destroyed without finishing, for instance together with its parent window;
    // otherwise the flag would stay set and block later requests.
    QObject::connect(dialog, &QObject::destroyed, [] { paletteOpen() = false; });
    // Returns at once, without waiting for the palette to close.
    dialog->open();
    return dialog;
  } catch (const std::exception& error) {
    // Without this reset one failed opening would keep the palette shut for the rest of the
    // process.
    paletteOpen() = false;
    LogManager::logger().error(QStringLiteral("Failed to open command dialog"), QString::fromUtf8(error.what()));
  } catch (...) {
    paletteOpen() = false;
    LogManager::logger().error(QStringLiteral("Failed to open command dialog"));
  }
  return nullptr;
}

}  // namespace vadavuv::ui::components
