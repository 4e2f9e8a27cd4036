/*
 * Drives whole assistant turns, from a user's text to the stored conversation, against a fake HTTP
 * server on loopback and timers that move when a test says so. Engine wires the tools, the backend
 * client, the history folder and the session store together; a test queues the fake's answers,
 * sends through a session, pumps the event loop until a condition holds, then checks the message,
 * the requests the fake received and the files on disk. Answers have to be queued before the send
 * that should meet them, and time-outs, retries and autosaves come due when the test advances the
 * shared manual timers. Some tests leave Engine's sessions aside and use the notifier, backend,
 * progress tracker, change tracker or date grouping directly.
 */
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/engine/agent_progress_tracker.h"
#include "features/assistant/engine/agent_widget_manager.h"
#include "features/assistant/history/chat_history_provider.h"
#include "features/assistant/state/message_change_tracker.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/engine/mcp_service.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/state/agent_chat_state.h"
#include "support/event_driving.h"
#include "support/fake_assistant_backend.h"
#include "support/local_time.h"
#include "support/manual_http_timers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using test::FakeAssistantBackend;
using test::pumpUntil;

// The engine as the app builds it, on a loopback fake and a clock the test moves.
struct Engine {
  test::FakeHttpServer server;
  // Built from server, so it has to be declared after it. Turns queued here are served in order;
  // once the queue is empty the fake answers "You said: " followed by the user's words, which many
  // tests below rely on.
  FakeAssistantBackend fake{server};
  QTemporaryDir dir;
  // Handed to both the backend and the chat services, so one advance moves receive time-outs,
  // retry waits and autosaves together.
  std::shared_ptr<test::ManualHttpTimers> timers = std::make_shared<test::ManualHttpTimers>();
  std::shared_ptr<MCP> mcp = std::make_shared<MCP>();
  std::shared_ptr<ChatHistoryRepository> history;
  std::unique_ptr<AgentChatSessionStore> store;
  // Arguments of each run of the dashboard write tool, in run order. The other tools do not record
  // here, so an empty list means that no write has run yet.
  std::vector<Json> toolCalls;
  // Title and message of each notice the backend raised, oldest first.
  std::vector<std::pair<QString, QString>> notices;
  // Empty unless a test sets it. The backend gets it through a callback, so a change made between
  // two turns applies to the next one.
  QString customUrl;
  // Lookups of the settings that throw before a stream request is sent.
  int settingsFailures = 0;
  QUrl baseUrl;
  bool autoApprove = false;

  // The callbacks below capture this and read its fields when they are called, so a test can
  // change settingsFailures, customUrl or autoApprove after construction. It also means an Engine
  // has to stay where it was built and cannot be copied or moved.
  explicit Engine(bool serverUp = true) {
    if (serverUp) server.start();
    // With no server started, requests go to a loopback port where the test runs no listener,
    // which stands for a backend that is gone.
    baseUrl = serverUp ? server.baseUrl() : QUrl("http://127.0.0.1:9");
    history = std::make_shared<ChatHistoryRepository>(dir.filePath("chats"));
    // The read tool. Its answer shows up twice in the tests: as the sport types in the text sent
    // with each question, and as a tool result when the assistant asks for it.
    mcp->registerTool(kUsersSportTypesToolName, [](const Json&) { return Json{{"polar", {"cycling", "running"}}}; });
    mcp->registerTool("create_or_update_dashboard_widget", [this](const Json& args) {
      toolCalls.push_back(args);
      return Json{{"success", true}, {"widget_id", "w1"}};
    });
    // Captures the widget stream and not mcp: a tool kept by the registry that held a shared
    // pointer to that registry would keep it alive for good.
    mcp->registerTool("show_widget", [stream = mcp->widgetStream()](const Json& args) {
      stream->publish(args);
      return Json{{"success", true}};
    });
    AssistantBackendOptions options;
    options.baseUrl = baseUrl;
    // Counts down one failure per lookup. With settingsFailures at 2, the first two lookups throw
    // and the third returns customUrl.
    options.customAssistantUrl = [this] {
      if (settingsFailures > 0) {
        --settingsFailures;
        throw std::runtime_error("the settings could not be read");
      }
      return customUrl;
    };
    options.accessToken = [] { return std::optional<QString>(test::FakeHttpServer::kFakeAccessToken); };
    options.timers = timers;
    options.notice = [this](const QString& t, const QString& m) { notices.push_back({t, m}); };
    auto backend = std::make_shared<AssistantBackend>(std::move(options));
    AgentChatServices services;
    services.mcp = std::make_shared<MCPService>(mcp, backend, [] { return QStringList{"polar"}; });
    services.history = history;
    services.timers = timers;
    // Asked through a callback, so a test can switch approval on for a chat that already exists.
    services.autoApprove = [this] { return autoApprove; };
    store = std::make_unique<AgentChatSessionStore>(std::move(services));
  }

  // Gives a session that has a conversation, which last() needs. Starting the conversation also
  // asks the backend for a session, so anything that should affect that request has to be set
  // before this call.
  std::shared_ptr<AgentChatSession> chat(const QString& key = "chat") {
    auto s = store->session(key);
    if (!s->conversation()) s->startNewConversation(std::nullopt);
    return s;
  }
  // Needs a conversation with at least one message. The reference points into the message list, so
  // call it again after events have run instead of keeping it across a change.
  static const AgentMessage& last(const std::shared_ptr<AgentChatSession>& chat) { return chat->conversation()->messages.back(); }
  static bool idle(const std::shared_ptr<AgentChatSession>& chat) { return !chat->isBusy(); }
  // Sends and waits for the turn's end.
  bool turn(const std::shared_ptr<AgentChatSession>& chat, const QString& text) {
    // The success flag given to the callback is dropped: a true result says that the turn ended,
    // not that it went well. Tests of failing turns depend on this and look at the message for the
    // outcome.
    bool ended = false;
    chat->send(text, {}, {}, [&](bool) { ended = true; });
    return pumpUntil([&] { return ended; });
  }
  // Lets queued history work finish before reading. A file that cannot be opened gives a null
  // value and a torn one a discarded value, since parsing is told not to throw; is_object() is
  // false for both, and that is what callers check first.
  Json storedFile(const QString& id) {
    history->waitForIdle();
    QFile f(dir.filePath("chats/" + id + ".json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Json::parse(f.readAll().toStdString(), nullptr, false);
  }
};

// The stream is held open after its first piece, so the test can look at the half-written answer
// before it sends the rest.
TEST(AssistantTurn, TheAnswerStreamsIntoTheMessageAndTheConversationIsKeptWithItsIndex) {
  Engine e;
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::delta("Hel");
  turn.stayOpen = true;
  e.fake.queueTurn(turn);
  auto chat = e.chat();
  ASSERT_TRUE(chat->send("  How far did I run?  ", {}));
  // The first piece shows while the stream is still open.
  ASSERT_TRUE(pumpUntil([&] { return chat->conversation()->messages.size() == 2 && Engine::last(chat).content == "Hel"; }));
  EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::streaming);
  EXPECT_TRUE(chat->notifier().state().isLoading);
  // The stream has to be open on the server's side before more can be written to it.
  ASSERT_TRUE(pumpUntil([&] { return e.server.openCount() == 1; }));
  // The piece after the end marker shows that reading stops there: "Hel" and "lo" make "Hello",
  // and "ignored" is not added.
  e.server.sendMore(FakeAssistantBackend::delta("lo") + FakeAssistantBackend::done() + FakeAssistantBackend::delta("ignored"));
  ASSERT_TRUE(pumpUntil([&] { return Engine::idle(chat); }));
  const AgentMessage& answer = Engine::last(chat);
  EXPECT_EQ(answer.content, "Hello");
  EXPECT_EQ(answer.status, AgentMessageStatus::completed);
  EXPECT_FALSE(chat->notifier().state().isLoading);
  // The title comes from the first question, with the spaces around it removed; the same trimming
  // shows in the text sent to the backend.
  EXPECT_EQ(chat->conversation()->title, "How far did I run?");

  // What went to the backend: one fresh session, the words with the user's data, the protocol.
  EXPECT_EQ(e.fake.sessionStarts(), 1);
  ASSERT_EQ(e.fake.streamRequests().size(), 1u);
  // Only the typed words sit inside the query tags. The integration name comes from the list given
  // to MCPService, the sport types from the read tool that Engine registers.
  const Json request = e.fake.streamRequests()[0];
  EXPECT_EQ(request["session_id"], "session-1");
  EXPECT_EQ(request["user_input"],
            "<user_query>How far did I run?</user_query> integrations: polar sport_types: {polar: [cycling, running]}");
  EXPECT_EQ(request["stream_protocol"], "assistant-v2");
  const auto streamed = e.server.requestsTo("/api/agentic/chat/stream");
  EXPECT_EQ(streamed[0].headers.value("authorization"), QByteArray("Bearer ") + test::FakeHttpServer::kFakeAccessToken);
  EXPECT_EQ(streamed[0].headers.value("accept"), "text/event-stream");

  // Saved half a second after the last change, on the test's clock.
  const QString id = chat->conversation()->id;
  e.timers->advance(std::chrono::milliseconds(500));
  // Saving runs apart from the timer that starts it, so the file is read again until it is
  // complete. The order of the checks matters: the second message may be indexed only once the
  // size is known to be two.
  ASSERT_TRUE(pumpUntil([&] {
    const Json stored = e.storedFile(id);
    return stored.is_object() && stored["messages"].size() == 2 && stored["messages"][1]["content"] == "Hello";
  }));
  EXPECT_EQ(e.storedFile(id)["messages"][1]["content"], "Hello");
  EXPECT_EQ(e.storedFile(id)["messages"][1]["status"], "completed");
  QFile index(e.dir.filePath("chats/_index.json"));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  // Parsed with exceptions on, so a damaged index fails the test here. The preview is the text of
  // the last message, and the count takes in both the question and the answer.
  const Json entries = Json::parse(index.readAll().toStdString());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["id"], id.toStdString());
  EXPECT_EQ(entries[0]["preview"], "Hello");
  EXPECT_EQ(entries[0]["messageCount"], 2);
}

// Each case gets an Engine of its own, so queued turns and notices cannot leak from one to the
// next. In every case the end callback has to come, the message has to be failed with empty text,
// and the loading flag has to be off.
TEST(AssistantTurn, FailuresEndTheTurnWithTheirTextNeverAHang) {
  struct Case {
    const char* what;
    // Runs before the chat is opened. The "no session" case needs that order, because opening the
    // chat already asks for a session and the refusal must be in place by then.
    std::function<void(Engine&)> setUp;
    // The stream's error, kept apart from the (empty) text.
    QString error;
    // Title of the last notice expected. Empty means that notices are not checked for this case,
    // not that there must be none.
    QString notice;
  };
  // The first value in each queued turn is the HTTP status. "Not found" queues two, so a second
  // stream request, if one is made, meets the same answer and not the fake's default one.
  const std::vector<Case> cases = {
      {"rate limited", [](Engine& e) { e.fake.queueTurn({429, {}, false, false}); }, "Rate limited", "Too many requests"},
      {"not found", [](Engine& e) { e.fake.queueTurn({404, {}, false, false}); e.fake.queueTurn({404, {}, false, false}); },
       "Streaming service is not available. Please try again later or switch to HTTP mode.", "Streaming Error"},
      {"server error", [](Engine& e) { e.fake.queueTurn({503, {}, false, false}); }, "Connection failed. Please try again.", ""},
      // Dropped twice: the network layer sends a request again once when a kept connection closes.
      {"dropped", [](Engine& e) {
         e.fake.queueTurn({200, {}, false, true});
         e.fake.queueTurn({200, {}, false, true});
       }, "Connection failed. Please try again.", ""},
      {"no session", [](Engine& e) { e.fake.sessionStartStatus = 500; },
       "An error occurred during streaming. Please try again.", ""},
  };
  for (const auto& c : cases) {
    Engine e;
    c.setUp(e);
    auto chat = e.chat();
    ASSERT_TRUE(e.turn(chat, "hi")) << c.what;
    EXPECT_EQ(Engine::last(chat).streamError.value_or(""), c.error) << c.what;
    EXPECT_EQ(Engine::last(chat).content, "") << c.what;
    EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::failed) << c.what;
    EXPECT_FALSE(chat->notifier().state().isLoading) << c.what;
    if (!c.notice.isEmpty()) {
      ASSERT_FALSE(e.notices.empty()) << c.what;
      EXPECT_EQ(e.notices.back().first, c.notice) << c.what;
    }
  }
  // The backend gone altogether.
  Engine stopped(false);
  auto chat = stopped.chat();
  // No session can be had without a server, so the text is the same as in the "no session" case
  // above.
  ASSERT_TRUE(stopped.turn(chat, "anyone?"));
  EXPECT_EQ(Engine::last(chat).streamError.value_or(""), "An error occurred during streaming. Please try again.");
}

// The same silent stream is queued twice: the first ends by the clock, the second by the user.
// Both keep the words already shown, but a time-out is recorded in streamError while a
// cancellation is written into the text.
TEST(AssistantTurn, AStreamThatGoesQuietEndsOnTheReceiveTimerAndCancelStopsIt) {
  Engine e;
  FakeAssistantBackend::Turn quiet;
  quiet.body = FakeAssistantBackend::delta("Thinking about it");
  quiet.stayOpen = true;
  e.fake.queueTurn(quiet);
  e.fake.queueTurn(quiet);
  auto chat = e.chat();
  bool ended = false;
  chat->send("slow", {}, {}, [&](bool) { ended = true; });
  ASSERT_TRUE(pumpUntil([&] { return Engine::last(chat).content == "Thinking about it"; }));
  // Moves the manual clock without waiting. The words have to be there first, so that the silence
  // being timed is the one after them and not the time taken to connect.
  e.timers->advance(std::chrono::minutes(10));
  ASSERT_TRUE(pumpUntil([&] { return ended; }));
  // The words shown stay; the time-out stands beside them.
  EXPECT_EQ(Engine::last(chat).content, "Thinking about it");
  EXPECT_EQ(Engine::last(chat).streamError.value_or(""), "Connection timed out. Please check your internet connection and try again.");

  chat->send("again", {}, {});
  // Both queued turns send the same words, so the text alone says little about which stream is
  // being looked at; the open count shows that the new one is live.
  ASSERT_TRUE(pumpUntil([&] { return Engine::last(chat).content == "Thinking about it" && e.server.openCount() == 1; }));
  // Takes effect before it returns: the text, status and loading flag are checked with no events
  // pumped in between.
  chat->cancel();
  EXPECT_EQ(Engine::last(chat).content, "Thinking about it\n\n⚠️ Streaming request cancelled by user");
  EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::cancelled);
  EXPECT_FALSE(chat->notifier().state().isLoading);
  // Late data for a cancelled turn must not reach the message, so the text is compared again once
  // pending events have run.
  e.server.sendMore(FakeAssistantBackend::delta(" more") + FakeAssistantBackend::done());
  test::processPendingEvents();
  EXPECT_EQ(Engine::last(chat).content, "Thinking about it\n\n⚠️ Streaming request cancelled by user");
}

// One stream asks for a read and a write. The read is answered by itself, the write holds the turn
// until a decision, and each result must carry the session of the chat whose turn asked for it.
TEST(AssistantTurn, ToolsRunLocallyWritesAfterApprovalAndResultsGoToTheSessionThatAsked) {
  Engine e;
  FakeAssistantBackend::Turn t;
  t.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
           FakeAssistantBackend::delta("Let me look. ") +
           FakeAssistantBackend::toolInstruction("get_users_sport_types", Json::object(), "c1") +
           FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", {{"title", "Run"}}}}, "c2") +
           FakeAssistantBackend::delta("Added.") + FakeAssistantBackend::done();
  // Queued once for each of the two chats below; both meet the same call ids, so the session id is
  // what tells their results apart.
  e.fake.queueTurn(t);
  e.fake.queueTurn(t);
  auto chat = e.chat();
  chat->send("add a widget", {}, {});
  // The read ran at once; the write waits for the user.
  ASSERT_TRUE(pumpUntil([&] { return !Engine::last(chat).pendingToolCalls.empty(); }));
  EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::pendingApproval);
  // An empty list here proves that the write has not run, although its call has already arrived.
  EXPECT_TRUE(e.toolCalls.empty());
  ASSERT_TRUE(pumpUntil([&] { return e.fake.toolResults().size() == 1; }));
  EXPECT_EQ(e.fake.toolResults()[0].sessionId, "session-1");
  EXPECT_EQ(e.fake.toolResults()[0].body["tool_call_id"], "c1");
  EXPECT_EQ(e.fake.toolResults()[0].body["status"], "success");
  // The outer result is a field of the posted body, the inner one belongs to the tool's own
  // answer. Index 1 is the second of "cycling" and "running".
  EXPECT_EQ(e.fake.toolResults()[0].body["result"]["result"]["polar"][1], "running");
  // On success the key is left out altogether, not sent as null or as an empty text.
  EXPECT_FALSE(e.fake.toolResults()[0].body.contains("error_message"));
  chat->approveToolCall("c2");
  ASSERT_TRUE(pumpUntil([&] { return Engine::idle(chat); }));
  ASSERT_EQ(e.toolCalls.size(), 1u);
  EXPECT_EQ(e.toolCalls[0]["vadavuv_widget"]["title"], "Run");
  EXPECT_EQ(Engine::last(chat).toolResults.size(), 2u);
  // The words sent before the calls, "Let me look. ", are no longer part of content once the turn
  // has ended; it holds the text that followed them.
  EXPECT_EQ(Engine::last(chat).content, "Added.");

  // A second chat has its own session; a rejection goes there with the user's words.
  auto other = e.chat("other");
  other->send("add one more", {}, {});
  ASSERT_TRUE(pumpUntil([&] { return !Engine::last(other).pendingToolCalls.empty(); }));
  other->rejectToolCall("c2", QString("not now"));
  ASSERT_TRUE(pumpUntil([&] { return Engine::idle(other); }));
  // Still the one run from the first chat: a rejected write does not reach the tool.
  EXPECT_EQ(e.toolCalls.size(), 1u);
  const auto posted = e.fake.toolResults();
  // Each chat posts two results, its read and its write, so 0 and 1 belong to the first chat and 2
  // and 3 to the second.
  ASSERT_EQ(posted.size(), 4u);
  EXPECT_EQ(posted[2].sessionId, "session-2");
  EXPECT_EQ(posted[3].sessionId, "session-2");
  EXPECT_EQ(posted[3].body["status"], "error");
  // The user's words are added after a fixed sentence. A rejection without words carries the first
  // sentence alone, as the reject-all case further down shows.
  EXPECT_EQ(posted[3].body["error_message"], "Tool call rejected by user. Additional instructions: not now");
  EXPECT_EQ(posted[3].body["result"]["rejected"], true);

  // With automatic approval on, nothing is asked.
  e.autoApprove = true;
  // Goes back to the first chat. Its write runs with no decision from the test and takes the count
  // from one to two.
  e.fake.queueTurn(t);
  ASSERT_TRUE(e.turn(chat, "again"));
  EXPECT_EQ(e.toolCalls.size(), 2u);
}

// Several writes of one answer wait together; each runs in stream order once decided, and what
// follows them in the stream is read only after the last.
TEST(AssistantTurn, WritesOfOneAnswerWaitTogetherAndRunInOrderOnceDecided) {
  Engine e;
  FakeAssistantBackend::Turn t;
  // The titles A, B and C tell the three runs apart in toolCalls, and the closing text shows when
  // reading of the stream goes on again.
  t.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
           FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", {{"title", "A"}}}}, "c1") +
           FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", {{"title", "B"}}}}, "c2") +
           FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", {{"title", "C"}}}}, "c3") +
           FakeAssistantBackend::delta("Added.") + FakeAssistantBackend::done();
  auto pendingIds = [](const std::shared_ptr<AgentChatSession>& chat) {
    QStringList ids;
    for (const auto& p : Engine::last(chat).pendingToolCalls) ids << p.id;
    return ids;
  };
  // Ids in the order the backend received them, which can differ from the order in which the user
  // decided.
  auto postedIds = [&e] {
    QStringList ids;
    for (const auto& r : e.fake.toolResults()) ids << QString::fromStdString(r.body["tool_call_id"].get<std::string>());
    return ids;
  };

  // Decided out of order: a call runs only after those before it were decided.
  e.fake.queueTurn(t);
  auto chat = e.chat();
  chat->send("add three widgets", {}, {});
  ASSERT_TRUE(pumpUntil([&] { return pendingIds(chat).size() == 3; })) << pendingIds(chat).join(",").toStdString();
  EXPECT_EQ(pendingIds(chat), QStringList({"c1", "c2", "c3"}));
  EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::pendingApproval);
  // Deciding the last call first takes it off the pending list at once but does not run it,
  // because c1 and c2 before it are still open.
  chat->approveToolCall("c3");
  test::processPendingEvents();
  EXPECT_TRUE(e.toolCalls.empty());
  EXPECT_EQ(pendingIds(chat), QStringList({"c1", "c2"}));
  // Frees c1 alone. c2 is still undecided and goes on holding back c3, which was approved earlier,
  // so one tool has run and the message still waits for approval.
  chat->approveToolCall("c1");
  ASSERT_TRUE(pumpUntil([&] { return Engine::last(chat).toolResults.size() == 1; }));
  EXPECT_EQ(e.toolCalls.size(), 1u);
  EXPECT_EQ(pendingIds(chat), QStringList({"c2"}));
  EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::pendingApproval);
  EXPECT_FALSE(Engine::last(chat).content.contains("Added."));
  // The last open decision releases everything behind it: c2 is posted as an error, c3 runs, and
  // the rest of the stream is read.
  chat->rejectToolCall("c2", QString("not this one"));
  ASSERT_TRUE(pumpUntil([&] { return Engine::idle(chat); }));
  EXPECT_EQ(postedIds(), QStringList({"c1", "c2", "c3"}));
  ASSERT_EQ(e.toolCalls.size(), 2u);
  EXPECT_EQ(e.toolCalls[0]["vadavuv_widget"]["title"], "A");
  EXPECT_EQ(e.toolCalls[1]["vadavuv_widget"]["title"], "C");
  EXPECT_EQ(e.fake.toolResults()[1].body["error_message"], "Tool call rejected by user. Additional instructions: not this one");
  // The rejected call leaves no entry in the message although a result for it was posted, so three
  // calls give two entries here.
  EXPECT_EQ(Engine::last(chat).toolResults.size(), 2u);
  EXPECT_EQ(Engine::last(chat).content, "Added.");
  EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::completed);
  EXPECT_TRUE(pendingIds(chat).isEmpty());

  // Approve all and reject all decide every waiting call of the message.
  struct Case {
    const char* name;
    bool approve;
    // Expected status of each posted result; position i belongs to call c(i+1).
    std::vector<QString> statuses;
  };
  for (const Case& c : {Case{"approve all", true, {"success", "success", "success"}}, Case{"reject all", false, {"error", "error", "error"}}}) {
    Engine f;
    f.fake.queueTurn(t);
    auto other = f.chat();
    other->send("add three widgets", {}, {});
    ASSERT_TRUE(pumpUntil([&] { return Engine::last(other).pendingToolCalls.size() == 3; })) << c.name;
    // Approve-all and reject-all take the id of the message that holds the waiting calls, not the
    // ids of the calls.
    const QString id = Engine::last(other).id;
    c.approve ? other->approveAllToolCalls(id) : other->rejectAllToolCalls(id);
    ASSERT_TRUE(pumpUntil([&] { return Engine::idle(other); })) << c.name;
    const auto posted = f.fake.toolResults();
    ASSERT_EQ(posted.size(), 3u) << c.name;
    // Results have to arrive in stream order, so the first post is checked against c1, the second
    // against c2 and the third against c3.
    for (size_t i = 0; i < posted.size(); ++i) {
      EXPECT_EQ(posted[i].body["tool_call_id"], "c" + std::to_string(i + 1)) << c.name;
      EXPECT_EQ(posted[i].body["status"], c.statuses[i].toStdString()) << c.name;
      if (!c.approve) {
        EXPECT_EQ(posted[i].body["error_message"], "Tool call rejected by user") << c.name;
      }
    }
    EXPECT_EQ(f.toolCalls.size(), c.approve ? 3u : 0u) << c.name;
    EXPECT_EQ(Engine::last(other).toolResults.size(), c.approve ? 3u : 0u) << c.name;
    EXPECT_TRUE(Engine::last(other).pendingToolCalls.empty()) << c.name;
    EXPECT_TRUE(f.fake.refusals().isEmpty()) << f.fake.refusals().join("; ").toStdString();
  }
}

// Status 410 stands for a session the backend no longer has. The client then sends the transcript
// to get a new session and repeats the question there, at most once for each turn.
TEST(AssistantTurn, ALostSessionIsRebuiltFromTheTranscriptAndTheTurnRepeatedOnce) {
  Engine e;
  auto chat = e.chat();
  ASSERT_TRUE(e.turn(chat, "first"));
  // The order matters: the 410 meets the first try of "second", and the answer meets its repeat.
  e.fake.queueTurn({410, {}, false, false});
  e.fake.queueTurn(FakeAssistantBackend::answer({"Back again"}));
  ASSERT_TRUE(e.turn(chat, "second"));
  EXPECT_EQ(Engine::last(chat).content, "Back again");
  ASSERT_EQ(e.fake.hydrations(), 1);
  const Json transcript = e.fake.hydrateRequests()[0]["transcript"];
  ASSERT_EQ(transcript.size(), 3u);  // first, its answer, second: the failed answer is gone
  EXPECT_EQ(transcript[2]["content"], "second");
  EXPECT_EQ(transcript[2]["role"], "user");
  // The repeat has to carry the id of the rebuilt session; the conversation remembers that id as
  // well.
  EXPECT_EQ(e.fake.streamRequests().back()["session_id"], "session-2");
  EXPECT_EQ(chat->conversation()->lastHydratedSessionId, "session-2");
  // Adds one for each user message. Two means that the repeat used the question already in the
  // list and did not add it a second time.
  int users = 0;
  for (const auto& m : chat->conversation()->messages) users += m.type == AgentMessageType::user;
  EXPECT_EQ(users, 2);

  // A fresh unbound session before a resend: the next turn rebuilds the conversation's own.
  std::optional<QString> started;
  // The callback gets an error text, and an empty one means success. The optional tells "no answer
  // yet" apart from that empty text.
  chat->startNewSession([&](const QString& error) { started = error; });
  ASSERT_TRUE(pumpUntil([&] { return started.has_value(); }));
  EXPECT_TRUE(started->isEmpty());
  // One start from opening the chat and one from the call above. The session rebuilt from the
  // transcript is counted under hydrations, not here.
  EXPECT_EQ(e.fake.sessionStarts(), 2);
  ASSERT_TRUE(e.turn(chat, "resent"));
  EXPECT_EQ(e.fake.hydrations(), 2);
  EXPECT_EQ(Engine::last(chat).content, "You said: resent");

  // Lost again on the repeat: no second repeat.
  e.fake.queueTurn({410, {}, false, false});
  // The first 410 leads to the third rebuild and the second meets the repeat. A second repeat
  // would take the fake's default answer and complete, so a failed status shows that none was
  // made.
  e.fake.queueTurn({410, {}, false, false});
  ASSERT_TRUE(e.turn(chat, "third"));
  EXPECT_EQ(e.fake.hydrations(), 3);
  EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::failed);
}

// A held-open stream keeps the first turn busy while a second text is sent. That text must neither
// start a request of its own nor get lost.
TEST(AssistantTurn, ASendDuringATurnWaitsForItsEnd) {
  Engine e;
  FakeAssistantBackend::Turn slow;
  slow.body = FakeAssistantBackend::delta("one");
  slow.stayOpen = true;
  e.fake.queueTurn(slow);
  auto chat = e.chat();
  chat->send("first", {}, {});
  ASSERT_TRUE(pumpUntil([&] { return e.server.openCount() == 1; }));
  chat->send("second", {}, {});
  test::processPendingEvents();
  EXPECT_EQ(e.fake.streamRequests().size(), 1u);
  e.server.sendMore(FakeAssistantBackend::done());
  // The request count shows that the waiting text was sent, the idle check that its answer has
  // ended; being idle alone could also describe a moment between the two turns.
  ASSERT_TRUE(pumpUntil([&] { return e.fake.streamRequests().size() == 2 && Engine::idle(chat); }));
  const auto& messages = chat->conversation()->messages;
  // The order is question, answer, question, answer: the waiting text comes after the finished
  // first answer and not into the middle of it.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[1].content, "one");
  EXPECT_EQ(messages[2].content, "second");
  EXPECT_EQ(messages[3].content, "You said: second");
}

// Two servers take part: the engine's own one as the backend and a second as the custom assistant,
// so the headers each receives can be looked at separately.
TEST(AssistantTurn, TheTokenGoesOnlyToTheBackendAndPlainHttpOnlyToThisMachine) {
  Engine e;
  test::FakeHttpServer other;
  ASSERT_TRUE(other.start());
  FakeAssistantBackend custom(other, FakeAssistantBackend::Peer::customModel);
  // The address already ends in "/api", yet the stream request arrives at
  // "/api/agentic/chat/stream" with that segment once.
  e.customUrl = other.baseUrl().toString() + "/api";
  auto chat = e.chat();
  ASSERT_TRUE(e.turn(chat, "hello"));
  EXPECT_EQ(Engine::last(chat).content, "You said: hello");
  ASSERT_EQ(other.requestsTo("/api/agentic/chat/stream").size(), 1u);
  EXPECT_FALSE(other.requestsTo("/api/agentic/chat/stream")[0].headers.contains("authorization"));
  // The session itself is always the backend's.
  EXPECT_EQ(e.fake.sessionStarts(), 1);

  // The setting is read anew for this turn. Plain http to a host that is not this machine ends it
  // as failed, and the second server still counts the one request from before.
  e.customUrl = "http://assistant.example";
  ASSERT_TRUE(e.turn(chat, "hello"));
  EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::failed);
  EXPECT_EQ(other.requestsTo("/api/agentic/chat/stream").size(), 1u);
}

// Goes through the edges of storage in one folder: a save forced by closing, files that do not
// parse, an id that is not a number, and a turn that was still running when it was saved.
TEST(ChatHistory, ClosingAChatSavesAtOnceAndDamagedFilesAreKept) {
  Engine e;
  QString id;
  {
    // The inner scope lets go of the test's own reference to the session, and the id is copied out
    // first because the file is looked up after that.
    auto chat = e.chat("closing");
    id = chat->conversation()->id;
    ASSERT_TRUE(e.turn(chat, "remember me"));
    e.store->clear("closing");  // before the autosave timer fires
  }
  // The clock has not been advanced, so the file can only come from the save made on closing.
  ASSERT_TRUE(e.storedFile(id).is_object());
  EXPECT_EQ(e.storedFile(id)["messages"].size(), 2u);

  // A damaged file stays on disk; the rebuilt index leaves it out.
  {
    // The name is a number, as a conversation's is, so the file is a candidate when the list is
    // rebuilt. The index is broken as well, to force that rebuild from the files.
    QFile bad(e.dir.filePath("chats/123.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ torn");
    QFile index(e.dir.filePath("chats/_index.json"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[{]");
  }
  // An optional, so that an empty list would still count as an answer and fail on its size instead
  // of looking like a time-out.
  std::optional<std::vector<ConversationMetadata>> listed;
  e.history->getAllMetadata([&](std::vector<ConversationMetadata> l) { listed = std::move(l); });
  ASSERT_TRUE(pumpUntil([&] { return listed.has_value(); }));
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0].id, id);
  EXPECT_TRUE(QFile::exists(e.dir.filePath("chats/123.json")));
  QStringList left = QDir(e.dir.filePath("chats")).entryList(QDir::Files);
  left.sort();
  QStringList expected{"123.json", "_index.json", id + ".json"};
  expected.sort();
  EXPECT_EQ(left, expected);  // no temporary file left behind

  // Ids that are not numbers never name a file.
  AgentConversation evil = AgentConversation::create(std::nullopt);
  evil.id = "../../escape";
  QString error;
  e.history->saveConversation(evil, [&](const QString& err) { error = err; });
  ASSERT_TRUE(pumpUntil([&] { return !error.isEmpty(); }));
  EXPECT_FALSE(QFile::exists(e.dir.filePath("escape.json")));

  // Loading marks a turn left running and saves the marked copy.
  AgentConversation running = AgentConversation::create(std::nullopt);
  // addMessage returns a new conversation and leaves the old one as it was, so the result has to
  // be assigned back. The assistant message is saved without ever being completed.
  running = running.addMessage(AgentMessage::user("q")).addMessage(AgentMessage::assistant());
  e.history->saveConversation(running);
  auto chat = e.chat("loader");
  std::optional<bool> loaded;
  chat->notifier().loadConversationFromHistory(running.id, [&](bool ok) { loaded = ok; });
  ASSERT_TRUE(pumpUntil([&] { return loaded.has_value(); }));
  EXPECT_TRUE(*loaded);
  // Index 1 is the unfinished answer. Reading it from disk, after the history's queued work is
  // done, shows that the marking was saved and not just made in memory.
  EXPECT_EQ(e.storedFile(running.id)["messages"][1]["status"], "cancelled");
}

// Makes the settings lookup throw a set number of times, so that the request fails before anything
// is sent, and then steps through the growing waits one by one.
TEST(AssistantTurn, ARequestThatCannotBeSentIsTriedAgainAfterOneTwoAndThreeSeconds) {
  using std::chrono::milliseconds;
  struct Case {
    int failures;
    QString content;
    QString error;
    std::size_t requests;
  };
  // With 2 failures the first try and the retry after 1 s throw, and the retry after 2 s gets
  // through, giving one request. With 4, the first try and all three retries throw, so nothing
  // reaches the server; the "3 attempts" in the text are the retries.
  const std::vector<Case> cases = {
      {2, "You said: hi", "", 1},
      {4, "", "Streaming failed after 3 attempts. Please try switching to HTTP mode", 0},
  };
  for (const auto& c : cases) {
    Engine e;
    auto chat = e.chat();
    // The session start made by opening the chat is let through before the failures are armed, so
    // they are left for what comes after it.
    ASSERT_TRUE(pumpUntil([&] { return e.fake.sessionStarts() == 1; }));
    e.settingsFailures = c.failures;
    bool ended = false;
    chat->send("hi", {}, {}, [&](bool) { ended = true; });
    // Each wait is the test's to end: 1 s, 2 s, 3 s, never more.
    for (int wait = 1; wait <= std::min(c.failures, 3); ++wait) {
      // Waits until a timer of exactly this length is pending before moving the clock; advancing
      // earlier would pass the time before the retry was scheduled.
      ASSERT_TRUE(pumpUntil([&] { return e.timers->pendingCount(milliseconds(wait * 1000)) == 1; })) << c.failures;
      EXPECT_FALSE(ended);
      e.timers->advance(milliseconds(wait * 1000));
    }
    ASSERT_TRUE(pumpUntil([&] { return ended; })) << c.failures;
    // Counts timers ever started, not those pending, so a fourth wait would be seen even if it had
    // already ended.
    EXPECT_EQ(e.timers->startedCount(milliseconds(4000)), 0);
    EXPECT_EQ(Engine::last(chat).content, c.content) << c.failures;
    EXPECT_EQ(Engine::last(chat).streamError.value_or(""), c.error) << c.failures;
    EXPECT_EQ(e.fake.streamRequests().size(), c.requests) << c.failures;
    // The next turn starts counting afresh.
    e.settingsFailures = 1;
    // The condition also does the sending, and it runs many times. The check for no pending wait
    // and no busy turn keeps it from sending again once the first "again" is under way. A wait of
    // 1 s, not a longer one, shows that the count began anew.
    ASSERT_TRUE(pumpUntil([&] {
      if (e.timers->pendingCount(milliseconds(1000)) == 0 && !chat->isBusy()) chat->send("again", {}, {});
      return e.timers->pendingCount(milliseconds(1000)) == 1;
    }));
    e.timers->advance(milliseconds(1000));
    ASSERT_TRUE(pumpUntil([&] { return Engine::idle(chat); }));
    EXPECT_EQ(Engine::last(chat).content, "You said: again");
  }
}

// A question from the assistant is answered with one of its options, which starts a turn of its
// own. How that turn ends decides the status the question is left with.
TEST(AssistantTurn, AnAnsweredQuestionGoesBackWithTheTurnAndIsMarkedByItsOutcome) {
  struct Case {
    const char* what;
    FakeAssistantBackend::Turn answer;
    ConfirmationRequestStatus status;
  };
  // The second case refuses the answering turn with 429, so the question has to end as failed and
  // not stay at submitting.
  const std::vector<Case> cases = {
      {"answered", FakeAssistantBackend::answer({"Scheduled."}), ConfirmationRequestStatus::answered},
      {"refused", {429, {}, false, false}, ConfirmationRequestStatus::failed},
  };
  for (const auto& c : cases) {
    Engine e;
    FakeAssistantBackend::Turn ask;
    ask.body = FakeAssistantBackend::data(Json{{"type", "confirmation_request"},
                                               {"confirmationId", "k1"},
                                               {"confirmationPrompt", "Schedule it for Monday?"},
                                               {"confirmationOptions", {{{"id", "yes"}, {"label", "Yes please"}},
                                                                        {{"id", "no"}, {"label", "No"}}}}}) +
               FakeAssistantBackend::done();
    e.fake.queueTurn(ask);
    e.fake.queueTurn(c.answer);
    auto chat = e.chat();
    ASSERT_TRUE(e.turn(chat, "plan my week"));
    // Keeps the id, because answering adds messages and the last one is then no longer the
    // question.
    const QString asking = Engine::last(chat).id;
    ASSERT_TRUE(Engine::last(chat).confirmation().has_value());
    EXPECT_EQ(Engine::last(chat).confirmation()->status, ConfirmationRequestStatus::pending);
    // A refused option leaves the question open: the valid answer below is still accepted, and the
    // turn queued for it has not been used up.
    EXPECT_FALSE(chat->answerConfirmation(asking, "maybe")) << "an option it does not offer";

    std::optional<bool> ok;
    ASSERT_TRUE(chat->answerConfirmation(asking, "yes", [&](bool r) { ok = r; }));
    // Checked before any events run, so the status changes within the call itself and not when the
    // backend replies.
    EXPECT_EQ(chat->conversation()->message(asking)->confirmation()->status, ConfirmationRequestStatus::submitting);
    ASSERT_TRUE(pumpUntil([&] { return ok.has_value(); })) << c.what;
    const auto request = e.fake.streamRequests().back();
    EXPECT_EQ(request["confirmation_response"], (Json{{"confirmationId", "k1"}, {"optionId", "yes"}})) << c.what;
    // The option's id travels in confirmation_response, while the text of the turn carries its
    // label, "Yes please", as if the user had typed it.
    EXPECT_NE(QString::fromStdString(request["user_input"].get<std::string>()).indexOf("Yes please"), -1);
    const auto answered = chat->conversation()->message(asking)->confirmation();
    EXPECT_EQ(answered->status, c.status) << c.what;
    // The choice is kept in both cases, also when the turn that carried it failed.
    EXPECT_EQ(answered->selectedOptionId, "yes");
    // Message 0 is the request to plan the week, 1 the question, and 2 the chosen label as a user
    // message.
    EXPECT_EQ(chat->conversation()->messages[2].content, "Yes please");
  }
}

// Every chat here shares one widget stream, so the origin set while a chat runs a tool decides
// where a widget lands.
TEST(AssistantTurn, AWidgetShownByATurnLandsOnlyInTheChatThatRanIt) {
  Engine e;
  e.autoApprove = true;
  FakeAssistantBackend::Turn t;
  t.body = FakeAssistantBackend::toolInstruction("show_widget", Json{{"title", "Weekly distance"}}, "c1") +
           FakeAssistantBackend::delta("Here it is.") + FakeAssistantBackend::done();
  auto a = e.chat("a");
  auto b = e.chat("b");
  // Runs before the widget turn is queued, so b gets the fake's default answer. It also gives b an
  // assistant message, a place where a stray widget would show.
  ASSERT_TRUE(e.turn(b, "hello"));
  e.fake.queueTurn(t);
  ASSERT_TRUE(e.turn(a, "show my distance"));
  ASSERT_EQ(Engine::last(a).renderedWidgets.size(), 1u);
  EXPECT_EQ(Engine::last(a).renderedWidgets[0].vadavuvWidget["title"], "Weekly distance");
  EXPECT_TRUE(Engine::last(a).renderedWidgets[0].widgetId.startsWith("widget_"));
  EXPECT_TRUE(Engine::last(b).renderedWidgets.empty());
  // Never stored: a reload shows none.
  EXPECT_FALSE(Engine::last(a).toJson().contains("renderedWidgets"));

  // A tool that answers later still publishes from the chat that ran it.
  std::function<void()> later;
  {
    // Makes a's processor the current origin until the closing brace. The function bound inside
    // takes that origin along, so calling it after the scope has ended still reaches a alone;
    // unbound, it would be published outside any turn, as the "Sleep" widget below is.
    AgentWidgetRenderStream::OriginScope running(*e.mcp->widgetStream(), a->processor());
    later = e.mcp->widgetStream()->bindToCurrentOrigin([&e] { e.mcp->widgetStream()->publish(Json{{"title", "Later"}}); });
  }
  later();
  ASSERT_EQ(Engine::last(a).renderedWidgets.size(), 2u);
  EXPECT_EQ(Engine::last(a).renderedWidgets[1].vadavuvWidget["title"], "Later");
  EXPECT_TRUE(Engine::last(b).renderedWidgets.empty());

  // Published outside any turn: every chat's last assistant message, or a new one.
  auto empty = e.chat("empty");
  // No origin is set here, so a goes from two widgets to three and b from none to one. The chat
  // without messages gets a new assistant message, already completed, because no stream will
  // follow to finish it.
  e.mcp->widgetStream()->publish(Json{{"title", "Sleep"}});
  EXPECT_EQ(Engine::last(a).renderedWidgets.size(), 3u);
  EXPECT_EQ(Engine::last(b).renderedWidgets.size(), 1u);
  ASSERT_EQ(empty->conversation()->messages.size(), 1u);
  EXPECT_EQ(Engine::last(empty).type, AgentMessageType::assistant);
  EXPECT_EQ(Engine::last(empty).status, AgentMessageStatus::completed);
  EXPECT_FALSE(Engine::last(empty).isStreaming);
  // A closed chat takes no more.
  e.store->clear("empty");
  // Closing one chat leaves the others listening: b goes from one widget to two.
  e.mcp->widgetStream()->publish(Json{{"title", "Steps"}});
  EXPECT_EQ(Engine::last(b).renderedWidgets.size(), 2u);
}

// Messages of different age, type and status are put in place before the tracker starts, and one
// tick has to pick out the single stale one.
TEST(AssistantProgress, ToolProgressOlderThanAMinuteIsResetOnTheThirtySecondTick) {
  auto timers = std::make_shared<test::ManualHttpTimers>();
  AgentChatStateNotifier notifier(nullptr, timers);
  notifier.createConversation();
  // The tracker gets this fixed time as its clock, apart from the manual timers. Advancing those
  // makes the tick fire but does not age the messages, so 61 seconds stays 61.
  const DateTime now = DateTime::fromQDateTime(localTime(2025, 3, 12, 12, 0));
  // Fills in every progress field, so that the reset can be seen to clear some of them and leave
  // others.
  auto message = [&](qint64 secondsAgo, AgentMessageType type, AgentMessageStatus status) {
    AgentMessage m = type == AgentMessageType::assistant ? AgentMessage::assistant() : AgentMessage::user("q");
    m.timestamp = now.plusSeconds(-secondsAgo);
    m.status = status;
    m.currentToolName = "vadavuv_query";
    m.currentToolMessage = "Reading your runs";
    m.currentToolIndex = 1;
    m.totalTools = 2;
    m.progressPercentage = 50.0;
    notifier.addMessage(m);
    return m.id;
  };
  struct Case {
    QString id;
    AgentMessageStatus after;
  };
  // Only an assistant message in toolProgress that is older than 60 seconds changes: 61 is reset,
  // exactly 60 is not. The ten-minute-old ones stay because of their status in one case and their
  // type in the other.
  const std::vector<Case> cases = {
      {message(61, AgentMessageType::assistant, AgentMessageStatus::toolProgress), AgentMessageStatus::processing},
      {message(60, AgentMessageType::assistant, AgentMessageStatus::toolProgress), AgentMessageStatus::toolProgress},
      {message(600, AgentMessageType::assistant, AgentMessageStatus::streaming), AgentMessageStatus::streaming},
      {message(600, AgentMessageType::user, AgentMessageStatus::toolProgress), AgentMessageStatus::toolProgress},
  };
  // Takes a plain pointer to the notifier, so the notifier has to live longer; it is declared
  // first and so destroyed later.
  AgentProgressTracker tracker(&notifier, timers, [&] { return now; });
  timers->advance(std::chrono::seconds(29));
  test::processPendingEvents();
  EXPECT_EQ(notifier.current()->message(cases[0].id)->status, AgentMessageStatus::toolProgress) << "not before the tick";
  timers->advance(std::chrono::seconds(1));
  ASSERT_TRUE(pumpUntil([&] { return notifier.current()->message(cases[0].id)->status == AgentMessageStatus::processing; }));
  for (const auto& c : cases) EXPECT_EQ(notifier.current()->message(c.id)->status, c.after);
  const AgentMessage& reset = *notifier.current()->message(cases[0].id);
  EXPECT_FALSE(reset.currentToolName || reset.currentToolIndex || reset.totalTools || reset.progressPercentage);
  // The reset empties the tool's name, both counters and the percentage, but leaves the line of
  // text the user was reading.
  EXPECT_EQ(reset.currentToolMessage, "Reading your runs");
  // It keeps ticking and hears the process-wide progress channel; once disposed it does neither.
  EXPECT_EQ(timers->pendingCount(std::chrono::seconds(30)), 1);
  // Two calls have to give the same object, since publishers and trackers find each other through
  // it and not through a pointer handed around.
  EXPECT_EQ(&toolExecutionProgressController(), &toolExecutionProgressController());
  toolExecutionProgressController().publish({});
  EXPECT_EQ(tracker.progressEventsSeen(), 1);
  tracker.dispose();
  // Disposing ends both sources: the pending tick is gone, and the second publish leaves the count
  // of events at 1.
  EXPECT_EQ(timers->pendingCount(std::chrono::seconds(30)), 0);
  toolExecutionProgressController().publish({});
  EXPECT_EQ(tracker.progressEventsSeen(), 1);
}

// The provider keeps its own list above the stored files. The test follows it through loading,
// searching, a chat that saves through it, and a delete.
TEST(ChatHistory, TheListFollowsSavesAndDeletesAndIsSearchedByTitleOrPreview) {
  Engine e;
  ChatHistoryProvider provider(e.history);
  // The time is set last, so that the fixed minute stands whatever adding a message does to it. An
  // empty last text adds no message and so leaves the preview empty.
  auto conversation = [&](const QString& title, const QString& last, int minutes) {
    AgentConversation c = AgentConversation::create(std::nullopt);
    c.title = title;
    if (!last.isEmpty()) c = c.addMessage(AgentMessage::user(last));
    c.updatedAt = DateTime::fromQDateTime(localTime(2025, 3, 12, 9, minutes));
    return c;
  };
  const auto runs = conversation("Marathon plan", "How many long runs?", 0);
  const auto sleep = conversation("sleep review", "Was my sleep ok", 1);
  const auto empty = conversation("Empty one", "", 2);
  for (const auto& c : {runs, sleep, empty}) e.history->saveConversation(c);
  bool loaded = false;
  provider.initialize([&] { loaded = true; });
  // True straight after the call, so the list is loaded later through the event loop and must not
  // be read before the callback.
  EXPECT_TRUE(provider.isLoading());
  ASSERT_TRUE(pumpUntil([&] { return loaded; }));
  ASSERT_EQ(provider.conversations().size(), 3u);
  EXPECT_EQ(provider.conversations()[0].id, empty.id);  // newest first

  struct Search {
    QString query;
    std::vector<QString> ids;
  };
  // The empty query matches everything and keeps the order of newest first. "SLEEP" is found
  // whatever its case, and once, although both title and preview contain it.
  const std::vector<Search> searches = {
      {"", {empty.id, sleep.id, runs.id}},
      {"SLEEP", {sleep.id}},
      {"long runs", {runs.id}},   // the preview
      {"one", {empty.id}},        // no preview: the title only
      {" plan", {runs.id}},       // not trimmed
      {"cycling", {}},
  };
  for (const auto& s : searches) {
    std::vector<QString> ids;
    for (const auto& m : provider.searchConversations(s.query)) ids.push_back(m.id);
    EXPECT_EQ(ids, s.ids) << s.query.toStdString();
  }

  // A chat saving through the provider keeps its list current, then a delete takes it out.
  auto chat = e.chat("listed");
  chat->notifier().setHistoryProvider(&provider);
  int changes = 0;
  QObject::connect(&provider, &ChatHistoryProvider::changed, [&] { ++changes; });
  ASSERT_TRUE(e.turn(chat, "newest question"));
  e.timers->advance(std::chrono::milliseconds(500));
  ASSERT_TRUE(pumpUntil([&] { return provider.conversations().size() == 4 && provider.conversations()[0].messageCount == 2; }));
  EXPECT_EQ(provider.conversations()[0].title, "newest question");
  EXPECT_EQ(provider.conversations()[0].messageCount, 2);
  EXPECT_GT(changes, 0);
  const QString id = chat->conversation()->id;
  std::optional<QString> deleted;
  // The chat drops its conversation at once, before the file is gone, which is why the id was
  // copied first and last() must not be used on this chat from here on.
  chat->notifier().deleteConversationFromHistory(id, [&](const QString& error) { deleted = error; });
  EXPECT_EQ(chat->conversation(), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return deleted.has_value(); }));
  EXPECT_TRUE(deleted->isEmpty());
  EXPECT_EQ(provider.conversations().size(), 3u);
  EXPECT_FALSE(QFile::exists(e.dir.filePath("chats/" + id + ".json")));
  // No pending save writes it back.
  e.timers->advance(std::chrono::seconds(1));
  test::processPendingEvents();
  e.history->waitForIdle();
  EXPECT_FALSE(QFile::exists(e.dir.filePath("chats/" + id + ".json")));
}

TEST(ChatHistory, ConversationsAreGroupedByTheLocalDayTheyChanged) {
  // "Local day" depends on the zone, so it is set for the length of the test; this one moves its
  // clocks on 30 March 2025.
  ScopedTimeZone zone("Europe/Helsinki");
  auto at = [](int y, int m, int d, int h, int min = 0) { return DateTime::fromQDateTime(localTime(y, m, d, h, min)); };
  struct Case {
    const char* what;
    DateTime now;
    DateTime updated;
    QString group;
  };
  // Calendar days count, not hours: 23:50 is only 12 hours and 10 minutes before noon, yet it is
  // yesterday. Weeks start on Monday, so on Wednesday the 12th, Monday the 10th is this week and
  // Sunday the 9th is older; seen from Monday the 10th, that same Sunday is yesterday, so that
  // test comes first. In the last case 23 hours and 20 minutes have passed, because an hour was
  // skipped, and counting whole 24-hour spans would give zero days.
  const std::vector<Case> cases = {
      {"this morning", at(2025, 3, 12, 12), at(2025, 3, 12, 0, 5), "Today"},
      {"yesterday evening", at(2025, 3, 12, 12), at(2025, 3, 11, 23, 50), "Yesterday"},
      {"Monday, seen on Wednesday", at(2025, 3, 12, 12), at(2025, 3, 10, 8), "This Week"},
      {"Sunday, seen on Wednesday", at(2025, 3, 12, 12), at(2025, 3, 9, 22), "Older"},
      {"yesterday in the week before", at(2025, 3, 10, 9), at(2025, 3, 9, 9), "Yesterday"},
      // The clocks went forward on the 30th; yesterday is still yesterday.
      {"the day after the clock change", at(2025, 3, 31, 0, 30), at(2025, 3, 30, 0, 10), "Yesterday"},
  };
  for (const auto& c : cases) {
    ConversationMetadata m;
    m.id = "1";
    m.updatedAt = c.updated;
    const auto groups = groupConversationsByDate({m}, c.now);
    ASSERT_EQ(groups.size(), 1u) << c.what;
    EXPECT_EQ(groups[0].name, c.group) << c.what;
  }
  // Groups in their fixed order, empty ones left out, list order kept inside.
  std::vector<ConversationMetadata> list;
  // The oldest entry is put first on purpose: the result must still begin with "Today", while the
  // two entries of that day keep the order they have here.
  for (const auto& [id, t] : std::vector<std::pair<QString, DateTime>>{
           {"old", at(2025, 1, 1, 9)}, {"today2", at(2025, 3, 12, 11)}, {"today1", at(2025, 3, 12, 10)}}) {
    ConversationMetadata m;
    m.id = id;
    m.updatedAt = t;
    list.push_back(m);
  }
  const auto groups = groupConversationsByDate(list, at(2025, 3, 12, 12));
  // "Yesterday" and "This Week" have no entries and so do not appear.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, "Today");
  ASSERT_EQ(groups[0].conversations.size(), 2u);
  EXPECT_EQ(groups[0].conversations[0].id, "today2");
  EXPECT_EQ(groups[1].name, "Older");
}

TEST(AssistantChatSessions, TheInitialMessageIsSentOncePerChatAndOnlyChangesAreWorthAScroll) {
  Engine e;
  struct Step {
    const char* key;
    QString record;  // empty: only ask
    QString ask;
    bool expected;
  };
  // The steps share one store and build on each other: the second records a text for "dialog", the
  // third asks there with a different text, and the fourth asks with the recorded text under
  // another key.
  const std::vector<Step> steps = {
      {"dialog", "", "Make me a chart", true},       // no chat yet
      {"dialog", "Make me a chart", "Make me a chart", false},
      {"dialog", "", "Something else", true},
      {"other", "", "Make me a chart", true},        // another chat
  };
  for (const auto& s : steps) {
    if (!s.record.isEmpty()) e.store->recordAutoSentMessage(s.key, s.record);
    EXPECT_EQ(e.store->shouldAutoSendInitialMessage(s.key, s.ask), s.expected) << s.key << " " << s.ask.toStdString();
  }
  EXPECT_TRUE(e.store->hasSession("dialog"));
  e.store->clear("dialog");
  // Clearing the chat also forgets what was sent in it, so the recorded text may be sent once
  // more.
  EXPECT_TRUE(e.store->shouldAutoSendInitialMessage("dialog", "Make me a chart"));

  MessageChangeTracker tracker;
  AgentMessage user = AgentMessage::user("q");
  AgentMessage answer = AgentMessage::assistant();
  std::vector<AgentMessage> list{user, answer};
  // The tracker compares with what it saw at the last call and then remembers the new state, so
  // asking changes it. A fresh list counts as a change, and the same list asked about again does
  // not.
  EXPECT_TRUE(tracker.hasSignificantChanges(list));
  EXPECT_FALSE(tracker.hasSignificantChanges(list));
  const std::vector<std::pair<const char*, std::function<void(AgentMessage&)>>> changes = {
      {"status", [](AgentMessage& m) { m.status = AgentMessageStatus::completed; }},
      {"text", [](AgentMessage& m) { m.content += "more"; }},
      {"thinking step", [](AgentMessage& m) { m.thinkingSteps.push_back(ThinkingStep{}); }},
      {"progress", [](AgentMessage& m) { m.progressPercentage = 40.0; }},
      {"widget", [](AgentMessage& m) { m.renderedWidgets.push_back(AgentRenderedWidget{}); }},
  };
  // The changes pile up on one message. The second call after each shows that it was taken in, so
  // the next one is judged by itself.
  for (const auto& [what, change] : changes) {
    change(list[1]);
    EXPECT_TRUE(tracker.hasSignificantChanges(list)) << what;
    EXPECT_FALSE(tracker.hasSignificantChanges(list)) << what;
  }
  // Metadata alone is not worth a scroll; a removed message is, and is forgotten.
  list[1].markV2();
  EXPECT_FALSE(tracker.hasSignificantChanges(list));
  // The list gets shorter while the message that stays is unchanged, so the tracker has to notice
  // the missing one.
  list.pop_back();
  EXPECT_TRUE(tracker.hasSignificantChanges(list));
  EXPECT_FALSE(tracker.hasSignificantChanges(list));
}

// Checks the stream reader under load, and that an attachment goes into the request without
// becoming part of the text the user sees.
TEST(AssistantTurn, ABurstOfEventsArrivesWholeAndInOrderAndAttachmentsTravelAsContext) {
  Engine e;
  // Thousands of deltas in one read, multi-byte characters cut by the reader's pieces.
  FakeAssistantBackend::Turn burst;
  QString expected;
  burst.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}});
  // Each piece holds a two-byte and a three-byte character in UTF-8 and a running number, so a
  // character cut at a buffer's edge, a lost piece or a changed order would all show in the
  // comparison.
  for (int i = 0; i < 3000; ++i) {
    const QString piece = QStringLiteral("é€%1 ").arg(i);
    expected += piece;
    burst.body += FakeAssistantBackend::delta(piece);
  }
  burst.body += FakeAssistantBackend::done() + FakeAssistantBackend::delta("after done");
  e.fake.queueTurn(burst);
  auto chat = e.chat();
  const AgentAttachment widget = WidgetAttachment{"w7", "Weekly distance", QString("chart"), std::nullopt};
  bool ended = false;
  bool ok = false;
  chat->send("compare", {widget}, {}, [&](bool r) { ended = true; ok = r; });
  ASSERT_TRUE(pumpUntil([&] { return ended; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(Engine::last(chat).content, expected);
  EXPECT_EQ(Engine::last(chat).status, AgentMessageStatus::completed);
  // The 3000 pieces are joined into one block of text, not kept as one block each.
  ASSERT_EQ(Engine::last(chat).assistantContentBlocks.size(), 1u);

  const QString input = QString::fromStdString(e.fake.streamRequests()[0]["user_input"].get<std::string>());
  // The context follows the words after a blank line. The attachment's last field, which has no
  // value, is left out of the JSON and not written as null.
  EXPECT_TRUE(input.contains(
      "compare\n\n<user_attached_context>\n"
      R"({"attachments":[{"type":"widget","id":"w7","widgetName":"Weekly distance","widgetType":"chart"}]})"
      "\n</user_attached_context>"))
      << input.toStdString();
  const AgentMessage& user = chat->conversation()->messages[0];
  ASSERT_EQ(user.attachments.size(), 1u);
  EXPECT_EQ(user.attachments[0].getDisplayName(), "Widget: Weekly distance");
  // The message keeps only what was typed; the context block exists in the request alone.
  EXPECT_EQ(user.content, "compare");
}

// Uses a notifier directly, without a session or a turn, so that the saves come from its own
// changes and nothing else.
TEST(ChatHistory, ChangesCloseTogetherSaveOnceAndAnotherConversationsChangeSavesTheFirstAtOnce) {
  Engine e;
  AgentChatStateNotifier notifier(e.history, e.timers);
  notifier.createConversation();
  const QString first = notifier.current()->id;
  for (const char* text : {"one", "two", "three"}) notifier.addMessage(AgentMessage::user(text));
  // One millisecond short of the delay. The clock stood still during the three additions, so they
  // fall due together and the file appears once, with all three messages.
  e.timers->advance(std::chrono::milliseconds(499));
  test::processPendingEvents();
  EXPECT_FALSE(e.storedFile(first).is_object()) << "not before half a second";
  e.timers->advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(pumpUntil([&] { return e.storedFile(first).is_object(); }));
  EXPECT_EQ(e.storedFile(first)["messages"].size(), 3u);
  EXPECT_EQ(e.storedFile(first)["title"], "one");

  notifier.addMessage(AgentMessage::user("four"));
  // The fourth message is still waiting for its save when the current conversation changes. The
  // clock is not moved again, so its arrival on disk shows that the change to the second
  // conversation wrote it.
  notifier.createConversation();
  notifier.addMessage(AgentMessage::user("elsewhere"));
  // The first conversation's change is written now, not dropped for the second's.
  ASSERT_TRUE(pumpUntil([&] { return e.storedFile(first)["messages"].size() == 4; }));
  const QString second = notifier.current()->id;
  EXPECT_FALSE(e.storedFile(second).is_object());
  // The second conversation's save was still waiting on the timer; flushing writes it without the
  // clock moving.
  notifier.flushPendingSave();
  ASSERT_TRUE(pumpUntil([&] { return e.storedFile(second).is_object(); }));
  // The list of conversations follows the in-place changes.
  ASSERT_EQ(notifier.state().conversations.size(), 2u);
  EXPECT_EQ(notifier.state().conversations[0].messages.size(), 4u);
}

// Signed out, a chat opening asks the backend for no session and shows no error for it.
TEST(AssistantTurn, SignedOutNoSessionIsAskedForAndNoErrorIsShown) {
  test::FakeHttpServer server;
  ASSERT_TRUE(server.start());
  FakeAssistantBackend fake(server);
  AssistantBackendOptions options;
  options.baseUrl = server.baseUrl();
  // An empty optional means signed out, which is not the same as the lookup failing; the next test
  // has it throw.
  options.accessToken = []() -> std::optional<QString> { return std::nullopt; };
  QStringList notices;
  options.notice = [&](const QString& title, const QString&) { notices << title; };
  AssistantBackend backend(std::move(options));
  std::optional<AssistantBackend::SessionAnswer> session;
  backend.startSession([&](const AssistantBackend::SessionAnswer& a) { session = a; });
  ASSERT_TRUE(pumpUntil([&] { return session.has_value(); }));
  EXPECT_TRUE(session->isFailure());
  // The call is answered as a failure without any request reaching the server, and no notice is
  // raised for it.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(notices.isEmpty()) << notices.join(", ").toStdString();
}

// Both lookups throw out of callbacks, and each of the three calls has to turn that into its own
// kind of failure and still call back.
TEST(AssistantTurn, ASettingsLookupThatFailsIsARequestsFailureNotACrash) {
  test::FakeHttpServer server;
  ASSERT_TRUE(server.start());
  FakeAssistantBackend fake(server);
  AssistantBackendOptions options;
  options.baseUrl = server.baseUrl();
  options.customAssistantUrl = []() -> QString { throw std::runtime_error("settings gone"); };
  options.accessToken = []() -> std::optional<QString> { throw std::runtime_error("keyring locked"); };
  AssistantBackend backend(std::move(options));
  std::optional<AssistantBackend::JsonAnswer> widget;
  backend.postJson("/ai/widget-generate", Json::object(), std::chrono::seconds(5), std::chrono::seconds(5),
                   [&](const AssistantBackend::JsonAnswer& a) { widget = a; });
  std::optional<bool> posted;
  backend.sendToolResult(Json::object(), "s1", true, "c1", [&](bool ok) { posted = ok; });
  std::optional<AssistantBackend::SessionAnswer> session;
  backend.startSession([&](const AssistantBackend::SessionAnswer& a) { session = a; });
  // Waits for all three callbacks, so a call that swallowed the exception without answering would
  // fail the test here.
  ASSERT_TRUE(pumpUntil([&] { return widget && posted && session; }));
  // The text of the exception is carried into the error. The plain post meets the settings lookup,
  // the session start the token lookup.
  EXPECT_NE(widget->transportError.indexOf("settings gone"), -1);
  EXPECT_FALSE(*posted);
  ASSERT_TRUE(session->isFailure());
  EXPECT_NE(session->error().indexOf("keyring locked"), -1);
  EXPECT_TRUE(server.requests().empty());
}

// What an answer asks of the app is bounded: a call id sent twice runs and is posted once, only
// so many calls run in one answer (the rest are answered with a refusal, so the backend does not
// wait), each said once in the turn; thinking steps keep their newest in a bounded list.
TEST(AssistantTurn, ACallIdRunsOnceAndAnAnswersCallsAndThinkingStepsAreBounded) {
  Engine e;
  int runs = 0;
  // Runs without approval although autoApprove is off, so the count is not held back by a waiting
  // decision.
  e.mcp->registerTool("count_me", [&runs](const Json&) {
    ++runs;
    return Json{{"ok", true}};
  });
  FakeAssistantBackend::Turn t;
  t.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
           FakeAssistantBackend::toolInstruction("count_me", Json::object(), "c1") +
           FakeAssistantBackend::toolInstruction("count_me", Json::object(), "c1");
  // With c1 this makes 71 different ids, seven more than the 64 that may run.
  for (int i = 0; i < 70; ++i) t.body += FakeAssistantBackend::toolInstruction("count_me", Json::object(), QStringLiteral("d%1").arg(i));
  for (int i = 0; i < 150; ++i) {
    t.body += FakeAssistantBackend::data(Json{{"type", "thinking"},
                                              {"thinkingType", "reasoning"},
                                              {"thinkingContent", {{"title", "Step " + std::to_string(i)}}}});
  }
  t.body += FakeAssistantBackend::delta("Done.") + FakeAssistantBackend::done();
  e.fake.queueTurn(t);
  auto chat = e.chat();
  ASSERT_TRUE(e.turn(chat, "count"));
  // c1 and 63 of the d calls ran: 64 in all.
  EXPECT_EQ(runs, 64);
  const auto posted = e.fake.toolResults();
  // Each id is answered once, whether its call ran or was refused: c1 and the 70 d calls.
  ASSERT_EQ(posted.size(), 71u);
  EXPECT_EQ(std::count_if(posted.begin(), posted.end(), [](const auto& p) { return p.body["tool_call_id"] == "c1"; }), 1);
  // c1 and d0 to d62 fill the 64 places, so d63 to d69 have to come back as errors.
  for (int i = 63; i < 70; ++i) {
    const std::string id = "d" + std::to_string(i);
    auto it = std::find_if(posted.begin(), posted.end(), [&](const auto& p) { return p.body["tool_call_id"] == id; });
    ASSERT_NE(it, posted.end()) << id;
    EXPECT_EQ(it->body["status"], "error") << id;
  }
  const AgentMessage& m = Engine::last(chat);
  EXPECT_EQ(m.status, AgentMessageStatus::completed);
  EXPECT_EQ(m.content, "Done.");
  // Counts the entries in the message whose error begins with the given words. Seven calls were
  // refused for the limit, but it may be said once.
  auto said = [&](const QString& start) {
    return std::count_if(m.toolResults.begin(), m.toolResults.end(),
                         [&](const AgentToolResult& r) { return r.error && r.error->startsWith(start); });
  };
  EXPECT_EQ(said("The assistant asked for call c1 again"), 1);
  EXPECT_EQ(said("The assistant asked for more than 64 tool calls"), 1);
  // Of 150 steps the newest 100 stay, "Step 50" to "Step 149"; the oldest are dropped.
  ASSERT_EQ(m.thinkingSteps.size(), 100u);
  EXPECT_EQ(m.thinkingSteps.back().title, "Step 149");
}

}  // namespace
}  // namespace vadavuv::assistant
