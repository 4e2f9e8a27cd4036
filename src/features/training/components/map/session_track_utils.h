#pragma once

#include "features/training/model/sample_series.h"
#include "vadavuv_ui_library/vadavuv_widgets/crumb_trail_map/crumb_trail_location.h"

#include <optional>
#include <vector>

namespace vadavuv::training {

struct TrainingSession;

// The first position of the first lap of the first sub-session; later laps are not searched.
std::optional<Position> startOfSessionOrDefault(const TrainingSession& session);
// Every lap's positions, lap by lap in sub-session order and in series order.
std::vector<ui::CrumbTrailLocation> crumbTrailLocations(const TrainingSession& session);

}  // namespace vadavuv::training
