#pragma once

#include <QAbstractButton>

namespace vadavuv::ui {

// One segment of a row of joined, checkable choices (put them in an exclusive QButtonGroup):
// the chosen one is filled with the theme's primary colour, so the selection reads at a glance
// in either theme. The outer ends of the row are rounded.
class VadavuvSegmentButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Position { first, middle, last, only };

  VadavuvSegmentButton(const QString& text, Position position, QWidget* parent = nullptr);

  // What the segment is drawn with now (its checked state decides).
  QColor fillColor() const;
  QColor textColor() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Position position_;
  bool hovered_ = false;
};

}  // namespace vadavuv::ui
