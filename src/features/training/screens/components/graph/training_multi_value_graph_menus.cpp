#include "features/training/screens/components/graph/threshold_lines_panel.h"
#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QPointer>

namespace vadavuv::training {

namespace {

using Toggle = void (GraphSettingsNotifier::*)(bool);

}  // namespace

std::vector<GraphMenu> TrainingMultiValueGraph::menus() {
  std::vector<GraphMenu> out;
  if (!settings_) return out;
  // Actions run from the event loop after the menu closed; the graph may be gone by then.
  QPointer<TrainingMultiValueGraph> self(this);
  auto act = [self](auto f) {
    return std::function<void()>([self, f] {
      if (self && self->settings_) f(*self, *self->settings_);
    });
  };
  auto sideOf = [this](const QString& key) { return axisSideOf(axisSides_, key); };
  const QStringList available = settings_->availableMetrics();
  const QStringList hidden = settings_->unselectedMetrics();

  GraphMenu variables{QStringLiteral("Variables"), {}, ui::LucideIcon::chartLine};
  if (available.isEmpty())
    variables.entries.push_back(GraphMenuEntry{.text = QStringLiteral("No variables available"), .enabled = false});
  for (const QString& key : available) {
    const bool visible = !hidden.contains(key);
    const YAxisSide side = sideOf(key);
    auto choose = [key](YAxisSide s) {
      return [key, s](TrainingMultiValueGraph& g, GraphSettingsNotifier& settings) {
        if (settings.unselectedMetrics().contains(key)) settings.toggleVariable(key);
        g.setAxisSide(key, s);
      };
    };
    GraphMenuEntry entry{.text = ui::cap(key), .checked = visible};
    entry.children = {
        GraphMenuEntry{.text = QStringLiteral("Left"), .action = act(choose(YAxisSide::left)),
                       .checked = visible && side == YAxisSide::left},
        GraphMenuEntry{.text = QStringLiteral("Right"), .action = act(choose(YAxisSide::right)),
                       .checked = visible && side == YAxisSide::right},
        // The settings keep the last visible variable of a single chart.
        GraphMenuEntry{.text = QStringLiteral("None"),
                       .action = act([key](TrainingMultiValueGraph&, GraphSettingsNotifier& settings) {
                         if (!settings.unselectedMetrics().contains(key)) settings.toggleVariable(key);
                       }),
                       .checked = !visible},
    };
    variables.entries.push_back(std::move(entry));
  }
  out.push_back(std::move(variables));

  GraphMenu zones{QStringLiteral("Zones"), {}, ui::LucideIcon::chartArea};
  auto zoneMenu = [&](const QString& text, const QString& zoneKey, bool on, Toggle toggle) {
    const YAxisSide side = sideOf(zoneKey);
    auto choose = [zoneKey, toggle](YAxisSide s) {
      return [zoneKey, toggle, s](TrainingMultiValueGraph& g, GraphSettingsNotifier& settings) {
        (settings.*toggle)(true);
        g.setAxisSide(zoneKey, s);
      };
    };
    GraphMenuEntry entry{.text = text, .checked = on};
    entry.children = {
        GraphMenuEntry{.text = QStringLiteral("Left"), .action = act(choose(YAxisSide::left)),
                       .checked = on && side == YAxisSide::left},
        GraphMenuEntry{.text = QStringLiteral("Right"), .action = act(choose(YAxisSide::right)),
                       .checked = on && side == YAxisSide::right},
        GraphMenuEntry{.text = QStringLiteral("None"),
                       .action = act([toggle](TrainingMultiValueGraph&, GraphSettingsNotifier& settings) {
                         (settings.*toggle)(false);
                       }),
                       .checked = !on},
    };
    zones.entries.push_back(std::move(entry));
  };
  const bool hasHr = available.contains(QStringLiteral("hr"));
  if (hasHr)
    zoneMenu(QStringLiteral("HR Zones"), QStringLiteral("hr_zones"), settings_->showHRZones(),
             &GraphSettingsNotifier::toggleHRZones);
  if (available.contains(QStringLiteral("pace")))
    zoneMenu(QStringLiteral("Pace Zones"), QStringLiteral("pace_zones"), settings_->showPaceZones(),
             &GraphSettingsNotifier::togglePaceZones);
  if (available.contains(QStringLiteral("power")))
    zoneMenu(QStringLiteral("Power Zones"), QStringLiteral("power_zones"), settings_->showPowerZones(),
             &GraphSettingsNotifier::togglePowerZones);
  if (hasHr) {
    const bool optimal = settings_->showOptimalHRZone();
    zones.entries.push_back(GraphMenuEntry{
        .text = optimal ? QStringLiteral("Hide Optimal HR Zone") : QStringLiteral("Show Optimal HR Zone"),
        .action = act([optimal](TrainingMultiValueGraph&, GraphSettingsNotifier& s) { s.toggleOptimalHRZone(!optimal); }),
        .checked = optimal});
  }
  out.push_back(std::move(zones));

  const bool linesOn = settings_->showThresholdLines();
  const auto lineCount = settings_->thresholdLines().size();
  GraphMenu thresholds{QStringLiteral("Thresholds"), {}, ui::LucideIcon::minus};
  thresholds.entries.push_back(GraphMenuEntry{
      .text = linesOn ? QStringLiteral("Hide Threshold Lines") : QStringLiteral("Show Threshold Lines"),
      .action = act([linesOn](TrainingMultiValueGraph&, GraphSettingsNotifier& s) { s.toggleThresholdLines(!linesOn); }),
      .checked = linesOn});
  thresholds.entries.push_back(GraphMenuEntry{
      .text = QStringLiteral("Add Threshold"),
      .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier& s) {
        QPointer<TrainingMultiValueGraph> alive(&g);
        auto line = showAddThresholdLineDialog(s.availableMetrics(), &g);
        if (line && alive && alive->settings_) alive->settings_->addThresholdLine(*line);
      }),
      .icon = ui::LucideIcon::plus});
  thresholds.entries.push_back(GraphMenuEntry{
      .text = QStringLiteral("Manage Thresholds (%1)").arg(lineCount),
      .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier& s) {
        showThresholdLinesPanel(s.availableMetrics(), &s, &g);
      }),
      .icon = ui::LucideIcon::pencil});
  if (lineCount > 0)
    thresholds.entries.push_back(GraphMenuEntry{
        .text = QStringLiteral("Clear All"),
        .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.confirmClearAllThresholds(); }),
        .destructive = true,
        .dividerBefore = true,
        .icon = ui::LucideIcon::trash});
  out.push_back(std::move(thresholds));

  const bool multiple = settings_->useMultipleGraphs();
  GraphMenu options{QStringLiteral("Options"), {}, ui::LucideIcon::settings};
  options.entries.push_back(GraphMenuEntry{
      .text = multiple ? QStringLiteral("Single Graph") : QStringLiteral("Multiple Graphs"),
      .action = act([multiple](TrainingMultiValueGraph&, GraphSettingsNotifier& s) { s.setUseMultipleGraphs(!multiple); }),
      .checked = multiple});
  if (options_.showFullScreenOption && options_.onFullScreen)
    options.entries.push_back(GraphMenuEntry{
        .text = QStringLiteral("Full Screen"),
        .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.options_.onFullScreen(); }),
        .icon = ui::LucideIcon::maximize2});
  out.push_back(std::move(options));

  const bool zoomed = zoomLevel_ > 1.0;
  GraphMenu view{QStringLiteral("View"), {}, ui::LucideIcon::zoomIn};
  view.entries = {
      GraphMenuEntry{.text = QStringLiteral("Zoom In"),
                     .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.zoomIn(); }),
                     .enabled = !zoomed},
      GraphMenuEntry{.text = QStringLiteral("Zoom Out"),
                     .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.zoomOut(); }),
                     .enabled = zoomed},
      GraphMenuEntry{.text = QStringLiteral("Reset Zoom"),
                     .action = act([](TrainingMultiValueGraph& g, GraphSettingsNotifier&) { g.resetZoom(); }),
                     .enabled = zoomed},
      GraphMenuEntry{.text = QStringLiteral("Zoom: %1%").arg(static_cast<int>(zoomLevel_ * 100)),
                     .checked = zoomed,
                     .enabled = false},
  };
  out.push_back(std::move(view));
  return out;
}

void TrainingMultiValueGraph::confirmClearAllThresholds() {
  const auto confirmed = ui::VadavuvDialog::confirmDestructive(
      this, QStringLiteral("Delete all threshold lines? This cannot be undone."), QStringLiteral("Clear All Thresholds"),
      QStringLiteral("Cancel"), QStringLiteral("Clear All"));
  if (confirmed.value_or(false) && settings_) settings_->clearThresholdLines();
}

}  // namespace vadavuv::training
