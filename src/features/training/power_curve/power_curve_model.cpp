/*
 * Derives a critical-power model and an eFTP from the points of a curve. summarisePowerCurve sorts
 * the points, fits the model and hands both to the estimator, which turns to the model only when
 * there is no usable 20-minute point.
 */
#include "features/training/power_curve/power_curve_model.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

// With x = 1/t the model is a straight line whose slope is W' and whose intercept is CP. For
// example, 300 W at 300 s, 275 W at 600 s and 262.5 W at 1200 s give W' = 15000 J and CP = 250 W.
std::optional<PowerCurveCpModel> PowerCurveCpModelFitter::fit(const std::vector<PowerCurvePoint>& points) {
  double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (const auto& p : points) {
    if (p.durationSeconds < 180 || p.durationSeconds > 1200) continue;
    if (!std::isfinite(p.averagePower) || p.averagePower <= 0.0) continue;
    const double x = 1.0 / p.durationSeconds;
    const double y = p.averagePower;
    n += 1;
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += x * x;
  }
  if (n < 3) return std::nullopt;
  const double d = n * sxx - sx * sx;
  // The denominator vanishes when the points share one duration, as no slope can be found then.
  if (std::abs(d) < 1e-12) return std::nullopt;
  const double wPrime = (n * sxy - sx * sy) / d;
  const double cp = (sy - sx * wPrime) / n;
  if (!std::isfinite(wPrime) || !std::isfinite(cp) || wPrime <= 0.0 || cp <= 0.0) return std::nullopt;
  return PowerCurveCpModel{cp, wPrime};
}

std::optional<double> PowerCurveEftpEstimator::estimate(const std::optional<PowerCurveCpModel>& model,
                                                        const std::vector<PowerCurvePoint>& points) {
  const auto twenty =
      std::find_if(points.begin(), points.end(), [](const PowerCurvePoint& p) { return p.durationSeconds == 1200; });
  if (twenty != points.end() && std::isfinite(twenty->averagePower)) return 0.95 * twenty->averagePower;
  if (model) {
    // CP 250 W and W' 15000 J give 262.5 W here and an eFTP of about 249.4 W.
    const double modelled = model->criticalPower + model->wPrime / 1200.0;
    if (std::isfinite(modelled) && modelled > 0.0) return 0.95 * modelled;
  }
  return std::nullopt;
}

PowerCurveSummary summarisePowerCurve(std::vector<PowerCurvePoint> points) {
  std::stable_sort(points.begin(), points.end(),
                   [](const PowerCurvePoint& a, const PowerCurvePoint& b) { return a.durationSeconds < b.durationSeconds; });
  PowerCurveSummary s;
  s.model = PowerCurveCpModelFitter::fit(points);
  s.eftp = PowerCurveEftpEstimator::estimate(s.model, points);
  // Moved last, because the fit and the estimate still read the points.
  s.points = std::move(points);
  return s;
}

}  // namespace vadavuv::training
