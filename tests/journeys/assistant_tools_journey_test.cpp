// The assistant's tools from the chat: the user asks, the backend's assistant reads the tags (at
// once), tags a day and schedules a session (writes the user approves with a click each); the
// tag lands in the store and the planned session in the planning file. A second turn reads a run,
// tags it from approved code, writes a template and opens the run's page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "data/vadavuv_database.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
#include "vadavuv_app/training_wiring.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "assistant_chat_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class AssistantToolsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(AssistantToolsJourney, TheAssistantTagsADayAndSchedulesAnApprovedSessionIntoTheStore) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("On it. ") +
              FakeAssistantBackend::toolInstruction("get_users_tags", Json::object(), "c0") +
              FakeAssistantBackend::toolInstruction("assign_tag", Json{{"tagId", "tag-easy"}, {"dates", {"2025-01-16T01:00:00+02:00"}}}, "c1") +
              FakeAssistantBackend::toolInstruction(
                  "schedule_training_session", Json{{"templateId", "tpl-tempo"}, {"scheduledDate", "2030-05-04T07:30:00"}, {"notes", "steady"}},
                  "c2") +
              FakeAssistantBackend::delta("Done.") + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  // The chat answers a signed-in user only.
  ASSERT_TRUE(signInToChat(app));

  // What the user has: a tag type and a template.
  auto database = app.objects().database();
  ASSERT_TRUE(database);
  database->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                                   "VALUES ('tag-easy', 'easy', 'Easy', 'manual', '#808080')"));
  auto templates = app.objects().templateRepository();
  auto planned = app.objects().plannedSessionRepository();
  ASSERT_TRUE(templates && planned);
  templates->saveTemplate(planning::TrainingSessionTemplate("tpl-tempo", "Tempo", planning::WorkoutType::run, QDateTime::currentDateTime()));

  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Tag the 16th as easy and plan a tempo run"));
  ASSERT_TRUE(app.press(Qt::Key_Return));

  // The read runs at once and its answer goes back to the backend.
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 1; }));
  EXPECT_EQ(assistant.toolResults()[0].body["tool_call_id"], "c0");
  EXPECT_EQ(assistant.toolResults()[0].body["result"]["result"][0]["name"], "Easy");

  // The tag waits for the user; approved, it is stored on the day the text writes.
  QWidget* tagCard = app.waitForWidget("agentChatApproval_c1", chat);
  ASSERT_TRUE(tagCard) << "no approval card for the tag";
  const qint64 day = QDateTime(QDate(2025, 1, 16), QTime(0, 0)).toSecsSinceEpoch();
  auto tagsOnTheDay = [&] {
    const auto rows = database->select(QStringLiteral("SELECT count(*) FROM tags WHERE abstract_tag_id = 'tag-easy' AND start_day = ?"), {day});
    return rows.empty() ? qint64(-1) : std::get<qint64>(rows[0].values()[0]);
  };
  EXPECT_EQ(tagsOnTheDay(), 0);
  ASSERT_TRUE(app.click("agentChatApprove", tagCard));
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 2; }));
  EXPECT_EQ(assistant.toolResults()[1].body["status"], "success");
  EXPECT_EQ(tagsOnTheDay(), 1);

  // The schedule likewise: nothing is planned until the click. It waited beside the tag; the
  // card is drawn anew once the tag's result is in.
  app.settle();
  QWidget* scheduleCard = app.waitForWidget("agentChatApproval_c2", chat);
  ASSERT_TRUE(scheduleCard) << "no approval card for the schedule";
  EXPECT_TRUE(planned->getPlannedSessions().empty());
  ASSERT_TRUE(app.click("agentChatApprove", scheduleCard));
  ASSERT_TRUE(app.waitFor([&] { return planned->getPlannedSessions().size() == 1; }));
  const auto session = planned->getPlannedSessions().front();
  EXPECT_EQ(session.templateId, "tpl-tempo");
  EXPECT_EQ(session.scheduledDate, QDateTime(QDate(2030, 5, 4), QTime(7, 30)));
  EXPECT_EQ(session.notes, QString("steady"));
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 3; }));
  EXPECT_EQ(assistant.toolResults()[2].body["status"], "success");
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).endsWith("Done."); }));
}

// The page a tool opened: a window of its own on the desktop, a pushed page on a phone.
QWidget* shownSessionDetails() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (QWidget* w : top->findChildren<QWidget*>(QStringLiteral("trainingSessionDetailsWithQuery")))
      if (JourneyDriver::isShown(w)) return w;
  }
  return nullptr;
}

TEST_P(AssistantToolsJourney, TheAssistantReadsARunTagsItFromCodeWritesATemplateAndOpensTheRun) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  const Json step = {{"intensityClass", "active"}, {"name", "Hill"}, {"type", "step"}, {"length", {{"unit", "minute"}, {"value", 1.5}}}};
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Looking. ") +
              FakeAssistantBackend::toolInstruction("get_training_session_by_id", Json{{"sessionId", "run-1"}}, "c0") +
              FakeAssistantBackend::toolInstruction(
                  "run_code",
                  Json{{"code", "function main()\n  local r = assign_tag({tagId = 'tag-hard', sessionIds = {'run-1'}})\n  log(r.message)\n  return r.message\nend"}},
                  "c1") +
              FakeAssistantBackend::toolInstruction("create_training_template",
                                                    Json{{"title", "Hill repeats"}, {"workoutType", "run"}, {"structure", {step}}}, "c2") +
              FakeAssistantBackend::toolInstruction("open_training_session", Json{{"sessionId", "run-1"}}, "c3") +
              FakeAssistantBackend::delta("Opened.") + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  // The chat answers a signed-in user only.
  ASSERT_TRUE(signInToChat(app));

  // What the user has: one run and a tag type.
  auto database = app.objects().database();
  ASSERT_TRUE(database);
  training::TrainingSession run;
  run.id = QStringLiteral("run-1");
  run.type = QStringLiteral("running");
  run.integration = QStringLiteral("polar");
  run.startTime = DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 2), QTime(8, 0)));
  run.endTime = run.startTime.plusSeconds(1800);
  run.date = run.startTime;
  run.duration = seconds(1800);
  run.totalDistance = 6000.0;
  training::saveTrainingSession(*database, app.objects().trainingServices())(run, {});
  database->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                                   "VALUES ('tag-hard', 'hard', 'Hard', 'manual', '#808080')"));
  auto templates = app.objects().templateRepository();
  ASSERT_TRUE(templates);

  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Tag my last run as hard and open it"));
  ASSERT_TRUE(app.press(Qt::Key_Return));

  // The read runs at once (on a worker) and its answer goes back.
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 1; }));
  EXPECT_EQ(assistant.toolResults()[0].body["tool_call_id"], "c0");
  EXPECT_EQ(assistant.toolResults()[0].body["status"], "success") << assistant.toolResults()[0].body.dump();

  // Code waits for the user; approved, its tool call tags the run.
  QWidget* codeCard = app.waitForWidget("agentChatApproval_c1", chat);
  ASSERT_TRUE(codeCard) << "no approval card for the code";
  auto sessionTags = [&] {
    const auto rows = database->select(QStringLiteral("SELECT count(*) FROM tags WHERE abstract_tag_id = 'tag-hard' AND session_id = 'run-1'"));
    return rows.empty() ? qint64(-1) : std::get<qint64>(rows[0].values()[0]);
  };
  EXPECT_EQ(sessionTags(), 0);
  ASSERT_TRUE(app.click("agentChatApprove", codeCard));
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 2; }));
  EXPECT_EQ(assistant.toolResults()[1].body["status"], "success") << assistant.toolResults()[1].body.dump();
  EXPECT_EQ(sessionTags(), 1);

  // The template likewise, into the planning file, its minutes in seconds (the card drawn anew
  // once the code's result is in).
  app.settle();
  QWidget* templateCard = app.waitForWidget("agentChatApproval_c2", chat);
  ASSERT_TRUE(templateCard) << "no approval card for the template";
  EXPECT_TRUE(templates->getTemplates().empty());
  ASSERT_TRUE(app.click("agentChatApprove", templateCard));
  ASSERT_TRUE(app.waitFor([&] { return templates->getTemplates().size() == 1; }));
  EXPECT_EQ(templates->getTemplates()[0].title, "Hill repeats");
  EXPECT_EQ(templates->getTemplates()[0].structure[0].toMap()["length"]["value"], 90);

  // Opening needs no approval: the run's page shows.
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 4; }));
  EXPECT_EQ(assistant.toolResults()[3].body["status"], "success") << assistant.toolResults()[3].body.dump();
  app.settle();
  ASSERT_TRUE(app.waitFor([&] { return shownSessionDetails() != nullptr; })) << "the run's page did not open";
  // The tag the code placed is on the run's page (its chip names the tag's type).
  EXPECT_TRUE(app.waitFor([&] {
    QWidget* details = shownSessionDetails();
    auto* chip = details ? app.find<QLabel>("tagLabel", details) : nullptr;
    return chip && chip->text() == "hard";
  })) << "the tag is not on the run's page";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantToolsJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
