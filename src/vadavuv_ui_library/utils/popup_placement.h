#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace vadavuv::ui {

// Where a popup opens beside its anchor, kept inside the screen's usable area.
struct PopupPlacement {
  QPoint topLeft;
  // The height the popup gets there: its own, or less when neither side has room for it (the
  // popup then scrolls its content).
  int height = 0;
  bool above = false;
};

// Below the anchor (both in global coordinates) when the popup fits there, else above it when
// it fits there, else on the side with more room at the height that room allows. Its left edge
// is the anchor's (its right edge the anchor's with `alignRight`), moved inside the area.
PopupPlacement placePopup(const QRect& anchor, const QSize& size, const QRect& area, int gap = 4,
                          bool alignRight = false);

// Sizes and moves `popup` (a top-level popup window) by placePopup for `anchor` on the
// anchor's screen; its width stays, its height is the placement's. `height`: the height it
// wants (its size hint's when negative; a popup that scrolls tells its content's).
PopupPlacement placePopupOnScreen(QWidget* popup, const QWidget* anchor, int gap = 4, bool alignRight = false,
                                  int height = -1);

}  // namespace vadavuv::ui
