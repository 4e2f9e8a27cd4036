/*
 * Turns a flat list of widgets into lanes holding sections holding widgets, sorted by the layout's
 * x, y and z, and merges in the placeholder lanes and sections. Each widget entry gets a fresh id
 * that takes part in hashing and equality, so two builds from the same list do not compare equal.
 * sectionRows then groups a section's sorted widgets into display rows.
 */
#include "vadavuv_ui_library/dashboard/lanes/lanes_from_widgets.h"

#include "utils/uuid.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QHash>

#include <algorithm>

namespace vadavuv::ui {
namespace {

// The shifted seed is mixed into the result, so the hash depends on the order in which values are
// added.
std::size_t combine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

QString toString(LaneWidgetSize size) {
  return size == LaneWidgetSize::full ? QStringLiteral("LaneWidgetSize.full") : QStringLiteral("LaneWidgetSize.half");
}

std::size_t DashboardSectionWidget::hash() const {
  std::size_t h = qHash(id);
  h = combine(h, qHash(widgetId));
  h = combine(h, std::size_t(size));
  return combine(h, std::size_t(order));
}

QString DashboardSectionWidget::toString() const {
  return QStringLiteral("DashboardSectionWidget(id: %1, widgetId: %2, size: %3, order: %4)")
      .arg(id, widgetId, ui::toString(size), QString::number(order));
}

std::size_t DashboardSection::hash() const {
  std::size_t h = std::size_t(laneIndex);
  h = combine(h, std::size_t(index));
  h = combine(h, qHash(title));
  for (const auto& w : widgets) h = combine(h, w.hash());
  return h;
}

QString DashboardSection::toString() const {
  QStringList parts;
  for (const auto& w : widgets) parts << w.toString();
  return QStringLiteral("DashboardSection(laneIndex: %1, index: %2, title: %3, widgets: [%4])")
      .arg(QString::number(laneIndex), QString::number(index), title, parts.join(QStringLiteral(", ")));
}

LaneWidgetSize laneWidgetSizeForWidth(qint64 width) { return width > 2 ? LaneWidgetSize::full : LaneWidgetSize::half; }

std::vector<DashboardLaneRenderable> LanesFromWidgets::buildLanes(const std::vector<VadavuvWidgetSpecV2>& widgets,
                                                                  const std::set<qint64>& emptyLaneIndices,
                                                                  const EmptySectionIndices& emptySectionIndices) {
  if (widgets.empty() && emptyLaneIndices.empty()) return {};
  // The maps hold pointers into the caller's list, which is enough because they do not outlive
  // this call.
  std::map<qint64, std::vector<const VadavuvWidgetSpecV2*>> byLane;
  for (const auto& w : widgets) byLane[w.layout.x].push_back(&w);
  // The union with the occupied lanes lets a placeholder lane that has since gained widgets appear
  // just once, in ascending order.
  std::set<qint64> laneIndices = emptyLaneIndices;
  for (const auto& [lane, _] : byLane) laneIndices.insert(lane);

  const Uuid uuid;
  std::vector<DashboardLaneRenderable> lanes;
  for (qint64 lane : laneIndices) {
    std::map<qint64, std::vector<const VadavuvWidgetSpecV2*>> bySection;
    if (auto it = byLane.find(lane); it != byLane.end()) {
      for (const auto* w : it->second) bySection[w->layout.y].push_back(w);
    }
    std::set<qint64> sectionIndices;
    for (const auto& [section, _] : bySection) sectionIndices.insert(section);
    if (auto it = emptySectionIndices.find(lane); it != emptySectionIndices.end()) {
      sectionIndices.insert(it->second.begin(), it->second.end());
    }
    DashboardLaneRenderable renderable{lane, {}};
    for (qint64 section : sectionIndices) {
      DashboardSection out{lane, section, QString(), {}};
      // A section known only from the placeholders is not in bySection and is still added, with no
      // widgets.
      if (auto it = bySection.find(section); it != bySection.end()) {
        auto specs = it->second;
        // Stable sorting keeps widgets with equal z in their input order, so the result does not
        // jump between builds.
        std::stable_sort(specs.begin(), specs.end(), [](auto* a, auto* b) { return a->layout.z < b->layout.z; });
        for (const auto* spec : specs) {
          out.widgets.push_back({uuid.v4(), spec->id, laneWidgetSizeForWidth(spec->layout.width), spec->layout.z});
        }
      }
      renderable.sections.push_back(std::move(out));
    }
    lanes.push_back(std::move(renderable));
  }
  return lanes;
}

// Expects widgets in ascending order, as buildLanes leaves them. Half-width widgets with orders 0,
// 1, 2 give rows {0, 1} and {2}; with orders 0 and 2 each stands alone, since the gap breaks the
// pair.
std::vector<std::vector<std::size_t>> sectionRows(const std::vector<DashboardSectionWidget>& widgets) {
  std::vector<std::vector<std::size_t>> rows;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const auto& w = widgets[i];
    if (w.size == LaneWidgetSize::half && i + 1 < widgets.size() && widgets[i + 1].size == LaneWidgetSize::half &&
        widgets[i + 1].order == w.order + 1) {
      rows.push_back({i, i + 1});
      // Skips the partner just placed, on top of the loop's own step.
      ++i;
    } else {
      rows.push_back({i});
    }
  }
  return rows;
}

}  // namespace vadavuv::ui
