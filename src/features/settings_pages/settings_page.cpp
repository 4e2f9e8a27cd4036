/*
 * Hosts either the phone or the desktop settings form and swaps them as the window's width
 * changes. Showing the page and the width watcher both lead to updateForm(), which builds a form
 * only when none exists or the kind has changed.
 */
#include "features/settings_pages/settings_page.h"

#include <QVBoxLayout>

#include "features/settings_pages/desktop_settings_page.h"
#include "features/settings_pages/mobile/settings_page_mobile.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::settings {

SettingsPage::SettingsPage(SettingsPageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settingsPage"));
  layout_->setContentsMargins(0, 0, 0, 0);
  // The form is chosen once the page stands in its window, and again when that window's width changes.
  new ui::WindowWidthWatcher(this, [this] {
    if (isVisible()) updateForm();
  });
}

void SettingsPage::showEvent(QShowEvent* event) {
  updateForm();
  QWidget::showEvent(event);
}

void SettingsPage::updateForm() {
  const bool phone = ui::app_layout::isMobileSize(this);
  // phone_ starts as false, so without the form_ test a first desktop pass would count as
  // unchanged and leave the page empty.
  if (form_ && phone == phone_) return;
  phone_ = phone;
  QWidget* next = phone ? static_cast<QWidget*>(new SettingsPageMobile(services_))
                        : buildDesktopSettingsPage(services_);
  if (form_) {
    form_->hide();
    form_->deleteLater();
  }
  form_ = next;
  layout_->addWidget(form_);
}

}  // namespace vadavuv::settings

#include "moc_settings_page.cpp"
