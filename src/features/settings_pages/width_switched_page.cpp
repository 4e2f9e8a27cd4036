#include "features/settings_pages/width_switched_page.h"

#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QVBoxLayout>

namespace vadavuv::settings {

WidthSwitchedPage::WidthSwitchedPage(const QString& objectName, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)) {
  setObjectName(objectName);
  layout_->setContentsMargins(0, 0, 0, 0);
  new ui::WindowWidthWatcher(this, [this] {
    if (isVisible()) updateLayout();
  });
}

void WidthSwitchedPage::showEvent(QShowEvent* event) {
  updateLayout();
  QWidget::showEvent(event);
}

void WidthSwitchedPage::updateLayout() {
  const bool wide = window() && window()->width() >= kWideLayoutWidth;
  if (built_ && wide == wide_) return;
  built_ = true;
  wide_ = wide;
  QWidget* next = buildBody();
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = next;
  layout_->addWidget(body_);
}

}  // namespace vadavuv::settings
