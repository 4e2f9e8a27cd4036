#pragma once

#include <QScrollArea>

namespace vadavuv::ui {

// Desktop page frame: a vertical scroll view, 8 px of padding, the child centred and at
// most 800 px wide.
class VadavuvConstrainedFrame : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int kMaxChildWidth = 800;
  static constexpr int kPadding = 8;

  explicit VadavuvConstrainedFrame(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 private:
  QWidget* child_;
};

}  // namespace vadavuv::ui
