// A turn's failures as the user meets them: an event the chat cannot read stands apart from the
// text around it (on screen, in the file, in the history list and in what a rebuilt session is
// told), and a rate limit's Retry-After holds what the user asks for next until it has passed.
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/state/agent_chat_state.h"
#include "streaming_chat_fixture.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using test::FakeAssistantBackend;
using test::pumpUntil;

// Every text the view draws: its markdown and its labels.
QStringList drawnTexts(QWidget* view) {
  QStringList out;
  for (auto* body : view->findChildren<ui::VadavuvMarkdownBody*>())
    if (body->isVisibleTo(view)) out << body->markdownText();
  for (auto* label : view->findChildren<QLabel*>())
    if (label->isVisibleTo(view)) out << label->text();
  return out;
}

TEST(TurnFailures, AnEventTheChatCannotReadIsShownApartAndWhatIsStoredIsWhatWasShown) {
  struct Case {
    const char* what;
    Json event;
    QString error;
  };
  const std::vector<Case> cases = {
      {"an unknown type", Json{{"type", "assistant_sparkle"}, {"sparkle", 3}}, "Unknown streaming error"},
      {"a field of the wrong kind", Json{{"type", "assistant_text_delta"}, {"delta", 5}},
       "Failed to parse event: \"delta\" must be text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreamingChat e;
    FakeAssistantBackend::Turn turn;
    turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Your week ") +
                FakeAssistantBackend::data(c.event) + FakeAssistantBackend::delta("was steady.") + FakeAssistantBackend::done();
    e.fake.queueTurn(turn);
    auto chat = e.chat();
    bool ended = false;
    chat->send("How was my week?", {}, {}, [&](bool) { ended = true; });
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    const AgentMessage answer = chat->conversation()->messages.back();
    EXPECT_EQ(answer.content, "Your week was steady.");
    EXPECT_EQ(answer.streamError.value_or("none"), c.error);

    // On screen: the text whole, the error under it with an icon and no emoji.
    AgentMessageActions actions;
    AgentMessageWidget view(answer, &actions);
    view.resize(600, 400);
    view.show();
    test::processPendingEvents();
    const QStringList drawn = drawnTexts(&view);
    EXPECT_TRUE(drawn.contains("Your week was steady.")) << drawn.join(" | ").toStdString();
    for (const QString& text : drawn) EXPECT_FALSE(text.contains(QStringLiteral("❌"))) << text.toStdString();
    auto* marker = view.findChild<QWidget*>("agentChatStreamError");
    ASSERT_TRUE(marker && marker->isVisibleTo(&view)) << "the error is not shown";
    auto* icon = marker->findChild<ui::VadavuvIcon*>("agentChatStreamErrorIcon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->effectiveColor(), ui::currentTheme().colorScheme.error);
    auto* words = marker->findChild<QLabel*>("agentChatStreamErrorText");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->text(), c.error);
    EXPECT_EQ(words->palette().color(QPalette::WindowText), ui::currentTheme().colorScheme.error);

    // The file and the history list say the same.
    chat->notifier().flushPendingSave();
    const QString id = chat->conversation()->id;
    const Json stored = e.stored(id);
    EXPECT_EQ(stored["messages"][1]["content"], "Your week was steady.");
    EXPECT_EQ(stored["messages"][1]["streamError"], c.error.toStdString());
    std::optional<std::vector<ConversationMetadata>> listed;
    e.history->getAllMetadata([&](std::vector<ConversationMetadata> all) { listed = std::move(all); });
    ASSERT_TRUE(pumpUntil([&] { return listed.has_value(); }));
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].preview.value_or(""), "Your week was steady.");
    EXPECT_EQ(AgentConversation::fromJson(stored).messages[1], answer);

    // A session rebuilt from the transcript is told the text, and the error beside it.
    e.fake.queueTurn({410, {}, false, false});
    e.fake.queueTurn(FakeAssistantBackend::answer({"Steady indeed."}));
    ended = false;
    chat->send("And the one before?", {}, {}, [&](bool) { ended = true; });
    ASSERT_TRUE(pumpUntil([&] { return ended; }));
    ASSERT_EQ(e.fake.hydrateRequests().size(), 1u);
    const Json transcript = e.fake.hydrateRequests()[0]["transcript"];
    ASSERT_GE(transcript.size(), 2u);
    EXPECT_EQ(transcript[1]["role"], "assistant");
    EXPECT_EQ(transcript[1]["content"], "Your week was steady.");
    EXPECT_EQ(transcript[1]["metadata"]["streamError"], c.error.toStdString());
  }
}

// A conversation file written while the error was kept in the content reads as it was, and the
// chat shows that error with its icon rather than the emoji the app's fonts cannot draw.
TEST(TurnFailures, AnOldFilesErrorInTheContentReadsAsBeforeAndIsDrawnWithTheIcon) {
  const Json stored = {{"id", "assistant_1_1_1"},     {"type", "assistant"},
                       {"content", "❌ Error: Rate limited"}, {"status", "failed"},
                       {"timestamp", "2026-12-01T10:00:00.000"}};
  const AgentMessage m = AgentMessage::fromJson(stored);
  EXPECT_EQ(m.content, "❌ Error: Rate limited");
  EXPECT_FALSE(m.streamError);
  EXPECT_EQ(m.toJson()["content"], "❌ Error: Rate limited");
  EXPECT_FALSE(m.toJson().contains("streamError"));
  EXPECT_EQ(m.shownError().value_or(""), "Rate limited");
  AgentMessageActions actions;
  AgentMessageWidget view(m, &actions);
  view.resize(600, 400);
  view.show();
  test::processPendingEvents();
  for (const QString& text : drawnTexts(&view)) EXPECT_FALSE(text.contains(QStringLiteral("❌"))) << text.toStdString();
  auto* words = view.findChild<QLabel*>("agentChatStreamErrorText");
  ASSERT_TRUE(words && words->isVisibleTo(&view));
  EXPECT_EQ(words->text(), "Rate limited");
}

// The backend gives up waiting for a tool's result and ends the answer: its time-out is drawn in
// the error colour, as every stream error is, though the answer ended with done.
TEST(TurnFailures, AToolResultTimeOutIsDrawnInTheErrorColour) {
  StreamingChat e;
  e.mcp->registerTool("get_users_tags", [](const Json&) { return Json{{"success", true}, {"data", Json::array()}}; });
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::toolInstruction("get_users_tags", Json::object(), "c1");
  turn.afterToolResults = FakeAssistantBackend::delta("Your tags: ") +
                          FakeAssistantBackend::data(Json{{"type", "error"}, {"message", "Timed out waiting for the tool result"}}) +
                          FakeAssistantBackend::done();
  e.fake.queueTurn(turn);
  auto chat = e.chat();
  bool ended = false;
  chat->send("Which tags do I have?", {}, {}, [&](bool) { ended = true; });
  ASSERT_TRUE(pumpUntil([&] { return ended; }));
  const AgentMessage answer = chat->conversation()->messages.back();
  ASSERT_EQ(answer.toolResults.size(), 1u);
  EXPECT_EQ(answer.content, "Your tags: ");
  EXPECT_EQ(answer.streamError.value_or(""), "Timed out waiting for the tool result");
  AgentMessageActions actions;
  AgentMessageWidget view(answer, &actions);
  view.resize(600, 400);
  view.show();
  test::processPendingEvents();
  auto* words = view.findChild<QLabel*>("agentChatStreamErrorText");
  ASSERT_TRUE(words && words->isVisibleTo(&view)) << drawnTexts(&view).join(" | ").toStdString();
  EXPECT_EQ(words->text(), "Timed out waiting for the tool result");
  EXPECT_EQ(words->palette().color(QPalette::WindowText), ui::currentTheme().colorScheme.error);
  auto* icon = view.findChild<ui::VadavuvIcon*>("agentChatStreamErrorIcon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->effectiveColor(), ui::currentTheme().colorScheme.error);
}

// After a 429 that names its Retry-After, nothing goes out before it has passed: not the user's
// Retry (a new session, then the question again), nor a question typed meanwhile.
TEST(TurnFailures, ARateLimitsRetryAfterHoldsTheRetryAndTheNextQuestionUntilItHasPassed) {
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  StreamingChat e;
  FakeAssistantBackend::Turn limited{429, {}, false, false};
  limited.headers = {{"Retry-After", "30"}};
  e.fake.queueTurn(limited);
  auto chat = e.chat();
  bool ended = false;
  chat->send("hi", {}, {}, [&](bool) { ended = true; });
  ASSERT_TRUE(pumpUntil([&] { return ended; }));
  EXPECT_EQ(chat->conversation()->messages.back().streamError.value_or(""), "Rate limited");
  EXPECT_EQ(chat->rateLimitWait(), seconds(30));

  // Retry at once: the new session waits out the 30 s.
  const int starts = e.fake.sessionStarts();
  std::optional<QString> started;
  chat->startNewSession([&](const QString& error) { started = error; });
  test::processPendingEvents();
  e.timers->advance(seconds(29));
  test::processPendingEvents();
  EXPECT_EQ(e.fake.sessionStarts(), starts) << "the retry went out before its time";
  EXPECT_FALSE(started);
  EXPECT_EQ(chat->rateLimitWait(), seconds(1));
  e.timers->advance(seconds(1));
  ASSERT_TRUE(pumpUntil([&] { return started.has_value(); }));
  EXPECT_TRUE(started->isEmpty()) << started->toStdString();
  EXPECT_EQ(e.fake.sessionStarts(), starts + 1);
  EXPECT_EQ(chat->rateLimitWait(), milliseconds(0));

  // Limited again: a question asked meanwhile shows at once and goes out when the wait is over.
  limited.headers = {{"retry-after", " 10 "}};
  e.fake.queueTurn(limited);
  ended = false;
  chat->send("again", {}, {}, [&](bool) { ended = true; });
  ASSERT_TRUE(pumpUntil([&] { return ended; }));
  const size_t streamed = e.fake.streamRequests().size();
  ended = false;
  chat->send("and now?", {}, {}, [&](bool) { ended = true; });
  test::processPendingEvents();
  EXPECT_EQ(chat->conversation()->messages[chat->conversation()->messages.size() - 2].content, "and now?");
  e.timers->advance(seconds(9));
  test::processPendingEvents();
  EXPECT_EQ(e.fake.streamRequests().size(), streamed) << "the question went out before its time";
  e.timers->advance(seconds(1));
  ASSERT_TRUE(pumpUntil([&] { return ended; }));
  EXPECT_EQ(e.fake.streamRequests().size(), streamed + 1);
  EXPECT_EQ(chat->conversation()->messages.back().content, "You said: and now?");
}

}  // namespace
}  // namespace vadavuv::assistant
