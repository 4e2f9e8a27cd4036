// The assistant's turns that do not end well: the user stops an answer while it streams (the
// partial answer stays, marked stopped, and the next question goes out), a backend that cuts
// the connection ends the turn in its error text, never in a chat that waits for ever, an event
// the chat cannot read shows as an error beside the text (the file and the history list hold
// the same text), and Retry after a rate limit waits for the Retry-After it named.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include "assistant_chat_steps.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "support/manual_http_timers.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class AssistantTurnsJourney : public ::testing::TestWithParam<QSize> {};

Json newestConversation(JourneyDriver& app) {
  const QDir chats(QDir(app.home()).filePath("chats"));
  auto read = [](const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Json();
    return Json::parse(f.readAll().toStdString(), nullptr, false);
  };
  const Json index = read(chats.filePath("_index.json"));
  if (!index.is_array() || index.empty() || !index[0].contains("id")) return {};
  return read(chats.filePath(QString::fromStdString(index[0]["id"].get<std::string>()) + ".json"));
}

// What the answers show: their text, their blocks' text and their streams' errors.
QString shownText(JourneyDriver& app, QWidget* chat) {
  QStringList texts;
  for (const char* key : {"agentChatAssistantText", "agentChatAssistantBlockText"})
    for (QWidget* w : app.findAll(QString::fromLatin1(key), chat))
      if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(w)) texts << body->markdownText();
  for (QWidget* w : app.findAll(QStringLiteral("agentChatStreamErrorText"), chat))
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
  return texts.join('\n');
}

// The last message of the newest conversation file.
Json lastMessage(JourneyDriver& app) {
  const Json c = newestConversation(app);
  if (!c.is_object() || !c.contains("messages") || c["messages"].empty()) return {};
  return c["messages"].back();
}

TEST_P(AssistantTurnsJourney, StopKeepsThePartialAnswerAndACutConnectionEndsInItsError) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn slow;
  slow.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::delta("Counting your ");
  slow.stayOpen = true;
  assistant.queueTurn(slow);
  // Every attempt of the second question is cut.
  FakeAssistantBackend::Turn cut;
  cut.drop = true;
  for (int attempt = 0; attempt < 4; ++attempt) assistant.queueTurn(cut);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";

  // Stop while the answer streams: the words so far stay, the stream is closed, Send is back.
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How many rides this year?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Counting your "; }));
  ASSERT_TRUE(app.waitFor([&] { return assistant.server().openCount() == 1; }));
  ASSERT_TRUE(app.click(app.find("agentChatStop", chat)));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatSend", chat) != nullptr; })) << "Stop left the chat busy";
  EXPECT_TRUE(shownText(app, chat).contains("Counting your ")) << shownText(app, chat).toStdString();
  EXPECT_TRUE(shownText(app, chat).contains("Streaming request cancelled by user")) << shownText(app, chat).toStdString();
  EXPECT_TRUE(app.waitFor([&] { return assistant.server().openCount() == 0; })) << "the stream stayed open";
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = newestConversation(app);
    return c.is_object() && c["messages"].size() == 2 && c["messages"][1]["status"] == "cancelled";
  })) << "the stopped answer is not kept as stopped";
  EXPECT_TRUE(QString::fromStdString(newestConversation(app)["messages"][1]["content"].get<std::string>()).startsWith("Counting your "));

  // The composer has the keyboard after Stop: what is typed next, a space first, goes into the
  // field, never to a button that would close the chat or start a new one.
  ASSERT_TRUE(app.typeHere(" And runs?"));
  app.settle();
  QWidget* field = app.find("agentChatField", chat);
  ASSERT_TRUE(field && JourneyDriver::isShown(field)) << "the chat went away";
  EXPECT_EQ(QApplication::focusWidget(), field);
  EXPECT_EQ(newestConversation(app)["messages"].size(), 2u) << "a new conversation was started";

  // The backend cuts the next turn's connection: the chat says so and takes a question again.
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "And runs?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  // Any pauses before another attempt are fired, not waited out.
  ASSERT_TRUE(app.waitFor([&] {
    app.fireTimers();
    return lastMessage(app).value("status", "") == "failed";
  })) << "the cut turn never ended; last message " << lastMessage(app).dump();
  EXPECT_EQ(lastMessage(app).value("content", "?"), "");
  EXPECT_EQ(lastMessage(app).value("streamError", ""), "Connection failed. Please try again.");
  EXPECT_TRUE(app.waitFor([&] { return shownText(app, chat).contains("Connection failed. Please try again."); }))
      << shownText(app, chat).toStdString();
  EXPECT_TRUE(app.waitFor([&] { return app.find("agentChatSend", chat) != nullptr; })) << "the chat waits for ever";
  EXPECT_GE(assistant.streamRequests().size(), 2u);
}

// Every text the chat draws in labels and markdown: none may hold the emoji the fonts cannot draw.
QStringList drawnTexts(QWidget* chat) {
  QStringList out;
  for (auto* body : chat->findChildren<ui::VadavuvMarkdownBody*>())
    if (JourneyDriver::isShown(body)) out << body->markdownText();
  for (auto* label : chat->findChildren<QLabel*>())
    if (JourneyDriver::isShown(label)) out << label->text();
  return out;
}

Json historyIndex(JourneyDriver& app) {
  QFile f(QDir(QDir(app.home()).filePath("chats")).filePath("_index.json"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}

TEST_P(AssistantTurnsJourney, AnEventTheChatCannotReadShowsAsAnErrorBesideTheTextThatIsKept) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn odd;
  odd.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Your week ") +
             FakeAssistantBackend::data(Json{{"type", "assistant_sparkle"}}) + FakeAssistantBackend::delta("was steady.") +
             FakeAssistantBackend::done();
  assistant.queueTurn(odd);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How was my week?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));

  // On screen: the text whole, the error under it with its icon; no emoji drawn.
  ASSERT_TRUE(app.waitFor([&] { return assistantMessageText(app, chat) == "Your week was steady.\n\nUnknown streaming error"; }))
      << assistantMessageText(app, chat).toStdString();
  QWidget* icon = app.find("agentChatStreamErrorIcon", chat);
  ASSERT_TRUE(icon && JourneyDriver::isShown(icon)) << "the error has no icon";
  for (const QString& text : drawnTexts(chat)) EXPECT_FALSE(text.contains(QStringLiteral("❌"))) << text.toStdString();

  // The file and the history list keep the text as shown, the error apart.
  ASSERT_TRUE(app.waitFor([&] {
    const Json m = lastMessage(app);
    return m.is_object() && m.value("status", "") == "completed" && m.value("content", "") == "Your week was steady.";
  })) << lastMessage(app).dump();
  EXPECT_EQ(lastMessage(app).value("streamError", ""), "Unknown streaming error");
  ASSERT_TRUE(app.waitFor([&] {
    const Json index = historyIndex(app);
    return index.is_array() && !index.empty() && index[0].value("preview", "") == "Your week was steady.";
  })) << historyIndex(app).dump();
}

// A 429 that names Retry-After 30: the user's Retry at once sends nothing until the chat's clock
// has passed the 30 s, and the chat says when it goes out.
TEST_P(AssistantTurnsJourney, RetryAfterARateLimitWaitsForItsRetryAfterAndSaysWhen) {
  JourneyDriver app(GetParam());
  auto timers = std::make_shared<ManualHttpTimers>();
  app.objects().useHttpTimers(timers);
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn limited{429, {}, false, false};
  limited.headers = {{"Retry-After", "30"}};
  assistant.queueTurn(limited);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How many rides?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return assistantMessageText(app, chat) == "Rate limited"; })) << assistantMessageText(app, chat).toStdString();
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatSend", chat) != nullptr; }));
  // The rate limit's own notice goes first.
  app.fireTimers(ui::VadavuvToaster::of(app.window()));
  ASSERT_TRUE(app.waitFor([&] { return !test::shownToast(app.window()); }));

  const int starts = assistant.sessionStarts();
  const size_t streamed = assistant.streamRequests().size();
  const auto answers = app.findAll("agentChatAssistantMessage", chat);
  ASSERT_FALSE(answers.isEmpty());
  ASSERT_TRUE(app.click(app.find("agentChatRetry", answers.back())));
  ASSERT_TRUE(app.waitFor([&] {
    const auto toast = test::shownToast(app.window());
    return toast && toast->message == "The assistant asked to wait: this goes out in 30 s.";
  })) << "the chat does not say when the retry goes out";
  timers->advance(std::chrono::seconds(29));
  app.settle();
  EXPECT_EQ(assistant.sessionStarts(), starts) << "the retry went out before the Retry-After";
  EXPECT_EQ(assistant.streamRequests().size(), streamed) << "the retry went out before the Retry-After";
  timers->advance(std::chrono::seconds(1));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "You said: How many rides?"; })) << assistantText(app, chat).toStdString();
  EXPECT_EQ(assistant.sessionStarts(), starts + 1);
  EXPECT_EQ(assistant.streamRequests().size(), streamed + 1);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantTurnsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
