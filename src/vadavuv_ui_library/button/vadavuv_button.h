#pragma once

#include <QColor>
#include <QMargins>

#include <optional>

#include "vadavuv_ui_library/button/button_base.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui {

// Metrics of a component-kit button in the layout in force.
struct KitButtonMetrics {
  int height = 30;
  QMargins padding;
  qreal captionSize = 11;
  qreal iconSize = 16;
};

// The component kit's button in its primary, destructive or ghost variant: fills, hover and
// the focus ring come from the component-kit theme; disabled draws at half opacity.
class KitButton : public ButtonBase {
  Q_OBJECT

 public:
  enum class Variant { primary, destructive, ghost };

  KitButton(Variant variant, const QString& label, QWidget* parent = nullptr);

  Variant variant() const { return variant_; }
  void setIcon(LucideIcon icon);

  virtual KitButtonMetrics metrics() const = 0;
  // Caption colour; the icon takes it too unless it has its own colour.
  virtual QColor captionColor() const { return variantForeground(); }
  virtual QColor fillColor() const;
  virtual QColor iconColor() const { return variantForeground(); }
  // The kit variant's own foreground colour.
  QColor variantForeground() const;

  QFont captionFont() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Variant variant_;
  LucideIcon icon_ = LucideIcon::none;
};

// The filled primary button ("Save", "Apply"); a background colour turns it into e.g. a red
// "Delete" confirmation.
class VadavuvButton : public KitButton {
  Q_OBJECT

 public:
  explicit VadavuvButton(const QString& label, QWidget* parent = nullptr);

  // false disables the button whatever the press action.
  void setEnabledInput(bool enabled);
  bool enabledInput() const { return enabledInput_; }
  void setBackgroundColor(const QColor& color);
  void setTooltipText(const QString& text);

  KitButtonMetrics metrics() const override;
  QColor captionColor() const override;
  QColor fillColor() const override;
  QColor iconColor() const override { return captionColor(); }

 protected:
  void updateState() override;

 private:
  bool enabledInput_ = true;
  QColor background_;
  QString tooltipText_;
};

// Filled red button ("Reject", "Disconnect"); always enabled.
class VadavuvButtonDestructive : public KitButton {
  Q_OBJECT

 public:
  explicit VadavuvButtonDestructive(const QString& label, QWidget* parent = nullptr);
  KitButtonMetrics metrics() const override;
  QColor captionColor() const override;
};

// Ghost button with an optional leading icon and padding of its own; always enabled.
class VadavuvTextButton : public KitButton {
  Q_OBJECT

 public:
  explicit VadavuvTextButton(const QString& label, QWidget* parent = nullptr);

  // Replaces the default padding in both layouts.
  void setPadding(const QMargins& padding);
  // The leading icon, drawn at its own size and colour (invalid colour = caption colour).
  void setLeadingIcon(LucideIcon icon, qreal size = 16, const QColor& color = QColor());

  KitButtonMetrics metrics() const override;
  QColor captionColor() const override;
  QColor iconColor() const override;

 private:
  std::optional<QMargins> padding_;
  qreal leadingIconSize_ = 16;
  QColor leadingIconColor_;
};

// Ghost button with an icon before the caption; always enabled.
class VadavuvTextIconButton : public KitButton {
  Q_OBJECT

 public:
  VadavuvTextIconButton(LucideIcon icon, const QString& label, QWidget* parent = nullptr);
  KitButtonMetrics metrics() const override;
  QColor captionColor() const override;
};

}  // namespace vadavuv::ui
