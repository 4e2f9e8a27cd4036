/*
 * Paints an icon-only button and two outlined buttons, with colours from the theme's colour
 * scheme. Setters store a value and call refresh(), while the size, cursor and tooltip are derived
 * from the stored values. The icon-only button keeps its own input flag, which its painting and
 * its mouse and key handlers each check. The outlined buttons instead ask whether a press action
 * exists before they show a hover highlight or a hand cursor. The three share one routine for the
 * highlight, which is painted beneath the outline.
 */
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/rounded_outline.h"

namespace vadavuv::ui {
namespace {

// Shared by the highlight and the border so that their corners coincide.
constexpr qreal kInkRadius = 6;

void paintHover(QPainter& p, const QRectF& r, qreal radius, const QColor& color, qreal level,
                bool down) {
  // A press still shows at level 0, as when the button is held down from the keyboard.
  if (level <= 0 && !down) return;
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  QColor c = color;
  c.setAlphaF(std::min(1.0, c.alphaF() * (down ? 1.6 : level)));
  p.fillPath(path, c);
}

}  // namespace

VadavuvIconButton::VadavuvIconButton(LucideIcon icon, qreal iconSize, bool borderless,
                                     QWidget* parent)
    : ButtonBase(parent), icon_(icon), iconSize_(iconSize), borderless_(borderless) {
  refresh();
}

void VadavuvIconButton::setIcon(LucideIcon icon) {
  icon_ = icon;
  refresh();
}

void VadavuvIconButton::setIconSize(qreal size) {
  iconSize_ = size;
  refresh();
}

void VadavuvIconButton::setColor(const QColor& color) {
  color_ = color;
  refresh();
}

// Leaves the widget's own enabled state alone, so events keep arriving and the handlers below have
// to turn them away.
void VadavuvIconButton::setEnabledInput(bool enabled) {
  enabledInput_ = enabled;
  refresh();
}

void VadavuvIconButton::setDestructive(bool destructive) {
  destructive_ = destructive;
  refresh();
}

void VadavuvIconButton::setTooltipText(const QString& text) {
  tooltipText_ = text;
  refresh();
}

// An icon size of 16 gives a box of 26; fractional sizes are rounded to the nearest pixel.
int VadavuvIconButton::boxSize() const {
  return isCompact() ? 38 : int(std::lround(iconSize_ + 10));
}

// Compact sizes: 14 and 16 are both drawn at 20, while 24 is drawn at 26.
qreal VadavuvIconButton::drawnIconSize() const {
  if (!isCompact()) return iconSize_;
  return iconSize_ > 16 ? iconSize_ + 2 : 20;
}

// Matters only to a borderless button, since sizeHint() returns the plain box for an outlined one
// before reading it.
int VadavuvIconButton::padding() const { return borderless_ ? (isCompact() ? 12 : 4) : 4; }

// The order sets the priority: the disabled look beats an explicit colour, which beats the
// destructive colour.
QColor VadavuvIconButton::effectiveIconColor() const {
  const ColorScheme& c = currentTheme().colorScheme;
  if (!enabledInput_) return withOpacity(c.onSurface, 0.5);
  if (color_.isValid()) return color_;
  if (destructive_) return c.error;
  return c.onSurface;
}

QColor VadavuvIconButton::hoverColor() const {
  return destructive_ ? withOpacity(currentTheme().colorScheme.error, 0.1)
                      : currentTheme().focusColor;
}

// A borderless button takes the larger of box and padded icon. For icon size 16, regular compares
// 26 with 16 + 8 = 24 and gives 26; compact compares 38 with 20 + 24 = 44 and gives 44.
QSize VadavuvIconButton::sizeHint() const {
  const int box = boxSize();
  if (!borderless_) return {box, box};
  const int padded = int(std::ceil(drawnIconSize())) + 2 * padding();
  const int side = std::max(box, padded);
  return {side, side};
}

void VadavuvIconButton::updateState() {
  // The size is fixed, so a layout cannot stretch the button; a new icon size or layout takes
  // effect only when this runs again.
  setFixedSize(sizeHint());
  const bool showTooltip = !isCompact() && enabledInput_ && !tooltipText_.isEmpty();
  setToolTip(showTooltip ? tooltipText_ : QString());
  // An icon alone says nothing to a screen reader; on a phone, where no tooltip shows, the text
  // is its only name.
  if (!tooltipText_.isEmpty()) setAccessibleName(tooltipText_);
  setCursor(borderless_ || enabledInput_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // Without a focus policy the disabled button drops out of the Tab order; enabling it restores
  // both Tab and click focus.
  setFocusPolicy(enabledInput_ ? Qt::StrongFocus : Qt::NoFocus);
}

// Accepting the event without calling the base keeps the button from going down and also stops the
// press from reaching the parent widget.
void VadavuvIconButton::mousePressEvent(QMouseEvent* event) {
  if (!enabledInput_) {
    event->accept();
    return;
  }
  ButtonBase::mousePressEvent(event);
}

void VadavuvIconButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!enabledInput_) {
    event->accept();
    return;
  }
  ButtonBase::mouseReleaseEvent(event);
}

// Unlike a mouse press, an ignored key travels on to the parent, so keys handled there still work
// while this button has focus.
void VadavuvIconButton::keyPressEvent(QKeyEvent* event) {
  if (!enabledInput_) {
    event->ignore();
    return;
  }
  ButtonBase::keyPressEvent(event);
}

void VadavuvIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the centre of a 1-px pen on pixel centres, so straight edges stay
  // sharp under antialiasing.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (enabledInput_) paintHover(p, r, kInkRadius, hoverColor(), hoverLevel(), isDown());
  const QColor iconColor = effectiveIconColor();
  if (!borderless_) {
    // The border follows the icon colour at a fifth of its alpha: an icon at 0.5 asks for a border
    // at 0.1.
    p.setPen(QPen(withOpacity(iconColor, iconColor.alphaF() * 0.2), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, kInkRadius, kInkRadius);
  }
  paintLucideIcon(p, rect(), icon_, iconColor, drawnIconSize());
}

// VadavuvOutlinedButton

VadavuvOutlinedButton::VadavuvOutlinedButton(const QString& label, QWidget* parent)
    : ButtonBase(parent) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
  refresh();
}

void VadavuvOutlinedButton::setTextColor(const QColor& color) {
  textColor_ = color;
  refresh();
}

// An invalid colour means none was set, so the theme colour is read afresh on each call.
QColor VadavuvOutlinedButton::effectiveTextColor() const {
  return textColor_.isValid() ? textColor_ : currentTheme().colorScheme.onSurface;
}

QColor VadavuvOutlinedButton::borderColor() const {
  return withOpacity(currentTheme().colorScheme.onSurface, 0.8);
}

QFont VadavuvOutlinedButton::captionFont() const {
  return currentTheme().labelSmall.withSize(isCompact() ? 13 : 11).withWeight(600).font();
}

QSize VadavuvOutlinedButton::sizeHint() const {
  // The 24 is the 12 on each side that paintEvent() insets the caption by; change them together. A
  // caption 40.2 wide gives 64.2, rounded up to 65.
  const qreal w = QFontMetricsF(captionFont()).horizontalAdvance(text()) + 24;
  return {int(std::ceil(w)), isCompact() ? 40 : 30};
}

// Only the cursor changes here; without a press action the button is not disabled.
void VadavuvOutlinedButton::updateState() {
  setCursor(hasPressAction() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void VadavuvOutlinedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (hasPressAction()) paintHover(p, r, 8, currentTheme().hoverColor, hoverLevel(), isDown());
  // Stroked after the highlight so that the fill does not cover the outline.
  strokeRoundedOutline(p, r, 8, borderColor());
  p.setFont(captionFont());
  p.setPen(effectiveTextColor());
  p.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter, text());
}

// VadavuvOutlinedIconButton

VadavuvOutlinedIconButton::VadavuvOutlinedIconButton(LucideIcon icon, const QString& label,
                                                     QWidget* parent)
    : ButtonBase(parent), icon_(icon) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
  refresh();
}

// Affects the outline only; icon and caption stay in the on-surface colour. An invalid colour
// returns the outline to its default.
void VadavuvOutlinedIconButton::setBorderColor(const QColor& color) {
  borderColor_ = color;
  refresh();
}

QColor VadavuvOutlinedIconButton::borderColor() const {
  return borderColor_.isValid() ? borderColor_
                                : withOpacity(currentTheme().colorScheme.onSurface, 0.8);
}

void VadavuvOutlinedIconButton::setTooltipText(const QString& text) {
  tooltipText_ = text;
  refresh();
}

QFont VadavuvOutlinedIconButton::captionFont() const {
  return currentTheme().labelSmall.withSize(isCompact() ? 13 : 11).withWeight(600).font();
}

QSize VadavuvOutlinedIconButton::sizeHint() const {
  // Icon 16, gap 8, caption, then 12 of padding on each side. paintEvent() repeats the 16 and 8,
  // so these must agree.
  const qreal w = 16 + 8 + QFontMetricsF(captionFont()).horizontalAdvance(text()) + 24;
  return {int(std::ceil(w)), isCompact() ? 44 : 30};
}

void VadavuvOutlinedIconButton::updateState() {
  // Passed on unconditionally, so an empty text clears the tooltip.
  setToolTip(tooltipText_);
  setCursor(hasPressAction() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void VadavuvOutlinedIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (hasPressAction()) paintHover(p, r, 8, currentTheme().hoverColor, hoverLevel(), isDown());
  strokeRoundedOutline(p, r, 8, borderColor());
  const QColor onSurface = currentTheme().colorScheme.onSurface;
  const QFont font = captionFont();
  const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text());
  // At the hinted width the padding comes out by itself: a caption of 50 makes the button 98 wide
  // and the content 74, so the icon starts at 12 and the caption at 36.
  qreal x = (width() - (16 + 8 + textWidth)) / 2.0;
  paintLucideIcon(p, QRectF(x, 0, 16, height()), icon_, onSurface, 16);
  x += 24;
  p.setFont(font);
  p.setPen(onSurface);
  p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_icon_button.cpp"
