// The assistant's turns that do not end well: the user stops an answer while it streams (the
// partial answer stays, marked stopped, and the next question goes out), and a backend that cuts
// the connection ends the turn in its error text, never in a chat that waits for ever.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "assistant_chat_steps.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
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

// What the answers show: their text and their blocks' text.
QString shownText(JourneyDriver& app, QWidget* chat) {
  QStringList texts;
  for (const char* key : {"agentChatAssistantText", "agentChatAssistantBlockText"})
    for (QWidget* w : app.findAll(QString::fromLatin1(key), chat))
      if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(w)) texts << body->markdownText();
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
  EXPECT_EQ(lastMessage(app).value("content", ""), "❌ Error: Connection failed. Please try again.");
  EXPECT_TRUE(app.waitFor([&] { return shownText(app, chat).contains("Connection failed. Please try again."); }))
      << shownText(app, chat).toStdString();
  EXPECT_TRUE(app.waitFor([&] { return app.find("agentChatSend", chat) != nullptr; })) << "the chat waits for ever";
  EXPECT_GE(assistant.streamRequests().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantTurnsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
