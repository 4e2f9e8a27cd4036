#include "navigation/mobile/speed_dial_fab.h"

#include <QEasingCurve>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

namespace vadavuv::navigation {
namespace {

// A circle's soft shadow: its rings reach `blur` / 2 beyond the circle, `offset` lower.
struct Shadow {
  int alpha;
  double offset;
  double blur;
};
constexpr Shadow kMainShadow{51, 4, 8};
constexpr Shadow kItemShadow{38, 2, 4};

// The circle with its shadow, as far as it is drawn: the part of the dial that takes the pointer.
QRegion shadowedCircleArea(const QPointF& centre, double radius, const Shadow& shadow) {
  const double reach = radius + shadow.blur / 2.0 + 1.0;  // and the antialiased edge
  const QRectF drawn(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach + shadow.offset);
  return QRegion(drawn.toAlignedRect(), QRegion::Ellipse);
}

void paintShadowedCircle(QPainter& p, const QPointF& centre, double radius, const QColor& fill, const Shadow& s) {
  // A soft shadow as a few widening rings under the circle.
  const int steps = 4;
  for (int i = steps; i >= 1; --i) {
    QColor shadow(0, 0, 0, s.alpha / steps);
    p.setBrush(shadow);
    p.setPen(Qt::NoPen);
    const double spread = s.blur * i / steps / 2.0;
    p.drawEllipse(centre + QPointF(0, s.offset), radius + spread, radius + spread);
  }
  p.setBrush(fill);
  p.drawEllipse(centre, radius, radius);
}

}  // namespace

SpeedDialFab::SpeedDialFab(std::vector<SpeedDialItem> items, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), animation_(new QVariantAnimation(this)), itemDelay_(new QTimer(this)) {
  setObjectName(QStringLiteral("speedDialFab"));
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(200, 200 + 48 * static_cast<int>(items_.size()));
  animation_->setDuration(kAnimationMs);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] {
    updateHitArea();
    update();
  });
  connect(animation_, &QVariantAnimation::finished, this, &SpeedDialFab::updateHitArea);
  itemDelay_->setObjectName(QStringLiteral("speedDialItemDelay"));
  itemDelay_->setSingleShot(true);
  itemDelay_->setInterval(kItemDelayMs);
  connect(itemDelay_, &QTimer::timeout, this, [this] {
    const int index = pendingItem_;
    pendingItem_ = -1;
    if (index >= 0 && index < itemCount() && items_[std::size_t(index)].onTap) items_[std::size_t(index)].onTap(this);
  });
  setCursor(Qt::PointingHandCursor);
  updateHitArea();
}

void SpeedDialFab::updateHitArea() {
  // The dial's box is far larger than its buttons: outside the buttons and their shadows a tap
  // reaches the widget under the box (a planning day, a timeline's hour), which an ignored press
  // would not, since it goes to the dial's parent.
  QRegion area = shadowedCircleArea(mainButtonCentre(), kMainSize / 2.0, kMainShadow);
  if (expansion() > 0.0) {
    for (int i = 0; i < itemCount(); ++i) area += shadowedCircleArea(itemCentre(i), kItemSize / 2.0, kItemShadow);
  }
  setMask(area);
}

double SpeedDialFab::expansion() const {
  const double raw = animation_->state() == QAbstractAnimation::Running || animation_->currentTime() > 0
                         ? animation_->currentValue().toDouble()
                         : (expanded_ ? 1.0 : 0.0);
  const double t = std::clamp(raw, 0.0, 1.0);
  return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
}

QPointF SpeedDialFab::mainButtonCentre() const {
  return {width() - kMainSize / 2.0, height() - kMainSize / 2.0};
}

QPointF SpeedDialFab::itemCentre(int index) const {
  return mainButtonCentre() - QPointF(0, (72 + 56 * index) * expansion());
}

void SpeedDialFab::run(bool forward) {
  const double from = animation_->state() == QAbstractAnimation::Running ? animation_->currentValue().toDouble()
                                                                          : (forward ? 0.0 : 1.0);
  animation_->stop();
  animation_->setStartValue(from);
  animation_->setEndValue(forward ? 1.0 : 0.0);
  animation_->setDuration(std::max(1, int(kAnimationMs * std::abs((forward ? 1.0 : 0.0) - from))));
  animation_->start();
  update();
}

void SpeedDialFab::toggle() {
  expanded_ = !expanded_;
  run(expanded_);
}

void SpeedDialFab::collapse() {
  if (!expanded_) return;
  expanded_ = false;
  run(false);
}

void SpeedDialFab::tapItem(int index) {
  if (index < 0 || index >= itemCount()) return;
  collapse();
  pendingItem_ = index;
  itemDelay_->start();
}

int SpeedDialFab::itemAt(const QPointF& point) const {
  if (expansion() <= 0.0) return -1;
  // The first item is drawn above the others, so it wins where they overlap.
  for (int i = 0; i < itemCount(); ++i) {
    if (QLineF(point, itemCentre(i)).length() <= kItemSize / 2.0) return i;
  }
  return -1;
}

void SpeedDialFab::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (QLineF(at, mainButtonCentre()).length() <= kMainSize / 2.0) {
    toggle();
    event->accept();
    return;
  }
  if (const int item = itemAt(at); item >= 0) {
    tapItem(item);
    event->accept();
    return;
  }
  // Clicks beside the buttons reach the page under the dial's box.
  event->ignore();
}

void SpeedDialFab::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) update();
  QWidget::changeEvent(event);
}

void SpeedDialFab::paintEvent(QPaintEvent*) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  const ui::ColorScheme& c = theme.colorScheme;
  const bool dark = theme.isDark();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double t = expansion();
  const QColor itemFill = c.secondaryContainer.isValid() ? c.secondaryContainer : c.secondary;
  QColor itemGlyph = dark ? QColor(Qt::white) : (c.onSecondaryContainer.isValid() ? c.onSecondaryContainer : c.onSecondary);
  // A dark theme may fill its items near white: white glyphs would vanish on them.
  if (std::abs(itemGlyph.lightnessF() - itemFill.lightnessF()) < 0.4)
    itemGlyph = itemFill.lightnessF() > 0.5 ? QColor(0x1B, 0x1B, 0x1B) : QColor(Qt::white);
  // The last item first, so the first lies on top.
  for (int i = itemCount() - 1; i >= 0; --i) {
    if (t <= 0.0) break;
    p.save();
    p.setOpacity(t);
    const QPointF centre = itemCentre(i);
    paintShadowedCircle(p, centre, kItemSize / 2.0, itemFill, kItemShadow);
    ui::paintLucideIcon(p, QRectF(centre - QPointF(10, 10), QSizeF(20, 20)), items_[std::size_t(i)].icon, itemGlyph, 20);
    p.restore();
  }
  const QColor mainFill = dark ? QColor(Qt::white) : c.primary;
  const QColor mainGlyph = dark ? QColor(Qt::black) : c.onPrimary;
  const QPointF centre = mainButtonCentre();
  paintShadowedCircle(p, centre, kMainSize / 2.0, mainFill, kMainShadow);
  ui::paintLucideIcon(p, QRectF(centre - QPointF(12, 12), QSizeF(24, 24)), expanded_ ? ui::LucideIcon::x : ui::LucideIcon::plus,
                      mainGlyph, 24);
}

}  // namespace vadavuv::navigation

#include "moc_speed_dial_fab.cpp"
