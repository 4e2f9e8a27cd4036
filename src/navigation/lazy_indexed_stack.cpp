/*
 * Keeps one widget slot per builder and shows the page at index_. Each change of index or list
 * runs activate, which builds the page if it is needed, and then showCurrent, which sets geometry
 * and visibility. builders_, activated_ and pages_ are parallel lists and must keep the same
 * length.
 */
#include "navigation/lazy_indexed_stack.h"

#include <QResizeEvent>

namespace vadavuv::navigation {

LazyIndexedStack::LazyIndexedStack(int index, std::vector<Builder> children, QWidget* parent)
    : QWidget(parent), index_(index), builders_(std::move(children)) {
  setObjectName(QStringLiteral("lazyIndexedStack"));
  activated_.assign(builders_.size(), false);
  pages_.resize(builders_.size());
  activate(index_);
  showCurrent();
}

LazyIndexedStack::~LazyIndexedStack() = default;

QWidget* LazyIndexedStack::page(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return pages_[static_cast<std::size_t>(index)];
}

// An index outside the list is stored as it is: nothing is built and showCurrent hides every page.
void LazyIndexedStack::setIndex(int index) {
  if (index == index_) return;
  index_ = index;
  activate(index_);
  showCurrent();
}

void LazyIndexedStack::setChildren(std::vector<Builder> children) {
  const std::size_t size = children.size();
  for (std::size_t i = size; i < pages_.size(); ++i) {
    if (pages_[i]) pages_[i]->deleteLater();
  }
  builders_ = std::move(children);
  activated_.resize(size, false);
  pages_.resize(size);
  activate(index_);
  showCurrent();
}

void LazyIndexedStack::rebuildBuiltPages() {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    // Later: the press that led here may still be running inside the page.
    if (pages_[i]) pages_[i]->deleteLater();
    // Clearing the pointer now lets activate build a replacement while the old page still waits
    // for its deletion.
    pages_[i] = nullptr;
    activated_[i] = false;
  }
  activate(index_);
  showCurrent();
}

void LazyIndexedStack::activate(int index) {
  if (index < 0 || index >= count()) return;
  const auto i = static_cast<std::size_t>(index);
  // The pages are held in QPointers, so one destroyed elsewhere reads as null here and is built
  // again.
  if (activated_[i] && pages_[i]) return;
  activated_[i] = true;
  QWidget* built = builders_[i] ? builders_[i]() : nullptr;
  // An empty builder, or one that returns null, gets a blank widget, so its place still counts as
  // built.
  if (!built) built = new QWidget;
  built->setParent(this);
  built->hide();
  pages_[i] = built;
  Q_EMIT pageBuilt(index, built);
}

void LazyIndexedStack::showCurrent() {
  for (int i = 0; i < count(); ++i) {
    QWidget* p = pages_[static_cast<std::size_t>(i)];
    if (!p) continue;
    if (i == index_) {
      p->setGeometry(rect());
      p->show();
      p->raise();
    } else {
      p->hide();
    }
  }
}

void LazyIndexedStack::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only the visible page follows the size; the others keep theirs until shown.
  if (QWidget* current = currentPage()) current->setGeometry(rect());
}

}  // namespace vadavuv::navigation

#include "moc_lazy_indexed_stack.cpp"
