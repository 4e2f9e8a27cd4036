#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"

#include <optional>
#include <vector>

namespace vadavuv {
class DateTime;
}

namespace vadavuv::training {

struct Lap;
struct TrainingSession;
class SessionPositionIndex;


// Where the session was at the current time: a white disc with a black ring and dot, at the first
// position sample (in session order) less than 5 whole seconds from the time.
std::optional<ui::MapMarker> currentTimeMarker(const SessionPositionIndex& positions, const std::optional<DateTime>& time);
// A marker where each lap but the last ended, numbered from 1 (a lap without positions keeps its
// number but gets none), with the lap's summary as tooltip.
std::vector<ui::MapMarker> lapChangeMarkers(const TrainingSession& session);
// "Lap n", "Time: m:ss", "Pace: m:ss/km", "HR: n bpm", "Distance: x.xx km" (N/A where unknown).
QString lapSummaryTooltip(const Lap& lap, int number);
// "A" and "B" discs at the selection's ends, each when given.
std::vector<ui::MapMarker> selectionMarkers(const std::optional<ui::GeoPoint>& start,
                                            const std::optional<ui::GeoPoint>& end,
                                            const QColor& startColor = QColor(0xFF, 0xB5, 0xB5),
                                            const QColor& endColor = QColor(0xB5, 0xD6, 0xFF));

}  // namespace vadavuv::training
