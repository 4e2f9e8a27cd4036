// The assistant: the user opens a chat (Home's side panel on the desktop, the Metrics page's
// vadavuv.ai on a phone), types a question, sees the answer stream in from the backend, and
// finds the conversation kept with its index entry in "chats" of the documents folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "dependency_injection/service_registry.h"
#include "features/home/controllers/home_page_controller.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class AssistantChatJourney : public ::testing::TestWithParam<QSize> {};

Json readJson(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}

// The chat as the user opens it.
QWidget* openChat(JourneyDriver& app) {
  if (app.isPhone()) {
    EXPECT_TRUE(app.goByPagesSheet("Metrics"));
    app.settle();
    EXPECT_TRUE(app.click("metricsAssistant"));
    app.settle();
    return app.waitForWidget("metricsChat");
  }
  EXPECT_TRUE(app.goBySidebar({"Home"}));
  app.settle();
  // The composer stands over a dashboard that holds a widget: one is stored first.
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
  // The composer rests as the "vadavuv.ai" pill; opened, it leads to the side panel.
  if (!app.find("ai_composer_expand_button")) {
    EXPECT_TRUE(app.click("ai_composer_pill"));
    app.settle();
    EXPECT_TRUE(app.waitForWidget("ai_composer_expand_button"));
  }
  EXPECT_TRUE(app.click("ai_composer_expand_button"));
  app.settle();
  return app.waitForWidget("ai_side_panel_chat");
}

QString assistantText(JourneyDriver& app, QWidget* chat) {
  QString text;
  for (QWidget* w : app.findAll("agentChatAssistantText", chat)) {
    if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
  }
  return text;
}

TEST_P(AssistantChatJourney, AQuestionGetsAStreamedAnswerAndTheConversationIsKept) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::delta("You ran ");
  turn.stayOpen = true;
  assistant.queueTurn(turn);
  ASSERT_TRUE(app.start());

  QWidget* chat = openChat(app);
  ASSERT_TRUE(chat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How far did I run this week?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));

  // The first words show while the answer is still coming; the stop button is offered meanwhile.
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "You ran "; }));
  EXPECT_TRUE(app.find("agentChatStop", chat));
  ASSERT_TRUE(app.waitFor([&] { return assistant.server().openCount() == 1; }));
  assistant.server().sendMore(FakeAssistantBackend::delta("12.4 km.") + FakeAssistantBackend::done());
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "You ran 12.4 km."; }));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatSend", chat) != nullptr; }));
  EXPECT_EQ(assistant.streamRequests().back()["user_input"], "How far did I run this week?");

  // The conversation file and its index entry, as the history keeps them.
  const QString chats = QDir(app.home()).filePath("chats");
  ASSERT_TRUE(app.waitFor([&] {
    const Json index = readJson(QDir(chats).filePath("_index.json"));
    if (!index.is_array() || index.empty()) return false;
    const Json file = readJson(QDir(chats).filePath(QString::fromStdString(index[0]["id"].get<std::string>()) + ".json"));
    return file.is_object() && file["messages"].size() == 2 && file["messages"][1]["content"] == "You ran 12.4 km." &&
           file["messages"][1]["status"] == "completed";
  })) << "no conversation with the streamed answer in " << chats.toStdString();
  const Json index = readJson(QDir(chats).filePath("_index.json"));
  EXPECT_EQ(index[0]["title"], "How far did I run this week?");
  EXPECT_EQ(index[0]["messageCount"], 2);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantChatJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
