// The assistant's stored conversations as the user meets them: Clear All empties the chat and
// keeps the history, a conversation goes on after a restart, an answer cut off by a kill comes
// back with what was seen, a history folder holding odd files still lists and saves, and a turn
// that ends badly (a connection closed early, Stop during an approval) leaves nothing running.
#include <gtest/gtest.h>

#include <QDir>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "assistant_chat_steps.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/state/agent_chat_state.h"
#include "support/event_driving.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace history_journey {

using Json = nlohmann::ordered_json;

class AssistantHistoryJourney : public ::testing::TestWithParam<QSize> {};

QString chatsFolder(JourneyDriver& app) { return QDir(app.home()).filePath("chats"); }

Json readJson(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}

Json storedConversation(JourneyDriver& app, const QString& id) {
  return readJson(QDir(chatsFolder(app)).filePath(id + ".json"));
}

// The metrics page's chat, signed in (again after a restart only when the sign-in was lost).
assistant::AgentChatApp* openSignedInChat(JourneyDriver& app) {
  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  if (!chat) return nullptr;
  if (app.find("agentChatSignInNotice", chat)) {
    if (!signInToChat(app)) return nullptr;
    if (!app.waitFor([&] { return app.find("agentChatField", chat) != nullptr; })) return nullptr;
  }
  return chat;
}

::testing::AssertionResult ask(JourneyDriver& app, QWidget* chat, const QString& question) {
  if (auto r = app.type(app.find("agentChatField", chat), question); !r) return r;
  return app.press(Qt::Key_Return);
}

// The whole history by the app bar's clock, then the conversation's Open.
::testing::AssertionResult openFromHistory(JourneyDriver& app, QWidget* chat, const QString& id, int listed) {
  return app.withModals([&] { ASSERT_TRUE(app.click("agentChatHistory", chat)); },
                        {[&](QWidget* menu) { ASSERT_TRUE(app.click(QString("View all %1 chats").arg(listed), menu)); },
                         [&](QWidget* dialog) {
                           QWidget* row = app.waitForWidget("agentChatHistoryRow_" + id, dialog);
                           ASSERT_TRUE(row) << "no history row for " << id.toStdString();
                           ASSERT_TRUE(app.click("agentChatHistoryOpen", row));
                         }});
}

// The rows the whole history lists, closed again by Escape.
QStringList historyRows(JourneyDriver& app, QWidget* chat, int listed) {
  QStringList rows;
  EXPECT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("agentChatHistory", chat)); },
                             {[&](QWidget* menu) { ASSERT_TRUE(app.click(QString("View all %1 chats").arg(listed), menu)); },
                              [&](QWidget* dialog) {
                                ASSERT_TRUE(app.waitFor([&] {
                                  return !app.findAll("agentChatHistoryOpen", dialog).isEmpty();
                                }));
                                for (QWidget* w : dialog->findChildren<QWidget*>()) {
                                  if (w->objectName().startsWith("agentChatHistoryRow_") && JourneyDriver::isShown(w))
                                    rows << w->objectName().mid(QString("agentChatHistoryRow_").size());
                                }
                                ASSERT_TRUE(app.press(Qt::Key_Escape));
                              }}));
  return rows;
}

QString newestId(JourneyDriver& app) {
  const Json index = readJson(QDir(chatsFolder(app)).filePath("_index.json"));
  if (!index.is_array() || index.empty()) return {};
  return QString::fromStdString(index[0].value("id", std::string()));
}

// A fresh home holding the chat user's account; `start` starts the app, signs in and opens the
// metrics page's chat (turns for the fake are queued before).
struct SignedInChat {
  JourneyDriver app;
  FakeAssistantBackend assistant;
  assistant::AgentChatApp* chat = nullptr;

  explicit SignedInChat(QSize size) : app(size), assistant(app.backend().backend()) {
    app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  }
  ::testing::AssertionResult start() {
    if (auto r = app.start(); !r) return r;
    if (auto r = signInToChat(app); !r) return r;
    chat = openSignedInChat(app);
    return chat ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no chat opened";
  }
};

// Asks in the chat and waits for the answer and for its conversation in the history; its id
// (empty when either never came).
QString askAndKeep(SignedInChat& t, const QString& question, const QString& answer) {
  if (!ask(t.app, t.chat, question)) return {};
  if (!t.app.waitFor([&] { return assistantText(t.app, t.chat) == answer; })) return {};
  QString id;
  const bool kept = t.app.waitFor([&] {
    id = newestId(t.app);
    return !id.isEmpty() && storedConversation(t.app, id)["messages"].size() == 2;
  });
  return kept ? id : QString();
}

// Before anything is kept, the app bar's clock opens a menu that says there is nothing yet and
// how that changes; a kept conversation then takes that place.
TEST_P(AssistantHistoryJourney, TheRecentMenuWithNothingKeptInvitesANewChat) {
  SignedInChat t(GetParam());
  JourneyDriver& app = t.app;
  // A desktop menu paints its items as actions; a phone's sheet shows them as widgets.
  const auto shows = [&app](QWidget* menu, const QString& text) {
    if (auto* items = qobject_cast<QMenu*>(menu)) {
      for (QAction* a : items->actions())
        if (a->isVisible() && a->text().remove(QLatin1Char('&')) == text) return true;
      return false;
    }
    return app.find(text, menu) != nullptr;
  };
  t.assistant.queueTurn(FakeAssistantBackend::answer({"Ten ", "kilometres."}));
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("agentChatHistory", t.chat)); },
                            [&](QWidget* menu) {
                              EXPECT_TRUE(shows(menu, "No previous conversations"));
                              EXPECT_TRUE(shows(menu, "Start a new chat and it will show up here."));
                              EXPECT_TRUE(shows(menu, "View history"));
                              ASSERT_TRUE(app.press(Qt::Key_Escape));
                            }));
  ASSERT_FALSE(askAndKeep(t, "How far did I run?", "Ten kilometres.").isEmpty());
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("agentChatHistory", t.chat)); },
                            [&](QWidget* menu) {
                              EXPECT_FALSE(shows(menu, "Start a new chat and it will show up here."));
                              EXPECT_TRUE(shows(menu, "View all 1 chats"));
                              ASSERT_TRUE(app.press(Qt::Key_Escape));
                            }));
}

TEST_P(AssistantHistoryJourney, ClearAllConversationsEmptiesTheChatAndTheHistoryStillOpensThem) {
  SignedInChat t(GetParam());
  JourneyDriver& app = t.app;
  FakeAssistantBackend& assistant = t.assistant;
  assistant.queueTurn(FakeAssistantBackend::answer({"Ten ", "kilometres."}));
  ASSERT_TRUE(t.start());
  assistant::AgentChatApp* chat = t.chat;
  const QString id = askAndKeep(t, "How far did I run?", "Ten kilometres.");
  ASSERT_FALSE(id.isEmpty());

  QWidget* options = app.find("agentChatOptions", chat);
  ASSERT_TRUE(options);
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(options)); },
                             {[&](QWidget* menu) {
                                // On a desktop the menu hangs below its button, 236 px wide and ending
                                // at the button's right edge, over the chat rather than beside it.
                                if (!app.isPhone()) {
                                  const QRect button(options->mapToGlobal(QPoint(0, 0)), options->size());
                                  EXPECT_EQ(menu->width(), 236);
                                  EXPECT_NEAR(menu->geometry().right(), button.right(), 1);
                                  EXPECT_GE(menu->geometry().top(), button.bottom());
                                }
                                ASSERT_TRUE(app.click("Clear All Conversations", menu));
                              },
                              [&](QWidget* dialog) {
                                EXPECT_TRUE(app.find("Remove all conversations from this chat? They stay in Chat History.", dialog));
                                ASSERT_TRUE(app.click("Clear All", dialog));
                              }}));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).isEmpty(); })) << "the chat still shows the answer";
  EXPECT_TRUE(app.find("Start a new conversation first", chat)) << "the composer does not say what to do";
  // The stored conversation and its index entry stay.
  EXPECT_EQ(storedConversation(app, id)["messages"].size(), 2u);
  EXPECT_EQ(newestId(app), id);

  ASSERT_TRUE(openFromHistory(app, chat, id, 1));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Ten kilometres."; })) << "the history did not open it";
  EXPECT_TRUE(app.find("Ask...", chat));
}

TEST_P(AssistantHistoryJourney, AConversationGoesOnAfterARestart) {
  SignedInChat t(GetParam());
  JourneyDriver& app = t.app;
  FakeAssistantBackend& assistant = t.assistant;
  assistant.queueTurn(FakeAssistantBackend::answer({"Ten ", "kilometres."}));
  assistant.queueTurn(FakeAssistantBackend::answer({"Eight ", "last week."}));
  ASSERT_TRUE(t.start());
  assistant::AgentChatApp* chat = t.chat;
  const QString id = askAndKeep(t, "How far did I run?", "Ten kilometres.");
  ASSERT_FALSE(id.isEmpty());

  ASSERT_TRUE(app.restart());
  chat = openSignedInChat(app);
  ASSERT_TRUE(chat) << "no chat after the restart";
  ASSERT_TRUE(openFromHistory(app, chat, id, 1));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Ten kilometres."; }));
  ASSERT_TRUE(ask(app, chat, "And last week?"));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Eight last week."; }));

  // The backend got the earlier turns with the new one; the one file holds all four messages.
  ASSERT_FALSE(assistant.hydrateRequests().empty()) << "the new session did not get the conversation";
  const Json transcript = assistant.hydrateRequests().back()["transcript"];
  ASSERT_GE(transcript.size(), 2u);
  EXPECT_EQ(transcript[0]["content"], "How far did I run?");
  EXPECT_EQ(transcript[1]["content"], "Ten kilometres.");
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = storedConversation(app, id);
    return c.is_object() && c["messages"].size() == 4 && c["messages"][3]["content"] == "Eight last week." &&
           c["messages"][3]["status"] == "completed";
  })) << storedConversation(app, id).dump().substr(0, 400);
  EXPECT_EQ(readJson(QDir(chatsFolder(app)).filePath("_index.json")).size(), 1u);
}

// Killed while the answer streams: the file as the kill leaves it (the autosave ran while the
// words came) is what the next start reads; the answer shows what was seen, marked interrupted.
TEST_P(AssistantHistoryJourney, AnAnswerCutOffByAKillComesBackWithWhatWasSeen) {
  SignedInChat t(GetParam());
  JourneyDriver& app = t.app;
  FakeAssistantBackend& assistant = t.assistant;
  FakeAssistantBackend::Turn slow;
  slow.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Your longest ");
  slow.stayOpen = true;
  assistant.queueTurn(slow);
  ASSERT_TRUE(t.start());
  assistant::AgentChatApp* chat = t.chat;
  ASSERT_TRUE(ask(app, chat, "What was my longest ride?"));
  ASSERT_TRUE(app.waitFor([&] { return assistant.server().openCount() == 1 && assistantText(app, chat).startsWith("Your longest"); }));
  assistant.server().sendMore(FakeAssistantBackend::delta("ride was 112 km"));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).endsWith("ride was 112 km"); }));
  const QString id = chat->session()->conversation()->id;
  // The autosave's timers are the app's; they fire now rather than being waited for.
  QByteArray killed;
  ASSERT_TRUE(app.waitFor([&] {
    app.fireTimers(&chat->session()->notifier());
    chat->session()->notifier().history()->waitForIdle();
    const Json c = storedConversation(app, id);
    if (!c.is_object() || c["messages"].size() != 2 || c["messages"][1]["content"] != "Your longest ride was 112 km") return false;
    QFile f(QDir(chatsFolder(app)).filePath(id + ".json"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    killed = f.readAll();
    return true;
  })) << "the streamed words were not saved while they came";
  EXPECT_EQ(Json::parse(killed.toStdString())["messages"][1]["status"], "streaming");

  ASSERT_TRUE(app.restart([&] {
    // A kill writes nothing more: the file is what it was while the answer streamed.
    QFile f(QDir(chatsFolder(app)).filePath(id + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(killed);
  }));
  chat = openSignedInChat(app);
  ASSERT_TRUE(chat);
  ASSERT_TRUE(openFromHistory(app, chat, id, 1));
  const QString expected = "Your longest ride was 112 km\n\nThis turn was interrupted before completion. Retry to continue.";
  ASSERT_TRUE(app.waitFor([&] { return assistantMessageText(app, chat) == expected; }))
      << "shown: " << assistantMessageText(app, chat).toStdString();
  ASSERT_TRUE(app.waitFor([&] { return storedConversation(app, id)["messages"][1]["status"] == "cancelled"; }));
  EXPECT_EQ(storedConversation(app, id)["messages"][1]["content"], expected.toStdString());
}

// The history folder holds, beside a conversation the app wrote, a 300 MB file, a link to a pipe
// and a file that holds another conversation than its name says, under an index that cannot be
// read. The history lists the one conversation, opens it, the next answer is saved, and the
// app quits and starts again.
TEST_P(AssistantHistoryJourney, AHistoryFolderWithOddFilesStillListsOpensAndSaves) {
  SignedInChat t(GetParam());
  JourneyDriver& app = t.app;
  FakeAssistantBackend& assistant = t.assistant;
  assistant.queueTurn(FakeAssistantBackend::answer({"Eight ", "hours."}));
  const QDir chats(chatsFolder(app));
  ASSERT_TRUE(QDir().mkpath(chats.path()));
  // The conversations as the app writes them.
  assistant::AgentConversation kept = assistant::AgentConversation::create(std::nullopt);
  kept.title = "How long did I sleep?";
  kept = kept.addMessage(assistant::AgentMessage::user("How long did I sleep?"));
  assistant::AgentMessage answer = assistant::AgentMessage::assistant();
  answer.content = "Seven hours.";
  answer.status = assistant::AgentMessageStatus::completed;
  answer.isStreaming = false;
  kept = kept.addMessage(answer);
  assistant::AgentConversation other = assistant::AgentConversation::create(std::nullopt).addMessage(assistant::AgentMessage::user("Not mine"));
  {
    assistant::ChatHistoryRepository writer(chats.path());
    writer.saveConversation(kept);
    writer.saveConversation(other);
    writer.waitForIdle();
  }
  ASSERT_TRUE(QFile::rename(chats.filePath(other.id + ".json"), chats.filePath("555.json")));
  {
    QFile huge(chats.filePath("111.json"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(300LL * 1024 * 1024));
  }
  ASSERT_EQ(::mkfifo(QFile::encodeName(chats.filePath("pipe")).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(chats.filePath("pipe"), chats.filePath("222.json")));
  {
    QFile index(chats.filePath("_index.json"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
    index.write("[{\"id\": \"222\", ");
  }

  ASSERT_TRUE(t.start());
  assistant::AgentChatApp* chat = t.chat;
  EXPECT_EQ(historyRows(app, chat, 1), QStringList{kept.id});
  ASSERT_TRUE(openFromHistory(app, chat, kept.id, 1));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Seven hours."; }));
  ASSERT_TRUE(ask(app, chat, "And last night?"));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Eight hours."; }));
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = storedConversation(app, kept.id);
    return c.is_object() && c["messages"].size() == 4 && c["messages"][3]["status"] == "completed";
  })) << "the next answer was not saved";
  const Json index = readJson(chats.filePath("_index.json"));
  ASSERT_EQ(index.size(), 1u) << index.dump();
  EXPECT_EQ(index[0]["id"], kept.id.toStdString());

  // Quitting is not held up by the pipe; the odd files are left as they were.
  ASSERT_TRUE(app.restart());
  EXPECT_EQ(QFileInfo(chats.filePath("111.json")).size(), 300LL * 1024 * 1024);
  EXPECT_TRUE(QFileInfo(chats.filePath("222.json")).isSymLink());
  EXPECT_TRUE(QFile::exists(chats.filePath("555.json")));
}

// A conversation whose title and answer hold a right-to-left override: the recent menu, the whole
// history and the answer show the override as its code, not the name turned around.
TEST_P(AssistantHistoryJourney, ADirectionOverrideInATitleOrAnAnswerShowsAsItsCode) {
  SignedInChat t(GetParam());
  JourneyDriver& app = t.app;
  const QDir chats(chatsFolder(app));
  ASSERT_TRUE(QDir().mkpath(chats.path()));
  const QString override_(QChar(0x202E));
  assistant::AgentConversation kept = assistant::AgentConversation::create(std::nullopt);
  kept.title = "Invoice " + override_ + "fdp.exe";
  kept = kept.addMessage(assistant::AgentMessage::user("Which file?"));
  assistant::AgentMessage answer = assistant::AgentMessage::assistant();
  answer.content = "Open report" + override_ + "fdp.exe";
  answer.status = assistant::AgentMessageStatus::completed;
  answer.isStreaming = false;
  kept = kept.addMessage(answer);
  {
    assistant::ChatHistoryRepository writer(chats.path());
    writer.saveConversation(kept);
    writer.waitForIdle();
  }
  ASSERT_TRUE(t.start());
  const QString shownTitle = "Invoice <U+202E>fdp.exe";
  // The recent list: a desktop menu's actions, a phone sheet's rows.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("agentChatHistory", t.chat)); },
                            [&](QWidget* menu) {
                              QStringList texts;
                              if (auto* items = qobject_cast<QMenu*>(menu)) {
                                for (QAction* a : items->actions()) texts << a->text();
                              } else {
                                for (auto* label : menu->findChildren<QLabel*>()) texts << label->text();
                                for (auto* button : menu->findChildren<QAbstractButton*>()) texts << button->text();
                              }
                              EXPECT_TRUE(texts.join('\n').contains(shownTitle)) << texts.join(" | ").toStdString();
                              EXPECT_FALSE(texts.join('\n').contains(override_));
                              ASSERT_TRUE(app.press(Qt::Key_Escape));
                            }));
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("agentChatHistory", t.chat)); },
                             {[&](QWidget* menu) { ASSERT_TRUE(app.click(QString("View all 1 chats"), menu)); },
                              [&](QWidget* dialog) {
                                QWidget* row = app.waitForWidget("agentChatHistoryRow_" + kept.id, dialog);
                                ASSERT_TRUE(row);
                                auto* open = qobject_cast<QAbstractButton*>(app.find("agentChatHistoryOpen", row));
                                ASSERT_TRUE(open);
                                EXPECT_EQ(open->text(), shownTitle);
                                ASSERT_TRUE(app.click(open));
                              }}));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, t.chat) == "Open report<U+202E>fdp.exe"; }))
      << assistantText(app, t.chat).toStdString();
  // The file keeps the words as they were.
  EXPECT_EQ(storedConversation(app, kept.id)["title"], kept.title.toStdString());
}

// The connection closes before the answer is done: the chat says so in the error colour, the
// plan stops spinning, the file says failed, and the answer offers Retry.
TEST_P(AssistantHistoryJourney, AnAnswerCutShortFailsInItsWordsAndOffersRetry) {
  SignedInChat t(GetParam());
  JourneyDriver& app = t.app;
  FakeAssistantBackend& assistant = t.assistant;
  FakeAssistantBackend::Turn cut;
  cut.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
             FakeAssistantBackend::data(Json{{"type", "workflow_start"},
                                             {"plan",
                                              {{"steps",
                                                {{{"id", "s1"}, {"title", "Read your rides"}, {"status", "completed"}},
                                                 {{"id", "s2"}, {"title", "Find the longest"}, {"status", "in_progress"}}}}}}}) +
             FakeAssistantBackend::delta("Looking at your rides");
  cut.stayOpen = true;
  assistant.queueTurn(cut);
  ASSERT_TRUE(t.start());
  assistant::AgentChatApp* chat = t.chat;
  ASSERT_TRUE(ask(app, chat, "What was my longest ride?"));
  ASSERT_TRUE(app.waitFor([&] { return assistant.server().openCount() == 1 && app.find("agent_plan_step_spinner", chat); }));
  ASSERT_TRUE(assistant.server().closeOpen());

  const QString said = "The connection closed before the answer was complete";
  // What came before the cut stays shown above the failure.
  ASSERT_TRUE(app.waitFor([&] { return assistantMessageText(app, chat) == "Looking at your rides\n\n" + said; }))
      << assistantMessageText(app, chat).toStdString();
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatSend", chat) != nullptr; })) << "the chat stays busy";
  EXPECT_FALSE(app.find("agent_plan_step_spinner", chat)) << "the plan still spins";
  auto* error = qobject_cast<QLabel*>(app.find("agentChatStreamErrorText", chat));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->palette().color(QPalette::WindowText), ui::currentTheme().colorScheme.error);
  const QString id = chat->session()->conversation()->id;
  ASSERT_TRUE(app.waitFor([&] { return storedConversation(app, id)["messages"][1]["status"] == "failed"; }));
  EXPECT_EQ(storedConversation(app, id)["messages"][1]["content"], "Looking at your rides");
  EXPECT_EQ(storedConversation(app, id)["messages"][1]["streamError"], said.toStdString());

  // Retry is offered on the failed answer (what it sends is the retry journeys' to follow).
  const auto answers = app.findAll("agentChatAssistantMessage", chat);
  ASSERT_FALSE(answers.isEmpty());
  QWidget* retry = app.find("agentChatRetry", answers.back());
  ASSERT_TRUE(retry) << "the failed answer offers no retry";
  EXPECT_TRUE(retry->isEnabled());
}

// Stop while a write waits for approval: the card's buttons take no press any more, and the
// call is not left waiting in the file.
TEST_P(AssistantHistoryJourney, StopDuringAnApprovalLeavesACardThatTakesNoPress) {
  SignedInChat t(GetParam());
  JourneyDriver& app = t.app;
  FakeAssistantBackend& assistant = t.assistant;
  FakeAssistantBackend::Turn write;
  write.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
               FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget",
                                                     Json{{"vadavuv_widget", {{"id", "w-stop"}, {"title", "Pace"}}}}, "call-stop");
  write.stayOpen = true;
  assistant.queueTurn(write);
  ASSERT_TRUE(t.start());
  assistant::AgentChatApp* chat = t.chat;
  ASSERT_TRUE(ask(app, chat, "Add my pace"));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatApprove", chat) != nullptr; })) << "no approval card";
  ASSERT_TRUE(app.click("agentChatStop", chat));
  ASSERT_TRUE(app.waitFor([&] {
    QWidget* approve = app.find("agentChatApprove", chat);
    return approve && !approve->isEnabled();
  })) << "the card's Approve still takes a press";
  EXPECT_FALSE(app.click("agentChatApprove", chat)) << "a disabled Approve took the press";
  EXPECT_TRUE(app.find("The answer was stopped before this was decided; nothing ran.", chat));
  EXPECT_TRUE(assistant.toolResults().empty());
  const QString id = chat->session()->conversation()->id;
  ASSERT_TRUE(app.waitFor([&] {
    const Json c = storedConversation(app, id);
    return c.is_object() && c["messages"].size() == 2 && c["messages"][1]["status"] == "cancelled" &&
           c["messages"][1]["pendingToolCalls"][0]["status"] == "rejected";
  })) << storedConversation(app, id).dump().substr(0, 600);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantHistoryJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace history_journey
}  // namespace vadavuv::test
