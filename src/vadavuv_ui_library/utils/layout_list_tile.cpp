/*
 * Lays out a list row and paints its rounded background behind the child widgets. Both
 * constructors end in build(), which creates the animation that the enter and leave handlers later
 * drive. Each animation step stores hoverLevel_ and asks for a repaint, and paintEvent scales the
 * hover colour's alpha by it. Background colours are looked up while painting, with a colour set
 * on the tile going before the theme's, so a theme change needs only an update() to show in them.
 */
#include "vadavuv_ui_library/utils/layout_list_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui {
namespace {

// The label has no parent yet; build() gives it one. Plain text format shows markup in a title as
// typed.
QLabel* styled(const QString& text, const TextStyle& style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(style.font());
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, style.color);
  label->setPalette(p);
  return label;
}

}  // namespace

VadavuvListTile::VadavuvListTile(QWidget* title, QWidget* subtitle, QWidget* trailing,
                                 QWidget* parent)
    : QWidget(parent) {
  build(title, subtitle, trailing);
}

VadavuvListTile::VadavuvListTile(const QString& title, const QString& subtitle, QWidget* trailing,
                                 QWidget* parent)
    : QWidget(parent) {
  const VadavuvThemeData& t = currentTheme();
  // An empty subtitle passes null, so build() adds no second text line.
  build(styled(title, t.titleMedium.withWeight(600)),
        subtitle.isEmpty() ? nullptr : styled(subtitle, t.bodyMedium), trailing);
}

// Reparents the widgets it is given, so the tile deletes them with itself. The title must not be
// null; the other two may be.
void VadavuvListTile::build(QWidget* title, QWidget* subtitle, QWidget* trailing) {
  setAttribute(Qt::WA_Hover);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 4, 12, 4);
  row->setSpacing(12);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(0);
  title->setParent(this);
  texts->addWidget(title);
  if (subtitle) {
    subtitle->setParent(this);
    texts->addWidget(subtitle);
  }
  // The stretch of 1 gives spare width to the texts, which pushes the trailing widget to the row's
  // far end.
  row->addLayout(texts, 1);
  if (trailing) {
    trailing->setParent(this);
    row->addWidget(trailing);
  }
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(200);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    hoverLevel_ = v.toReal();
    update();
  });
  connect(&ThemeController::instance(), &ThemeController::changed, this,
          qOverload<>(&QWidget::update));
}

void VadavuvListTile::setOnTap(std::function<void()> onTap) {
  onTap_ = std::move(onTap);
  // An empty function removes the tap action and brings back the arrow cursor.
  setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void VadavuvListTile::setSelected(bool selected) {
  selected_ = selected;
  update();
}

void VadavuvListTile::setSelectedTileColor(const QColor& c) {
  selectedTileColor_ = c;
  update();
}

void VadavuvListTile::setHoverColor(const QColor& c) {
  hoverColor_ = c;
  update();
}

void VadavuvListTile::setContentPadding(const QMargins& padding) {
  layout()->setContentsMargins(padding);
}

void VadavuvListTile::setCornerRadius(qreal radius) {
  radius_ = radius;
  update();
}

QColor VadavuvListTile::effectiveHoverColor() const {
  // A default-constructed QColor is invalid, which here means that no override was set.
  return hoverColor_.isValid() ? hoverColor_ : currentTheme().hoverColor;
}

// Reports the colour by state, not the blend on screen: hover counts in full as soon as the
// pointer enters, while the painted tint is still fading in.
QColor VadavuvListTile::backgroundColor() const {
  if (selected_) {
    if (selectedTileColor_.isValid()) return selectedTileColor_;
    const QColor themed = currentTheme().listTileSelectedColor;
    return themed.isValid() ? themed : withOpacity(currentTheme().colorScheme.primary, 0.12);
  }
  if (hovered_) return effectiveHoverColor();
  return QColor(Qt::transparent);
}

void VadavuvListTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), radius_, radius_);
  // Returning here keeps the hover tint off a selected row.
  if (selected_) {
    p.fillPath(path, backgroundColor());
    return;
  }
  if (hoverLevel_ > 0) {
    QColor hover = effectiveHoverColor();
    // The colour's own alpha is kept as the maximum: an alpha of 0.08 at level 0.5 paints at 0.04.
    hover.setAlphaF(hover.alphaF() * hoverLevel_);
    p.fillPath(path, hover);
  }
}

void VadavuvListTile::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  hovered_ = true;
  animation_->stop();
  // Starting from the current level avoids a jump when the pointer turns back mid-fade: leaving at
  // 0.6 fades from 0.6 to 0, not from 1.
  animation_->setStartValue(hoverLevel_);
  animation_->setEndValue(1.0);
  animation_->start();
}

void VadavuvListTile::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  animation_->stop();
  animation_->setStartValue(hoverLevel_);
  animation_->setEndValue(0.0);
  animation_->start();
}

void VadavuvListTile::mouseReleaseEvent(QMouseEvent* event) {
  // A press dragged off the row and released outside it does not count as a tap.
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    onTap_();
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vadavuv::ui

#include "moc_layout_list_tile.cpp"
