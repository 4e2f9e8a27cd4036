/*
 * Draws a rounded, bordered box around at most one child widget. The child sits in a layout whose
 * margins add up the outer margin, the border and the padding, so it never covers the border.
 * Whatever can change that sum goes through updateMargins(), while selection, hover and theme
 * changes only repaint.
 */
#include "vadavuv_ui_library/card/vadavuv_card.h"

#include <QPainter>
#include <QVBoxLayout>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::ui {

VadavuvCard::VadavuvCard(QWidget* child, QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_Hover);
  // The layout has to exist before updateMargins() and setChild() run, since both use layout()
  // without checking it.
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  connect(&ThemeController::instance(), &ThemeController::changed, this,
          qOverload<>(&QWidget::update));
  // Border width depends on the window size class, so the margins are worked out again along with
  // it.
  new WindowWidthWatcher(this, [this] { updateMargins(); });
  updateMargins();
  if (child) setChild(child);
}

// The card owns its child: the old one is deleted once control returns to the event loop, so
// callers must not keep its pointer. Null just empties the card.
void VadavuvCard::setChild(QWidget* child) {
  if (child_) {
    layout()->removeWidget(child_);
    child_->deleteLater();
  }
  child_ = child;
  if (child_) layout()->addWidget(child_);
}

void VadavuvCard::setSelected(bool selected) {
  selected_ = selected;
  update();
}

void VadavuvCard::setHoverHighlight(bool on) {
  hoverHighlight_ = on;
  update();
}

void VadavuvCard::setMargin(int margin) {
  margin_ = margin;
  updateMargins();
}

void VadavuvCard::setPadding(int padding) {
  padding_ = padding;
  updateMargins();
}

qreal VadavuvCard::borderWidth() const { return isMobileSize(this) ? 2 : 1; }

// An active hover highlight wins over selection, so a selected card loses its primary border while
// pointed at.
QColor VadavuvCard::borderColor() const {
  if (hoverHighlight_ && hovered_) return currentTheme().colorScheme.outlineVariant;
  if (selected_) return currentTheme().colorScheme.primary;
  return currentComponentKit().colors.border;
}

void VadavuvCard::updateMargins() {
  // Margin 4, border 1 and padding 8 give an inset of 13 on each side.
  const int inset = margin_ + int(borderWidth()) + padding_;
  layout()->setContentsMargins(inset, inset, inset, inset);
  update();
}

void VadavuvCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& kit = currentComponentKit();
  const qreal w = borderWidth();
  // The pen is centred on the rectangle's edge, so half its width is added to the margin: with
  // margin 4 and width 2 the edge lies at 5 and the stroke covers 4 to 6.
  const QRectF r = QRectF(rect()).adjusted(margin_ + w / 2, margin_ + w / 2, -margin_ - w / 2,
                                           -margin_ - w / 2);
  p.setPen(QPen(borderColor(), w));
  p.setBrush(kit.colors.card);
  p.drawRoundedRect(r, kit.radius, kit.radius);
}

void VadavuvCard::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // Recorded even with the highlight off, so switching it on under the pointer shows at once.
  hovered_ = true;
  update();
}

void VadavuvCard::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  update();
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_card.cpp"
