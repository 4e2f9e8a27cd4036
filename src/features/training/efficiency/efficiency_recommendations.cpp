/*
 * Turns the verdict on a trend and an optional decoupling figure into advice entries, each with a
 * title, a message and the percentage that the message quotes. The trend works as a gate before it
 * works as input: without enough data the decoupling is not looked at either. A trend has a single
 * direction, so the breakthrough and decline rules exclude each other and at most two entries come
 * out.
 */
#include "features/training/efficiency/efficiency_recommendations.h"

#include <cmath>

namespace vadavuv::training {

namespace {

constexpr double kBreakthroughPercent = 10.0;
// Stricter than the analyzer's own limit: a drop of 12 % counts as declining there but gives no
// entry here.
constexpr double kDeclinePercent = 15.0;
constexpr double kDriftPercent = 10.0;

QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

}  // namespace

std::vector<EfficiencyRecommendation> EfficiencyRecommendationGenerator::generate(
    std::optional<double> decoupling, const EfficiencyTrendAnalysis& trend) {
  std::vector<EfficiencyRecommendation> out;
  if (trend.direction == EfficiencyTrendDirection::insufficientData) return out;
  // The direction already carries the sign, so a change of -18.04 reads "dropped by 18.0%".
  const double m = std::abs(trend.changePercent);
  if (trend.direction == EfficiencyTrendDirection::improving && m > kBreakthroughPercent) {
    out.push_back({EfficiencyRecommendationType::breakthrough, QStringLiteral("Efficiency Breakthrough"),
                   QStringLiteral("Your efficiency has improved by ") + oneDecimal(m) +
                       QStringLiteral("% recently. Keep up the current training approach!"),
                   m});
  }
  if (trend.direction == EfficiencyTrendDirection::declining && m > kDeclinePercent) {
    out.push_back({EfficiencyRecommendationType::declineWarning, QStringLiteral("Efficiency Decline"),
                   QStringLiteral("Your efficiency has dropped by ") + oneDecimal(m) +
                       QStringLiteral("% recently. Consider more aerobic base work or check for overtraining."),
                   m});
  }
  // Positive decoupling is heart rate drifting up against the output.
  if (decoupling && *decoupling > kDriftPercent) {
    out.push_back({EfficiencyRecommendationType::decouplingAlert, QStringLiteral("High Cardiac Drift"),
                   QStringLiteral("Decoupling of ") + oneDecimal(*decoupling) +
                       QStringLiteral("% exceeds the 10% threshold. Consider reducing intensity or building more "
                                      "aerobic base."),
                   *decoupling});
  }
  return out;
}

}  // namespace vadavuv::training
