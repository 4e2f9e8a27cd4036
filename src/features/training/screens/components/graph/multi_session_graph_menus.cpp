/*
 * Builds the comparison graph's four menus from the provider's present choices: x axis, variables,
 * layout and options. Texts and check marks are a snapshot taken during the call, so the menus
 * have to be built again to show a later change. The actions work the other way: each reaches the
 * provider through a guarded pointer and reads its state at the moment it runs.
 */
#include "features/training/screens/components/graph/multi_session_graph_menus.h"

#include "features/training/screens/components/graph/multi_session_graph_data.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QPointer>

#include <algorithm>
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/sleep_texts.h"

namespace vadavuv::training {

std::vector<GraphMenu> multiSessionGraphMenus(TrainingMultiSessionGraphProvider& provider) {
  // Actions run from the event loop; the provider may be gone by then.
  QPointer<TrainingMultiSessionGraphProvider> p(&provider);
  // Wraps a function on the provider into an action without arguments. QPointer turns null when
  // the provider is destroyed, and the action then does nothing.
  auto act = [p](auto f) {
    return [p, f] {
      if (p) f(*p);
    };
  };
  using Mode = TrainingGraphXAxisDisplayMode;
  using Side = TrainingGraphYAxisSide;

  GraphMenu xAxis{l10n::uiText(l10n::GraphText::graphXAxis), {}, ui::LucideIcon::none};
  for (const auto& [mode, text] : {std::pair{Mode::timeFromStart, l10n::uiText(l10n::SleepText::sleepTimeFromStart)},
                                   std::pair{Mode::timeOfDay, l10n::uiText(l10n::SleepText::sleepTimeOfDay)}}) {
    // Captured by value below, since the action outlives this loop and its list.
    const Mode m = mode;
    xAxis.entries.push_back(GraphMenuEntry{.text = text,
                                           .action = act([m](auto& pr) { pr.setXAxisMode(m); }),
                                           .checked = provider.choices().xAxisMode() == m});
  }

  GraphMenu variables{l10n::uiText(l10n::ExplorerText::workbenchVariables), {}, ui::LucideIcon::none};
  // The placeholder needs both lists empty: a session without standard samples but with a script
  // still gets a real menu.
  if (provider.choices().availableChipVariables().isEmpty() && provider.scriptRuns().scripts().empty()) {
    variables.entries.push_back(GraphMenuEntry{.text = l10n::uiText(l10n::ExplorerText::workbenchNoVariables), .enabled = false});
  } else {
    // The session scripts are offered beside the standard variables so that one can be chosen
    // for the first time.
    QStringList offered = provider.choices().availableChipVariables();
    // Chosen scripts are already among the chips, so the name test keeps them from appearing
    // twice. Scripts not chosen follow the sorted chips in the order of their runs.
    for (const auto& script : provider.scriptRuns().scripts())
      if (!offered.contains(script.name)) offered << script.name;
    for (const QString& v : offered) {
      const bool selected = provider.choices().selectedVariables().contains(v);
      const Side side = provider.choices().sideOf(v);
      // Choosing a side also chooses the variable. toggleVariable would drop one that is already
      // selected, so it is called only when the variable is missing. The test asks the provider
      // when the action runs, not the flag taken when the menu was built, which may be out of date
      // by then.
      auto choose = [v](Side s) {
        return [v, s](TrainingMultiSessionGraphProvider& pr) {
          if (!pr.choices().selectedVariables().contains(v)) pr.toggleVariable(v);
          pr.setVariableAxisSide(v, s);
        };
      };
      // Decides the label: a script's name is only capitalised, so a script called "power" is not
      // given the translated name of the standard variable.
      const bool script = std::any_of(provider.scriptRuns().scripts().begin(), provider.scriptRuns().scripts().end(),
                                      [&](const auto& run) { return run.name == v; });
      GraphMenuEntry entry{.text = script ? ui::cap(v) : multi_session::variableName(v), .checked = selected};
      // The three entries act as one choice: left and right are checked only for a selected
      // variable, the last one only for an unselected variable.
      entry.children = {
          GraphMenuEntry{.text = l10n::uiText(l10n::SleepText::sleepAxisLeft), .action = act(choose(Side::left)), .checked = selected && side == Side::left},
          GraphMenuEntry{.text = l10n::uiText(l10n::SleepText::sleepAxisRight), .action = act(choose(Side::right)), .checked = selected && side == Side::right},
          GraphMenuEntry{.text = l10n::uiText(l10n::ExplorerText::workbenchNone),
                         .action = act([v](auto& pr) {
                           // Without this test, picking the entry for a variable that is not
                           // selected would select it.
                           if (pr.choices().selectedVariables().contains(v)) pr.toggleVariable(v);
                         }),
                         .checked = !selected},
      };
      variables.entries.push_back(std::move(entry));
    }
  }

  const bool multiple = provider.choices().showMultipleGraphs();
  // The provider offers only a toggle, so both layout actions first compare with the present
  // state. Picking the layout already shown therefore changes nothing.
  GraphMenu layout{l10n::uiText(l10n::ExplorerText::workbenchLayout),
                   {GraphMenuEntry{.text = l10n::uiText(l10n::ExplorerText::workbenchSingleGraph),
                                   .action = act([](auto& pr) {
                                     if (pr.choices().showMultipleGraphs()) pr.toggleMultipleGraphs();
                                   }),
                                   .checked = !multiple},
                    GraphMenuEntry{.text = l10n::uiText(l10n::ExplorerText::workbenchMultipleGraphs),
                                   .action = act([](auto& pr) {
                                     if (!pr.choices().showMultipleGraphs()) pr.toggleMultipleGraphs();
                                   }),
                                   .checked = multiple}},
                   ui::LucideIcon::none};

  GraphMenu options{l10n::uiText(l10n::ExplorerText::workbenchOptions), {}, ui::LucideIcon::none, true};
  // Averages compare sessions, so a single session gets no such entry; the options menu is still
  // returned, with no entries.
  if (provider.sessionMaps().size() > 1)
    options.entries.push_back(GraphMenuEntry{.text = l10n::uiText(l10n::ExplorerText::workbenchShowAverages),
                                             .action = act([](auto& pr) { pr.toggleShowAverages(); }),
                                             .checked = provider.choices().showAverages()});
  return {xAxis, variables, layout, options};
}

}  // namespace vadavuv::training
