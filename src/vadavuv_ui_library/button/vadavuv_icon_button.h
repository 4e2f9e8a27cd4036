#pragma once

#include <QColor>

#include "vadavuv_ui_library/button/button_base.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui {

// Icon-only button drawn by the kit: borderless (plain icon, hover highlight) or outlined
// (icon in a square box). Disabled shows the dimmed on-surface colour and ignores presses.
class VadavuvIconButton : public ButtonBase {
  Q_OBJECT

 public:
  VadavuvIconButton(LucideIcon icon, qreal iconSize, bool borderless, QWidget* parent = nullptr);

  void setIcon(LucideIcon icon);
  void setIconSize(qreal size);
  void setColor(const QColor& color);
  void setEnabledInput(bool enabled);
  bool enabledInput() const { return enabledInput_; }
  void setDestructive(bool destructive);
  void setTooltipText(const QString& text);

  // The square box in the layout in force (icon size + 10 regular, 38 compact).
  int boxSize() const;
  // The size the icon is drawn at.
  qreal drawnIconSize() const;
  QColor effectiveIconColor() const;
  QColor hoverColor() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void updateState() override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int padding() const;

  LucideIcon icon_;
  qreal iconSize_;
  bool borderless_;
  QColor color_;
  bool enabledInput_ = true;
  bool destructive_ = false;
  QString tooltipText_;
};

// Outlined text button ("Cancel"): 1-px border in on-surface at 80 %, radius 8.
class VadavuvOutlinedButton : public ButtonBase {
  Q_OBJECT

 public:
  explicit VadavuvOutlinedButton(const QString& label, QWidget* parent = nullptr);

  // Invalid = the on-surface colour.
  void setTextColor(const QColor& color);
  QColor effectiveTextColor() const;
  QColor borderColor() const;
  QFont captionFont() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void updateState() override;

 private:
  QColor textColor_;
};

// Outlined button with an icon and a caption; its tooltip shows in both layouts.
class VadavuvOutlinedIconButton : public ButtonBase {
  Q_OBJECT

 public:
  VadavuvOutlinedIconButton(LucideIcon icon, const QString& label, QWidget* parent = nullptr);

  void setBorderColor(const QColor& color);
  QColor borderColor() const;
  void setTooltipText(const QString& text);
  QFont captionFont() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void updateState() override;

 private:
  LucideIcon icon_;
  QColor borderColor_;
  QString tooltipText_;
};

}  // namespace vadavuv::ui
