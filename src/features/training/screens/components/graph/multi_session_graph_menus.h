#pragma once

#include "features/training/screens/components/graph/graph_menu_model.h"

#include <vector>

namespace vadavuv::training {

class TrainingMultiSessionGraphProvider;

// "X-Axis", "Variables", "Layout" and "Options" of the comparison chart, from the provider's
// state of the moment. In the "More" popup "Show Averages" stands at the top level.
std::vector<GraphMenu> multiSessionGraphMenus(TrainingMultiSessionGraphProvider& provider);

}  // namespace vadavuv::training
