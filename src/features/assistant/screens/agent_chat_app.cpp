#include "features/assistant/screens/agent_chat_app.h"

#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/state/agent_chat_state.h"

#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <set>

namespace vadavuv::assistant {
namespace {

QColor accent() { return ui::currentTheme().colorScheme.dark ? QColor(0xFFFECACA) : QColor(0xFFC2185B); }

QLabel* textLabel(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(style.font());
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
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

// A tappable example prompt in the assistant's accent.
class PromptLabel : public QLabel {
 public:
  PromptLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setWordWrap(true);
    setCursor(Qt::PointingHandCursor);
    QFont f = ui::currentTheme().bodyMedium.font();
    f.setWeight(QFont::Light);
    setFont(f);
  }
  void setOpacity(qreal opacity) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ui::withOpacity(accent(), opacity));
    setPalette(palette);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

struct SignIn : QObject {
  std::function<bool()> check;
  static SignIn& instance() {
    static SignIn s;
    return s;
  }
};

bool signedIn() {
  const auto& check = SignIn::instance().check;
  return !check || check();
}

// A failure inside a click is shown and logged; escaping the event handler would end the program.
void guarded(QWidget* context, const QString& what, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    getLogger().error(what, QString::fromUtf8(e.what()));
    if (context) ui::showVadavuvErrorSnackbar(context, QStringLiteral("Error"), what + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  } catch (...) {
    getLogger().error(what);
    if (context) ui::showVadavuvErrorSnackbar(context, QStringLiteral("Error"), what);
  }
}

}  // namespace

void setChatSignInCheck(std::function<bool()> check) { SignIn::instance().check = std::move(check); }

void notifyChatSignInChanged() {
  for (QWidget* w : QApplication::allWidgets()) {
    if (auto* chat = qobject_cast<AgentChatApp*>(w)) chat->refreshSignIn();
  }
}

const QStringList& exampleChatPrompts() {
  static const QStringList prompts = {
      QStringLiteral("Show me my sleep data for last week"), QStringLiteral("Create a chart of my heart rate trends"),
      QStringLiteral("What are my activity stats for this month?"),
      QStringLiteral("What is my average sleep score for the last year?")};
  return prompts;
}

AgentChatInputWidget::AgentChatInputWidget(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("agentChatInput"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 8, 8);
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
  field_->setMinimumHeight(28);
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
  connect(field_, &QLineEdit::textChanged, this, [this] { updateSendState(); });
  send_->setOnPressed([this] { submit(); });
  updateSendState();
}

void AgentChatInputWidget::paintEvent(QPaintEvent*) {
  const auto& theme = ui::currentTheme();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
  p.fillPath(path, theme.colorScheme.surfaceContainerHigh);
  const bool focused = field_->hasFocus();
  p.setPen(QPen(focused || loading_ ? ui::withOpacity(accent(), 0.8) : ui::withOpacity(theme.colorScheme.outline, 0.5), 1));
  p.drawPath(path);
}

void AgentChatInputWidget::updateSendState() {
  field_->setEnabled(enabled_);
  const bool canSend = enabled_ && !loading_ && !field_->text().trimmed().isEmpty();
  send_->setEnabledInput(canSend);
  send_->setColor(canSend ? accent() : ui::currentTheme().colorScheme.onSurfaceVariant);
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

void AgentChatInputWidget::setHintText(const QString& hint) { field_->setPlaceholderText(hint); }

void AgentChatInputWidget::submit() {
  const QString text = field_->text().trimmed();
  if (text.isEmpty() || !enabled_ || loading_) return;
  field_->clear();
  if (options_.onSubmit) options_.onSubmit(text);
}

void AgentChatInputWidget::injectText(const QString& text) {
  const QString current = field_->text();
  field_->setText(current.isEmpty() ? text : current + QStringLiteral(" ") + text);
  field_->setCursorPosition(int(field_->text().size()));
  field_->setFocus(Qt::OtherFocusReason);
}

void AgentChatInputWidget::setAttachments(const std::vector<AgentAttachment>& attachments) {
  auto* row = static_cast<QHBoxLayout*>(chips_->layout());
  while (QLayoutItem* item = row->takeAt(0)) {
    if (item->widget()) {
      item->widget()->hide();
      item->widget()->deleteLater();
    }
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
    : QWidget(parent), options_(std::move(options)), store_(std::move(store)) {
  setObjectName(options_.chatInstanceKey.isEmpty() ? QStringLiteral("agentChat") : options_.chatInstanceKey);
  session_ = store_ ? store_->session(options_.chatInstanceKey) : nullptr;
  setMinimumSize(280, 260);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  const auto& theme = ui::currentTheme();
  QPointer<AgentChatApp> self(this);

  actions_.widgetActions = options_.widgetActions;
  actions_.retry = [self](const QString& id) {
    if (self) guarded(self, QStringLiteral("Error retrying the message"), [&] { self->retryMessage(id); });
  };
  actions_.remove = [self](const QString& id) {
    if (self) guarded(self, QStringLiteral("Error deleting the message"), [&] { self->deleteMessage(id); });
  };
  actions_.approve = [self](const QString& id) {
    if (self && self->session_) guarded(self, QStringLiteral("Error approving the tool call"), [&] { self->session_->approveToolCall(id); });
  };
  actions_.reject = [self](const QString& id, std::optional<QString> instructions) {
    if (self && self->session_) {
      guarded(self, QStringLiteral("Error rejecting the tool call"), [&] { self->session_->rejectToolCall(id, std::move(instructions)); });
    }
  };
  actions_.approveAndDontAskAgain = [self](const QString& id) {
    if (!self || !self->session_) return;
    guarded(self, QStringLiteral("Error approving the tool call"), [&] {
      self->session_->approveAndDontAskAgain(id);
      // Inside the chat, the notice is the chat's own.
      if (!self->store_ || !self->store_->services().info) {
        ui::showVadavuvInfoSnackbar(self, QStringLiteral("Auto-approval Enabled"),
                                    QStringLiteral("AI tool calls will now be approved automatically. You can change this in Settings."));
      }
    });
  };
  actions_.injectText = [self](const QString& text) {
    if (self && self->input_) self->input_->injectText(text);
  };
  actions_.confirm = [self](const QString& messageId, const QString& optionId, const QString&) {
    if (!self || !self->session_) return;
    guarded(self, QStringLiteral("Error answering the question"), [&] {
      if (!self->session_->answerConfirmation(messageId, optionId)) {
        getLogger().warning(QStringLiteral("No such question or option: ") + messageId + QStringLiteral(" ") + optionId);
      }
    });
  };

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options_.showAppBar) column->addWidget(buildAppBar());
  auto* stackHolder = new QWidget(this);
  stack_ = new QStackedLayout(stackHolder);
  column->addWidget(stackHolder, 1);

  signInNotice_ = new QWidget(stackHolder);
  signInNotice_->setObjectName(QStringLiteral("agentChatSignInNotice"));
  auto* noticeColumn = new QVBoxLayout(signInNotice_);
  noticeColumn->addStretch(1);
  auto* notice = textLabel(QStringLiteral("Sign in to chat with vadavuv.ai. The assistant answers from your own data and "
                                          "needs your account to reach the AI model."),
                           theme.bodyMedium, theme.colorScheme.onSurfaceVariant, signInNotice_);
  notice->setAlignment(Qt::AlignCenter);
  noticeColumn->addWidget(notice);
  noticeColumn->addStretch(1);
  stack_->addWidget(signInNotice_);

  chatPage_ = new QWidget(stackHolder);
  pageColumn_ = new QVBoxLayout(chatPage_);
  pageColumn_->setContentsMargins(8, 8, 8, 8);
  pageColumn_->setSpacing(8);
  scroll_ = new QScrollArea(chatPage_);
  scroll_->setObjectName(QStringLiteral("agentChatMessages"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  messages_ = new QWidget(scroll_);
  messages_->setAutoFillBackground(false);
  messageColumn_ = new QVBoxLayout(messages_);
  messageColumn_->setContentsMargins(8, 8, 8, 8);
  messageColumn_->setSpacing(24);
  scroll_->setWidget(messages_);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->viewport()->installEventFilter(this);
  pageColumn_->addWidget(scroll_, 1);
  // Follows the end while the user has not scrolled back to read.
  QScrollBar* bar = scroll_->verticalScrollBar();
  connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
    QScrollBar* b = scroll_->verticalScrollBar();
    if (anchor_) {
      // Earlier messages went in above: what the user reads stays in place.
      b->setValue(anchor_->y() - anchorOffset_);
    } else if (!userScrolledAway_) {
      b->setValue(max);
    }
    lastScrollMax_ = max;
  });
  connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
    if (value >= scroll_->verticalScrollBar()->maximum() - 50) userScrolledAway_ = false;
    if (value == 0 && userScrolledAway_) loadEarlier();
  });
  connect(bar, &QScrollBar::actionTriggered, this, [this](int action) {
    anchor_.clear();
    if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub ||
        action == QAbstractSlider::SliderToMinimum || action == QAbstractSlider::SliderMove) {
      QScrollBar* b = scroll_->verticalScrollBar();
      if (b->sliderPosition() < b->maximum() - 50) userScrolledAway_ = true;
    }
  });

  empty_ = new QWidget(chatPage_);
  empty_->setObjectName(QStringLiteral("agentChatEmpty"));
  emptyColumn_ = new QVBoxLayout(empty_);
  emptyColumn_->setContentsMargins(0, 0, 0, 0);
  pageColumn_->addWidget(empty_, 1);

  AgentChatInputWidget::Options inputOptions;
  inputOptions.hintText = options_.hintText;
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
  inputHolder_ = new QWidget(chatPage_);
  auto* inputStack = new QVBoxLayout(inputHolder_);
  inputStack->setContentsMargins(0, 0, 0, 0);
  inputStack->setSpacing(8);
  planHeader_ = new QLabel(inputHolder_);
  planHeader_->setObjectName(QStringLiteral("agentChatPlanHeader"));
  planHeader_->setWordWrap(true);
  planHeader_->setMaximumWidth(700);
  planHeader_->setFont(theme.labelMedium.font());
  planHeader_->setContentsMargins(12, 6, 12, 6);
  planHeader_->hide();
  inputStack->addWidget(planHeader_, 0, Qt::AlignHCenter);
  auto* inputRow = new QHBoxLayout;
  inputRow->setContentsMargins(0, 0, 0, 0);
  input_ = new AgentChatInputWidget(std::move(inputOptions), inputHolder_);
  input_->setMinimumHeight(48);
  input_->setMaximumWidth(700);
  input_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  inputRow->addWidget(input_);
  inputStack->addLayout(inputRow);

  suggestions_ = new QWidget(chatPage_);
  suggestions_->setObjectName(QStringLiteral("agentChatSuggestions"));
  suggestions_->setMaximumWidth(600);
  auto* suggestionColumn = new QVBoxLayout(suggestions_);
  suggestionColumn->setContentsMargins(8, 0, 8, 0);
  suggestionColumn->setSpacing(16);
  for (const QString& prompt : exampleChatPrompts()) {
    auto* label = new PromptLabel(prompt, [self, prompt] {
      if (self) QTimer::singleShot(0, self, [self, prompt] { if (self) self->send(prompt); });
    }, suggestions_);
    label->setObjectName(QStringLiteral("agentChatSuggestion"));
    label->setOpacity(1.0);
    suggestionColumn->addWidget(label);
  }
  suggestions_->setVisible(options_.showSuggestionChips);
  stack_->addWidget(chatPage_);

  if (session_) {
    setToolOverrides(options_.toolOverrides);
    const bool none = !session_->conversation();
    if (options_.initialConversationId.isEmpty() && (options_.startNewConversation || none)) newConversation();
    startFlag_ = options_.startNewConversation;
    connect(session_.get(), &AgentChatSession::changed, this, &AgentChatApp::scheduleRender);
    if (!options_.initialConversationId.isEmpty()) {
      session_->notifier().loadConversationFromHistory(options_.initialConversationId, [self](bool ok) {
        if (self && !ok) self->toast(QStringLiteral("Error"), QStringLiteral("The conversation could not be loaded"), true);
      });
    }
    // The palette's question goes once, after the chat is shown.
    const QString initial = options_.initialMessage.trimmed();
    if (!initial.isEmpty() && options_.autoSendInitialMessage && store_->shouldAutoSendInitialMessage(options_.chatInstanceKey, initial)) {
      pendingInitial_ = initial;
      QTimer::singleShot(0, this, [self] {
        if (self) self->sendPendingInitial();
      });
    }
  }
  updateInputState();
  setAttachments(options_.attachments);
  renderMessages();
  if (!signedIn()) stack_->setCurrentWidget(signInNotice_);
  // The phone layout follows the window's width, not the chat's.
  new ui::WindowWidthWatcher(this, [self] {
    if (self) self->updateLayout();
  });
}

AgentChatApp::~AgentChatApp() {
  // Views go before the actions they point to.
  for (auto& [id, view] : views_) delete view;
  views_.clear();
  if (!options_.keepSessionOnDispose && store_) store_->clear(options_.chatInstanceKey);
}

QWidget* AgentChatApp::buildAppBar() {
  const auto& theme = ui::currentTheme();
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("agentChatAppBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 4, 8, 4);
  row->setSpacing(2);
  auto* title = textLabel(QStringLiteral("vadavuv.ai"), theme.titleSmall, accent(), bar);
  title->setWordWrap(false);
  row->addWidget(title);
  row->addStretch(1);
  QPointer<AgentChatApp> self(this);
  auto addButton = [&](ui::LucideIcon icon, const QString& name, const QString& tooltip, std::function<void()> action) {
    auto* button = new ui::VadavuvIconButton(icon, 16, true, bar);
    button->setObjectName(name);
    button->setTooltipText(tooltip);
    // Menus and dialogs open after the click has finished.
    button->setOnPressed([self, action, tooltip] {
      QTimer::singleShot(0, self, [self, action, tooltip] {
        if (self) guarded(self, QStringLiteral("Error in ") + tooltip, action);
      });
    });
    row->addWidget(button);
  };
  addButton(ui::LucideIcon::clock, QStringLiteral("agentChatHistory"), QStringLiteral("Recent Chats"), [self] { self->showHistoryMenu(); });
  addButton(ui::LucideIcon::copy, QStringLiteral("agentChatCopyConversation"), QStringLiteral("Copy conversation"),
            [self] { self->copyConversation(); });
  addButton(ui::LucideIcon::squarePen, QStringLiteral("agentChatNewConversation"), QStringLiteral("New conversation"),
            [self] { self->startNewConversation(); });
  addButton(ui::LucideIcon::ellipsis, QStringLiteral("agentChatOptions"), QStringLiteral("Chat Options"), [self] {
    ui::VadavuvMenuItem clear;
    clear.icon = ui::LucideIcon::trash;
    clear.label = QStringLiteral("Clear All Conversations");
    clear.onTap = [self] {
      QTimer::singleShot(0, self, [self] {
        if (self) self->clearAllConversations();
      });
    };
    QWidget* anchor = self->findChild<QWidget*>(QStringLiteral("agentChatOptions"));
    const QRect at = anchor ? QRect(anchor->mapTo(anchor->window(), QPoint(0, anchor->height())), QSize(1, 1)) : QRect();
    ui::showVadavuvContextMenu(self, {clear}, at);
  });
  return bar;
}

void AgentChatApp::toast(const QString& title, const QString& message, bool error) {
  if (error) {
    getLogger().error(title + QStringLiteral(": ") + message);
    ui::showVadavuvErrorSnackbar(this, title, message);
  } else {
    ui::showVadavuvSnackbar(this, title, message, ui::SnackbarType::info);
  }
}

void AgentChatApp::startNewConversation() {
  if (!session_) return;
  session_->startNewConversation(std::nullopt);
  pending_.clear();
  seenAttachmentIds_.clear();
  input_->setAttachments(pending_);
  renderMessages();
}

void AgentChatApp::copyConversation() {
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  if (!conversation || conversation->messages.empty()) {
    toast(QStringLiteral("Info"), QStringLiteral("No conversation available to copy"));
    return;
  }
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(conversationToPlainText(*conversation));
  ui::showVadavuvSuccessSnackbar(this, QStringLiteral("Success"), QStringLiteral("Conversation copied to clipboard"));
}

void AgentChatApp::clearAllConversations() {
  if (!session_) return;
  const auto answer = ui::VadavuvDialog::confirmDestructive(
      this, QStringLiteral("Remove all conversations from this chat? They stay in Chat History."),
      QStringLiteral("Clear All Conversations"), QStringLiteral("Cancel"), QStringLiteral("Clear All"));
  if (!answer || !*answer) return;
  session_->cancel();
  session_->notifier().clearAllConversations();
  renderMessages();
}

void AgentChatApp::showHistoryMenu() {
  if (!session_ || !session_->notifier().history()) return;
  QPointer<AgentChatApp> self(this);
  session_->notifier().history()->getAllMetadata([self](std::vector<ConversationMetadata> list) {
    if (!self) return;
    std::vector<ui::VadavuvMenuItem> items;
    ui::VadavuvMenuItem fresh;
    fresh.icon = ui::LucideIcon::squarePen;
    fresh.label = QStringLiteral("New Chat");
    fresh.onTap = [self] {
      QTimer::singleShot(0, self, [self] { if (self) self->startNewConversation(); });
    };
    items.push_back(fresh);
    const QDate today = QDate::currentDate();
    const AgentConversation* current = self->session_->conversation();
    for (size_t i = 0; i < list.size() && i < 6; ++i) {
      const auto& entry = list[i];
      const DateTime local = entry.updatedAt.toLocal();
      const QDateTime when = local.toQDateTime();
      const QString stamp = when.date() == today ? QLocale().toString(when.time(), QLocale::ShortFormat)
                                                 : QLocale().toString(when.date(), QLocale::ShortFormat);
      ui::VadavuvMenuItem item;
      item.icon = current && current->id == entry.id ? ui::LucideIcon::check : ui::LucideIcon::none;
      item.label = entry.title + QStringLiteral("  ·  ") + stamp;
      const QString id = entry.id;
      item.onTap = [self, id] {
        QTimer::singleShot(0, self, [self, id] {
          if (!self || !self->session_) return;
          self->session_->notifier().loadConversationFromHistory(id, [self](bool ok) {
            if (self && !ok) self->toast(QStringLiteral("Error"), QStringLiteral("The conversation could not be loaded"), true);
          });
        });
      };
      items.push_back(item);
    }
    if (list.empty()) {
      ui::VadavuvMenuItem none;
      none.label = QStringLiteral("No previous conversations");
      none.enabled = false;
      items.push_back(none);
    }
    ui::VadavuvMenuItem all;
    all.icon = ui::LucideIcon::clock;
    all.label = list.empty() ? QStringLiteral("View history") : QStringLiteral("View all %1 chats").arg(list.size());
    all.onTap = [self] {
      QTimer::singleShot(0, self, [self] { if (self) self->showHistoryDialog(); });
    };
    items.push_back(all);
    QWidget* anchor = self->findChild<QWidget*>(QStringLiteral("agentChatHistory"));
    const QRect at = anchor ? QRect(anchor->mapTo(anchor->window(), QPoint(0, anchor->height() + 4)), QSize(1, 1)) : QRect();
    ui::showVadavuvContextMenu(self, items, at);
  });
}

void AgentChatApp::showHistoryDialog() {
  if (!session_ || !session_->notifier().history()) return;
  auto history = session_->notifier().history();
  QPointer<AgentChatApp> self(this);
  history->getAllMetadata([self, history](std::vector<ConversationMetadata> loaded) {
    if (!self) return;
    auto list = std::make_shared<std::vector<ConversationMetadata>>(std::move(loaded));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("agentChatHistoryDialog"));
    content->setMinimumWidth(ui::app_layout::isMobileSize(self) ? 300 : 480);
    auto* column = new QVBoxLayout(content);
    auto* search = new QLineEdit(content);
    search->setObjectName(QStringLiteral("agentChatHistorySearch"));
    search->setPlaceholderText(QStringLiteral("Search conversations..."));
    column->addWidget(search);
    auto* rows = new QWidget(content);
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(rows);
    scroll->setMinimumHeight(300);
    column->addWidget(scroll, 1);
    auto fill = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakFill = fill;
    *fill = [self, list, rowsColumn, rows, search, history, weakFill] {
      const auto& theme = ui::currentTheme();
      while (QLayoutItem* item = rowsColumn->takeAt(0)) {
        // Gone from sight now; deleted once this dialog's loop is left.
        if (item->widget()) {
          item->widget()->hide();
          item->widget()->deleteLater();
        }
        delete item;
      }
      const auto shown = searchConversations(*list, search->text());
      if (shown.empty()) {
        const bool searching = !search->text().isEmpty();
        rowsColumn->addWidget(textLabel(searching ? QStringLiteral("No matching conversations") : QStringLiteral("No previous conversations"),
                                        theme.titleSmall, theme.colorScheme.onSurface, rows));
        rowsColumn->addWidget(textLabel(searching ? QStringLiteral("Try a different title or preview search.")
                                                  : QStringLiteral("Start a new chat and it will appear here."),
                                        theme.bodySmall, theme.colorScheme.onSurfaceVariant, rows));
      }
      for (const auto& [group, entries] : groupConversationsByDate(shown, QDate::currentDate())) {
        rowsColumn->addWidget(textLabel(group, theme.labelSmall, ui::withOpacity(theme.colorScheme.onSurface, 0.5), rows));
        for (const auto& entry : entries) {
          auto* row = new QWidget(rows);
          row->setObjectName(QStringLiteral("agentChatHistoryRow_") + entry.id);
          auto* rowLayout = new QHBoxLayout(row);
          rowLayout->setContentsMargins(4, 2, 0, 2);
          auto* open = new ui::VadavuvTextButton(entry.title, row);
          open->setObjectName(QStringLiteral("agentChatHistoryOpen"));
          const QString id = entry.id;
          open->setOnPressed([self, id, row] {
            if (!self || !self->session_) return;
            self->session_->notifier().loadConversationFromHistory(id, [self](bool ok) {
              if (self && !ok) self->toast(QStringLiteral("Error"), QStringLiteral("The conversation could not be loaded"), true);
            });
            if (auto* dialog = qobject_cast<QDialog*>(row->window())) dialog->reject();
          });
          rowLayout->addWidget(open, 1);
          auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 14, true, row);
          remove->setObjectName(QStringLiteral("agentChatHistoryDelete"));
          remove->setTooltipText(QStringLiteral("Delete"));
          const QString title = entry.title;
          remove->setOnPressed([self, id, title, list, history, weakFill, row] {
            QTimer::singleShot(0, row, [self, id, title, list, history, weakFill, row] {
              const auto answer = ui::VadavuvDialog::confirmDestructive(
                  row, QStringLiteral("Are you sure you want to delete \"%1\"? This action cannot be undone.").arg(title),
                  QStringLiteral("Delete Conversation"));
              if (!answer || !*answer) return;
              history->deleteConversation(id, [self, id, list, weakFill](const QString& error) {
                if (!error.isEmpty()) {
                  getLogger().error(QStringLiteral("Failed to delete conversation ") + id + QStringLiteral(" from history"), error);
                  if (self) self->toast(QStringLiteral("Error"), QStringLiteral("The conversation could not be deleted"), true);
                  return;
                }
                std::erase_if(*list, [&](const ConversationMetadata& m) { return m.id == id; });
                if (self && self->session_ && self->session_->conversation() && self->session_->conversation()->id == id) {
                  self->startNewConversation();
                }
                if (auto f = weakFill.lock()) (*f)();
              });
            });
          });
          rowLayout->addWidget(remove);
          rowsColumn->addWidget(row);
        }
      }
      rowsColumn->addStretch(1);
    };
    QObject::connect(search, &QLineEdit::textChanged, content, [fill] { (*fill)(); });
    (*fill)();
    ui::VadavuvDialogOptions<int> options;
    options.title = QStringLiteral("Chat History");
    options.actions = {{QStringLiteral("Close"), 0, ui::VadavuvDialogActionStyle::cancel}};
    ui::VadavuvDialog::show<int>(self, content, options);
  });
}

void AgentChatApp::sendPendingInitial() {
  // Waits for the sign-in; sent once the user is signed in.
  if (pendingInitial_.isEmpty() || !signedIn() || !session_ || !session_->conversation()) return;
  const QString text = pendingInitial_;
  pendingInitial_.clear();
  store_->recordAutoSentMessage(options_.chatInstanceKey, text);
  send(text);
}

void AgentChatApp::loadEarlier() {
  if (firstBuilt_ == 0 || loadingEarlier_) return;
  loadingEarlier_ = true;
  QPointer<AgentChatApp> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    if (self->firstBuilt_ == 0) {
      self->loadingEarlier_ = false;
      return;
    }
    const auto views = self->messageViews();
    if (!views.empty()) {
      if (self->anchor_) self->anchor_->removeEventFilter(self);
      self->anchor_ = views.front();
      self->anchorOffset_ = views.front()->y() - self->scroll_->verticalScrollBar()->value();
      // It moves down as the earlier messages are laid out above it; the view follows it.
      views.front()->installEventFilter(self);
    }
    self->firstBuilt_ = std::max(0, self->firstBuilt_ - 20);
    self->renderMessages();
    self->loadingEarlier_ = false;
  });
}

void AgentChatApp::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateLayout();
}

bool AgentChatApp::eventFilter(QObject* watched, QEvent* event) {
  // Scrolling back to read stops the chat from following the end.
  if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
    if (static_cast<QWheelEvent*>(event)->angleDelta().y() > 0) {
      userScrolledAway_ = true;
      if (scroll_->verticalScrollBar()->value() == 0) loadEarlier();
    }
    if (anchor_) anchor_->removeEventFilter(this);
    anchor_.clear();
  }
  if (anchor_ && watched == anchor_ && event->type() == QEvent::Move) {
    scroll_->verticalScrollBar()->setValue(anchor_->y() - anchorOffset_);
  }
  if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    const int side = std::max(8, (scroll_->viewport()->width() - 700) / 2);
    messageColumn_->setContentsMargins(side, 8, side, 8);
  }
  return QWidget::eventFilter(watched, event);
}

void AgentChatApp::updateInputState() {
  const bool usable = session_ && session_->available() && session_->conversation() && !session_->notifier().state().error;
  input_->setEnabledInput(usable);
  input_->setLoading(session_ && session_->notifier().state().isLoading);
  if (options_.hintText.isEmpty()) {
    input_->setHintText(session_ && session_->conversation() ? QStringLiteral("Ask...")
                                                             : QStringLiteral("Start a new conversation first"));
  }
}

void AgentChatApp::scheduleRender() {
  updateInputState();
  // Many stream events arrive at once; one update for all of them.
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
  if (!session_ || !signedIn()) return;
  if (!session_->conversation()) return;
  if (!session_->send(text, pending_, options_.messageDecorator)) return;
  if (!suggestionsFaded_) {
    suggestionsFaded_ = true;
    for (auto* label : suggestions_->findChildren<QLabel*>()) static_cast<PromptLabel*>(label)->setOpacity(0.0);
  }
  pending_.clear();
  input_->setAttachments(pending_);
  userScrolledAway_ = false;
  scheduleRender();
}

void AgentChatApp::retryMessage(const QString& id) {
  if (!session_) return;
  const AgentConversation* conversation = session_->conversation();
  if (!conversation) return;
  const AgentMessage* found = conversation->message(id);
  if (!found || found->type != AgentMessageType::user) return;
  session_->cancel();
  QPointer<AgentChatApp> self(this);
  // A fresh backend session first: the old one holds the turns being taken back.
  session_->startNewSession([self, id](const QString& error) {
    if (!self || !self->session_) return;
    if (!error.isEmpty()) {
      self->toast(QStringLiteral("Error"), QStringLiteral("The message could not be sent again: ") + error, true);
      return;
    }
    guarded(self, QStringLiteral("Error retrying the message"), [&] {
      const AgentConversation* now = self->session_->conversation();
      if (!now) return;
      const auto it = std::find_if(now->messages.begin(), now->messages.end(), [&](const AgentMessage& m) { return m.id == id; });
      if (it == now->messages.end()) return;
      const AgentMessage message = *it;
      std::vector<QString> later;
      for (auto m = it; m != now->messages.end(); ++m) later.push_back(m->id);
      for (const auto& removeId : later) self->session_->notifier().removeMessage(removeId);
      for (const auto& attachment : message.attachments) self->pending_.push_back(attachment);
      self->input_->setAttachments(self->pending_);
      self->send(message.content);
    });
  });
}

void AgentChatApp::deleteMessage(const QString& id) {
  if (session_) session_->notifier().removeMessage(id);
}

std::vector<AgentMessageWidget*> AgentChatApp::messageViews() const {
  std::vector<AgentMessageWidget*> out;
  for (int i = 0; i < messageColumn_->count(); ++i) {
    if (auto* view = qobject_cast<AgentMessageWidget*>(messageColumn_->itemAt(i)->widget())) out.push_back(view);
  }
  return out;
}

void AgentChatApp::updateLayout() {
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  const bool empty = !conversation || conversation->messages.empty();
  const bool narrow = ui::app_layout::isMobileSize(this);
  // Messages in a column at most 700 px wide, centred.
  const int side = std::max(8, (scroll_->viewport()->width() - 700) / 2);
  messageColumn_->setContentsMargins(side, 8, side, 8);
  suggestions_->setFixedWidth(std::max(200, std::min(600, width() - 32)));
  scroll_->setVisible(!empty);
  empty_->setVisible(empty);
  // The composer is the same widget in both layouts: its text and focus carry over.
  if (empty) {
    if (inputHolder_->parentWidget() != empty_ || emptyColumn_->indexOf(inputHolder_) < 0) {
      pageColumn_->removeWidget(inputHolder_);
      inputHolder_->setParent(empty_);
    }
    while (QLayoutItem* item = emptyColumn_->takeAt(0)) delete item;
    const bool atBottom = options_.inputAtBottomWhenEmpty && !narrow;
    if (!narrow) emptyColumn_->addStretch(1);
    emptyColumn_->addWidget(inputHolder_);
    if (options_.showSuggestionChips && !atBottom) {
      emptyColumn_->addSpacing(32);
      emptyColumn_->addWidget(suggestions_, 0, Qt::AlignHCenter);
      suggestions_->show();
    } else {
      suggestions_->hide();
    }
    if (atBottom) {
      emptyColumn_->addSpacing(16);
    } else {
      emptyColumn_->addStretch(narrow ? 1 : 2);
    }
    inputHolder_->show();
  } else if (pageColumn_->indexOf(inputHolder_) < 0) {
    emptyColumn_->removeWidget(inputHolder_);
    inputHolder_->setParent(chatPage_);
    pageColumn_->addWidget(inputHolder_);
    suggestions_->hide();
    inputHolder_->show();
  }
}

const AgentMessage* stickyPlanMessage(const AgentChatState& state) {
  if (!state.currentConversation || state.currentConversation->messages.empty()) return nullptr;
  const auto& messages = state.currentConversation->messages;
  auto holdsPlan = [](const AgentMessage& m) {
    return m.type == AgentMessageType::assistant && m.status != AgentMessageStatus::cancelled && !m.planSteps.empty();
  };
  if (state.currentProcessingMessageId) {
    for (const auto& m : messages) {
      if (m.id != *state.currentProcessingMessageId) continue;
      if (holdsPlan(m)) return &m;
      break;
    }
  }
  return holdsPlan(messages.back()) ? &messages.back() : nullptr;
}

bool isPlanExecuting(const AgentMessage& m) {
  return m.isStreaming || m.status == AgentMessageStatus::streaming || m.status == AgentMessageStatus::toolProgress ||
         m.status == AgentMessageStatus::processing || m.status == AgentMessageStatus::pendingApproval;
}

void AgentChatApp::renderMessages() {
  stack_->setCurrentWidget(signedIn() ? chatPage_ : signInNotice_);
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  // The plan of the running (or last) answer stands over the composer.
  const AgentMessage* plan = session_ ? stickyPlanMessage(session_->notifier().state()) : nullptr;
  if (plan) {
    int done = 0;
    QStringList lines;
    for (const auto& step : plan->planSteps) {
      if (step.status == PlanStepStatus::completed) ++done;
      const QString mark = step.status == PlanStepStatus::completed ? QStringLiteral("✓")
                           : step.status == PlanStepStatus::inProgress ? QStringLiteral("›")
                                                                      : QStringLiteral("○");
      lines << mark + QStringLiteral(" ") + step.title;
    }
    planHeader_->setText((isPlanExecuting(*plan) ? QStringLiteral("Working on the plan (%1 / %2)")
                                                 : QStringLiteral("Plan (%1 / %2)"))
                             .arg(done)
                             .arg(plan->planSteps.size()) +
                         QStringLiteral("\n") + lines.join('\n'));
  }
  planHeader_->setVisible(plan != nullptr);
  std::set<QString> present;
  std::vector<AgentMessageWidget*> ordered;
  if (conversation) {
    if (conversation->id != builtConversationId_) {
      builtConversationId_ = conversation->id;
      firstBuilt_ = std::max(0, int(conversation->messages.size()) - kInitialMessageViews);
    }
    firstBuilt_ = std::min(firstBuilt_, int(conversation->messages.size()));
    for (size_t i = size_t(firstBuilt_); i < conversation->messages.size(); ++i) {
      const auto& message = conversation->messages[i];
      present.insert(message.id);
      auto it = views_.find(message.id);
      if (it == views_.end()) {
        auto* view = new AgentMessageWidget(message, &actions_, messages_);
        it = views_.emplace(message.id, view).first;
      } else {
        it->second->setMessage(message);
      }
      ordered.push_back(it->second);
    }
  }
  for (auto it = views_.begin(); it != views_.end();) {
    if (!present.count(it->first)) {
      messageColumn_->removeWidget(it->second);
      it->second->hide();
      it->second->deleteLater();
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  // Re-lay only when the order changed (a new message, a removed one).
  std::vector<AgentMessageWidget*> shown = messageViews();
  if (shown != ordered) {
    while (QLayoutItem* item = messageColumn_->takeAt(0)) delete item;
    for (auto* view : ordered) messageColumn_->addWidget(view);
    messageColumn_->addStretch(1);
  }
  updateLayout();
}

}  // namespace vadavuv::assistant

