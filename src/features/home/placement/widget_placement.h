#pragma once

#include <QMap>
#include <QPoint>

#include <optional>
#include <vector>

namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}

namespace vadavuv::home {

using ui::VadavuvWidgetSpecV2;

inline constexpr int kFirstFitRows = 100;
inline constexpr int kColumnsWithoutContext = 12;
inline constexpr int kPhoneColumns = 2;

// The first free grid cell (column, row) for `widget` among `others`, scanning rows 0..99 and,
// within a row, columns left to right; below everything at column 0 when nothing fits.
QPoint findOptimalPositionForWidget(const VadavuvWidgetSpecV2& widget, const std::vector<VadavuvWidgetSpecV2>& others,
                                    int columns);
// (0, the lowest bottom edge of all widgets), 0 when there are none.
QPoint findBestPositionForWidget(const std::vector<VadavuvWidgetSpecV2>& widgets);

// The grid's column count for placing: 12 without a window, 2 on a phone-sized one (below 850),
// else the larger of 8 and width / 110.
int gridColumnCountForWidth(std::optional<double> windowWidth);

// Scroll-offset estimates that bring a widget to the middle of the viewport; arithmetic on the
// widget list, never a measurement of tiles.
class WidgetPositionCalculator {
 public:
  double calculateGridScrollOffset(const VadavuvWidgetSpecV2& widget, bool phone, double viewportHeight) const;
  double calculateLaneScrollOffset(const VadavuvWidgetSpecV2& widget, const std::vector<VadavuvWidgetSpecV2>& widgets,
                                   bool phone, double viewportHeight) const;
  double getWidgetHeightForLane(const VadavuvWidgetSpecV2& widget) const;
};

// Distances of a rectangle from the screen's left, top, right and bottom edges.
struct OverlayAnchor {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};
struct OverlayPosition {
  std::optional<double> left;
  std::optional<double> top;
  std::optional<double> right;
  bool operator==(const OverlayPosition&) const = default;
};
// Where the copy composer opens: beside the widget when 420 px are free there, else 20 px from
// the right edge; its top kept on screen.
OverlayPosition calculateOverlayPosition(const OverlayAnchor& anchor, double screenWidth, double screenHeight);

}  // namespace vadavuv::home
