#pragma once

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_bar.h"
#include "features/assistant/model/agent_records.h"
#include "features/assistant/screens/agent_chat_input_widget.h"
#include "features/assistant/screens/agent_chat_services.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/mention_parser.h"
#include "features/assistant/screens/mention_text_editing_controller.h"
#include "features/assistant/screens/pending_attachments.h"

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

class AgentChatCommands;
class AgentChatMessageList;
class AgentChatSignInNotice;
class AgentChatSuggestions;
class AgentPlanProgressHeader;

struct AgentChatAppOptions {
  QString chatInstanceKey;
  bool showAppBar = false;
  bool showSuggestionChips = false;
  // Wide layouts put the composer at the bottom of an empty conversation instead of centred.
  bool inputAtBottomWhenEmpty = true;
  QString hintText;
  // Over the composer of an empty conversation: the assistant's mark in its red and this line.
  QString emptyStateText;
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

// The embeddable assistant chat: the conversation of its instance key above the composer, with
// an optional app bar (AgentChatBar).
class AgentChatApp : public QWidget {
  Q_OBJECT

 public:
  AgentChatApp(std::shared_ptr<AgentChatSessionStore> store, AgentChatAppOptions options, QWidget* parent = nullptr);
  ~AgentChatApp() override;

  // Merges attachments the composer has not seen yet.
  void setAttachments(const std::vector<AgentAttachment>& attachments);
  // Starts a new conversation when the flag turns on.
  void setStartNewConversation(bool start);
  void setToolOverrides(AgentToolOverrides overrides);
  AgentChatInputWidget* input() const { return input_; }
  const std::shared_ptr<AgentChatSession>& session() const { return session_; }
  void send(const QString& text);
  // A new conversation; the host's context, if given, goes with it.
  void startNewConversation(std::optional<Json> context = std::nullopt);
  // The chat's actions (history, copy, new conversation, options) as a row for a host's own app
  // bar, the phone navigation's on the assistant tab; while one is alive, the chat's own bar
  // stands aside so the actions show once.
  QWidget* createAppBarActions(QWidget* parent = nullptr);
  AgentChatCommands* commands() const { return commands_; }
  // The sign-in state changed; the host's first question goes once the user is signed in.
  void refreshSignIn();

 Q_SIGNALS:
  void conversationChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The constructor's steps.
  void wireMessageActions();
  void buildChatPage(QWidget* stackHolder);
  void openSession();

  void renderMessages();
  void scheduleRender();
  void updateLayout();
  void retryMessage(const QString& id);

  AgentChatAppOptions options_;
  std::shared_ptr<AgentChatSessionStore> store_;
  // The store's screen services as the chat was built; none without them.
  AgentChatScreenServices screens_;
  std::shared_ptr<AgentChatSession> session_;
  PendingAttachments attachments_;
  AgentMessageActions actions_;
  AgentChatCommands* commands_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  AgentChatSignInNotice* signIn_ = nullptr;
  QWidget* chatPage_ = nullptr;
  QVBoxLayout* pageColumn_ = nullptr;
  AgentChatMessageList* list_ = nullptr;
  QWidget* empty_ = nullptr;
  QVBoxLayout* emptyColumn_ = nullptr;
  QWidget* emptyHeader_ = nullptr;
  AgentChatSuggestions* suggestions_ = nullptr;
  QWidget* inputHolder_ = nullptr;
  AgentChatInputWidget* input_ = nullptr;
  AgentPlanProgressHeader* planHeader_ = nullptr;
  bool startFlag_ = false;
  bool renderPending_ = false;
  // The host's first question, until it is sent.
  QString pendingInitial_;
};

}  // namespace vadavuv::assistant
