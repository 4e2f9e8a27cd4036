#pragma once

#include <QWidget>

#include <functional>

namespace vadavuv::ui {

// The kit's check box with an optional label. It shows the value it is given; a toggle only
// reports the new value, the screen sets it.
class VadavuvCheckbox : public QWidget {
  Q_OBJECT

 public:
  VadavuvCheckbox(bool value, const QString& label = {}, QWidget* parent = nullptr);

  bool value() const { return value_; }
  void setValue(bool value);
  void setLabel(const QString& label);
  void setOnChanged(std::function<void(bool)> action) { onChanged_ = std::move(action); }
  // What a click or Space does.
  void toggle();

  QSize sizeHint() const override;

 Q_SIGNALS:
  void toggled(bool newValue);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool value_;
  QString label_;
  std::function<void(bool)> onChanged_;
};

}  // namespace vadavuv::ui
