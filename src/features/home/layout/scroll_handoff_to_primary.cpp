/*
 * Passes vertical movement from a tile's content to the enclosing page in two ways. hook() walks
 * the content and listens to the vertical bars of the scroll areas it finds, turning value changes
 * into deltas for contentScrolled(); the event filter turns wheel events into pixel steps for
 * pointerScrolled(). Both look up the page anew, and it moves when the content is at its edge and
 * the page has room left. markPrimary() must have been called on the page's scroll area, or
 * nothing moves.
 */
#include "features/home/layout/scroll_handoff_to_primary.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vadavuv::home {
namespace {

constexpr const char* kPrimaryScrollProperty = "vadavuvPrimaryScroll";
constexpr const char* kLastValueProperty = "vadavuvHandoffLastValue";
constexpr const char* kHookedProperty = "vadavuvHandoffHooked";

}  // namespace

ScrollHandoffToPrimary::ScrollHandoffToPrimary(QWidget* child, bool handlePointerSignals, QWidget* parent)
    : QWidget(parent), pointerSignals_(handlePointerSignals) {
  setObjectName(QStringLiteral("scrollHandoffToPrimary"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (child) {
    layout->addWidget(child);
    hook(child);
  }
}

// The base destructor deletes the content after this class's members are gone; a bar changing its
// value during that would still reach the lambda from hook().
ScrollHandoffToPrimary::~ScrollHandoffToPrimary() {
  for (const QPointer<QObject>& bar : bars_) {
    if (bar) disconnect(bar, nullptr, this, nullptr);
  }
}

void ScrollHandoffToPrimary::markPrimary(QAbstractScrollArea* area) {
  if (area) area->setProperty(kPrimaryScrollProperty, true);
}

QAbstractScrollArea* ScrollHandoffToPrimary::resolveController() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && area->property(kPrimaryScrollProperty).toBool()) {
      return area;
    }
  }
  return nullptr;
}

QScrollBar* ScrollHandoffToPrimary::pageBar() const {
  QAbstractScrollArea* area = resolveController();
  return area ? area->verticalScrollBar() : nullptr;
}

bool ScrollHandoffToPrimary::isAtEdge(const Metrics& m, double d) {
  // With a range of 0 to 400, a position of 399 is at the edge for d = 5 but not for d = -5.
  // Content with an empty range is at the edge both ways.
  return (m.pixels <= m.minimum + 1 && d < 0) || (m.pixels >= m.maximum - 1 && d > 0);
}

bool ScrollHandoffToPrimary::canScrollInDirection(const QScrollBar* page, double d) {
  if (!page) return false;
  if (d < 0) return page->value() > page->minimum();
  if (d > 0) return page->value() < page->maximum();
  return false;
}

void ScrollHandoffToPrimary::applyDeltaToParent(QScrollBar* page, double d) {
  if (!page) return;
  const double target = std::clamp(page->value() + d, double(page->minimum()), double(page->maximum()));
  if (std::abs(target - page->value()) < 0.01) return;
  page->setValue(int(std::lround(target)));
}

void ScrollHandoffToPrimary::contentScrolled(const Metrics& content, double d) {
  lastMetrics_ = content;
  if (d == 0) return;
  QScrollBar* page = pageBar();
  // The step that arrives at the edge counts too: content going from 380 to its maximum of 400
  // also moves the page by 20.
  if (page && isAtEdge(content, d) && canScrollInDirection(page, d)) applyDeltaToParent(page, d);
}

bool ScrollHandoffToPrimary::pointerScrolled(double d) {
  if (!pointerSignals_ || d == 0) return false;
  QScrollBar* page = pageBar();
  if (!page) return false;
  // Content that never scrolled by itself hands every step on.
  if (lastMetrics_ && !isAtEdge(*lastMetrics_, d)) return false;
  if (!canScrollInDirection(page, d)) return false;
  applyDeltaToParent(page, d);
  return true;
}

void ScrollHandoffToPrimary::hook(QObject* object) {
  if (!object || object->property(kHookedProperty).toBool()) return;
  object->setProperty(kHookedProperty, true);
  object->installEventFilter(this);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(object)) {
    QScrollBar* bar = area->verticalScrollBar();
    bar->setProperty(kLastValueProperty, bar->value());
    bars_.emplace_back(bar);
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
      const int last = bar->property(kLastValueProperty).toInt();
      // Updated before the handoff, so the next change is measured from here: 40 to 100 gives d =
      // 60.
      bar->setProperty(kLastValueProperty, value);
      contentScrolled({double(value), double(bar->minimum()), double(bar->maximum())}, double(value - last));
    });
  }
  for (QObject* child : object->children()) {
    if (child->isWidgetType()) hook(child);
  }
}

bool ScrollHandoffToPrimary::eventFilter(QObject* watched, QEvent* event) {
  // A child is looked at once it is whole (polished): while it is being made it is no scroll view yet.
  if (event->type() == QEvent::ChildPolished) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child && child->isWidgetType()) hook(child);
  } else if (event->type() == QEvent::Wheel && pointerSignals_ && !handedOff_) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    QScrollBar* page = pageBar();
    double d = 0;
    if (!wheel->pixelDelta().isNull()) {
      d = -wheel->pixelDelta().y();
    } else if (page) {
      // One notch towards the user is an angle of -120; with 3 wheel lines and a single step of 20
      // that gives d = 60, downwards. Without a page d stays 0 and pointerScrolled() declines it.
      d = -wheel->angleDelta().y() / 120.0 * QApplication::wheelScrollLines() * page->singleStep();
    }
    if (pointerScrolled(d)) {
      // Qt passes an ignored step up the parents as copies: until this one has gone its way,
      // the copies are the same step.
      handedOff_ = true;
      // If the content accepts the wheel event, event() never sees a copy to clear the flag on;
      // the queued reset keeps the next real step from being swallowed.
      QMetaObject::invokeMethod(this, [this] { handedOff_ = false; }, Qt::QueuedConnection);
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool ScrollHandoffToPrimary::event(QEvent* event) {
  // A step already given to the page ends here rather than scrolling the page a second time.
  if (event->type() == QEvent::Wheel && handedOff_) {
    handedOff_ = false;
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

}  // namespace vadavuv::home

#include "moc_scroll_handoff_to_primary.cpp"
