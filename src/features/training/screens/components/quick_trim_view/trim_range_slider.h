#pragma once

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// A two-handle slider over 0..1 with a value label above each handle and, behind the track, an
// optional profile of the session (values from 0 to 1, evenly spread over the track). Dragging
// moves the nearer handle; the arrow keys move the last handle touched by 1 %, Shift by 10 %.
class TrimRangeSlider : public QWidget {
  Q_OBJECT

 public:
  explicit TrimRangeSlider(QWidget* parent = nullptr);

  std::pair<double, double> values() const { return {start_, end_}; }
  // Clamped to 0..1 and ordered; reports nothing.
  void setValues(double start, double end);
  void setLabelFormatter(std::function<QString(double)> formatter);
  void setProfile(std::vector<double> profile);

  // The x position of a fraction on the track, and back.
  double xForValue(double value) const;
  double valueForX(double x) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  // Every movement, with the new fractions.
  void rangeChanged(double start, double end);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Handle { none, start, end };
  void moveHandle(Handle handle, double value);
  QRectF trackRect() const;

  double start_ = 0.0;
  double end_ = 1.0;
  Handle dragging_ = Handle::none;
  Handle focused_ = Handle::end;
  std::function<QString(double)> formatter_;
  std::vector<double> profile_;
};

}  // namespace vadavuv::training
