/*
 * Draws a scrolling row of dashboard names and turns presses on them into a switch or a menu. Each
 * pill tells a tap from a hold with a single-shot timer and reports through two callbacks, which
 * the strip fills in. The strip keeps its pills in a map by name, and `refresh()` brings map,
 * layout and active state in line with `home_` whenever that signals a change. Scrolling to the
 * selected pill is put off to the event loop, as it needs the laid-out geometry.
 */
#include "navigation/mobile/dashboard_tab_strip.h"

#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"

#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include "navigation/home_shell_actions.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::navigation {

namespace {
QFont pillFont(bool active) {
  QFont f = ui::currentTheme().bodyMedium.font();
  f.setPixelSize(13);
  f.setWeight(active ? QFont::DemiBold : QFont::Normal);
  return f;
}
}  // namespace

DashboardPill::DashboardPill(QString name, bool active, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), active_(active), hold_(new QTimer(this)) {
  setObjectName(QStringLiteral("dashboardPill"));
  setCursor(Qt::PointingHandCursor);
  setToolTip(name_);
  hold_->setSingleShot(true);
  hold_->setInterval(kLongPressMs);
  connect(hold_, &QTimer::timeout, this, [this] { finishLongPress(); });
}

void DashboardPill::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  updateGeometry();
  update();
}

// Measured in the heavier active font whatever the state, so activating a pill does not change its
// width and push its neighbours. A name 100 px wide gives 100 + 24 + 6 + 4 = 134; painting takes
// off 7 for the outline and gap and 24 for padding, which leaves 103 for the text.
QSize DashboardPill::sizeHint() const {
  const QFontMetrics fm(pillFont(true));
  // The name, at most 220 px, in 12 px of padding either side, then 6 px of space.
  const int text = std::min(220, fm.horizontalAdvance(name_));
  // A few pixels spare so the longest fitting name is not elided by rounding.
  return {text + 24 + 6 + 4, fm.height() + 8 + 2};
}

void DashboardPill::finishLongPress() {
  hold_->stop();
  // Set before the callback, so the release that ends this press is not taken for a tap, even if
  // it arrives while the callback is still running.
  longPressed_ = true;
  if (onLongPress) onLongPress();
}

void DashboardPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& theme = ui::currentTheme();
  const QColor green = ui::getGreen();
  // The 6 px gap to the next pill is part of this widget, which is why the row's layout has no
  // spacing. The half pixels put the 1 px outline on pixel centres, where it stays sharp.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -6.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(box, 20, 20);
  if (active_) {
    QColor fill = green;
    fill.setAlphaF(0.15);
    p.fillPath(path, fill);
  }
  p.setPen(QPen(active_ ? green : theme.colorScheme.outlineVariant, 1));
  p.drawPath(path);
  p.setFont(pillFont(active_));
  p.setPen(active_ ? green : theme.bodySmall.color);
  const QRectF text = box.adjusted(12, 4, -12, -4);
  p.drawText(text, Qt::AlignCenter, p.fontMetrics().elidedText(name_, Qt::ElideRight, int(text.width())));
}

void DashboardPill::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  longPressed_ = false;
  hold_->start();
}

void DashboardPill::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // A timer that is not running means the hold time has passed or no left press came first;
  // neither is a tap.
  const bool wasHeld = longPressed_ || !hold_->isActive();
  hold_->stop();
  // Letting go outside the pill abandons the tap.
  if (!wasHeld && rect().contains(event->position().toPoint()) && onTap) onTap();
  longPressed_ = false;
}

// A right press does not start `hold_`, so the menu opens here directly and the long-press flag
// stays as it was.
void DashboardPill::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (onLongPress) onLongPress();
}

DashboardTabStrip::DashboardTabStrip(std::shared_ptr<HomeShellActions> home, QWidget* parent)
    : QScrollArea(parent), home_(std::move(home)), row_(new QWidget), scroll_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("dashboardTabStrip"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  setFixedHeight(40);
  viewport()->setAutoFillBackground(false);
  row_->setAutoFillBackground(false);
  rowLayout_ = new QHBoxLayout(row_);
  rowLayout_->setContentsMargins(12, 4, 12, 4);
  rowLayout_->setSpacing(0);
  rowLayout_->addStretch(1);
  // The scroll area takes ownership of the row, which must have its layout by now to be sized
  // correctly.
  setWidget(row_);
  scroll_->setDuration(kScrollMs);
  scroll_->setEasingCurve(QEasingCurve::InOutQuad);
  // The scroll bar is hidden but still holds the scroll position, so the animation moves the row
  // through it.
  connect(scroll_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { horizontalScrollBar()->setValue(v.toInt()); });
  if (home_) connect(home_.get(), &HomeShellActions::changed, this, [this] { refresh(); });
  refresh();
}

// Null for an unknown name and also for a pill that has been destroyed, since the map holds weak
// pointers.
DashboardPill* DashboardTabStrip::pill(const QString& name) const {
  auto it = pills_.find(name);
  return it == pills_.end() ? nullptr : it->second.data();
}

std::vector<ui::VadavuvMenuItem> DashboardTabStrip::pillMenuItems(QWidget* context, const QString& name) const {
  std::vector<ui::VadavuvMenuItem> items;
  if (!home_ || !home_->available()) return items;
  std::shared_ptr<HomeShellActions> home = home_;
  // The menu entries can outlive both the strip and the widget they were opened on: they share
  // `home` and hold the widget weakly, passing null once it is gone.
  QPointer<QWidget> at(context);
  ui::VadavuvMenuItem rename;
  rename.icon = ui::LucideIcon::pencil;
  rename.label = l10n::uiText(l10n::HomeText::homeRename);
  rename.onTap = [home, at, name] { home->renameDashboard(at, name); };
  items.push_back(rename);
  if (home_->dashboardNames().size() > 1) {
    ui::VadavuvMenuItem remove;
    remove.icon = ui::LucideIcon::trash;
    remove.label = l10n::uiText(l10n::CommonText::commonDelete);
    remove.iconColor = ui::getRed();
    remove.textColor = ui::getRed();
    remove.onTap = [home, at, name] { home->deleteDashboard(at, name); };
    items.push_back(remove);
  }
  return items;
}

void DashboardTabStrip::refresh() {
  // While the home page is unavailable both values are empty, which removes all pills and skips
  // the scrolling.
  const QStringList names = home_ && home_->available() ? home_->dashboardNames() : QStringList();
  const QString selected = home_ && home_->available() ? home_->selectedDashboardName() : QString();
  // A change of selection alone skips this block and only updates the active states. A reorder
  // such as A, B to B, A keeps both pills and just fills the layout again.
  if (names != names_) {
    // Names that left the list lose their pill; new names get one, all in list order.
    for (auto it = pills_.begin(); it != pills_.end();) {
      if (!names.contains(it->first)) {
        // Deleted later, not at once, because the change may come from this pill's own tap, with
        // its mouse handler still running.
        if (it->second) it->second->deleteLater();
        it = pills_.erase(it);
      } else {
        ++it;
      }
    }
    // The layout's items are ours once taken (the pills stay: an item does not own its widget).
    while (rowLayout_->count() > 0) delete rowLayout_->takeAt(0);
    for (const QString& name : names) {
      DashboardPill* p = pill(name);
      if (!p) {
        p = new DashboardPill(name, false, row_);
        QPointer<DashboardTabStrip> self(this);
        p->onTap = [self, name] {
          if (self && self->home_) self->home_->switchToDashboard(name);
        };
        p->onLongPress = [self, name] {
          if (!self) return;
          // Looked up again by name, so the menu is anchored to the pill that stands for the
          // dashboard at that moment.
          DashboardPill* at = self->pill(name);
          if (!at || !at->isVisible()) return;
          const QPoint bottomLeft = at->mapTo(at->window(), QPoint(0, at->height()));
          // Left and right edges of the pill, top and bottom both at its bottom edge.
          ui::showVadavuvContextMenu(at, self->pillMenuItems(self->window(), name), QRect(bottomLeft, QSize(at->width(), 0)),
                                     true);
        };
        pills_[name] = p;
      }
      rowLayout_->addWidget(p);
    }
    rowLayout_->addStretch(1);
    names_ = names;
  }
  for (auto& [name, p] : pills_) {
    if (p) p->setActive(name == selected);
  }
  if (!selected.isEmpty()) {
    QPointer<DashboardTabStrip> self(this);
    // New or moved pills get their geometry when the layout runs, after this call. By then the
    // pill may be gone, which `scrollToActive()` checks.
    QTimer::singleShot(0, this, [self, selected] {
      if (self) self->scrollToActive(selected);
    });
  }
}

void DashboardTabStrip::scrollToActive(const QString& name) {
  DashboardPill* p = pill(name);
  if (!p) return;
  row_->adjustSize();
  const int centre = p->geometry().center().x();
  QScrollBar* bar = horizontalScrollBar();
  // A pill centred at 500 in a viewport 360 wide asks for 500 - 180 = 320; if the bar ends at 200,
  // the result is 200 and the pill sits right of the middle.
  const int target = std::clamp(centre - viewport()->width() / 2, bar->minimum(), bar->maximum());
  if (target == bar->value()) return;
  scroll_->stop();
  // Starts from where the row is now, so a new selection during a scroll turns it without a jump.
  scroll_->setStartValue(bar->value());
  scroll_->setEndValue(target);
  scroll_->start();
}

}  // namespace vadavuv::navigation

#include "moc_dashboard_tab_strip.cpp"
