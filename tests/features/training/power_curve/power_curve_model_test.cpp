/*
 * Checks the critical-power fit and the eFTP derived from a power curve. Hand-made points go
 * through summarisePowerCurve, which orders them by duration, fits P = CP + W' / t where it can
 * and takes eFTP from the 20-minute power. The last test calls the estimator directly with a model
 * of its own, to cover a curve without a 20-minute point.
 */
#include "features/training/power_curve/power_curve_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vadavuv::training {
namespace {

std::vector<PowerCurvePoint> curve(std::initializer_list<std::pair<int, double>> points) {
  std::vector<PowerCurvePoint> out;
  for (const auto& [duration, watts] : points) {
    PowerCurvePoint p;
    p.durationSeconds = duration;
    p.averagePower = watts;
    out.push_back(p);
  }
  return out;
}

struct FitCase {
  const char* name;
  std::vector<PowerCurvePoint> points;
  std::optional<PowerCurveCpModel> model;
  std::optional<double> eftp;
};

class CriticalPowerTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(CriticalPowerTest, ModelAndEftp) {
  const auto& c = GetParam();
  const auto summary = summarisePowerCurve(c.points);
  // Presence is asserted before the values are read, since dereferencing an empty optional is
  // undefined; a mismatch ends the case here.
  ASSERT_EQ(summary.model.has_value(), c.model.has_value());
  if (c.model) {
    EXPECT_NEAR(summary.model->criticalPower, c.model->criticalPower, 1e-6);
    EXPECT_NEAR(summary.model->wPrime, c.model->wPrime, 1e-4);
  }
  ASSERT_EQ(summary.eftp.has_value(), c.eftp.has_value());
  if (c.eftp) {
    EXPECT_NEAR(*summary.eftp, *c.eftp, 1e-9);
  }
  // Strictly rising durations mean sorted and without repeats; the first case passes its 1200 s
  // point first to exercise this. Starting at 1 also covers an empty curve.
  for (std::size_t k = 1; k < summary.points.size(); ++k)
    EXPECT_LT(summary.points[k - 1].durationSeconds, summary.points[k].durationSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CriticalPowerTest,
    ::testing::Values(
        // On P = 250 + 15000 / t; the 20-minute point gives 0.95 x 262.5.
        FitCase{"onTheLine", curve({{1200, 262.5}, {300, 300}, {600, 275}}), PowerCurveCpModel{250, 15000}, 249.375},
        // Durations outside 180-1200 s take no part in the fit.
        FitCase{"shortAndLongIgnored", curve({{60, 900}, {300, 300}, {600, 275}, {1200, 262.5}, {1800, 100}}),
                PowerCurveCpModel{250, 15000}, 249.375},
        // Power rising with duration gives a negative W': no model, eFTP from the 20-minute point.
        FitCase{"risingPowers", curve({{300, 250}, {600, 260}, {1200, 270}}), std::nullopt, 256.5},
        FitCase{"twoPointsOnly", curve({{300, 300}, {600, 275}}), std::nullopt, std::nullopt},
        // A non-positive power does not count as a point of the fit.
        FitCase{"zeroPowerLeftOut", curve({{180, 0}, {300, 300}, {600, 275}}), std::nullopt, std::nullopt},
        FitCase{"empty", {}, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PowerCurveEftp, ModelledTwentyMinutesWithoutThatPoint) {
  // The model stands in for the absent point: 240 + 12000 / 1200 = 250 W, so eFTP is 237.5 W. With
  // neither a model nor that point there is no estimate.
  const PowerCurveCpModel model{240, 12000};
  EXPECT_NEAR(*PowerCurveEftpEstimator::estimate(model, curve({{300, 280}})), 0.95 * 250, 1e-9);
  EXPECT_FALSE(PowerCurveEftpEstimator::estimate(std::nullopt, curve({{300, 280}})));
}

}  // namespace
}  // namespace vadavuv::training
