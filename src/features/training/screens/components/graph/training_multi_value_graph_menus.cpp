/*
 * Builds the graph toolbar's menus as plain data from the settings, the axis-side map and the zoom
 * level at the moment of the call, and asks for confirmation before the threshold lines are
 * cleared. Each action passes through one wrapper that checks that the graph and its settings
 * still exist, then either changes the settings or calls back into the graph. Labels, check marks
 * and enabled flags are snapshots, so a later change shows only in menus built by another call.
 */
#include "features/training/screens/components/graph/multi_session_graph_data.h"
#include "features/training/screens/components/graph/threshold_lines_panel.h"
#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QPointer>
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/sleep_texts.h"

namespace vadavuv::training {

namespace {

using Toggle = void (GraphSettingsNotifier::*)(bool);

}  // namespace

// Fills the list in a fixed order: variables, zones, thresholds, options, view. Without settings
// it returns an empty list at once, because nearly everything below dereferences them.
std::vector<GraphMenu> TrainingMultiValueGraph::menus() {
  std::vector<GraphMenu> out;
  if (!settings_) return out;
  // Actions run from the event loop after the menu closed; the graph may be gone by then.
  QPointer<TrainingMultiValueGraph> self(this);
  // Turns a callable taking graph and settings into the argument-free action of an entry. Both
  // pointers are tested when the action runs, not when the menu is built, so a late click does
  // nothing once either is gone. The callable is copied into the action, so the lambdas passed in
  // must own what they capture.
  auto act = [self](auto f) {
    return std::function<void()>([self, f] {
      if (self && self->settings_) f(*self, *self->settings_);
    });
  };
  // Captures the raw this, so it may be used only while this call runs; no action keeps it.
  auto sideOf = [this](const QString& key) { return axisSideOf(axisSides_, key); };
  const QStringList available = settings_->availableMetrics();
  // Lists the variables switched off; a key counts as visible when it is absent here.
  const QStringList hidden = settings_->unselectedMetrics();

  GraphMenu variables{l10n::uiText(l10n::GraphText::graphMenuVariables), {}, ui::LucideIcon::chartLine};
  // A disabled placeholder keeps the menu from opening empty.
  if (available.isEmpty())
    variables.entries.push_back(GraphMenuEntry{.text = l10n::uiText(l10n::GraphText::graphNoVariablesAvailable), .enabled = false});
  for (const QString& key : available) {
    const bool visible = !hidden.contains(key);
    const YAxisSide side = sideOf(key);
    // Makes the action for one side. Picking "right" for a hidden "hr" first shows the variable,
    // then moves it; for a visible one only the side changes. The hidden test reads the settings
    // at click time because toggleVariable flips the state: an unguarded call would hide a
    // variable that is already shown.
    auto choose = [key](YAxisSide s) {
      return [key, s](TrainingMultiValueGraph& g, GraphSettingsNotifier& settings) {
        if (settings.unselectedMetrics().contains(key)) settings.toggleVariable(key);
        g.setAxisSide(key, s);
      };
    };
    // The parent's check mark shows visibility, and the children act as a three-way choice of
    // left, right or none. A hidden variable checks only "none", even if the axis map still has a
    // side for it.
    GraphMenuEntry entry{.text = multi_session::variableName(key), .checked = visible};
    entry.children = {
        GraphMenuEntry{.text = l10n::uiText(l10n::SleepText::sleepAxisLeft), .action = act(choose(YAxisSide::left)),
                       .checked = visible && side == YAxisSide::left},
        GraphMenuEntry{.text = l10n::uiText(l10n::SleepText::sleepAxisRight), .action = act(choose(YAxisSide::right)),
                       .checked = visible && side == YAxisSide::right},
        // The settings keep the last visible variable of a single chart.
        GraphMenuEntry{.text = l10n::uiText(l10n::ExplorerText::workbenchNone),
                       .action = act([key](TrainingMultiValueGraph&, GraphSettingsNotifier& settings) {
                         // The reverse guard: without it, choosing "none" for a variable that is
                         // already hidden would flip it back on.
                         if (!settings.unselectedMetrics().contains(key)) settings.toggleVariable(key);
                       }),
                       .checked = !visible},
    };
    variables.entries.push_back(std::move(entry));
  }
  out.push_back(std::move(variables));

  GraphMenu zones{l10n::uiText(l10n::GraphText::graphMenuZones), {}, ui::LucideIcon::chartArea};
  // One builder serves all three zone kinds, with the member pointer selecting the settings call.
  // It captures by reference because it runs only inside this method, while the actions it creates
  // copy the key and the pointer.
  auto zoneMenu = [&](const QString& text, const QString& zoneKey, bool on, Toggle toggle) {
    const YAxisSide side = sideOf(zoneKey);
    auto choose = [zoneKey, toggle](YAxisSide s) {
      // Unlike toggleVariable, these calls take the wanted state, so no test of the current one is
      // needed before switching the bands on.
      return [zoneKey, toggle, s](TrainingMultiValueGraph& g, GraphSettingsNotifier& settings) {
        (settings.*toggle)(true);
        g.setAxisSide(zoneKey, s);
      };
    };
    GraphMenuEntry entry{.text = text, .checked = on};
    entry.children = {
        GraphMenuEntry{.text = l10n::uiText(l10n::SleepText::sleepAxisLeft), .action = act(choose(YAxisSide::left)),
                       .checked = on && side == YAxisSide::left},
        GraphMenuEntry{.text = l10n::uiText(l10n::SleepText::sleepAxisRight), .action = act(choose(YAxisSide::right)),
                       .checked = on && side == YAxisSide::right},
        GraphMenuEntry{.text = l10n::uiText(l10n::ExplorerText::workbenchNone),
                       .action = act([toggle](TrainingMultiValueGraph&, GraphSettingsNotifier& settings) {
                         (settings.*toggle)(false);
                       }),
                       .checked = !on},
    };
    zones.entries.push_back(std::move(entry));
  };
  // Zone entries depend on the matching variable being available, and without any of the three the
  // menu is added with no entries. The bands have axis keys of their own, "hr_zones" beside "hr",
  // so they can sit on another side than the curve.
  const bool hasHr = available.contains(QStringLiteral("hr"));
  if (hasHr)
    zoneMenu(l10n::uiText(l10n::GraphText::graphHrZones), QStringLiteral("hr_zones"), settings_->showHRZones(),
             &GraphSettingsNotifier::toggleHRZones);
  if (available.contains(QStringLiteral("pace")))
    zoneMenu(l10n::uiText(l10n::GraphText::graphPaceZones), QStringLiteral("pace_zones"), settings_->showPaceZones(),
             &GraphSettingsNotifier::togglePaceZones);
  if (available.contains(QStringLiteral("power")))
    zoneMenu(l10n::uiText(l10n::GraphText::graphPowerZones), QStringLiteral("power_zones"), settings_->showPowerZones(),
             &GraphSettingsNotifier::togglePowerZones);
  if (hasHr) {
    // The action captures this value and asks for its opposite, so a click does what the label
    // promised even if the setting has changed since the menu was built. The threshold and
    // multiple-graph switches below work the same way.
    const bool optimal = settings_->showOptimalHRZone();
    zones.entries.push_back(GraphMenuEntry{
        .text = optimal ? l10n::uiText(l10n::GraphText::graphHideOptimalHrZone) : l10n::uiText(l10n::GraphText::graphShowOptimalHrZone),
        .action = act([optimal](TrainingMultiValueGraph&, GraphSettingsNotifier& s) { s.toggleOptimalHRZone(!optimal); }),
        .checked = optimal});
  }
  out.push_back(std::move(zones));

  const bool linesOn = settings_->showThresholdLines();
  const auto lineCount = settings_->thresholdLines().size();
  GraphMenu thresholds{l10n::uiText(l10n::GraphText::graphMenuThresholds), {}, ui::LucideIcon::minus};
  thresholds.entries.push_back(GraphMenuEntry{
      .text = linesOn ? l10n::uiText(l10n::GraphText::graphHideThresholdLines) : l10n::uiText(l10n::GraphText::graphShowThresholdLines),
      .action = act([linesOn](TrainingMultiValueGraph&, GraphSettingsNotifier& s) { s.toggleThresholdLines(!linesOn); }),
      .checked = linesOn});
  thresholds.entries.push_back(GraphMenuEntry{
      .text = l10n::uiText(l10n::GraphText::graphAddThreshold),
      .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier& s) {
        // The graph or its settings may go away while the dialog is open. After it returns, only
        // this weak pointer is used, not the references g and s. An empty result adds no line.
        QPointer<TrainingMultiValueGraph> alive(&g);
        auto line = showAddThresholdLineDialog(s.availableMetrics(), &g);
        if (line && alive && alive->settings_) alive->settings_->addThresholdLine(*line);
      }),
      .icon = ui::LucideIcon::plus});
  // The count in the label is the one at build time. This entry stays even with zero lines,
  // whereas "clear all" below needs at least one.
  thresholds.entries.push_back(GraphMenuEntry{
      .text = l10n::uiText(l10n::GraphText::graphManageThresholds).arg(lineCount),
      .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier& s) {
        showThresholdLinesPanel(s.availableMetrics(), &s, &g);
      }),
      .icon = ui::LucideIcon::pencil});
  if (lineCount > 0)
    thresholds.entries.push_back(GraphMenuEntry{
        .text = l10n::uiText(l10n::ChatText::chatClearAll),
        .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.confirmClearAllThresholds(); }),
        .destructive = true,
        .dividerBefore = true,
        .icon = ui::LucideIcon::trash});
  out.push_back(std::move(thresholds));

  const bool multiple = settings_->useMultipleGraphs();
  GraphMenu options{l10n::uiText(l10n::GraphText::graphMenuOptions), {}, ui::LucideIcon::settings};
  options.entries.push_back(GraphMenuEntry{
      .text = multiple ? l10n::uiText(l10n::GraphText::graphSingleGraph) : l10n::uiText(l10n::GraphText::graphMultipleGraphs),
      .action = act([multiple](TrainingMultiValueGraph&, GraphSettingsNotifier& s) { s.setUseMultipleGraphs(!multiple); }),
      .checked = multiple});
  // Both the flag and the callback are required: the action calls onFullScreen without testing it,
  // and calling an empty std::function throws.
  if (options_.showFullScreenOption && options_.onFullScreen)
    options.entries.push_back(GraphMenuEntry{
        .text = l10n::uiText(l10n::GraphText::graphFullScreen),
        .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.options_.onFullScreen(); }),
        .icon = ui::LucideIcon::maximize2});
  out.push_back(std::move(options));

  // Zoom has two states here: at 1.0 only zooming in is enabled, above it only zooming out and
  // reset. The last entry is a disabled readout; a level of 1.5 gives 150, with fractions of a
  // percent cut off.
  const bool zoomed = zoomLevel_ > 1.0;
  GraphMenu view{l10n::uiText(l10n::GraphText::graphMenuView), {}, ui::LucideIcon::zoomIn};
  view.entries = {
      GraphMenuEntry{.text = l10n::uiText(l10n::GraphText::graphZoomIn),
                     .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.zoomIn(); }),
                     .enabled = !zoomed},
      GraphMenuEntry{.text = l10n::uiText(l10n::GraphText::graphZoomOut),
                     .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.zoomOut(); }),
                     .enabled = zoomed},
      GraphMenuEntry{.text = l10n::uiText(l10n::GraphText::graphResetZoom),
                     .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.resetZoom(); }),
                     .enabled = zoomed},
      GraphMenuEntry{.text = l10n::uiText(l10n::GraphText::graphZoomLevel).arg(static_cast<int>(zoomLevel_ * 100)),
                     .checked = zoomed,
                     .enabled = false},
  };
  out.push_back(std::move(view));
  return out;
}

// Waits for the answer and treats a missing one as "no". The settings are tested after the
// question, since they may have gone while it was open.
void TrainingMultiValueGraph::confirmClearAllThresholds() {
  const auto confirmed = ui::VadavuvDialog::confirmDestructive(
      this, l10n::uiText(l10n::GraphText::graphClearThresholdsConfirm), l10n::uiText(l10n::GraphText::graphClearAllThresholds),
      l10n::uiText(l10n::CommonText::cancelLabel), l10n::uiText(l10n::ChatText::chatClearAll));
  if (confirmed.value_or(false) && settings_) settings_->clearThresholdLines();
}

}  // namespace vadavuv::training
