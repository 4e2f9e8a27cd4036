/*
 * Shows one view at a time: present() swaps the old view for the new and then reports the state.
 */
#include "vadavuv_ui_library/loading_page/loading_page.h"

#include <QStackedLayout>

namespace vadavuv::ui {

LoadingPageBase::LoadingPageBase(QWidget* parent) : QWidget(parent), stack_(new QStackedLayout(this)) {
  stack_->setContentsMargins(0, 0, 0, 0);
}

void LoadingPageBase::present(LoadingState state, QWidget* content) {
  if (content_) {
    stack_->removeWidget(content_);
    // Deferred, so a handler called from the old view can finish.
    content_->deleteLater();
  }
  content_ = content;
  stack_->addWidget(content_);
  stack_->setCurrentWidget(content_);
  state_ = state;
  Q_EMIT stateChanged(state);
}

}  // namespace vadavuv::ui

#include "moc_loading_page.cpp"
