/*
 * Shows one child widget made by a builder function and swaps it for a fresh one on request.
 * Requests made before the event loop runs again share one rebuild.
 */
#include "features/settings/pages/live_section.h"

#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::settings {

LiveSection::LiveSection(std::function<QWidget*()> build, QWidget* parent)
    : QWidget(parent), build_(std::move(build)), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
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
    // Deleted later because one of its handlers may still be running.
    content_->deleteLater();
  }
  content_ = next;
  if (content_) layout_->addWidget(content_);
}

}  // namespace vadavuv::settings
