/*
 * Paints the chat's composer and joins its field, chips, buttons and mentions into one input. A
 * change of the field's text refreshes the buttons first and then reaches the mentions, while an
 * attachment chip's remove goes to the mentions so that the text follows. The send button and the
 * Enter key both end in submit(). The enabled and loading flags decide what may be typed and sent;
 * updateSendState() applies them, so it has to run after a change to either.
 */
#include "features/assistant/screens/agent_chat_input_widget.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/screens/agent_plan_progress_header.h"

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/info_bar_tooltips.h"
#include "features/search/domain/attachment_converter.h"
#include "features/assistant/state/agent_chat_state.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QPainterPath>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <set>


namespace vadavuv::assistant {

namespace {

// An empty string counts as blank too, since all_of is true for an empty range: "" and " \n" are
// blank, "a " is not.
bool blank(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

}  // namespace

// The chips and the mentions keep a reference to options_, not a copy, so it has to outlive them.
// The callbacks capture just `this`, which lets them name mentions_ before it is built, as long as
// none runs during construction.
AgentChatInputWidget::AgentChatInputWidget(Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      field_(new MentionTextEdit(this)),
      chips_(this, options_, [this](const QString& id) { mentions_.removeAttachmentAndToken(id); }),
      buttons_(this, [this] { submit(); },
               [this] {
                 if (options_.onStop) options_.onStop();
                 // The Stop button goes away with the turn; left with focus, Qt would hand it to the
                 // next button in the chain, and a space typed for the next question would press that.
                 focusField();
               }),
      mentions_(this, field_, options_) {
  setObjectName(QStringLiteral("agentChatInput"));
  const bool narrow = ui::app_layout::isMobileSize(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 8, 8);
  column->setSpacing(2);
  field_->setObjectName(QStringLiteral("agentChatField"));
  field_->setPlaceholderText(options_.hintText);
  field_->setMaxLines(narrow ? 3 : 4);
  field_->setKeyHandler([this](QKeyEvent* event) { return handleKey(event); });
  column->addWidget(field_);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(12, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(chips_.strip(), 1, Qt::AlignBottom);
  buttons_.addTo(row);
  column->addLayout(row);
  // Changes made by code, such as clear() and setPlainText(), arrive here as well, so submit() and
  // injectText() needn't refresh the buttons themselves.
  connect(field_, &QPlainTextEdit::textChanged, this, [this] {
    updateSendState();
    mentions_.textChanged();
  });
  connect(field_, &QPlainTextEdit::cursorPositionChanged, this, [this] { mentions_.cursorMoved(); });
  connect(field_, &MentionTextEdit::focusChanged, this, [this](bool focused) {
    update();
    mentions_.focusChanged(focused);
  });
  if (window()) window()->installEventFilter(this);
  buttons_.fit(narrow);
  chips_.rebuild();
  updateSendState();
  // Phone and desktop metrics follow the window the composer ends up in.
  QPointer<AgentChatInputWidget> self(this);
  new ui::WindowWidthWatcher(this, [self] {
    if (!self) return;
    const bool mobile = ui::app_layout::isMobileSize(self);
    self->field_->setMaxLines(mobile ? 3 : 4);
    self->buttons_.fit(mobile);
    // A null layout stays null through static_cast, so the test covers a strip without one.
    if (auto* flow = static_cast<ui::FlowLayout*>(self->chips_.strip()->layout())) flow->invalidate();
    self->chips_.rebuild();
  });
}

AgentChatInputWidget::~AgentChatInputWidget() {
  // The field outlives this object's members while its base class goes: it must not call back.
  disconnect(field_, nullptr, this, nullptr);
  // The key handler is a plain callback and not a connection, so disconnect() leaves it in place.
  field_->setKeyHandler({});
}

void AgentChatInputWidget::paintEvent(QPaintEvent*) {
  const auto& theme = ui::currentTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The inset leaves room for the border, whose pen is centred on the path: at a width of 200 the
  // path runs from 1 to 199 and the stroke from 0.5 to 199.5.
  path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  p.fillPath(path, theme.colorScheme.dark ? theme.colorScheme.surfaceContainerHigh : QColor(Qt::white));
  const bool focused = field_->hasFocus();
  // Loading keeps the accent border even when the focus is elsewhere.
  p.setPen(QPen(focused || loading_ ? ui::withOpacity(chat_parts::accent(), 0.85) : ui::withOpacity(theme.colorScheme.outline, 0.28), 1));
  p.drawPath(path);
}

// Moving the window sends its children no move event, so the window itself is watched. The event
// is passed on, not consumed.
bool AgentChatInputWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) mentions_.windowMoved();
  return QWidget::eventFilter(watched, event);
}

// How many lines the chips wrap onto depends on the width, so the row's height is worked out again
// after each resize.
void AgentChatInputWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  chips_.fitRow();
}

// Loading makes the field read-only but leaves it enabled, because disabling a widget takes its
// focus away. With "hi" in the field during a turn, canSend is false while hasText stays true.
void AgentChatInputWidget::updateSendState() {
  field_->setReadOnly(!enabled_ || loading_);
  field_->setEnabled(enabled_);
  const bool hasText = !blank(field_->toPlainText());
  buttons_.show(enabled_ && !loading_ && hasText, hasText, loading_, bool(options_.onStop));
}

void AgentChatInputWidget::setShowLoadingIndicator(bool show) {
  // setSpinner() returns false when nothing changed, which skips the refresh.
  if (buttons_.setSpinner(show)) updateSendState();
}

void AgentChatInputWidget::setEnabledInput(bool enabled) {
  enabled_ = enabled;
  updateSendState();
}

void AgentChatInputWidget::setLoading(bool loading) {
  loading_ = loading;
  updateSendState();
  // The border's colour depends on loading_, so the frame needs repainting as well.
  update();
}

void AgentChatInputWidget::setHintText(const QString& hint) { field_->setPlaceholderText(hint); }

void AgentChatInputWidget::submit() {
  // Trimmed once, where every send goes (the chat's session).
  const QString text = field_->toPlainText();
  // The send slot can be visible while sending isn't allowed, so the conditions are checked here
  // and not left to the button.
  if (blank(text) || !enabled_ || loading_) return;
  // The host takes the text (and the attachments) first; clearing then reports the mentions gone.
  if (options_.onSubmit) options_.onSubmit(text);
  // Read-only stops typing, not clear(), so the field empties even if onSubmit has already
  // switched loading on. It empties without an onSubmit too.
  field_->clear();
  mentions_.clear();
}

void AgentChatInputWidget::focusField() { field_->setFocus(Qt::OtherFocusReason); }

void AgentChatInputWidget::injectText(const QString& text) {
  const QString current = field_->toPlainText();
  // Existing text is kept and joined with a space: "run" and "5 km" give "run 5 km".
  // setPlainText() puts the cursor at the start, hence the move to the end after it.
  field_->setPlainText(current.isEmpty() ? text : current + QStringLiteral(" ") + text);
  field_->setCursorPosition(int(field_->toPlainText().size()));
  field_->setFocus(Qt::OtherFocusReason);
}

void AgentChatInputWidget::setDataInfo(const QStringList& integrations, const QStringList& sportTypes) {
  chips_.setDataInfo(integrations, sportTypes);
}

void AgentChatInputWidget::setAutoApproval(bool on) { chips_.setAutoApproval(on); }

void AgentChatInputWidget::setAttachments(const std::vector<AgentAttachment>& attachments) { chips_.setAttachments(attachments); }

// Returns true when the key is dealt with and false when the field should handle it. An open list
// is asked first; a key it turns down goes through the checks below.
bool AgentChatInputWidget::handleKey(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool listOpen = mentions_.listOpen();
  if (listOpen && mentions_.navigate(event)) return true;
  // Shift+Enter is left to the field as a line break; Enter with other modifiers still sends.
  if (!enter || (event->modifiers() & Qt::ShiftModifier)) return false;
  // Enter is swallowed here, so it neither sends nor reaches the field while input is off or a
  // turn is running.
  if (!enabled_ || loading_) return true;
  // With the list open, Enter picks the highlighted entry and the message stays unsent; sending
  // takes another Enter once the list has closed.
  if (listOpen) {
    mentions_.chooseHighlighted();
    return true;
  }
  submit();
  return true;
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_input_widget.cpp"
