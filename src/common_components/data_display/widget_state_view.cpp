/*
 * Shows one of several stacked pages (a spinner, a message or the subclass's content) under an
 * optional notice line. Each state change records the state, then picks the page, then updates the
 * notice, which depends on the recorded state. A subclass hands over its content page and then
 * drives the view through the protected show methods.
 */
#include "common_components/data_display/widget_state_view.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace vadavuv::ui::components {

// A hidden widget takes no room in a box layout, so the pages fill the owner until a notice is
// shown. The owner must not have a layout yet, as one is installed on it here.
NoticedPages layOutNoticeOverPages(QWidget* owner, const QString& noticeName) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* notice = new QLabel(owner);
  notice->setObjectName(noticeName);
  notice->setWordWrap(true);
  notice->setContentsMargins(8, 4, 8, 4);
  notice->hide();
  column->addWidget(notice);
  auto* pages = new QWidget(owner);
  column->addWidget(pages, 1);
  auto* stack = new QStackedLayout(pages);
  stack->setContentsMargins(0, 0, 0, 0);
  return {notice, pages, stack};
}

WidgetStateView::WidgetStateView(QWidget* parent) : QWidget(parent) {
  const NoticedPages frame = layOutNoticeOverPages(this, QStringLiteral("widgetStateNotice"));
  notice_ = frame.notice;
  stack_ = frame.stack;
  QWidget* pages = frame.pages;
  loading_ = new QWidget(pages);
  auto* ll = new QVBoxLayout(loading_);
  auto* spinner = new ui::VadavuvIconSvgBouncySpinAnimated(loading_);
  spinner->setFixedSize(40, 40);
  ll->addStretch(1);
  ll->addWidget(spinner, 0, Qt::AlignCenter);
  ll->addStretch(1);
  message_ = new QLabel(pages);
  message_->setTextFormat(Qt::PlainText);
  message_->setObjectName(QStringLiteral("widgetStateMessage"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setContentsMargins(16, 16, 16, 16);
  stack_->addWidget(loading_);
  stack_->addWidget(message_);
  // Matches the initial value of state_, so a new view is loading before any show method is
  // called.
  stack_->setCurrentWidget(loading_);
}

// The label keeps its last text after the view leaves the error or empty state, so the state
// decides whether that text still counts.
QString WidgetStateView::message() const {
  return state_ == State::error || state_ == State::empty ? message_->text() : QString();
}

// isHidden() reflects the label's own flag, so the answer is right even while the whole view is
// not on screen; isVisible() would be false then.
QString WidgetStateView::notice() const { return notice_->isHidden() ? QString() : notice_->text(); }

void WidgetStateView::setNotice(const QString& text) {
  // The text is kept apart from the label. A notice set while loading stays hidden and appears
  // once data or the empty state is shown.
  noticeText_ = text;
  updateNotice();
}

// An empty text only hides the label and leaves the old text in it. Font and colour are set with
// each shown text, so they follow the current theme.
void showWidgetNotice(QLabel* label, const QString& text) {
  if (!text.isEmpty()) {
    const auto& theme = ui::currentTheme();
    label->setFont(theme.bodySmall.font());
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, theme.colorScheme.error);
    label->setPalette(p);
    label->setText(text);
  }
  label->setVisible(!text.isEmpty());
}

void WidgetStateView::updateNotice() {
  const bool shown = state_ == State::data || state_ == State::empty;
  showWidgetNotice(notice_, shown ? noticeText_ : QString());
}

void WidgetStateView::setContent(QWidget* content) {
  content_ = content;
  // The stack already has a current page, so adding the content does not bring it up; showData
  // does.
  stack_->addWidget(content);
}

void WidgetStateView::showLoading() {
  state_ = State::loading;
  stack_->setCurrentWidget(loading_);
  updateNotice();
}

// Loading takes precedence: with both flags true the spinner shows and the error waits. A false
// result means nothing was touched and the caller goes on to show empty or data.
bool WidgetStateView::showLoadingOrError(bool loading, bool failed, const QString& error) {
  if (loading) {
    showLoading();
    return true;
  }
  if (failed) {
    showError(error);
    return true;
  }
  return false;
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
  // Needed for both uses: an error hides the notice, while an empty result brings a stored one
  // back.
  updateNotice();
}

void WidgetStateView::showData() {
  state_ = State::data;
  // Without a content page the current page stays up, although the state is already data.
  if (content_) stack_->setCurrentWidget(content_);
  updateNotice();
}

}  // namespace vadavuv::ui::components

#include "moc_widget_state_view.cpp"
