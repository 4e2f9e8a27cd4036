#pragma once

#include "features/assistant/agent_chat_session.h"
#include "features/assistant/model/agent_records.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QLabel;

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
  void setAttachments(const std::vector<AgentAttachment>& attachments);
  QLineEdit* field() const { return field_; }
  // Hands the trimmed text on and empties the field, when there is text and input is open.
  void submit();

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

struct RenderedWidgetAction {
  QString id;
  QString tooltip;
  std::function<void(const Json& widget)> onPressed;
};

struct AgentChatAppOptions {
  QString chatInstanceKey;
  bool showAppBar = false;
  bool showSuggestionChips = false;
  bool inputAtBottomWhenEmpty = true;
  QString hintText;
  std::vector<AgentAttachment> attachments;
  bool startNewConversation = false;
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

// The embeddable assistant chat: the conversation of its instance key above the composer.
class AgentChatApp : public QWidget {
  Q_OBJECT

 public:
  AgentChatApp(std::shared_ptr<AgentChatSessionStore> store, AgentChatAppOptions options, QWidget* parent = nullptr);

  // Merges attachments the composer has not seen yet.
  void setAttachments(const std::vector<AgentAttachment>& attachments);
  const std::vector<AgentAttachment>& pendingAttachments() const { return pending_; }
  // Starts a new conversation when the flag turns on.
  void setStartNewConversation(bool start);
  void setToolOverrides(AgentToolOverrides overrides);
  AgentChatInputWidget* input() const { return input_; }
  const std::shared_ptr<AgentChatSession>& session() const { return session_; }
  void send(const QString& text);

 Q_SIGNALS:
  void conversationChanged();

 private:
  void renderMessages();
  void scheduleRender();
  QWidget* buildMessage(const AgentMessage& message, QWidget* parent);
  QWidget* buildWidgetCard(const Json& widget, QWidget* parent);
  QWidget* buildApprovalCard(const PendingToolCall& call, QWidget* parent);
  void newConversation();
  void updateInputState();

  AgentChatAppOptions options_;
  std::shared_ptr<AgentChatSession> session_;
  std::vector<AgentAttachment> pending_;
  std::vector<QString> seenAttachmentIds_;
  QScrollArea* scroll_ = nullptr;
  QWidget* messages_ = nullptr;
  QVBoxLayout* messageColumn_ = nullptr;
  QLabel* empty_ = nullptr;
  AgentChatInputWidget* input_ = nullptr;
  bool startFlag_ = false;
  bool renderPending_ = false;
};

}  // namespace vadavuv::assistant
