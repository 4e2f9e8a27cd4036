/*
 * Tracks the places that stand empty on the selected lane dashboard as indices in two observables.
 * Adding takes both the dashboard's widgets and the places already added into account when it
 * picks an index. Filling or removing takes the index out again, and the dashboard itself is only
 * read.
 */
#include "features/home/controllers/home_empty_places.h"

#include "features/home/controllers/dashboard_layout_edits.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::home {

void HomeEmptyPlaces::addLane(std::optional<qint64> atIndex) {
  const qint64 lane = atIndex.value_or(nextEmptyLaneIndex(widgetsOf(dashboard_), lanes()));
  lanes.update([&](auto& set) { set.insert(lane); });
  getLogger().debug(QStringLiteral("Added empty lane: %1, total empty lanes: %2").arg(lane).arg(lanes().size()));
}

void HomeEmptyPlaces::removeLane(qint64 lane) {
  lanes.update([&](auto& set) { set.erase(lane); });
  getLogger().debug(QStringLiteral("Removed empty lane: %1, remaining empty lanes: %2").arg(lane).arg(lanes().size()));
}

void HomeEmptyPlaces::addSection(qint64 lane) {
  const qint64 section = nextEmptySectionIndex(widgetsOf(dashboard_), sections(), lane);
  sections.update([&](auto& map) { map[lane].insert(section); });
  getLogger().debug(QStringLiteral("Added empty section: lane=%1, section=%2").arg(lane).arg(section));
}

void HomeEmptyPlaces::removeSection(qint64 lane, qint64 section) {
  sections.update([&](auto& map) {
    auto it = map.find(lane);
    if (it == map.end()) return;
    it->second.erase(section);
    // A lane whose last empty section goes loses its entry too, so no lane is left with an empty
    // set.
    if (it->second.empty()) map.erase(it);
  });
  getLogger().debug(QStringLiteral("Removed empty section: lane=%1, section=%2").arg(lane).arg(section));
}

// A widget at x 2, y 1 takes out empty lane 2 and section 1 of lane 2; another empty section of
// that lane stays.
void HomeEmptyPlaces::filledBy(const ui::VadavuvWidgetSpecV2& spec) {
  const qint64 lane = spec.layout.x;
  if (lanes().count(lane)) lanes.update([&](auto& set) { set.erase(lane); });
  sections.update([&](auto& map) {
    auto it = map.find(lane);
    if (it == map.end()) return;
    it->second.erase(spec.layout.y);
    if (it->second.empty()) map.erase(it);
  });
}

void HomeEmptyPlaces::clear() {
  lanes.set({});
  sections.set({});
}

}  // namespace vadavuv::home
