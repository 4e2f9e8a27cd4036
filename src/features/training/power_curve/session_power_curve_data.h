#pragma once

#include "features/training/power_curve/power_curve_model.h"

#include <functional>

namespace vadavuv::training {

// What the details page's power curve shows: the session's own curve and the three comparison
// curves of its sport.
struct SessionPowerCurveData {
  PowerCurveSummary session;
  PowerCurveComparisonResult comparison;
};
// Loads the curves of a session and sport; may throw.
using SessionPowerCurveSource = std::function<SessionPowerCurveData(const QString& sessionId, const QString& sportType)>;

}  // namespace vadavuv::training
