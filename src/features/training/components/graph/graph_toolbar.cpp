/*
 * Shows the graph's menus as a menubar when there is room and as a single "More" button when there
 * is not. The menus are not kept: each user of them calls the menus_ callback again, so the bar
 * reflects the last refresh() while the overflow menu and trigger() see the state at the time of
 * the call. Every width decision goes through applyWidth().
 */
#include "features/training/components/graph/graph_toolbar.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace vadavuv::training {

GraphToolbar::GraphToolbar(std::function<std::vector<GraphMenu>()> menus, int narrowWidth, int popupMinimumWidth,
                           QWidget* parent)
    : QWidget(parent), menus_(std::move(menus)), narrowWidth_(narrowWidth), popupMinimumWidth_(popupMinimumWidth) {
  setObjectName(QStringLiteral("graphToolbar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // The width decides between the menubar and the button, so the layout must not hold it up.
  row->setSizeConstraint(QLayout::SetNoConstraint);
  strip_ = new QScrollArea(this);
  strip_->setFrameShape(QFrame::NoFrame);
  strip_->setWidgetResizable(true);
  strip_->setMinimumWidth(0);
  // Ignored makes the layout disregard the bar's preferred width, so the toolbar can shrink below
  // it and reach the narrow mode.
  strip_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  bar_ = new QMenuBar;
  // On platforms with a global menubar, such as macOS, a native bar would leave the window.
  bar_->setNativeMenuBar(false);
  bar_->setObjectName(QStringLiteral("graphMenuBar"));
  strip_->setWidget(bar_);
  strip_->setFixedHeight(bar_->sizeHint().height() + 2);
  row->addWidget(strip_, 1);
  more_ = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::ellipsis, QStringLiteral("More"), this);
  more_->setObjectName(QStringLiteral("graphMoreButton"));
  more_->setTooltipText(QStringLiteral("Graph options"));
  more_->setOnPressed([this] { showOverflowMenu(); });
  row->addWidget(more_, 0, Qt::AlignLeft);
  row->addStretch(0);
  // Calls menus_ already here, so the callback must be set and ready to run during construction.
  refresh();
  applyWidth(width());
}

// Asks for exactly the narrow limit, which still counts as wide: with a limit of 600, a width of
// 600 shows the bar and 599 the button.
QSize GraphToolbar::sizeHint() const { return QSize(narrowWidth_, std::max(strip_->height(), more_->sizeHint().height())); }

void GraphToolbar::refresh() { fillGraphMenuBar(bar_, menus_(), this); }

void GraphToolbar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidth(event->size().width());
}

void GraphToolbar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  applyWidth(width());
}

void GraphToolbar::applyWidth(int width) {
  const bool overflow = width < narrowWidth_;
  strip_->setVisible(!overflow);
  more_->setVisible(overflow);
}

QMenu* GraphToolbar::buildOverflowMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("graphOverflowMenu"));
  menu->setMinimumWidth(popupMinimumWidth_);
  // A new menu is built for each opening, so each one deletes itself on closing instead of piling
  // up under the toolbar.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const GraphMenu& m : menus_()) {
    if (m.inlineInOverflow) {
      fillGraphMenu(menu, m.entries, true, this);
      continue;
    }
    QMenu* sub = menu->addMenu(m.title);
    fillGraphMenu(sub, m.entries, true, this);
  }
  return menu;
}

void GraphToolbar::showOverflowMenu() {
  QMenu* menu = buildOverflowMenu();
  menu->popup(more_->mapToGlobal(QPoint(0, more_->height() + 4)));
}

// Runs an entry's action without opening a menu; the path holds the entry texts from the top level
// down. False when nothing was run.
bool GraphToolbar::trigger(const QString& menuTitle, const QStringList& path) {
  for (const GraphMenu& m : menus_()) {
    if (m.title != menuTitle) continue;
    // Points into the list returned by menus_(), which the range-for keeps alive until the loop is
    // left, so it still exists while the action runs.
    const std::vector<GraphMenuEntry>* level = &m.entries;
    const GraphMenuEntry* e = nullptr;
    for (const QString& text : path) {
      e = nullptr;
      for (const GraphMenuEntry& candidate : *level)
        if (candidate.text == text) e = &candidate;
      if (!e) return false;
      level = &e->children;
    }
    // An empty path leaves e null and ends here, as does an entry without an action.
    if (!e || !e->enabled || !e->action) return false;
    e->action();
    return true;
  }
  return false;
}

}  // namespace vadavuv::training
