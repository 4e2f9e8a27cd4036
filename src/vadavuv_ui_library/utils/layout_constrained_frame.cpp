/*
 * Builds a frameless scrolling page that keeps one child centred under a maximum width.
 */
#include "vadavuv_ui_library/utils/layout_constrained_frame.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vadavuv::ui {

VadavuvConstrainedFrame::VadavuvConstrainedFrame(QWidget* child, QWidget* parent)
    : QScrollArea(parent), child_(child) {
  setFrameShape(QFrame::NoFrame);
  // The content follows the viewport's width, so the child narrows with the window, as no
  // horizontal bar is offered.
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* content = new QWidget();
  content->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  // Against the child's factor of 1000 these two stretches stay tiny until it reaches its maximum;
  // then they share the spare width equally.
  row->addStretch(1);
  child_->setMaximumWidth(kMaxChildWidth);
  child_->setSizePolicy(QSizePolicy::Expanding, child_->sizePolicy().verticalPolicy());
  row->addWidget(child_, 1000);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  setWidget(content);
  viewport()->setAutoFillBackground(false);
}

}  // namespace vadavuv::ui

#include "moc_layout_constrained_frame.cpp"
