#pragma once

#include "features/planning/model/workout_step.h"

#include <QColor>

namespace vadavuv::planning {

// The phase's Material colour (warm-up green, active blue, rest grey, cool-down purple) at the
// given opacity.
inline QColor getPhaseIntensityClassColor(IntensityClass intensity, double opacity = 0.2) {
  QColor c;
  switch (intensity) {
    case IntensityClass::warmUp: c = QColor::fromRgba(0xFF4CAF50); break;
    case IntensityClass::active: c = QColor::fromRgba(0xFF2196F3); break;
    case IntensityClass::rest: c = QColor::fromRgba(0xFF9E9E9E); break;
    case IntensityClass::coolDown: c = QColor::fromRgba(0xFF9C27B0); break;
  }
  c.setAlphaF(static_cast<float>(opacity));
  return c;
}

}  // namespace vadavuv::planning
