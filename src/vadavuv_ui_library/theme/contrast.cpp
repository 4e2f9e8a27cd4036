/*
 * Measures how well two colours can be told apart and shifts a colour until it reads on its
 * ground. readableOn() first flattens the colour's alpha with blendedOver(), because the contrast
 * formula knows nothing of transparency, then compares luminances.
 */
#include "vadavuv_ui_library/theme/contrast.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::ui {
namespace {

// Undoes the sRGB gamma, as luminance is a weighted sum of linear light.
double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(const QColor& c) {
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The lighter one goes on top, so the order of the arguments does not matter. Black on white
  // gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blendedOver(const QColor& color, const QColor& ground) {
  const double a = color.alphaF();
  return QColor::fromRgbF(static_cast<float>(color.redF() * a + ground.redF() * (1 - a)),
                          static_cast<float>(color.greenF() * a + ground.greenF() * (1 - a)),
                          static_cast<float>(color.blueF() * a + ground.blueF() * (1 - a)));
}

QColor readableOn(const QColor& color, const QColor& ground, double ratio) {
  const QColor base = ground.isValid() ? ground : QColor(Qt::white);
  const QColor seen = blendedOver(color, base);
  // A colour that passes is returned with its own alpha; a mixed one comes back opaque.
  if (contrastRatio(seen, base) >= ratio) return color;
  const bool lightGround = luminance(base) > 0.5;
  // Towards black or white in small steps: the first that reads keeps most of the hue.
  const QColor end = lightGround ? QColor(Qt::black) : QColor(Qt::white);
  // Each step goes 5 % further, and step 20 is the end colour itself.
  for (int step = 1; step <= 20; ++step) {
    const double t = step / 20.0;
    const QColor mixed = QColor::fromRgbF(static_cast<float>(seen.redF() + (end.redF() - seen.redF()) * t),
                                          static_cast<float>(seen.greenF() + (end.greenF() - seen.greenF()) * t),
                                          static_cast<float>(seen.blueF() + (end.blueF() - seen.blueF()) * t));
    if (contrastRatio(mixed, base) >= ratio) return mixed;
  }
  return end;
}

}  // namespace vadavuv::ui
