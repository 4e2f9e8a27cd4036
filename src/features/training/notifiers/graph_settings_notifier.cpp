/*
 * Keeps the choices behind a session graph and emits changed() after they are altered, so that
 * views can read the new state back through the getters. Visibility is stored as the hidden keys,
 * and the visible ones are worked out from the offered list. Threshold lines live in one list,
 * with a cache per variable that is filled on reading and dropped on changes.
 */
#include "features/training/notifiers/graph_settings_notifier.h"

#include <algorithm>

namespace vadavuv::training {

GraphSettingsNotifier::GraphSettingsNotifier(QStringList availableMetrics, QObject* parent)
    : QObject(parent), availableMetrics_(std::move(availableMetrics)) {}

QStringList GraphSettingsNotifier::visibleMetrics() const {
  QStringList out;
  // Follows the order of the offered list; hidden keys that are not offered have no effect.
  for (const auto& key : availableMetrics_)
    if (!unselectedMetrics_.contains(key)) out << key;
  return out;
}

void GraphSettingsNotifier::setAvailableMetrics(QStringList keys) {
  availableMetrics_ = std::move(keys);
  Q_EMIT changed();
}

void GraphSettingsNotifier::setUnselectedMetrics(QStringList keys) {
  unselectedMetrics_ = std::move(keys);
  selectionChosen_ = true;
  Q_EMIT changed();
}

void GraphSettingsNotifier::adoptGraphDefaults(QStringList available, QStringList hiddenByDefault) {
  // The first graph sets both lists but notifies once, through setUnselectedMetrics, which also
  // marks the selection as chosen. Later graphs therefore leave the hidden keys alone.
  if (!selectionChosen_) {
    availableMetrics_ = std::move(available);
    setUnselectedMetrics(std::move(hiddenByDefault));
    return;
  }
  // An unchanged list is not set again, which spares listeners a needless notification.
  if (available != availableMetrics_) setAvailableMetrics(std::move(available));
}

void GraphSettingsNotifier::toggleVariable(const QString& key) {
  selectionChosen_ = true;
  const bool hidden = unselectedMetrics_.contains(key);
  // With "hr" as the only visible key in the single chart, toggling "hr" returns here without a
  // signal. With one chart per variable, even the last can be hidden.
  if (!useMultipleGraphs_ && !hidden) {
    const QStringList visible = visibleMetrics();
    if (visible.size() == 1 && visible.front() == key) return;
  }
  if (hidden) {
    unselectedMetrics_.removeAll(key);
  } else {
    unselectedMetrics_ << key;
    // A hidden variable draws no zones.
    if (key == QLatin1String("hr")) showHRZones_ = false;
    if (key == QLatin1String("pace")) showPaceZones_ = false;
    if (key == QLatin1String("power")) showPowerZones_ = false;
  }
  Q_EMIT changed();
}

// flag refers to the member of the band being switched. Turning a band on also brings its variable
// back into view; turning it off leaves the variable as it is.
void GraphSettingsNotifier::toggleZone(const QString& key, bool on, bool& flag) {
  flag = on;
  if (on) {
    unselectedMetrics_.removeAll(key);
    selectionChosen_ = true;
  }
  Q_EMIT changed();
}

void GraphSettingsNotifier::toggleHRZones(bool on) { toggleZone(QStringLiteral("hr"), on, showHRZones_); }
void GraphSettingsNotifier::togglePaceZones(bool on) { toggleZone(QStringLiteral("pace"), on, showPaceZones_); }
void GraphSettingsNotifier::togglePowerZones(bool on) { toggleZone(QStringLiteral("power"), on, showPowerZones_); }
void GraphSettingsNotifier::toggleOptimalHRZone(bool on) {
  toggleZone(QStringLiteral("hr"), on, showOptimalHRZone_);
}

void GraphSettingsNotifier::setUseMultipleGraphs(bool on) {
  useMultipleGraphs_ = on;
  Q_EMIT changed();
}

const std::vector<ThresholdLine>& GraphSettingsNotifier::getThresholdsForVariable(const QString& key) const {
  auto it = thresholdCache_.find(key);
  if (it != thresholdCache_.end()) return it->second;
  // Built on the first request for a key and cached even when empty. Map nodes do not move, so a
  // returned reference survives requests for other keys, but not the next clearing of the cache.
  std::vector<ThresholdLine> lines;
  for (const auto& line : thresholdLines_)
    if (line.variable == key) lines.push_back(line);
  return thresholdCache_.emplace(key, std::move(lines)).first->second;
}

void GraphSettingsNotifier::addThresholdLine(const ThresholdLine& line) {
  thresholdLines_.push_back(line);
  thresholdCache_.clear();
  Q_EMIT changed();
}

void GraphSettingsNotifier::updateThresholdLine(const ThresholdLine& line) {
  auto it = std::find_if(thresholdLines_.begin(), thresholdLines_.end(),
                         [&](const ThresholdLine& l) { return l.id == line.id; });
  if (it == thresholdLines_.end()) return;
  *it = line;
  // Cleared before the signal, since a directly connected slot may ask for the lines while it is
  // being emitted.
  thresholdCache_.clear();
  Q_EMIT changed();
}

void GraphSettingsNotifier::removeThresholdLine(const QString& id) {
  std::erase_if(thresholdLines_, [&](const ThresholdLine& l) { return l.id == id; });
  thresholdCache_.clear();
  Q_EMIT changed();
}

void GraphSettingsNotifier::clearThresholdLines() {
  thresholdLines_.clear();
  thresholdCache_.clear();
  Q_EMIT changed();
}

void GraphSettingsNotifier::toggleThresholdLines(bool on) {
  showThresholdLines_ = on;
  Q_EMIT changed();
}

}  // namespace vadavuv::training

#include "moc_graph_settings_notifier.cpp"
