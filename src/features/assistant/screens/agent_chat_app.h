#pragma once

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/model/agent_records.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/mention_parser.h"
#include "features/assistant/screens/mention_text_editing_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QGraphicsOpacityEffect;
class QKeyEvent;
class QVariantAnimation;
class QLineEdit;
class QUrl;
class QScrollArea;
class QVBoxLayout;
class QLabel;
class QStackedLayout;

namespace vadavuv::ui {
class ButtonBase;
}

namespace vadavuv::assistant {

class MentionTextEdit;
class MentionSuggestionList;
class AgentPlanProgressHeader;

// The chat's composer: a growing text field over a row of chips (attach, data info, automatic
// approval, one per attachment) and a send button. With mentions, "@" offers data domains and
// then their records; a chosen record is written as a token, shown as a chip and attached.
class AgentChatInputWidget : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::function<void(const QString& text)> onSubmit;
    QString hintText;
    std::function<void(const QString& attachmentId)> onRemoveAttachment;
    // Stops the running turn (the stop button shows while loading).
    std::function<void()> onStop;
    // The phone's attach chip: the host opens its picker sheet.
    std::function<void()> onAttachPressed;
    // Records chosen in the desktop's attach popup.
    std::function<void(const std::vector<AgentAttachment>&)> onAttachmentsSelected;
    // Records chosen through mentions.
    std::function<void(const std::vector<AgentAttachment>&)> onAttachmentsAdded;
    std::optional<AgentMentionConfig> mentionConfig;
  };

  explicit AgentChatInputWidget(Options options, QWidget* parent = nullptr);
  ~AgentChatInputWidget() override;

  void setEnabledInput(bool enabled);
  void setLoading(bool loading);
  bool isLoading() const { return loading_; }
  // While loading, a spinner in the send button instead of the arrow.
  void setShowLoadingIndicator(bool show);
  // The send slot shows while there is text to send or the assistant works; else it is faded out.
  bool sendSlotShown() const { return sendSlotShown_; }
  double sendSlotOpacity() const;
  void setHintText(const QString& hint);
  void setAttachments(const std::vector<AgentAttachment>& attachments);
  MentionTextEdit* field() const { return field_; }
  QString text() const;
  // Hands the trimmed text on and empties the field, when there is text and input is open.
  void submit();
  // Text from elsewhere (a follow-up question): appended after a space, the caret at the end.
  void injectText(const QString& text);
  // The data-info chips' lists (integration names, sport types).
  void setDataInfo(const QStringList& integrations, const QStringList& sportTypes);
  // The setting that approves tool calls without asking: a chip says it is on.
  void setAutoApproval(bool on);

  // Mentions: the offered results (domains or records), the highlighted one, the tokens in the
  // text by attachment id.
  const std::vector<search::SearchResult>& mentionOptions() const { return mentionOptions_; }
  int highlightedMention() const { return highlighted_; }
  const std::map<QString, MentionToken>& mentionTokens() const { return tokens_; }
  void chooseMention(int index);
  // The attachment chip's remove: its token leaves the text too.
  void removeAttachmentAndToken(const QString& attachmentId);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitChipRow();
  void updateSendState();
  void fitButtons();
  bool handleKey(QKeyEvent* event);
  void loadMentionOptions();
  void resetMention();
  void applyDomain(const QString& key);
  void selectItem(const search::SearchResult& result);
  void showMentionList();
  void syncAttachmentsWithText();
  void rebuildChips();
  void openAttach();

  Options options_;
  MentionTextEdit* field_ = nullptr;
  ui::ButtonBase* send_ = nullptr;
  ui::ButtonBase* stop_ = nullptr;
  QGraphicsOpacityEffect* sendOpacity_ = nullptr;
  QVariantAnimation* sendFade_ = nullptr;
  bool sendSlotShown_ = false;
  bool showLoadingIndicator_ = true;
  QWidget* chips_ = nullptr;
  QWidget* attachChip_ = nullptr;
  std::vector<AgentAttachment> attachments_;
  QStringList integrations_, sportTypes_;
  bool autoApproval_ = false;
  bool enabled_ = true;
  bool loading_ = false;
  // Mentions.
  std::optional<AgentMentionParseResult> parse_;
  std::vector<search::SearchResult> mentionOptions_;
  bool mentionLoading_ = false;
  std::optional<QString> optionsKey_;
  quint64 mentionRequest_ = 0;
  int highlighted_ = 0;
  bool mentionDismissed_ = false;
  std::map<QString, MentionToken> tokens_;
  QPointer<MentionSuggestionList> mentionList_;
  bool applying_ = false;
};

struct AgentChatAppOptions {
  QString chatInstanceKey;
  bool showAppBar = false;
  bool showSuggestionChips = false;
  // Wide layouts put the composer at the bottom of an empty conversation instead of centred.
  bool inputAtBottomWhenEmpty = true;
  QString hintText;
  std::vector<AgentAttachment> attachments;
  bool startNewConversation = false;
  // Sent once, after the chat has opened (a kept session does not send the same text twice).
  QString initialMessage;
  bool autoSendInitialMessage = true;
  // A stored conversation to load instead of creating one.
  QString initialConversationId;
  // The live session stays when the chat closes.
  bool keepSessionOnDispose = true;
  QString widgetMode;
  Json context = Json::object();
  AgentToolOverrides toolOverrides;
  // The overrides ask the user themselves; the chat does not ask again before running them.
  bool toolOverridesAskUser = false;
  // The text sent for the user's words; the conversation shows the user's own.
  std::function<QString(const QString&)> messageDecorator;
  // Buttons on every widget the assistant proposes; one with a default's id replaces it.
  std::vector<RenderedWidgetAction> widgetActions;
  // Whether "Add to dashboard" and "Open in Explorer" are offered besides.
  bool includeDefaultWidgetActions = true;
  // The composer's attach chip and its picker.
  bool allowAttachments = true;
  // "@" mentions of the user's records; none turns them off.
  std::optional<AgentMentionConfig> mentionConfig = AgentMentionConfig{};
};

// The maker's privacy policy and how it opens (the system browser when `open` is empty); `open`
// answers false when the page could not be opened.
void setChatPrivacyPolicy(const QUrl& address, std::function<bool(const QUrl&)> open = {});
QUrl chatPrivacyPolicyAddress();

// Whether the user is signed in; the chat needs it. Unset: the chat does not ask.
void setChatSignInCheck(std::function<bool()> signedIn);
// What the sign-in notice's "Sign In" button opens (the application's sign-in form); unset: no button.
void setChatSignInAction(std::function<void(QWidget* context)> signIn);
// The sign-in state changed: open chats look again.
void notifyChatSignInChanged();

struct AgentChatState;
// The assistant message whose plan the chat keeps over its composer: the one being processed, else
// the last one, when it is an assistant message with plan steps that was not cancelled.
const AgentMessage* stickyPlanMessage(const AgentChatState& state);
bool isPlanExecuting(const AgentMessage& message);

// The four example prompts of an empty conversation.
const QStringList& exampleChatPrompts();

// The embeddable assistant chat: the conversation of its instance key above the composer, with
// an optional app bar (history, copy, new conversation, options).
class AgentChatApp : public QWidget {
  Q_OBJECT

 public:
  AgentChatApp(std::shared_ptr<AgentChatSessionStore> store, AgentChatAppOptions options, QWidget* parent = nullptr);
  ~AgentChatApp() override;

  // Merges attachments the composer has not seen yet.
  void setAttachments(const std::vector<AgentAttachment>& attachments);
  // The user's choice (picker, mention): added unless already attached.
  void addAttachments(const std::vector<AgentAttachment>& attachments);
  const std::vector<AgentAttachment>& pendingAttachments() const { return pending_; }
  // Starts a new conversation when the flag turns on.
  void setStartNewConversation(bool start);
  void setToolOverrides(AgentToolOverrides overrides);
  AgentChatInputWidget* input() const { return input_; }
  const std::shared_ptr<AgentChatSession>& session() const { return session_; }
  void send(const QString& text);

  void startNewConversation();
  void copyConversation();
  void clearAllConversations();
  // The recent conversations, as a menu under `anchor` (the history button).
  void showHistoryMenu(QWidget* anchor = nullptr);
  void showHistoryDialog();
  // The chat's actions (history, copy, new conversation, options) as a row for a host's own app
  // bar, the phone navigation's on the assistant tab; while one is alive, the chat's own bar
  // stands aside so the actions show once.
  QWidget* createAppBarActions(QWidget* parent = nullptr);
  // "AI Chat Feature Information": what the chat sends and keeps, with the privacy policy's link.
  void showPrivacyInfo();
  void launchPrivacyPolicy();
  // The message views shown, in order.
  std::vector<AgentMessageWidget*> messageViews() const;
  // The user has scrolled away from the end: automatic scrolling waits until they are back.
  bool userScrolledAway() const { return userScrolledAway_; }
  // The sign-in state changed.
  void refreshSignIn() {
    renderMessages();
    sendPendingInitial();
  }

 Q_SIGNALS:
  void conversationChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void renderMessages();
  void scheduleRender();
  void newConversation();
  void updateInputState();
  void updateLayout();
  QWidget* buildAppBar();
  QWidget* buildActionsRow(QWidget* parent, bool narrow);
  void retryMessage(const QString& id);
  void deleteMessage(const QString& id);
  void scrollToEndSoon();
  void sendPendingInitial();
  // Builds earlier messages above the first one shown, a few per turn of the event loop.
  void loadEarlier();
  void toast(const QString& title, const QString& message, bool error = false);

  AgentChatAppOptions options_;
  std::shared_ptr<AgentChatSessionStore> store_;
  std::shared_ptr<AgentChatSession> session_;
  std::vector<AgentAttachment> pending_;
  std::vector<QString> seenAttachmentIds_;
  AgentMessageActions actions_;
  QStackedLayout* stack_ = nullptr;
  QWidget* signInNotice_ = nullptr;
  QLabel* signInQuestion_ = nullptr;
  QWidget* chatPage_ = nullptr;
  QVBoxLayout* pageColumn_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* messages_ = nullptr;
  QVBoxLayout* messageColumn_ = nullptr;
  QWidget* empty_ = nullptr;
  QVBoxLayout* emptyColumn_ = nullptr;
  QWidget* suggestions_ = nullptr;
  QWidget* inputHolder_ = nullptr;
  AgentChatInputWidget* input_ = nullptr;
  AgentPlanProgressHeader* planHeader_ = nullptr;
  QWidget* infoButton_ = nullptr;
  QWidget* appBar_ = nullptr;
  int outsideActionRows_ = 0;
  std::map<QString, AgentMessageWidget*> views_;
  bool startFlag_ = false;
  bool renderPending_ = false;
  bool userScrolledAway_ = false;
  bool suggestionsFaded_ = false;
  int lastScrollMax_ = 0;
  // Views are built from this message on; scrolling to the top builds earlier ones.
  int firstBuilt_ = 0;
  QString builtConversationId_;
  bool loadingEarlier_ = false;
  // The host's first question, until it is sent.
  QString pendingInitial_;
  // The message the user read when earlier ones came in above it, and where it stood.
  QPointer<QWidget> anchor_;
  int anchorOffset_ = 0;
};

// How many of a conversation's last messages the chat builds at first.
inline constexpr int kInitialMessageViews = 30;
// How many earlier messages are built per turn of the event loop as the user scrolls up.
inline constexpr int kEarlierMessagesPerSlice = 1;

}  // namespace vadavuv::assistant
