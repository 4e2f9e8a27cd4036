#pragma once

#include <QColor>
#include <QWidget>

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui {

// A glyph of the icon font as a widget: square, `size` logical pixels; without a colour it
// follows the theme's icon colour.
class VadavuvIcon : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvIcon(LucideIcon icon, qreal size = 16, QWidget* parent = nullptr);

  LucideIcon icon() const { return icon_; }
  void setIcon(LucideIcon icon);
  qreal iconSize() const { return size_; }
  void setIconSize(qreal size);
  // Invalid = the theme's icon colour.
  void setColor(const QColor& color);
  QColor effectiveColor() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LucideIcon icon_;
  qreal size_;
  QColor color_;
};

}  // namespace vadavuv::ui
