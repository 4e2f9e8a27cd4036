// The assistant against a backend as strict as the real one: the signed-in user's conversation
// carries their token on every request (renewed when it runs out), a failed question is sent again
// by its Retry, and a question the assistant asks is answered by one of its options. The fake refuses what the backend refuses (401 without
// the token, 400 for a malformed request, 410 for a session it never started), so a journey that
// ends well saw none of that.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "assistant_chat_steps.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"

#include <nlohmann/json.hpp>


namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class AssistantBackendJourney : public ::testing::TestWithParam<QSize> {};

Json readChatFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}

// The conversation file the chat writes, newest first in the index.
Json newestChatFile(JourneyDriver& app) {
  const QDir chats(QDir(app.home()).filePath("chats"));
  const Json index = readChatFile(chats.filePath("_index.json"));
  if (!index.is_array() || index.empty() || !index[0].contains("id")) return {};
  return readChatFile(chats.filePath(QString::fromStdString(index[0]["id"].get<std::string>()) + ".json"));
}

std::vector<std::string> storedMessageTexts(JourneyDriver& app) {
  std::vector<std::string> out;
  const Json c = newestChatFile(app);
  if (!c.is_object() || !c.contains("messages")) return out;
  for (const auto& m : c["messages"]) out.push_back(m.value("content", ""));
  return out;
}

// Every assistant request that reached the backend carried a live token (the fake refused none).
::testing::AssertionResult noRequestRefused(const FakeAssistantBackend& assistant) {
  if (assistant.refusals().isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << assistant.refusals().join("\n").toStdString();
}

TEST_P(AssistantBackendJourney, TheSignedInUsersTokenIsRenewedAndAFailedQuestionIsRetried) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  assistant.queueTurn(FakeAssistantBackend::answer({"Forty ", "kilometres."}));
  // The second question meets a backend that fails; its Retry gets the answer.
  FakeAssistantBackend::Turn failing;
  failing.status = 503;
  assistant.queueTurn(failing);
  assistant.queueTurn(FakeAssistantBackend::answer({"Twelve ", "runs."}));
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";

  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How far did I ride?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Forty kilometres."; }))
      << assistantText(app, chat).toStdString() << "\n" << assistant.refusals().join("\n").toStdString();
  EXPECT_TRUE(noRequestRefused(assistant));
  ASSERT_FALSE(assistant.streamRequests().empty());
  const auto firstStream = assistant.server().requestsTo("/api/agentic/chat/stream");
  ASSERT_FALSE(firstStream.empty());
  EXPECT_TRUE(firstStream.back().headers.value("authorization").startsWith("Bearer access-"));

  // The access token runs out: the turn meets a 401, the session is renewed once, the turn goes on.
  app.backend().expireAccessTokens();
  const int refreshesBefore = app.backend().refreshCount();
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "And how many runs?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] {
    app.fireTimers();
    const Json c = newestChatFile(app);
    return c.is_object() && c["messages"].size() == 4 && c["messages"][3].value("status", "") == "failed";
  })) << newestChatFile(app).dump();
  EXPECT_EQ(app.backend().refreshCount(), refreshesBefore + 1);
  ASSERT_EQ(assistant.refusals().size(), 1) << assistant.refusals().join("\n").toStdString();
  EXPECT_TRUE(assistant.refusals()[0].startsWith("401 /api/agentic/chat/stream"));

  // Retry on the failed question: it goes again and the answer takes the failure's place.
  QWidget* retry = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    const auto buttons = app.findAll("agentChatRetry", chat);
    retry = buttons.size() >= 2 ? buttons[1] : nullptr;
    return retry != nullptr;
  })) << "no Retry on the second question";
  ASSERT_TRUE(app.click(retry));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Twelve runs."; })) << assistantText(app, chat).toStdString();
  ASSERT_TRUE(app.waitFor([&] {
    return storedMessageTexts(app) ==
           std::vector<std::string>{"How far did I ride?", "Forty kilometres.", "And how many runs?", "Twelve runs."};
  })) << newestChatFile(app).dump();
  EXPECT_EQ(assistant.refusals().size(), 1) << assistant.refusals().join("\n").toStdString();
  // Every request of the conversation went with the renewed session's token.
  for (const auto& r : assistant.server().requests()) {
    if (!r.path.startsWith("/api/agentic") && !r.path.startsWith("/api/v2/chat")) continue;
    EXPECT_TRUE(r.headers.value("authorization").startsWith("Bearer access-")) << r.path.toStdString();
  }
}

TEST_P(AssistantBackendJourney, AnOptionChosenAnswersTheAssistantsQuestion) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn ask;
  ask.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
             FakeAssistantBackend::data(Json{{"type", "confirmation_request"},
                                             {"confirmationId", "k1"},
                                             {"confirmationPrompt", "Schedule it for Monday?"},
                                             {"confirmationOptions", {{{"id", "yes"}, {"label", "Yes please"}}, {{"id", "no"}, {"label", "No"}}}}}) +
             FakeAssistantBackend::done();
  assistant.queueTurn(ask);
  assistant.queueTurn(FakeAssistantBackend::answer({"Scheduled for ", "Monday."}));
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";

  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Plan my intervals"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  QWidget* yes = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (yes = app.find("agentChatConfirmationOption_yes", chat)) != nullptr; })) << "no options shown";
  EXPECT_TRUE(app.find("Schedule it for Monday?", chat));
  ASSERT_TRUE(app.click(yes));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Scheduled for Monday."; })) << assistantText(app, chat).toStdString();
  ASSERT_EQ(assistant.streamRequests().size(), 2u);
  EXPECT_EQ(assistant.streamRequests()[1]["confirmation_response"], (Json{{"confirmationId", "k1"}, {"optionId", "yes"}}));
  EXPECT_NE(assistant.streamRequests()[1]["user_input"].get<std::string>().find("Yes please"), std::string::npos);
  EXPECT_TRUE(noRequestRefused(assistant));
  // The options are closed once answered, and the file says which one was chosen.
  auto* no = app.find("agentChatConfirmationOption_no", chat);
  EXPECT_TRUE(no && !no->isEnabled()) << "the other option can still be pressed";
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = newestChatFile(app);
    if (!c.is_object()) return false;
    for (const auto& m : c.value("messages", Json::array())) {
      const Json request = m.value("confirmationRequest", Json());
      if (request.is_object() && request.value("status", "") == "answered" && request.value("selectedOptionId", "") == "yes") return true;
    }
    return false;
  })) << newestChatFile(app).dump();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantBackendJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
