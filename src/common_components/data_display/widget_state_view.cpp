#include "common_components/data_display/widget_state_view.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace vadavuv::ui::components {

WidgetStateView::WidgetStateView(QWidget* parent) : QWidget(parent) {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  loading_ = new QWidget(this);
  auto* ll = new QVBoxLayout(loading_);
  auto* spinner = new ui::VadavuvIconSvgBouncySpinAnimated(loading_);
  spinner->setFixedSize(40, 40);
  ll->addStretch(1);
  ll->addWidget(spinner, 0, Qt::AlignCenter);
  ll->addStretch(1);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("widgetStateMessage"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setContentsMargins(16, 16, 16, 16);
  stack_->addWidget(loading_);
  stack_->addWidget(message_);
  stack_->setCurrentWidget(loading_);
}

QString WidgetStateView::message() const {
  return state_ == State::error || state_ == State::empty ? message_->text() : QString();
}

void WidgetStateView::setContent(QWidget* content) {
  content_ = content;
  stack_->addWidget(content);
}

void WidgetStateView::showLoading() {
  state_ = State::loading;
  stack_->setCurrentWidget(loading_);
}

void WidgetStateView::showError(const QString& text) { showMessage(State::error, text); }
void WidgetStateView::showEmpty(const QString& text) { showMessage(State::empty, text); }

void WidgetStateView::showMessage(State state, const QString& text) {
  state_ = state;
  const auto& theme = ui::currentTheme();
  message_->setFont(theme.bodyMedium.font());
  QPalette p = message_->palette();
  p.setColor(QPalette::WindowText,
             state == State::error ? theme.colorScheme.error : theme.colorScheme.onSurfaceVariant);
  message_->setPalette(p);
  message_->setText(text);
  stack_->setCurrentWidget(message_);
}

void WidgetStateView::showData() {
  state_ = State::data;
  if (content_) stack_->setCurrentWidget(content_);
}

}  // namespace vadavuv::ui::components
