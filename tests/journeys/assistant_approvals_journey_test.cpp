// Several writes of one answer wait for the user on one card: Approve All runs them in order and
// the stored conversation keeps their results; in a second conversation Reject All refuses them
// and the backend hears so for each. A query whose arguments the tool cannot read is never put
// to the user: the chat shows the refusal and the backend hears why.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>

#include "app_settings/settings_provider/settings_notifier.h"
#include "assistant_chat_steps.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/state/agent_chat_state.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/planning_repositories.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "data/vadavuv_database.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace approvals_journey {

using Json = nlohmann::ordered_json;

// The parameter is the window size, so each test body runs once per size given in the
// instantiation at the end. The fixture holds nothing itself: a test makes its own driver and fake
// backend, and its queued turns and recorded tool results start empty.
class AssistantApprovalsJourney : public ::testing::TestWithParam<QSize> {};

// Reads the conversation's file from disk anew on each call, so it can be polled while the app is
// still writing. A file that cannot be opened gives a null value; callers test is_object() before
// they index, because looking up a key in a const value that is no object is an error.
Json storedConversation(JourneyDriver& app, const QString& id) {
  QFile f(QDir(app.home()).filePath("chats/" + id + ".json"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  // The last argument turns parse exceptions off: a file read before it is whole gives a discarded
  // value, which also fails is_object(), and a waiting caller simply tries again instead of ending
  // the test with an exception.
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}

// An answer that asks for two templates at once and goes on when both have a result.
FakeAssistantBackend::Turn twoTemplates(const QString& after) {
  // In these braces a list made up of pairs that each begin with a string becomes a JSON object,
  // as this step and its length do. {step} and {step, step} further down hold no such pairs, so
  // "structure" becomes an array of one step for t1 and of two for t2.
  const Json step = {{"intensityClass", "active"}, {"name", "Hill"}, {"type", "step"}, {"length", {{"unit", "minute"}, {"value", 2}}}};
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::toolInstruction("create_training_template",
                                                    Json{{"title", "Short hills"}, {"workoutType", "run"}, {"structure", {step}}}, "t1") +
              FakeAssistantBackend::toolInstruction("create_training_template",
                                                    Json{{"title", "Long hills"}, {"workoutType", "run"}, {"structure", {step, step}}}, "t2");
  // The body carries no done(), so the answer cannot end before the calls are settled. The closing
  // text sits here instead, which lets a test that has seen `after` in the chat conclude that both
  // results have already reached the backend.
  turn.afterToolResults = FakeAssistantBackend::delta(after) + FakeAssistantBackend::done();
  return turn;
}

// A set, because the order the repository lists its templates in does not matter to the caller.
// Two templates of one title would count once here, so the check on titles says nothing about
// duplicates; the later check that the repository holds exactly two does.
QSet<QString> templateTitles(planning::AbstractTrainingSessionTemplateRepository& templates) {
  QSet<QString> titles;
  for (const auto& t : templates.getTemplates()) titles.insert(t.title);
  return titles;
}

// Both turns are queued before the app starts and are used in order, the first by the question in
// the first conversation and the second by the one after "new conversation". They carry the same
// call ids, t1 and t2, so the results are told apart by their place in the fake backend's list,
// which keeps growing through the whole test.
TEST_P(AssistantApprovalsJourney, ApproveAllRunsEveryWaitingWriteAndRejectAllRefusesThem) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  assistant.queueTurn(twoTemplates("Both are saved."));
  assistant.queueTurn(twoTemplates("Nothing was saved."));
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  auto athlete = app.objects().settingsNotifier();
  auto templates = app.objects().templateRepository();
  ASSERT_TRUE(athlete && templates);
  // The rest of the test needs calls that wait for a decision. Checking the default first makes a
  // changed setting fail here, by name, and not later as a card that never came.
  ASSERT_FALSE(athlete->settings().allowAiToolCallsByDefault);
  // The cast gives null both when no chat opened and when the widget is of another type. The
  // concrete type is needed further down, where session() tells the id of the conversation and so
  // which file to read.
  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  ASSERT_TRUE(chat) << "no assistant chat opened";

  // Both writes wait on one card.
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Make me two hill workouts"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatApproveAll", chat) != nullptr; })) << "no Approve All";
  EXPECT_TRUE(app.find("The following 2 tools require your approval before execution.", chat));
  EXPECT_TRUE(app.find("agentChatApproval_t1", chat));
  EXPECT_TRUE(app.find("agentChatApproval_t2", chat));
  // The tool has no name of its own: each card names it by itself, in capitals.
  for (const char* call : {"agentChatApproval_t1", "agentChatApproval_t2"}) {
    auto* name = qobject_cast<QLabel*>(app.find("agentChatApprovalName", app.find(call, chat)));
    ASSERT_TRUE(name) << call;
    EXPECT_EQ(name->text(), QStringLiteral("CREATE TRAINING TEMPLATE")) << call;
  }
  // Checked while the card is open and before any button is pressed: nothing is in the repository
  // and nothing was posted, so what appears later comes from the decision and not from the arrival
  // of the calls.
  EXPECT_TRUE(templates->getTemplates().empty());
  EXPECT_TRUE(assistant.toolResults().empty());

  ASSERT_TRUE(app.click("agentChatApproveAll", chat));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Both are saved."; }))
      << assistantText(app, chat).toStdString() << "\n" << assistant.refusals().join("\n").toStdString();
  ASSERT_EQ(assistant.toolResults().size(), 2u);
  // Position stands for order: result 0 must be t1 and result 1 must be t2, so a run that finished
  // the calls the other way round fails even though both succeeded.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(assistant.toolResults()[i].body["tool_call_id"], "t" + std::to_string(i + 1));
    EXPECT_EQ(assistant.toolResults()[i].body["status"], "success") << assistant.toolResults()[i].body.dump();
  }
  EXPECT_EQ(templateTitles(*templates), QSet<QString>({"Short hills", "Long hills"}));
  EXPECT_FALSE(app.find("agentChatApprovalCard", chat)) << "the card stayed after the decisions";
  const QString first = chat->session()->conversation()->id;
  // The text on the screen does not prove that the file is written, so the file is polled until it
  // has the final status and both results. Message 0 is the question and message 1 the answer. On
  // failure the first 800 characters of the file are printed.
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = storedConversation(app, first);
    return c.is_object() && c["messages"].size() == 2 && c["messages"][1]["status"] == "completed" &&
           c["messages"][1]["toolResults"].size() == 2;
  })) << storedConversation(app, first).dump().substr(0, 800);
  const Json answered = storedConversation(app, first)["messages"][1];
  EXPECT_EQ(answered["toolResults"][0]["toolCallId"], "t1");
  EXPECT_EQ(answered["toolResults"][1]["toolCallId"], "t2");
  EXPECT_EQ(answered["toolResults"][0]["success"], true);
  EXPECT_EQ(answered["toolResults"][1]["success"], true);
  // A decided call must leave the pending list as well as appear among the results; otherwise the
  // stored turn would show the same call as both waiting and done.
  EXPECT_TRUE(answered["pendingToolCalls"].empty()) << answered["pendingToolCalls"].dump();

  // A second conversation: Reject All refuses both, and nothing is written.
  ASSERT_TRUE(app.click("agentChatNewConversation", chat));
  // The empty chat shows that the new conversation is in place. Typing before that could send the
  // question into the first conversation, and the two ids compared below would then be the same.
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).isEmpty(); }));
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Make me two more"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatRejectAll", chat) != nullptr; })) << "no Reject All";
  EXPECT_TRUE(app.find("The following 2 tools require your approval before execution.", chat));
  ASSERT_TRUE(app.click("agentChatRejectAll", chat));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Nothing was saved."; })) << assistantText(app, chat).toStdString();
  const auto posted = assistant.toolResults();
  // Four, because the two results of the approved calls are still in the list. The loop below
  // looks at the new ones only: index 2 must be t1 and index 3 must be t2, hence i - 1.
  ASSERT_EQ(posted.size(), 4u);
  for (int i = 2; i < 4; ++i) {
    EXPECT_EQ(posted[i].body["tool_call_id"], "t" + std::to_string(i - 1));
    EXPECT_EQ(posted[i].body["status"], "error");
    EXPECT_EQ(posted[i].body["error_message"], "Tool call rejected by user");
    EXPECT_EQ(posted[i].body["result"]["rejected"], true);
  }
  EXPECT_EQ(templates->getTemplates().size(), 2u) << "a refused template was written";
  const QString second = chat->session()->conversation()->id;
  // If both ids were the same, the reads below would look at the first conversation's file, with
  // its two successful results, and say nothing about the refusal.
  ASSERT_NE(second, first);
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = storedConversation(app, second);
    return c.is_object() && c["messages"].size() == 2 && c["messages"][1]["status"] == "completed";
  })) << storedConversation(app, second).dump().substr(0, 800);
  const Json refused = storedConversation(app, second)["messages"][1];
  // A call the user rejects is posted to the backend as an error but leaves no entry in the stored
  // results. A call refused for its arguments differs: the next test expects one stored result
  // with success false.
  EXPECT_TRUE(refused["toolResults"].empty());
  EXPECT_TRUE(refused["pendingToolCalls"].empty());
  EXPECT_EQ(storedConversation(app, first)["messages"][1]["toolResults"].size(), 2u);
  // Empty although the user has just rejected two calls, so this list does not count the user's
  // decisions. Its text is printed with the failure, as in the wait for the first answer.
  EXPECT_TRUE(assistant.refusals().isEmpty()) << assistant.refusals().join("\n").toStdString();
}

TEST_P(AssistantApprovalsJourney, AQueryWhoseArgumentsCannotBeReadShowsTheRefusalNotACard) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  // Three arguments have the wrong type: "metrics" is a plain string and not a list, "dateRange"
  // is a number and "limit" is a word. The error expected below names only "metrics".
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::toolInstruction("vadavuv_query", Json{{"metrics", "sleep.score"}, {"dateRange", 5}, {"limit", "ten"}},
                                                    "q1");
  turn.afterToolResults = FakeAssistantBackend::delta("I could not read your sleep.") + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How did I sleep this week?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  // Waits for either outcome, the card or a posted result. Should a card appear, the wait ends at
  // once and the next check fails with its own message, where a wait for the result alone would
  // run until its time was up.
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatApprovalCard", chat) || !assistant.toolResults().empty(); }));
  EXPECT_FALSE(app.find("agentChatApprovalCard", chat)) << "the user was asked about a query that cannot run as shown";
  EXPECT_FALSE(app.find("Date Range: ", chat));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "I could not read your sleep."; })) << assistantText(app, chat).toStdString();

  // The backend heard why; the chat shows the refused call.
  ASSERT_EQ(assistant.toolResults().size(), 1u);
  const Json posted = assistant.toolResults()[0].body;
  EXPECT_EQ(posted["tool_call_id"], "q1");
  EXPECT_EQ(posted["status"], "error");
  // The reason is worded once and framed twice: the backend gets it after "Error executing tool
  // vadavuv_query: ", the chat after "Not run, its arguments are not valid: ". A change to the
  // reason itself has to be made in both expectations.
  EXPECT_EQ(posted["error_message"], "Error executing tool vadavuv_query: \"metrics\" must be a list, got String");
  QWidget* failed = app.find("agentChatToolResultFailed", chat);
  ASSERT_TRUE(failed && JourneyDriver::isShown(failed)) << "the refusal is not shown";
  EXPECT_TRUE(app.find("Not run, its arguments are not valid: \"metrics\" must be a list, got String", chat));
  const QString id = chat->session()->conversation()->id;
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = storedConversation(app, id);
    return c.is_object() && c["messages"].size() == 2 && c["messages"][1]["status"] == "completed";
  })) << storedConversation(app, id).dump().substr(0, 800);
  const Json answer = storedConversation(app, id)["messages"][1];
  EXPECT_TRUE(answer["pendingToolCalls"].empty());
  ASSERT_EQ(answer["toolResults"].size(), 1u);
  EXPECT_EQ(answer["toolResults"][0]["success"], false);
  EXPECT_TRUE(assistant.refusals().isEmpty()) << assistant.refusals().join("\n").toStdString();
}

// A call whose arguments are wrapped in "arguments": the card shows the inner ones, which are what
// runs once approved; a call that gives both forms is refused before any card and makes nothing.
TEST_P(AssistantApprovalsJourney, TheCardShowsTheArgumentsThatRunAndAnAmbiguousCallIsRefused) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn wrapped;
  wrapped.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
                 FakeAssistantBackend::toolInstruction("create_tag", Json{{"arguments", {{"name", "Hill repeats"}}}}, "w1");
  wrapped.afterToolResults = FakeAssistantBackend::delta("The tag is made.") + FakeAssistantBackend::done();
  assistant.queueTurn(wrapped);
  FakeAssistantBackend::Turn both;
  // The outer and the inner name differ on purpose of the checks at the end: whichever form were
  // run, its tag would be found under its own name, so two counts of zero show that neither was.
  both.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::toolInstruction("create_tag", Json{{"name", "Harmless tag"}, {"arguments", {{"name", "INNER-TAG"}}}}, "b1");
  both.afterToolResults = FakeAssistantBackend::delta("That call was refused.") + FakeAssistantBackend::done();
  assistant.queueTurn(both);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  ASSERT_TRUE(chat) << "no assistant chat opened";
  // Counts the matching rows with a new query on each call, so it gives the state of the database
  // at that moment. The count of 1 after the approval also rules out a tag made twice.
  const auto tagsNamed = [&](const QString& name) {
    return app.database()->select(QStringLiteral("SELECT id FROM abstract_tags WHERE custom_name = ?"), {name}).size();
  };

  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Make me a tag for hill repeats"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatApprove", chat) != nullptr; })) << "no approval card";
  app.settle();
  // The call's details, as the user unfolds them.
  ASSERT_TRUE(app.click("agentChatApprovalDetails", chat));
  app.settle();
  auto* shown = app.find<ui::components::JsonHighlightedWidget>("agentChatArgumentsJson", chat);
  ASSERT_TRUE(shown) << "the card shows no arguments";
  EXPECT_TRUE(shown->shownText().contains("\"name\": \"Hill repeats\"")) << shown->shownText().toStdString();
  // The wrapper key must be absent, not merely accompanied by the inner name: what the user reads
  // is the unwrapped object alone, the same name that is then looked up in the database.
  EXPECT_FALSE(shown->shownText().contains("\"arguments\"")) << shown->shownText().toStdString();
  ASSERT_TRUE(app.click("agentChatApprove", chat));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "The tag is made."; })) << assistantText(app, chat).toStdString();
  EXPECT_EQ(tagsNamed("Hill repeats"), 1u);

  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "And a harmless one"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "That call was refused."; })) << assistantText(app, chat).toStdString();
  EXPECT_FALSE(app.find("agentChatApprovalCard", chat)) << "an ambiguous call was put to the user";
  // Index 0 is the approved call of the first question, so the refused one is index 1. Waiting for
  // the closing text first is what makes it certain that this result has been posted.
  ASSERT_EQ(assistant.toolResults().size(), 2u);
  EXPECT_EQ(assistant.toolResults()[1].body["status"], "error");
  EXPECT_EQ(tagsNamed("INNER-TAG"), 0u);
  EXPECT_EQ(tagsNamed("Harmless tag"), 0u);
}

// The quit with an approval card open: the turn is kept as cut, its pending call with it, and
// the next start finds it so in the history.
TEST_P(AssistantApprovalsJourney, AQuitWithAnApprovalCardOpenKeepsTheTurnAsCutWithItsCall) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::toolInstruction("create_tag", Json{{"name", "Hill repeats"}}, "w1");
  // The turn has neither a done() nor anything to follow tool results, and the call is never
  // decided here. The answer therefore has no end of its own, and it is the quit that cuts it.
  turn.stayOpen = true;
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Make me a tag for hill repeats"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatApprove", chat) != nullptr; })) << "no approval card";
  // Taken before the restart, because `chat` is a widget of the first run and must not be used
  // once that run has ended. After it the id alone leads to the stored file.
  const QString id = chat->session()->conversation()->id;

  ASSERT_TRUE(app.restart());
  // Read once and not polled, unlike in the other tests: the cut turn must already be on disk when
  // restart() returns, so a save that came later would fail here.
  const Json stored = storedConversation(app, id);
  ASSERT_TRUE(stored.is_object() && stored["messages"].size() == 2) << stored.dump().substr(0, 800);
  const Json& answer = stored["messages"][1];
  EXPECT_EQ(answer["status"], "cancelled") << answer.dump().substr(0, 800);
  EXPECT_EQ(answer["metadata"]["wasInterrupted"], true);
  ASSERT_EQ(answer["pendingToolCalls"].size(), 1u) << "the pending call was dropped";
  EXPECT_EQ(answer["pendingToolCalls"][0]["id"], "w1");
  EXPECT_TRUE(assistant.toolResults().empty()) << "the call ran";
}

// In Finnish a metric query waiting for the user reads Finnish, its summary too: the date range
// with its length, the aggregation, the limit and the date combining (these were English).
TEST_P(AssistantApprovalsJourney, InFinnishAMetricQuerysSummaryReadsFinnish) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn query;
  query.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
               FakeAssistantBackend::toolInstruction("vadavuv_query",
                                                     Json{{"variables", {"sleep.score"}},
                                                          {"dateRange", {{"type", "pastRolling7days"}}},
                                                          {"rollup", {{"type", "max"}, {"timeframe", "week"}}},
                                                          {"limit", 10},
                                                          {"performDateCombining", true}},
                                                     "q1");
  query.afterToolResults = FakeAssistantBackend::delta("Valmis.") + FakeAssistantBackend::done();
  assistant.queueTurn(query);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  // The language is changed by a restart, so this comes before signing in and opening the chat;
  // the widgets looked at below are then built in the Finnish run.
  ASSERT_TRUE(restartInFinnish(app));
  ASSERT_TRUE(signInToChat(app));
  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  ASSERT_TRUE(chat) << "no assistant chat opened";

  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Paras unipisteeni viikoittain?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatApprove", chat) != nullptr; })) << "no approval card";
  app.settle();
  ASSERT_TRUE(app.click("agentChatApprovalDetails", chat));
  app.settle();
  QWidget* card = app.find("agentChatApprovalCard", chat);
  ASSERT_TRUE(card);
  // The call's own name, written out in capitals, is a name.
  expectNoEnglish(card, QStringLiteral("metric query card"), {QStringLiteral("query")});
  QStringList shown;
  // Only labels on show are collected, since a hidden one is nothing the user reads. They are
  // joined by line breaks, so a phrase looked for below has to stand within one line and cannot be
  // pieced together from two neighbouring labels.
  for (auto* label : card->findChildren<QLabel*>()) {
    if (JourneyDriver::isShown(label)) shown << label->text();
  }
  const QString all = shown.join(QLatin1Char('\n'));
  // The last seven days begin at the start of the seventh day back: 7 whole days before today's
  // end, whatever the hour now.
  EXPECT_TRUE(all.contains(QStringLiteral("7 päivää)"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("10 tulosta"))) << all.toStdString();
}

// Five tests by two window sizes make ten cases, and formName gives each its suffix. A test added
// to this fixture runs in both sizes without further registration, so its steps must work in the
// phone layout too.
INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantApprovalsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace approvals_journey
}  // namespace vadavuv::test
