#pragma once

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace vadavuv::ui {

struct VadavuvWidgetSpecV2;

using EmptySectionIndices = std::map<qint64, std::set<qint64>>;

enum class LaneWidgetSize { half, full };
QString toString(LaneWidgetSize size);

// One widget's place in a section of a lane dashboard; `id` is new on every derivation.
struct DashboardSectionWidget {
  QString id;
  QString widgetId;
  LaneWidgetSize size = LaneWidgetSize::half;
  qint64 order = 0;

  bool operator==(const DashboardSectionWidget&) const = default;
  std::size_t hash() const;
  QString toString() const;
};

struct DashboardSection {
  qint64 laneIndex = 0;
  qint64 index = 0;
  QString title;
  std::vector<DashboardSectionWidget> widgets;

  bool operator==(const DashboardSection&) const = default;
  std::size_t hash() const;
  QString toString() const;
};

struct DashboardLaneRenderable {
  qint64 laneIndex = 0;
  std::vector<DashboardSection> sections;
};

// Full width above 2 columns, half width otherwise.
LaneWidgetSize laneWidgetSizeForWidth(qint64 width);

// Lanes, sections and widgets derived from the widgets' layouts (x lane, y section, z order)
// and the placeholders of lanes and sections that hold no widget yet.
class LanesFromWidgets {
 public:
  static std::vector<DashboardLaneRenderable> buildLanes(const std::vector<VadavuvWidgetSpecV2>& widgets,
                                                         const std::set<qint64>& emptyLaneIndices,
                                                         const EmptySectionIndices& emptySectionIndices);
};

// The rows of a section: a full widget alone, two half widgets whose orders follow each other
// together, any other half widget alone on the left. Indices into `widgets` (ascending order).
std::vector<std::vector<std::size_t>> sectionRows(const std::vector<DashboardSectionWidget>& widgets);

}  // namespace vadavuv::ui
