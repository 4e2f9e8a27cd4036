#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

namespace vadavuv::assistant {

struct AgentChatAccess;
class AgentChatSessionStore;

// The store's access; none without a store.
const AgentChatAccess& chatAccess(const AgentChatSessionStore* store);
// The store's sign-in check; without one the chat does not ask.
bool chatSignedIn(const AgentChatSessionStore* store);

// "Sign in to chat": shown instead of the chat while the user is not signed in, with the
// question asked before signing in (it goes once the user is signed in).
class AgentChatSignInNotice : public QWidget {
  Q_OBJECT

 public:
  // The sign-in opens over `chat`.
  AgentChatSignInNotice(std::shared_ptr<AgentChatSessionStore> store, QWidget* chat, QWidget* parent);

  // Empty: no question waits.
  void showQuestion(const QString& question);

 private:
  std::shared_ptr<AgentChatSessionStore> store_;
  QPointer<QWidget> chat_;
  QLabel* question_ = nullptr;
};

}  // namespace vadavuv::assistant
