/*
 * Ties one chat session, looked up in the store by instance key, to a message list and composer,
 * or to a sign-in notice. Typed, suggested, retried and host-given questions go out through send.
 * The session's changed signal comes back through scheduleRender, which gathers bursts into one
 * renderMessages; that picks the page, draws the plan and list, and ends in updateLayout. Widgets
 * must exist before openSession runs, because opening can render at once. Stored callbacks hold a
 * QPointer, since they may run after the chat is gone.
 */
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_chat_commands.h"
#include "features/assistant/screens/agent_chat_history_menu.h"
#include "features/assistant/screens/agent_chat_message_list.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/screens/agent_chat_sign_in_notice.h"
#include "features/assistant/screens/agent_chat_suggestions.h"
#include "features/assistant/screens/agent_plan_progress_header.h"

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
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/settings_texts.h"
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
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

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

// Finds the open chats by walking the application's widgets, so chats need not register anywhere.
// Hidden chats are reached too, and a host question still waiting in one of them can go out from
// here.
void notifyChatSignInChanged() {
  for (QWidget* w : QApplication::allWidgets()) {
    if (auto* chat = qobject_cast<AgentChatApp*>(w)) chat->refreshSignIn();
  }
}

namespace {

// The host's context of a new conversation, with its display mode.
Json hostContext(const AgentChatAppOptions& options) {
  // A context that is not a JSON object is replaced by an empty one, so the display mode can be
  // written by key.
  Json context = options.context.is_object() ? options.context : Json::object();
  // A non-empty widgetMode overrides a widget_mode already present in the host's context; an empty
  // one leaves that entry alone.
  if (!options.widgetMode.isEmpty()) context["widget_mode"] = options.widgetMode.toStdString();
  return context;
}

// After a 429 with Retry-After: says when what the user asked for goes out.
void noticeRateLimitWait(QWidget* chat, const AgentChatSession* session) {
  // No session counts as no wait, so callers need not check first.
  const qint64 ms = session ? session->rateLimitWait().count() : 0;
  if (ms <= 0) return;
  // Rounds up to whole seconds, so the notice never promises too early a time: 1200 ms gives (1200
  // + 999) / 1000 = 2, and exactly 1000 ms gives 1.
  chat_parts::toast(chat, l10n::uiText(l10n::ChatText::chatTooManyRequests), l10n::uiText(l10n::ChatText::chatRateLimitWait).arg((ms + 999) / 1000), false);
}

// Whether the composer can be used, is waiting for an answer and approves tools by itself.
void showSessionState(AgentChatInputWidget* input, AgentChatSession* session, AgentChatSessionStore* store, const QString& hintText) {
  // The composer opens when the session is available, has a conversation and its state carries no
  // error; one failing condition disables it.
  const bool usable = session && session->available() && session->conversation() && !session->notifier().state().error;
  input->setEnabledInput(usable);
  const bool loading = session && session->notifier().state().isLoading;
  input->setLoading(loading);
  // The message being answered shows its own progress; the send button spins only otherwise.
  input->setShowLoadingIndicator(!(loading && session->notifier().state().currentProcessingMessageId));
  // The approval setting is asked for on each call through an optional service; without a store or
  // that service it shows as off.
  input->setAutoApproval(store && store->services().autoApprove && store->services().autoApprove());
  // A hint given by the host is left untouched. Otherwise the hint follows the conversation, so it
  // must be set again whenever one appears or goes away.
  if (hintText.isEmpty()) {
    input->setHintText(session && session->conversation() ? l10n::uiText(l10n::ChatText::chatAskHint)
                                                          : l10n::uiText(l10n::ChatText::chatStartConversationFirst));
  }
}

}  // namespace

// Builds the chat from the outside in: actions, commands, bar, the two stacked pages, then the
// session. A null store is accepted and leaves session_ null, which the later steps check for.
AgentChatApp::AgentChatApp(std::shared_ptr<AgentChatSessionStore> store, AgentChatAppOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), store_(std::move(store)) {
  // A copy, taken first because wireMessageActions and buildChatPage read it. Screen services
  // changed in the store afterwards do not reach this chat.
  if (store_ && store_->access().screens) screens_ = *store_->access().screens;
  setObjectName(options_.chatInstanceKey.isEmpty() ? QStringLiteral("agentChat") : options_.chatInstanceKey);
  session_ = store_ ? store_->session(options_.chatInstanceKey) : nullptr;
  setMinimumSize(280, 260);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Fills actions_ before buildChatPage hands its address to the message list.
  wireMessageActions();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Must exist before openSession, which loads a stored conversation through its history, and
  // before the first updateLayout, which tells it about narrow windows.
  commands_ = new AgentChatCommands(session_, store_, this);
  connect(commands_, &AgentChatCommands::newConversationWanted, this, [this] {
    startNewConversation();
    // The keyboard goes to the new question, not back to the button (whose space would start
    // another conversation).
    if (input_) input_->focusField();
  });
  connect(commands_, &AgentChatCommands::cleared, this, &AgentChatApp::renderMessages);
  if (options_.showAppBar) column->addWidget(commands_->createOwnBar(this));
  auto* stackHolder = new QWidget(this);
  stack_ = new QStackedLayout(stackHolder);
  column->addWidget(stackHolder, 1);
  signIn_ = new AgentChatSignInNotice(store_, this, stackHolder);
  stack_->addWidget(signIn_);
  buildChatPage(stackHolder);
  stack_->addWidget(chatPage_);
  // Runs after the page is built: a new conversation writes to input_ and renders the list, the
  // plan header and the sign-in notice.
  openSession();
  QPointer<AgentChatApp> self(this);
  // Shown by hand once, because openSession connects the changed signal after it may already have
  // started a conversation.
  showSessionState(input_, session_.get(), store_.get(), options_.hintText);
  // Comes after openSession, since starting a new conversation resets the pending attachments and
  // would drop the host's.
  setAttachments(options_.attachments);
  // The answer may arrive after the chat has closed, hence the check of self. Without a dataInfo
  // service an empty task is passed.
  loadChatDataInfo(input_, screens_.dataInfo ? screens_.dataInfo() : ChatDataInfoTask{}, [self](const ChatDataInfo& info) {
    if (self) self->input_->setDataInfo(info.integrations, info.sportTypes);
  });
  renderMessages();
  if (!chatSignedIn(store_.get())) stack_->setCurrentWidget(signIn_);
  // The phone layout follows the window's width, not the chat's.
  new ui::WindowWidthWatcher(this, [self] {
    if (self) self->updateLayout();
  });
}

// What the message views' buttons do: retry, delete, approve or reject a tool call, answer a question.
void AgentChatApp::wireMessageActions() {
  // The callbacks capture this guarded pointer instead of this, and look up session_ when they
  // run. Work that can fail goes through chat_parts::guarded with a text naming the failed action.
  QPointer<AgentChatApp> self(this);
  actions_.widgetActions = RenderedWidgetActionsConfig::fromChatActions(options_.widgetActions, options_.includeDefaultWidgetActions);
  actions_.widgetView = screens_.widgetView;
  actions_.widgetDestinations = screens_.widgetDestinations;
  // One registry, shared through actions_ by the message views of this chat.
  actions_.embeds = std::make_shared<MarkdownWidgetRegistry>();
  actions_.retry = [self](const QString& id) {
    if (self) chat_parts::guarded(self, QStringLiteral("Error retrying the message"), [&] { self->retryMessage(id); });
  };
  actions_.remove = [self](const QString& id) {
    if (self && self->session_)
      chat_parts::guarded(self, QStringLiteral("Error deleting the message"), [&] { self->session_->notifier().removeMessage(id); });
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
        // Shown here when the store offers no info service; with one, the chat stays silent about
        // the new setting.
        ui::showVadavuvInfoSnackbar(self, l10n::uiText(l10n::ChatText::chatAutoApprovalEnabled),
                                    l10n::uiText(l10n::ChatText::chatAutoApprovalEnabledMessage));
      }
    });
  };
  actions_.injectText = [self](const QString& text) {
    if (self && self->input_) self->input_->injectText(text);
  };
  actions_.confirm = [self](const QString& messageId, const QString& optionId, const QString&) {
    if (!self || !self->session_) return;
    chat_parts::guarded(self, QStringLiteral("Error answering the question"), [&] {
      // A false result means the question or option was not found. It is logged and the user sees
      // no message from here.
      if (!self->session_->answerConfirmation(messageId, optionId)) {
        getLogger().warning(QStringLiteral("No such question or option: ") + messageId + QStringLiteral(" ") + optionId);
      }
    });
  };
}

// The conversation's page: the messages over the empty state, the composer and the example prompts.
void AgentChatApp::buildChatPage(QWidget* stackHolder) {
  // Lays out list_ and empty_ with equal stretch in the same column; updateLayout shows one and
  // hides the other, so the visible one takes the space.
  chatPage_ = new QWidget(stackHolder);
  pageColumn_ = new QVBoxLayout(chatPage_);
  pageColumn_->setContentsMargins(8, 8, 8, 8);
  pageColumn_->setSpacing(8);
  // The list gets a pointer to actions_, not a copy, which ties its lifetime to that member; the
  // destructor depends on this.
  list_ = new AgentChatMessageList(&actions_, chatPage_);
  // A request for earlier messages is answered by a full render; the list itself decides how far
  // back it draws.
  connect(list_, &AgentChatMessageList::earlierWanted, this, &AgentChatApp::renderMessages);
  pageColumn_->addWidget(list_, 1);
  empty_ = new QWidget(chatPage_);
  empty_->setObjectName(QStringLiteral("agentChatEmpty"));
  emptyColumn_ = new QVBoxLayout(empty_);
  emptyColumn_->setContentsMargins(0, 0, 0, 0);
  pageColumn_->addWidget(empty_, 1);
  // Without a text emptyHeader_ stays null, and updateLayout then leaves out both the header and
  // the gap below it.
  if (!options_.emptyStateText.isEmpty()) {
    const auto& theme = ui::currentTheme();
    emptyHeader_ = new QWidget(empty_);
    emptyHeader_->setObjectName(QStringLiteral("agentChatEmptyHeader"));
    auto* header = new QVBoxLayout(emptyHeader_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    auto* mark = new ui::VadavuvIcon(ui::LucideIcon::sparkles, 24, emptyHeader_);
    mark->setColor(theme.isDark() ? QColor(0xFFFF6B6B) : QColor(0xFFDC2626));
    header->addWidget(mark, 0, Qt::AlignHCenter);
    auto* line = chat_parts::textLabel(options_.emptyStateText, theme.bodyMedium, theme.colorScheme.onSurface, emptyHeader_);
    line->setAlignment(Qt::AlignHCenter);
    header->addWidget(line);
  }

  // The composer, with the plan of the running (or last) answer over it, and the example prompts.
  QPointer<AgentChatApp> self(this);
  // Shared by the picker, the attach selection and attachments added in the composer. The composer
  // is refreshed only if add reports a change, so attachments_ stays the one source of what is
  // shown.
  const auto attach = [self](const std::vector<AgentAttachment>& chosen) {
    if (self && self->attachments_.add(chosen)) self->input_->setAttachments(self->attachments_.items());
  };
  AgentChatInputWidget::Options inputOptions;
  inputOptions.hintText = options_.hintText;
  inputOptions.onSubmit = [self](const QString& text) {
    if (self) self->send(text);
  };
  inputOptions.onStop = [self] {
    if (self && self->session_) self->session_->cancel();
  };
  inputOptions.onRemoveAttachment = [self](const QString& id) {
    if (self && self->attachments_.remove(id)) self->input_->setAttachments(self->attachments_.items());
  };
  // Turning attachments off leaves these two callbacks unset; the onAttachmentsAdded callback
  // below is set either way.
  if (options_.allowAttachments) {
    inputOptions.onAttachmentsSelected = attach;
    inputOptions.onAttachPressed = [self, attach] {
      if (self) AgentAttachmentPicker::showSheet(self, self->screens_.domainSearch, attach);
    };
  }
  inputOptions.onAttachmentsAdded = attach;
  inputOptions.mentionConfig = options_.mentionConfig;
  inputOptions.search = screens_.domainSearch;
  // Not put into a layout here. The first updateLayout finds it in neither column and places it
  // for an empty or a filled conversation.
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
  // The same limit as the plan header above it, so both keep the same width on a wide window.
  input_->setMaximumWidth(700);
  input_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  inputRow->addWidget(input_);
  inputStack->addLayout(inputRow);

  // A tapped prompt goes out through send like typed text, so it takes the pending attachments
  // with it.
  suggestions_ = new AgentChatSuggestions([self](const QString& prompt) {
    if (self) self->send(prompt);
  }, chatPage_);
  suggestions_->setVisible(options_.showSuggestionChips);
}

// The instance key's session: a new or stored conversation, the host's first question.
void AgentChatApp::openSession() {
  // Without a session nothing is opened, and no host question is queued.
  if (!session_) return;
  QPointer<AgentChatApp> self(this);
  // Set before a conversation can start, so the session knows the host's tools from the first
  // question on. The argument is passed by value, so storing it back into options_ is harmless.
  setToolOverrides(options_.toolOverrides);
  const bool none = !session_->conversation();
  // A stored conversation id wins over the flag. Otherwise a new conversation starts if the host
  // asked for one or the session has none; a kept session with a conversation simply goes on.
  if (options_.initialConversationId.isEmpty() && (options_.startNewConversation || none)) startNewConversation(hostContext(options_));
  // Remembered so that a host repeating the same true flag through setStartNewConversation does
  // not start a second conversation.
  startFlag_ = options_.startNewConversation;
  connect(session_.get(), &AgentChatSession::changed, this, &AgentChatApp::scheduleRender);
  if (!options_.initialConversationId.isEmpty()) commands_->history()->open(options_.initialConversationId);
  // The palette's question goes once, after the chat is shown.
  const QString initial = options_.initialMessage.trimmed();
  // The store is asked by instance key and text, so reopening a kept session does not queue the
  // same question again.
  if (!initial.isEmpty() && options_.autoSendInitialMessage && store_->shouldAutoSendInitialMessage(options_.chatInstanceKey, initial)) {
    pendingInitial_ = initial;
    // Deferred to the event loop, when construction has finished. If the user is not signed in by
    // then, the question stays in pendingInitial_ until a later refreshSignIn.
    QTimer::singleShot(0, this, [self] {
      if (self) self->refreshSignIn();
    });
  }
}

// Child widgets would otherwise be deleted by the QWidget base destructor, after members such as
// actions_ are gone, so list_ is deleted by hand here. The session is cleared from the store only
// when the host chose not to keep it.
AgentChatApp::~AgentChatApp() {
  // Views go before the actions they point to.
  delete list_;
  if (!options_.keepSessionOnDispose && store_) store_->clear(options_.chatInstanceKey);
}


QWidget* AgentChatApp::createAppBarActions(QWidget* parent) { return commands_->createAppBarActions(parent); }

// The host's context goes along when the constructor or the host's flag starts the conversation;
// the new conversation button passes none. Pending attachments belong to the conversation being
// left and are dropped. Needs input_ and the page to be built.
void AgentChatApp::startNewConversation(std::optional<Json> context) {
  if (!session_) return;
  session_->startNewConversation(std::move(context));
  attachments_.reset();
  input_->setAttachments(attachments_.items());
  renderMessages();
}

void AgentChatApp::refreshSignIn() {
  renderMessages();
  // The host's question waits for the sign-in; sent once the user is signed in.
  if (pendingInitial_.isEmpty() || !chatSignedIn(store_.get()) || !session_ || !session_->conversation()) return;
  // The text is taken out of pendingInitial_ and recorded in the store before it is sent, so a
  // second refresh during the send finds nothing waiting and cannot send it twice.
  const QString text = pendingInitial_;
  pendingInitial_.clear();
  store_->recordAutoSentMessage(options_.chatInstanceKey, text);
  send(text);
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
    // Checked on the later turn, since the chat may be hidden again by then. Focus already inside
    // the chat is left where it is, and a destroyed chat cancels the call because this is the
    // timer's context.
    if (isVisible() && input_ && !(QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget()))) input_->focusField();
  });
}

void AgentChatApp::scheduleRender() {
  // The composer's state is updated on each change, without waiting, so its stop and send states
  // do not lag behind the messages.
  showSessionState(input_, session_.get(), store_.get(), options_.hintText);
  // Many stream events arrive at once; one update for all of them.
  if (renderPending_) return;
  // Set until the queued update runs: three changes within one turn of the event loop give one
  // render, not three.
  renderPending_ = true;
  QPointer<AgentChatApp> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    // Cleared before rendering, so a change raised during the render queues another update instead
    // of being lost.
    self->renderPending_ = false;
    self->renderMessages();
    // Emitted after the render, so listeners find the widgets already matching the conversation.
    Q_EMIT self->conversationChanged();
  });
}

void AgentChatApp::setStartNewConversation(bool start) {
  // Reacts to the step from false to true: true, true starts one conversation, while true, false,
  // true starts two.
  if (start && !startFlag_) startNewConversation(hostContext(options_));
  startFlag_ = start;
}

void AgentChatApp::setToolOverrides(AgentToolOverrides overrides) {
  // Kept even without a session, so options_ holds the latest set.
  options_.toolOverrides = std::move(overrides);
  if (!session_) return;
  std::set<QString> asking;
  // Names the overrides that ask the user themselves. With the option off the set stays empty and
  // none is marked that way.
  if (options_.toolOverridesAskUser) {
    for (const auto& [name, tool] : options_.toolOverrides) asking.insert(name);
  }
  session_->setToolOverrides(options_.toolOverrides, std::move(asking));
}

void AgentChatApp::setAttachments(const std::vector<AgentAttachment>& attachments) {
  // takeFromHost reports whether the host's list changed anything; a repeated list leaves the
  // composer alone.
  if (attachments_.takeFromHost(attachments)) input_->setAttachments(attachments_.items());
}

// Sends the text with the pending attachments. When the user is signed out, no conversation exists
// or the session refuses, it returns early and the attachments stay for another try; they are
// cleared after the session has accepted them.
void AgentChatApp::send(const QString& text) {
  if (!session_ || !chatSignedIn(store_.get())) return;
  if (!session_->conversation()) return;
  if (!session_->send(text, attachments_.items(), options_.messageDecorator)) return;
  noticeRateLimitWait(this, session_.get());
  suggestions_->fade();
  attachments_.clear();
  input_->setAttachments(attachments_.items());
  // Asked for before the queued render, so the list is already following its end when the new
  // question is drawn.
  list_->followEnd();
  scheduleRender();
}

// Takes the conversation back to a user question and sends that again. Unknown ids are ignored,
// and so are messages that are neither a user question nor a failed answer.
void AgentChatApp::retryMessage(const QString& requested) {
  if (!session_) return;
  const AgentConversation* conversation = session_->conversation();
  if (!conversation) return;
  const AgentMessage* found = conversation->message(requested);
  if (!found) return;
  // A failed answer is retried by sending its question again.
  if (found->type != AgentMessageType::user && found->status == AgentMessageStatus::failed) {
    // Ends up as the nearest user message before the failed answer. With q1, a1, q2, a2 and a2
    // failed, the loop passes q1, then q2, and stops at a2, so q2 is sent again. It stays null if
    // no question comes first.
    const AgentMessage* question = nullptr;
    for (const auto& m : conversation->messages) {
      if (m.id == requested) break;
      if (m.type == AgentMessageType::user) question = &m;
    }
    found = question;
  }
  if (!found || found->type != AgentMessageType::user) return;
  // Copied because found points into the conversation's messages, which the cancel below and the
  // wait for a new session may change.
  const QString id = found->id;
  session_->cancel();
  noticeRateLimitWait(this, session_.get());
  QPointer<AgentChatApp> self(this);
  // A fresh backend session first: the old one holds the turns being taken back.
  session_->startNewSession([self, id](const QString& error) {
    if (!self || !self->session_) return;
    // On failure the method stops before removing anything, so the conversation stays as it was.
    if (!error.isEmpty()) {
      chat_parts::toast(self, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::ChatText::chatNotSentAgain) + error, true);
      return;
    }
    chat_parts::guarded(self, QStringLiteral("Error retrying the message"), [&] {
      // Looked up afresh, since the user may have switched conversation or deleted the message
      // while the session was starting; then nothing is sent.
      const AgentConversation* now = self->session_->conversation();
      if (!now) return;
      const auto it = std::find_if(now->messages.begin(), now->messages.end(), [&](const AgentMessage& m) { return m.id == id; });
      if (it == now->messages.end()) return;
      // A copy, because the removals below invalidate the iterator while the text and attachments
      // are still needed.
      const AgentMessage message = *it;
      // Ids are gathered before removal, since removing while walking the messages would break the
      // loop. Retrying q2 in q1, a1, q2, a2 removes q2 and a2, and q2 then returns as a new
      // message at the end.
      std::vector<QString> later;
      for (auto m = it; m != now->messages.end(); ++m) later.push_back(m->id);
      for (const auto& removeId : later) self->session_->notifier().removeMessage(removeId);
      // Put back as pending, because send reads its attachments from there and not from the
      // message.
      self->attachments_.restore(message.attachments);
      self->input_->setAttachments(self->attachments_.items());
      self->send(message.content);
    });
  });
}

// Arranges the page for an empty or a filled conversation and a wide or narrow window. It runs
// after each render, on resize and on window width changes, so it must give the same result when
// repeated.
void AgentChatApp::updateLayout() {
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  const bool empty = !conversation || conversation->messages.empty();
  const bool narrow = ui::app_layout::isMobileSize(this);
  commands_->setNarrow(narrow);
  list_->centreColumn();
  // Leaves 32 pixels of room and keeps the width between 200 and 600: a 500 pixel chat gives 468,
  // one of 700 gives 600 and one of 220 gives 200.
  suggestions_->setFixedWidth(std::max(200, std::min(600, width() - 32)));
  list_->setVisible(!empty);
  empty_->setVisible(empty);
  // The composer is the same widget in both layouts: its text and focus carry over.
  if (empty) {
    // Moved only if not already there. Changing a widget's parent hides it in Qt, which is why
    // show is called on the holder afterwards.
    if (inputHolder_->parentWidget() != empty_ || emptyColumn_->indexOf(inputHolder_) < 0) {
      pageColumn_->removeWidget(inputHolder_);
      inputHolder_->setParent(empty_);
    }
    while (QLayoutItem* item = emptyColumn_->takeAt(0)) delete item;
    // The column was just emptied, which deletes the layout items but not their widgets, so it can
    // be refilled in the order this size needs. A narrow window ignores the bottom placement.
    const bool atBottom = options_.inputAtBottomWhenEmpty && !narrow;
    // Stretches set the height: 1 above and 2 below puts the group a third of the way down the
    // free space, a stretch above alone pushes it to the bottom, and a narrow window has none
    // above, so it starts at the top.
    if (!narrow) emptyColumn_->addStretch(1);
    if (emptyHeader_) {
      emptyColumn_->addWidget(emptyHeader_);
      emptyColumn_->addSpacing(16);
    }
    emptyColumn_->addWidget(inputHolder_);
    // Example prompts go under the composer, so they are left out when it sits at the bottom.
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
    // Runs once, when the first message appears; later calls find the holder in the page column
    // and skip this. Appending places the composer below the list.
    emptyColumn_->removeWidget(inputHolder_);
    inputHolder_->setParent(chatPage_);
    pageColumn_->addWidget(inputHolder_);
    suggestions_->hide();
    inputHolder_->show();
  }
}

// The returned pointer refers into the state's message list, so it is good for immediate use and
// must not be kept across a change.
const AgentMessage* stickyPlanMessage(const AgentChatState& state) {
  if (!state.currentConversation || state.currentConversation->messages.empty()) return nullptr;
  const auto& messages = state.currentConversation->messages;
  auto holdsPlan = [](const AgentMessage& m) {
    return m.type == AgentMessageType::assistant && m.status != AgentMessageStatus::cancelled && !m.planSteps.empty();
  };
  if (state.currentProcessingMessageId) {
    for (const auto& m : messages) {
      if (m.id != *state.currentProcessingMessageId) continue;
      // A message being processed that has no plan yet ends the search, and the last message is
      // tried instead.
      if (holdsPlan(m)) return &m;
      break;
    }
  }
  // back() is valid here because an empty conversation returned at the top.
  return holdsPlan(messages.back()) ? &messages.back() : nullptr;
}

// A plan waiting for the user's approval counts as running, as does one whose streaming flag is
// set whatever its status.
bool isPlanExecuting(const AgentMessage& m) {
  return m.isStreaming || m.status == AgentMessageStatus::streaming || m.status == AgentMessageStatus::toolProgress ||
         m.status == AgentMessageStatus::processing || m.status == AgentMessageStatus::pendingApproval;
}

// Redraws everything from the session's current state and keeps no copy of it, so it can be called
// at any time once the widgets exist.
void AgentChatApp::renderMessages() {
  const bool signedIn = chatSignedIn(store_.get());
  stack_->setCurrentWidget(signedIn ? chatPage_ : static_cast<QWidget*>(signIn_));
  // Passed on each render, so the notice stops showing the host's question once it has been sent.
  signIn_->showQuestion(pendingInitial_);
  const AgentConversation* conversation = session_ ? session_->conversation() : nullptr;
  // The plan of the running (or last) answer stands over the composer.
  const AgentMessage* plan = session_ ? stickyPlanMessage(session_->notifier().state()) : nullptr;
  if (plan) {
    planHeader_->setPlan(plan->id, plan->planSteps, isPlanExecuting(*plan));
  } else {
    // An empty id with no steps clears the plan of an earlier answer, for example after switching
    // conversation.
    planHeader_->setPlan(QString(), {}, false);
  }
  // A null conversation is passed on as it is. The layout follows, since it decides whether the
  // list or the empty state is visible.
  list_->render(conversation);
  updateLayout();
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_app.cpp"
