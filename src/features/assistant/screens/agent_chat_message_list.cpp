/*
 * Shows a conversation as a scrolling column of message views and decides where the scroll
 * position stands after each layout change. render() matches the views to the messages from
 * firstBuilt_ on, and the scroll bar's range then changes, which either pins the view being read
 * or jumps to the end. Scrolling to the top goes through loadEarlier(), which lowers firstBuilt_
 * and emits earlierWanted(), so whoever listens must call render() again for the same
 * conversation. The anchor and userScrolledAway_ are shared by the scroll bar handlers, the event
 * filter and loadEarlier().
 */
#include "features/assistant/screens/agent_chat_message_list.h"

#include "features/assistant/screens/agent_message_widget.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <set>

namespace vadavuv::assistant {

AgentChatMessageList::AgentChatMessageList(const AgentMessageActions* actions, QWidget* parent)
    : QScrollArea(parent), actions_(actions) {
  setObjectName(QStringLiteral("agentChatMessages"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  messages_ = new QWidget(this);
  messages_->setAutoFillBackground(false);
  column_ = new QVBoxLayout(messages_);
  column_->setContentsMargins(8, 8, 8, 8);
  column_->setSpacing(24);
  setWidget(messages_);
  viewport()->setAutoFillBackground(false);
  viewport()->installEventFilter(this);

  QScrollBar* bar = verticalScrollBar();
  // The maximum grows only once new content is laid out, so the position is set here and not in
  // render(). An anchor takes precedence over following the end.
  connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
    QScrollBar* b = verticalScrollBar();
    if (anchor_) {
      // Earlier messages went in above: what the user reads stays in place.
      b->setValue(anchor_->y() - anchorOffset_);
    } else if (!userScrolledAway_) {
      b->setValue(max);
    }
  });
  connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
    // Within 50 px of the end counts as being there: with a maximum of 1000, a value of 950
    // resumes following.
    if (value >= verticalScrollBar()->maximum() - 50) userScrolledAway_ = false;
    if (value == 0 && userScrolledAway_) loadEarlier();
  });
  connect(bar, &QScrollBar::actionTriggered, this, [this](int action) {
    anchor_.clear();
    if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub ||
        action == QAbstractSlider::SliderToMinimum || action == QAbstractSlider::SliderMove) {
      // While actionTriggered is emitted, sliderPosition() already holds the new place and value()
      // still the old one.
      QScrollBar* b = verticalScrollBar();
      if (b->sliderPosition() < b->maximum() - 50) userScrolledAway_ = true;
    }
  });
}

void AgentChatMessageList::centreColumn() {
  // A 1000 px viewport gives sides of 150 and a 700 px column; at 600 px the sides stay at 8.
  const int side = std::max(8, (viewport()->width() - 700) / 2);
  column_->setContentsMargins(side, 8, side, 8);
}

std::vector<AgentMessageWidget*> AgentChatMessageList::views() const {
  std::vector<AgentMessageWidget*> out;
  for (int i = 0; i < column_->count(); ++i) {
    // Order comes from the layout, since views_ is sorted by id. The trailing stretch has no
    // widget and is skipped.
    if (auto* view = qobject_cast<AgentMessageWidget*>(column_->itemAt(i)->widget())) out.push_back(view);
  }
  return out;
}

// Views are reused by message id, and those whose id is no longer present are dropped; a null
// conversation therefore clears the column.
void AgentChatMessageList::render(const AgentConversation* conversation) {
  std::set<QString> present;
  std::vector<AgentMessageWidget*> ordered;
  if (conversation) {
    if (conversation->id != builtConversationId_) {
      builtConversationId_ = conversation->id;
      // 45 messages start at index 15, so the last 30 are built. For the same conversation the
      // index is kept, which preserves what loadEarlier() lowered.
      firstBuilt_ = std::max(0, int(conversation->messages.size()) - kInitialMessageViews);
    }
    // The conversation may have become shorter than the index kept from the last render.
    firstBuilt_ = std::min(firstBuilt_, int(conversation->messages.size()));
    for (size_t i = size_t(firstBuilt_); i < conversation->messages.size(); ++i) {
      const auto& message = conversation->messages[i];
      present.insert(message.id);
      auto it = views_.find(message.id);
      if (it == views_.end()) {
        const QMargins m = column_->contentsMargins();
        auto* view = new AgentMessageWidget(message, actions_, messages_, viewport()->width() - m.left() - m.right());
        // A message first shown while it streams fades in, once.
        if (message.isStreaming || message.status == AgentMessageStatus::streaming) view->startEntranceFade();
        it = views_.emplace(message.id, view).first;
      } else {
        it->second->setMessage(message);
      }
      ordered.push_back(it->second);
    }
  }
  for (auto it = views_.begin(); it != views_.end();) {
    if (!present.count(it->first)) {
      column_->removeWidget(it->second);
      it->second->hide();
      // Deletion waits for the event loop, so a handler of this view that led to the render can
      // still return into it.
      it->second->deleteLater();
      it = views_.erase(it);
    } else {
      ++it;
    }
  }
  // Re-lay only when the order changed (a new message, a removed one).
  if (views() != ordered) {
    while (QLayoutItem* item = column_->takeAt(0)) delete item;
    // Deleting the layout items left the widgets alive, so the same views are added again in the
    // new order.
    for (auto* view : ordered) column_->addWidget(view);
    column_->addStretch(1);
  }
}

void AgentChatMessageList::loadEarlier() {
  if (firstBuilt_ == 0 || loadingEarlier_) return;
  loadingEarlier_ = true;
  QPointer<AgentChatMessageList> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    if (self->firstBuilt_ == 0) {
      self->loadingEarlier_ = false;
      return;
    }
    // The recorded offset is the view's distance from the viewport's top. With y 8 at value 0 it
    // is 8; a 200 px message plus 24 spacing above moves y to 232, and the value becomes 224.
    const auto shown = self->views();
    if (!shown.empty()) {
      if (self->anchor_) self->anchor_->removeEventFilter(self);
      self->anchor_ = shown.front();
      self->anchorOffset_ = shown.front()->y() - self->verticalScrollBar()->value();
      // It moves down as the earlier messages are laid out above it; the view follows it.
      shown.front()->installEventFilter(self);
    }
    // A few per turn of the event loop: a frame never waits for a whole page of messages.
    self->firstBuilt_ = std::max(0, self->firstBuilt_ - kEarlierMessagesPerSlice);
    // firstBuilt_ is already lowered for the render this causes, and loadingEarlier_ is still set,
    // so scrolling during it queues no second slice. A receiver may delete the list, hence the
    // check after it.
    Q_EMIT self->earlierWanted();
    if (!self) return;
    self->loadingEarlier_ = false;
    // Still near the top: the next few follow in the next turn.
    if (self->firstBuilt_ > 0 && self->verticalScrollBar()->value() < self->viewport()->height()) self->loadEarlier();
  });
}

bool AgentChatMessageList::eventFilter(QObject* watched, QEvent* event) {
  // Scrolling back to read stops the list from following the end.
  if (watched == viewport() && event->type() == QEvent::Wheel) {
    if (static_cast<QWheelEvent*>(event)->angleDelta().y() > 0) {
      userScrolledAway_ = true;
      // At the top the wheel changes no value, so valueChanged would not ask for earlier messages.
      if (verticalScrollBar()->value() == 0) loadEarlier();
    }
    // Any wheel turn releases the anchor; otherwise the next layout would pull the user back to
    // it.
    if (anchor_) anchor_->removeEventFilter(this);
    anchor_.clear();
  }
  if (anchor_ && watched == anchor_ && event->type() == QEvent::Move) {
    // setValue() clamps to the current maximum; if the range grows only after this move, the
    // rangeChanged handler sets the position again.
    verticalScrollBar()->setValue(anchor_->y() - anchorOffset_);
  }
  if (watched == viewport() && event->type() == QEvent::Resize) centreColumn();
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace vadavuv::assistant

#include "moc_agent_chat_message_list.cpp"
