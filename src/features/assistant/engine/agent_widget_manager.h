#pragma once

#include "utils/json.h"

#include <functional>
#include <map>

namespace vadavuv::assistant {

class AgentChatStateNotifier;

// The widgets the show-widget tool renders, process-wide. A widget goes to the chat whose turn
// ran the tool (the turn marks itself the origin while its tool runs), never to the other open
// chats; one published outside any turn goes to every open chat.
class AgentWidgetRenderStream {
 public:
  using Listener = std::function<void(const void* origin, const Json& widgetSpec)>;

  static AgentWidgetRenderStream& instance();

  int subscribe(Listener listener);
  void unsubscribe(int id);
  // The widget specification map (the tool's own view of it).
  void publish(const Json& widgetSpec);
  const void* currentOrigin() const { return origin_; }
  // `work` run later (a tool that answers asynchronously) still publishes from the origin of
  // the moment it was bound.
  std::function<void()> bindToCurrentOrigin(std::function<void()> work) const;

  // While alive, what is published comes from `origin`.
  class OriginScope {
   public:
    explicit OriginScope(const void* origin);
    ~OriginScope();
    OriginScope(const OriginScope&) = delete;
    OriginScope& operator=(const OriginScope&) = delete;

   private:
    const void* previous_;
  };

 private:
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
  const void* origin_ = nullptr;
};

// Puts the widgets of one chat's turns on the message being processed (else the last assistant
// message, else a new completed assistant message).
class AgentWidgetManager {
 public:
  AgentWidgetManager(AgentChatStateNotifier* notifier, const void* origin);
  ~AgentWidgetManager();
  AgentWidgetManager(const AgentWidgetManager&) = delete;
  AgentWidgetManager& operator=(const AgentWidgetManager&) = delete;

  void addWidgetToCurrentMessage(const Json& widgetSpec);
  void dispose();

 private:
  AgentChatStateNotifier* notifier_;
  const void* origin_;
  int subscription_ = 0;
};

}  // namespace vadavuv::assistant
