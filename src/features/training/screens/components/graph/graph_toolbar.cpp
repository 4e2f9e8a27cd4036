/*
 * Shows a graph's menus either as a menubar or behind a single button, depending on the width.
 * Both forms get their entries from the same function, called again each time, so they reflect the
 * graph's state at that moment. Resizing and showing only switch which of the two is visible; the
 * bar's content changes through a refresh.
 */
#include "features/training/screens/components/graph/graph_toolbar.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::training {

GraphToolbar::GraphToolbar(std::function<std::vector<GraphMenu>()> menus, int narrowWidth, int popupMinimumWidth,
                           QWidget* parent)
    : QWidget(parent), menus_(std::move(menus)), narrowWidth_(narrowWidth), popupMinimumWidth_(popupMinimumWidth) {
  setObjectName(QStringLiteral("graphToolbar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // The width decides between the menubar and the button, so the layout must not hold it up.
  row->setSizeConstraint(QLayout::SetNoConstraint);
  // A menubar that does not fit shows its own overflow arrow for the menus past its edge.
  bar_ = new QMenuBar(this);
  // Keeps the bar inside this widget on platforms such as macOS, where it could otherwise move to
  // the system's menu bar.
  bar_->setNativeMenuBar(false);
  bar_->setObjectName(QStringLiteral("graphMenuBar"));
  // Ignored horizontally, so the menus' total width does not count as a wish for space.
  bar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  row->addWidget(bar_, 1);
  more_ = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::ellipsis, l10n::uiText(l10n::HomeText::homeMore), this);
  more_->setObjectName(QStringLiteral("graphMoreButton"));
  more_->setTooltipText(l10n::uiText(l10n::ExplorerText::workbenchGraphOptions));
  more_->setOnPressed([this] { showOverflowMenu(); });
  row->addWidget(more_, 0, Qt::AlignLeft);
  row->addStretch(0);
  refresh();
  // Comes after both children exist, since it shows one and hides the other.
  applyWidth(width());
}

QSize GraphToolbar::sizeHint() const {
  // The taller child sets the height, so the hint has room for either form.
  return QSize(narrowWidth_, std::max(bar_->sizeHint().height(), more_->sizeHint().height()));
}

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
  // A width equal to the limit still gets the menubar: with a limit of 600, 599 shows the button
  // and 600 the bar.
  const bool overflow = width < narrowWidth_;
  bar_->setVisible(!overflow);
  more_->setVisible(overflow);
}

QMenu* GraphToolbar::buildOverflowMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("graphOverflowMenu"));
  menu->setMinimumWidth(popupMinimumWidth_);
  // Each popup is a new menu that frees itself on closing; one that is never shown goes with the
  // toolbar, its parent.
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
  // popup() returns at once, so the menu has to live on the heap beyond this call.
  menu->popup(more_->mapToGlobal(QPoint(0, more_->height() + 4)));
}

bool GraphToolbar::trigger(const QString& menuTitle, const QStringList& path) {
  // The found entry points into this local list, which must outlive the call of its action, even
  // if that action refreshes the toolbar.
  const std::vector<GraphMenu> menus = menus_();
  const GraphMenuEntry* e = path.isEmpty() ? nullptr : findGraphMenuPath(menus, menuTitle, path);
  if (!e || !e->enabled || !e->action) return false;
  // Runs at once, whereas a chosen menu entry runs from the event loop.
  e->action();
  return true;
}

}  // namespace vadavuv::training

#include "moc_graph_toolbar.cpp"
