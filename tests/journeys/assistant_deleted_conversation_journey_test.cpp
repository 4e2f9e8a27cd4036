// A conversation deleted in one view while another streams its answer into it: the streaming
// view's answer stops (on the desktop Home's side panel, which says why in the user's language;
// on a phone the assistant tab, which shows the same chat as the Metrics page's), and the stream's
// later saves bring back neither its file nor its index entry, nor its row in the history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "journeys/language_steps.h"
#include "assistant_chat_steps.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "l10n/texts/chat_texts.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/fake_http_server.h"
#include "support/journey_driver.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace deleted_conversation_journey {

using Json = nlohmann::ordered_json;

Json readJson(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}

bool indexLists(const QString& chats, const QString& id) {
  const Json index = readJson(QDir(chats).filePath("_index.json"));
  if (!index.is_array()) return false;
  for (const Json& entry : index)
    if (entry.value("id", "") == id.toStdString()) return true;
  return false;
}

// The notices shown now, as "title: message".
QStringList shownNotices() {
  QStringList notices;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (auto* title : top->findChildren<QLabel*>(QStringLiteral("toastTitle"))) {
      if (!JourneyDriver::isShown(title)) continue;
      auto* message = title->parentWidget()->findChild<QLabel*>(QStringLiteral("toastMessage"));
      notices << title->text() + QStringLiteral(": ") + (message ? message->text() : QString());
    }
  }
  return notices;
}

// The palette's question in a chat window of its own (the desktop's), sent at once.
assistant::AgentChatApp* askFromThePalette(JourneyDriver& app, const QString& question) {
  if (!app.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier)) return nullptr;
  ui::components::CommandDialog* palette = nullptr;
  if (!app.waitFor([&] { return (palette = app.shownPalette()) != nullptr; })) return nullptr;
  app.settle();
  auto* field = app.first<QLineEdit>(palette);
  if (!field || !app.type(field, question)) return nullptr;
  app.fireTimers(palette);
  app.settle();
  ui::components::CommandRow* ask = nullptr;
  const QString line = l10n::uiText(l10n::ShellText::askPrefix) + question;
  if (!app.waitFor([&] {
        ask = nullptr;
        for (auto* row : palette->rows())
          if (JourneyDriver::isShown(row) && app.find(l10n::uiText(l10n::ShellText::askAssistant), row) && row->accessibleDescription() == line) ask = row;
        return ask != nullptr;
      }))
    return nullptr;
  if (!app.click(ask)) return nullptr;
  assistant::AgentChatApp* chat = nullptr;
  if (!app.waitFor([&] { return (chat = app.find<assistant::AgentChatApp>("assistantDetailChat")) != nullptr; })) return nullptr;
  return chat;
}

struct Words {
  const char* language;
  const char* title;
  const char* message;
};

class AssistantDeletedConversationJourney : public ::testing::TestWithParam<QSize> {
 protected:
  void deleteWhileStreaming(const Words& words);
};

void AssistantDeletedConversationJourney::deleteWhileStreaming(const Words& words) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  // The answer streams on until the test goes on with it.
  FakeAssistantBackend::Turn streaming;
  streaming.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Counting your runs. ");
  streaming.stayOpen = true;
  assistant.queueTurn(streaming);
  // The desktop's second view, the palette's chat window, asks a question of its own.
  assistant.queueTurn(FakeAssistantBackend::answer({"Ten kilometres."}));
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  if (QString::fromLatin1(words.language) != "en") {
    const QString language = QString::fromLatin1(words.language);
    ASSERT_TRUE(restartInLanguage(app, language));
    app.settle();
  }
  ASSERT_TRUE(signInToChat(app));

  // The streaming view: Home's side panel on the desktop, the Metrics page's chat on a phone.
  auto* streamingChat = qobject_cast<assistant::AgentChatApp*>(openChat(app));
  ASSERT_TRUE(streamingChat) << "no assistant chat opened";
  ASSERT_TRUE(app.type(app.find("agentChatField", streamingChat), "How many runs?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, streamingChat).contains("Counting your runs."); }));
  std::shared_ptr<assistant::AgentChatSession> streamingSession = streamingChat->session();
  ASSERT_TRUE(streamingSession && streamingSession->isBusy());
  const QString id = streamingSession->conversation()->id;
  const QString chats = QDir(app.home()).filePath("chats");
  ASSERT_TRUE(app.waitFor([&] { return indexLists(chats, id); })) << "the question's conversation is not kept";

  // The deleting view: the palette's chat window on the desktop, the assistant tab on a phone.
  assistant::AgentChatApp* other = nullptr;
  QWidget* bar = nullptr;
  QString otherId;
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByTabBar(QStringLiteral("vadavuv.ai")));
    app.settle();
    ASSERT_TRUE(app.waitFor([&] { return (other = app.find<assistant::AgentChatApp>("assistantPageChat")) != nullptr; }));
    bar = app.find("phoneAppBar");
  } else {
    other = askFromThePalette(app, QStringLiteral("How far did I run?"));
    ASSERT_TRUE(other) << "the palette's question opened no chat";
    ASSERT_TRUE(app.waitFor([&] { return assistantText(app, other) == "Ten kilometres."; }));
    otherId = other->session()->conversation()->id;
    ASSERT_TRUE(app.waitFor([&] { return indexLists(chats, otherId); }));
    bar = other;
  }
  ASSERT_TRUE(other && bar);
  const int kept = otherId.isEmpty() ? 1 : 2;

  QStringList notices;
  const auto inTheDialog = [&](QWidget* dialog) {
    QWidget* row = app.waitForWidget("agentChatHistoryRow_" + id, dialog);
    ASSERT_TRUE(row) << "the streaming conversation is not in the history";
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("agentChatHistoryDelete", row)); },
                              [&](QWidget* confirm) { ASSERT_TRUE(app.click(l10n::uiText(l10n::CommonText::commonDelete), confirm)); }));
    ASSERT_TRUE(app.waitFor([&] {
      notices << shownNotices();
      QWidget* gone = app.find("agentChatHistoryRow_" + id, dialog);
      return !gone || !JourneyDriver::isShown(gone);
    }));
    ASSERT_TRUE(app.click(l10n::uiText(l10n::CommonText::commonClose), dialog));
  };
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("agentChatHistory", bar)); },
                             {[&](QWidget* menu) { ASSERT_TRUE(app.click(l10n::uiText(l10n::ChatText::chatViewAll).arg(kept), menu)); },
                              inTheDialog}));

  // The streaming view's answer stops; on the desktop, where another view deleted it, it says why.
  ASSERT_TRUE(app.waitFor([&] {
    notices << shownNotices();
    return !streamingSession->isBusy();
  })) << "the answer into the deleted conversation streams on";
  EXPECT_FALSE(streamingSession->conversation() && streamingSession->conversation()->id == id);
  EXPECT_FALSE(assistantText(app, streamingChat).contains("Counting your runs.")) << "the view still shows the deleted conversation";
  if (!app.isPhone()) {
    const QString expected = QString::fromUtf8(words.title) + QStringLiteral(": ") + QString::fromUtf8(words.message);
    EXPECT_TRUE(notices.contains(expected)) << notices.join(" | ").toStdString();
  }

  // What the stream still sends, and every save after it, leave it deleted.
  assistant.server().sendMore(FakeAssistantBackend::delta("You ran 12 times.") + FakeAssistantBackend::done());
  app.fireTimers();
  app.quiet();
  app.settle();
  EXPECT_FALSE(QFile::exists(QDir(chats).filePath(id + ".json"))) << "a save wrote the deleted conversation back";
  EXPECT_FALSE(indexLists(chats, id)) << "a save put the deleted conversation back into the index";
  if (!otherId.isEmpty()) {
    EXPECT_TRUE(indexLists(chats, otherId)) << "the other conversation went too";
  }

  // The history, opened again, lists it no more.
  const auto listed = [&](QWidget* dialog) {
    app.settle();
    if (!otherId.isEmpty()) {
      EXPECT_TRUE(app.waitForWidget("agentChatHistoryRow_" + otherId, dialog));
    }
    EXPECT_FALSE(app.find("agentChatHistoryRow_" + id, dialog)) << "the deleted conversation is listed again";
    ASSERT_TRUE(app.click(l10n::uiText(l10n::CommonText::commonClose), dialog));
  };
  const QString viewAll = otherId.isEmpty() ? l10n::uiText(l10n::ChatText::chatViewHistory) : l10n::uiText(l10n::ChatText::chatViewAll).arg(1);
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("agentChatHistory", bar)); },
                             {[&](QWidget* menu) { ASSERT_TRUE(app.click(viewAll, menu)); }, listed}));
}

TEST_P(AssistantDeletedConversationJourney, DeletedWhileAnotherViewStreamsItStaysDeletedAndTheStreamStopsInEnglish) {
  deleteWhileStreaming({"en", "Conversation deleted",
                        "This conversation was deleted in another window; its answer stopped and nothing more of it is kept."});
}

TEST_P(AssistantDeletedConversationJourney, DeletedWhileAnotherViewStreamsItStaysDeletedAndTheStreamStopsInFinnish) {
  deleteWhileStreaming({"fi", "Keskustelu poistettu",
                        "Tämä keskustelu poistettiin toisessa ikkunassa; sen vastaus pysähtyi, eikä siitä säilytetä enempää."});
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantDeletedConversationJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace deleted_conversation_journey
}  // namespace vadavuv::test
