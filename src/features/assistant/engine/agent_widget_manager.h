#pragma once

#include "utils/json.h"

#include <functional>
#include <map>
#include <memory>

namespace vadavuv::assistant {

class AgentChatStateNotifier;

// The widgets the show-widget tool renders; the tool registry holds the one stream of its tools.
// A widget goes to the chat whose turn ran the tool (the turn marks itself the origin while its
// tool runs), never to the other open chats; one published outside any turn goes to every open
// chat.
class AgentWidgetRenderStream {
 public:
  using Listener = std::function<void(const void* origin, const Json& widgetSpec)>;

  int subscribe(Listener listener);
  void unsubscribe(int id);
  // The widget specification map (the tool's own view of it).
  void publish(const Json& widgetSpec);
  const void* currentOrigin() const { return origin_; }
  // `work` run later (a tool that answers asynchronously, while this stream lives) still
  // publishes from the origin of the moment it was bound.
  std::function<void()> bindToCurrentOrigin(std::function<void()> work);

  // While alive, what is published on `stream` comes from `origin`.
  class OriginScope {
   public:
    OriginScope(AgentWidgetRenderStream& stream, const void* origin);
    ~OriginScope();
    OriginScope(const OriginScope&) = delete;
    OriginScope& operator=(const OriginScope&) = delete;

   private:
    AgentWidgetRenderStream& stream_;
    const void* previous_;
  };

 private:
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
  const void* origin_ = nullptr;
};

// Puts the widgets of one chat's turns on the message being processed (else the last assistant
// message, else a new completed assistant message). It keeps the stream it listens to, so the
// stream outlives it whatever ends first; without a stream it shows nothing.
class AgentWidgetManager {
 public:
  AgentWidgetManager(AgentChatStateNotifier* notifier, const void* origin, std::shared_ptr<AgentWidgetRenderStream> stream);
  ~AgentWidgetManager();
  AgentWidgetManager(const AgentWidgetManager&) = delete;
  AgentWidgetManager& operator=(const AgentWidgetManager&) = delete;

  void addWidgetToCurrentMessage(const Json& widgetSpec);
  void dispose();

 private:
  AgentChatStateNotifier* notifier_;
  const void* origin_;
  std::shared_ptr<AgentWidgetRenderStream> stream_;
  int subscription_ = 0;
};

}  // namespace vadavuv::assistant
