/*
 * Stacks the built content above a centred row of actions in one column, which is kept in the
 * middle of the widget on every resize.
 */
#include "vadavuv_ui_library/dashboard/empty_dashboard_state.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::ui {

EmptyDashboardState::EmptyDashboardState(std::function<QWidget*(QWidget* parent)> creatorBuilder,
                                         std::vector<QWidget*> actions, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("emptyDashboardState"));
  column_ = new QWidget(this);
  auto* layout = new QVBoxLayout(column_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(16);
  if (creatorBuilder) {
    if (QWidget* creator = creatorBuilder(column_)) layout->addWidget(creator);
  }
  if (!actions.empty()) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    for (QWidget* action : actions) row->addWidget(action);
    row->addStretch(1);
    // Adding the row to the column's layout also makes the column the parent of the action
    // widgets.
    layout->addLayout(row);
  }
}

void EmptyDashboardState::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // At a width of 1000 the column is 600 wide at x = 200; when the widget is lower than the
  // column's hint, the column takes the full height.
  const int w = std::min(width(), kMaxWidth);
  const int h = std::min(height(), column_->sizeHint().height());
  column_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

}  // namespace vadavuv::ui

#include "moc_empty_dashboard_state.cpp"
