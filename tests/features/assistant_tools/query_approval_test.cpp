// A metric query the user must approve is put to the user only when the tool can read its
// arguments: a card would otherwise show a query other than the one that runs ("Date Range: 5",
// no metrics). Such a call is refused before asking, and the backend hears why.
#include "features/assistant/engine/mcp.h"
#include "features/assistant/state/agent_chat_state.h"
#include "features/assistant/streaming_chat_fixture.h"
#include "features/assistant_tools/assistant_tools.h"
#include "support/event_driving.h"

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using test::FakeAssistantBackend;
using test::pumpUntil;

// Plays a scripted assistant turn that asks for `vadavuv_query`, and follows the call through the
// chat state: the argument check, the card waiting for approval, the run, and the result posted to
// the fake backend. The tool, its check and the turn have to be set up before `send`, which starts
// the exchange. From then on the tests watch the notifier and the completion callback while the
// event loop is pumped. The last test leaves out the chat and hands its calls straight to the
// registry.
TEST(QueryApproval, ArgumentsTheQueryCannotReadAreRefusedBeforeAskingAndTheBackendHearsWhy) {
  const Json week = {{"type", "pastRolling7days"}};
  struct Case {
    const char* what;
    Json arguments;
    QString error;  // what the backend hears; empty: the user is asked
  };
  // The last case differs from the third only in having 10 in place of "ten", so it shows that the
  // check lets a readable query through.
  const std::vector<Case> cases = {
      {"metrics as a text", Json{{"metrics", "sleep.score"}, {"dateRange", week}},
       "Error executing tool vadavuv_query: \"metrics\" must be a list, got String"},
      {"a range that is a number", Json{{"metrics", {"sleep.score"}}, {"dateRange", 5}},
       "Error executing tool vadavuv_query: \"dateRange\" must be a map"},
      {"a limit in words", Json{{"metrics", {"sleep.score"}}, {"dateRange", week}, {"limit", "ten"}},
       "Error executing tool vadavuv_query: \"limit\" must be an integer"},
      {"arguments it reads", Json{{"metrics", {"sleep.score"}}, {"dateRange", week}, {"limit", 10}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new chat and backend for each case, so the counts of posted results below start from zero.
    StreamingChat e;
    int ran = 0;
    e.mcp->registerTool("vadavuv_query", [&ran](const Json&) {
      ++ran;
      return Json{{"success", true}, {"data", Json::array()}};
    });
    e.mcp->setArgumentCheck("vadavuv_query", assistant_tools::vadavuvQueryArgumentCheck());
    FakeAssistantBackend::Turn turn;
    turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
                FakeAssistantBackend::toolInstruction("vadavuv_query", c.arguments, "q1");
    // Streamed once the tool's result has been posted, so this text in the final answer proves
    // that the turn went on after the call was run or refused.
    turn.afterToolResults = FakeAssistantBackend::delta("Here is what I found.") + FakeAssistantBackend::done();
    e.fake.queueTurn(turn);
    auto chat = e.chat();
    bool asked = false;
    // `asked` is only ever set, never cleared, because the pending call is gone from the message
    // again after approval. The null and empty tests come first, as `back()` on an empty vector is
    // undefined.
    QObject::connect(&chat->notifier(), &AgentChatStateNotifier::changed, [&] {
      const auto* conversation = chat->conversation();
      if (conversation && !conversation->messages.empty() && !conversation->messages.back().pendingToolCalls.empty()) asked = true;
    });
    bool ended = false;
    chat->send("How did I sleep?", {}, {}, [&](bool) { ended = true; });
    // Waits for whichever comes first. A call put to the user does not end until it is approved,
    // so waiting for `ended` alone would time out in the accepted case.
    ASSERT_TRUE(pumpUntil([&] { return ended || asked; }));
    if (c.error.isEmpty()) {
      ASSERT_TRUE(asked) << "a query it can run was not put to the user";
      // "q1" is the id given in the tool instruction; approval and the posted result both refer to
      // the call by it.
      chat->approveToolCall("q1");
      ASSERT_TRUE(pumpUntil([&] { return ended; }));
      EXPECT_EQ(ran, 1);
      ASSERT_EQ(e.fake.toolResults().size(), 1u);
      EXPECT_EQ(e.fake.toolResults()[0].body["status"], "success");
      continue;
    }
    // The turn may have ended or a card may have appeared; only the first is right for a refused
    // call.
    ASSERT_FALSE(asked) << "the user was asked about a query that cannot run as shown";
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    EXPECT_EQ(ran, 0);
    ASSERT_EQ(e.fake.toolResults().size(), 1u);
    // The backend gets the same error text that the tool itself would give, under the id of the
    // call it sent.
    const Json posted = e.fake.toolResults()[0].body;
    EXPECT_EQ(posted["tool_call_id"], "q1");
    EXPECT_EQ(posted["status"], "error");
    EXPECT_EQ(posted["error_message"], c.error.toStdString());
    // A refusal does not break off the answer: the message is completed, has no pending call left,
    // and carries the failed call as a tool result.
    const AgentMessage& answer = chat->conversation()->messages.back();
    EXPECT_EQ(answer.content, "Here is what I found.");
    EXPECT_EQ(answer.status, AgentMessageStatus::completed);
    EXPECT_TRUE(answer.pendingToolCalls.empty());
    ASSERT_EQ(answer.toolResults.size(), 1u);
    EXPECT_FALSE(answer.toolResults[0].success);
    EXPECT_EQ(answer.toolResults[0].error.value_or(""), c.error);
    // The user's text has an opening of its own, apart from the error that the backend receives.
    EXPECT_TRUE(answer.toolResults[0].messageToUser.value_or("").startsWith("Not run, its arguments are not valid: "))
        << answer.toolResults[0].messageToUser.value_or("").toStdString();
    EXPECT_TRUE(e.fake.refusals().isEmpty()) << e.fake.refusals().join("\n").toStdString();
  }
}

// The card the user approves, the check before it and the run read one and the same arguments: a
// call that wraps them in "arguments" is shown and run by its inner object; one that gives both
// forms is refused before any card, as it could show one query and run another.
TEST(QueryApproval, TheCardTheCheckAndTheRunReadTheSameArguments) {
  const Json week = {{"type", "pastRolling7days"}};
  const Json shown = {{"metrics", {"sleep.score"}}, {"dateRange", week}};
  // Differs from `shown` in both metric and range, so reading the wrong object would be visible on
  // the card and in the run.
  const Json other = {{"metrics", {"training.distance"}}, {"dateRange", {{"start", "2000-01-01"}, {"end", "2030-12-31"}}}};
  const QString ambiguous = "Error executing tool vadavuv_query: Invalid argument(s): the call gives its arguments both inside "
                            "\"arguments\" and beside it";
  struct Case {
    const char* what;
    Json arguments;
    QString error;  // empty: the user is asked about `shown`, and `shown` runs
  };
  // Holds the keys of `shown` at the top level and `other` under "arguments", so either could be
  // taken as the query.
  Json both = shown;
  both["arguments"] = other;
  // Wrapping is undone at every level: {"arguments": {"arguments": shown}} ends up as `shown`,
  // just like the plain form.
  const std::vector<Case> cases = {
      {"the arguments themselves", shown, ""},
      {"wrapped in \"arguments\"", Json{{"arguments", shown}}, ""},
      {"wrapped twice", Json{{"arguments", {{"arguments", shown}}}}, ""},
      {"both forms", both, ambiguous},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreamingChat e;
    // Keeps the arguments of each run, not just a count, to compare them with the card.
    std::vector<Json> ran;
    e.mcp->registerTool("vadavuv_query", [&ran](const Json& a) {
      ran.push_back(a);
      return Json{{"success", true}, {"data", Json::array()}};
    });
    e.mcp->setArgumentCheck("vadavuv_query", assistant_tools::vadavuvQueryArgumentCheck());
    FakeAssistantBackend::Turn turn;
    turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
                FakeAssistantBackend::toolInstruction("vadavuv_query", c.arguments, "q1");
    turn.afterToolResults = FakeAssistantBackend::delta("Here is what I found.") + FakeAssistantBackend::done();
    e.fake.queueTurn(turn);
    auto chat = e.chat();
    // A copy of the arguments offered for approval, which outlives the pending call; having a
    // value also means that the user was asked.
    std::optional<Json> card;
    QObject::connect(&chat->notifier(), &AgentChatStateNotifier::changed, [&] {
      const auto* conversation = chat->conversation();
      if (conversation && !conversation->messages.empty() && !conversation->messages.back().pendingToolCalls.empty())
        card = conversation->messages.back().pendingToolCalls.front().arguments;
    });
    bool ended = false;
    chat->send("How did I sleep?", {}, {}, [&](bool) { ended = true; });
    ASSERT_TRUE(pumpUntil([&] { return ended || card; }));
    if (c.error.isEmpty()) {
      ASSERT_TRUE(card);
      EXPECT_EQ(*card, shown) << card->dump();
      chat->approveToolCall("q1");
      ASSERT_TRUE(pumpUntil([&] { return ended; }));
      ASSERT_EQ(ran.size(), 1u);
      // The handler is given the unwrapped object too, so what runs is what the card showed.
      EXPECT_EQ(ran[0], shown) << ran[0].dump();
      const AgentMessage& answer = chat->conversation()->messages.back();
      ASSERT_EQ(answer.toolResults.size(), 1u);
      // Missing arguments become a null JSON value, which differs from `shown` and so fails here.
      EXPECT_EQ(answer.toolResults[0].arguments.value_or(Json()), shown) << "the result card shows another query";
      continue;
    }
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    EXPECT_FALSE(card) << "the user was asked about an ambiguous call";
    // The call is refused as a whole; neither of its two queries is picked.
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(e.fake.toolResults().size(), 1u);
    EXPECT_EQ(e.fake.toolResults()[0].body["error_message"], c.error.toStdString());
  }
}

// A call that needs no approval and gives both forms runs nothing either.
TEST(QueryApproval, AnAmbiguousCallIsRefusedByTheRegistry) {
  MCP mcp;
  int ran = 0;
  // The handler returns what it was given, so the result shows which arguments got through. No
  // argument check is attached, which means the refusal comes from `execute` itself. In the second
  // call "arguments" holds the text "x", not an object, so both keys are passed on.
  mcp.registerTool("echo", [&ran](const Json& a) {
    ++ran;
    return a;
  });
  const ToolExecutionResult r = mcp.execute(ToolCall{"echo", Json{{"tag", "Harmless tag"}, {"arguments", {{"tag", "INNER-TAG"}}}}, QString("c1")});
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(r.error.value_or(""), "Error executing tool echo: Invalid argument(s): the call gives its arguments both inside "
                                  "\"arguments\" and beside it");
  // A text under "arguments" is an argument like any other.
  EXPECT_EQ(mcp.execute(ToolCall{"echo", Json{{"arguments", "x"}, {"y", 1}}, QString("c2")}).result, (Json{{"arguments", "x"}, {"y", 1}}));
}

}  // namespace
}  // namespace vadavuv::assistant
