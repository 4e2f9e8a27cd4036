#pragma once

class QPainter;
class QRect;

namespace vadavuv::ui {

// A popup panel's surface (a picker's list, a filter's editor): the theme's surface with a
// hairline border of its text colour, square corners. The kit's context menus draw their own
// rounded popover surface.
void paintPopupSurface(QPainter& p, const QRect& rect);

}  // namespace vadavuv::ui
