/*
 * Assembles the palette's global list from the commands built here and from contributors
 * registered per slot. getGlobalCommands() asks the slots in a fixed sequence and places its own
 * import and settings commands between them, so that sequence decides the order, not the order of
 * registration across slots. Contributors run again on each call.
 */
#include "navigation/commands/global_command_service.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::ui::components {

GlobalCommandService::GlobalCommandService(Actions actions) : actions_(std::move(actions)) {}

void GlobalCommandService::addContributor(GlobalCommandSlot slot, Contributor contributor) {
  // An empty function is dropped here, so contributed() can call each stored one without a check.
  if (contributor) contributors_.emplace(slot, std::move(contributor));
}

std::vector<Command> GlobalCommandService::contributed(GlobalCommandSlot slot, QWidget* context,
                                                       bool isPhoneSized) const {
  std::vector<Command> result;
  // A multimap keeps equal keys in insertion order, so two contributors of one slot appear in the
  // order they were added.
  auto [from, to] = contributors_.equal_range(slot);
  for (auto it = from; it != to; ++it) {
    std::vector<Command> part = it->second(context, isPhoneSized);
    result.insert(result.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return result;
}

std::vector<Command> GlobalCommandService::getGlobalCommands(QWidget* context) const {
  // Without a context the window counts as not phone-sized, and the phoneOnly contributors are not
  // called.
  const bool phone = context && app_layout::isMobileSize(context);
  std::vector<Command> commands;
  auto append = [&](std::vector<Command> part) {
    commands.insert(commands.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  };
  append(contributed(GlobalCommandSlot::dashboard, context, phone));
  append(contributed(GlobalCommandSlot::integrationRefresh, context, phone));
  append(contributed(GlobalCommandSlot::openDashboard, context, phone));

  Command import;
  import.name = l10n::uiText(l10n::ShellText::importTrainingFileCommand);
  import.icon = LucideIcon::fileInput;
  import.requiredPage = RequiredPage::any;
  import.action = [run = actions_.importTrainingFile] {
    if (run) run();
  };
  commands.push_back(std::move(import));

  append(contributed(GlobalCommandSlot::customMetrics, context, phone));
  append(contributed(GlobalCommandSlot::tags, context, phone));

  Command openSettings;
  openSettings.name = l10n::uiText(l10n::ShellText::openSettingsCommand);
  openSettings.icon = LucideIcon::settings;
  openSettings.requiredPage = RequiredPage::settings;
  // The page switch the palette makes is the whole effect.
  openSettings.action = [] {};
  commands.push_back(std::move(openSettings));

  Command refreshSettings;
  refreshSettings.name = l10n::uiText(l10n::ShellText::refreshSettingsCommand);
  refreshSettings.icon = LucideIcon::settings2;
  refreshSettings.requiredPage = RequiredPage::settings;
  // The callback is copied into the command, which therefore holds no reference to this service;
  // when it is unset, running the command does nothing here.
  refreshSettings.action = [run = actions_.refreshSettings] {
    if (run) run();
  };
  commands.push_back(std::move(refreshSettings));

  if (phone) append(contributed(GlobalCommandSlot::phoneOnly, context, phone));
  return commands;
}

}  // namespace vadavuv::ui::components
