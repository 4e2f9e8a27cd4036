// An answer whose embedded pieces cannot all be shown: each failed piece is a card saying what
// went wrong in its place, the words and the question that can be shown are drawn as usual, a
// click on that question puts its prompt into the composer, and the stored conversation keeps
// every piece as it came.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "assistant_chat_steps.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_chat_message_list.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/state/agent_chat_state.h"
#include "support/fake_assistant_backend.h"
#include "support/fake_vadavuv_backend.h"
#include "support/journey_driver.h"

#include <nlohmann/json.hpp>

namespace vadavuv::test {
namespace error_cards_journey {

using Json = nlohmann::ordered_json;

// The parameter is the window size handed to JourneyDriver, so what the test expects has to hold
// on a desktop and on a phone alike.
class AssistantErrorCardsJourney : public ::testing::TestWithParam<QSize> {};

// The config goes into the event unchecked, so a faulty style reaches the chat just as it is
// written in the test.
Json questionEvent(const char* id, const char* text, const Json& config) {
  return Json{{"type", "assistant_question_prompt"}, {"prompt_id", id}, {"question_text", text}, {"prompt_config", config}};
}

// The cards the answer shows, as "heading | detail", in reading order.
QStringList shownCards(QWidget* answer) {
  QStringList out;
  // findChildren follows the object tree, not positions on the screen, so the order holds only
  // while the answer keeps its pieces as children from top to bottom.
  for (QWidget* w : answer->findChildren<QWidget*>()) {
    const QString name = w->objectName();
    if (name != QLatin1String("agentChatWidgetError") && name != QLatin1String("agentChatEmbeddedError") &&
        name != QLatin1String("agentChatQuestionError"))
      continue;
    if (!JourneyDriver::isShown(w)) continue;
    auto* heading = w->findChild<QLabel*>("agentChatWidgetErrorTitle");
    auto* detail = w->findChild<QLabel*>("agentChatWidgetErrorDetail");
    // A card lacking either label is left out, which makes the list shorter than expected and
    // fails the comparison.
    if (heading && detail) out << heading->text() + " | " + detail->text();
  }
  return out;
}

// The field may be the editor itself or a widget around one, so the casts come first and the
// search inside after them. The field must not be null, as findChildren is called on it; an empty
// result means an empty editor or none found.
QString composerText(QWidget* field) {
  if (auto* edit = qobject_cast<QPlainTextEdit*>(field)) return edit->toPlainText();
  if (auto* edit = qobject_cast<QTextEdit*>(field)) return edit->toPlainText();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text();
  // The loop returns in its first round: it takes the first editor found, and falls through when
  // there is none.
  for (auto* edit : field->findChildren<QPlainTextEdit*>()) return edit->toPlainText();
  for (auto* edit : field->findChildren<QTextEdit*>()) return edit->toPlainText();
  return {};
}

TEST_P(AssistantErrorCardsJourney, FailedPiecesAreCardsInTheirPlacesAndTheRestOfTheAnswerWorks) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  FakeAssistantBackend::Turn turn;
  // Each piece fails for a reason of its own. pace_chart comes without a configuration, trend says
  // version 3, q_round gives the integer 8 where a real number is wanted, and q_wide writes 300.0,
  // which is a real number but lies above 256. Only q_ok can be drawn; "gone" names a widget
  // nobody registered.
  turn.body = FakeAssistantBackend::data(Json{{"type", "assistant_message_start"}}) +
              FakeAssistantBackend::delta("Your pace chart: @@widget[pace_chart]\n\nAnd the trend: @@widget[trend] {\"version\": 3} ") +
              FakeAssistantBackend::data(questionEvent("q_round", "Round?", Json{{"style", {{"borderRadius", 8}}}})) +
              FakeAssistantBackend::data(questionEvent("q_wide", "Wide?", Json{{"style", {{"padding", {{"left", 300.0}}}}}})) +
              FakeAssistantBackend::data(questionEvent("q_ok", "Compare my last two weeks", Json{{"display", "Compare weeks"}})) +
              FakeAssistantBackend::data(Json{{"type", "assistant_widget"}, {"widget_id", "gone"}}) + FakeAssistantBackend::done();
  assistant.queueTurn(turn);
  app.backend().addAccount(kChatUserEmail, kChatUserPassword, "Aino");
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(signInToChat(app));
  auto* chat = qobject_cast<assistant::AgentChatApp*>(openMetricsChat(app));
  ASSERT_TRUE(chat) << "no assistant chat opened";

  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "How is my pace?"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  // Five blocks make the answer whole: the words with both embeds in them are one, then come three
  // questions and one widget. The loading flag is checked as well, since the blocks can all be
  // there before the stream has ended.
  ASSERT_TRUE(app.waitFor([&] {
    const auto views = chat->findChild<assistant::AgentChatMessageList*>()->views();
    const auto* conversation = chat->session()->conversation();
    return !views.empty() && conversation && !conversation->messages.empty() &&
           conversation->messages.back().assistantContentBlocks.size() >= 5 &&
           !chat->session()->notifier().state().isLoading;
  })) << "the answer did not arrive whole";
  app.settle();
  QWidget* answer = chat->findChild<assistant::AgentChatMessageList*>()->views().back();

  // Five cards for six pieces, since q_ok makes none. The two embeds come first because they stand
  // in the words, ahead of the question and widget events.
  EXPECT_EQ(shownCards(answer), QStringList({
                                    "Widget Parse Error: pace_chart | Widget not found",
                                    "Embedded Content Error | Embedded content error: Invalid JSON configuration: Inline widget embed "
                                    "must be VadavuvWidgetSpecV2 with \"version\": 2, got 3",
                                    "Embedded Content Error | Question prompt error: \"borderRadius\" must be a real number, not an integer",
                                    "Question Prompt Error: q_wide | padding 300 is outside 0-256",
                                    "Widget Not Found | Widget \"gone\" has not been registered.",
                                }));
  // The words around the cards are there.
  const QString words = assistantMessageText(app, chat);
  EXPECT_TRUE(words.contains("Your pace chart:") && words.contains("And the trend:")) << words.toStdString();

  // The question that can be shown asks with its prompt.
  QWidget* question = app.find("Compare weeks", answer);
  ASSERT_TRUE(question) << "the question that reads was not drawn";
  // The button is found by its display text, "Compare weeks", while the composer must receive the
  // question text, "Compare my last two weeks"; as the two differ, the check below tells which one
  // was used.
  ASSERT_TRUE(app.click(question));
  QWidget* field = app.find("agentChatField", chat);
  ASSERT_TRUE(field);
  ASSERT_TRUE(app.waitFor([&] { return composerText(field) == QLatin1String("Compare my last two weeks"); }))
      << composerText(field).toStdString();
  // The one request is the typed question; a click that sent its prompt would make it two.
  EXPECT_EQ(assistant.streamRequests().size(), 1u) << "a click on a question sent it";

  // The stored conversation keeps each piece as it came, the unreadable ones too.
  const QString id = chat->session()->conversation()->id;
  const QString path = QDir(QDir(app.home()).filePath("chats")).filePath(id + ".json");
  Json stored;
  // Every round fires the notifier's timers so that a waiting save starts now, then lets the
  // history finish writing, and only then reads the file. A file that does not parse gives a value
  // that is no object, and the wait goes on. The two messages are the question and its answer.
  ASSERT_TRUE(app.waitFor([&] {
    app.fireTimers(&chat->session()->notifier());
    chat->session()->notifier().history()->waitForIdle();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    stored = Json::parse(f.readAll().toStdString(), nullptr, false);
    return stored.is_object() && stored["messages"].size() == 2 && stored["messages"][1]["status"] == "completed";
  })) << "the answer was not saved";
  QStringList kept;
  // Blocks of other types, such as the words, are passed over, so the list holds the ids of
  // questions and widgets in their stored order.
  for (const auto& block : stored["messages"][1]["assistantContentBlocks"]) {
    if (block["type"] == "question_prompt") kept << QString::fromStdString(block["promptId"].get<std::string>());
    if (block["type"] == "widget") kept << QString::fromStdString(block["widgetId"].get<std::string>());
  }
  // pace_chart and trend are missing here because they are part of the words and have no widget
  // block of their own.
  EXPECT_EQ(kept, QStringList({"q_round", "q_wide", "q_ok", "gone"}));
  // Block 0 is the words, so block 1 is q_round, whose refused radius is still in the file.
  EXPECT_EQ(stored["messages"][1]["assistantContentBlocks"][1]["model"]["style"]["borderRadius"], 8);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AssistantErrorCardsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace error_cards_journey
}  // namespace vadavuv::test
