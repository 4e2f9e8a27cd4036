/*
 * Carries a rendered widget from the tool that publishes it to a message of the right chat. The
 * stream hands each widget to its listeners together with the current origin, which an OriginScope
 * sets for a stretch of code and then puts back. Each manager subscribes with its own origin,
 * drops widgets from other origins and writes the rest into its conversation through the notifier.
 */
#include "features/assistant/engine/agent_widget_manager.h"

#include "features/assistant/state/agent_chat_state.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::assistant {

// Ids start at 1 and are not handed out twice, so AgentWidgetManager can use 0 for "not
// subscribed".
int AgentWidgetRenderStream::subscribe(Listener listener) {
  const int id = nextId_++;
  listeners_[id] = std::move(listener);
  return id;
}

void AgentWidgetRenderStream::unsubscribe(int id) { listeners_.erase(id); }

void AgentWidgetRenderStream::publish(const Json& widgetSpec) {
  // A listener may unsubscribe (its chat closes) while the widget is handed round.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    // The loop walks the copy, so the live map is asked again: if listener 1 unsubscribes listener
    // 2, 2 is skipped. A listener added meanwhile first hears the next widget.
    if (!listeners_.count(id)) continue;
    try {
      listener(origin_, widgetSpec);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error in widget stream listener"), QString::fromUtf8(e.what()));
    }
  }
}

std::function<void()> AgentWidgetRenderStream::bindToCurrentOrigin(std::function<void()> work) {
  return [this, origin = origin_, work = std::move(work)] {
    OriginScope scope(*this, origin);
    if (work) work();
  };
}

AgentWidgetRenderStream::OriginScope::OriginScope(AgentWidgetRenderStream& stream, const void* origin)
    : stream_(stream), previous_(stream.origin_) {
  stream_.origin_ = origin;
}

// Restoring the previous origin, not null, lets scopes nest: after B opened inside A ends,
// publishing comes from A again. Scopes must therefore end in reverse order.
AgentWidgetRenderStream::OriginScope::~OriginScope() { stream_.origin_ = previous_; }

AgentWidgetManager::AgentWidgetManager(AgentChatStateNotifier* notifier, const void* origin,
                                       std::shared_ptr<AgentWidgetRenderStream> stream)
    : notifier_(notifier), origin_(origin), stream_(std::move(stream)) {
  if (!stream_) return;
  subscription_ = stream_->subscribe([this](const void* from, const Json& spec) {
    // A null origin means the widget was published outside any scope, so every manager accepts it.
    if (from && from != origin_) return;
    addWidgetToCurrentMessage(spec);
  });
}

AgentWidgetManager::~AgentWidgetManager() { dispose(); }

void AgentWidgetManager::dispose() {
  if (subscription_ && stream_) stream_->unsubscribe(subscription_);
  subscription_ = 0;
}

void AgentWidgetManager::addWidgetToCurrentMessage(const Json& widgetSpec) {
  const auto* conversation = notifier_->current();
  if (!conversation) {
    getLogger().warning(QStringLiteral("No current conversation found, cannot add widget"));
    return;
  }
  const AgentMessage* target = nullptr;
  if (const auto& processing = notifier_->state().currentProcessingMessageId) target = conversation->message(*processing);
  if (!target) {
    for (auto it = conversation->messages.rbegin(); it != conversation->messages.rend(); ++it) {
      if (it->type == AgentMessageType::assistant) {
        target = &*it;
        break;
      }
    }
  }
  AgentMessage message;
  if (target) {
    // The conversation is read-only here, so a copy is changed and goes back through updateMessage
    // under the same id.
    message = *target;
  } else {
    getLogger().debug(QStringLiteral("No assistant message to carry the widget; adding one"));
    message = AgentMessage::assistant();
    message.status = AgentMessageStatus::completed;
    message.isStreaming = false;
    notifier_->addMessage(message);
  }
  message.renderedWidgets.push_back(
      AgentRenderedWidget{generateAgentId(QStringLiteral("widget")), widgetSpec.is_object() ? widgetSpec : Json::object(), DateTime::now()});
  notifier_->updateMessage(message.id, message);
}

}  // namespace vadavuv::assistant
