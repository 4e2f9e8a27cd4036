/*
 * Paints the app's SVG drawings as widgets, plain or animated. The variant and the theme's
 * brightness select a path and an optional tint, and the path is loaded from the assets folder or
 * from the compiled-in drawings. Painting goes through an off-screen image, which is then drawn
 * with the widget's opacity, rotation and scale. The animated classes only drive those three
 * values with timers; the base class does the drawing.
 */
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QCoreApplication>
#include <QDir>
#include <QEasingCurve>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QVariantAnimation>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/builtin_drawings.h"

namespace vadavuv::ui {

VadavuvSvgAsset svgAssetFor(VadavuvSvgVariant variant, bool dark) {
  switch (variant) {
    case VadavuvSvgVariant::bike:
      return {dark ? "assets/icons/vadavuv_bike.svg" : "assets/icons/vadavuv_bike_black.svg", {}};
    case VadavuvSvgVariant::aiAssistant:
      // Both paths lead to the same built-in shape; the tint replaces its colour, so light and
      // dark differ through the colour given here.
      return {dark ? "assets/icons/ai_assistant_white.svg" : "assets/icons/ai_assistant.svg",
              QColor::fromRgba(dark ? 0xFFFECACAu : 0xFFC2185Bu)};
    case VadavuvSvgVariant::sleep:
      return {"assets/icons/vadavuv_icon_sleep.svg", {}};
    case VadavuvSvgVariant::runningShoe:
      return {dark ? "assets/icons/vadavuv_shoe.svg" : "assets/icons/vadavuv_shoe_black.svg", {}};
  }
  // Reached only for a value outside the enum; the path is then empty and there is no tint.
  return {};
}

QString resolveAssetPath(const QString& relativePath) {
  const QString base = qEnvironmentVariableIsSet("VADAVUV_ASSETS_DIR")
                           ? qEnvironmentVariable("VADAVUV_ASSETS_DIR")
                           : QCoreApplication::applicationDirPath();
  // The environment is read on each call, and filePath returns an absolute path unchanged.
  return QDir(base).filePath(relativePath);
}

namespace {

// A drawing file in the assets folder wins; otherwise the compiled-in one.
void loadDrawing(QSvgRenderer& renderer, const QString& relativePath) {
  const QString file = resolveAssetPath(relativePath);
  // Existence alone decides: a file that is there is used even if the renderer cannot parse it,
  // with no second try from the built-in drawings.
  if (QFileInfo::exists(file)) {
    renderer.load(file);
    return;
  }
  renderer.load(builtinDrawing(relativePath));
}

}  // namespace

VadavuvIconSvg::VadavuvIconSvg(VadavuvSvgVariant variant, QWidget* parent)
    : QWidget(parent), variant_(variant) {
  setAttribute(Qt::WA_TranslucentBackground);
  connect(&ThemeController::instance(), &ThemeController::changed, this,
          qOverload<>(&QWidget::update));
}

VadavuvSvgAsset VadavuvIconSvg::currentAsset() const {
  return svgAssetFor(variant_, currentTheme().isDark());
}

void VadavuvIconSvg::setOpacity(qreal opacity) {
  opacity_ = opacity;
  update();
}

void VadavuvIconSvg::setTransform(qreal rotation, qreal scale) {
  rotation_ = rotation;
  scale_ = scale;
  update();
}

QSize VadavuvIconSvg::sizeHint() const {
  QSvgRenderer renderer;
  loadDrawing(renderer, currentAsset().path);
  // The drawing's own size, 64 by 64 for the built-in ones, or 24 by 24 when nothing could be
  // loaded.
  return renderer.isValid() ? renderer.defaultSize() : QSize(24, 24);
}

void VadavuvIconSvg::paintEvent(QPaintEvent*) {
  const VadavuvSvgAsset asset = currentAsset();
  QSvgRenderer renderer;
  loadDrawing(renderer, asset.path);
  if (!renderer.isValid()) return;  // missing drawings draw nothing
  QSizeF size = renderer.defaultSize();
  // Fits the drawing into the widget without distortion: 64 by 64 in a widget of 100 by 40 becomes
  // 40 by 40, and the target below starts at x 30, y 0.
  size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
  const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                      size.height());
  // Sized in device pixels but painted in logical ones: a 24 by 24 widget at ratio 2 gets 48 by 48
  // pixels, which keeps the drawing sharp.
  QImage image(this->size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatioF());
  image.fill(Qt::transparent);
  {
    QPainter ip(&image);
    ip.setRenderHint(QPainter::Antialiasing);
    renderer.render(&ip, target);
    if (asset.tint) {
      // SourceIn keeps the alpha already in the image and replaces the colour. It needs the
      // separate image, because on the widget itself it would also tint what lies behind the
      // drawing. The block ends this painter before the image is drawn.
      ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
      ip.fillRect(QRectF(QPointF(0, 0), QSizeF(this->size())), *asset.tint);
    }
  }
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setOpacity(opacity_);
  // Painter transforms reach the points in reverse order: the centre moves to the origin, scale
  // and rotation act there, and this first call moves it back.
  p.translate(width() / 2.0, height() / 2.0);
  p.rotate(rotation_ * 180.0 / 3.14159);
  p.scale(scale_, scale_);
  p.translate(-width() / 2.0, -height() / 2.0);
  p.drawImage(QPointF(0, 0), image);
}

VadavuvIconSvgAnimated::VadavuvIconSvgAnimated(VadavuvSvgVariant variant, QWidget* parent)
    : VadavuvIconSvg(variant, parent) {
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(600);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { setOpacity(v.toReal()); });
  // Each finished run flips the direction and starts again, which makes the pulse endless; the
  // animation is a child of the widget and ends with it.
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    animation_->setDirection(animation_->direction() == QAbstractAnimation::Forward
                                 ? QAbstractAnimation::Backward
                                 : QAbstractAnimation::Forward);
    animation_->start();
  });
  // Set before the start so that the drawing is not shown at its default full opacity first.
  setOpacity(0);
  animation_->start();
}

VadavuvIconSvgBouncySpinAnimated::VadavuvIconSvgBouncySpinAnimated(QWidget* parent)
    : VadavuvIconSvg(VadavuvSvgVariant::bike, parent) {
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(2000);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    const qreal t = v.toReal();
    // OutElastic overshoots before it settles at 1, so the bike swings past the full turn and
    // comes back. At t = 1 the angle is one full turn and the scale is 0.8 + 0.4 = 1.2, held
    // during the pause.
    const qreal rotation = QEasingCurve(QEasingCurve::OutElastic).valueForProgress(t);
    const qreal scale = 0.8 + 0.4 * QEasingCurve(QEasingCurve::OutBounce).valueForProgress(t);
    setTransform(rotation * 2 * 3.14159, scale);
  });
  // The pause timer belongs to this widget, so a removed icon starts no further cycle.
  pause_ = new QTimer(this);
  pause_->setSingleShot(true);
  pause_->setInterval(200);
  connect(pause_, &QTimer::timeout, this, &VadavuvIconSvgBouncySpinAnimated::startCycle);
  // Animation end starts the pause and the pause's timeout starts the next cycle; the single-shot
  // timer keeps it to one start per pause.
  connect(animation_, &QVariantAnimation::finished, pause_, qOverload<>(&QTimer::start));
  startCycle();
}

void VadavuvIconSvgBouncySpinAnimated::startCycle() {
  ++cycles_;
  animation_->stop();
  // Rewound explicitly, so a cycle begins at progress 0 whatever state the last one left.
  animation_->setCurrentTime(0);
  animation_->start();
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_icon_svg.cpp"
