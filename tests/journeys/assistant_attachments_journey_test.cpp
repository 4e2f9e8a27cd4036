// The assistant with the user's own records: two runs imported, the Metrics page's vadavuv.ai
// chat opened, one run attached through the attach chip's picker and the other written as an
// @-mention chosen from the list, then sent. The backend gets both as context and the
// conversation file keeps them with the question.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include "assistant_chat_steps.h"
#include "data/vadavuv_database.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "training_file_steps.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class AssistantAttachmentsJourney : public ::testing::TestWithParam<QSize> {};

Json readJsonFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}

// The stored sessions' ids, oldest first.
QStringList sessionIds(JourneyDriver& app) {
  QStringList ids;
  for (const auto& row : app.database()->select(QStringLiteral("SELECT id FROM training_sessions ORDER BY start_time"))) {
    const db::SqlValue id = row.value(u"id");
    if (const auto* text = std::get_if<QString>(&id)) ids << *text;
  }
  return ids;
}

// Inside the picker: "Training" chosen in its data-type dropdown (on a phone, the dropdown's sheet).
void chooseTraining(JourneyDriver& app, QWidget* picker) {
  QWidget* dropdown = app.find("attachmentPickerType", picker);
  ASSERT_TRUE(dropdown);
  if (app.isPhone()) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(dropdown)); },
                              [&](QWidget* sheet) { ASSERT_TRUE(app.click("Training", sheet)); }));
    return;
  }
  auto* select = app.find<QComboBox>("dropdownSelect", dropdown);
  ASSERT_TRUE(select);
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(select)); },
                            [&](QWidget*) {
                              // From the list's first row down to the choice.
                              EXPECT_TRUE(app.press(Qt::Key_Home));
                              for (int i = 0; i < select->findText("Training"); ++i) EXPECT_TRUE(app.press(Qt::Key_Down));
                              EXPECT_TRUE(app.press(Qt::Key_Return));
                            }));
  ASSERT_EQ(select->currentText(), "Training");
}

TEST_P(AssistantAttachmentsJourney, ARunFromThePickerAndAMentionedRunGoWithTheQuestion) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  assistant.queueTurn(FakeAssistantBackend::answer({"The second run ", "was faster."}));
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  // The chat answers a signed-in user.
  ASSERT_TRUE(signInToChat(app));
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), 1710057600000LL, "first_run.fit")));
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), 1710230400000LL, "second_run.fit")));
  QStringList ids;
  ASSERT_TRUE(app.waitFor([&] { return (ids = sessionIds(app)).size() == 2; }));
  const QString older = ids[0];
  const QString newer = ids[1];

  if (app.isPhone()) {
    ASSERT_TRUE(app.goByPagesSheet("Metrics"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Explore", "Metrics"}));
  }
  app.settle();
  ASSERT_TRUE(app.click("metricsAssistant"));
  app.settle();
  auto* chat = qobject_cast<assistant::AgentChatApp*>(app.waitForWidget("metricsChat"));
  ASSERT_TRUE(chat) << "the Metrics page opened no chat";

  // What the assistant can work with: the run's sport type, its card listing it.
  QWidget* types = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (types = app.find("1 types", chat)) != nullptr; })) << "no sport-type chip";
  ASSERT_TRUE(app.click(types));
  ASSERT_TRUE(app.waitFor([&] { return app.find("Sport Types (1)") != nullptr; }));
  ASSERT_TRUE(app.click(app.isPhone() ? app.find("agentChatInfoClose") : types));
  ASSERT_TRUE(app.waitFor([&] { return app.find("Sport Types (1)") == nullptr; }));

  // The attach chip: a popup on the desktop, the "Attach Data" sheet on a phone.
  QWidget* attach = app.find("agentChatAttach", chat);
  ASSERT_TRUE(attach) << "the composer offers no attach chip";
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(attach)); },
                            [&](QWidget* picker) {
                              EXPECT_TRUE(app.find("Select a data type", picker));
                              chooseTraining(app, picker);
                              QWidget* row = nullptr;
                              ASSERT_TRUE(app.waitFor([&] { return (row = app.find("attachmentPickerRow_" + older, picker)) != nullptr; }))
                                  << "the picker lists no stored run";
                              EXPECT_TRUE(app.find("attachmentPickerRow_" + newer, picker));
                              ASSERT_TRUE(app.click(row));
                              ASSERT_TRUE(app.waitFor([&] { return app.find("Selected (1)", picker) != nullptr; }));
                              ASSERT_TRUE(app.click("Attach (1)", picker));
                            }));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatAttachment_" + older, chat) != nullptr; }))
      << "the chosen run shows no chip";

  // "@tr" offers the training domain and "/" takes it; the newest run is offered first, Enter
  // chooses it.
  QWidget* field = app.find("agentChatField", chat);
  ASSERT_TRUE(app.type(field, "Compare with @tr"));
  ASSERT_TRUE(app.waitFor([&] { return chat->input()->mentionOptions().size() == 1; }));
  EXPECT_EQ(chat->input()->mentionOptions()[0].displayName, "@training/");
  EXPECT_TRUE(app.find("agentChatMentionList"));
  ASSERT_TRUE(app.typeHere("/"));
  EXPECT_EQ(chat->input()->text(), "Compare with @training/");
  ASSERT_TRUE(app.waitFor([&] { return chat->input()->mentionOptions().size() == 2; })) << "no runs offered after the slash";
  EXPECT_EQ(chat->input()->mentionOptions()[0].id, newer);
  ASSERT_TRUE(app.press(Qt::Key_Return));
  EXPECT_EQ(chat->input()->text(), "Compare with @training/" + newer);
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatAttachment_" + newer, chat) != nullptr; }))
      << "the mentioned run shows no chip";
  EXPECT_EQ(chat->input()->field()->chips().size(), 1u);

  ASSERT_TRUE(app.click(app.find("agentChatSend", chat)));
  ASSERT_TRUE(app.waitFor([&] { return assistant.streamRequests().size() == 1; }));
  const std::string sent = assistant.streamRequests()[0]["user_input"].get<std::string>();
  EXPECT_NE(sent.find("Compare with @training/" + newer.toStdString()), std::string::npos) << sent;
  const auto context = sent.find("<user_attached_context>");
  ASSERT_NE(context, std::string::npos) << sent;
  const std::string attached = sent.substr(context);
  EXPECT_LT(attached.find(older.toStdString()), attached.find(newer.toStdString())) << "not both, in the order chosen: " << sent;
  EXPECT_NE(attached.find(newer.toStdString()), std::string::npos) << sent;
  // Sent: the composer is empty and its chips are gone.
  ASSERT_TRUE(app.waitFor([&] { return chat->pendingAttachments().empty() && chat->input()->text().isEmpty(); }));
  // The question shows with its two attachments.
  ASSERT_TRUE(app.waitFor([&] { return app.findAll("agentChatMessageAttachment", chat).size() == 2; }));

  const QString chats = QDir(app.home()).filePath("chats");
  ASSERT_TRUE(app.waitFor([&] {
    const Json index = readJsonFile(QDir(chats).filePath("_index.json"));
    if (!index.is_array() || index.empty()) return false;
    const Json file = readJsonFile(QDir(chats).filePath(QString::fromStdString(index[0]["id"].get<std::string>()) + ".json"));
    return file.is_object() && file["messages"].size() == 2 && file["messages"][1]["status"] == "completed";
  })) << "no conversation with the answer in " << chats.toStdString();
  const Json index = readJsonFile(QDir(chats).filePath("_index.json"));
  const Json file = readJsonFile(QDir(chats).filePath(QString::fromStdString(index[0]["id"].get<std::string>()) + ".json"));
  const Json& question = file["messages"][0];
  EXPECT_EQ(question["content"], ("Compare with @training/" + newer).toStdString());
  ASSERT_EQ(question["attachments"].size(), 2u) << question.dump();
  EXPECT_NE(question["attachments"][0].dump().find(older.toStdString()), std::string::npos);
  EXPECT_NE(question["attachments"][1].dump().find(newer.toStdString()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantAttachmentsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
