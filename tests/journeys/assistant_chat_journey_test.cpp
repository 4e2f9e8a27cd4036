// The assistant: the user opens a chat (Home's side panel on the desktop, the Metrics page's
// vadavuv.ai on a phone), types a question, sees the answer stream in from the backend, and
// finds the conversation kept with its index entry in "chats" of the documents folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "features/assistant/screens/agent_chat_app.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "features/home/controllers/home_page_controller.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "navigation/sign_in_state.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "assistant_chat_steps.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "support/rendered_text.h"

#include <nlohmann/json.hpp>

#include <set>

namespace vadavuv::test {
namespace {

using Json = nlohmann::ordered_json;

class AssistantChatJourney : public ::testing::TestWithParam<QSize> {};

// The chat with the whole app bar for `question`: the palette's "vadavuv.ai" window on the
// desktop (which sends the question at once), the assistant tab on a phone (where the user asks
// it in the composer).
assistant::AgentChatApp* askFromThePalette(JourneyDriver& app, const QString& question) {
  if (!app.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier)) return nullptr;
  ui::components::CommandDialog* palette = nullptr;
  if (!app.waitFor([&] { return (palette = app.shownPalette()) != nullptr; })) return nullptr;
  app.settle();
  auto* paletteField = app.first<QLineEdit>(palette);
  if (!paletteField || !app.type(paletteField, question)) return nullptr;
  app.fireTimers(palette);
  app.settle();
  ui::components::CommandRow* ask = nullptr;
  if (!app.waitFor([&] {
        ask = nullptr;
        for (auto* row : palette->rows())
          if (JourneyDriver::isShown(row) && app.find("Ask vadavuv.ai", row) && row->accessibleDescription() == "Ask: " + question) ask = row;
        return ask != nullptr;
      }))
    return nullptr;
  if (!app.click(ask)) return nullptr;
  assistant::AgentChatApp* chat = nullptr;
  const QString chatName = app.isPhone() ? QStringLiteral("assistantPageChat") : QStringLiteral("assistantDetailChat");
  if (!app.waitFor([&] { return (chat = app.find<assistant::AgentChatApp>(chatName)) != nullptr; })) return nullptr;
  if (app.isPhone() && (!app.type(app.find("agentChatField", chat), question) || !app.press(Qt::Key_Return))) return nullptr;
  return chat;
}

Json readJson(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Json::parse(f.readAll().toStdString(), nullptr, false);
}


TEST_P(AssistantChatJourney, AQuestionGetsAStreamedAnswerAndTheConversationIsKept) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::delta("You ran ");
  turn.stayOpen = true;
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));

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

// The palette's first line asks the assistant: on the desktop a "vadavuv.ai" window whose chat
// sends the question at once; on a phone the assistant tab, where the user asks again. The answer
// streams in as markdown with a formula, an embedded widget and a follow-up question; the write
// it asks for waits for the user's approval, runs, and everything lands in the conversation file.
TEST_P(AssistantChatJourney, ThePaletteAsksAndAnApprovedToolCallIsKeptWithTheAnswer) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  ui::VadavuvWidgetSpecV2 widget;
  widget.id = QStringLiteral("pace-widget");
  widget.title = QStringLiteral("Pace");
  widget.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::statCard);
  widget.layout.width = 4;
  widget.layout.height = 2;
  const Json spec = widget.toMap();
  FakeAssistantBackend::Turn turn;
  // Text before the first tool result is provisional: the answer comes after the approved write.
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) + FakeAssistantBackend::delta("Let me add it. ") +
              FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", spec}}, "call-1") +
              FakeAssistantBackend::delta("Your **average pace** was $\\frac{25}{5}$ min/km.\n\n") +
              FakeAssistantBackend::delta(QStringLiteral("@@widget[pace] ") + QString::fromStdString(spec.dump()) +
                                          QStringLiteral("\n\n@@question[Compare with last month]")) +
              FakeAssistantBackend::delta(" I added it to your dashboard.") + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  app.settle();

  const QString question = QStringLiteral("How fast was my last run?");
  ASSERT_TRUE(app.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier));
  ui::components::CommandDialog* palette = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (palette = app.shownPalette()) != nullptr; })) << "Ctrl+Shift+P opened no palette";
  app.settle();
  // Into the palette's own field (the keys may still be on their way to it as it opens).
  auto* paletteField = app.first<QLineEdit>(palette);
  ASSERT_TRUE(paletteField);
  ASSERT_TRUE(app.type(paletteField, question));
  app.fireTimers(palette);
  app.settle();
  ui::components::CommandRow* ask = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    ask = nullptr;
    for (auto* row : palette->rows()) {
      if (JourneyDriver::isShown(row) && app.find("Ask vadavuv.ai", row) && row->accessibleDescription() == "Ask: " + question) ask = row;
    }
    return ask != nullptr;
  })) << "no \"Ask vadavuv.ai\" line for the question";
  if (app.isPhone()) {
    ASSERT_TRUE(app.click(ask));
  } else {
    ASSERT_TRUE(ask->isSelected()) << "the ask line is not the palette's first choice";
    ASSERT_TRUE(app.press(Qt::Key_Return));
  }

  // The desktop's chat is a window of its own; the phone's is the assistant tab.
  assistant::AgentChatApp* chat = nullptr;
  const QString chatName = app.isPhone() ? QStringLiteral("assistantPageChat") : QStringLiteral("assistantDetailChat");
  ASSERT_TRUE(app.waitFor([&] {
    chat = app.find<assistant::AgentChatApp>(chatName);
    return chat != nullptr;
  })) << "the palette opened no assistant chat";
  if (app.isPhone()) {
    // Nothing was sent for the user; they ask in the composer.
    EXPECT_TRUE(assistant.streamRequests().empty());
    ASSERT_TRUE(app.type(app.find("agentChatField", chat), question));
    ASSERT_TRUE(app.click(app.find("agentChatSend", chat)));
  } else {
    EXPECT_TRUE(app.find("vadavuv.ai")) << "the detail window is not titled vadavuv.ai";
  }

  // The write waits for the user with the answer so far shown.
  QWidget* approve = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (approve = app.find("agentChatApprove", chat)) != nullptr; }))
      << "no approval card for the dashboard write; stream requests " << assistant.streamRequests().size() << ", chats "
      << app.findAll(chatName).size() << ", messages "
      << (chat->session()->conversation() ? chat->session()->conversation()->messages.size() : 0) << "\n"
      << app.log().mid(std::max<qsizetype>(0, app.log().size() - 30)).join("\n").toStdString();
  ASSERT_EQ(assistant.streamRequests().size(), 1u) << "the question went more than once";
  EXPECT_NE(assistant.streamRequests()[0]["user_input"].get<std::string>().find(question.toStdString()), std::string::npos);
  EXPECT_TRUE(app.find("Tool Approval Required", chat));

  ASSERT_TRUE(app.click(approve));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).endsWith("I added it to your dashboard."); }));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatToolResult", chat) != nullptr; }));
  EXPECT_FALSE(app.find("agentChatApprove", chat));
  ASSERT_EQ(assistant.toolResults().size(), 1u);
  EXPECT_EQ(assistant.toolResults()[0].body["tool_call_id"], "call-1");
  EXPECT_EQ(assistant.toolResults()[0].body["status"], "success");

  // The answer: markdown with a typeset formula, the embedded widget, a follow-up question.
  auto* body = app.find<ui::VadavuvMarkdownBody>("agentChatAssistantText", chat);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->markdownText(), "Your **average pace** was $\\frac{25}{5}$ min/km.");
  EXPECT_EQ(typesetFormulasShown(*body->document()), 1) << "the formula is not typeset";
  EXPECT_TRUE(body->plainText().startsWith("Your average pace was")) << body->plainText().toStdString();
  EXPECT_TRUE(app.find("agentChatWidget", chat)) << "the embedded widget is not shown";
  // The follow-up question goes into the composer, not to the assistant.
  ASSERT_TRUE(app.click(app.find("agentChatQuestion", chat)));
  EXPECT_EQ(app.find<QPlainTextEdit>("agentChatField", chat)->toPlainText(), "Compare with last month");
  EXPECT_EQ(assistant.streamRequests().size(), 1u);

  // The result's details show its JSON.
  ASSERT_TRUE(app.click(app.find("agentChatToolResultDetails", chat)));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatToolResultJson", chat) != nullptr; }));

  // Copy conversation (the desktop window's app bar, the phone's own on the assistant tab) fills
  // the clipboard.
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(app.click(app.find("agentChatCopyConversation", app.isPhone() ? app.find("phoneAppBar") : chat)));
  ASSERT_TRUE(app.waitFor([&] { return QGuiApplication::clipboard()->text().startsWith("Conversation: How fast was my last run?"); }));

  // The conversation file holds the question, the answer and the approved call's result; the
  // dashboard holds the widget.
  const QString chats = QDir(app.home()).filePath("chats");
  ASSERT_TRUE(app.waitFor([&] {
    const Json index = readJson(QDir(chats).filePath("_index.json"));
    if (!index.is_array() || index.empty()) return false;
    const Json file = readJson(QDir(chats).filePath(QString::fromStdString(index[0]["id"].get<std::string>()) + ".json"));
    if (!file.is_object() || file["messages"].size() != 2) return false;
    const Json& answer = file["messages"][1];
    return answer["status"] == "completed" && answer["toolResults"].size() == 1 &&
           answer["toolResults"][0]["toolName"] == "create_or_update_dashboard_widget" && answer["toolResults"][0]["success"] == true;
  })) << "no conversation with the approved tool result in " << chats.toStdString();
  const Json index = readJson(QDir(chats).filePath("_index.json"));
  const Json file = readJson(QDir(chats).filePath(QString::fromStdString(index[0]["id"].get<std::string>()) + ".json"));
  EXPECT_EQ(file["messages"][0]["content"], question.toStdString());
  EXPECT_NE(file["messages"][1]["content"].get<std::string>().find("@@widget[pace]"), std::string::npos);
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  const auto& widgets = controller->currentDashboardWidgets();
  EXPECT_TRUE(std::any_of(widgets.begin(), widgets.end(), [](const auto& w) { return w.id == "pace-widget"; }));
}

// Signed out, the Metrics page's vadavuv.ai asks the user to sign in; signed in, it chats. Its
// information (the app bar's button on the desktop, "Chat Options" on a phone) tells what is sent
// and kept, and its link opens the privacy policy in the browser.
TEST_P(AssistantChatJourney, SignedOutTheChatAsksForSignInAndItsInformationLeadsToThePrivacyPolicy) {
  JourneyDriver app(GetParam());
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  QWidget* chat = openMetricsChat(app);
  ASSERT_TRUE(chat) << "vadavuv.ai opened no chat";
  EXPECT_TRUE(app.find("agentChatSignInNotice", chat)) << "a signed-out chat does not ask for the sign-in";
  EXPECT_FALSE(app.find("agentChatField", chat)) << "a signed-out chat offers its composer";

  ASSERT_TRUE(signInToChat(app));
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatField", chat) != nullptr; })) << "signed in, the chat stays closed";
  EXPECT_FALSE(app.find("agentChatSignInNotice", chat));

  QString shown;
  const auto readAndFollow = [&](QWidget* dialog) {
    for (auto* label : dialog->findChildren<QLabel*>()) shown += label->text() + "\n";
    ASSERT_TRUE(app.click("agentChatPrivacyPolicyLink", dialog));
    app.settle();
    ASSERT_TRUE(app.click("Got it", dialog));
  };
  if (app.isPhone()) {
    EXPECT_FALSE(app.find("agentChatInformation", chat)) << "a phone's app bar has no room for the information";
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("agentChatOptions", chat)); },
                               {[&](QWidget* menu) { ASSERT_TRUE(app.click("Information", menu)); }, readAndFollow}));
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("agentChatInformation", chat)); }, readAndFollow));
  }
  EXPECT_TRUE(shown.contains("your messages are sent to the AI model for processing")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("• Chat history is stored locally on your device")) << shown.toStdString();
  ASSERT_TRUE(app.waitFor([&] { return !app.browserOpened().isEmpty(); })) << "the link opened nothing";
  EXPECT_TRUE(app.browserOpened().back().toString().endsWith("/privacy-policy")) << app.browserOpened().back().toString().toStdString();
}

// Signed out, the chat's notice offers "Sign In" and keeps the question asked from the palette; once
// signed in by that button the question goes.
TEST_P(AssistantChatJourney, SignedOutTheNoticeSignsInAndKeepsTheQuestion) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  const QString question = QStringLiteral("How did I sleep last week?");
  QWidget* chat = nullptr;
  if (app.isPhone()) {
    chat = openMetricsChat(app);
  } else {
    ASSERT_TRUE(app.openPaletteAndSearch(question));
    ui::components::CommandDialog* palette = app.shownPalette();
    ASSERT_TRUE(palette);
    // The rows are made again as the search answers: the ask line is pressed where it is shown.
    ASSERT_TRUE(app.waitFor([&] {
      for (auto* row : palette->rows())
        if (JourneyDriver::isShown(row) && app.find("Ask vadavuv.ai", row) && row->accessibleDescription() == "Ask: " + question)
          return static_cast<bool>(app.click(row));
      return false;
    })) << "no \"Ask vadavuv.ai\" line pressed for the question";
    ASSERT_TRUE(app.waitFor([&] { return (chat = app.find<assistant::AgentChatApp>("assistantDetailChat")) != nullptr; }));
  }
  ASSERT_TRUE(chat) << "no chat opened";
  app.settle();
  ASSERT_TRUE(app.find("agentChatSignInNotice", chat));
  if (!app.isPhone()) {
    auto* kept = app.find<QLabel>("agentChatSignInQuestion", chat);
    ASSERT_TRUE(kept) << "the question asked is not shown as kept";
    EXPECT_TRUE(kept->text().contains(question)) << kept->text().toStdString();
  }
  QWidget* button = app.find("agentChatSignInButton", chat);
  ASSERT_TRUE(button) << "the signed-out chat offers no Sign In";
  const auto fill = [&](QWidget* within) {
    app.settle();
    ASSERT_TRUE(app.type("email_field", kChatUserEmail, within));
    ASSERT_TRUE(app.type("password_field", kChatUserPassword, within));
    ASSERT_TRUE(app.click("sign_in_submit_button", within));
  };
  if (app.isPhone()) {
    ASSERT_TRUE(app.click(button));
    app.settle();
    fill(nullptr);
  } else {
    // The button's sign-in dialog signs in on its own; it closes once the account is there.
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(button)); },
                              [&](QWidget* dialog) {
                                ASSERT_TRUE(app.find("email_field", dialog)) << "the button opened no sign-in form";
                                fill(dialog);
                                QPointer<QWidget> open = dialog;
                                ASSERT_TRUE(app.waitFor([&] { return !open || !open->isVisible(); })) << "the sign-in form stayed open";
                              }));
  }
  ASSERT_TRUE(app.waitFor([&] {
    auto state = app.objects().signInState();
    return state && state->signedInUser().has_value();
  }));
  if (!app.isPhone()) {
    ASSERT_TRUE(app.waitFor([&] { return !assistant.streamRequests().empty(); })) << "the kept question was not sent";
    EXPECT_NE(assistant.streamRequests()[0]["user_input"].get<std::string>().find(question.toStdString()), std::string::npos);
  }
}

// Two conversations: the app bar's history lists both and opens the whole history, whose search
// narrows the list; one is deleted after its confirmation (its file and index entry go) and the
// other opens again in the chat.
TEST_P(AssistantChatJourney, TheHistoryListsSearchesDeletesAndOpensConversations) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  for (const char* answer : {"Ten kilometres.", "Eight hours."}) {
    FakeAssistantBackend::Turn turn;
    turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
                FakeAssistantBackend::delta(QString::fromUtf8(answer)) + FakeAssistantBackend::done();
    assistant.queueTurn(turn);
  }
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  assistant::AgentChatApp* chat = askFromThePalette(app, QStringLiteral("How far did I run?"));
  ASSERT_TRUE(chat) << "the palette's question opened no chat";
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Ten kilometres."; }));
  // The chat's actions: the window's app bar on the desktop, the phone app bar on the tab (the
  // chat's own row stands aside there).
  QWidget* bar = app.isPhone() ? app.find("phoneAppBar") : chat;
  ASSERT_TRUE(bar);
  if (app.isPhone()) {
    EXPECT_FALSE(JourneyDriver::isShown(app.find("agentChatHistory", chat)));
  }
  ASSERT_TRUE(app.click("agentChatNewConversation", bar));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).isEmpty(); }));
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How long did I sleep?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Eight hours."; }));

  const QString chats = QDir(app.home()).filePath("chats");
  QString runId, sleepId;
  ASSERT_TRUE(app.waitFor([&] {
    const Json index = readJson(QDir(chats).filePath("_index.json"));
    if (!index.is_array() || index.size() != 2) return false;
    for (const Json& entry : index) {
      const QString id = QString::fromStdString(entry["id"].get<std::string>());
      (entry["title"] == "How far did I run?" ? runId : sleepId) = id;
    }
    return !runId.isEmpty() && !sleepId.isEmpty();
  })) << "the history does not hold both conversations";

  const auto inTheDialog = [&](QWidget* dialog) {
    auto shownRow = [&](const QString& id) {
      QWidget* row = app.find("agentChatHistoryRow_" + id, dialog);
      return row && JourneyDriver::isShown(row);
    };
    ASSERT_TRUE(app.waitFor([&] { return shownRow(runId) && shownRow(sleepId); }));
    ASSERT_TRUE(app.type("agentChatHistorySearch", "sleep", dialog));
    app.fireTimers(dialog);
    ASSERT_TRUE(app.waitFor([&] { return shownRow(sleepId) && !shownRow(runId); }));
    ASSERT_TRUE(app.withModal(
        [&] { ASSERT_TRUE(app.click("agentChatHistoryDelete", app.find("agentChatHistoryRow_" + sleepId, dialog))); },
        [&](QWidget* confirm) { ASSERT_TRUE(app.click("Delete", confirm)); }));
    ASSERT_TRUE(app.waitFor([&] { return !shownRow(sleepId); }));
    EXPECT_TRUE(app.waitForWidget("No matching conversations", dialog));
    ASSERT_TRUE(app.type("agentChatHistorySearch", "run", dialog));
    app.fireTimers(dialog);
    ASSERT_TRUE(app.waitFor([&] { return shownRow(runId); }));
    ASSERT_TRUE(app.click("agentChatHistoryOpen", app.find("agentChatHistoryRow_" + runId, dialog)));
  };
  // The menu, then the dialog its last item opens once the menu has closed.
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click("agentChatHistory", bar)); },
                             {[&](QWidget* menu) { ASSERT_TRUE(app.click("View all 2 chats", menu)); }, inTheDialog}));

  // The deleted one is gone from the folder and the index; the other is the chat's again.
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Ten kilometres."; }))
      << "the chat shows \"" << assistantText(app, chat).toStdString() << "\"";
  ASSERT_TRUE(app.waitFor([&] {
    const Json index = readJson(QDir(chats).filePath("_index.json"));
    return index.is_array() && index.size() == 1 && index[0]["id"] == runId.toStdString();
  })) << readJson(QDir(chats).filePath("_index.json")).dump() << " run " << runId.toStdString() << " sleep " << sleepId.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(chats).filePath(sleepId + ".json")));
  EXPECT_TRUE(QFile::exists(QDir(chats).filePath(runId + ".json")));
}

// A write turned down with instructions goes back to the assistant as refused, with the user's
// words; the next, approved with "Approve & Don't Ask Again", runs and turns on automatic approval
// in the settings, so a third write runs without a card.
TEST_P(AssistantChatJourney, ARejectedWriteCarriesItsInstructionsAndDontAskAgainApprovesTheRest) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  const auto write = [](const QString& id, const QString& callId, const char* after) {
    ui::VadavuvWidgetSpecV2 widget;
    widget.id = id;
    widget.title = QStringLiteral("Pace");
    widget.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::statCard);
    widget.layout.width = 4;
    widget.layout.height = 2;
    FakeAssistantBackend::Turn turn;
    turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
                FakeAssistantBackend::toolInstruction("create_or_update_dashboard_widget", Json{{"vadavuv_widget", widget.toMap()}}, callId) +
                FakeAssistantBackend::delta(QString::fromUtf8(after)) + FakeAssistantBackend::done();
    return turn;
  };
  assistant.queueTurn(write("pace-bar", "call-1", "Understood."));
  assistant.queueTurn(write("pace-line", "call-2", "Added."));
  assistant.queueTurn(write("pace-area", "call-3", "Added as well."));
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  auto athlete = app.objects().settingsNotifier();
  ASSERT_TRUE(athlete);
  ASSERT_FALSE(athlete->settings().allowAiToolCallsByDefault);

  assistant::AgentChatApp* chat = askFromThePalette(app, QStringLiteral("Add my pace as bars"));
  ASSERT_TRUE(chat) << "the palette's question opened no chat";
  ASSERT_TRUE(app.waitFor([&] { return app.find("agentChatReject", chat) != nullptr; })) << "no approval card";
  ASSERT_TRUE(app.click(app.find("agentChatReject", chat)));
  QWidget* instructions = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (instructions = app.find("agentChatRejectInstructions", chat)) != nullptr; }));
  ASSERT_TRUE(app.type(instructions, "Use a line chart"));
  ASSERT_TRUE(app.click(app.find("agentChatRejectConfirm", chat)));
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 1 && assistantText(app, chat) == "Understood."; }));
  const Json refused = assistant.toolResults()[0].body;
  EXPECT_EQ(refused["tool_call_id"], "call-1");
  EXPECT_EQ(refused["status"], "error");
  EXPECT_EQ(refused["result"]["rejected"], true);
  EXPECT_EQ(refused["error_message"], "Tool call rejected by user. Additional instructions: Use a line chart");
  EXPECT_FALSE(app.find("agentChatApprovalCard", chat)) << "the card stayed after the decision";

  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Then as a line"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  QWidget* always = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (always = app.find("agentChatApproveDontAsk", chat)) != nullptr; })) << "no second card";
  ASSERT_TRUE(app.click(always));
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 2; }));
  EXPECT_EQ(assistant.toolResults()[1].body["tool_call_id"], "call-2");
  EXPECT_EQ(assistant.toolResults()[1].body["status"], "success");
  ASSERT_TRUE(app.waitFor([&] { return athlete->settings().allowAiToolCallsByDefault; })) << "automatic approval not turned on";

  // The notice says so; the user waits for it to go (on a phone it lies over the composer).
  ASSERT_TRUE(app.waitFor([&] {
    const auto toast = test::shownToast(app.window());
    return toast && toast->title == "Auto-approval Enabled";
  }));
  EXPECT_EQ(test::shownToast(app.window())->message,
            "AI tool calls will now be approved automatically. You can change this in Settings.");
  app.fireTimers(ui::VadavuvToaster::of(app.window()));
  app.settle();
  ASSERT_TRUE(app.waitFor([&] { return !test::shownToast(app.window()); }));

  // The third write runs without asking.
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Added."; }));
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "And as an area"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return assistant.toolResults().size() == 3; }));
  EXPECT_EQ(assistant.toolResults()[2].body["tool_call_id"], "call-3");
  EXPECT_EQ(assistant.toolResults()[2].body["status"], "success");
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Added as well."; }));
  EXPECT_FALSE(app.find("agentChatApprovalCard", chat));
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  std::set<QString> placed;
  for (const auto& w : controller->currentDashboardWidgets()) placed.insert(w.id);
  EXPECT_FALSE(placed.count("pace-bar")) << "the refused widget was placed";
  EXPECT_TRUE(placed.count("pace-line"));
  EXPECT_TRUE(placed.count("pace-area"));
}

// Between the phone and the desktop widths (700 px: the sidebar, but no room for a chat window)
// the palette's "Ask vadavuv.ai" opens the assistant page; its live chat is the Metrics page's.
TEST(AssistantChatNarrowJourney, ThePalettesQuestionOpensTheAssistantPageWhoseChatTheMetricsPanelShares) {
  JourneyDriver app(QSize(700, 900));
  FakeAssistantBackend assistant(app.backend().backend());
  assistant.queueTurn(FakeAssistantBackend::answer({"Forty ", "kilometres."}));
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  ASSERT_TRUE(app.press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier));
  ui::components::CommandDialog* palette = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (palette = app.shownPalette()) != nullptr; })) << "Ctrl+Shift+P opened no palette";
  app.settle();
  ASSERT_TRUE(app.type(app.first<QLineEdit>(palette), "How far this week?"));
  app.fireTimers(palette);
  app.settle();
  // The rows are made again as the search answers: the ask line is pressed where it is shown.
  ASSERT_TRUE(app.waitFor([&] {
    for (auto* row : palette->rows())
      if (JourneyDriver::isShown(row) && app.find("Ask vadavuv.ai", row) && row->accessibleDescription() == "Ask: How far this week?")
        return static_cast<bool>(app.click(row));
    return false;
  })) << "no \"Ask vadavuv.ai\" line pressed for the question";
  QWidget* page = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    page = app.find("assistantPageChat");
    return page && JourneyDriver::isShown(page);
  })) << "no assistant page";
  EXPECT_FALSE(app.find("assistantDetailChat")) << "a chat window opened on a narrow window";
  EXPECT_TRUE(assistant.streamRequests().empty()) << "the text was sent for the user";
  // Beside the sidebar the page keeps its own actions.
  EXPECT_TRUE(JourneyDriver::isShown(app.find("agentChatHistory", page)));
  ASSERT_TRUE(app.type(app.find("agentChatField", page), "How far this week?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, page) == "Forty kilometres."; }));

  ASSERT_TRUE(app.goBySidebar({"Explore", "Metrics"}));
  app.settle();
  ASSERT_TRUE(app.click("metricsAssistant"));
  app.settle();
  QWidget* panel = app.waitForWidget("metricsChat");
  ASSERT_TRUE(panel);
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, panel) == "Forty kilometres."; }))
      << "the Metrics page's chat shows \"" << assistantText(app, panel).toStdString() << "\"";
}

// "New conversation" leaves the keyboard in the composer: what the user types next is the new
// question (a space there starts no further conversation), and Enter sends it.
TEST_P(AssistantChatJourney, AfterNewConversationTheKeysGoToTheComposer) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  for (const char* answer : {"Ten kilometres.", "Eight hours."}) {
    FakeAssistantBackend::Turn turn;
    turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
                FakeAssistantBackend::delta(QString::fromUtf8(answer)) + FakeAssistantBackend::done();
    assistant.queueTurn(turn);
  }
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  assistant::AgentChatApp* chat = askFromThePalette(app, QStringLiteral("How far did I run?"));
  ASSERT_TRUE(chat) << "the palette's question opened no chat";
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Ten kilometres."; }));
  QWidget* bar = app.isPhone() ? app.find("phoneAppBar") : chat;
  ASSERT_TRUE(bar);
  ASSERT_TRUE(app.click("agentChatNewConversation", bar));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat).isEmpty(); }));
  app.settle();
  // Typed where the keyboard is, without a click into the field.
  ASSERT_TRUE(app.typeHere("How long did I sleep?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return assistantText(app, chat) == "Eight hours."; })) << "the question did not reach the composer";
  const QString index = QDir(QDir(app.home()).filePath("chats")).filePath("_index.json");
  ASSERT_TRUE(app.waitFor([&] {
    const Json list = readJson(index);
    return list.is_array() && list.size() == 2;
  })) << "the history holds other than the two conversations: " << readJson(index).dump();
  const Json list = readJson(index);
  QStringList titles;
  for (const Json& entry : list) titles << QString::fromStdString(entry.value("title", ""));
  titles.sort();
  EXPECT_EQ(titles, QStringList({"How far did I run?", "How long did I sleep?"}));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantChatJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
