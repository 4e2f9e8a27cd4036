/*
 * Paints a row of equally shared icon tabs and turns left-button releases into index callbacks.
 * Painting, tooltips and hit testing all take their geometry from tabRect, so what is drawn and
 * what reacts stay aligned. A tap changes no state here: it goes out through onTap_, and the mark
 * moves when the owner calls setSelectedIndex. The second class is a wrapper without margins
 * around one child widget.
 */
#include "navigation/ios/ios_tab_bar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::navigation {

IOSTabBar::IOSTabBar(std::vector<VadavuvDestination> destinations, int selectedIndex, std::function<void(int)> onTap,
                     QWidget* parent)
    : QWidget(parent), destinations_(std::move(destinations)), selectedIndex_(selectedIndex), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("iosTabBar"));
  setFixedHeight(60);
  setCursor(Qt::PointingHandCursor);
  // Notices stand above the tabs, so a tab can be pressed while one shows.
  ui::keepNoticesAbove(this);
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, qOverload<>(&QWidget::update));
}

void IOSTabBar::setDestinations(std::vector<VadavuvDestination> destinations) {
  destinations_ = std::move(destinations);
  update();
}

void IOSTabBar::setSelectedIndex(int index) {
  if (selectedIndex_ == index) return;
  selectedIndex_ = index;
  update();
}

// Both edges are computed from the index instead of adding up a rounded width, so neighbours meet
// exactly and the last tab ends at the full width. Three tabs in 100 px get the edges 0, 33, 66
// and 100, which makes them 33, 33 and 34 px wide.
QRect IOSTabBar::tabRect(int index) const {
  if (destinations_.empty()) return {};
  const int n = count();
  const int left = width() * index / n;
  const int right = width() * (index + 1) / n;
  return QRect(left, 0, right - left, height());
}

void IOSTabBar::tapTab(int index) {
  if (index < 0 || index >= count()) return;
  if (onTap_) onTap_(index);
}

bool IOSTabBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    for (int i = 0; i < count(); ++i) {
      if (tabRect(i).contains(help->pos())) {
        QToolTip::showText(help->globalPos(), destinations_[static_cast<std::size_t>(i)].label, this);
        return true;
      }
    }
  }
  // Everything else, including a tooltip request that hits no tab, goes to the base class, which
  // dispatches to the mouse and paint handlers.
  return QWidget::event(event);
}

void IOSTabBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  for (int i = 0; i < count(); ++i) {
    if (tabRect(i).contains(event->position().toPoint())) {
      tapTab(i);
      // Leave the loop at once: the callback may have replaced destinations_.
      return;
    }
  }
}

void IOSTabBar::paintEvent(QPaintEvent*) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  const ui::ColorScheme& c = theme.colorScheme;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), c.surfaceContainer.isValid() ? c.surfaceContainer : c.surface);
  p.fillRect(QRect(0, 0, width(), 1), ui::withOpacity(c.outline, 0.3));
  for (int i = 0; i < count(); ++i) {
    const VadavuvDestination& d = destinations_[static_cast<std::size_t>(i)];
    // An index outside the list, such as -1, matches no tab, so none is highlighted.
    const bool selected = i == selectedIndex_;
    const qreal size = selected ? 20 : 16;
    const QRect tab = tabRect(i);
    const QRectF iconRect(tab.center().x() - size / 2, tab.center().y() - size / 2, size, size);
    if (selected) {
      p.setPen(Qt::NoPen);
      p.setBrush(ui::withOpacity(c.primary, 0.12));
      p.drawRoundedRect(iconRect.adjusted(-14, -6, 14, 6), 14, 14);
    }
    ui::paintLucideIcon(p, iconRect, selected ? d.selectedIcon : d.icon,
                        selected ? c.primary : ui::withOpacity(c.onSurface, 0.6), size);
  }
}

IOSSwipeBackDetector::IOSSwipeBackDetector(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Adding the child to the layout makes this wrapper its parent, and so its owner.
  if (child_) layout->addWidget(child_);
}

}  // namespace vadavuv::navigation

#include "moc_ios_tab_bar.cpp"
