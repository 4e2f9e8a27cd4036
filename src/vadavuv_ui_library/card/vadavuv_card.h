#pragma once

#include <QColor>
#include <QWidget>

namespace vadavuv::ui {

// The bordered card of desktop pages: marks itself selected and, with hover highlight on,
// highlights its border under the pointer.
class VadavuvCard : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvCard(QWidget* child = nullptr, QWidget* parent = nullptr);

  void setChild(QWidget* child);
  QWidget* child() const { return child_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void setHoverHighlight(bool on);
  void setMargin(int margin);
  void setPadding(int padding);
  bool isHovered() const { return hovered_; }

  QColor borderColor() const;
  qreal borderWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void updateMargins();

  QWidget* child_ = nullptr;
  bool selected_ = false;
  bool hoverHighlight_ = false;
  bool hovered_ = false;
  int margin_ = 0;
  int padding_ = 0;
};

}  // namespace vadavuv::ui
