#pragma once

#include "features/assistant/screens/agent_chat_bar.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace vadavuv::assistant {

class AgentChatHistoryMenu;
class AgentChatSession;
class AgentChatSessionStore;

// What the chat's bars do over its session: the history menu, copying the conversation, the
// privacy information, a new conversation and clearing them all. The chat's own bar stands aside
// while a host shows the actions in its own app bar. Menus, dialogs and notices open over `chat`.
class AgentChatCommands : public QObject {
  Q_OBJECT

 public:
  AgentChatCommands(std::shared_ptr<AgentChatSession> session, std::shared_ptr<AgentChatSessionStore> store, QWidget* chat);

  // The chat's own bar: its title beside a wide row of the actions.
  QWidget* createOwnBar(QWidget* parent);
  // The actions as a row for a host's own app bar; while one is alive, the own bar is hidden.
  QWidget* createAppBarActions(QWidget* parent);
  // On a phone's width the own bar keeps the information in its options menu.
  void setNarrow(bool narrow);
  AgentChatHistoryMenu* history() const { return history_; }
  void copyConversation();
  void clearAllConversations();

 Q_SIGNALS:
  // "New conversation" (a bar's, the history's): the chat starts one.
  void newConversationWanted();
  // Every conversation went.
  void cleared();

 private:
  void follow(AgentChatBar* bar);
  void run(AgentChatBar::Action action, QWidget* anchor);

  std::shared_ptr<AgentChatSession> session_;
  std::shared_ptr<AgentChatSessionStore> store_;
  QPointer<QWidget> chat_;
  AgentChatHistoryMenu* history_ = nullptr;
  QWidget* ownBar_ = nullptr;
  AgentChatBar* ownActions_ = nullptr;
  int outsideActionRows_ = 0;
};

}  // namespace vadavuv::assistant
