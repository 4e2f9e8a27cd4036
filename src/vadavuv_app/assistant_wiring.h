#pragma once

#include <memory>

namespace vadavuv::http {
class BackendClient;
}
namespace vadavuv::assistant {
struct AssistantBackendOptions;
}

namespace vadavuv::app {

struct AppServices;

// The assistant engine on the configured backend: the tool registry (the dashboard widget tool
// and the user's sport types), the backend client, the conversation history in "chats" of the
// documents folder, and the chats themselves, as the root's `assistant`; made once.
void registerAssistantServices(AppServices& root);

// The assistant's backend address and the signed-in session of `client` (none: signed out).
assistant::AssistantBackendOptions assistantBackendOptions(const std::shared_ptr<http::BackendClient>& client);

}  // namespace vadavuv::app
