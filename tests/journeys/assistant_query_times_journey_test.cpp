// A run imported from its file, then asked about: the assistant's query of the stored sessions
// runs once approved, and the moments of its rows reach the backend, the result card and the
// stored chat as ISO-8601 text, never as the engine's binary values.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include "assistant_chat_steps.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "journeys/training_file_steps.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "core/query_row.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace query_times_journey {

using Json = nlohmann::ordered_json;

class AssistantQueryTimesJourney : public ::testing::TestWithParam<QSize> {};

// Every value under `key` anywhere in `value`.
void collect(const Json& value, const std::string& key, std::vector<Json>& out) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() == key) out.push_back(it.value());
      collect(it.value(), key, out);
    }
  } else if (value.is_array()) {
    for (const Json& v : value) collect(v, key, out);
  }
}

// Whether `value` holds a binary value (the engine's date-time) anywhere, or its JSON form.
bool holdsBinaryForm(const Json& value) {
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return text.find("\"subtype\"") != std::string::npos || text.find("\"bytes\"") != std::string::npos;
}

// The start times of the rows in `value`, each checked to be ISO-8601 text naming `start`.
::testing::AssertionResult startTimesAreIso(const Json& value, qint64 startMs) {
  std::vector<Json> starts;
  collect(value, "training.start_time", starts);
  if (starts.empty()) return ::testing::AssertionFailure() << "no start time in " << value.dump().substr(0, 600);
  for (const Json& s : starts) {
    if (!s.is_string()) return ::testing::AssertionFailure() << "a start time is not text: " << s.dump(-1, ' ', false, Json::error_handler_t::replace);
    const auto at = core::parseIsoDateTime(QString::fromStdString(s.get<std::string>()));
    if (!at) return ::testing::AssertionFailure() << "not ISO-8601: " << s.dump();
    if (at->toQDateTime().toMSecsSinceEpoch() != startMs) return ::testing::AssertionFailure() << "another moment: " << s.dump();
  }
  if (holdsBinaryForm(value)) return ::testing::AssertionFailure() << "a binary value in " << value.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 600);
  return ::testing::AssertionSuccess();
}

Json storedConversation(JourneyDriver& app, const QString& id) {
  QFile f(QDir(app.home()).filePath("chats/" + id + ".json"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}

TEST_P(AssistantQueryTimesJourney, TheDateTimesOfAQueryReachTheBackendTheCardAndTheStoredChatAsIsoText) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Looking. ") +
              FakeAssistantBackend::toolInstruction(
                  "vadavuv_query", Json{{"metrics", {"training.distance"}}, {"dateRange", {{"start", "2024-03-01"}, {"end", "2024-03-31"}}}},
                  "q1");
  turn.afterToolResults = FakeAssistantBackend::delta("You ran once in March.") + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));

  // The user's run, imported from its file: 10 March 2024 at 08:00 UTC.
  const QString file = writeMorningRunFit(app.home());
  ASSERT_FALSE(file.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, file));
  ASSERT_FALSE(storedSessionId(app).isEmpty()) << "the run was not stored";
  ASSERT_TRUE(importNoticeGone(app));
  app.quiet();
  const qint64 startMs = QDateTime(QDate(2024, 3, 10), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();

  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How far did I run in March?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  QWidget* card = app.waitForWidget("agentChatApproval_q1", chat);
  ASSERT_TRUE(card) << "no approval card for the query";
  app.settle();
  ASSERT_TRUE(app.click("agentChatApprove", card));

  // The backend hears the rows with their moments as text.
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 1; }));
  const Json posted = assistant.toolResults()[0].body;
  EXPECT_EQ(posted["tool_call_id"], "q1");
  ASSERT_EQ(posted["status"], "success") << posted.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 600);
  EXPECT_TRUE(startTimesAreIso(posted, startMs));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).endsWith("You ran once in March."); }))
      << assistantText(app, chat).toStdString();
  EXPECT_TRUE(assistant.refusals().isEmpty()) << assistant.refusals().join("\n").toStdString();

  // The result card, unfolded, shows the same text.
  app.settle();
  ASSERT_TRUE(app.click(app.waitForWidget("agentChatToolResultDetails", chat)));
  app.settle();
  auto* shown = qobject_cast<QPlainTextEdit*>(app.waitForWidget("agentChatToolResultJson", chat));
  ASSERT_TRUE(shown) << "the result card shows no result";
  const QString cardText = shown->toPlainText();
  std::vector<Json> posts;
  collect(posted, "training.start_time", posts);
  ASSERT_TRUE(!posts.empty() && posts[0].is_string());
  EXPECT_TRUE(cardText.contains(QString::fromStdString(posts[0].get<std::string>()))) << cardText.left(600).toStdString();
  EXPECT_FALSE(cardText.contains("subtype") || cardText.contains("bytes")) << cardText.left(600).toStdString();

  // The stored chat reads them as text too.
  const QString id = chat->session()->conversation()->id;
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = storedConversation(app, id);
    return c.is_object() && c["messages"].size() == 2 && c["messages"][1]["status"] == "completed";
  })) << storedConversation(app, id).dump().substr(0, 800);
  const Json answer = storedConversation(app, id)["messages"][1];
  ASSERT_EQ(answer["toolResults"].size(), 1u) << answer.dump().substr(0, 800);
  EXPECT_TRUE(startTimesAreIso(answer["toolResults"][0], startMs));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantQueryTimesJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace query_times_journey
}  // namespace vadavuv::test
