#pragma once

#include "widget_spec/graph_limit.h"
#include "vadavuv_ui_library/vadavuv_widgets/progress_bar/progress_bar_widget.h"

#include <QRectF>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace vadavuv::ui {

// A ring filled clockwise from the top to the ratio of value to target, coloured like the bar,
// with the percentage in its centre when asked. The fill animates to each new value.
class CircularProgressWidget : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    bool showPercentage = true;
    qreal size = 120;
    qreal lineWidth = 12;
  };

  CircularProgressWidget(double value, double target, std::optional<LimitType> limitType, Options options,
                         QWidget* parent = nullptr);
  CircularProgressWidget(double value, double target, std::optional<LimitType> limitType, QWidget* parent = nullptr);

  void setValues(double value, double target, std::optional<LimitType> limitType);

  double ratio() const { return progressRatio(value_, target_); }
  double fill() const;
  ProgressColor color() const { return progressColorFor(ratio(), limitType_); }
  QString percentageText() const;
  // The circle the ring's centre line follows.
  QRectF ringRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void animateTo(double fill);

  double value_;
  double target_;
  std::optional<LimitType> limitType_;
  Options options_;
  double shownFill_ = 0.0;
  QVariantAnimation* animation_ = nullptr;
};

}  // namespace vadavuv::ui
