#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QTimer;
class QVariantAnimation;

namespace vadavuv::ui {

enum class VadavuvSvgVariant { bike, sleep, aiAssistant, runningShoe };

// The asset of a drawing for a brightness and its tint (none for most drawings).
struct VadavuvSvgAsset {
  QString path;  // relative to the assets folder, e.g. "assets/icons/vadavuv_bike.svg"
  std::optional<QColor> tint;
};
VadavuvSvgAsset svgAssetFor(VadavuvSvgVariant variant, bool dark);

// Where asset paths are resolved: VADAVUV_ASSETS_DIR, else next to the executable.
QString resolveAssetPath(const QString& relativePath);

// One of the app's drawings in the variant for the theme in force, at its own size.
class VadavuvIconSvg : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvIconSvg(VadavuvSvgVariant variant, QWidget* parent = nullptr);
  VadavuvSvgVariant variant() const { return variant_; }
  VadavuvSvgAsset currentAsset() const;
  void setOpacity(qreal opacity);
  // Rotation in radians and scale about the centre.
  void setTransform(qreal rotation, qreal scale);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  VadavuvSvgVariant variant_;
  qreal opacity_ = 1;
  qreal rotation_ = 0;
  qreal scale_ = 1;
};

// Pulsing drawing: opacity 0..1 over 600 ms, ease-in-out, back and forth for ever.
class VadavuvIconSvgAnimated : public VadavuvIconSvg {
  Q_OBJECT

 public:
  explicit VadavuvIconSvgAnimated(VadavuvSvgVariant variant, QWidget* parent = nullptr);

 private:
  QVariantAnimation* animation_;
};

// The bike spinning (elastic) and bouncing (0.8..1.2) over 2 s, a 200 ms pause between cycles.
class VadavuvIconSvgBouncySpinAnimated : public VadavuvIconSvg {
  Q_OBJECT

 public:
  explicit VadavuvIconSvgBouncySpinAnimated(QWidget* parent = nullptr);
  int cyclesStarted() const { return cycles_; }

 private:
  void startCycle();

  QVariantAnimation* animation_;
  QTimer* pause_;
  int cycles_ = 0;
};

}  // namespace vadavuv::ui
