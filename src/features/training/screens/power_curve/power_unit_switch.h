#pragma once

#include <QWidget>

#include <functional>

namespace vadavuv::training {

// The "W" / "W/kg" segmented switch above a power curve.
class PowerUnitSwitch : public QWidget {
 public:
  explicit PowerUnitSwitch(std::function<void(bool perKilogram)> onChanged, QWidget* parent = nullptr);

  bool perKilogram() const { return perKilogram_; }
  // Selects a segment as a click on it would; a change is reported.
  void setPerKilogram(bool perKilogram);
  // The area of one segment, in this widget's coordinates.
  QRect segmentRect(bool perKilogram) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::function<void(bool)> onChanged_;
  bool perKilogram_ = false;
};

}  // namespace vadavuv::training
