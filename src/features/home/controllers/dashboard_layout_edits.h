#pragma once

#include "vadavuv_ui_library/dashboard/lanes/lanes_from_widgets.h"

#include <optional>
#include <set>
#include <vector>

namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}

namespace vadavuv::home {

using ui::EmptySectionIndices;
using ui::VadavuvWidgetSpecV2;
using Widgets = std::vector<VadavuvWidgetSpecV2>;

// Lane edits: x is the lane, y the section, z the order inside the section. Nothing here
// renumbers lanes or sections; orders may keep gaps.

// One after the largest lane in use or held as a placeholder; 0 when there is none.
qint64 nextEmptyLaneIndex(const Widgets& widgets, const std::set<qint64>& emptyLanes);
// One after the largest section of the lane in use or held as a placeholder; 0 when none.
qint64 nextEmptySectionIndex(const Widgets& widgets, const EmptySectionIndices& emptySections, qint64 lane);
// One after the largest order in the section, 0 for an empty section.
qint64 findNextZValueForSection(const Widgets& widgets, qint64 lane, qint64 section);
// Every widget of the section moved one order down.
Widgets shiftWidgetsInSection(const Widgets& widgets, qint64 lane, qint64 section);
// The widgets with those of the section at or after `fromZ` moved one order down.
Widgets shiftSectionFrom(const Widgets& widgets, qint64 lane, qint64 section, qint64 fromZ);

// Phone list: ordered by small-screen row, column (falling back to y, x), then z.
Widgets mobileListOrderedWidgets(const Widgets& widgets);
qint64 nextMobileListOrderIndex(const Widgets& widgets);
VadavuvWidgetSpecV2 normalizeWidgetForMobileList(const VadavuvWidgetSpecV2& widget, qint64 orderIndex);
// The widgets (in their list order) renumbered for the phone list after moving the entry at
// `oldIndex` of the phone order to `newIndex` (counted before the removal); none when out of range.
std::optional<Widgets> reorderMobileListWidgets(const Widgets& widgets, int oldIndex, int newIndex);

// The first widget with that id, or null.
const VadavuvWidgetSpecV2* findWidget(const Widgets& widgets, const QString& id);

}  // namespace vadavuv::home
