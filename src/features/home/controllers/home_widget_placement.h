#pragma once

#include "features/home/controllers/selected_dashboard.h"

#include <QPoint>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::home {

// Where a widget goes on the selected dashboard at the window's width: the grid's columns and
// first free cells, a section's next place, the phone list's order.
class HomeWidgetPlacement {
 public:
  // `windowWidth`: the width of the application's current window; none while there is no window.
  HomeWidgetPlacement(const SelectedDashboard& dashboard,
                      std::function<std::optional<double>()> windowWidth)
      : dashboard_(dashboard), windowWidth_(std::move(windowWidth)) {}

  std::optional<double> windowWidth() const { return windowWidth_ ? windowWidth_() : std::nullopt; }
  bool phoneSized() const;
  // A grid dashboard shown as the phone's list.
  bool usesPhoneList() const;
  bool lanes() const;
  int gridColumnCount(std::optional<double> windowWidth = std::nullopt) const;
  QPoint bestGridPosition(const ui::VadavuvWidgetSpecV2& spec, int columns) const;
  qint64 nextZInSection(qint64 lane, qint64 section) const;
  std::vector<ui::VadavuvWidgetSpecV2> phoneListOrder() const;

 private:
  const SelectedDashboard& dashboard_;
  std::function<std::optional<double>()> windowWidth_;
};

}  // namespace vadavuv::home
