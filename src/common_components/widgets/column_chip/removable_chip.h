#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVariantAnimation;

namespace vadavuv::ui::components {

// A rounded chip with a label that grows in, enlarges 5 % on hover and shrinks away before
// `onRemove` runs. Subclasses add their buttons to row() after the label's space and say how
// the chip is drawn.
class RemovableChip : public QWidget {
  Q_OBJECT

 public:
  double scale() const;
  bool isHovered() const { return hovered_; }
  QString label() const { return label_; }
  void onHoverChange(bool hovered);
  // Starts the shrinking; without an `onRemove` nothing happens.
  void animateRemoval();
  QSize sizeHint() const override;

 protected:
  struct Look {
    QFont font;
    QColor text;
    QColor idleBorder;
    QColor hoverShadow;
    double shadowOffset = 2;
    QColor hoverFill;
    QColor hoverBorder;
    // Inset of the drawn pill from the widget's rectangle (the shadow's room on one side).
    QMarginsF inset;
    // Room after the label's advance.
    int labelPadding = 2;
  };

  RemovableChip(QString label, std::function<void()> onRemove, QWidget* parent);
  virtual Look look() const = 0;
  // Reserves the label's room in the row; call once the look's font is final.
  void reserveLabel(const QMargins& margins);
  QHBoxLayout* row() const { return row_; }
  bool hasRemove() const { return static_cast<bool>(onRemove_); }

  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QString label_;
  std::function<void()> onRemove_;
  bool hovered_ = false;
  QHBoxLayout* row_;
  QVariantAnimation* entry_;
  QVariantAnimation* exit_;
  QVariantAnimation* hover_;
};

}  // namespace vadavuv::ui::components
