// The assistant engine on a loopback fake of the maker's backend: a long conversation saved,
// loaded (interrupted turns marked) and turned into a hydration transcript; the history index
// of 1,000 conversations rebuilt; 5,000 streamed deltas read and applied, with the longest
// stall of the event loop; the time from send to the first delta. Prints the figures.
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/model/stored_values.h"
#include "features/assistant/state/agent_chat_state.h"
#include "http/http_timers.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_http_server.h"
#include "utils/json_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vadavuv;
using namespace vadavuv::assistant;

AgentConversation longConversation() {
  AgentConversation c = AgentConversation::create(std::nullopt);
  const std::string big(50 * 1024, 'x');
  for (int i = 0; i < 100; ++i) {
    c = c.addMessage(AgentMessage::user(QStringLiteral("Question %1 about my training load this week").arg(i)));
    AgentMessage answer = AgentMessage::assistant();
    answer.content = QStringLiteral("Here is what I found for question %1. ").repeated(4).arg(i);
    answer.status = i == 99 ? AgentMessageStatus::streaming : AgentMessageStatus::completed;
    answer.isStreaming = i == 99;
    if (i % 5 == 0) {  // 20 of the answers, each with two tool results of 50 KB
      for (int k = 0; k < 2; ++k) {
        AgentToolResult r;
        r.toolName = QStringLiteral("vadavuv_query");
        r.success = true;
        r.result = Json{{"rows", big}};
        r.timestamp = DateTime::now();
        r.arguments = Json{{"metric", "distance"}};
        r.toolCallId = QStringLiteral("call_%1_%2").arg(i).arg(k);
        answer.toolResults.push_back(r);
      }
    }
    c = c.addMessage(answer);
  }
  return c;
}

template <class F>
double millis(F&& work) {
  QElapsedTimer t;
  t.start();
  work();
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Sleeps in the event loop until `done`, as the window's thread does; a spinning wait would take
// a core from the worker it waits for.
void waitFor(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  auto history = std::make_shared<ChatHistoryRepository>(dir.filePath(QStringLiteral("chats")));

  // A conversation of 200 messages, 40 of them holding 50 KB tool results.
  const AgentConversation conversation = longConversation();
  bool saved = false;
  double askMs = 0;
  const double saveMs = millis([&] {
    // The window's share: the save is asked (a copy), the worker encodes and writes.
    askMs = millis([&] { history->saveConversation(conversation, [&](const QString&) { saved = true; }); });
    waitFor([&] { return saved; });
  });
  // Where the save's and the load's time goes (on this thread, for the breakdown only).
  // Medians of five, on this thread, for the breakdown only.
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  // The first save of a run creates the folder and the file and meets a cold heap; the user's
  // later saves (each change of a long conversation) do not: both are shown.
  std::vector<double> resaves;
  for (int i = 0; i < 5; ++i) {
    saved = false;
    resaves.push_back(millis([&] {
      history->saveConversation(conversation, [&](const QString&) { saved = true; });
      waitFor([&] { return saved; });
    }));
  }
  const double resaveMs = median(resaves);
  std::string fileText;
  std::vector<double> encodes, parses, decodes;
  for (int i = 0; i < 5; ++i) {
    encodes.push_back(millis([&] { fileText = encodeConversationFile(conversation).value(); }));
    double parseMs = 0;
    decodes.push_back(millis([&] {
      Json parsed;
      parseMs = millis([&] { parsed = scanJson(fileText).value(); });
      (void)AgentConversation::fromJson(parsed);
    }));
    parses.push_back(parseMs);
  }
  const double encodeMs = median(encodes);
  const double decodeMs = median(decodes);
  const double parseMs = median(parses);
  std::optional<AgentConversation> loaded;
  const double loadMs = millis([&] {
    bool answered = false;
    history->loadConversation(conversation.id, [&](std::optional<AgentConversation> c, const QString&) {
      loaded = c ? c->markInterruptedTurns().value_or(*c) : std::optional<AgentConversation>();
      answered = true;
    });
    waitFor([&] { return answered; });
  });
  if (!loaded || loaded->messages.size() != 200 || loaded->messages.back().status != AgentMessageStatus::cancelled) {
    std::fprintf(stderr, "the conversation did not come back marked\n");
    return 1;
  }
  std::vector<double> reloads;
  for (int i = 0; i < 5; ++i) {
    reloads.push_back(millis([&] {
      bool answered = false;
      history->loadConversation(conversation.id, [&](std::optional<AgentConversation> c, const QString&) {
        if (c) (void)c->markInterruptedTurns();
        answered = true;
      });
      waitFor([&] { return answered; });
    }));
  }
  const double reloadMs = median(reloads);
  Json transcript;
  const double transcriptMs = millis([&] { transcript = AssistantBackend::hydrationTranscript(*loaded); });
  std::size_t transcriptBytes = 0;
  // As the hydration request sends it.
  const double encodedMs = millis([&] { transcriptBytes = compactJsonText(transcript).size(); });

  // 1,000 conversations and an index that cannot be read.
  for (int i = 0; i < 1000; ++i) {
    AgentConversation c = AgentConversation::create(std::nullopt);
    c = c.addMessage(AgentMessage::user(QStringLiteral("Conversation %1").arg(i)));
    QFile f(dir.filePath(QStringLiteral("chats/%1.json").arg(c.id)));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(QByteArray::fromStdString(c.toJson().dump(2)));
  }
  {
    QFile index(dir.filePath(QStringLiteral("chats/_index.json")));
    if (!index.open(QIODevice::WriteOnly)) return 1;
    index.write("[{");
  }
  std::size_t listed = 0;
  const double rebuildMs = millis([&] {
    bool done = false;
    history->getAllMetadata([&](std::vector<ConversationMetadata> list) {
      listed = list.size();
      done = true;
    });
    waitFor([&] { return done; });
  });

  // Streamed turns against the fake.
  test::FakeHttpServer server;
  if (!server.start()) return 1;
  test::FakeAssistantBackend fake(server);
  auto mcp = std::make_shared<MCP>();
  AssistantBackendOptions options;
  options.baseUrl = server.baseUrl();
  // The fake refuses any other token, as the backend does.
  options.accessToken = [] { return std::optional<QString>(QString::fromLatin1(test::FakeHttpServer::kFakeAccessToken)); };
  options.timers = http::realHttpTimers();
  auto backend = std::make_shared<AssistantBackend>(std::move(options));
  AgentChatServices services;
  services.mcp = std::make_shared<MCPService>(mcp, backend);
  services.history = history;
  services.timers = http::realHttpTimers();
  AgentChatSessionStore store(services);
  auto chat = store.session(QStringLiteral("bench"));
  chat->startNewConversation(std::nullopt);
  {
    bool ended = false;
    chat->send(QStringLiteral("warm up"), {}, {}, [&](bool) { ended = true; });
    waitFor([&] { return ended; });
  }

  // Send to the first delta, the fake answering at once (the session already bound).
  std::vector<double> firstDelta;
  for (int round = 0; round < 20; ++round) {
    fake.queueTurn(test::FakeAssistantBackend::answer({QStringLiteral("first")}));
    bool ended = false;
    QElapsedTimer t;
    t.start();
    chat->send(QStringLiteral("quick %1").arg(round), {}, {}, [&](bool) { ended = true; });
    waitFor([&] { return chat->conversation()->messages.back().content == QLatin1String("first"); });
    firstDelta.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    waitFor([&] { return ended; });
  }
  std::sort(firstDelta.begin(), firstDelta.end());

  // 5,000 deltas of 8 characters.
  test::FakeAssistantBackend::Turn many;
  many.body = test::FakeAssistantBackend::data(test::FakeAssistantBackend::Json{{"type", "assistant_message_start"}});
  for (int i = 0; i < 5000; ++i) many.body += test::FakeAssistantBackend::delta(QStringLiteral("%1").arg(i % 10000000, 8, 10, QLatin1Char('0')));
  many.body += test::FakeAssistantBackend::done();
  fake.queueTurn(many);
  QElapsedTimer beat;
  qint64 lastBeat = 0;
  qint64 longestStall = 0;
  QTimer heartbeat;
  heartbeat.setInterval(0);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = beat.nsecsElapsed();
    longestStall = std::max(longestStall, now - lastBeat);
    lastBeat = now;
  });
  bool streamed = false;
  const double streamMs = millis([&] {
    beat.start();
    heartbeat.start();
    chat->send(QStringLiteral("stream a lot"), {}, {}, [&](bool) { streamed = true; });
    waitFor([&] { return streamed; });
    heartbeat.stop();
  });
  const qsizetype streamedChars = chat->conversation()->messages.back().content.size();
  store.clear(QStringLiteral("bench"));
  history->waitForIdle();

  const auto line = [](const char* what, double value, double target) {
    std::printf("  %-28s %9.2f ms (target %g)%s\n", what, value, target, value > target ? "  OVER" : "");
  };
  std::printf("assistant engine (200 messages, 40 with 50 KB tool results)\n");
  line("saved (first of the run):", saveMs, 30);
  line("saved again, median of 5:", resaveMs, 30);
  line("save on the window's thread:", askMs, 5);
  std::printf("  %-28s %9.2f ms (%zu bytes)\n", "  of it encoding:", encodeMs, fileText.size());
  line("loaded and marked (first):", loadMs, 40);
  line("loaded again, median of 5:", reloadMs, 40);
  std::printf("  %-28s %9.2f ms (parsing %.2f ms)\n", "  of it decoding:", decodeMs, parseMs);
  line("transcript built:", transcriptMs, 20);
  std::printf("  %-28s %9.2f ms (%zu bytes)\n", "transcript encoded:", encodedMs, transcriptBytes);
  const std::string rebuilt = "index of " + std::to_string(listed) + " rebuilt:";
  line(rebuilt.c_str(), rebuildMs, 1000);
  const std::string applied = "5,000 deltas (" + std::to_string(streamedChars) + " chars):";
  line(applied.c_str(), streamMs, 150);
  line("longest UI stall:", static_cast<double>(longestStall) / 1e6, 16);
  line("send to first delta, median:", firstDelta[firstDelta.size() / 2], 20);
  line("send to first delta, worst:", firstDelta.back(), 20);
  return 0;
}
