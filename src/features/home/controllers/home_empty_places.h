#pragma once

#include "features/home/controllers/selected_dashboard.h"
#include "utils/observable.h"
#include "vadavuv_ui_library/dashboard/lanes/lanes_from_widgets.h"

#include <optional>
#include <set>
#include <vector>

namespace vadavuv::home {

// The empty lanes and sections the user added to the selected lane dashboard: shown as places to
// put a widget until one fills them or the dashboard is saved or replaced.
class HomeEmptyPlaces {
 public:
  explicit HomeEmptyPlaces(const SelectedDashboard& dashboard)
      : dashboard_(dashboard) {}

  ui::components::Observable<std::set<qint64>> lanes;
  ui::components::Observable<ui::EmptySectionIndices> sections;

  // At `atIndex`, else after the last lane with widgets or places.
  void addLane(std::optional<qint64> atIndex = std::nullopt);
  void removeLane(qint64 lane);
  // After the last section of the lane.
  void addSection(qint64 lane);
  void removeSection(qint64 lane, qint64 section);
  // A widget now stands in its lane's place and its section's.
  void filledBy(const ui::VadavuvWidgetSpecV2& spec);
  void clear();

 private:
  const SelectedDashboard& dashboard_;
};

}  // namespace vadavuv::home
