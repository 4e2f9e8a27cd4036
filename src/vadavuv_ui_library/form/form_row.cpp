/*
 * Lays out an optional label, control and trailing widget in one horizontal row and turns a
 * left-button release inside it into a call of the tap handler. A press that is dragged off the
 * row before the release does nothing.
 */
#include "vadavuv_ui_library/form/form_row.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "vadavuv_ui_library/form/ios_settings_style.h"

namespace vadavuv::ui {

FormRow::FormRow(QWidget* label, QWidget* control, QWidget* trailing, std::function<void()> onTap,
                 QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(0);
  if (label) {
    row->addWidget(label, 0);
    row->addSpacing(12);
  }
  if (trailing) row->addSpacing(12);
  if (control) {
    row->addWidget(control, 1);
  } else {
    // Without a control the stretch takes the free width, so a trailing widget still sits at the
    // far edge.
    row->addStretch(1);
  }
  if (trailing) {
    row->addSpacing(12);
    row->addWidget(trailing, 0);
  }
  if (onTap_) setCursor(Qt::PointingHandCursor);
}

void FormRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), iosGroupBackground());
}

void FormRow::mouseReleaseEvent(QMouseEvent* event) {
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    onTap_();
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace vadavuv::ui

#include "moc_form_row.cpp"
