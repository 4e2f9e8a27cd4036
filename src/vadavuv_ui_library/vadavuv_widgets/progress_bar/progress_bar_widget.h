#pragma once

#include "widget_spec/graph_limit.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace vadavuv::ui {

enum class ProgressColor { red, orange, yellow, green, lightGreen };

// Value over target, 0 when the target is 0 or less.
double progressRatio(double value, double target);
// How far a value has come: a goal ("moreThan" or none) turns green as it is reached, a limit
// ("lessThan") turns red.
ProgressColor progressColorFor(double ratio, std::optional<LimitType> limitType);
QColor progressColorValue(ProgressColor color);

// A horizontal bar with rounded ends, "value / target" under it on the left and the percentage
// on the right.
class ProgressBarWidget : public QWidget {
  Q_OBJECT

 public:
  ProgressBarWidget(double value, double target, std::optional<LimitType> limitType, QWidget* parent = nullptr);

  void setValues(double value, double target, std::optional<LimitType> limitType);
  // How "value / target" writes a number; none: the plain short form ("12.3k").
  void setValueFormatter(std::function<QString(double)> format);

  double ratio() const { return progressRatio(value_, target_); }
  // The ratio kept within 0..1.
  double fill() const;
  ProgressColor color() const { return progressColorFor(ratio(), limitType_); }
  QString valueText() const;
  QString percentageText() const;
  QRectF trackRect() const;
  QRectF filledRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double value_;
  double target_;
  std::optional<LimitType> limitType_;
  std::function<QString(double)> format_;
};

}  // namespace vadavuv::ui
