// How a streamed answer ends when it does not end well: cut short, broken off, unreadable or
// stopped. The turn ends failed (or stopped) in words that say what happened, nothing of it is
// left running (no caret, no running plan step, no call waiting for a choice), and the file
// says the same.
#include "features/assistant/engine/agent_message_processor.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/state/agent_chat_state.h"
#include "streaming_chat_fixture.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using test::FakeAssistantBackend;
using test::pumpUntil;

QByteArray planStarted() {
  return FakeAssistantBackend::data(Json{{"type", "workflow_start"},
                                         {"plan",
                                          {{"steps",
                                            {{{"id", "s1"}, {"title", "Read your runs"}, {"status", "completed"}},
                                             {{"id", "s2"}, {"title", "Compare the weeks"}, {"status", "in_progress"}},
                                             {{"id", "s3"}, {"title", "Write it up"}, {"status", "pending"}}}}}}});
}

bool anyStepRunning(const AgentMessage& m) {
  return std::any_of(m.planSteps.begin(), m.planSteps.end(), [](const PlanStep& s) { return s.status == PlanStepStatus::inProgress; });
}

TEST(StreamEnd, AnAnswerThatDoesNotEndWellFailsTheTurnInWordsThatSayWhatHappened) {
  struct Case {
    const char* what;
    // What the server sends after the plan and the first words, and how it ends.
    std::function<void(test::FakeHttpServer&)> end;
    std::vector<QString> said;  // the acceptable errors, shown beside the words so far
  };
  const std::vector<Case> cases = {
      {"closed without done", [](test::FakeHttpServer& s) { s.closeOpen(); },
       {"The connection closed before the answer was complete"}},
      {"cut in the middle of an event",
       [](test::FakeHttpServer& s) {
         s.sendMore(R"(data: {"type":"assistant_text_delta","del)");
         test::processPendingEvents();
         s.closeOpen();
       },
       {"The connection was lost before the answer was complete"}},
      // A reset may take the last bytes with it: either way it is a connection that ended early.
      {"reset in the middle of an event",
       [](test::FakeHttpServer& s) {
         s.sendMore(R"(data: {"type":"assistant_text_delta","del)");
         test::processPendingEvents();
         s.resetOpen();
       },
       {"The connection was lost before the answer was complete",
        "The connection closed before the answer was complete"}},
      // A last line without its line break never completed its event: not read, whatever it holds.
      {"a last delta without its line break",
       [](test::FakeHttpServer& s) {
         s.sendMore(R"(data: {"type":"assistant_text_delta","delta":"and more"})");
         test::processPendingEvents();
         s.closeOpen();
       },
       {"The connection was lost before the answer was complete"}},
      {"done without its line break",
       [](test::FakeHttpServer& s) {
         s.sendMore(R"(data: {"type":"done"})");
         test::processPendingEvents();
         s.closeOpen();
       },
       {"The connection was lost before the answer was complete"}},
      // Unreadable bytes end the turn at once: the chat does not wait for the server to close.
      {"not UTF-8", [](test::FakeHttpServer& s) { s.sendMore("data: {\"type\":\"assistant_text_delta\",\"delta\":\"\xff\xfe\"}\n\n"); },
       {"Failed to parse event: the stream is not UTF-8"}},
      {"a line over the limit", [](test::FakeHttpServer& s) { s.sendMore(QByteArray(8 * 1024 * 1024 + 16, 'x')); },
       {"Failed to parse event: the line is too long"}},
  };
  for (const auto& c : cases) {
    StreamingChat e;
    FakeAssistantBackend::Turn open;
    open.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + planStarted() +
                FakeAssistantBackend::delta("Your week ");
    open.stayOpen = true;
    e.fake.queueTurn(open);
    auto chat = e.chat();
    bool ended = false;
    bool ok = true;
    chat->send("How was my week?", {}, {}, [&](bool result) {
      ended = true;
      ok = result;
    });
    ASSERT_TRUE(pumpUntil([&] { return e.server.openCount() == 1 && chat->conversation()->messages.back().content == "Your week "; }))
        << c.what;
    ASSERT_TRUE(anyStepRunning(chat->conversation()->messages.back())) << c.what;
    c.end(e.server);
    ASSERT_TRUE(pumpUntil([&] { return ended; })) << c.what << ": the turn never ended";
    EXPECT_FALSE(ok) << c.what;
    const AgentMessage& answer = chat->conversation()->messages.back();
    const QString error = answer.streamError.value_or("");
    EXPECT_NE(std::find(c.said.begin(), c.said.end(), error), c.said.end()) << c.what << ": " << error.toStdString();
    EXPECT_EQ(answer.content, "Your week ") << c.what;
    EXPECT_EQ(answer.status, AgentMessageStatus::failed) << c.what;
    EXPECT_FALSE(answer.isStreaming) << c.what;
    EXPECT_FALSE(anyStepRunning(answer)) << c.what << ": a plan step still runs";
    EXPECT_EQ(answer.planSteps[0].status, PlanStepStatus::completed) << c.what;
    EXPECT_FALSE(chat->notifier().state().isLoading) << c.what;
    // The file says failed, not streaming.
    chat->notifier().flushPendingSave();
    const Json stored = e.stored(chat->conversation()->id);
    ASSERT_EQ(stored["messages"].size(), 2u) << c.what;
    EXPECT_EQ(stored["messages"][1]["status"], "failed") << c.what;
    EXPECT_EQ(stored["messages"][1]["planSteps"][1]["status"], "pending") << c.what;
  }
}

// A stream that goes silent ends the turn after 90 s of nothing, on the clock the test moves: any
// byte (a keep-alive comment too) starts the wait again, and a call waiting for the user's
// approval holds the stream as long as the user takes.
TEST(StreamEnd, AStreamThatSaysNothingFor90SecondsFailsTheTurn) {
  using std::chrono::seconds;
  StreamingChat e;
  e.mcp->registerTool("create_or_update_dashboard_widget", [](const Json&) { return Json{{"success", true}}; });
  FakeAssistantBackend::Turn t;
  t.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + planStarted() +
           FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", {{"title", "Run"}}}}, "c1");
  t.stayOpen = true;
  e.fake.queueTurn(t);
  auto chat = e.chat();
  bool ended = false;
  bool ok = true;
  chat->send("add a widget", {}, {}, [&](bool result) {
    ended = true;
    ok = result;
  });
  ASSERT_TRUE(pumpUntil([&] { return !chat->conversation()->messages.back().pendingToolCalls.empty(); }));
  // Five minutes for the decision: the stream waits for the result, the turn waits with it.
  for (int i = 0; i < 5; ++i) {
    e.timers->advance(seconds(60));
    test::processPendingEvents();
  }
  EXPECT_FALSE(ended) << chat->conversation()->messages.back().streamError.value_or("").toStdString();
  chat->approveToolCall("c1");
  ASSERT_TRUE(pumpUntil([&] { return e.fake.toolResults().size() == 1; }));
  e.server.sendMore(FakeAssistantBackend::delta("Your week "));
  ASSERT_TRUE(pumpUntil([&] { return chat->conversation()->messages.back().content == "Your week "; }));
  e.timers->advance(seconds(89));
  test::processPendingEvents();
  EXPECT_FALSE(ended);
  const int waits = e.timers->startedCount(AgentMessageProcessor::kStreamIdleTimeout);
  e.server.sendMore(": still thinking\n\n");
  ASSERT_TRUE(pumpUntil([&] { return e.timers->startedCount(AgentMessageProcessor::kStreamIdleTimeout) > waits; }))
      << "the keep-alive did not come";
  test::processPendingEvents();
  e.timers->advance(seconds(89));
  test::processPendingEvents();
  EXPECT_FALSE(ended) << "a keep-alive starts the wait again";
  e.timers->advance(seconds(2));
  ASSERT_TRUE(pumpUntil([&] { return ended; })) << "the silent stream never ended the turn";
  EXPECT_FALSE(ok);
  const AgentMessage& answer = chat->conversation()->messages.back();
  EXPECT_EQ(answer.streamError.value_or(""), "The assistant stopped answering: nothing came for 90 seconds");
  EXPECT_EQ(answer.status, AgentMessageStatus::failed);
  EXPECT_EQ(answer.content, "Your week ");
  EXPECT_FALSE(chat->notifier().state().isLoading);
  EXPECT_TRUE(pumpUntil([&] { return e.server.openCount() == 0; })) << "the request was left open";
}

// A decision that takes longer than the transport's 600 s wait for bytes: the wait does not run
// while the backend waits for the call's result, and the answer goes on after the approval; the
// transport's wait is back once the result went out.
TEST(StreamEnd, AnApprovalTakingElevenMinutesKeepsTheStreamOpen) {
  using std::chrono::seconds;
  StreamingChat e;
  e.mcp->registerTool("create_or_update_dashboard_widget", [](const Json&) { return Json{{"success", true}}; });
  FakeAssistantBackend::Turn t;
  t.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + planStarted() +
           FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", {{"title", "Run"}}}}, "c1");
  t.stayOpen = true;
  e.fake.queueTurn(t);
  auto chat = e.chat();
  bool ended = false;
  bool ok = false;
  chat->send("add a widget", {}, {}, [&](bool result) {
    ended = true;
    ok = result;
  });
  ASSERT_TRUE(pumpUntil([&] { return !chat->conversation()->messages.back().pendingToolCalls.empty(); }));
  for (int minute = 0; minute < 11; ++minute) {
    e.timers->advance(seconds(60));
    test::processPendingEvents();
  }
  ASSERT_FALSE(ended) << chat->conversation()->messages.back().streamError.value_or("").toStdString();
  ASSERT_EQ(e.server.openCount(), 1) << "the request was ended while the user decided";
  chat->approveToolCall("c1");
  ASSERT_TRUE(pumpUntil([&] { return e.fake.toolResults().size() == 1; }));
  const int receiveWaits = e.timers->startedCount(std::chrono::milliseconds(600000));
  e.server.sendMore(FakeAssistantBackend::delta("Added. "));
  ASSERT_TRUE(pumpUntil([&] { return chat->conversation()->messages.back().content == "Added. "; }));
  EXPECT_GT(e.timers->startedCount(std::chrono::milliseconds(600000)), receiveWaits) << "the transport no longer waits for bytes";
  e.server.sendMore(FakeAssistantBackend::done());
  ASSERT_TRUE(pumpUntil([&] { return ended; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(chat->conversation()->messages.back().status, AgentMessageStatus::completed);
}

// Stop while a write waits for approval: the call is no longer pending in the file, and a late
// decision changes nothing.
TEST(StreamEnd, StopEndsACallWaitingForApproval) {
  StreamingChat e;
  e.mcp->registerTool("create_or_update_dashboard_widget", [](const Json&) { return Json{{"success", true}}; });
  FakeAssistantBackend::Turn t;
  t.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + planStarted() +
           FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", {{"title", "Run"}}}}, "c1");
  t.stayOpen = true;
  e.fake.queueTurn(t);
  auto chat = e.chat();
  ASSERT_TRUE(chat->send("add a widget", {}));
  ASSERT_TRUE(pumpUntil([&] { return !chat->conversation()->messages.back().pendingToolCalls.empty(); }));
  chat->cancel();
  const AgentMessage& answer = chat->conversation()->messages.back();
  EXPECT_EQ(answer.status, AgentMessageStatus::cancelled);
  ASSERT_EQ(answer.pendingToolCalls.size(), 1u);
  EXPECT_EQ(answer.pendingToolCalls[0].status, ToolCallApprovalStatus::rejected);
  EXPECT_FALSE(anyStepRunning(answer));
  chat->approveToolCall("c1");
  test::processPendingEvents();
  EXPECT_TRUE(e.fake.toolResults().empty()) << "a stopped call ran";
  chat->notifier().flushPendingSave();
  const Json stored = e.stored(chat->conversation()->id);
  EXPECT_EQ(stored["messages"][1]["pendingToolCalls"][0]["status"], "rejected");
  EXPECT_EQ(stored["messages"][1]["status"], "cancelled");
  // Loading it again needs no interruption notice: nothing was left running.
  AgentConversation reloaded = AgentConversation::fromJson(stored);
  EXPECT_FALSE(reloaded.markInterruptedTurns());
}

}  // namespace
}  // namespace vadavuv::assistant

namespace vadavuv::assistant {
namespace {

QWidget* shown(QWidget* root, const QString& name) {
  for (QWidget* w : root->findChildren<QWidget*>(name)) {
    if (w->isVisibleTo(root)) return w;
  }
  return nullptr;
}

// A turn's failure as the chat draws it: in the error colour whatever failed (the receive
// timer's time-out as much as a cut connection), with Retry; a card stopped before its decision
// shows what was asked and takes no press.
TEST(StreamEndView, AFailedAnswerIsDrawnInTheErrorColourWithRetryAndAStoppedCardTakesNoPress) {
  const QColor error = ui::currentTheme().colorScheme.error;
  for (const bool timedOut : {true, false}) {
    StreamingChat e;
    FakeAssistantBackend::Turn quiet;
    quiet.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Working on it");
    quiet.stayOpen = timedOut;
    e.fake.queueTurn(quiet);
    auto chat = e.chat();
    bool ended = false;
    chat->send("slow", {}, {}, [&](bool) { ended = true; });
    ASSERT_TRUE(pumpUntil([&] { return chat->conversation()->messages.back().content == "Working on it" || ended; }));
    if (timedOut) e.timers->advance(std::chrono::minutes(10));
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    const AgentMessage answer = chat->conversation()->messages.back();
    ASSERT_EQ(answer.status, AgentMessageStatus::failed);
    QStringList retried;
    AgentMessageActions actions;
    actions.retry = [&](const QString& id) { retried << id; };
    AgentMessageWidget view(answer, &actions);
    view.resize(600, 400);
    view.show();
    test::processPendingEvents();
    const auto bodies = view.findChildren<ui::VadavuvMarkdownBody*>("agentChatAssistantText");
    ASSERT_FALSE(bodies.isEmpty());
    for (auto* body : bodies) {
      EXPECT_EQ(body->palette().color(QPalette::Text), error) << body->markdownText().toStdString();
    }
    QWidget* retry = shown(&view, "agentChatRetry");
    ASSERT_TRUE(retry) << "a failed answer offers no retry";
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    ASSERT_TRUE(pumpUntil([&] { return !retried.isEmpty(); }));
    EXPECT_EQ(retried, QStringList{answer.id});
  }

  AgentMessage stopped = AgentMessage::assistant();
  stopped.status = AgentMessageStatus::cancelled;
  stopped.isStreaming = false;
  stopped.content = "Streaming request cancelled by user";
  PendingToolCall call;
  call.id = "c1";
  call.toolName = "create_training_template";
  call.status = ToolCallApprovalStatus::rejected;
  stopped.pendingToolCalls.push_back(call);
  QStringList approved;
  AgentMessageActions actions;
  actions.approve = [&](const QString& id) { approved << id; };
  AgentMessageWidget view(stopped, &actions);
  view.resize(600, 400);
  view.show();
  test::processPendingEvents();
  ASSERT_TRUE(shown(&view, "agentChatApprovalCard")) << "the stopped card is gone";
  for (const char* button : {"agentChatApprove", "agentChatReject", "agentChatApproveDontAsk"}) {
    QWidget* w = shown(&view, button);
    ASSERT_TRUE(w) << button;
    EXPECT_FALSE(w->isEnabled()) << button;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }
  test::processPendingEvents();
  EXPECT_TRUE(approved.isEmpty());
}

}  // namespace
}  // namespace vadavuv::assistant
