/*
 * Builds a popup with one button per quick menu preset inside a scroll area, and reports the
 * preset clicked. The buttons are created once in the constructor; `openBy` then only measures,
 * places and shows the popup.
 */
#include "vadavuv_ui_library/time_range_picker/time_range_quick_menu.h"

#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/time_range_picker/time_range_presets.h"
#include "vadavuv_ui_library/utils/popup_placement.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::ui {

TimeRangeQuickMenu::TimeRangeQuickMenu(QWidget* parent) : QFrame(parent, Qt::Popup), scroll_(new QScrollArea(this)) {
  setObjectName(QStringLiteral("quickMenu"));
  setFrameShape(QFrame::StyledPanel);
  setFixedWidth(280);
  scroll_->setObjectName(QStringLiteral("quickMenuScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Column{scroll_}.attachTo(this);
  auto* entries = new QWidget(scroll_);
  QVBoxLayout* list = Column{Margins{4}, Spacing{0}}.attachTo(entries);
  // Set after the layout is attached, because `QScrollArea` needs the content widget to have its
  // layout by then.
  scroll_->setWidget(entries);
  for (auto s : quickMenuSelections()) {
    auto* b = new QPushButton(quickSelectionLabel(s), entries);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = b->font();
    f.setPixelSize(12);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px;"));
    // `s` is captured by value, so each button keeps its own preset after the loop has ended.
    connect(b, &QPushButton::clicked, this, [this, s] {
      Q_EMIT chosen(s);
      hide();
    });
    list->addWidget(b);
  }
}

void TimeRangeQuickMenu::openBy(QWidget* anchor) {
  // Measures the entries themselves, since a scroll area limits its own size hint and would ask
  // for less than a long list needs.
  const int wanted = scroll_->widget() ? scroll_->widget()->sizeHint().height() + 2 * scroll_->frameWidth() : -1;
  placePopupOnScreen(this, anchor, 4, true, wanted);
  show();
}

}  // namespace vadavuv::ui

#include "moc_time_range_quick_menu.cpp"
