#include "features/settings_pages/live_section.h"

#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::settings {

LiveSection::LiveSection(std::function<QWidget*()> build, QWidget* parent)
    : QWidget(parent), build_(std::move(build)), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  builtAtLevel_ = QThread::currentThread()->loopLevel();
  rebuild();
}

void LiveSection::scheduleRebuild() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] { rebuild(); });
}

void LiveSection::rebuild() {
  pending_ = false;
  QWidget* next = build_ ? build_() : nullptr;
  if (content_) {
    content_->hide();
    layout_->removeWidget(content_);
    // Inside a dialog's own loop opened from a control of this part, that control is still on
    // the stack below: the old content stays (hidden) until a redraw at the page's own level.
    retired_.push_back(content_);
  }
  if (QThread::currentThread()->loopLevel() <= builtAtLevel_) {
    for (const QPointer<QWidget>& old : retired_) {
      if (old) old->deleteLater();
    }
    retired_.clear();
  }
  content_ = next;
  if (content_) layout_->addWidget(content_);
}

}  // namespace vadavuv::settings

#include "moc_live_section.cpp"
