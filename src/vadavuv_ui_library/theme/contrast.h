#pragma once

#include <QColor>

namespace vadavuv::ui {

// The WCAG 2 contrast ratio of two opaque colours, 1 (none) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// `color` (its alpha laid over `ground`) as it is seen on `ground`.
QColor blendedOver(const QColor& color, const QColor& ground);
// `color` darkened on a light ground, lightened on a dark one, until it reads on `ground` at
// `ratio` (4.5: body text); a colour that already does is kept. Data colours such as a yellow
// level stay recognisable while their text stays legible.
QColor readableOn(const QColor& color, const QColor& ground, double ratio = 4.5);

}  // namespace vadavuv::ui
