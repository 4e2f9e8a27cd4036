// What a message draws in place of an embedded widget or question it cannot show: which card,
// its words, its look, and what it logs; the text around it is drawn as usual.
#include "features/assistant/model/agent_record_error.h"
#include "features/assistant/model/question_prompt_model.h"
#include "features/assistant/screens/agent_chat_parts.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/embedded_content.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QLabel>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

// Builds a finished assistant message whose text goes through the inline path, where embeds are
// written as @@widget[...] and @@question[...]. The id is the same for each message, which lets a
// test hand the view a later state of the same one.
AgentMessage answer(const QString& content) {
  AgentMessage m = AgentMessage::assistant();
  m.id = "m1";
  m.content = content;
  m.status = AgentMessageStatus::completed;
  return m;
}

// The content stays empty, so what the view draws for these messages comes from the structured
// blocks.
AgentMessage blocksAnswer(std::vector<AssistantContentBlock> blocks) {
  AgentMessage m = answer({});
  m.assistantContentBlocks = std::move(blocks);
  return m;
}

// Sets no kind, so it relies on a fresh block counting as text.
AssistantContentBlock textBlock(const QString& text) {
  AssistantContentBlock b;
  b.text = text;
  return b;
}

// Without a config the block only names an embed by its id, and the view has to look that id up.
// With one it carries its own spec, whose version is checked instead.
AssistantContentBlock widgetBlock(const QString& id, std::optional<Json> config) {
  AssistantContentBlock b;
  b.kind = AssistantContentBlock::Kind::widget;
  b.widgetId = id;
  b.widgetConfig = std::move(config);
  return b;
}

// Takes the model as raw JSON so that a case can pass one that cannot be read, or one that reads
// well but breaks a limit.
AssistantContentBlock questionBlock(const QString& id, const Json& model) {
  AssistantContentBlock b;
  b.kind = AssistantContentBlock::Kind::questionPrompt;
  b.promptId = id;
  b.model = model;
  return b;
}

struct Actions {
  AgentMessageActions actions;
  QStringList injected;
  Actions() {
    // The registry is left empty, so an embed named by id alone is not found.
    actions.embeds = std::make_shared<MarkdownWidgetRegistry>();
    actions.injectText = [this](const QString& text) { injected << text; };
    // A view that stands for the dashboard's: it names the widget's title.
    actions.widgetView = [](const Json& spec, QWidget* parent) -> QWidget* {
      // The title falls back to an empty string, so a spec without one still yields a label. The
      // parent passed in owns it.
      auto* view = new QLabel(QString::fromStdString(spec.value("title", std::string())), parent);
      view->setObjectName(QStringLiteral("drawnWidget"));
      return view;
    };
  }
};

// The card drawn: its name, heading and detail; empty when there is none.
struct Card {
  QString name, heading, detail;
  // Compares name, heading and detail together, so a right text on the wrong kind of card still
  // fails.
  bool operator==(const Card&) const = default;
};

// Collects the error cards at any depth below the view. The three kinds share the object names of
// their heading and detail labels, so one lookup serves them all; a label that is missing reads as
// an empty string.
std::vector<Card> cards(QWidget* view) {
  std::vector<Card> out;
  for (QWidget* w : view->findChildren<QWidget*>()) {
    const QString name = w->objectName();
    if (name != QLatin1String("agentChatWidgetError") && name != QLatin1String("agentChatEmbeddedError") &&
        name != QLatin1String("agentChatQuestionError"))
      continue;
    auto* heading = w->findChild<QLabel*>("agentChatWidgetErrorTitle");
    auto* detail = w->findChild<QLabel*>("agentChatWidgetErrorDetail");
    out.push_back({name, heading ? heading->text() : QString(), detail ? detail->text() : QString()});
  }
  return out;
}

// Lets a failed expectation print the card's words; the test framework finds it because it sits in
// the same namespace as Card.
std::ostream& operator<<(std::ostream& os, const Card& c) {
  return os << c.name.toStdString() << " [" << c.heading.toStdString() << "] " << c.detail.toStdString();
}

QStringList texts(QWidget* view, const char* name) {
  QStringList out;
  for (auto* label : view->findChildren<QLabel*>(name)) out << label->text();
  return out;
}

// The two counts default to zero, so a case that leaves them out also asserts that no widget or
// question was drawn.
struct CardCase {
  const char* name;
  AgentMessage message;
  std::vector<Card> cards;
  // The widgets and questions still drawn beside the card.
  int drawnWidgets = 0;
  int questions = 0;
};

TEST(MessageErrorCards, EachFailureDrawsItsOwnCardInThePiecesPlace) {
  const QString parse = "agentChatWidgetError", embedded = "agentChatEmbeddedError", question = "agentChatQuestionError";
  // Which card appears depends on the stage that fails. A question model with the integer 8 as
  // borderRadius has a wrong type and cannot be read, so it gets the embedded content card; a
  // padding of -4 has a good type but is out of range, so it gets the question card naming q1. An
  // empty detail in a case means the exact words are not compared.
  const std::vector<CardCase> cases = {
      {"an embed id nobody registered", answer("See @@widget[pace_chart] below."),
       {{parse, "Widget Parse Error: pace_chart", "Widget not found"}}},
      {"an object not yet complete while streaming", answer("@@widget[pace_chart] {\"title\": \"Pa"),
       {{parse, "Widget Parse Error: pace_chart", "Widget not found"}}},
      {"an object that is not JSON", answer("@@widget[w1] {\"title\": 'Pace'} and @@question[Why?]"),
       {{embedded, "Embedded Content Error", ""}}, 0, 1},
      {"version 3 inline", answer("@@widget[w1] {\"version\": 3, \"title\": \"Pace\"}"),
       {{embedded, "Embedded Content Error",
         "Embedded content error: Invalid JSON configuration: Inline widget embed must be VadavuvWidgetSpecV2 with "
         "\"version\": 2, got 3"}}},
      {"a version that is no number", answer("@@widget[w1] {\"version\": true}"), {{embedded, "Embedded Content Error", ""}}},
      {"the string 2 and no version are taken", answer("@@widget[a] {\"version\": \"2\", \"title\": \"A\"} @@widget[b] {\"title\": \"B\"}"),
       {}, 2},
      {"a structured block of version 3", blocksAnswer({widgetBlock("w3", Json{{"version", 3}, {"title", "Pace"}})}),
       {{parse, "Widget Error: w3", "Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2, got 3."}}},
      {"a structured block naming an embed nobody registered", blocksAnswer({widgetBlock("gone", std::nullopt)}),
       {{parse, "Widget Not Found", "Widget \"gone\" has not been registered."}}},
      {"a question block whose model is unreadable",
       blocksAnswer({textBlock("Next?"), questionBlock("q1", Json{{"text", "Compare"}, {"style", {{"borderRadius", 8}}}}),
                     questionBlock("q2", Json{{"text", "Plan"}})}),
       {{embedded, "Embedded Content Error", "Question prompt error: \"borderRadius\" must be a real number, not an integer"}}, 0, 1},
      {"a question block whose padding is out of bounds",
       blocksAnswer({questionBlock("q1", Json{{"text", "Compare"}, {"style", {{"padding", {{"left", -4}}}}}})}),
       {{question, "Question Prompt Error: q1", "padding -4 is outside 0-256"}}},
  };
  for (const auto& c : cases) {
    Actions a;
    // The pieces are built by the constructor, so the cards can be read at once without showing
    // the view or running an event loop.
    AgentMessageWidget view(c.message, &a.actions);
    std::vector<Card> shown = cards(&view);
    // Where the detail carries a parser's own words, the case checks the card only.
    for (size_t i = 0; i < shown.size() && i < c.cards.size(); ++i) {
      // The prefix is still checked, then the detail is cleared so that the whole-card comparison
      // below matches the case's empty one. The loop stops at the shorter list; a missing or extra
      // card is caught by that comparison.
      if (c.cards[i].detail.isEmpty()) {
        EXPECT_TRUE(shown[i].detail.startsWith("Embedded content error: Invalid JSON configuration: ")) << c.name << ": " << shown[i];
        shown[i].detail.clear();
      }
    }
    EXPECT_EQ(shown, c.cards) << c.name;
    EXPECT_EQ(view.findChildren<QWidget*>("drawnWidget").size(), c.drawnWidgets) << c.name;
    EXPECT_EQ(view.findChildren<QWidget*>("agentChatQuestion").size(), c.questions) << c.name;
  }
}

// The text around a failed piece is drawn, in its order.
TEST(MessageErrorCards, TheTextAroundAFailedPieceStays) {
  Actions a;
  // Version 3 makes the middle piece fail, with text on both sides of it.
  AgentMessageWidget view(answer("Before @@widget[w1] {\"version\": 3} after"), &a.actions);
  QStringList order;
  // Relies on child widgets being listed in the order they were added, which here is the order of
  // the pieces.
  for (QWidget* w : view.findChildren<QWidget*>()) {
    if (w->objectName() == QLatin1String("agentChatEmbeddedError")) order << "card";
    if (w->objectName() == QLatin1String("agentChatMarkdownPiece")) order << "text";
  }
  EXPECT_EQ(order, QStringList({"text", "card", "text"}));
}

// An incomplete object while streaming: the card, then the widget once the object is complete.
TEST(MessageErrorCards, AWidgetStreamingInIsDrawnOnceItsObjectIsComplete) {
  Actions a;
  // The object breaks off inside its title string, so it cannot be parsed yet.
  AgentMessage m = answer("@@widget[w1] {\"title\": \"Pa");
  m.isStreaming = true;
  m.status = AgentMessageStatus::streaming;
  AgentMessageWidget view(m, &a.actions);
  ASSERT_EQ(cards(&view).size(), 1u);
  // Completes the object to {"title": "Pace"}. The message is still marked as streaming, so the
  // widget must appear because its object closes and not because the answer ends.
  m.content += "ce\"}";
  view.setMessage(m);
  // Nothing runs the event loop after setMessage, so a card that was merely scheduled for deletion
  // and still a child of the view would be counted here.
  EXPECT_TRUE(cards(&view).empty());
  EXPECT_EQ(texts(&view, "drawnWidget"), QStringList({"Pace"}));
}

// Expected look in pixels. The question case reads as icon 16, margin 4, padding 12, gap 4, detail
// text 11 and heading text 12. Where headingSize is empty, the heading's size is not checked.
struct LookCase {
  const char* name;
  AgentMessage message;
  QColor colour;
  int iconSize, margin, padding, detailGap;
  int detailSize;
  std::optional<int> headingSize;
};

// Each card's look: tinted with its colour at 10 %, the icon's size, the margin above and below,
// the padding inside, the detail's gap and size.
TEST(MessageErrorCards, EachCardHasItsColourSizesAndSpacing) {
  // Taken from the current theme rather than written out, so the check follows the theme's error
  // colour; the orange is a fixed value.
  const QColor red = ui::currentTheme().colorScheme.error;
  const QColor orange(0xFFFB8C00);
  Actions failing;
  // A spec that passes its checks but whose view cannot be built is the way to reach the widget
  // error card. The exception has to be caught while the message is being drawn.
  failing.actions.widgetView = [](const Json&, QWidget*) -> QWidget* { throw std::runtime_error("no such view"); };
  // A null second member means the case uses a fresh Actions of its own; only the widget error
  // case needs the throwing one.
  const std::vector<std::pair<LookCase, AgentMessageActions*>> cases = {
      {{"parse error", answer("@@widget[x]"), red, 20, 8, 12, 4, 12, std::nullopt}, nullptr},
      {{"not found", blocksAnswer({widgetBlock("x", std::nullopt)}), orange, 20, 8, 12, 4, 12, std::nullopt}, nullptr},
      {{"embedded content", answer("@@widget[x] {\"version\": 3}"), red, 20, 8, 12, 4, 12, std::nullopt}, nullptr},
      {{"widget error", answer("@@widget[x] {\"title\": \"X\"}"), red, 20, 8, 16, 8, 12, std::nullopt}, &failing.actions},
      {{"question prompt error", blocksAnswer({questionBlock("q", Json{{"text", "t"}, {"style", {{"padding", {{"top", 999}}}}}})}), red, 16,
        4, 12, 4, 11, 12},
       nullptr},
  };
  for (const auto& [c, actions] : cases) {
    Actions a;
    AgentMessageWidget view(c.message, actions ? actions : &a.actions);
    // The outer margin belongs to a holder around the card, so it is measured apart from the
    // card's own padding. Each message has a single piece, so there is just one holder to find.
    auto* holder = view.findChild<QWidget*>("agentChatErrorCardMargin");
    ASSERT_TRUE(holder) << c.name;
    const QMargins outer = holder->layout()->contentsMargins();
    EXPECT_EQ(outer, QMargins(0, c.margin, 0, c.margin)) << c.name;
    QWidget* card = holder->layout()->itemAt(0)->widget();
    ASSERT_TRUE(card) << c.name;
    EXPECT_EQ(card->layout()->contentsMargins(), QMargins(c.padding, c.padding, c.padding, c.padding)) << c.name;
    auto* icon = card->findChild<ui::VadavuvIcon*>("agentChatWidgetErrorIcon");
    ASSERT_TRUE(icon) << c.name;
    EXPECT_EQ(icon->sizeHint(), QSize(c.iconSize, c.iconSize)) << c.name;
    auto* heading = card->findChild<QLabel*>("agentChatWidgetErrorTitle");
    auto* detail = card->findChild<QLabel*>("agentChatWidgetErrorDetail");
    ASSERT_TRUE(heading && detail) << c.name;
    EXPECT_TRUE(heading->font().bold()) << c.name;
    if (c.headingSize) {
      EXPECT_EQ(heading->font().pixelSize(), *c.headingSize) << c.name;
    }
    EXPECT_EQ(detail->font().pixelSize(), c.detailSize) << c.name;
    // The view is never shown, so its layout has not run. Giving the card a size and activating
    // the layout puts the labels in place for the gap to be measured.
    card->resize(400, card->sizeHint().height());
    card->layout()->activate();
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A heading with top
    // 12 and height 15 has bottom 26; a detail starting at 31 then gives 31 - 26 - 1 = 4.
    EXPECT_EQ(detail->geometry().top() - heading->geometry().bottom() - 1, c.detailGap) << c.name;
    // Tinted with its colour at 10 %, outlined in it.
    auto* bubble = dynamic_cast<chat_parts::Bubble*>(card);
    ASSERT_TRUE(bubble) << c.name;
    EXPECT_EQ(bubble->fill(), ui::withOpacity(c.colour, 0.1)) << c.name;
    EXPECT_EQ(bubble->border(), c.colour) << c.name;
  }
}

// Keeps each entry's message and error, in any build type.
class LinesLogger : public Logger {
 public:
  // Keeps a reference to the caller's list, so the logger must be uninstalled before that list
  // goes out of scope.
  explicit LinesLogger(QStringList& lines) : lines_(lines) {}
  void log(LogLevel, const QString& message, const QString& error, const QString&) override {
    // Joins the two as "message / error" and drops the separator when there is no error; the level
    // and the last argument are ignored.
    lines_ << message + (error.isEmpty() ? QString() : QStringLiteral(" / ") + error);
  }

 private:
  QStringList& lines_;
};

// What each failure logs, so a user's report names it.
TEST(MessageErrorCards, EachFailureIsLogged) {
  // Each expected line is a prefix, as a parser's own words may follow. The question cases fail at
  // different stages: a text of 5 cannot be read at all, while a left padding of 300 is read and
  // then refused on registering for exceeding 256, so its line can name q7.
  const std::vector<std::pair<AgentMessage, QString>> cases = {
      {answer("@@widget[x] {\"version\": 3}"), "Error processing embedded content: Invalid JSON configuration: "},
      {blocksAnswer({questionBlock("q", Json{{"text", 5}})}), "Error processing structured question prompt block: \"text\" must be a text"},
      {blocksAnswer({questionBlock("q7", Json{{"text", "t"}, {"style", {{"padding", {{"left", 300}}}}}})}), "Error registering question prompt q7"},
      {blocksAnswer({widgetBlock("w9", Json{{"version", 4}})}), "Error registering widget w9"},
  };
  for (const auto& [message, line] : cases) {
    QStringList lines;
    LogManager::resetForTesting();
    LogManager::installForTesting(std::make_unique<LinesLogger>(lines));
    Actions a;
    { AgentMessageWidget view(message, &a.actions); }
    // Removes the logger while the list it writes to still exists; the next round declares a new
    // list.
    LogManager::resetForTesting();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(line); }))
        << line.toStdString() << " not in " << lines.join(" | ").toStdString();
  }
  // A click whose composer fails: logged, and the chat goes on.
  QStringList lines;
  LogManager::resetForTesting();
  LogManager::installForTesting(std::make_unique<LinesLogger>(lines));
  Actions a;
  // Replaces the recording callback with one that throws. Qt does not support exceptions leaving
  // an event handler, so the click has to catch it itself.
  a.actions.injectText = [](const QString&) { throw std::runtime_error("no composer"); };
  AgentMessageWidget view(answer("@@question[Why?]"), &a.actions);
  auto* question = view.findChild<QWidget*>("agentChatQuestion");
  ASSERT_TRUE(question);
  // The click is delivered before this call returns, so its log line is already in the list
  // afterwards.
  QTest::mouseClick(question, Qt::LeftButton);
  LogManager::resetForTesting();
  // Compares a whole entry this time, which also proves that the exception's text is passed on as
  // the error.
  EXPECT_TRUE(lines.contains("Error handling question prompt click / no composer")) << lines.join(" | ").toStdString();
}

// A question from a block with its own padding, and what a click puts into the composer.
TEST(MessageErrorCards, AQuestionBlockKeepsItsPaddingAndPromptsWithItsPromptOrText) {
  Actions a;
  // The first question has a prompt of its own, the second only a text. The padding values are
  // written as real numbers.
  AgentMessageWidget view(blocksAnswer({questionBlock("q1", Json{{"text", "Compare"}, {"prompt", "Compare my weeks"},
                                                                  {"style", {{"padding", {{"left", 6.0}, {"top", 2.0}}}}}}),
                                        questionBlock("q2", Json{{"text", "Plan"}})}),
                          &a.actions);
  const auto questions = view.findChildren<QLabel*>("agentChatQuestion");
  // Has to stop the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(questions.size(), 2);
  // QMargins takes left, top, right, bottom, so the two sides the model leaves out count as 0.
  EXPECT_EQ(questions[0]->contentsMargins(), QMargins(6, 2, 0, 0));
  for (auto* q : questions) QTest::mouseClick(q, Qt::LeftButton);
  EXPECT_EQ(a.injected, QStringList({"Compare my weeks", "Plan"}));
}

TEST(QuestionPromptModel, ReadsWritesAndRefusesWrongTypes) {
  // The colours are 0xFFFF0000 and 0xFF000000 in decimal. Both exceed the largest signed 32-bit
  // value, so they must be read as unsigned or wider. The left padding is the integer 1, which is
  // accepted here, unlike an integer borderRadius.
  const Json full = Json::parse(R"({"text": "Why?", "prompt": "Explain why", "style": {"backgroundColor": 4294901760,
      "textColor": 4278190080, "borderRadius": 8.0, "padding": {"left": 1, "top": 2.5}}})");
  const auto model = QuestionPromptWidgetModel::fromJson(full);
  EXPECT_EQ(model.text, "Why?");
  EXPECT_EQ(model.promptOrText(), "Explain why");
  ASSERT_TRUE(model.style && model.style->padding);
  EXPECT_EQ(*model.style->padding, (QuestionPromptPadding{1, 2.5, 0, 0}));
  EXPECT_EQ(model.style->backgroundColor, 0xFFFF0000u);
  // Written back: the padding with all four sides as real numbers.
  EXPECT_EQ(model.toJson().dump(), R"({"text":"Why?","prompt":"Explain why","style":{"backgroundColor":4294901760,"textColor":4278190080,"borderRadius":8.0,"padding":{"left":1.0,"top":2.5,"right":0.0,"bottom":0.0}}})");
  // The written form must itself be readable: borderRadius has to go out as 8.0, since 8 would be
  // refused.
  EXPECT_EQ(QuestionPromptWidgetModel::fromJson(model.toJson()), model);
  // Nothing but the text: the prompt falls back to it and nothing else is written.
  const auto bare = QuestionPromptWidgetModel::fromJson(Json::object());
  // An empty object is not an error; a missing text reads as an empty string.
  EXPECT_EQ(bare.text, "");
  EXPECT_EQ(QuestionPromptWidgetModel::fromJson(Json{{"text", "Go"}}).promptOrText(), "Go");
  // An absent prompt or style is left out altogether, not written as null.
  EXPECT_EQ(QuestionPromptWidgetModel::fromJson(Json{{"text", "Go"}}).toJson().dump(), R"({"text":"Go"})");
  // Each string is well-formed JSON, so the refusal comes from fromJson and not from the parser.
  // Values are not converted: a padding of "4" is refused, although an inline widget's version may
  // be the string "2".
  for (const char* bad : {R"({"text": 1})", R"({"prompt": false})", R"({"style": {"borderRadius": 8}})",
                          R"({"style": {"textColor": "red"}})", R"({"style": {"padding": {"left": "4"}}})", R"({"style": []})"}) {
    EXPECT_THROW(QuestionPromptWidgetModel::fromJson(Json::parse(bad)), AgentRecordError) << bad;
  }
}

}  // namespace
}  // namespace vadavuv::assistant
