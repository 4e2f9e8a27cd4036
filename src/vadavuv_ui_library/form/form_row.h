#pragma once

#include <QWidget>

#include <functional>

namespace vadavuv::ui {

// A label-and-control row in the settings-group look: label, control (taking the rest of
// the width) and an optional trailing widget, 12 px apart.
class FormRow : public QWidget {
  Q_OBJECT

 public:
  FormRow(QWidget* label, QWidget* control, QWidget* trailing = nullptr,
          std::function<void()> onTap = nullptr, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onTap_;
};

}  // namespace vadavuv::ui
