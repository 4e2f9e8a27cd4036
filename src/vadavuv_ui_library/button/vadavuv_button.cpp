/*
 * Measures and paints buttons made of an optional icon and a caption, coloured from the
 * component-kit theme. The shared base does the measuring and painting, and asks the concrete
 * button for metrics and colours through virtual methods, so a subclass changes the look without
 * painting anything itself. Setters store their value and then call refresh(). The primary button
 * also works out from its action and its input flag whether it is enabled, and a small event
 * filter repeats that work when the button is polished or shown.
 */
#include "vadavuv_ui_library/button/vadavuv_button.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui {
namespace {

// Counted only when icon and caption are both present; sizeHint() and paintEvent() must apply the
// same rule, or the content would not fit the size asked for.
constexpr int kIconGap = 8;

// Re-reads a button's state when it is polished or shown: connections to `clicked` made after
// it was built are its action too, and they are known by then.
class ButtonStateOnShow : public QObject {
 public:
  // The button is the parent of this object as well as the watched object, so the filter is
  // deleted with it and button_ never outlives its target.
  explicit ButtonStateOnShow(ButtonBase* button) : QObject(button), button_(button) { button->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == button_ && (event->type() == QEvent::Polish || event->type() == QEvent::Show)) button_->refresh();
    // The event is not swallowed: the base returns false and the button goes on to handle its own
    // polish or show.
    return QObject::eventFilter(watched, event);
  }

 private:
  ButtonBase* button_;
};

// Picks the compact or the regular value of each pair. The regular height is 30 for the buttons
// that use this; only the compact height is passed in.
KitButtonMetrics standardMetrics(bool compact, int compactHeight, qreal regularCaption,
                                 qreal compactCaption, qreal regularIcon, qreal compactIcon) {
  KitButtonMetrics m;
  m.height = compact ? compactHeight : 30;
  m.padding = compact ? QMargins(16, 12, 16, 12) : QMargins(12, 0, 12, 0);
  m.captionSize = compact ? compactCaption : regularCaption;
  m.iconSize = compact ? compactIcon : regularIcon;
  return m;
}

}  // namespace

// Does not call refresh(): metrics() is still pure while this constructor runs, so the derived
// constructors refresh once their own overrides are in force.
KitButton::KitButton(Variant variant, const QString& label, QWidget* parent)
    : ButtonBase(parent), variant_(variant) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
}

void KitButton::setIcon(LucideIcon icon) {
  icon_ = icon;
  refresh();
}

QColor KitButton::variantForeground() const {
  const auto& kit = currentComponentKit().colors;
  switch (variant_) {
    case Variant::primary:
      return kit.primaryForeground;
    case Variant::destructive:
      return kit.destructiveForeground;
    case Variant::ghost:
      return kit.foreground;
  }
  // Reached only by a value outside the enum; leaving out a default case lets the compiler warn
  // about an enumerator that is not handled.
  return kit.foreground;
}

// The transparent ghost fill is a resting value; paintEvent() replaces it with the hover colour.
QColor KitButton::fillColor() const {
  const auto& kit = currentComponentKit().colors;
  switch (variant_) {
    case Variant::primary:
      return kit.primary;
    case Variant::destructive:
      return kit.destructive;
    case Variant::ghost:
      return Qt::transparent;
  }
  return Qt::transparent;
}

QFont KitButton::captionFont() const {
  return currentTheme().labelLarge.withSize(metrics().captionSize).withWeight(600).font();
}

// Height comes straight from the metrics, and only the left and right padding enter the width. A
// regular primary button with an icon and a caption 50.3 wide gives 50.3 + 16 + 8 + 24 = 98.3,
// rounded up to 99 so that the caption is not cut.
QSize KitButton::sizeHint() const {
  const KitButtonMetrics m = metrics();
  qreal width = QFontMetricsF(captionFont()).horizontalAdvance(text());
  if (icon_ != LucideIcon::none) width += m.iconSize + (text().isEmpty() ? 0 : kIconGap);
  width += m.padding.left() + m.padding.right();
  return {int(std::ceil(width)), m.height};
}

void KitButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Set before anything is drawn, so it dims the fill, icon and caption alike.
  if (!isEnabled()) p.setOpacity(0.5);
  const auto& kit = currentComponentKit();
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(box, kit.radius, kit.radius);

  QColor fill = fillColor();
  if (variant_ == Variant::ghost) {
    // No fill until hovered.
    fill = withOpacity(kit.colors.accent, hoverLevel() * (isDown() ? 1.0 : 0.9));
  } else if (isEnabled()) {
    // 100 leaves the colour as it is and higher values darken it: half hovered gives 105, fully
    // hovered 110, hovered and pressed 120.
    fill = fill.darker(100 + int(10 * hoverLevel()) + (isDown() ? 10 : 0));
  }
  p.fillPath(path, fill);
  // The painter has no brush here, so drawPath() strokes the ring without covering the fill.
  if (hasFocus() && focusPolicy() != Qt::NoFocus && isEnabled()) {
    p.setPen(QPen(withOpacity(kit.colors.ring, 0.5), 2));
    p.drawPath(path);
  }

  const KitButtonMetrics m = metrics();
  const QFont font = captionFont();
  const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text());
  const bool hasIcon = icon_ != LucideIcon::none;
  const qreal contentWidth =
      textWidth + (hasIcon ? m.iconSize + (text().isEmpty() ? 0 : kIconGap) : 0);
  // Icon, gap and caption are centred as one block: with width 120, icon 16 and caption 50 the
  // block is 74 wide, the icon starts at 23 and the caption at 47.
  qreal x = (width() - contentWidth) / 2.0;
  if (hasIcon) {
    paintLucideIcon(p, QRectF(x, 0, m.iconSize, height()), icon_, iconColor(), m.iconSize);
    x += m.iconSize + kIconGap;
  }
  p.setFont(font);
  p.setPen(captionColor());
  // The extra pixel keeps a fractional text width from clipping the last glyph.
  p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// VadavuvButton

VadavuvButton::VadavuvButton(const QString& label, QWidget* parent)
    : KitButton(Variant::primary, label, parent) {
  new ButtonStateOnShow(this);
  refresh();
}

// The flag is only one input: updateState() combines it with the presence of an action and
// overwrites the widget's enabled state with the result.
void VadavuvButton::setEnabledInput(bool enabled) {
  enabledInput_ = enabled;
  refresh();
}

// An invalid colour brings back the variant's own fill.
void VadavuvButton::setBackgroundColor(const QColor& color) {
  background_ = color;
  refresh();
}

void VadavuvButton::setTooltipText(const QString& text) {
  tooltipText_ = text;
  refresh();
}

KitButtonMetrics VadavuvButton::metrics() const {
  return standardMetrics(isCompact(), 44, 11, 14, 16, 18);
}

QColor VadavuvButton::captionColor() const {
  return currentTheme().isDark() ? QColor(Qt::black) : QColor(Qt::white);
}

QColor VadavuvButton::fillColor() const {
  return background_.isValid() ? background_ : KitButton::fillColor();
}

void VadavuvButton::updateState() {
  // A connection to `clicked` is an action as much as the press action (the base's own
  // connection, which runs the press action, is the one not counted).
  const bool hasAction = hasPressAction() || receivers(SIGNAL(clicked(bool))) > 1;
  // One connection beyond the base's own brings the count to 2, which is enough without a press
  // action.
  const bool active = hasAction && enabledInput_;
  setEnabled(active);
  setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // A missing press action alone keeps the tooltip.
  const bool showTooltip = !tooltipText_.isEmpty() && enabledInput_ && !isCompact();
  // The empty string also removes a tooltip set earlier.
  setToolTip(showTooltip ? tooltipText_ : QString());
}

// VadavuvButtonDestructive

VadavuvButtonDestructive::VadavuvButtonDestructive(const QString& label, QWidget* parent)
    : KitButton(Variant::destructive, label, parent) {
  refresh();
}

KitButtonMetrics VadavuvButtonDestructive::metrics() const {
  return standardMetrics(isCompact(), 40, 11, 13, 14, 16);
}

QColor VadavuvButtonDestructive::captionColor() const { return Qt::white; }

// VadavuvTextButton

VadavuvTextButton::VadavuvTextButton(const QString& label, QWidget* parent)
    : KitButton(Variant::ghost, label, parent) {
  refresh();
}

// Once set, even zero margins replace the default, because metrics() tests whether a value is
// present and not what it is.
void VadavuvTextButton::setPadding(const QMargins& padding) {
  padding_ = padding;
  refresh();
}

// Size and colour are stored first, so the refresh() inside setIcon() already sees them.
void VadavuvTextButton::setLeadingIcon(LucideIcon icon, qreal size, const QColor& color) {
  leadingIconSize_ = size;
  leadingIconColor_ = color;
  setIcon(icon);
}

KitButtonMetrics VadavuvTextButton::metrics() const {
  // The same size goes in for both layouts, so a compact window does not enlarge the icon.
  KitButtonMetrics m = standardMetrics(isCompact(), 44, 12, 14, leadingIconSize_, leadingIconSize_);
  if (padding_) m.padding = *padding_;
  return m;
}

QColor VadavuvTextButton::captionColor() const { return currentTheme().labelSmall.color; }

QColor VadavuvTextButton::iconColor() const {
  return leadingIconColor_.isValid() ? leadingIconColor_ : captionColor();
}

// VadavuvTextIconButton

VadavuvTextIconButton::VadavuvTextIconButton(LucideIcon icon, const QString& label, QWidget* parent)
    : KitButton(Variant::ghost, label, parent) {
  // setIcon() refreshes, so no separate call is needed here.
  setIcon(icon);
}

KitButtonMetrics VadavuvTextIconButton::metrics() const {
  return standardMetrics(isCompact(), 44, 12, 14, 16, 18);
}

// Colours the caption only; the icon keeps the variant foreground from the base iconColor().
QColor VadavuvTextIconButton::captionColor() const { return currentTheme().labelSmall.color; }

}  // namespace vadavuv::ui

#include "moc_vadavuv_button.cpp"
