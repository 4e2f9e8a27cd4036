#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace vadavuv::ui {

// An opaque colour chosen on a saturation and value area with a hue slider under it, the
// choice shown as a swatch and read out in RGB, HSV and HSL. 300 logical pixels wide.
class VadavuvColorPicker : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;

  explicit VadavuvColorPicker(const QColor& initial, QWidget* parent = nullptr);

  QColor currentColor() const;
  // Opaque; no change signal.
  void setCurrentColor(const QColor& color);

  // "RGB r, g, b", "HSV h°, s%, v%" and "HSL h°, s%, l%", one a line.
  QString readout() const;

 Q_SIGNALS:
  void colorChanged(const QColor& color);

 private:
  friend class ColorPickerArea;
  friend class ColorPickerHue;
  void pick(double hue, double saturation, double value);
  void refresh();

  // Kept apart from the colour so a grey keeps its hue while the user moves through it.
  double hueFraction_ = 0;  // 0..1
  double saturation_ = 0;   // 0..1
  double value_ = 1;        // 0..1
  QWidget* area_;
  QWidget* hue_;
  QWidget* swatch_;
  QLabel* readout_;
};

}  // namespace vadavuv::ui
