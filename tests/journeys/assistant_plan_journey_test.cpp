// The assistant works through a plan: the card over the composer counts the steps as the backend
// reports them and folds itself when the answer is done, and the user unfolds it with a click; the
// send button shows only while there is something to send. A training-template widget that the
// assistant adds to the dashboard is previewed in the chat above its result.
#include <gtest/gtest.h>

#include <QScrollArea>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "assistant_chat_steps.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_plan_progress_header.h"
#include "features/home/controllers/home_page_controller.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class AssistantPlanJourney : public ::testing::TestWithParam<QSize> {};

Json planConversation(JourneyDriver& app) {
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

QByteArray planStepsEvent(const char* type, const Json& steps) { return FakeAssistantBackend::data(Json{{"type", type}, {"plan", {{"steps", steps}}}}); }

QString planLabelText(JourneyDriver& app, const QString& key, QWidget* within) {
  auto* label = app.find<QLabel>(key, within);
  return label ? label->text() : QStringLiteral("<none>");
}

TEST_P(AssistantPlanJourney, ThePlanCardCountsTheStepsFoldsWhenTheAnswerIsDoneAndOpensByAClick) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              planStepsEvent("workflow_start", Json::array({{{"id", "s1"}, {"title", "Read your runs"}, {"status", "in_progress"}},
                                                       {{"id", "s2"}, {"title", "Compare the weeks"}, {"status", "pending"}}})) +
              FakeAssistantBackend::delta("Reading your runs. ");
  turn.stayOpen = true;
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";
  auto* input = app.find<assistant::AgentChatInputWidget>("agentChatInput", chat);
  ASSERT_TRUE(input);
  // The send slot faded out lets taps through to what is under it.
  auto sendOffered = [&] {
    auto* send = app.find("agentChatSend", chat);
    return send && !send->testAttribute(Qt::WA_TransparentForMouseEvents);
  };

  // Nothing typed, nothing to send: the send button is not offered; typing brings it.
  app.settle();
  EXPECT_FALSE(sendOffered());
  EXPECT_FALSE(app.click(app.find("agentChatSend", chat))) << "an empty composer took a press on send";
  EXPECT_TRUE(assistant.streamRequests().empty());
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Was this week harder than the last?"));
  app.settle();
  EXPECT_TRUE(sendOffered());
  ASSERT_TRUE(app.press(Qt::Key_Return));

  // The plan shows over the composer as the backend reports it; Stop is offered meanwhile.
  ASSERT_TRUE(app.waitFor([&] { return planLabelText(app, "agent_plan_progress_label", chat) == "0/2 steps"; }))
      << planLabelText(app, "agent_plan_progress_label", chat).toStdString();
  EXPECT_TRUE(app.find("agentChatStop", chat));
  EXPECT_TRUE(app.find("agent_plan_progress_bar", chat));
  EXPECT_TRUE(app.waitFor([&] { return app.find("Read your runs", chat) && app.find("Compare the weeks", chat); }))
      << "the steps are not listed";
  ASSERT_TRUE(app.waitFor([&] { return assistant.server().openCount() == 1; }));
  assistant.server().sendMore(planStepsEvent("workflow_update", Json::array({{{"id", "s1"}, {"title", "Read your runs"}, {"status", "completed"}},
                                                                         {{"id", "s2"}, {"title", "Compare the weeks"}, {"status", "in_progress"}}})));
  ASSERT_TRUE(app.waitFor([&] { return planLabelText(app, "agent_plan_progress_label", chat) == "1/2 steps"; }));
  EXPECT_TRUE(app.waitFor([&] { return planLabelText(app, "agent_plan_completed_count", chat) == "1 task done"; }));

  // The answer ends: every step is done and the card folds away to its header.
  assistant.server().sendMore(FakeAssistantBackend::delta("This week was harder.") + FakeAssistantBackend::done());
  ASSERT_TRUE(app.waitFor([&] { return planLabelText(app, "agent_plan_progress_label", chat) == "2/2 steps"; }));
  ASSERT_TRUE(app.waitFor([&] { return !app.find("agentChatStop", chat); }));
  app.settle();
  auto* header = app.find<assistant::AgentPlanProgressHeader>("agent_plan_header", chat);
  ASSERT_TRUE(header);
  EXPECT_FALSE(header->isExpanded());
  EXPECT_FALSE(app.find("Read your runs", chat));
  EXPECT_FALSE(app.find("agent_plan_progress_bar", chat));
  EXPECT_TRUE(app.find("agent_plan_done", chat)) << "no check for a finished plan";
  // The field is empty again and nothing runs: no send button.
  EXPECT_FALSE(sendOffered());

  ASSERT_TRUE(app.click(app.find("agent_plan_toggle", chat)));
  EXPECT_TRUE(header->isExpanded());
  EXPECT_TRUE(app.waitFor([&] { return app.find("Read your runs", chat) && app.find("Compare the weeks", chat); }))
      << "the unfolded card lists no steps";
  EXPECT_EQ(planLabelText(app, "agent_plan_completed_count", chat), "2 tasks done");
  // Both steps are read whole in the card, not through a sliver that scrolls.
  app.settle();
  auto* scroll = app.find<QScrollArea>("agent_plan_steps_scroll", chat);
  ASSERT_TRUE(scroll);
  for (const char* title : {"Read your runs", "Compare the weeks"}) {
    QWidget* row = app.find(title, chat);
    ASSERT_TRUE(row) << title;
    const QRect inView(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView)) << title << " lies outside the card's "
                                                             << scroll->viewport()->height() << " px";
  }

  // The conversation keeps the plan with its steps done.
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = planConversation(app);
    if (!c.is_object() || c["messages"].size() != 2) return false;
    const Json& steps = c["messages"][1]["planSteps"];
    return steps.is_array() && steps.size() == 2 && steps[0]["status"] == "completed" && steps[1]["status"] == "completed" &&
           c["messages"][1]["status"] == "completed";
  })) << planConversation(app).dump();
}

// The dashboard-widget tool adds a training-template widget; its result in the chat carries the
// template preview, and the dashboard and the conversation file hold what the preview shows.
TEST_P(AssistantPlanJourney, ATemplateWidgetTheAssistantAddsIsPreviewedAboveItsResult) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  ui::VadavuvWidgetSpecV2 widget;
  widget.id = QStringLiteral("tempo-template");
  widget.title = QStringLiteral("Tempo session");
  widget.kind = ui::WidgetKind::visualization;
  ui::EntitySelectionData data;
  data.source = QStringLiteral("templates");
  data.entityIds = std::vector<QString>{QStringLiteral("tempo-template")};
  widget.data = data;
  widget.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::trainingSessionTemplate);
  widget.layout.width = 4;
  widget.layout.height = 3;
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", widget.toMap()}}, "call-t") +
              FakeAssistantBackend::delta("I added the tempo session to your dashboard.") + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Put my tempo session on the dashboard"));
  if (app.isPhone()) {
    // The metrics page's chat asks in its approval card.
    ASSERT_TRUE(app.press(Qt::Key_Return));
    QWidget* approve = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (approve = app.find("agentChatApprove", chat)) != nullptr; })) << "no approval card";
    ASSERT_TRUE(app.click(approve));
  } else {
    // Home's side panel shows the widget for saving first.
    ASSERT_TRUE(app.withModal([&] { EXPECT_TRUE(app.press(Qt::Key_Return)); },
                              [&](QWidget* dialog) { EXPECT_TRUE(app.click(app.find("confirmSave", dialog))); }));
  }
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).endsWith("I added the tempo session to your dashboard."); }));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatTemplatePreview", chat) != nullptr; }))
      << "the template widget's result shows no preview";
  QWidget* preview = app.find("agentChatTemplatePreview", chat);
  EXPECT_TRUE(app.find("agentChatToolResult", preview)) << "the result card is not under the preview";
  EXPECT_TRUE(app.find("agentChatWidget", preview)) << "the preview holds no widget view";

  // What the preview stands for: the widget on the dashboard and the tool's result in the file.
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] {
    const auto c = planConversation(app);
    return c.is_object() && c["messages"].size() == 2 && c["messages"][1]["toolResults"].size() == 1;
  })) << planConversation(app).dump();
  const Json result = planConversation(app)["messages"][1]["toolResults"][0];
  EXPECT_EQ(result["toolName"], "create_or_update_dashboard_widget");
  EXPECT_EQ(result["success"], true);
  EXPECT_EQ(result["result"]["widget_id"], "tempo-template");
  EXPECT_EQ(result["result"]["widget_type"], "trainingSessionTemplate");
  EXPECT_EQ(result["result"]["widget_name"], "Tempo session");
  const auto& widgets = controller->currentDashboardWidgets();
  const bool stored = std::any_of(widgets.begin(), widgets.end(), [](const auto& w) {
    return w.id == "tempo-template" && w.view() == ui::WidgetView::trainingSessionTemplate;
  });
  EXPECT_TRUE(stored) << "the dashboard does not hold the template widget";
}

// A plan of 2,000 steps: the card lists a bounded number and counts the rest, the window keeps
// taking the stream, and the answer after the plan arrives and ends the turn.
TEST_P(AssistantPlanJourney, APlanOfTwoThousandStepsIsCountedNotListedAndTheAnswerAfterItArrives) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  Json steps = Json::array();
  for (int i = 0; i < 2000; ++i) {
    steps.push_back({{"id", "s" + std::to_string(i)}, {"title", "Step " + std::to_string(i)}, {"status", i == 0 ? "in_progress" : "pending"}});
  }
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + planStepsEvent("workflow_start", steps) +
              FakeAssistantBackend::delta("Two thousand steps later: all fine.") + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Plan my season"));
  ASSERT_TRUE(app.press(Qt::Key_Return));

  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Two thousand steps later: all fine."; })) << assistantText(app, chat).toStdString();
  ASSERT_TRUE(app.waitFor([&] { return !app.find("agentChatStop", chat); }));
  ASSERT_TRUE(app.waitFor([&] { return planLabelText(app, "agent_plan_progress_label", chat) == "2000/2000 steps"; }));
  // Finished, the card folds; unfolded, it lists a bounded number of rows and counts the rest.
  auto* header = app.find<assistant::AgentPlanProgressHeader>("agent_plan_header", chat);
  ASSERT_TRUE(header);
  app.settle();
  EXPECT_FALSE(header->isExpanded());
  ASSERT_TRUE(app.click(app.find("agent_plan_toggle", chat)));
  app.settle();
  ASSERT_TRUE(header->isExpanded());
  // The rows are laid out at their own height and scroll inside the card.
  int rows = 0;
  for (auto* row : header->findChildren<QLabel*>("agent_plan_step_title")) rows += row->isVisibleTo(header);
  EXPECT_EQ(rows, 40);
  app.window()->grab().save(QStringLiteral("/tmp/plan_%1.png").arg(app.isPhone() ? "phone" : "desktop"));
  EXPECT_EQ(planLabelText(app, "agent_plan_more_steps", chat), QString::fromUtf8("… and 1,960 more steps"));
  EXPECT_EQ(planLabelText(app, "agent_plan_completed_count", chat), "2000 tasks done");
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = planConversation(app);
    return c.is_object() && c["messages"].size() == 2 && c["messages"][1]["status"] == "completed" &&
           c["messages"][1]["planSteps"].size() == 2000;
  }));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantPlanJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
