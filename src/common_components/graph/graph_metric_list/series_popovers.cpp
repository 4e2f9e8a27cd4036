/*
 * Places framed panels under a trigger widget and builds the filter editor shown in one of them.
 * Opening remembers the trigger, fits the panel to its content and places it; a new body or a new
 * trigger while open places it again. SeriesFilterPopover builds a new body on each opening and
 * passes each reported filter list straight to its callback, so closing it has nothing left to
 * save. The owner has to call setAnchor when it replaces the trigger of an open panel.
 */
#include "common_components/graph/graph_metric_list/series_popovers.h"

#include "common_components/filter/filter_input.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/popup_placement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"

namespace vadavuv::ui::components {

// The window type decides how the panel closes: Qt closes a Popup on a press outside it, while a
// Tool window stays open above its owner.
AnchoredPopover::AnchoredPopover(int width, bool closesOnOutsidePress, QWidget* owner)
    : QFrame(owner, (closesOnOutsidePress ? Qt::Popup : Qt::Tool) | Qt::FramelessWindowHint), light_(closesOnOutsidePress) {
  setObjectName(QStringLiteral("anchoredPopover"));
  setFixedWidth(width);
  const auto& scheme = currentTheme().colorScheme;
  // The style is bound to the object name, so a subclass has to keep that name to keep the
  // background and border.
  setStyleSheet(QStringLiteral("#anchoredPopover { background: %1; border: 1px solid %2; }")
                    .arg(scheme.surfaceContainerHigh.name(), scheme.outlineVariant.name()));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
}

void AnchoredPopover::setBody(QWidget* body) {
  if (body_) {
    layout()->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  body_ = body;
  if (body_) {
    body_->setParent(this);
    layout()->addWidget(body_);
    body_->show();
  }
  // An open panel has to be fitted and placed again, as the new body may have another size.
  if (isVisible()) {
    adjustSize();
    place();
  }
}

void AnchoredPopover::openUnder(QWidget* anchor) {
  anchor_ = anchor;
  // The size must be settled before placing, because the position that keeps the panel on the
  // screen depends on it.
  adjustSize();
  place();
  show();
  raise();
}

void AnchoredPopover::toggleUnder(QWidget* anchor) {
  if (isVisible()) {
    hide();
    return;
  }
  openUnder(anchor);
}

void AnchoredPopover::setAnchor(QWidget* anchor) {
  anchor_ = anchor;
  if (isVisible()) place();
}

void AnchoredPopover::place() {
  // The anchor is a guarded pointer: if the trigger has been deleted, the panel stays where it is.
  if (!anchor_) return;
  placePopupOnScreen(this, anchor_);
}

// An open Popup also receives presses outside itself, with positions outside its rectangle. The
// base class then closes it, and Qt would normally replay the press to the widget below, here the
// trigger.
void AnchoredPopover::mousePressEvent(QMouseEvent* event) {
  // A press on the trigger closes the popup without the trigger opening it again.
  if (light_ && !rect().contains(event->position().toPoint()) && anchor_ &&
      anchor_->rect().contains(anchor_->mapFromGlobal(event->globalPosition().toPoint()))) {
    setAttribute(Qt::WA_NoMouseReplay);
  }
  QFrame::mousePressEvent(event);
}

SeriesFilterPopover::SeriesFilterPopover(FiltersChanged onFilters, QWidget* owner)
    : AnchoredPopover(540, false, owner), onFilters_(std::move(onFilters)) {
  setObjectName(QStringLiteral("anchoredPopover"));
}

// The filters given here are only the starting list. While the panel is open the input keeps its
// own state, and a later edit from elsewhere shows at the next opening.
void SeriesFilterPopover::toggle(QWidget* anchor, const std::vector<VadavuvFilter>& filters) {
  if (isOpen()) {
    hide();
    return;
  }
  auto* body = new QWidget;
  // The name goes on the body, since the panel itself needs its own for the style.
  body->setObjectName(QStringLiteral("seriesFilterPopover"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* header = new QHBoxLayout;
  auto* title = new QLabel(l10n::uiText(l10n::GraphText::graphMetricFiltersTitle), body);
  title->setFont(currentTheme().titleSmall.font());
  header->addWidget(title, 1);
  auto* close = new VadavuvIconButton(LucideIcon::x, 16, true, body);
  close->setObjectName(QStringLiteral("closeSeriesFilters"));
  close->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
  close->setOnPressed([this] { hide(); });
  header->addWidget(close);
  column->addLayout(header);
  input_ = new FilterInput(filters, [this](const std::vector<VadavuvFilter>& f) {
    if (onFilters_) onFilters_(f);
  }, body);
  column->addWidget(input_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* global = new VadavuvTextButton(l10n::uiText(l10n::GraphText::graphUseGlobalFilters), body);
  global->setObjectName(QStringLiteral("useGlobalFilters"));
  connect(global, &QAbstractButton::clicked, this, [this] { useGlobalFilters(); });
  auto* apply = new VadavuvButton(l10n::uiText(l10n::GraphText::graphApply), body);
  apply->setObjectName(QStringLiteral("applyFilters"));
  // Apply just closes, because the edits have been reported already.
  apply->setOnPressed([this] { hide(); });
  buttons->addWidget(global);
  buttons->addWidget(apply);
  column->addLayout(buttons);
  setBody(body);
  openUnder(anchor);
}

void SeriesFilterPopover::useGlobalFilters() {
  // Closed before reporting: the report can make the owner rebuild its row, and a panel still open
  // would be moved to the new button first. The input still holds the old filters, but the next
  // opening builds another one.
  hide();
  if (onFilters_) onFilters_({});
}

}  // namespace vadavuv::ui::components

#include "moc_series_popovers.cpp"
