/*
 * Arranges the properties, the structure and the assistant in one box layout. The scroll areas are
 * made once; setParts() takes the parts, and relayout() then moves the structure between the
 * columns and shares out the width. It runs again on each resize, but the owner must call it while
 * the pane slides, as nothing here listens to the pane.
 */
#include "features/planning/screens/template_editor/template_editor_columns.h"

#include "features/planning/screens/template_editor/template_assistant_pane.h"

#include <QBoxLayout>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace vadavuv::planning {

namespace {

// In pixels: 849 is narrow, 850 is not.
constexpr int kNarrowWidth = 850;

QScrollArea* scrolledColumn(QWidget* parent, QVBoxLayout*& column) {
  auto* area = new QScrollArea(parent);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(area);
  column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  // The closing stretch holds the parts at the top; relayout() inserts the structure just before
  // it.
  column->addStretch(1);
  area->setWidget(content);
  return area;
}

}  // namespace

TemplateEditorColumns::TemplateEditorColumns(QWidget* parent) : QWidget(parent) {
  body_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(0);
  leftScroll_ = scrolledColumn(this, leftColumn_);
  leftScroll_->setObjectName(QStringLiteral("templatePropertiesColumn"));
  middleScroll_ = scrolledColumn(this, middleColumn_);
  middleScroll_->setObjectName(QStringLiteral("templateStructureColumn"));
  divider_ = new QWidget(this);
  divider_->setFixedWidth(1);
  divider_->setStyleSheet(QStringLiteral("background-color: palette(mid);"));
  body_->addWidget(leftScroll_);
  body_->addWidget(divider_);
  body_->addWidget(middleScroll_);
}

void TemplateEditorColumns::setParts(QWidget* properties, QWidget* structure, TemplateAssistantPane* assistant) {
  properties_ = properties;
  structure_ = structure;
  assistant_ = assistant;
  body_->addWidget(assistant_);
  relayout();
}

bool TemplateEditorColumns::narrow() const {
  // The window's width: a phone page is narrow however the editor sits in it.
  const QWidget* w = window();
  return (w ? w->width() : width()) < kNarrowWidth;
}

void TemplateEditorColumns::relayout() {
  // A resize can come before setParts(), when there are no parts to place.
  if (!assistant_) return;
  const double v = assistant_->progress();
  const bool phone = narrow();
  body_->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  const bool oneColumn = assistant_->isShown() || phone;
  QVBoxLayout* target = oneColumn ? leftColumn_ : middleColumn_;
  if (properties_->parentWidget() != leftColumn_->parentWidget()) leftColumn_->insertWidget(0, properties_);
  // Comparing parents avoids a new insertion on each step of the slide. With the properties and
  // the stretch in the left column, count() - 1 is 1, so the structure lands below the properties.
  if (structure_->parentWidget() != target->parentWidget()) target->insertWidget(target->count() - 1, structure_);
  if (leftColumn_->indexOf(properties_) != 0) leftColumn_->insertWidget(0, properties_);
  middleScroll_->setVisible(!oneColumn);
  divider_->setVisible(!oneColumn && !phone);
  const bool shown = assistant_->isShown() && v > 0.0 && assistant_->chat();
  assistant_->setVisible(shown);
  assistant_->setNarrow(phone);
  // Halfway, at v = 0.5, the left column gets 43 (42.5 rounded) and the assistant 23; at 1 they
  // get 55 and 45. The hidden middle column's 70 takes no part.
  const int left = oneColumn ? static_cast<int>(std::lround(30 + 25 * v)) : 30;
  body_->setStretchFactor(leftScroll_, phone ? 1 : left);
  body_->setStretchFactor(middleScroll_, 70);
  // The lower bound of 1 gives the pane a share from its first step, as 45 * 0.01 would round to
  // 0. When narrow its height is fixed, so it needs no stretch.
  body_->setStretchFactor(assistant_, phone ? 0 : std::clamp(static_cast<int>(std::lround(45 * v)), 1, 45));
}

void TemplateEditorColumns::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

}  // namespace vadavuv::planning

#include "moc_template_editor_columns.cpp"
