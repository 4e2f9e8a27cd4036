/*
 * Paints three placeholder bars as one path filled with a moving gradient. The looping cycle
 * animation only asks for repaints; paintEvent() reads its current value and turns it into the
 * band's position. A second animation moves `shown_`, the size that is drawn, towards the widget's
 * real size after a resize. Colours are looked up at each paint, so a changed theme shows with the
 * next frame.
 */
#include "common_components/ai/skeleton_shimmer.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVariantAnimation>

namespace vadavuv::ui::components {
namespace {

// `top` at `alpha` painted over an opaque `ground`.
QColor blendOver(const QColor& top, qreal alpha, const QColor& ground) {
  // Each channel is a rounded weighted mean: 255 at 0.72 over 100 gives 212.
  auto mix = [&](int a, int b) { return int(std::lround(a * alpha + b * (1 - alpha))); };
  return QColor(mix(top.red(), ground.red()), mix(top.green(), ground.green()), mix(top.blue(), ground.blue()));
}

}  // namespace

SkeletonShimmer::SkeletonShimmer(QWidget* parent)
    : QWidget(parent), cycle_(new QVariantAnimation(this)), resize_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("agentChatSkeleton"));
  cycle_->setObjectName(QStringLiteral("agentChatSkeletonCycle"));
  cycle_->setStartValue(0.0);
  cycle_->setEndValue(1.0);
  cycle_->setDuration(kCycleMs);
  cycle_->setLoopCount(-1);
  connect(cycle_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  cycle_->start();
  resize_->setObjectName(QStringLiteral("agentChatSkeletonResize"));
  resize_->setDuration(kResizeMs);
  resize_->setEasingCurve(QEasingCurve::OutCubic);
  connect(resize_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    shown_ = value.toSize();
    update();
  });
  setMinimumHeight(kMinimumHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

std::array<int, 3> SkeletonShimmer::barWidths(int available) {
  // With no width yet, 400 stands in and the bars become 352, 280 and 160.
  const int w = available > 0 ? available : 400;
  return {int(std::lround(w * 0.88)), int(std::lround(w * 0.70)), int(std::lround(w * 0.40))};
}

QColor SkeletonShimmer::baseColor() {
  const auto& scheme = currentTheme().colorScheme;
  return blendOver(scheme.onSurface, scheme.dark ? 0.26 : 0.14, scheme.surface);
}

QColor SkeletonShimmer::highlightColor() {
  return blendOver(Qt::white, currentTheme().colorScheme.dark ? 0.34 : 0.72, baseColor());
}

std::pair<qreal, qreal> SkeletonShimmer::bandSpan(qreal t, int available) {
  // Alignments: -1 is the left edge, 1 the right.
  const qreal w = available > 0 ? available : 400;
  // Maps an alignment to pixels. The band is half the width: at 400 it spans -30 to 170 for t = 0
  // and 440 to 640 for t = 1.
  auto x = [w](qreal alignment) { return (alignment + 1) / 2 * w; };
  return {x(2.35 * t - 1.15), x(2.35 * t - 0.15)};
}

// The bars need 3 * 12 + 2 * 10 = 56, which exceeds the minimum of 52.
QSize SkeletonShimmer::sizeHint() const { return {400, std::max(kMinimumHeight, 3 * kBarHeight + 2 * kBarGap)}; }

void SkeletonShimmer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Until it has been seen, a size is taken as it is; later ones are grown or shrunk to.
  if (!painted_ || !shown_.isValid() || shown_.isEmpty()) {
    shown_ = size();
    return;
  }
  resize_->stop();
  // Starting from the size drawn now, not from the previous target, keeps a resize that interrupts
  // another from jumping.
  resize_->setStartValue(shown_);
  resize_->setEndValue(size());
  resize_->start();
}

void SkeletonShimmer::paintEvent(QPaintEvent*) {
  painted_ = true;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QSize drawn = shown_.isValid() ? shown_ : size();
  p.setClipRect(QRect(QPoint(0, 0), drawn));
  const auto [from, to] = bandSpan(cycle_->currentValue().toDouble(), drawn.width());
  QLinearGradient band(from, 0, to, 0);
  const QColor base = baseColor();
  band.setColorAt(0.0, base);
  // Only the stretch from 0.35 to 0.65 is lit; beyond the band Qt continues the end colours, so
  // the rest of the bars stays at the base colour.
  band.setColorAt(0.35, base);
  band.setColorAt(0.5, highlightColor());
  band.setColorAt(0.65, base);
  band.setColorAt(1.0, base);
  QPainterPath bars;
  int y = 0;
  for (const int w : barWidths(drawn.width())) {
    bars.addRoundedRect(QRectF(0, y, w, kBarHeight), 4, 4);
    y += kBarHeight + kBarGap;
  }
  p.fillPath(bars, band);
}

}  // namespace vadavuv::ui::components

#include "moc_skeleton_shimmer.cpp"
