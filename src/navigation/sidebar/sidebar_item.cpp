/*
 * Draws and runs a sidebar row that can open to show child rows, and a label whose width and
 * opacity follow a progress value. The item filters the events of its inner row widget: hover
 * changes re-read the style, and a left click that ends on the row becomes tap(). Opening is
 * driven by one linear animation from 0 to 1, whose eased value sets both the height of the
 * children area and the turn of the chevron. refreshStyle() reserves room in the row's margins for
 * the icons that paintRow() draws, so the two must agree on the geometry.
 */
#include "navigation/sidebar/sidebar_item.h"

#include <QEvent>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui::components {

AnimatedSidebarLabel::AnimatedSidebarLabel(const QString& text, qreal progress, QWidget* parent)
    : QWidget(parent), text_(text), progress_(std::clamp(progress, 0.0, 1.0)) {
  style_.font = currentTheme().bodyMedium.font();
  style_.color = currentTheme().colorScheme.onSurface;
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Clicks and hover pass through the label to the row beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AnimatedSidebarLabel::setProgress(qreal progress) {
  progress = std::clamp(progress, 0.0, 1.0);
  if (progress == progress_) return;
  progress_ = progress;
  // The size hint depends on the progress, so the layout has to ask again; update() alone would
  // only repaint.
  updateGeometry();
  update();
}

void AnimatedSidebarLabel::setTextStyle(const SidebarTextStyle& style) {
  style_ = style;
  updateGeometry();
  update();
}

int AnimatedSidebarLabel::naturalWidth() const { return QFontMetrics(style_.font).horizontalAdvance(text_) + 1; }

int AnimatedSidebarLabel::shownWidth() const { return static_cast<int>(std::round(naturalWidth() * progress_)); }

QSize AnimatedSidebarLabel::sizeHint() const { return {shownWidth(), QFontMetrics(style_.font).height()}; }

// A zero minimum width lets the layout squeeze the label, which then elides its text.
QSize AnimatedSidebarLabel::minimumSizeHint() const { return {0, QFontMetrics(style_.font).height()}; }

void AnimatedSidebarLabel::paintEvent(QPaintEvent*) {
  if (progress_ <= 0) return;
  QPainter p(this);
  p.setOpacity(progress_);
  p.setFont(style_.font);
  p.setPen(style_.color);
  const int shown = std::min(width(), shownWidth());
  p.setClipRect(0, 0, shown, height());
  // Elided to the widget's width, not to the shown part, so a half-shown label is cut by the clip
  // without gaining an ellipsis. With a natural width of 80, progress 0.5 and a widget 100 wide,
  // the whole text is drawn but only 40 pixels show.
  const QString elided = QFontMetrics(style_.font).elidedText(text_, Qt::ElideRight, width());
  p.drawText(QRect(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, elided);
}

// The painted row of an item; the item handles its events.
class SidebarItemRow : public QWidget {
 public:
  explicit SidebarItemRow(FSidebarItem* item) : QWidget(item), item_(item) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override { item_->paintRow(this); }

 private:
  FSidebarItem* item_;
};

FSidebarItem::FSidebarItem(LucideIcon icon, QWidget* label, bool selected, bool initiallyExpanded,
                           std::vector<QWidget*> children, QWidget* parent)
    : QWidget(parent),
      icon_(icon),
      label_(label),
      selected_(selected),
      children_(std::move(children)),
      expanded_(initiallyExpanded),
      row_(new SidebarItemRow(this)),
      animation_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("sidebarItem"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  row_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(row_);
  auto* rowLayout = new QHBoxLayout(row_);
  rowLayout->setSpacing(0);
  if (label_) rowLayout->addWidget(label_, 1);
  row_->installEventFilter(this);

  // Without children no area is made, and the null childrenArea_ and childrenLayout_ mark a plain
  // row in the methods below.
  if (!children_.empty()) {
    childrenArea_ = new QWidget(this);
    childrenArea_->setObjectName(QStringLiteral("sidebarItemChildren"));
    childrenLayout_ = new QVBoxLayout(childrenArea_);
    childrenLayout_->setSpacing(0);
    for (QWidget* child : children_) childrenLayout_->addWidget(child);
    outer->addWidget(childrenArea_);
  }
  animation_->setObjectName(QStringLiteral("sidebarItemExpand"));
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  // Linear because openValue() does the easing; a curve here would ease twice.
  animation_->setEasingCurve(QEasingCurve::Linear);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] { applyOpenValue(); });
  refreshStyle();
  // The animation's value starts where the row starts.
  animation_->setCurrentTime(expanded_ ? animation_->duration() : 0);
  applyOpenValue();
}

FSidebarItem::~FSidebarItem() = default;

void FSidebarItem::refreshStyle() {
  style_ = style();
  // At least 1 ms, so that closed (time 0) and open (time equal to the duration) remain different
  // times.
  if (animation_->duration() != std::max(1, style_.expandDurationMs)) {
    animation_->setDuration(std::max(1, style_.expandDurationMs));
    // At rest the row stays where it is.
    if (animation_->state() != QAbstractAnimation::Running) animation_->setCurrentTime(expanded_ ? animation_->duration() : 0);
  }
  const SidebarIconStyle icon = style_.iconStyle ? style_.iconStyle(states()) : SidebarIconStyle{};
  const SidebarIconStyle chevron =
      style_.collapsibleIconStyle ? style_.collapsibleIconStyle(states()) : SidebarIconStyle{};
  // With a left padding of 10, an icon of 16 and a spacing of 8, the label starts at 34.
  const int left = style_.padding.left() + static_cast<int>(std::round(icon.size + style_.iconSpacing));
  const int right = style_.padding.right() +
                    (hasChildren() ? static_cast<int>(std::round(style_.collapsibleIconSpacing + chevron.size)) : 0);
  row_->layout()->setContentsMargins(left, style_.padding.top(), right, style_.padding.bottom());
  row_->setMinimumHeight(style_.padding.top() + style_.padding.bottom() + static_cast<int>(std::ceil(icon.size)));
  // An animated label paints with its own text style; another widget gets the font and colour
  // through its font and palette.
  if (auto* animated = qobject_cast<AnimatedSidebarLabel*>(label_)) {
    if (style_.textStyle) animated->setTextStyle(style_.textStyle(states()));
  } else if (label_ && style_.textStyle) {
    const SidebarTextStyle text = style_.textStyle(states());
    label_->setFont(text.font);
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, text.color);
    label_->setPalette(pal);
  }
  if (childrenLayout_) {
    childrenLayout_->setSpacing(static_cast<int>(std::round(style_.childrenSpacing)));
    // The extra spacing at the bottom gives the last child the same gap after it as the others.
    childrenLayout_->setContentsMargins(style_.childrenPadding.left(), style_.childrenPadding.top(),
                                        style_.childrenPadding.right(),
                                        style_.childrenPadding.bottom() +
                                            static_cast<int>(std::round(style_.childrenSpacing)));
  }
  // New spacing or padding can change the full height of the children area, so the shown height is
  // worked out again.
  applyOpenValue();
  row_->update();
}

qreal FSidebarItem::openValue() const {
  const qreal linear = animation_->currentValue().toReal();
  // A linear 0.25 becomes 0.125, so a children area 200 high shows 25 pixels.
  return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(std::clamp(linear, 0.0, 1.0));
}

void FSidebarItem::applyOpenValue() {
  if (!childrenArea_) return;
  const qreal open = openValue();
  const int full = childrenArea_->sizeHint().height();
  const int shown = static_cast<int>(std::round(open * full));
  childrenArea_->setMaximumHeight(shown);
  // Hidden at zero height, so that closed children take no place in the layout and can't get the
  // keyboard focus.
  childrenArea_->setVisible(shown > 0);
  row_->update();
}

void FSidebarItem::toggle() {
  // Runs towards the other end from wherever it is.
  const bool opening = !expanded_;
  // start() on a stopped animation jumps to the end it runs from, so the time is kept here and put
  // back after it. A click 50 ms into a 200 ms opening turns round at 50 and closes in 50 ms.
  const int at = animation_->currentTime();
  animation_->stop();
  animation_->setDirection(opening ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
  animation_->start();
  animation_->setCurrentTime(at);
  // Holds the end the row is heading for, not whether it has arrived.
  expanded_ = opening;
  row_->update();
}

void FSidebarItem::tap() {
  if (hasChildren()) {
    // Toggled before the callback, which therefore finds the row already heading for its new
    // state.
    toggle();
    if (onPress_) onPress_();
  } else if (onPress_) {
    onPress_();
  }
}

bool FSidebarItem::eventFilter(QObject* watched, QEvent* event) {
  if (watched != row_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
      hovered_ = true;
      // The style functions get the item's states, so a hover change needs the whole style read
      // again, not just a repaint.
      refreshStyle();
      if (onHoverChange_) onHoverChange_(true);
      break;
    case QEvent::Leave:
      hovered_ = false;
      refreshStyle();
      if (onHoverChange_) onHoverChange_(false);
      break;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pressed_ = true;
        row_->update();
        return true;
      }
      break;
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Without an earlier left press on this row, a release isn't a click.
      if (mouse->button() != Qt::LeftButton || !pressed_) break;
      pressed_ = false;
      row_->update();
      // Dragging off the row before letting go cancels the click. tap() comes last because its
      // callback may replace the sidebar's content; nothing here touches the item after it.
      if (row_->rect().contains(mouse->position().toPoint())) tap();
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

bool FSidebarItem::event(QEvent* event) {
  // Sent only when the direct parent changes; moving a group around the item doesn't trigger it.
  if (event->type() == QEvent::ParentChange) refreshStyle();
  return QWidget::event(event);
}

void FSidebarItem::paintRow(QWidget* row) {
  QPainter p(row);
  p.setRenderHint(QPainter::Antialiasing);
  const SidebarItemStates s = states();
  const QColor background = style_.backgroundColor ? style_.backgroundColor(s) : QColor(Qt::transparent);
  if (background.alpha() > 0) {
    QPainterPath path;
    path.addRoundedRect(QRectF(row->rect()), style_.borderRadius, style_.borderRadius);
    p.fillPath(path, background);
  }
  const SidebarIconStyle icon = style_.iconStyle ? style_.iconStyle(s) : SidebarIconStyle{};
  // Centred vertically: a 16-pixel icon in a row 36 high starts at 10.
  const QRectF iconRect(style_.padding.left(), (row->height() - icon.size) / 2.0, icon.size, icon.size);
  paintLucideIcon(p, iconRect, icon_, icon.color, icon.size);
  if (hasChildren()) {
    const SidebarIconStyle chevron =
        style_.collapsibleIconStyle ? style_.collapsibleIconStyle(s) : SidebarIconStyle{};
    const QRectF chevronRect(row->width() - style_.padding.right() - chevron.size, (row->height() - chevron.size) / 2.0,
                             chevron.size, chevron.size);
    p.save();
    // Moves the origin to the chevron's centre so that it turns in place, pointing right when
    // closed and down at 90 degrees when open.
    p.translate(chevronRect.center());
    p.rotate(90.0 * openValue());
    p.translate(-chevronRect.center());
    paintLucideIcon(p, chevronRect, LucideIcon::chevronRight, chevron.color, chevron.size);
    p.restore();
  }
}

}  // namespace vadavuv::ui::components

#include "moc_sidebar_item.cpp"
