#pragma once

#include "features/assistant/model/agent_records.h"

#include <QPointer>
#include <QScrollArea>

#include <map>
#include <vector>

class QVBoxLayout;

namespace vadavuv::assistant {

// How many of a conversation's last messages the chat builds at first.
inline constexpr int kInitialMessageViews = 30;
// How many earlier messages are built per turn of the event loop as the user scrolls up.
inline constexpr int kEarlierMessagesPerSlice = 1;

class AgentMessageWidget;
struct AgentMessageActions;

// The conversation's messages in a column at most 700 px wide. It follows the end while the user
// has not scrolled back to read; scrolled to the top, it builds earlier messages above the first
// one shown, a few per turn of the event loop, with what the user reads staying in place.
class AgentChatMessageList : public QScrollArea {
  Q_OBJECT

 public:
  // The views' buttons do what `actions` says; it outlives the list.
  AgentChatMessageList(const AgentMessageActions* actions, QWidget* parent);

  // Shows the conversation's last messages (none: no conversation); views of messages still
  // there are kept.
  void render(const AgentConversation* conversation);
  // The message views shown, in order.
  std::vector<AgentMessageWidget*> views() const;
  // The user has scrolled away from the end: automatic scrolling waits until they are back.
  // The user sent a message: back to following the end.
  void followEnd() { userScrolledAway_ = false; }
  // The column's sides for the viewport's width.
  void centreColumn();

 Q_SIGNALS:
  // Earlier messages are to be built: the conversation is rendered again.
  void earlierWanted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void loadEarlier();

  const AgentMessageActions* actions_;
  QWidget* messages_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  std::map<QString, AgentMessageWidget*> views_;
  bool userScrolledAway_ = false;
  // Views are built from this message on; scrolling to the top builds earlier ones.
  int firstBuilt_ = 0;
  QString builtConversationId_;
  bool loadingEarlier_ = false;
  // The message the user read when earlier ones came in above it, and where it stood.
  QPointer<QWidget> anchor_;
  int anchorOffset_ = 0;
};

}  // namespace vadavuv::assistant
