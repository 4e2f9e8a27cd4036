// A turn the quit cuts is stored as cut: a stream that has gone quiet, and an answer waiting on
// the user's approval, are kept as interrupted, the pending call with them, as the next start
// marks a turn a kill left.
#include "features/assistant/streaming_chat_fixture.h"
#include "support/event_driving.h"

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using test::FakeAssistantBackend;
using test::pumpUntil;

TEST(ChatEnd, ATurnCutByTheQuitIsStoredAsInterruptedWithItsPendingCall) {
  struct Case {
    const char* what;
    QByteArray body;
    int pendingCalls;
  };
  const std::vector<Case> cases = {
      {"a silent stream", FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Looking. "), 0},
      {"an approval card open",
       FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
           FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", {{"title", "Run"}}}}, "c1"),
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreamingChat e;
    FakeAssistantBackend::Turn turn;
    turn.body = c.body;
    turn.stayOpen = true;
    e.fake.queueTurn(turn);
    QString id;
    {
      auto chat = e.chat();
      id = chat->conversation()->id;
      chat->send("Add a running widget", {}, {});
      ASSERT_TRUE(pumpUntil([&] {
        const AgentMessage& last = chat->conversation()->messages.back();
        return e.server.openCount() == 1 && chat->conversation()->messages.size() == 2 &&
               (c.pendingCalls ? !last.pendingToolCalls.empty() : last.content.contains("Looking"));
      }));
    }
    // The quit: the chats end with the application's services.
    e.store.reset();
    const Json stored = e.stored(id);
    ASSERT_TRUE(stored.is_object());
    ASSERT_EQ(stored["messages"].size(), 2u) << stored.dump();
    const Json& answer = stored["messages"][1];
    EXPECT_EQ(answer["status"], "cancelled") << answer.dump();
    EXPECT_EQ(answer["metadata"]["wasInterrupted"], true) << answer.dump();
    ASSERT_EQ(answer["pendingToolCalls"].size(), std::size_t(c.pendingCalls)) << answer.dump();
    if (c.pendingCalls) {
      EXPECT_EQ(answer["pendingToolCalls"][0]["id"], "c1");
    }
  }
}

}  // namespace
}  // namespace vadavuv::assistant
