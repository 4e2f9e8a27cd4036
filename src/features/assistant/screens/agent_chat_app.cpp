#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_plan_progress_header.h"
#include "features/assistant/screens/agent_chat_parts.h"

#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_attachment_picker.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/info_bar_tooltips.h"
#include "features/search/domain/attachment_converter.h"
#include "features/assistant/state/agent_chat_state.h"

#include "l10n/app_localizations.h"
#include "l10n/app_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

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

QStringList exampleChatPrompts() {
  return {l10n::uiText(l10n::Text::chatExampleSleep), l10n::uiText(l10n::Text::chatExampleHeartRate), l10n::uiText(l10n::Text::chatExampleActivity), l10n::uiText(l10n::Text::chatExampleSleepScore)};
}


AgentChatApp::AgentChatApp(std::shared_ptr<AgentChatSessionStore> store, AgentChatAppOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), store_(std::move(store)) {
  if (store_ && store_->access().screens) screens_ = *store_->access().screens;
  setObjectName(options_.chatInstanceKey.isEmpty() ? QStringLiteral("agentChat") : options_.chatInstanceKey);
  session_ = store_ ? store_->session(options_.chatInstanceKey) : nullptr;
  setMinimumSize(280, 260);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  wireMessageActions();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (options_.showAppBar) column->addWidget(appBar_ = buildAppBar());
  auto* stackHolder = new QWidget(this);
  stack_ = new QStackedLayout(stackHolder);
  column->addWidget(stackHolder, 1);
  stack_->addWidget(buildSignInNotice(stackHolder));
  buildChatPage(stackHolder);
  stack_->addWidget(chatPage_);
  openSession();
  QPointer<AgentChatApp> self(this);
  updateInputState();
  setAttachments(options_.attachments);
  loadChatDataInfo(input_, screens_.dataInfo ? screens_.dataInfo() : ChatDataInfoTask{}, [self](const ChatDataInfo& info) {
    if (self) self->input_->setDataInfo(info.integrations, info.sportTypes);
  });
  renderMessages();
  if (!signedIn()) stack_->setCurrentWidget(signInNotice_);
  // The phone layout follows the window's width, not the chat's.
  new ui::WindowWidthWatcher(this, [self] {
    if (self) self->updateLayout();
  });
}

// What the message views' buttons do: retry, delete, approve or reject a tool call, answer a question.
void AgentChatApp::wireMessageActions() {
  QPointer<AgentChatApp> self(this);
  actions_.widgetActions = RenderedWidgetActionsConfig::fromChatActions(options_.widgetActions, options_.includeDefaultWidgetActions);
  actions_.widgetView = screens_.widgetView;
  actions_.widgetDestinations = screens_.widgetDestinations;
  actions_.embeds = std::make_shared<MarkdownWidgetRegistry>();
  actions_.retry = [self](const QString& id) {
    if (self) chat_parts::guarded(self, QStringLiteral("Error retrying the message"), [&] { self->retryMessage(id); });
  };
  actions_.remove = [self](const QString& id) {
    if (self) chat_parts::guarded(self, QStringLiteral("Error deleting the message"), [&] { self->deleteMessage(id); });
  };
  actions_.approve = [self](const QString& id) {
    if (self && self->session_) chat_parts::guarded(self, QStringLiteral("Error approving the tool call"), [&] { self->session_->approveToolCall(id); });
  };
  actions_.reject = [self](const QString& id, std::optional<QString> instructions) {
    if (self && self->session_) {
      chat_parts::guarded(self, QStringLiteral("Error rejecting the tool call"), [&] { self->session_->rejectToolCall(id, std::move(instructions)); });
    }
  };
  actions_.approveAndDontAskAgain = [self](const QString& id) {
    if (!self || !self->session_) return;
    chat_parts::guarded(self, QStringLiteral("Error approving the tool call"), [&] {
      self->session_->approveAndDontAskAgain(id);
      // Inside the chat, the notice is the chat's own.
      if (!self->store_ || !self->store_->services().info) {
        ui::showVadavuvInfoSnackbar(self, l10n::uiText(l10n::Text::chatAutoApprovalEnabled),
                                    QStringLiteral("AI tool calls will now be approved automatically. You can change this in Settings."));
      }
    });
  };
  actions_.injectText = [self](const QString& text) {
    if (self && self->input_) self->input_->injectText(text);
  };
  actions_.confirm = [self](const QString& messageId, const QString& optionId, const QString&) {
    if (!self || !self->session_) return;
    chat_parts::guarded(self, QStringLiteral("Error answering the question"), [&] {
      if (!self->session_->answerConfirmation(messageId, optionId)) {
        getLogger().warning(QStringLiteral("No such question or option: ") + messageId + QStringLiteral(" ") + optionId);
      }
    });
  };
}

// "Sign in to chat": shown instead of the chat while the user is not signed in.
QWidget* AgentChatApp::buildSignInNotice(QWidget* stackHolder) {
  const auto& theme = ui::currentTheme();
  signInNotice_ = new QWidget(stackHolder);
  signInNotice_->setObjectName(QStringLiteral("agentChatSignInNotice"));
  auto* noticeColumn = new QVBoxLayout(signInNotice_);
  noticeColumn->addStretch(1);
  auto* notice = chat_parts::textLabel(l10n::uiText(l10n::Text::chatSignInNotice),
                           theme.bodyMedium, theme.colorScheme.onSurfaceVariant, signInNotice_);
  notice->setAlignment(Qt::AlignCenter);
  noticeColumn->addWidget(notice);
  // The question asked before signing in is kept and goes once the user is signed in.
  signInQuestion_ = chat_parts::textLabel(QString(), theme.bodyMedium, theme.colorScheme.onSurface, signInNotice_);
  signInQuestion_->setObjectName(QStringLiteral("agentChatSignInQuestion"));
  signInQuestion_->setAlignment(Qt::AlignCenter);
  signInQuestion_->setWordWrap(true);
  signInQuestion_->hide();
  noticeColumn->addWidget(signInQuestion_);
  if (access().showSignIn) {
    auto* signInButton = new ui::VadavuvButton(l10n::uiText(l10n::Text::settingsSignInButton), signInNotice_);
    signInButton->setObjectName(QStringLiteral("agentChatSignInButton"));
    signInButton->setOnPressed([self = QPointer<AgentChatApp>(this)] {
      if (self && self->access().showSignIn) self->access().showSignIn(self);
    });
    noticeColumn->addWidget(signInButton, 0, Qt::AlignHCenter);
  }
  noticeColumn->addStretch(1);
  return signInNotice_;
}

// The conversation's page: the messages over the empty state, the composer and the example prompts.
void AgentChatApp::buildChatPage(QWidget* stackHolder) {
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
  followScrolling();
  empty_ = new QWidget(chatPage_);
  empty_->setObjectName(QStringLiteral("agentChatEmpty"));
  emptyColumn_ = new QVBoxLayout(empty_);
  emptyColumn_->setContentsMargins(0, 0, 0, 0);
  pageColumn_->addWidget(empty_, 1);

  buildComposer();
  buildSuggestions();
}

// Follows the end while the user has not scrolled back to read.
void AgentChatApp::followScrolling() {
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
}

void AgentChatApp::buildComposer() {
  QPointer<AgentChatApp> self(this);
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
    const auto before = self->pending_.size();
    std::erase_if(self->pending_, [&](const AgentAttachment& a) { return a.id == id; });
    if (before != self->pending_.size()) self->input_->setAttachments(self->pending_);
  };
  if (options_.allowAttachments) {
    inputOptions.onAttachmentsSelected = [self](const std::vector<AgentAttachment>& chosen) {
      if (self) self->addAttachments(chosen);
    };
    inputOptions.onAttachPressed = [self] {
      if (!self) return;
      AgentAttachmentPicker::showSheet(self, self->screens_.domainSearch, [self](std::vector<AgentAttachment> chosen) {
        if (self) self->addAttachments(chosen);
      });
    };
  }
  inputOptions.onAttachmentsAdded = [self](const std::vector<AgentAttachment>& chosen) {
    if (self) self->addAttachments(chosen);
  };
  inputOptions.mentionConfig = options_.mentionConfig;
  inputOptions.search = screens_.domainSearch;
  inputHolder_ = new QWidget(chatPage_);
  auto* inputStack = new QVBoxLayout(inputHolder_);
  inputStack->setContentsMargins(0, 0, 0, 0);
  inputStack->setSpacing(8);
  // The plan of the running (or last) answer, lined up with the composer.
  planHeader_ = new AgentPlanProgressHeader(inputHolder_);
  planHeader_->setMaximumWidth(700);
  planHeader_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  inputStack->addWidget(planHeader_);
  auto* inputRow = new QHBoxLayout;
  inputRow->setContentsMargins(0, 0, 0, 0);
  input_ = new AgentChatInputWidget(std::move(inputOptions), inputHolder_);
  input_->setMinimumHeight(48);
  input_->setMaximumWidth(700);
  input_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  inputRow->addWidget(input_);
  inputStack->addLayout(inputRow);
}

void AgentChatApp::buildSuggestions() {
  QPointer<AgentChatApp> self(this);
  suggestions_ = new QWidget(chatPage_);
  suggestions_->setObjectName(QStringLiteral("agentChatSuggestions"));
  suggestions_->setMaximumWidth(600);
  auto* suggestionColumn = new QVBoxLayout(suggestions_);
  suggestionColumn->setContentsMargins(8, 0, 8, 0);
  suggestionColumn->setSpacing(16);
  for (const QString& prompt : exampleChatPrompts()) {
    auto* label = new chat_parts::PromptLabel(prompt, [self, prompt] {
      if (self) QTimer::singleShot(0, self, [self, prompt] { if (self) self->send(prompt); });
    }, suggestions_);
    label->setObjectName(QStringLiteral("agentChatSuggestion"));
    label->setOpacity(1.0);
    suggestionColumn->addWidget(label);
  }
  suggestions_->setVisible(options_.showSuggestionChips);
}

// The instance key's session: a new or stored conversation, the host's first question.
void AgentChatApp::openSession() {
  if (!session_) return;
  QPointer<AgentChatApp> self(this);
  setToolOverrides(options_.toolOverrides);
  const bool none = !session_->conversation();
  if (options_.initialConversationId.isEmpty() && (options_.startNewConversation || none)) newConversation();
  startFlag_ = options_.startNewConversation;
  connect(session_.get(), &AgentChatSession::changed, this, &AgentChatApp::scheduleRender);
  if (!options_.initialConversationId.isEmpty()) {
    session_->notifier().loadConversationFromHistory(options_.initialConversationId, [self](bool ok) {
      if (self && !ok) self->toast(l10n::uiText(l10n::Text::errorTitle), l10n::uiText(l10n::Text::chatConversationNotLoaded), true);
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

const AgentChatAccess& AgentChatApp::access() const {
  static const AgentChatAccess none;
  return store_ ? store_->access() : none;
}

bool AgentChatApp::signedIn() const {
  const auto& check = access().signedIn;
  return !check || check();
}

AgentChatApp::~AgentChatApp() {
  // Views go before the actions they point to.
  for (auto& [id, view] : views_) delete view;
  views_.clear();
  if (!options_.keepSessionOnDispose && store_) store_->clear(options_.chatInstanceKey);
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
    toast(l10n::uiText(l10n::Text::chatInfo), l10n::chatText(l10n::ChatText::noConversationToCopy));
    return;
  }
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(conversationToPlainText(*conversation));
  ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::Text::successTitle), l10n::chatText(l10n::ChatText::conversationCopied));
}


void AgentChatApp::clearAllConversations() {
  if (!session_) return;
  const auto answer = ui::VadavuvDialog::confirmDestructive(
      this, l10n::uiText(l10n::Text::chatClearAllQuestion),
      l10n::uiText(l10n::Text::chatClearAllConversations), l10n::uiText(l10n::Text::cancelLabel), l10n::uiText(l10n::Text::chatClearAll));
  if (!answer || !*answer) return;
  session_->cancel();
  session_->notifier().clearAllConversations();
  renderMessages();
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
    // A few per turn of the event loop: a frame never waits for a whole page of messages.
    self->firstBuilt_ = std::max(0, self->firstBuilt_ - kEarlierMessagesPerSlice);
    self->renderMessages();
    self->loadingEarlier_ = false;
    // Still near the top: the next few follow in the next turn.
    if (self->firstBuilt_ > 0 && self->scroll_->verticalScrollBar()->value() < self->scroll_->viewport()->height()) self->loadEarlier();
  });
}

void AgentChatApp::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateLayout();
}

void AgentChatApp::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // An opened chat is typed into at once; deferred, since the press that opened it (a menu, a
  // sheet) hands focus back to its own widget as it closes.
  QTimer::singleShot(0, this, [this] {
    if (isVisible() && input_ && !(QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget()))) input_->focusField();
  });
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
  const bool loading = session_ && session_->notifier().state().isLoading;
  input_->setLoading(loading);
  // The message being answered shows its own progress; the send button spins only otherwise.
  input_->setShowLoadingIndicator(!(loading && session_->notifier().state().currentProcessingMessageId));
  input_->setAutoApproval(store_ && store_->services().autoApprove && store_->services().autoApprove());
  if (options_.hintText.isEmpty()) {
    input_->setHintText(session_ && session_->conversation() ? l10n::uiText(l10n::Text::chatAskHint)
                                                             : l10n::uiText(l10n::Text::chatStartConversationFirst));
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

void AgentChatApp::addAttachments(const std::vector<AgentAttachment>& attachments) {
  bool changed = false;
  for (const auto& attachment : attachments) {
    if (std::any_of(pending_.begin(), pending_.end(), [&](const AgentAttachment& a) { return a.id == attachment.id; })) continue;
    pending_.push_back(attachment);
    changed = true;
  }
  if (changed) input_->setAttachments(pending_);
}

void AgentChatApp::send(const QString& text) {
  if (!session_ || !signedIn()) return;
  if (!session_->conversation()) return;
  if (!session_->send(text, pending_, options_.messageDecorator)) return;
  noticeRateLimitWait();
  if (!suggestionsFaded_) {
    suggestionsFaded_ = true;
    for (auto* label : suggestions_->findChildren<QLabel*>()) static_cast<chat_parts::PromptLabel*>(label)->setOpacity(0.0);
  }
  pending_.clear();
  input_->setAttachments(pending_);
  userScrolledAway_ = false;
  scheduleRender();
}

void AgentChatApp::retryMessage(const QString& requested) {
  if (!session_) return;
  const AgentConversation* conversation = session_->conversation();
  if (!conversation) return;
  const AgentMessage* found = conversation->message(requested);
  if (!found) return;
  // A failed answer is retried by sending its question again.
  if (found->type != AgentMessageType::user && found->status == AgentMessageStatus::failed) {
    const AgentMessage* question = nullptr;
    for (const auto& m : conversation->messages) {
      if (m.id == requested) break;
      if (m.type == AgentMessageType::user) question = &m;
    }
    found = question;
  }
  if (!found || found->type != AgentMessageType::user) return;
  const QString id = found->id;
  session_->cancel();
  noticeRateLimitWait();
  QPointer<AgentChatApp> self(this);
  // A fresh backend session first: the old one holds the turns being taken back.
  session_->startNewSession([self, id](const QString& error) {
    if (!self || !self->session_) return;
    if (!error.isEmpty()) {
      self->toast(l10n::uiText(l10n::Text::errorTitle), l10n::uiText(l10n::Text::chatNotSentAgain) + error, true);
      return;
    }
    chat_parts::guarded(self, QStringLiteral("Error retrying the message"), [&] {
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

void AgentChatApp::noticeRateLimitWait() {
  const qint64 ms = session_ ? session_->rateLimitWait().count() : 0;
  if (ms <= 0) return;
  toast(l10n::uiText(l10n::Text::chatTooManyRequests), l10n::uiText(l10n::Text::chatRateLimitWait).arg((ms + 999) / 1000), false);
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
  if (infoButton_) infoButton_->setVisible(!narrow);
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
  signInQuestion_->setText(pendingInitial_.isEmpty() ? QString()
                                                     : l10n::uiText(l10n::Text::chatSignInQuestion).arg(pendingInitial_));
  signInQuestion_->setVisible(!pendingInitial_.isEmpty() && !signedIn());
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  // The plan of the running (or last) answer stands over the composer.
  const AgentMessage* plan = session_ ? stickyPlanMessage(session_->notifier().state()) : nullptr;
  if (plan) {
    planHeader_->setPlan(plan->id, plan->planSteps, isPlanExecuting(*plan));
  } else {
    planHeader_->setPlan(QString(), {}, false);
  }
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
        const QMargins m = messageColumn_->contentsMargins();
        auto* view = new AgentMessageWidget(message, &actions_, messages_, scroll_->viewport()->width() - m.left() - m.right());
        // A message first shown while it streams fades in, once.
        if (message.isStreaming || message.status == AgentMessageStatus::streaming) view->startEntranceFade();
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

