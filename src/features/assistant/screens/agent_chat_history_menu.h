#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace vadavuv::assistant {

class AgentChatSession;

// The chat's recent conversations: a menu under the history button and the "Chat History" dialog
// with search and delete, over the chat's session. Menus and dialogs open over `host`.
// How many conversations the full history builds rows for at once; "Show more" adds as many.
constexpr int kHistoryRowsAtOnce = 100;
// How long the search waits for the next key before the list follows it.
constexpr int kHistorySearchPauseMs = 150;

class AgentChatHistoryMenu : public QObject {
  Q_OBJECT

 public:
  AgentChatHistoryMenu(std::shared_ptr<AgentChatSession> session, QWidget* host);

  // The recent conversations, as a menu under `anchor` (the history button).
  void showMenu(QWidget* anchor = nullptr);
  void showDialog();
  // Shows a stored conversation; says so when it cannot be read.
  void open(const QString& id);

 Q_SIGNALS:
  // "New chat" was chosen, or the conversation shown was deleted.
  void newConversationWanted();

 private:
  std::shared_ptr<AgentChatSession> session_;
  QPointer<QWidget> host_;
};

}  // namespace vadavuv::assistant
