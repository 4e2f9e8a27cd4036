#pragma once

// One chat of the engine as the app builds it, on a loopback fake of the backend and a clock
// the test moves, with its history in a temporary folder.
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/api/sse_event_pump.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "support/fake_assistant_backend.h"
#include "support/manual_http_timers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace vadavuv::assistant {

inline QString chatsOf(const QTemporaryDir& dir) { return dir.filePath("chats"); }

inline Json readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}

struct StreamingChat {
  test::FakeHttpServer server;
  test::FakeAssistantBackend fake{server};
  QTemporaryDir dir;
  std::shared_ptr<test::ManualHttpTimers> timers = std::make_shared<test::ManualHttpTimers>();
  std::shared_ptr<MCP> mcp = std::make_shared<MCP>();
  std::shared_ptr<ChatHistoryRepository> history;
  std::unique_ptr<AgentChatSessionStore> store;
  // Where the stream's long lines are read; none: the shared pool.
  WorkerRun runOnWorker;
  // The chats' info notices (title, message), in order.
  std::vector<std::pair<QString, QString>> notices;

  StreamingChat() {
    server.start();
    history = std::make_shared<ChatHistoryRepository>(chatsOf(dir));
    AssistantBackendOptions options;
    options.baseUrl = server.baseUrl();
    options.accessToken = [] { return std::optional<QString>(QString::fromLatin1(test::FakeHttpServer::kFakeAccessToken)); };
    options.timers = timers;
    options.runOnWorker = [this](std::function<void()> job) { (runOnWorker ? runOnWorker : workPoolRun())(std::move(job)); };
    AgentChatServices services;
    services.mcp = std::make_shared<MCPService>(mcp, std::make_shared<AssistantBackend>(std::move(options)));
    services.history = history;
    services.timers = timers;
    services.info = [this](const QString& title, const QString& message) { notices.emplace_back(title, message); };
    store = std::make_unique<AgentChatSessionStore>(std::move(services));
  }
  QString chats() const { return chatsOf(dir); }
  // The stored file of a conversation once every queued save has run.
  Json stored(const QString& id) {
    history->waitForIdle();
    return readFile(QDir(chats()).filePath(id + ".json"));
  }
  std::shared_ptr<AgentChatSession> chat(const QString& key = "chat") {
    auto s = store->session(key);
    if (!s->conversation()) s->startNewConversation(std::nullopt);
    return s;
  }
};

}  // namespace vadavuv::assistant
