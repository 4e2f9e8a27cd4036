#pragma once

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_bar.h"
#include "features/assistant/model/agent_records.h"
#include "features/assistant/screens/agent_chat_input_widget.h"
#include "features/assistant/screens/agent_chat_services.h"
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

class AgentChatHistoryMenu;
class AgentPlanProgressHeader;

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

// The sign-in state changed: open chats look again (the store's access says what it is).
void notifyChatSignInChanged();

struct AgentChatState;
// The assistant message whose plan the chat keeps over its composer: the one being processed, else
// the last one, when it is an assistant message with plan steps that was not cancelled.
const AgentMessage* stickyPlanMessage(const AgentChatState& state);
bool isPlanExecuting(const AgentMessage& message);

// The four example prompts of an empty conversation.
QStringList exampleChatPrompts();

// The embeddable assistant chat: the conversation of its instance key above the composer, with
// an optional app bar (AgentChatBar).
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
  AgentChatHistoryMenu* history() const { return history_; }
  // The chat's actions (history, copy, new conversation, options) as a row for a host's own app
  // bar, the phone navigation's on the assistant tab; while one is alive, the chat's own bar
  // stands aside so the actions show once.
  QWidget* createAppBarActions(QWidget* parent = nullptr);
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
  void showEvent(QShowEvent* event) override;

 private:
  // The constructor's steps.
  void wireMessageActions();
  QWidget* buildSignInNotice(QWidget* stackHolder);
  void buildChatPage(QWidget* stackHolder);
  void followScrolling();
  void buildComposer();
  void buildSuggestions();
  void openSession();

  void renderMessages();
  void scheduleRender();
  void newConversation();
  void updateInputState();
  void updateLayout();
  void followBar(AgentChatBar* bar);
  void runBarAction(AgentChatBar::Action action, QWidget* anchor);
  void retryMessage(const QString& id);
  // After a 429 with Retry-After: says when what the user asked for goes out.
  void noticeRateLimitWait();
  void deleteMessage(const QString& id);
  void scrollToEndSoon();
  void sendPendingInitial();
  // Builds earlier messages above the first one shown, a few per turn of the event loop.
  void loadEarlier();
  // The store's sign-in check; without one the chat does not ask.
  bool signedIn() const;
  const AgentChatAccess& access() const;

  AgentChatAppOptions options_;
  std::shared_ptr<AgentChatSessionStore> store_;
  // The store's screen services as the chat was built; none without them.
  AgentChatScreenServices screens_;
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
  AgentChatHistoryMenu* history_ = nullptr;
  // The chat's own bar (showAppBar) and its row of actions.
  QWidget* appBar_ = nullptr;
  AgentChatBar* ownActions_ = nullptr;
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
