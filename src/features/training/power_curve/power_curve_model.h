#pragma once

#include "features/training/power_curve/power_curve_point.h"

#include <optional>
#include <vector>

namespace vadavuv::training {

// Two-parameter critical-power model: P(t) = CP + W' / t.
struct PowerCurveCpModel {
  double criticalPower = 0.0;  // watts
  double wPrime = 0.0;         // joules above CP
};

// One curve (points sorted by duration, one per duration) with its model and eFTP.
struct PowerCurveSummary {
  std::vector<PowerCurvePoint> points;
  std::optional<PowerCurveCpModel> model;
  std::optional<double> eftp;  // watts
};

// All time, the last 90 days and the previous calendar year, in this order.
struct PowerCurveComparisonResult {
  PowerCurveSummary allTime;
  PowerCurveSummary last90Days;
  PowerCurveSummary previousSeason;
};

class PowerCurveCpModelFitter {
 public:
  // Least squares of P against 1/t over the points of 180-1200 s; at least three of them, and
  // both parameters finite and positive, or no model.
  static std::optional<PowerCurveCpModel> fit(const std::vector<PowerCurvePoint>& points);
};

class PowerCurveEftpEstimator {
 public:
  // 95 % of the 20-minute best, or of the model's 20-minute power when there is no such point.
  static std::optional<double> estimate(const std::optional<PowerCurveCpModel>& model,
                                        const std::vector<PowerCurvePoint>& points);
};

// The points sorted by duration with the model and eFTP they give.
PowerCurveSummary summarisePowerCurve(std::vector<PowerCurvePoint> points);

}  // namespace vadavuv::training
