#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/circular_progress/circular_progress_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_bar/progress_bar_widget.h"

#include "support/event_driving.h"

#include <QImage>
#include <QPixmap>

#include <cmath>
#include <limits>

namespace vadavuv::ui {
namespace {

// The colour the ring shows on its centre line, `degrees` clockwise from the top.
QColor ringColourAt(const CircularProgressWidget& ring, const QImage& shown, double degrees) {
  const QRectF r = ring.ringRect();
  const double a = degrees * M_PI / 180;
  return shown.pixelColor((r.center() + QPointF(std::sin(a), -std::cos(a)) * (r.width() / 2)).toPoint());
}

bool sameColour(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

// The angles (clockwise from the top) the ring shows filled in `colour`, of those asked.
std::vector<double> filledAngles(CircularProgressWidget& ring, const QColor& colour, const std::vector<double>& asked) {
  test::finishAnimations(&ring);
  const QImage shown = ring.grab().toImage();
  std::vector<double> out;
  for (double a : asked)
    if (sameColour(ringColourAt(ring, shown, a), colour)) out.push_back(a);
  return out;
}

TEST(ProgressColor, ByRatioAndLimitType) {
  using C = ProgressColor;
  struct Case {
    double ratio;
    std::optional<LimitType> limit;
    C color;
  };
  const std::vector<Case> cases = {
      {1.5, LimitType::moreThan, C::green},  {1.0, std::nullopt, C::green},        {0.8, LimitType::moreThan, C::lightGreen},
      {0.5, LimitType::moreThan, C::yellow}, {0.3, std::nullopt, C::orange},       {0.0, LimitType::moreThan, C::red},
      {1.0, LimitType::lessThan, C::red},    {0.8, LimitType::lessThan, C::orange}, {0.6, LimitType::lessThan, C::yellow},
      {0.49, LimitType::lessThan, C::green}, {0.1, LimitType::lessThan, C::green},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt, C::red},
  };
  for (const auto& c : cases) EXPECT_EQ(progressColorFor(c.ratio, c.limit), c.color) << c.ratio;
}

TEST(ProgressBarWidget, TextsFillAndGeometry) {
  struct Case {
    double value, target;
    std::optional<LimitType> limit;
    QString left, right;
    double fill;
    ProgressColor color;
  };
  const std::vector<Case> cases = {
      {150, 100, LimitType::moreThan, "150 / 100", "150%", 1.0, ProgressColor::green},
      {80, 100, LimitType::lessThan, "80 / 100", "80%", 0.8, ProgressColor::orange},
      {1500, 2000, std::nullopt, "1.5k / 2.0k", "75%", 0.75, ProgressColor::lightGreen},
      {12.4, 0, std::nullopt, "12.4 / 0", "0%", 0.0, ProgressColor::red},
      {12.0, 0, LimitType::lessThan, "12 / 0", "0%", 0.0, ProgressColor::green},
      {-5, 10, std::nullopt, "-5 / 10", "-50%", 0.0, ProgressColor::red},
  };
  for (const auto& c : cases) {
    ProgressBarWidget bar(c.value, c.target, c.limit);
    bar.resize(232, bar.sizeHint().height());
    EXPECT_EQ(bar.valueText(), c.left);
    EXPECT_EQ(bar.percentageText(), c.right);
    EXPECT_DOUBLE_EQ(bar.fill(), c.fill);
    EXPECT_EQ(bar.color(), c.color) << c.left.toStdString();
    // 16 px padding, a 20 px track, the filled part a share of the track.
    EXPECT_EQ(bar.trackRect(), QRectF(16, 16, 200, 20));
    EXPECT_DOUBLE_EQ(bar.filledRect().width(), 200 * c.fill);
  }
}

TEST(CircularProgressWidget, RingGeometryAndPercentage) {
  CircularProgressWidget ring(30, 40, std::nullopt, CircularProgressWidget::Options{true, 120, 12});
  ring.resize(ring.sizeHint());
  EXPECT_EQ(ring.sizeHint(), QSize(152, 164));
  // The stroke is centred on the ring: inset by half the line width.
  EXPECT_EQ(ring.ringRect(), QRectF(22, 22, 108, 108));
  // Filled clockwise from the top to three quarters (the round cap reaches a few degrees past).
  const std::vector<double> around{10, 135, 250, 290, 340};
  EXPECT_EQ(filledAngles(ring, progressColorValue(ProgressColor::lightGreen), around), (std::vector<double>{10, 135, 250}));
  EXPECT_EQ(ring.percentageText(), "75%");
  EXPECT_EQ(ring.color(), ProgressColor::lightGreen);

  ring.setValues(500, 100, LimitType::lessThan);
  EXPECT_EQ(filledAngles(ring, progressColorValue(ProgressColor::red), around), around) << "past the target: the whole ring";
  EXPECT_EQ(ring.percentageText(), "500%");
  EXPECT_EQ(ring.color(), ProgressColor::red);
  // Offscreen render: no crash through the paint path.
  QImage image(ring.size(), QImage::Format_ARGB32);
  ring.render(&image);
}

}  // namespace
}  // namespace vadavuv::ui
