// An answer's parts in their places as the user meets them: while a tool works, the grey
// placeholder until the tool has run its 150 ms, then its progress line alone; the answer's
// formulas between dollars typeset and backslashed brackets left as words; a write waiting for
// the user stands above the answer's words and, approved, lands in the store.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTextDocument>
#include <QTimer>

#include "assistant_chat_steps.h"
#include "common_components/ai/skeleton_shimmer.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_chat_message_list.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/state/agent_chat_state.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/repositories/planning_repositories.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "support/rendered_text.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace message_parts_journey {

using Json = nlohmann::ordered_json;

class AssistantMessagePartsJourney : public ::testing::TestWithParam<QSize> {};

assistant::AgentMessageWidget* lastAnswer(assistant::AgentChatApp* chat) {
  const auto views = chat->findChild<assistant::AgentChatMessageList*>()->views();
  return views.empty() ? nullptr : views.back();
}

QWidget* shownIn(QWidget* root, const QString& name) {
  for (QWidget* w : root->findChildren<QWidget*>(name)) {
    if (JourneyDriver::isShown(w)) return w;
  }
  return nullptr;
}

TEST_P(AssistantMessagePartsJourney, ToolProgressFormulasAndTheApprovalCardWhereTheUserLooks) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn summary;
  summary.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
                 FakeAssistantBackend::toolInstruction("season_summary", Json::object(), "s1");
  summary.afterToolResults = FakeAssistantBackend::delta("Pace is \\(d/t\\), or $v = d/t$ in km/h.") + FakeAssistantBackend::done();
  assistant.queueTurn(summary);
  const Json step = {{"intensityClass", "active"}, {"name", "Hill"}, {"type", "step"}, {"length", {{"unit", "minute"}, {"value", 2}}}};
  FakeAssistantBackend::Turn save;
  // Words before a first call are its preamble, which the call replaces; these follow a read.
  save.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::toolInstruction("get_users_tags", Json::object(), "r1") +
              FakeAssistantBackend::delta("I can save this workout for you.") +
              FakeAssistantBackend::toolInstruction("create_training_template",
                                                    Json{{"title", "Hills"}, {"workoutType", "run"}, {"structure", {step}}}, "t1");
  save.afterToolResults = FakeAssistantBackend::delta(" Saved.") + FakeAssistantBackend::done();
  assistant.queueTurn(save);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  // A tool that works until the test lets it answer.
  auto tools = app.objects().assistantTools();
  auto templates = app.objects().templateRepository();
  ASSERT_TRUE(tools && templates);
  assistant::ToolDone answer;
  tools->registerAsyncTool("season_summary", [&](const Json&, assistant::ToolDone done) { answer = std::move(done); });
  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  ASSERT_TRUE(chat) << "no assistant chat opened";

  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How fast was my season?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] {
    const auto* conversation = chat->session()->conversation();
    auto* shown = lastAnswer(chat);
    if (!answer || !shown || !conversation || conversation->messages.empty() ||
        conversation->messages.back().currentToolName != QStringLiteral("season_summary")) {
      return false;
    }
    // The view has the running tool too: its wait runs, or its line is there.
    auto* wait = shown->findChild<QTimer*>("agentChatToolProgressDelay");
    return (wait && wait->isActive()) || shownIn(shown, "agentChatToolProgress");
  })) << "the tool never ran";
  assistant::AgentMessageWidget* view = lastAnswer(chat);
  auto* delay = view->findChild<QTimer*>("agentChatToolProgressDelay");
  ASSERT_TRUE(delay);
  // Before the wait is over (the timer may have run out on a slow machine): the placeholder only.
  if (delay->isActive()) {
    EXPECT_FALSE(shownIn(view, "agentChatToolProgress")) << "the progress line came before its 150 ms";
    EXPECT_TRUE(shownIn(view, "agentChatSkeleton"));
    app.fireTimers(delay);
  }
  app.settle();
  QWidget* progress = shownIn(view, "agentChatToolProgress");
  ASSERT_TRUE(progress) << "no progress line for a tool still at work";
  EXPECT_TRUE(static_cast<QLabel*>(progress)->text().contains("season_summary")) << static_cast<QLabel*>(progress)->text().toStdString();
  EXPECT_FALSE(shownIn(view, "agentChatSkeleton")) << "the placeholder is drawn with the progress line";

  answer(assistant::ToolReply::of(Json{{"averageSpeed", 11.2}}));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).endsWith("in km/h."); })) << assistantText(app, chat).toStdString();
  ASSERT_TRUE(app.waitFor([&] { return !chat->session()->notifier().state().isLoading; }));
  app.settle();
  view = lastAnswer(chat);
  EXPECT_FALSE(shownIn(view, "agentChatToolProgress")) << "the line stayed after the tool's result";
  EXPECT_FALSE(shownIn(view, "agentChatSkeleton"));
  // One formula, the one between dollars; the brackets read as words.
  auto* body = qobject_cast<ui::VadavuvMarkdownBody*>(shownIn(view, "agentChatAssistantText"));
  ASSERT_TRUE(body);
  EXPECT_EQ(typesetFormulasShown(*body->document()), 1);
  EXPECT_TRUE(body->document()->toPlainText().startsWith("Pace is (d/t), or ")) << body->document()->toPlainText().toStdString();
  ASSERT_EQ(assistant.toolResults().size(), 1u);
  EXPECT_EQ(assistant.toolResults()[0].body["result"]["result"]["averageSpeed"], 11.2) << assistant.toolResults()[0].body.dump();

  // A write waits on its card, above the words that ask for it.
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Save a hill workout"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  QWidget* card = app.waitForWidget("agentChatApproval_t1", chat);
  ASSERT_TRUE(card) << "no approval card";
  app.settle();
  view = lastAnswer(chat);
  QWidget* words = shownIn(view, "agentChatAssistantText");
  ASSERT_TRUE(words) << "no words in the answer";
  QWidget* read = shownIn(view, "agentChatToolResult");
  ASSERT_TRUE(read) << "the read's result is not shown";
  EXPECT_LT(card->mapTo(view, QPoint(0, 0)).y(), read->mapTo(view, QPoint(0, 0)).y()) << "the card is drawn after the body";
  EXPECT_LT(card->mapTo(view, QPoint(0, 0)).y(), words->mapTo(view, QPoint(0, 0)).y()) << "the card is drawn after the body";
  EXPECT_TRUE(templates->getTemplates().empty());
  ASSERT_TRUE(app.click("agentChatApprove", card));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).endsWith("Saved."); })) << assistantText(app, chat).toStdString();
  ASSERT_EQ(templates->getTemplates().size(), 1u);
  EXPECT_EQ(templates->getTemplates()[0].title, "Hills");
  ASSERT_EQ(assistant.toolResults().size(), 3u);
  EXPECT_EQ(assistant.toolResults()[2].body["tool_call_id"], "t1");
  EXPECT_EQ(assistant.toolResults()[2].body["status"], "success");
  EXPECT_TRUE(assistant.refusals().isEmpty()) << assistant.refusals().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantMessagePartsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace message_parts_journey
}  // namespace vadavuv::test
