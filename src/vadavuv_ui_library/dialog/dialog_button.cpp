/*
 * Paints a dialog's text button by hand in one of two looks: coloured text with a faint highlight
 * under the pointer for phones, and an outlined or filled box for the desktop. The enter and leave
 * events flip a hover flag and request a repaint, and paintEvent reads that flag with the style
 * and the enabled state.
 */
#include "vadavuv_ui_library/dialog/dialog_button.h"

#include "vadavuv_ui_library/dialog/kit_style.h"

#include <QPainter>
#include <QPainterPath>

namespace vadavuv::ui {

DialogActionButton::DialogActionButton(const QString& label, VadavuvDialogActionStyle style, bool phone,
                                       QWidget* parent)
    : QPushButton(label, parent), style_(style), phone_(phone) {
  setCursor(Qt::PointingHandCursor);
  QFont f = font();
  f.setPixelSize(14);
  f.setWeight(QFont::Medium);
  setFont(f);
}

QSize DialogActionButton::sizeHint() const {
  // Measures with the font set in the constructor; the label is drawn centred, so the extra 32
  // pixels leave 16 on each side.
  const QFontMetrics fm(font());
  return {fm.horizontalAdvance(text()) + 32, phone_ ? 40 : 36};
}

void DialogActionButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QPushButton::enterEvent(event);
}

void DialogActionButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QPushButton::leaveEvent(event);
}

void DialogActionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts a one-pixel outline on whole pixels and keeps it inside the widget,
  // where it would otherwise blur or be cut off.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fg = kit::onSurface(this);
  if (phone_) {
    // On a phone, cancel and primary share one colour; only destructive stands out.
    fg = style_ == VadavuvDialogActionStyle::destructive ? kit::errorRed() : kit::primary(this);
    if (hovered_) {
      p.setPen(Qt::NoPen);
      p.setBrush(kit::withOpacity(fg, 0.08));
      p.drawRoundedRect(r, 20, 20);
    }
  } else {
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    switch (style_) {
      case VadavuvDialogActionStyle::cancel:
        p.setPen(QPen(kit::withOpacity(kit::onSurface(this), 0.2), 1));
        p.setBrush(hovered_ ? kit::withOpacity(kit::onSurface(this), 0.06) : Qt::transparent);
        break;
      case VadavuvDialogActionStyle::primary:
        p.setPen(Qt::NoPen);
        p.setBrush(hovered_ ? kit::primary(this).darker(110) : kit::primary(this));
        fg = kit::isDark(this) ? QColor(Qt::black) : QColor(Qt::white);
        break;
      case VadavuvDialogActionStyle::destructive:
        p.setPen(Qt::NoPen);
        p.setBrush(hovered_ ? kit::errorRed().darker(110) : kit::errorRed());
        fg = Qt::white;
        break;
    }
    p.drawPath(path);
  }
  // Comes after the style has chosen its text colour, so a disabled button fades in both looks.
  if (!isEnabled()) fg = kit::withOpacity(fg, 0.5);
  p.setPen(fg);
  p.setFont(font());
  p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace vadavuv::ui

#include "moc_dialog_button.cpp"
