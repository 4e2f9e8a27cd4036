/*
 * A resize to a size other than the last one queues a call of the callback for the next pass of
 * the event loop, so the callback may change the layout without re-entering it.
 */
#include "features/home/layout/measure_child_size.h"

#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::home {

MeasureChildSize::MeasureChildSize(QWidget* child, std::function<void(QSize)> onChange, QWidget* parent)
    : QWidget(parent), child_(child), onChange_(std::move(onChange)) {
  setObjectName(QStringLiteral("measureChildSize"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_) layout->addWidget(child_);
}

void MeasureChildSize::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!child_) return;
  const QSize size = event->size();
  if (last_ && *last_ == size) return;
  // Stored before the report runs, so repeated resizes to one size queue nothing more.
  last_ = size;
  QPointer<MeasureChildSize> self(this);
  QTimer::singleShot(0, this, [self, size] {
    if (self && self->onChange_) self->onChange_(size);
  });
}

}  // namespace vadavuv::home

#include "moc_measure_child_size.cpp"
