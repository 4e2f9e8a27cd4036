// The assistant's tools from the chat: the user asks, the backend's assistant reads the tags (at
// once), tags a day and schedules a session (writes the user approves with a click each); the
// tag lands in the store and the planned session in the planning file.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/planning_repositories.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class AssistantToolsJourney : public ::testing::TestWithParam<QSize> {};

// The chat as the user opens it: Home's side panel on the desktop, the Metrics page's
// vadavuv.ai on a phone.
QWidget* openToolsChat(JourneyDriver& app) {
  if (app.isPhone()) {
    EXPECT_TRUE(app.goByPagesSheet("Metrics"));
    app.settle();
    EXPECT_TRUE(app.click("metricsAssistant"));
    app.settle();
    return app.waitForWidget("metricsChat");
  }
  EXPECT_TRUE(app.goBySidebar({"Home"}));
  app.settle();
  auto controller = app.registry().tryFind<home::HomePageController>();
  EXPECT_TRUE(controller);
  if (!controller) return nullptr;
  EXPECT_TRUE(app.waitFor([&] { return !controller->selectedDashboardName().isEmpty(); }));
  ui::VadavuvWidgetSpecV2 widget;
  widget.id = QStringLiteral("journey-widget");
  widget.title = QStringLiteral("Distance");
  widget.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::statCard);
  widget.layout.width = 4;
  widget.layout.height = 2;
  controller->placeAndAddNewWidget(widget, std::nullopt, std::nullopt, false);
  app.settle();
  if (!app.find("ai_composer_expand_button")) {
    EXPECT_TRUE(app.click("ai_composer_pill"));
    app.settle();
    EXPECT_TRUE(app.waitForWidget("ai_composer_expand_button"));
  }
  EXPECT_TRUE(app.click("ai_composer_expand_button"));
  app.settle();
  return app.waitForWidget("ai_side_panel_chat");
}

QString toolsChatText(JourneyDriver& app, QWidget* chat) {
  QString text;
  for (QWidget* w : app.findAll("agentChatAssistantText", chat)) {
    if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
    // The chat draws the answer as markdown.
    if (auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(w)) text = body->markdownText();
  }
  return text;
}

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
  app.backend().addAccount("aino@example.com", "juoksu-2024", "Aino");
  ASSERT_TRUE(app.start());
  // The chat answers a signed-in user only.
  ASSERT_TRUE(app.signIn("aino@example.com", "juoksu-2024"));

  // What the user has: a tag type and a template.
  auto database = app.registry().tryFind<db::VadavuvDatabase>();
  ASSERT_TRUE(database);
  database->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                                   "VALUES ('tag-easy', 'easy', 'Easy', 'manual', '#808080')"));
  auto templates = app.registry().tryFind<planning::AbstractTrainingSessionTemplateRepository>();
  auto planned = app.registry().tryFind<planning::AbstractPlannedTrainingSessionRepository>();
  ASSERT_TRUE(templates && planned);
  templates->saveTemplate(planning::TrainingSessionTemplate("tpl-tempo", "Tempo", planning::WorkoutType::run, QDateTime::currentDateTime()));

  QWidget* chat = openToolsChat(app);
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

  // The schedule likewise: nothing is planned until the click.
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
  ASSERT_TRUE(app.waitFor([&] { return toolsChatText(app, chat).endsWith("Done."); }));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantToolsJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
