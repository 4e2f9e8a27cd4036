#pragma once

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/model/agent_records.h"
#include "features/assistant/screens/agent_message_widget.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QLabel;
class QStackedLayout;

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::assistant {

// The chat's composer: attachment chips over a prompt field and a send button.
class AgentChatInputWidget : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::function<void(const QString& text)> onSubmit;
    QString hintText;
    std::function<void(const QString& attachmentId)> onRemoveAttachment;
    // Stops the running turn (the stop button shows while loading).
    std::function<void()> onStop;
  };

  explicit AgentChatInputWidget(Options options, QWidget* parent = nullptr);

  void setEnabledInput(bool enabled);
  void setLoading(bool loading);
  bool isLoading() const { return loading_; }
  void setHintText(const QString& hint);
  void setAttachments(const std::vector<AgentAttachment>& attachments);
  QLineEdit* field() const { return field_; }
  // Hands the trimmed text on and empties the field, when there is text and input is open.
  void submit();
  // Text from elsewhere (a follow-up question): appended after a space, the caret at the end.
  void injectText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateSendState();

  Options options_;
  QLineEdit* field_ = nullptr;
  ui::VadavuvIconButton* send_ = nullptr;
  ui::VadavuvIconButton* stop_ = nullptr;
  QWidget* chips_ = nullptr;
  bool enabled_ = true;
  bool loading_ = false;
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
  // Buttons under every widget the assistant proposes.
  std::vector<RenderedWidgetAction> widgetActions;
};

// Whether the user is signed in; the chat needs it. Unset: the chat does not ask.
void setChatSignInCheck(std::function<bool()> signedIn);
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
  void showHistoryMenu();
  void showHistoryDialog();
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
  void retryMessage(const QString& id);
  void deleteMessage(const QString& id);
  void scrollToEndSoon();
  void sendPendingInitial();
  // Builds up to 20 earlier messages above the first one shown.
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
  QLabel* planHeader_ = nullptr;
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

}  // namespace vadavuv::assistant
