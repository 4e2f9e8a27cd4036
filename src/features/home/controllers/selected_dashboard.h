#pragma once

#include "features/dashboard/data/dashboard.h"
#include "utils/observable.h"

#include <optional>
#include <vector>

namespace vadavuv::home {

// The dashboard Home shows, as its controller holds it; its parts read it.
using SelectedDashboard = ui::components::Observable<std::optional<dashboard::Dashboard>>;

// Its widgets; none while no dashboard is selected.
inline const std::vector<ui::VadavuvWidgetSpecV2>& widgetsOf(const SelectedDashboard& dashboard) {
  static const std::vector<ui::VadavuvWidgetSpecV2> kNone;
  return dashboard() ? dashboard()->widgets : kNone;
}

// Its name; "default" while no dashboard is selected.
inline QString nameOf(const SelectedDashboard& dashboard) {
  return dashboard() ? dashboard()->name : QStringLiteral("default");
}

}  // namespace vadavuv::home
