#pragma once

#include "features/assistant/engine/mcp.h"
#include "features/assistant/model/agent_records.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QWidget;

namespace vadavuv::http {
class HttpTimers;
}

namespace vadavuv::assistant {

class AgentChatStateNotifier;
class AgentMessageProcessor;
class AgentProgressTracker;
// The chat screens' own services (features/assistant/screens/agent_chat_services.h).
struct AgentChatScreenServices;
class AgentWidgetManager;
class ChatHistoryRepository;
class MCPService;
class ToolApprovalManager;

// What every chat shares: the engine, the history folder's repository, the timers (the tests'
// own clock) and the automatic-approval setting.
struct AgentChatServices {
  std::shared_ptr<MCPService> mcp;
  std::shared_ptr<ChatHistoryRepository> history;
  std::shared_ptr<http::HttpTimers> timers;
  std::function<bool()> autoApprove;
  std::function<void()> enableAutoApprove;
  // "Auto-approval Enabled" and the like (title, message); may be empty.
  std::function<void(const QString& title, const QString& message)> info;
};

// One chat: its conversations (saved as they change), its turns against its own backend
// session, its tool overrides and approvals.
class AgentChatSession : public QObject {
  Q_OBJECT

 public:
  explicit AgentChatSession(const AgentChatServices& services, QObject* parent = nullptr);
  ~AgentChatSession() override;

  bool available() const { return processor_ != nullptr; }
  AgentChatStateNotifier& notifier() const { return *notifier_; }
  AgentMessageProcessor* processor() const { return processor_; }
  ToolApprovalManager& approvals() const { return *approvals_; }
  const AgentConversation* conversation() const;
  bool isBusy() const;

  // A fresh conversation bound to a fresh backend session; clears a failed turn's error.
  void startNewConversation(std::optional<Json> context);
  // Before the user's message is sent again: a fresh backend session, not bound to this
  // conversation, so the next turn rebuilds the session from the transcript.
  void startNewSession(std::function<void(const QString& error)> done = {});
  // What is left of the wait the backend asked for after a 429 (nothing goes out before it).
  std::chrono::milliseconds rateLimitWait() const;
  // `selfConfirming`: overrides that ask the user themselves, so the chat does not ask again.
  void setToolOverrides(AgentToolOverrides overrides, std::set<QString> selfConfirming = {});
  const AgentToolOverrides& toolOverrides() const { return overrides_; }
  // Starts a turn (or queues it behind the running one); false for a blank text.
  bool send(const QString& text, const std::vector<AgentAttachment>& attachments,
            const std::function<QString(const QString&)>& decorate = {}, std::function<void(bool)> done = {});
  void cancel();
  void approveToolCall(const QString& toolCallId);
  void rejectToolCall(const QString& toolCallId, std::optional<QString> instructions = std::nullopt);
  // Every call the message still waits on, in order.
  void approveAllToolCalls(const QString& messageId);
  void rejectAllToolCalls(const QString& messageId);
  // Approves the call and turns automatic approval on; the info notice shows either way.
  void approveAndDontAskAgain(const QString& toolCallId);
  // The user picked `optionId` on the question the message carries; false when the message
  // has no such question or option.
  bool answerConfirmation(const QString& messageId, const QString& optionId, std::function<void(bool)> done = {});
  // Writes a pending save at once (the chat closes, the app quits).
  void flush();

 Q_SIGNALS:
  void changed();

 private:
  AgentChatStateNotifier* notifier_ = nullptr;
  std::shared_ptr<ToolApprovalManager> approvals_;
  AgentMessageProcessor* processor_ = nullptr;
  AgentProgressTracker* progress_ = nullptr;
  std::unique_ptr<AgentWidgetManager> widgets_;
  AgentToolOverrides overrides_;
  std::function<void(const QString&, const QString&)> info_;
  QString lastAutoSentMessage_;
  bool hasAutoSent_ = false;
  friend class AgentChatSessionStore;
};

// One session per chat-instance key, so a chat survives its view being rebuilt.
// What the chats ask of the application besides the engine, handed in with their store: whether
// the user is signed in (the chat answers a signed-in user only; unset, it does not ask), the
// sign-in form a chat's notice opens (unset: no button), and the maker's privacy policy with how it
// opens (the system browser when unset; false when the page could not be opened).
struct AgentChatAccess {
  std::function<bool()> signedIn;
  std::function<void(QWidget* context)> showSignIn;
  QUrl privacyPolicy;
  std::function<bool(const QUrl&)> openPrivacyPolicy;
  // What the chat screens search, show and send widgets to; the store only carries it to them.
  std::shared_ptr<const AgentChatScreenServices> screens;
};

class AgentChatSessionStore {
 public:
  explicit AgentChatSessionStore(AgentChatServices services);
  ~AgentChatSessionStore();
  std::shared_ptr<AgentChatSession> session(const QString& key);
  std::shared_ptr<AgentChatSession> getOrCreate(const QString& key) { return session(key); }
  bool hasSession(const QString& key) const { return sessions_.count(key) > 0; }
  // A chat sends its initial message once: false only when the key's chat already sent this
  // very text automatically (a rebuilt view then does not send it again).
  bool shouldAutoSendInitialMessage(const QString& key, const QString& message) const;
  // Right before the automatic send; creates the key's chat when missing.
  void recordAutoSentMessage(const QString& key, const QString& message);
  // Ends the key's chat, writing its pending save first.
  void clear(const QString& key);
  void flushAll();
  const AgentChatServices& services() const { return services_; }
  const AgentChatAccess& access() const { return access_; }
  AgentChatAccess& access() { return access_; }

 private:
  AgentChatServices services_;
  AgentChatAccess access_;
  std::map<QString, std::shared_ptr<AgentChatSession>> sessions_;
};

}  // namespace vadavuv::assistant
