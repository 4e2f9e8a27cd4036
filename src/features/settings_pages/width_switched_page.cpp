/*
 * Keeps one body widget that subclasses supply, and replaces it when the window crosses the wide
 * width. The first build waits for the page to be shown, since buildBody() is pure virtual and
 * can't be run from the constructor. The helpers give subclasses the two places for a form: a card
 * beside the list, or a sheet.
 */
#include "features/settings_pages/width_switched_page.h"

#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QScrollArea>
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
  // wide_ starts as false, so built_ is needed to let a first narrow pass through.
  if (built_ && wide == wide_) return;
  built_ = true;
  // Must be set before buildBody(), which reads isWideLayout() to choose its arrangement.
  wide_ = wide;
  QWidget* next = buildBody();
  if (body_) {
    body_->hide();
    // Deferred, so that a handler of the old body still running can finish first.
    body_->deleteLater();
  }
  body_ = next;
  layout_->addWidget(body_);
}

QWidget* WidthSwitchedPage::listBesideForm(QWidget* list, Qt::Alignment listAlignment, QWidget* panel) {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget;
  auto* outer = new QHBoxLayout(inner);
  outer->setContentsMargins(16, 16, 16, 16);
  // The stretches are 1, 3, 4 and 1 with a panel: of 1,800 px the list would get about 600 and the
  // panel 800, before margins, spacing and maximum widths. Without a panel the list takes three
  // fifths.
  outer->addStretch(1);
  outer->addWidget(list, 3, listAlignment);
  if (panel) {
    panel->setMaximumWidth(800);
    outer->addWidget(panel, 4, Qt::AlignTop);
  }
  outer->addStretch(1);
  scroll->setWidget(inner);
  return scroll;
}

QWidget* WidthSwitchedPage::formCard(const QString& closeName, const std::function<void()>& close, QWidget* form) {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  auto* closeButton = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true);
  closeButton->setObjectName(closeName);
  closeButton->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
  closeButton->setOnPressed(close);
  layout->addWidget(closeButton, 0, Qt::AlignRight);
  layout->addWidget(form);
  return new ui::VadavuvCard(body);
}

void WidthSwitchedPage::showFormSheet(const FormSheet& sheet, std::function<QWidget*(std::function<void()> close)> form) {
  ui::VadavuvPageSheetOptions options;
  options.title = sheet.title;
  options.initialHeightRatio = sheet.initialHeightRatio;
  options.minHeightRatio = 0.4;
  options.maxHeightRatio = sheet.maxHeightRatio;
  ui::VadavuvDialog::showPageSheet(
      this,
      [form = std::move(form)](QDialog* dialog, QScrollArea*) -> QWidget* {
        // The form gets a close function bound to its own sheet, so it needs to know nothing of
        // the dialog.
        return form([dialog] { ui::VadavuvDialog::closeSheetWith(dialog, true); });
      },
      options);
}

}  // namespace vadavuv::settings

#include "moc_width_switched_page.cpp"
