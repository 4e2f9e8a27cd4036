// The assistant with the user's own records: two runs imported, the Metrics page's vadavuv.ai
// chat opened, one run attached through the attach chip's picker and the other written as an
// @-mention chosen from the list, then sent. The backend gets both as context and the
// conversation file keeps them with the question.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include "account_export_steps.h"
#include "assistant_chat_steps.h"
#include "data/vadavuv_database.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/mention_text_editing_controller.h"
#include "journeys/finnish_text_checks.h"
#include "journeys/language_steps.h"
#include "l10n/texts/chat_texts.h"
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

// Inside the picker: `kind` chosen in its data-type dropdown (on a phone, the dropdown's sheet).
void chooseKind(JourneyDriver& app, QWidget* picker, const QString& kind) {
  QWidget* dropdown = app.find("attachmentPickerType", picker);
  ASSERT_TRUE(dropdown);
  if (app.isPhone()) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(dropdown)); },
                              [&](QWidget* sheet) { ASSERT_TRUE(app.click(kind, sheet)); }));
    return;
  }
  auto* select = app.find<QComboBox>("dropdownSelect", dropdown);
  ASSERT_TRUE(select);
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(select)); },
                            [&](QWidget*) {
                              // From the list's first row down to the choice.
                              EXPECT_TRUE(app.press(Qt::Key_Home));
                              for (int i = 0; i < select->findText(kind); ++i) EXPECT_TRUE(app.press(Qt::Key_Down));
                              EXPECT_TRUE(app.press(Qt::Key_Return));
                            }));
  ASSERT_EQ(select->currentText(), kind);
}

void chooseTraining(JourneyDriver& app, QWidget* picker) { chooseKind(app, picker, QStringLiteral("Training")); }

// The rows the picker's list shows.
std::vector<QWidget*> shownRows(QWidget* picker) {
  std::vector<QWidget*> rows;
  for (QWidget* w : picker->findChildren<QWidget*>()) {
    if (w->objectName().startsWith(QLatin1String("attachmentPickerRow_")) && JourneyDriver::isShown(w)) rows.push_back(w);
  }
  return rows;
}

// The attachment chips the composer shows, waiting to go with the next question.
int composerChips(QWidget* chat) {
  int shown = 0;
  for (QWidget* w : chat->findChildren<QWidget*>()) {
    if (w->objectName().startsWith(QLatin1String("agentChatAttachment_")) && JourneyDriver::isShown(w)) ++shown;
  }
  return shown;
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

  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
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
  auto* field = app.find<assistant::MentionTextEdit>("agentChatField", chat);
  ASSERT_TRUE(field);
  // The mention list's rows as shown: each result's id and name.
  auto offered = [&] {
    std::vector<std::pair<QString, QString>> rows;
    QWidget* list = app.find("agentChatMentionList");
    if (!list || !list->isVisible()) return rows;
    for (auto* row : list->findChildren<QWidget*>("agentChatMentionOption")) {
      if (!row->isHidden()) rows.emplace_back(row->property("resultId").toString(), row->property("displayName").toString());
    }
    return rows;
  };
  ASSERT_TRUE(app.type(field, "Compare with @tr"));
  ASSERT_TRUE(app.waitFor([&] { return offered().size() == 1; }));
  EXPECT_EQ(offered()[0].second, "@training/");
  ASSERT_TRUE(app.typeHere("/"));
  EXPECT_EQ(field->toPlainText(), "Compare with @training/");
  ASSERT_TRUE(app.waitFor([&] { return offered().size() == 2; })) << "no runs offered after the slash";
  EXPECT_EQ(offered()[0].first, newer);
  ASSERT_TRUE(app.press(Qt::Key_Return));
  EXPECT_EQ(field->toPlainText(), "Compare with @training/" + newer);
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatAttachment_" + newer, chat) != nullptr; }))
      << "the mentioned run shows no chip";
  EXPECT_EQ(field->chips().size(), 1u);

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
  ASSERT_TRUE(app.waitFor([&] { return composerChips(chat) == 0 && field->toPlainText().isEmpty(); }));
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

// The attach chip's picker goes through all six kinds of records: a Polar export brings a run and
// a year of nights and days; the nights come a page at a time ("Load More"); a night and the run
// chosen on the way are attached together.
TEST_P(AssistantAttachmentsJourney, ThePickerGoesThroughEveryKindAndPagesThroughAYearOfNights) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  const bench::GeneratedExports exports = writeSmallExport(app);
  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report));
  const QStringList runs = sessionIds(app);
  ASSERT_EQ(runs.size(), 1) << report.toStdString();

  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  ASSERT_TRUE(chat) << "the Metrics page opened no chat";
  ASSERT_TRUE(app.find("agentChatAttach", chat)) << "the composer offers no attach chip";

  QString night;
  // Looked up at the press: the composer's bar may be built again meanwhile (the import's last
  // changes reach the chat late on a busy machine).
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("agentChatAttach", chat)); }, [&](QWidget* picker) {
    // A kind's list has come in: its rows, or the words that it holds none; never an error.
    const auto listed = [&](const QString& kind) {
      chooseKind(app, picker, kind);
      EXPECT_TRUE(app.waitFor([&] { return !shownRows(picker).empty() || app.find("attachmentPickerEmpty", picker); }))
          << kind.toStdString() << " never came in";
      EXPECT_FALSE(app.find("attachmentPickerError", picker)) << kind.toStdString();
      return shownRows(picker);
    };
    ASSERT_EQ(listed("Training").size(), 1u);
    ASSERT_TRUE(app.click(app.find("attachmentPickerRow_" + runs[0], picker)));

    // 366 nights: the first page of 50, then the next.
    auto rows = listed("Sleep");
    ASSERT_EQ(rows.size(), 50u);
    night = rows[0]->objectName().mid(QStringLiteral("attachmentPickerRow_").size());
    ASSERT_TRUE(app.click(rows[0]));
    ASSERT_TRUE(app.click("attachmentPickerLoadMore", picker));
    ASSERT_TRUE(app.waitFor([&] { return shownRows(picker).size() == 100; })) << "Load More brought " << shownRows(picker).size();

    EXPECT_EQ(listed("Activity").size(), 50u);
    for (const char* kind : {"Widget", "Training session plan template", "Planned training session"}) listed(kind);
    EXPECT_TRUE(app.find("Selected (2)", picker)) << "the choices did not stay over the kinds";
    ASSERT_TRUE(app.click("Attach (2)", picker));
  }));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatAttachment_" + runs[0], chat) != nullptr; })) << "the run shows no chip";
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatAttachment_" + night, chat) != nullptr; })) << "the night shows no chip";
  EXPECT_EQ(composerChips(chat), 2);
}

// In Finnish the picker's rows read Finnish: a run's, a night's and a day's details (a day's
// steps were "steps" in both languages).
TEST_P(AssistantAttachmentsJourney, InFinnishThePickersRowsReadFinnish) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  // The records come in first (the import's steps read English), then the language is chosen.
  const bench::GeneratedExports exports = writeSmallExport(app);
  QString report;
  ASSERT_TRUE(importAccountExport(app, exports.polarZip, report)) << report.toStdString();
  ASSERT_TRUE(restartInFinnish(app));
  ASSERT_TRUE(signInToChat(app));

  QWidget* chat = openMetricsChat(app);
  ASSERT_TRUE(chat) << "the Metrics page opened no chat";
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("agentChatAttach", chat)); }, [&](QWidget* picker) {
    for (const l10n::ChatText kind : {l10n::ChatText::chatKindTraining, l10n::ChatText::chatKindSleep, l10n::ChatText::chatKindActivity}) {
      const QString label = l10n::uiText(kind);
      chooseKind(app, picker, label);
      ASSERT_TRUE(app.waitFor([&] { return !shownRows(picker).empty(); })) << label.toStdString() << " never came in";
      // A run is titled by its sport as the records name it.
      expectNoEnglish(picker, label, {QStringLiteral("cycling"), QStringLiteral("running")});
    }
    // A day's steps in Finnish words.
    const std::vector<QWidget*> days = shownRows(picker);
    ASSERT_FALSE(days.empty());
    QStringList texts;
    for (auto* label : days[0]->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.join(' ').contains(QStringLiteral(" askelta"))) << texts.join(" | ").toStdString();
    ASSERT_TRUE(app.click(app.isPhone() ? "sheetClose" : "attachmentPickerClose", picker));
  }));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantAttachmentsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
