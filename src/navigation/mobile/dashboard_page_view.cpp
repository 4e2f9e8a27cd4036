/*
 * Shows one full-width page per dashboard while keeping a single home page widget, which is placed
 * on the page of the selected dashboard. The shared state is `position_`, a fractional page index:
 * the slide, a drag and `setPaged()` write it, and `place()` turns it into geometry. A selection
 * change arrives through `followSelection()`, which slides to it. A drag runs the other way,
 * through `dragBy()`, `endDrag()` and `settleOn()`, and selects its dashboard after the slide has
 * finished.
 */
#include "navigation/mobile/dashboard_page_view.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "navigation/home_shell_actions.h"

namespace vadavuv::navigation {

DashboardPageView::DashboardPageView(QWidget* homePage, std::shared_ptr<HomeShellActions> home, QWidget* parent)
    : QWidget(parent), homePage_(homePage), home_(std::move(home)), slide_(new QVariantAnimation(this)) {
  slide_->setObjectName(QStringLiteral("dashboardSlide"));
  setObjectName(QStringLiteral("dashboardPageView"));
  if (homePage_) homePage_->setParent(this);
  slide_->setDuration(kSlideMs);
  slide_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    position_ = v.toDouble();
    place();
  });
  // Connected before any handler of `settleOn()`, so it runs first: `animating_` is already false
  // when that handler switches the dashboard, and a `changed` signal from the switch finds the
  // page in place and starts no second slide.
  connect(slide_, &QVariantAnimation::finished, this, [this] {
    animating_ = false;
    place();
  });
  if (home_) connect(home_.get(), &HomeShellActions::changed, this, [this] { followSelection(); });
  position_ = selectedIndex();
}

int DashboardPageView::pageCount() const {
  return home_ && home_->available() ? static_cast<int>(home_->dashboardNames().size()) : 0;
}

// A selected name missing from the list counts as page 0, so the result can serve as a position
// even with no dashboards.
int DashboardPageView::selectedIndex() const {
  if (!home_ || !home_->available()) return 0;
  const int at = static_cast<int>(home_->dashboardNames().indexOf(home_->selectedDashboardName()));
  return std::max(0, at);
}

int DashboardPageView::currentPage() const { return static_cast<int>(std::lround(position_)); }

void DashboardPageView::setPaged(bool paged) {
  if (paged_ == paged) return;
  paged_ = paged;
  slide_->stop();
  animating_ = false;
  position_ = selectedIndex();
  place();
}

void DashboardPageView::followSelection() {
  if (!home_ || !home_->available()) return;
  const QStringList names = home_->dashboardNames();
  const int target = static_cast<int>(names.indexOf(home_->selectedDashboardName()));
  // During a drag the pointer owns `position_`, so a new selection only moves the home page to its
  // new offset.
  if (target < 0 || !paged_ || dragging_) {
    place();
    return;
  }
  // A slide already heading for this page runs on; restarting it would begin the 300 ms again at
  // each `changed` signal.
  if (animating_ && slide_->endValue().toDouble() == double(target)) return;
  if (!animating_ && currentPage() == target) {
    place();
    return;
  }
  // A later selection retargets the running slide; the slide itself never selects.
  animating_ = true;
  slide_->stop();
  slide_->setStartValue(position_);
  slide_->setEndValue(double(target));
  slide_->start();
}

void DashboardPageView::place() {
  if (!homePage_) return;
  const int count = pageCount();
  if (!paged_ || count == 0) {
    homePage_->setGeometry(rect());
    homePage_->show();
    return;
  }
  // The home page sits on the selected dashboard's page; the others are empty.
  const double offset = (selectedIndex() - position_) * width();
  // With page 1 selected, `position_` 0.25 and a width of 400, the offset is 0.75 * 400 = 300, so
  // the left quarter of the home page shows at the right edge. A full width away it is hidden.
  homePage_->setGeometry(static_cast<int>(std::lround(offset)), 0, width(), height());
  homePage_->setVisible(std::abs(offset) < width());
}

void DashboardPageView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void DashboardPageView::dragBy(int dx) {
  if (!paged_ || width() <= 0 || pageCount() < 2 || (home_ && home_->isEditMode())) return;
  if (!dragging_) {
    dragging_ = true;
    dragStartPosition_ = position_;
    slide_->stop();
    animating_ = false;
  }
  const double last = pageCount() - 1;
  position_ = std::clamp(position_ - double(dx) / width(), 0.0, last);
  place();
}

void DashboardPageView::endDrag() {
  if (!dragging_) return;
  dragging_ = false;
  // Snaps page by page: a drag of a fifth of the width goes to the neighbour.
  const double moved = position_ - dragStartPosition_;
  // Counted from the page where the drag began, so one drag moves at most one page: from 1.0, 100
  // px to the left at width 400 gives 1.25, moved by 0.25, and page 2 is next.
  int page = static_cast<int>(std::lround(dragStartPosition_));
  if (moved > 0.2) page += 1;
  if (moved < -0.2) page -= 1;
  settleOn(std::clamp(page, 0, std::max(0, pageCount() - 1)));
}

void DashboardPageView::settleOn(int page) {
  animating_ = true;
  slide_->stop();
  slide_->setStartValue(position_);
  slide_->setEndValue(double(page));
  // The user settled: the page's dashboard is selected once the slide is there.
  QPointer<DashboardPageView> self(this);
  // Shared because the handler needs its own connection, which exists only once `connect()` has
  // returned. A slide stopped midway emits no `finished`, so the handler waits for a later one and
  // then compares pages.
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = connect(slide_, &QVariantAnimation::finished, this, [self, page, once] {
    QObject::disconnect(*once);
    // A selection made meanwhile took the slide elsewhere: it wins.
    if (!self || !self->home_ || !self->home_->available() || self->currentPage() != page) return;
    const QStringList names = self->home_->dashboardNames();
    if (page < names.size() && names[page] != self->home_->selectedDashboardName()) {
      self->home_->switchToDashboard(names[page]);
    }
  });
  slide_->start();
}

void DashboardPageView::mousePressEvent(QMouseEvent* event) {
  dragStartX_ = event->position().toPoint().x();
  QWidget::mousePressEvent(event);
}

void DashboardPageView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  const int x = event->position().toPoint().x();
  // `dragBy()` takes steps, not the distance from the press, so the start moves along: x 200, 180,
  // 150 gives -20 and then -30.
  dragBy(x - dragStartX_);
  dragStartX_ = x;
}

void DashboardPageView::mouseReleaseEvent(QMouseEvent* event) {
  endDrag();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vadavuv::navigation

#include "moc_dashboard_page_view.cpp"
