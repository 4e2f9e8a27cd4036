#pragma once

namespace vadavuv {
class ServiceRegistry;
}

namespace vadavuv::app {

// The assistant engine on the configured backend: the tool registry (the dashboard widget tool
// and the user's sport types), the backend client, the conversation history in "chats" of the
// documents folder, and the chats themselves. Keys already registered keep their first object.
void registerAssistantServices(ServiceRegistry& registry);

}  // namespace vadavuv::app
