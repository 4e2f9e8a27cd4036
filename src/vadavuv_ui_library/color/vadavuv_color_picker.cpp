/*
 * Keeps the chosen colour as separate hue, saturation and value fractions and lets the user change
 * them by pressing or dragging on two painted child widgets. The children hold no colour of their
 * own: they paint from the picker's fractions and turn pointer positions into new ones, which they
 * send to pick(). pick() stores them, has refresh() update the swatch, the readout and both
 * children, and then emits colorChanged. setCurrentColor() also goes through refresh() but emits
 * nothing, so it can be called from a colorChanged handler without a loop.
 */
#include "vadavuv_ui_library/color/vadavuv_color_picker.h"

#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vadavuv::ui {

namespace {
constexpr int kPickerAreaHeight = 160;
constexpr int kPickerHueHeight = 16;
constexpr int kPickerSwatch = 36;

// Qt keeps sending moves to the pressed widget after the pointer has left it, so raw positions can
// fall below 0 or beyond the width.
double pickerUnit(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

// Saturation to the right, value upwards, at the picker's hue.
class ColorPickerArea : public QWidget {
 public:
  explicit ColorPickerArea(VadavuvColorPicker* picker) : QWidget(picker), picker_(picker) {
    setObjectName(QStringLiteral("colorPickerArea"));
    setFixedSize(VadavuvColorPicker::kWidth, kPickerAreaHeight);
    setCursor(Qt::CrossCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 6, 6);
    p.setClipPath(clip);
    // Two layers give the HSV square. This one mixes white into the pure hue by saturation, and
    // the black laid over it below scales each channel by the value: pure red half way down
    // becomes about half red.
    QLinearGradient across(0, 0, width(), 0);
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, QColor::fromHsvF(float(picker_->hueFraction_), 1, 1));
    p.fillRect(rect(), across);
    QLinearGradient down(0, 0, 0, height());
    down.setColorAt(0, QColor(0, 0, 0, 0));
    down.setColorAt(1, Qt::black);
    p.fillRect(rect(), down);
    // The marker is drawn unclipped, so the rounded corners do not cut it when the colour sits in
    // one.
    p.setClipping(false);
    // This is the inverse of take(), with the same width - 1 scale. At 300 px a saturation of 0.5
    // is drawn at 149.5, and 149.5 / 299 reads back as 0.5. The value axis is flipped because y
    // grows downwards.
    const QPointF at(picker_->saturation_ * (width() - 1), (1 - picker_->value_) * (height() - 1));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(at, 6, 6);
    // A thin dark ring outside the white one keeps the marker visible over pale colours.
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.drawEllipse(at, 7.5, 7.5);
  }
  void mousePressEvent(QMouseEvent* event) override { take(event->position()); }
  void mouseMoveEvent(QMouseEvent* event) override {
    // Move events report no button() of their own, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton) take(event->position());
  }

 private:
  void take(QPointF at) {
    // The hue passes through unchanged. The max() keeps the divisor from being zero.
    picker_->pick(picker_->hueFraction_, pickerUnit(at.x() / std::max(1, width() - 1)),
                  1 - pickerUnit(at.y() / std::max(1, height() - 1)));
  }
  VadavuvColorPicker* picker_;
};

// The hues from red round to red, left to right.
class ColorPickerHue : public QWidget {
 public:
  explicit ColorPickerHue(VadavuvColorPicker* picker) : QWidget(picker), picker_(picker) {
    setObjectName(QStringLiteral("colorPickerHue"));
    setFixedSize(VadavuvColorPicker::kWidth, kPickerHueHeight);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient hues(0, 0, width(), 0);
    // Seven stops at the sixths are the pure hues 60° apart, between which RGB changes linearly,
    // so a plain gradient shows the right hues. The last stop is held just under 1 and is red
    // again.
    for (int i = 0; i <= 6; ++i) hues.setColorAt(i / 6.0, QColor::fromHsvF(float(std::min(i / 6.0, 0.9999)), 1, 1));
    QPainterPath bar;
    bar.addRoundedRect(QRectF(rect()).adjusted(0, 3, 0, -3), 5, 5);
    p.fillPath(bar, hues);
    // Keeps the knob near whole at both ends. At 300 px its centre stays within 6 to 293, so hue 0
    // is drawn at 6 rather than 0.
    const double x = std::clamp(picker_->hueFraction_ * (width() - 1), 6.0, width() - 7.0);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.setBrush(QColor::fromHsvF(float(picker_->hueFraction_), 1, 1));
    p.drawEllipse(QPointF(x, height() / 2.0), 6.5, 6.5);
  }
  void mousePressEvent(QMouseEvent* event) override { take(event->position()); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) take(event->position());
  }

 private:
  void take(QPointF at) {
    // The right end gives 0.9999 rather than 1, the same cap as the last gradient stop. Saturation
    // and value are passed on as they are, so moving the hue of a grey leaves the colour alone and
    // only changes what the area offers.
    picker_->pick(std::min(pickerUnit(at.x() / std::max(1, width() - 1)), 0.9999), picker_->saturation_, picker_->value_);
  }
  VadavuvColorPicker* picker_;
};

namespace {

class PickerSwatch : public QWidget {
 public:
  explicit PickerSwatch(QWidget* parent) : QWidget(parent) { setFixedSize(kPickerSwatch, kPickerSwatch); }
  void setColor(const QColor& c) {
    color_ = c;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(currentTheme().colorScheme.outlineVariant, 1));
    p.setBrush(color_);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }

 private:
  QColor color_;
};

}  // namespace

VadavuvColorPicker::VadavuvColorPicker(const QColor& initial, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("vadavuvColorPicker"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  area_ = new ColorPickerArea(this);
  area_->setObjectName(QStringLiteral("colorPickerArea"));
  hue_ = new ColorPickerHue(this);
  hue_->setObjectName(QStringLiteral("colorPickerHue"));
  column->addWidget(area_);
  column->addWidget(hue_);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  auto* swatch = new PickerSwatch(this);
  // The member is a plain QWidget because PickerSwatch is local to this file. refresh() casts it
  // back, so nothing but a PickerSwatch may be stored here.
  swatch_ = swatch;
  readout_ = new QLabel(this);
  readout_->setObjectName(QStringLiteral("colorPickerReadout"));
  readout_->setTextFormat(Qt::PlainText);
  readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  readout_->setFont(currentTheme().bodySmall.font());
  row->addWidget(swatch_, 0, Qt::AlignTop);
  row->addWidget(readout_, 1);
  column->addLayout(row);
  setFixedWidth(kWidth);
  // Has to come last: it ends in refresh(), which uses the swatch, the readout and both child
  // widgets.
  setCurrentColor(initial);
}

QColor VadavuvColorPicker::currentColor() const {
  return QColor::fromHsvF(float(hueFraction_), float(saturation_), float(value_));
}

void VadavuvColorPicker::setCurrentColor(const QColor& color) {
  // An invalid colour counts as white. Alpha is lost here, as only the three fractions are stored.
  const QColor hsv = (color.isValid() ? color : QColor(Qt::white)).toHsv();
  // A grey has no hue of its own: it keeps the one shown.
  if (hsv.hsvHueF() >= 0) hueFraction_ = pickerUnit(hsv.hsvHueF());
  saturation_ = pickerUnit(hsv.hsvSaturationF());
  value_ = pickerUnit(hsv.valueF());
  refresh();
}

// Does not clamp, so callers pass fractions already in 0..1. The refresh comes before the signal
// so that a slot reading readout() gets the new text. The signal is sent even when the colour
// comes out the same.
void VadavuvColorPicker::pick(double hue, double saturation, double value) {
  hueFraction_ = hue;
  saturation_ = saturation;
  value_ = value;
  refresh();
  Q_EMIT colorChanged(currentColor());
}

QString VadavuvColorPicker::readout() const { return readout_->text(); }

void VadavuvColorPicker::refresh() {
  const QColor c = currentColor();
  static_cast<PickerSwatch*>(swatch_)->setColor(c);
  // Read from the stored fraction, since a grey colour has no hue to ask for. The remainder turns
  // a rounded 360 into 0: 0.9999 × 360 = 359.96, which rounds to 360 and shows as 0°.
  const int h = int(std::lround(hueFraction_ * 360)) % 360;
  const QColor hsl = c.toHsl();
  // Each arg() fills the lowest marker left, so the calls must stay in the order of the numbers.
  // HSV and HSL share the same hue, hence h twice.
  readout_->setText(QStringLiteral("RGB %1, %2, %3\nHSV %4°, %5%, %6%\nHSL %7°, %8%, %9%")
                        .arg(c.red())
                        .arg(c.green())
                        .arg(c.blue())
                        .arg(h)
                        .arg(std::lround(saturation_ * 100))
                        .arg(std::lround(value_ * 100))
                        .arg(h)
                        .arg(std::lround(std::max(0.0, double(hsl.hslSaturationF())) * 100))
                        .arg(std::lround(hsl.lightnessF() * 100)));
  area_->update();
  hue_->update();
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_color_picker.cpp"
