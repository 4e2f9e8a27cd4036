/*
 * Lays out the sidebar and its groups, and passes styles down to the rows. Styles are pulled, not
 * pushed: a group or item walks up its parents to find the style that applies, and refreshStyle()
 * makes it read again. The sidebar therefore calls refreshStyle() on everything below it after its
 * style or content changes, and a group does so itself when its parent changes. Outside a sidebar
 * the current theme supplies the style.
 */
#include "navigation/sidebar/sidebar.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

#include "navigation/sidebar/sidebar_item.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui::components {
namespace {

// The walk starts at the parent, so a widget never finds itself. T needs Q_OBJECT for
// qobject_cast.
template <class T>
T* nearestAncestor(const QWidget* widget) {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* found = qobject_cast<T*>(w)) return found;
  }
  return nullptr;
}

}  // namespace

FSidebar::FSidebar(FSidebarStyle style, std::vector<QWidget*> children, QWidget* footer, qreal width, QWidget* parent)
    : QWidget(parent),
      style_(std::move(style)),
      scroll_(new QScrollArea(this)),
      content_(new QWidget),
      contentLayout_(new QVBoxLayout(content_)),
      footerBox_(new QWidget(this)),
      footer_(footer) {
  setObjectName(QStringLiteral("fSidebar"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  content_->setAutoFillBackground(false);
  contentLayout_->setSpacing(0);
  scroll_->setWidget(content_);
  layout->addWidget(scroll_, 1);
  auto* footerLayout = new QVBoxLayout(footerBox_);
  footerLayout->setSpacing(0);
  if (footer_) footerLayout->addWidget(footer_);
  layout->addWidget(footerBox_);
  setChildren(std::move(children));
  applyPadding();
  setSidebarWidth(width);
}

void FSidebar::applyPadding() {
  contentLayout_->setContentsMargins(style_.contentPadding);
  footerBox_->layout()->setContentsMargins(style_.footerPadding);
}

void FSidebar::setSidebarStyle(FSidebarStyle style) {
  style_ = std::move(style);
  applyPadding();
  // style_ must be replaced by now, since groups and items read it back through sidebarStyle().
  // The search is recursive and reaches rows in the footer too.
  for (FSidebarGroup* group : findChildren<FSidebarGroup*>()) group->refreshStyle();
  for (FSidebarItem* item : findChildren<FSidebarItem*>()) item->refreshStyle();
}

void FSidebar::setSidebarWidth(qreal width) { setFixedWidth(static_cast<int>(std::round(width))); }

void FSidebar::setChildren(std::vector<QWidget*> children) {
  // takeAt() also hands out the trailing stretch, which has no widget. A taken layout item belongs
  // to the caller, hence the delete below.
  while (QLayoutItem* item = contentLayout_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Gone from the screen at once; deleted once the current event (maybe its own tap) ends.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  for (QWidget* child : children) contentLayout_->addWidget(child);
  // Takes the spare height, so a short list stays at the top.
  contentLayout_->addStretch(1);
  // Adding a group sends ParentChange to the group but not to the items inside it, so they would
  // keep the style they had before they were in this sidebar.
  for (FSidebarGroup* group : findChildren<FSidebarGroup*>()) group->refreshStyle();
  for (FSidebarItem* item : findChildren<FSidebarItem*>()) item->refreshStyle();
}

FSidebar* FSidebar::maybeOf(const QWidget* widget) { return nearestAncestor<FSidebar>(widget); }

FSidebarGroup::FSidebarGroup(std::vector<QWidget*> children, QWidget* parent)
    : QWidget(parent), children_(std::move(children)), outer_(new QVBoxLayout(this)), inner_(new QVBoxLayout) {
  setObjectName(QStringLiteral("fSidebarGroup"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  outer_->addLayout(inner_);
  for (QWidget* child : children_) inner_->addWidget(child);
  refreshStyle();
}

FSidebarGroupStyle FSidebarGroup::groupStyle() const {
  if (FSidebar* sidebar = FSidebar::maybeOf(this)) return sidebar->sidebarStyle().groupStyle;
  return FSidebarGroupStyle::fromTheme(currentTheme());
}

void FSidebarGroup::refreshStyle() {
  const FSidebarGroupStyle style = groupStyle();
  // Rounded once so that all gaps are equal. With spacing 2.5 and a top padding of 8, the gap is 3
  // and the outer top margin 11; the inner layout puts 3 between rows and 3 more below the last.
  const int spacing = static_cast<int>(std::round(style.spacing));
  // The gap above the first row is the outer top margin; each row is followed by the gap.
  outer_->setContentsMargins(style.padding.left(), style.padding.top() + spacing, style.padding.right(),
                             style.padding.bottom());
  inner_->setContentsMargins(style.childPadding.left(), style.childPadding.top(), style.childPadding.right(),
                             style.childPadding.bottom() + spacing);
  inner_->setSpacing(spacing);
}

bool FSidebarGroup::event(QEvent* event) {
  // A group is usually built before it has a sidebar, so its first style came from the theme.
  if (event->type() == QEvent::ParentChange) refreshStyle();
  return QWidget::event(event);
}

FSidebarGroup* FSidebarGroup::maybeOf(const QWidget* widget) { return nearestAncestor<FSidebarGroup>(widget); }

// An item takes its style from the group or sidebar around it, so it is worked out here.
FSidebarItemStyle FSidebarItem::style() const {
  // The group is asked first; inside a sidebar it answers with that sidebar's group style.
  if (FSidebarGroup* group = FSidebarGroup::maybeOf(this)) return group->groupStyle().itemStyle;
  if (FSidebar* sidebar = FSidebar::maybeOf(this)) return sidebar->sidebarStyle().groupStyle.itemStyle;
  return FSidebarItemStyle::fromTheme(currentTheme());
}

}  // namespace vadavuv::ui::components

#include "moc_sidebar.cpp"
