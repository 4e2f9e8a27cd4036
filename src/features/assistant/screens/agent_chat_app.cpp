#include "features/assistant/screens/agent_chat_app.h"

#include "features/assistant/state/agent_chat_state.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <set>

namespace vadavuv::assistant {
namespace {

QLabel* textLabel(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(style.font());
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

// A rounded box in one colour behind its children.
class Bubble : public QWidget {
 public:
  Bubble(QColor fill, QWidget* parent) : QWidget(parent), fill_(std::move(fill)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, fill_);
  }

 private:
  QColor fill_;
};

QString jsonText(const Json& map, const char* key) {
  const auto it = map.find(key);
  return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

AgentChatInputWidget::AgentChatInputWidget(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("agentChatInput"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 6, 6, 6);
  column->setSpacing(4);
  chips_ = new QWidget(this);
  chips_->setObjectName(QStringLiteral("agentChatAttachments"));
  auto* chipRow = new QHBoxLayout(chips_);
  chipRow->setContentsMargins(0, 0, 0, 0);
  chipRow->setSpacing(6);
  chips_->hide();
  column->addWidget(chips_);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("agentChatField"));
  field_->setPlaceholderText(options_.hintText);
  field_->setFrame(false);
  row->addWidget(field_, 1);
  send_ = new ui::VadavuvIconButton(ui::LucideIcon::arrowUp, 16, true, this);
  send_->setObjectName(QStringLiteral("agentChatSend"));
  send_->setTooltipText(QStringLiteral("Send"));
  row->addWidget(send_);
  stop_ = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, this);
  stop_->setObjectName(QStringLiteral("agentChatStop"));
  stop_->setTooltipText(QStringLiteral("Stop"));
  stop_->hide();
  stop_->setOnPressed([this] {
    if (options_.onStop) options_.onStop();
  });
  row->addWidget(stop_);
  column->addLayout(row);
  connect(field_, &QLineEdit::returnPressed, this, &AgentChatInputWidget::submit);
  send_->setOnPressed([this] { submit(); });
}

void AgentChatInputWidget::paintEvent(QPaintEvent*) {
  const auto& theme = ui::currentTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
  p.fillPath(path, theme.colorScheme.surfaceContainerHigh);
  p.setPen(QPen(ui::withOpacity(theme.colorScheme.outline, loading_ ? 0.9 : 0.5), 1));
  p.drawPath(path);
}

void AgentChatInputWidget::updateSendState() {
  field_->setEnabled(enabled_ && !loading_);
  send_->setEnabledInput(enabled_ && !loading_);
  send_->setVisible(!loading_);
  stop_->setVisible(loading_);
}

void AgentChatInputWidget::setEnabledInput(bool enabled) {
  enabled_ = enabled;
  updateSendState();
}

void AgentChatInputWidget::setLoading(bool loading) {
  loading_ = loading;
  updateSendState();
  update();
}

void AgentChatInputWidget::submit() {
  const QString text = field_->text().trimmed();
  if (text.isEmpty() || !enabled_ || loading_) return;
  field_->clear();
  if (options_.onSubmit) options_.onSubmit(text);
}

void AgentChatInputWidget::setAttachments(const std::vector<AgentAttachment>& attachments) {
  auto* row = static_cast<QHBoxLayout*>(chips_->layout());
  while (QLayoutItem* item = row->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  const auto& theme = ui::currentTheme();
  for (const auto& attachment : attachments) {
    auto* chip = new Bubble(theme.colorScheme.secondaryContainer, chips_);
    chip->setObjectName(QStringLiteral("agentChatAttachment_") + attachment.id);
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(8, 2, 2, 2);
    chipRow->setSpacing(2);
    auto* label = textLabel(attachment.title.isEmpty() ? attachment.id : attachment.title, theme.labelMedium,
                            theme.colorScheme.onSecondaryContainer, chip);
    label->setWordWrap(false);
    chipRow->addWidget(label);
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::x, 12, true, chip);
    remove->setTooltipText(QStringLiteral("Remove attachment"));
    const QString id = attachment.id;
    remove->setOnPressed([this, id] {
      QTimer::singleShot(0, this, [this, id] {
        if (options_.onRemoveAttachment) options_.onRemoveAttachment(id);
      });
    });
    chipRow->addWidget(remove);
    row->addWidget(chip);
  }
  row->addStretch(1);
  chips_->setVisible(!attachments.empty());
}

AgentChatApp::AgentChatApp(std::shared_ptr<AgentChatSessionStore> store, AgentChatAppOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(options_.chatInstanceKey.isEmpty() ? QStringLiteral("agentChat") : options_.chatInstanceKey);
  session_ = store ? store->session(options_.chatInstanceKey) : nullptr;
  setMinimumSize(320, 280);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  const auto& theme = ui::currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(8);
  if (options_.showAppBar) {
    column->addWidget(textLabel(QStringLiteral("vadavuv.ai"), theme.titleSmall, theme.colorScheme.onSurface, this));
  }
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("agentChatMessages"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  messages_ = new QWidget(scroll_);
  messages_->setAutoFillBackground(false);
  messageColumn_ = new QVBoxLayout(messages_);
  messageColumn_->setContentsMargins(0, 0, 0, 0);
  messageColumn_->setSpacing(8);
  scroll_->setWidget(messages_);
  scroll_->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll_, 1);
  empty_ = textLabel(QStringLiteral("Ask the assistant to build or change a widget, or about your training."),
                     theme.bodyMedium, theme.colorScheme.onSurfaceVariant, this);
  empty_->setObjectName(QStringLiteral("agentChatEmpty"));
  empty_->setAlignment(Qt::AlignCenter);
  column->addWidget(empty_, 1);
  AgentChatInputWidget::Options inputOptions;
  inputOptions.hintText = options_.hintText;
  QPointer<AgentChatApp> self(this);
  inputOptions.onSubmit = [self](const QString& text) {
    if (self) self->send(text);
  };
  inputOptions.onStop = [self] {
    if (self && self->session_) self->session_->cancel();
  };
  inputOptions.onRemoveAttachment = [self](const QString& id) {
    if (!self) return;
    std::erase_if(self->pending_, [&](const AgentAttachment& a) { return a.id == id; });
    self->input_->setAttachments(self->pending_);
  };
  input_ = new AgentChatInputWidget(std::move(inputOptions), this);
  input_->setMinimumHeight(44);
  input_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column->addWidget(input_);
  if (session_) {
    setToolOverrides(options_.toolOverrides);
    if (options_.startNewConversation || !session_->conversation()) newConversation();
    startFlag_ = options_.startNewConversation;
    connect(session_.get(), &AgentChatSession::changed, this, &AgentChatApp::scheduleRender);
  }
  updateInputState();
  setAttachments(options_.attachments);
  renderMessages();
}

void AgentChatApp::updateInputState() {
  const bool usable = session_ && session_->available() && !session_->notifier().state().error;
  input_->setEnabledInput(usable);
  input_->setLoading(session_ && session_->notifier().state().isLoading);
}

void AgentChatApp::scheduleRender() {
  updateInputState();
  // Many stream events arrive at once; one layout for all of them.
  if (renderPending_) return;
  renderPending_ = true;
  QPointer<AgentChatApp> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    self->renderPending_ = false;
    self->renderMessages();
    Q_EMIT self->conversationChanged();
  });
}

void AgentChatApp::newConversation() {
  if (!session_) return;
  Json context = options_.context.is_object() ? options_.context : Json::object();
  if (!options_.widgetMode.isEmpty()) context["widget_mode"] = options_.widgetMode.toStdString();
  session_->startNewConversation(std::optional<Json>(context));
  pending_.clear();
  seenAttachmentIds_.clear();
  input_->setAttachments(pending_);
  renderMessages();
}

void AgentChatApp::setStartNewConversation(bool start) {
  if (start && !startFlag_) newConversation();
  startFlag_ = start;
}

void AgentChatApp::setToolOverrides(AgentToolOverrides overrides) {
  options_.toolOverrides = std::move(overrides);
  if (!session_) return;
  std::set<QString> asking;
  if (options_.toolOverridesAskUser) {
    for (const auto& [name, tool] : options_.toolOverrides) asking.insert(name);
  }
  session_->setToolOverrides(options_.toolOverrides, std::move(asking));
}

void AgentChatApp::setAttachments(const std::vector<AgentAttachment>& attachments) {
  bool changed = false;
  for (const auto& attachment : attachments) {
    if (std::find(seenAttachmentIds_.begin(), seenAttachmentIds_.end(), attachment.id) != seenAttachmentIds_.end()) continue;
    seenAttachmentIds_.push_back(attachment.id);
    pending_.push_back(attachment);
    changed = true;
  }
  if (changed) input_->setAttachments(pending_);
}

void AgentChatApp::send(const QString& text) {
  if (!session_) return;
  if (!session_->send(text, pending_, options_.messageDecorator)) return;
  pending_.clear();
  input_->setAttachments(pending_);
  scheduleRender();
}

QWidget* AgentChatApp::buildWidgetCard(const Json& widget, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* card = new Bubble(theme.colorScheme.surfaceContainerHighest, parent);
  card->setObjectName(QStringLiteral("agentChatWidget"));
  auto* cardRow = new QHBoxLayout(card);
  cardRow->setContentsMargins(8, 6, 4, 6);
  QString title = jsonText(widget, "title");
  if (title.isEmpty()) title = QStringLiteral("Untitled widget");
  QString view = jsonText(widget, "view");
  if (view.isEmpty()) {
    if (const auto p = widget.find("presentation"); p != widget.end() && p->is_object()) view = jsonText(*p, "view");
  }
  cardRow->addWidget(textLabel(view.isEmpty() ? title : title + QStringLiteral(" · ") + view, theme.labelMedium,
                               theme.colorScheme.onSurface, card),
                     1);
  for (const auto& action : options_.widgetActions) {
    auto* button = new ui::VadavuvIconButton(ui::LucideIcon::check, 14, true, card);
    button->setObjectName(QStringLiteral("agentChatWidgetAction_") + action.id);
    button->setTooltipText(action.tooltip);
    auto handler = action.onPressed;
    button->setOnPressed([handler, widget] {
      if (handler) handler(widget);
    });
    cardRow->addWidget(button);
  }
  return card;
}

QWidget* AgentChatApp::buildApprovalCard(const PendingToolCall& call, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* card = new Bubble(theme.colorScheme.surfaceContainerHighest, parent);
  card->setObjectName(QStringLiteral("agentChatApproval_") + call.id);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(8, 6, 4, 6);
  row->addWidget(textLabel(call.description.value_or(QStringLiteral("Execute tool")) + QStringLiteral(": ") + call.toolName,
                           theme.labelMedium, theme.colorScheme.onSurface, card),
                 1);
  QPointer<AgentChatApp> self(this);
  const QString id = call.id;
  auto* approve = new ui::VadavuvIconButton(ui::LucideIcon::check, 14, true, card);
  approve->setObjectName(QStringLiteral("agentChatApprove"));
  approve->setTooltipText(QStringLiteral("Approve"));
  approve->setOnPressed([self, id] {
    QTimer::singleShot(0, self, [self, id] {
      if (self && self->session_) self->session_->approveToolCall(id);
    });
  });
  row->addWidget(approve);
  auto* reject = new ui::VadavuvIconButton(ui::LucideIcon::x, 14, true, card);
  reject->setObjectName(QStringLiteral("agentChatReject"));
  reject->setTooltipText(QStringLiteral("Reject"));
  reject->setOnPressed([self, id] {
    QTimer::singleShot(0, self, [self, id] {
      if (self && self->session_) self->session_->rejectToolCall(id);
    });
  });
  row->addWidget(reject);
  return card;
}

QWidget* AgentChatApp::buildMessage(const AgentMessage& message, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  const bool user = message.type == AgentMessageType::user;
  auto* row = new QWidget(parent);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  const QColor fill = user ? theme.colorScheme.primaryContainer
                      : message.type == AgentMessageType::error || message.status == AgentMessageStatus::failed
                          ? ui::withOpacity(theme.colorScheme.error, 0.15)
                          : theme.colorScheme.surfaceContainer;
  auto* bubble = new Bubble(fill, row);
  bubble->setObjectName(user ? QStringLiteral("agentChatUserMessage") : QStringLiteral("agentChatAssistantMessage"));
  auto* column = new QVBoxLayout(bubble);
  column->setContentsMargins(10, 8, 10, 8);
  column->setSpacing(4);
  const QColor on = user ? theme.colorScheme.onPrimaryContainer : theme.colorScheme.onSurface;
  QString text = message.content;
  if (text.isEmpty() && message.isStreaming) text = QStringLiteral("…");
  if (!message.thinkingSteps.empty() && message.isStreaming) {
    column->addWidget(textLabel(message.thinkingSteps.back().title, theme.labelSmall, theme.colorScheme.onSurfaceVariant, bubble));
  }
  if (!text.isEmpty()) {
    auto* label = textLabel(text, theme.bodyMedium, on, bubble);
    label->setObjectName(user ? QStringLiteral("agentChatUserText") : QStringLiteral("agentChatAssistantText"));
    column->addWidget(label);
  }
  for (const auto& attachment : message.attachments) {
    column->addWidget(textLabel(QStringLiteral("Attached: ") + (attachment.title.isEmpty() ? attachment.id : attachment.title),
                                theme.labelSmall, on, bubble));
  }
  for (const auto& block : message.assistantContentBlocks) {
    if (block.kind == AssistantContentBlock::Kind::widget && block.widgetConfig) column->addWidget(buildWidgetCard(*block.widgetConfig, bubble));
  }
  for (const auto& result : message.toolResults) {
    if (!result.arguments) continue;
    if (const auto w = result.arguments->find("vadavuv_widget"); w != result.arguments->end() && w->is_object()) {
      column->addWidget(buildWidgetCard(*w, bubble));
    }
  }
  for (const auto& call : message.pendingToolCalls) {
    if (call.status == ToolCallApprovalStatus::pending) column->addWidget(buildApprovalCard(call, bubble));
  }
  // The assistant's answers take the chat's width; the user's words sit at the right.
  if (user) {
    rowLayout->addStretch(1);
    bubble->setMaximumWidth(std::max(240, width() - 60));
  }
  rowLayout->addWidget(bubble, user ? 0 : 1);
  return row;
}

void AgentChatApp::renderMessages() {
  while (QLayoutItem* item = messageColumn_->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  const bool empty = !conversation || conversation->messages.empty();
  empty_->setVisible(empty);
  scroll_->setVisible(!empty);
  if (empty) return;
  for (const auto& message : conversation->messages) messageColumn_->addWidget(buildMessage(message, messages_));
  messageColumn_->addStretch(1);
  QPointer<QScrollArea> scroll(scroll_);
  QTimer::singleShot(0, scroll_, [scroll] {
    if (scroll) scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  });
}

}  // namespace vadavuv::assistant
