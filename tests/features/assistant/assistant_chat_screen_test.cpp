/*
 * Checks the assistant chat from its text cutter up to the whole chat window, by building real Qt
 * widgets and looking them up by object name. Message text goes through the embed splitter into
 * pieces, the message view turns these into markdown bodies, embedded widgets and question
 * buttons, and user presses come back through a struct of callbacks that a recorder writes down as
 * strings. The window tests share a fixture with a history repository in a temporary directory and
 * a session store, and push messages through the session's notifier. Dialogs are answered from an
 * open hook that has to be installed before the dialog opens and cleared before the locals it
 * captures go. Work that Qt posts or delays runs when a test pumps events, fires timers or
 * advances a frozen animation clock, so the order of those calls is part of each test.
 */
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/mention_text_editing_controller.h"
#include "features/assistant/screens/agent_chat_commands.h"
#include "features/assistant/screens/agent_chat_history_menu.h"
#include "features/assistant/screens/agent_chat_message_list.h"
#include "features/assistant/screens/agent_chat_privacy_sheet.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/embedded_content.h"
#include "features/assistant/state/agent_chat_state.h"
#include "l10n/app_localizations.h"
#include "support/event_driving.h"
#include "support/manual_http_timers.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QPointer>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QUrl>
#include <QVariantAnimation>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using embed::Piece;
using test::processPendingEvents;

// ---- cutting message text ----

TEST(EmbeddedContent, TheJsonEndFinderHonoursStringsAndNesting) {
  // Each row is text, start index and expected end. The end is exclusive: in `x {"a": 1} y` the
  // object starts at 2 and its closing brace is at 9, so the answer is 10. When no complete object
  // starts at the given index, the start itself comes back, as in the last three rows, where the
  // object never closes, there is no brace, or the start (5) lies beyond a one-character text. A
  // caller can therefore tell "nothing found" by end == start.
  const std::vector<std::tuple<QString, int, int>> cases = {
      {"{}", 0, 2},
      {"x {\"a\": 1} y", 2, 10},
      {"{\"a\": {\"b\": [1, {\"c\": 2}]}}", 0, 27},
      {"{\"s\": \"}\"}", 0, 10},
      {"{\"s\": \"\\\"}\"}", 0, 12},
      {"{\"open\": 1", 0, 0},
      {"no brace", 0, 0},
      {"{", 5, 5},
  };
  // The structured binding unpacks the tuple in the order text, start, end, so a new row has to
  // keep that order; both numbers are ints, and swapping them would still compile.
  for (const auto& [text, start, end] : cases) EXPECT_EQ(embed::findJsonEnd(text, start), end) << text.toStdString();
}

TEST(EmbeddedContent, CommentsGoOutsideStringsAndLineBreaksStay) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"{\"a\": 1} // note", "{\"a\": 1} "},
      {"{\"a\": 1, // note\n\"b\": 2}", "{\"a\": 1, \n\"b\": 2}"},
      {"{/* one\ntwo */\"a\": 1}", "{\n\"a\": 1}"},
      {"{\"url\": \"http://x//y\"}", "{\"url\": \"http://x//y\"}"},
      {"{\"s\": \"a\\\"/*b\"}", "{\"s\": \"a\\\"/*b\"}"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(embed::stripJsonComments(in), out) << in.toStdString();
}

// One text and the pieces it should give, in reading order. A widget piece is compared by its id
// and the other kinds by their text, so a widget's config and a question's prompt are not covered
// by these rows.
struct CutCase {
  const char* name;
  QString text;
  // kind letter (m, w, q) and the piece's text or widget id
  std::vector<std::pair<char, QString>> pieces;
};

TEST(EmbeddedContent, TextIsCutIntoMarkdownWidgetsAndQuestionsInReadingOrder) {
  // Text without any embed keeps its outer spaces ("You ran " stays as it is), which matters while
  // an answer streams and the next delta continues the sentence. Text beside an embed loses the
  // whitespace at the cut: the line break after "Look:" is gone. A marker with a blank question is
  // not an embed and stays in the text. If the object after a widget marker is not closed, the
  // marker still counts as a reference and the unfinished object becomes text of its own, as with
  // `w3`.
  const std::vector<CutCase> cases = {
      {"plain keeps its spaces", "You ran ", {{'m', "You ran "}}},
      {"widget with config", "Look:\n@@widget[w1] {\"title\": \"Pace\"}\nNice.", {{'m', "Look:"}, {'w', "w1"}, {'m', "Nice."}}},
      {"widget by reference", "@@widget[ w2 ]", {{'w', "w2"}}},
      {"question then text", "@@question[More?] Done", {{'q', "More?"}, {'m', "Done"}}},
      {"question display and prompt", "@@question[Q] {\"display\": \"Show\", \"prompt\": \"Do it\"}", {{'q', "Show"}}},
      {"blank question stays text", "@@question[   ] end", {{'m', "@@question[   ] end"}}},
      {"unbalanced object stays text", "@@widget[w3] {\"title\": \"Pa", {{'w', "w3"}, {'m', "{\"title\": \"Pa"}}},
      {"both kinds sorted", "@@question[B] @@widget[a] {}", {{'q', "B"}, {'w', "a"}}},
      {"whitespace only", "  \n ", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<char, QString>> got;
    for (const auto& p : embed::splitEmbeddedContent(c.text)) {
      // The piece is folded into a letter and one string, so that a whole cut can be compared in
      // one go and a failure prints the full list.
      got.emplace_back(p.kind == Piece::Kind::markdown ? 'm' : p.kind == Piece::Kind::widget ? 'w' : 'q',
                       p.kind == Piece::Kind::widget ? p.widgetId : p.text);
    }
    EXPECT_EQ(got, c.pieces) << c.name;
  }
  // The prompt is a separate field from the shown text, so it is checked here: the button reads
  // "Show" while "Do it" is what the question stands for.
  const auto question = embed::splitEmbeddedContent("@@question[Q] {\"display\": \"Show\", \"prompt\": \"Do it\"}");
  ASSERT_EQ(question.size(), 1u);
  EXPECT_EQ(question[0].prompt, "Do it");
  // A display that is not a string is ignored instead of failing the question; both the text and
  // the prompt then fall back to the words in the brackets, "Q".
  const auto bad = embed::splitEmbeddedContent("@@question[Q] {\"display\": 3}");
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0].text, "Q");
  EXPECT_EQ(bad[0].prompt, "Q");
}

TEST(EmbeddedContent, MarkdownIsCutAtBlankLinesOutsideFencedCode) {
  // A line of nothing but spaces counts as blank, and several blank lines in a row make one cut,
  // so A, three breaks with spaces between, then B gives two parts and no empty one. A single line
  // break does not cut: "B\nC" stays whole, and so does a list. Inside a code fence blank lines
  // belong to the code. A text that is empty or all breaks gives no parts at all.
  const std::vector<std::pair<QString, QStringList>> cases = {
      {"One paragraph ", {"One paragraph "}},
      {"A\n\nB", {"A", "B"}},
      {"A\n\n\n  \nB\nC", {"A", "B\nC"}},
      {"- one\n- two\n\nAfter", {"- one\n- two", "After"}},
      {"```\ncode\n\nmore\n```\n\nText", {"```\ncode\n\nmore\n```", "Text"}},
      {"", {}},
      {"\n\n", {}},
  };
  // The message view shows each paragraph as a body of its own, so a changed cut here also changes
  // which bodies a streamed delta touches.
  for (const auto& [text, expected] : cases) EXPECT_EQ(embed::splitParagraphs(text), expected) << text.toStdString();
}

// ---- the message view ----

struct Recorder {
  // The callbacks capture this recorder by pointer. A copy's callbacks would still write into the
  // original, so tests hand out `&r.actions` and declare the recorder before the views that use
  // it, which makes it outlive them.
  AgentMessageActions actions;
  QStringList calls;
  Recorder() {
    // The registry of embedded widgets belongs to one recorder, so one recorder plays the part of
    // one chat; two recorders in a test are two chats that share nothing.
    actions.embeds = std::make_shared<MarkdownWidgetRegistry>();
    actions.approve = [this](const QString& id) { calls << "approve " + id; };
    // The brackets appear whenever a text is present, even an empty one. That keeps "no
    // instructions" and "empty instructions" apart in the log: the first reads `reject c1`, the
    // second would read `reject c1 []`.
    actions.reject = [this](const QString& id, std::optional<QString> text) {
      calls << "reject " + id + (text ? " [" + *text + "]" : QString());
    };
    actions.approveAndDontAskAgain = [this](const QString& id) { calls << "always " + id; };
    actions.injectText = [this](const QString& text) { calls << "inject " + text; };
    actions.retry = [this](const QString& id) { calls << "retry " + id; };
    actions.remove = [this](const QString& id) { calls << "delete " + id; };
  }
};

AgentMessage assistantMessage(const QString& content, bool streaming = false) {
  // Every message made here has the id "m1". A test that puts a second one beside it has to set
  // another id first. The streaming flag and the status are set together; tests that finish a
  // stream change both as well.
  AgentMessage m = AgentMessage::assistant();
  m.id = "m1";
  m.content = content;
  m.isStreaming = streaming;
  m.status = streaming ? AgentMessageStatus::streaming : AgentMessageStatus::completed;
  return m;
}

PendingToolCall pendingCall(const QString& id, const QString& tool = "create_training_template") {
  // The tool name can be given, but arguments and description stay fixed, so calls in one message
  // differ by the id that the recorder logs.
  PendingToolCall call;
  call.id = id;
  call.toolName = tool;
  call.arguments = Json{{"name", "Intervals"}};
  call.description = "Create a training template";
  return call;
}

template <class T = QWidget>
T* child(QWidget* root, const QString& name) {
  // Visibility is asked relative to the root, not the screen, so this also works for a view that
  // was never shown. Hidden widgets of the same name are passed over and the first visible match
  // wins; the root itself is not searched. Tests that want a widget whether hidden or not call
  // findChild directly.
  for (T* w : root->findChildren<T*>(name)) {
    if (w->isVisibleTo(root)) return w;
  }
  return nullptr;
}

bool press(QWidget* root, const QString& name) {
  // Returns false when nothing visible has that name, so callers wrap it in ASSERT_TRUE. True says
  // that the click was sent, not that it had an effect.
  QWidget* w = child(root, name);
  if (!w) return false;
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  // Two rounds of events: the first runs what the click posted, the second what that work posted
  // in turn, such as a layout after a rebuild.
  processPendingEvents();
  processPendingEvents();
  return true;
}

TEST(AgentMessageView, AStreamedDeltaChangesOnlyTheTextAndAWidgetKeepsItsView) {
  Recorder r;
  const QString widget = "@@widget[pace] {\"title\": \"Pace\", \"version\": 2}";
  // The text gives the pieces "Here", the widget and "It", so there are two markdown bodies, with
  // the growing one at index 1. The card and the content widget are remembered before any delta,
  // because the test is about which objects survive, not just about what is shown.
  AgentMessage m = assistantMessage("Here " + widget + "\n\nIt", true);
  AgentMessageWidget view(m, &r.actions);
  view.resize(600, 400);
  view.show();
  QWidget* card = child(&view, "agentChatWidget");
  ASSERT_TRUE(card);
  // A rebuild makes the message's content again: the one seen now goes.
  QPointer<QWidget> content = child(&view, "agentChatAssistantMessage");
  ASSERT_TRUE(content);
  for (const char* more : {" was", " fast", " today."}) {
    m.content += more;
    view.setMessage(m);
  }
  // A QPointer turns null when its object is destroyed, so a true value here proves that the same
  // content widget has lived through all three deltas.
  EXPECT_TRUE(content) << "a delta rebuilt the whole message";
  auto bodies = view.findChildren<ui::VadavuvMarkdownBody*>("agentChatAssistantText");
  ASSERT_EQ(bodies.size(), 2);
  EXPECT_EQ(bodies[1]->markdownText(), "It was fast today.");
  // A new paragraph is a body of its own; the ones before it are left as they are.
  m.content += "\n\nNext";
  view.setMessage(m);
  EXPECT_TRUE(content);
  bodies = view.findChildren<ui::VadavuvMarkdownBody*>("agentChatAssistantText");
  ASSERT_EQ(bodies.size(), 3);
  EXPECT_EQ(bodies[1]->markdownText(), "It was fast today.");
  EXPECT_EQ(bodies[2]->markdownText(), "Next");
  EXPECT_EQ(child(&view, "agentChatWidget"), card);
  // The view was updated four times with the same embed in its text. The count has to stay at 1: a
  // message holds an embed once, however often its text is parsed, or the embed would outlive the
  // message.
  EXPECT_EQ(r.actions.embeds->holders("pace"), 1);

  // The turn's end rebuilds (actions appear) and the widget's view is still the same one.
  m.isStreaming = false;
  m.status = AgentMessageStatus::completed;
  view.setMessage(m);
  // No events run between setMessage and this check, so the old content has to be destroyed before
  // setMessage returns. The embedded card has to be moved out of it before that; otherwise it
  // would go down with its old parent and the next check would fail.
  EXPECT_FALSE(content);
  EXPECT_EQ(child(&view, "agentChatWidget"), card);
  EXPECT_TRUE(child(&view, "agentChatCopyMessage"));
}

// A question's card says when the choice is on its way and when it did not arrive; the
// message's buttons name what they do to this message.
TEST(AgentMessageView, AChoicesStateShowsOverItsOptionsAndTheActionsNameTheMessage) {
  Recorder r;
  // The status line is looked up with a visibility check, so for "pending" and "answered" it may
  // be absent or hidden; both read as an empty string. The views are never shown, which is enough
  // because visibility is measured against the view itself.
  const struct {
    const char* status;
    const char* line;  // empty: none
  } cases[] = {{"pending", ""},
               {"submitting", "Submitting your choice..."},
               {"failed", "That choice could not be sent. Please try again."},
               {"answered", ""}};
  for (const auto& c : cases) {
    AgentMessage m = assistantMessage("Schedule it?");
    m.confirmationRequest = Json{{"confirmationId", "k"},
                                 {"confirmationPrompt", "Monday?"},
                                 {"confirmationOptions", Json::array({Json{{"id", "yes"}, {"label", "Yes"}}})},
                                 {"status", c.status}};
    AgentMessageWidget view(m, &r.actions);
    auto* line = child<QLabel>(&view, "agentChatConfirmationStatus");
    EXPECT_EQ(line ? line->text() : QString(), QString::fromUtf8(c.line)) << c.status;
  }
  AgentMessage failed = AgentMessage::user("Plan my week");
  failed.id = "u1";
  AgentMessageWidget user(failed, &r.actions);
  // These buttons are checked by their accessible names, which is what a screen reader speaks, and
  // not by their object names alone.
  EXPECT_EQ(child(&user, "agentChatCopyMessage")->accessibleName(), "Copy message content");
  EXPECT_EQ(child(&user, "agentChatRetry")->accessibleName(), "Retry message");
  EXPECT_EQ(child(&user, "agentChatDelete")->accessibleName(), "Delete message");
}

TEST(AgentMessageView, AnEmbedStaysWhileAnyMessageHoldsIt) {
  Recorder r;
  // The messages are heap objects so that they can be destroyed one at a time. `first` and `copy`
  // carry the embed's definition, while `other` just names it.
  auto first = std::make_unique<AgentMessageWidget>(assistantMessage("@@widget[shared] {\"title\": \"One\"}"), &r.actions);
  AgentMessage second = assistantMessage("@@widget[shared]");
  second.id = "m2";
  auto other = std::make_unique<AgentMessageWidget>(second, &r.actions);
  EXPECT_TRUE(child(other.get(), "agentChatWidget")) << "a reference to an embed shown elsewhere";
  AgentMessage third = assistantMessage("@@widget[shared] {\"title\": \"One\"}");
  third.id = "m3";
  auto copy = std::make_unique<AgentMessageWidget>(third, &r.actions);
  // Three views show the embed but the count is 2: the bare reference shows it without holding it.
  // So when `first` goes one holder is left, and when `copy` goes the spec is dropped, although
  // `other` is still alive at that point.
  EXPECT_EQ(r.actions.embeds->holders("shared"), 2);
  first.reset();
  EXPECT_EQ(r.actions.embeds->holders("shared"), 1);
  EXPECT_TRUE(r.actions.embeds->spec("shared"));
  copy.reset();
  EXPECT_FALSE(r.actions.embeds->spec("shared"));
  // A reference to nothing is an error card, not an empty space.
  AgentMessage missing = assistantMessage("@@widget[gone]");
  AgentMessageWidget lost(missing, &r.actions);
  EXPECT_TRUE(lost.findChild<QWidget*>("agentChatWidgetError"));
  auto* title = lost.findChild<QLabel*>("agentChatWidgetErrorTitle");
  auto* detail = lost.findChild<QLabel*>("agentChatWidgetErrorDetail");
  ASSERT_TRUE(title && detail);
  EXPECT_EQ(title->text(), "Widget Parse Error: gone");
  EXPECT_EQ(detail->text(), "Widget not found");
}

// A widget whose view cannot be built says so in its place, and a later redraw tries again.
TEST(AgentMessageView, AWidgetThatFailsToBuildShowsItsErrorInItsPlace) {
  Recorder r;
  bool fails = true;
  // The factory reports failure by throwing, and the message view has to catch it: an exception
  // that left the constructor would end the test. `fails` is captured by reference, so the same
  // factory succeeds once the flag is turned.
  r.actions.widgetView = [&fails](const Json&, QWidget* parent) -> QWidget* {
    if (fails) throw std::runtime_error("unknown view: sparkline");
    auto* view = new QLabel(QStringLiteral("drawn"), parent);
    view->setObjectName(QStringLiteral("drawnWidget"));
    return view;
  };
  AgentMessage m = assistantMessage("Before @@widget[pace] {\"title\": \"Pace\"} after");
  AgentMessageWidget view(m, &r.actions);
  auto* title = view.findChild<QLabel*>("agentChatWidgetErrorTitle");
  auto* detail = view.findChild<QLabel*>("agentChatWidgetErrorDetail");
  ASSERT_TRUE(title && detail);
  // The exception's own text becomes the detail line, next to the id of the widget in the title.
  EXPECT_EQ(title->text(), "Widget Error: pace");
  EXPECT_EQ(detail->text(), "unknown view: sparkline");
  EXPECT_FALSE(view.findChild<QWidget*>("agentChatWidget"));

  fails = false;
  // The first view, with its failed card, is still alive here. The second message uses the same
  // embed id, so its success shows that the failure was not remembered for the id and the factory
  // was called again.
  m.id = "m2";
  AgentMessageWidget again(m, &r.actions);
  EXPECT_FALSE(again.findChild<QWidget*>("agentChatWidgetError"));
  EXPECT_TRUE(again.findChild<QWidget*>("drawnWidget"));
}

TEST(AgentMessageView, AnotherChatsEmbedIsNotShownByItsId) {
  Recorder chat;
  Recorder otherChat;
  AgentMessageWidget shown(assistantMessage("@@widget[shared] {\"title\": \"One\"}"), &chat.actions);
  ASSERT_TRUE(child(&shown, "agentChatWidget"));
  // The same reference would resolve within `chat`, where the id is held. Through the other chat's
  // actions it has to end in an error card, and the lookup may not leave a holder behind.
  AgentMessage reference = assistantMessage("@@widget[shared]");
  reference.id = "m2";
  AgentMessageWidget elsewhere(reference, &otherChat.actions);
  EXPECT_TRUE(elsewhere.findChild<QWidget*>("agentChatWidgetError")) << "an embed of one chat reached another";
  EXPECT_EQ(otherChat.actions.embeds->holders("shared"), 0);
}

// One message with some pending calls, the presses on it, and the log those presses should leave.
// The log is compared as a list, so the order of the decisions and the lack of extra ones are
// checked too.
struct DecisionCase {
  const char* name;
  std::vector<QString> calls;
  std::function<void(QWidget* view)> act;
  QStringList expected;
};

TEST(AgentMessageView, ApprovalDecisionsReachTheChatAsTheUserMadeThem) {
  // An ASSERT inside one of these lambdas leaves just the lambda; the log comparison after it
  // still runs and reports the case by name. Instructions are trimmed, so "  use last month  "
  // arrives without its outer spaces, and instructions of blanks alone arrive as no text: `reject
  // c1`, without brackets. Cancelling sends nothing, but the typed words are there again when the
  // field is reopened. The "all" buttons go through the calls in message order and send one
  // decision for each.
  const std::vector<DecisionCase> cases = {
      {"approve", {"c1"}, [](QWidget* v) { ASSERT_TRUE(press(v, "agentChatApprove")); }, {"approve c1"}},
      {"don't ask again", {"c1"}, [](QWidget* v) { ASSERT_TRUE(press(v, "agentChatApproveDontAsk")); }, {"always c1"}},
      {"reject with instructions", {"c1"},
       [](QWidget* v) {
         ASSERT_TRUE(press(v, "agentChatReject"));
         auto* field = child<QPlainTextEdit>(v, "agentChatRejectInstructions");
         ASSERT_TRUE(field);
         QTest::keyClicks(field, "  use last month  ");
         ASSERT_TRUE(press(v, "agentChatRejectConfirm"));
       },
       {"reject c1 [use last month]"}},
      {"reject without words", {"c1"},
       [](QWidget* v) {
         ASSERT_TRUE(press(v, "agentChatReject"));
         QTest::keyClicks(child<QPlainTextEdit>(v, "agentChatRejectInstructions"), "   ");
         ASSERT_TRUE(press(v, "agentChatRejectConfirm"));
       },
       {"reject c1"}},
      {"cancel keeps the words for next time", {"c1"},
       [](QWidget* v) {
         ASSERT_TRUE(press(v, "agentChatReject"));
         QTest::keyClicks(child<QPlainTextEdit>(v, "agentChatRejectInstructions"), "later");
         ASSERT_TRUE(press(v, "agentChatRejectCancel"));
         ASSERT_FALSE(child(v, "agentChatRejectInstructions"));
         ASSERT_TRUE(press(v, "agentChatReject"));
         EXPECT_EQ(child<QPlainTextEdit>(v, "agentChatRejectInstructions")->toPlainText(), "later");
       },
       {}},
      {"approve all", {"c1", "c2"}, [](QWidget* v) { ASSERT_TRUE(press(v, "agentChatApproveAll")); }, {"approve c1", "approve c2"}},
      {"reject all sends no words", {"c1", "c2"}, [](QWidget* v) { ASSERT_TRUE(press(v, "agentChatRejectAll")); }, {"reject c1", "reject c2"}},
  };
  for (const auto& c : cases) {
    Recorder r;
    AgentMessage m = assistantMessage("", true);
    // The helper set the status to streaming; waiting for approval replaces it while the streaming
    // flag stays on, the state of an answer that pauses for the user.
    m.status = AgentMessageStatus::pendingApproval;
    for (const auto& id : c.calls) m.pendingToolCalls.push_back(pendingCall(id));
    AgentMessageWidget view(m, &r.actions);
    view.resize(600, 600);
    view.show();
    // The buttons for all calls appear from two calls on; with one call they would only repeat the
    // single buttons.
    EXPECT_EQ(bool(child(&view, "agentChatApproveAll")), c.calls.size() > 1) << c.name;
    c.act(&view);
    EXPECT_EQ(r.calls, c.expected) << c.name;
  }
}

TEST(AgentMessageView, ToolResultsOpenTheirJsonAndAQuestionFillsTheComposer) {
  Recorder r;
  AgentMessage m = assistantMessage("Done.\n\n@@question[Compare with last month]");
  AgentToolResult result;
  result.toolName = "vadavuv_query_tool";
  result.success = true;
  result.arguments = Json{{"metric", "training.distance"}};
  result.result = Json{{"value", 12.4}};
  result.metadata = Json{{"validationWarnings", {"a", "b"}}};
  m.toolResults.push_back(result);
  // The second result returns exactly what it was given. It starts as a copy of the first and then
  // drops the metadata, so that its warnings do not add to what its details show.
  AgentToolResult echo = result;
  echo.result = *echo.arguments;
  echo.metadata.reset();
  m.toolResults.push_back(echo);
  AgentMessageWidget view(m, &r.actions);
  view.resize(600, 800);
  view.show();
  auto cards = view.findChildren<QWidget*>("agentChatToolResult");
  ASSERT_EQ(cards.size(), 2);
  // The JSON box does not exist until the details are opened; it is not merely hidden, since this
  // lookup ignores visibility.
  EXPECT_FALSE(view.findChild<QWidget*>("agentChatToolResultJson"));
  ASSERT_TRUE(press(cards[0], "agentChatToolResultDetails"));
  auto* json = view.findChild<QPlainTextEdit*>("agentChatToolResultJson");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->toPlainText(), "{\n  \"value\": 12.4\n}");
  // A tool that echoes its arguments shows them once.
  cards = view.findChildren<QWidget*>("agentChatToolResult");
  ASSERT_TRUE(press(cards[1], "agentChatToolResultDetails"));
  EXPECT_EQ(view.findChildren<QPlainTextEdit*>("agentChatToolResultJson").size(), 1);

  ASSERT_TRUE(press(&view, "agentChatQuestion"));
  // Pressing a question hands its words to injectText. The log holds nothing else, since opening
  // the JSON of the results is the view's own affair and calls no action.
  EXPECT_EQ(r.calls, QStringList({"inject Compare with last month"}));
}

// A database query's result opens what the database ran: the text, its parameters, the checks'
// warnings and when; a query tool without SQL has no such toggle.
TEST(AgentMessageView, AnSqlResultOpensItsQueryDetails) {
  Recorder r;
  AgentMessage m = assistantMessage("Done.");
  AgentToolResult sql;
  sql.toolName = "sqlite_query";
  sql.success = true;
  sql.result = Json::array({Json{{"n", 3}}});
  sql.metadata = Json{{"query", "SELECT count(*) AS n FROM training_sessions WHERE type = ?"},
                      {"parameters", Json::array({"running", 5})},
                      {"validationWarnings", Json::array({"No LIMIT clause"})},
                      {"executedAt", "2024-06-10T08:00:00.000"}};
  m.toolResults.push_back(sql);
  // This copy differs from the SQL result in its tool name alone; the query text is still in its
  // metadata. That the toggle is missing on its card shows that the tool's name decides, not the
  // presence of a query.
  AgentToolResult other = sql;
  other.toolName = "vadavuv_query";
  m.toolResults.push_back(other);
  AgentMessageWidget view(m, &r.actions);
  view.resize(600, 900);
  view.show();
  auto cards = view.findChildren<QWidget*>("agentChatToolResult");
  ASSERT_EQ(cards.size(), 2);
  EXPECT_FALSE(child(cards[1], "agentChatToolResultQuery")) << "a query without SQL offers its details";
  auto* toggle = child(cards[0], "agentChatToolResultQuery");
  ASSERT_TRUE(toggle);
  EXPECT_EQ(toggle->accessibleName(), "Toggle SQL query details");
  EXPECT_FALSE(view.findChild<QWidget*>("agentChatQueryDetails"));
  ASSERT_TRUE(press(cards[0], "agentChatToolResultQuery"));
  auto* details = child(&view, "agentChatQueryDetails");
  ASSERT_TRUE(details);
  // A missing box reads as an empty string, so the comparison fails with a readable message
  // instead of dereferencing null.
  const auto box = [details](const char* name) {
    auto* b = details->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    return b ? b->toPlainText() : QString();
  };
  EXPECT_EQ(box("agentChatSqlQuery"), "SELECT count(*) AS n FROM training_sessions WHERE type = ?");
  // Parameters are shown as a plain list, not as JSON: the string has no quotes and the number
  // stands beside it as it is, "[running, 5]".
  EXPECT_EQ(box("agentChatSqlParameters"), "[running, 5]");
  EXPECT_EQ(box("agentChatSqlWarnings"), "\u2022 No LIMIT clause");
  QStringList headings;
  for (auto* l : details->findChildren<QLabel*>()) headings << l->text();
  EXPECT_TRUE(headings.contains("SQL Query:"));
  EXPECT_TRUE(headings.contains("Parameters:"));
  EXPECT_TRUE(headings.contains("Validation Warnings:"));
  EXPECT_TRUE(headings.contains("Executed at: 2024-06-10T08:00:00.000"));
  cards = view.findChildren<QWidget*>("agentChatToolResult");
  ASSERT_TRUE(press(cards[0], "agentChatToolResultQuery"));
  EXPECT_FALSE(child(&view, "agentChatQueryDetails")) << "the second press left the details open";
}

TEST(AgentChat, ThePlanOverTheComposerIsTheRunningAnswersElseTheLastOnes) {
  // The streaming flag follows the status here, as it does in assistantMessage, and the plan is
  // optional, so each case can leave out exactly one condition for a plan to be shown.
  auto withPlan = [](const QString& id, AgentMessageStatus status, bool plan, AgentMessageType type = AgentMessageType::assistant) {
    AgentMessage m = AgentMessage::assistant();
    m.id = id;
    m.type = type;
    m.status = status;
    m.isStreaming = status == AgentMessageStatus::streaming;
    if (plan) m.planSteps.push_back(PlanStep{"s1", "Read the sleep data", PlanStepStatus::inProgress});
    return m;
  };
  struct Case {
    const char* name;
    std::vector<AgentMessage> messages;
    std::optional<QString> processing;
    QString expected;  // empty: none
  };
  // The running answer is tried first, by its id, and then the last message, with no search
  // further back. In the sixth row the running `a` is itself the last message and has no plan, so
  // nothing is shown even though `b` before it has one. In the seventh the order is turned round
  // and the last message `b` supplies the plan. A cancelled answer and a user's message give none
  // even when they carry steps.
  const std::vector<Case> cases = {
      {"none without messages", {}, std::nullopt, ""},
      {"the last answer's plan", {withPlan("a", AgentMessageStatus::completed, true)}, std::nullopt, "a"},
      {"a cancelled plan is not shown", {withPlan("a", AgentMessageStatus::cancelled, true)}, std::nullopt, ""},
      {"a user message has none", {withPlan("u", AgentMessageStatus::sent, true, AgentMessageType::user)}, std::nullopt, ""},
      {"the running answer before the last",
       {withPlan("a", AgentMessageStatus::streaming, true), withPlan("b", AgentMessageStatus::completed, true)}, QString("a"), "a"},
      {"a running answer without a plan falls back to the last",
       {withPlan("b", AgentMessageStatus::completed, true), withPlan("a", AgentMessageStatus::streaming, false)}, QString("a"), ""},
      {"the last one when the running one has no plan",
       {withPlan("a", AgentMessageStatus::streaming, false), withPlan("b", AgentMessageStatus::completed, true)}, QString("a"), "b"},
  };
  for (const auto& c : cases) {
    // The state lives for one round of the loop, and the message pointer obtained from it is used
    // within that round. Without messages the conversation is left unset, which covers the chat
    // that has none yet.
    AgentChatState state;
    if (!c.messages.empty()) {
      AgentConversation conversation;
      conversation.messages = c.messages;
      state.currentConversation = conversation;
    }
    state.currentProcessingMessageId = c.processing;
    const AgentMessage* plan = stickyPlanMessage(state);
    EXPECT_EQ(plan ? plan->id : QString(), c.expected) << c.name;
  }
  // Waiting for approval still counts as executing, because the plan goes on after the user's
  // decision; a completed answer does not.
  EXPECT_TRUE(isPlanExecuting(withPlan("x", AgentMessageStatus::pendingApproval, true)));
  EXPECT_FALSE(isPlanExecuting(withPlan("x", AgentMessageStatus::completed, true)));
}

// ---- history ----

AgentConversation conversationForCopy() {
  // Each message stands for one rule of the copied text: attachments are listed by title, a blank
  // message is kept and marked, empty tool arguments are left out, and an error message does not
  // appear at all.
  AgentConversation c;
  c.id = "1";
  c.title = "Pace";
  // Times start from local midnight and are printed as local time, so the expected text does not
  // depend on the time zone of the machine that runs the test.
  c.createdAt = DateTime::localMidnight(2026, 3, 2).plusSeconds(8 * 3600);
  c.updatedAt = c.createdAt.plusSeconds(60);
  AgentMessage user = AgentMessage::user("How fast?");
  user.timestamp = c.createdAt;
  AgentAttachment a;
  a.id = "s1";
  a.title = "Run on 2026-03-01";
  user.attachments.push_back(a);
  AgentMessage blank = AgentMessage::user("   ");
  blank.timestamp = c.createdAt;
  AgentMessage answer = AgentMessage::assistant();
  answer.timestamp = c.updatedAt;
  answer.content = "Fast.";
  AgentToolResult r;
  r.toolName = "get_users_sport_types_tool";
  r.success = true;
  r.arguments = Json::object();
  answer.toolResults.push_back(r);
  AgentMessage error = AgentMessage::error("boom", std::nullopt);
  c.messages = {user, blank, answer, error};
  return c;
}

TEST(ChatHistory, ACopiedConversationReadsAsTheUserSawIt) {
  EXPECT_EQ(conversationToPlainText(conversationForCopy()),
            "Conversation: Pace\n"
            "Created: 2026-03-02T08:00:00.000\n"
            "Updated: 2026-03-02T08:01:00.000\n"
            "\nUser (2026-03-02T08:00:00.000)\nHow fast?\n"
            "\nAttachments:\n- Run on 2026-03-01\n"
            "\nUser (2026-03-02T08:00:00.000)\n(empty)\n"
            "\nAssistant (2026-03-02T08:01:00.000)\nFast.\n"
            "\nTool Results:\n{\n  \"tool\": \"get_users_sport_types_tool\",\n  \"success\": true\n}");
}

TEST(ChatHistory, ConversationsAreGroupedByDayOnAFixedClock) {
  // Wednesday 2026-03-04.
  const QDate today(2026, 3, 4);
  auto at = [](int month, int day) {
    ConversationMetadata m;
    // The id spells the date, month times 100 plus day, so 304 is the fourth of March and the
    // expected groups can be read directly. Noon keeps each entry well away from the day's edges.
    m.id = QString::number(month * 100 + day);
    m.title = m.id;
    m.updatedAt = DateTime::localMidnight(2026, month, day).plusSeconds(12 * 3600);
    return m;
  };
  // Monday is this week; Tuesday is yesterday; the Sunday before is older.
  const auto groups = groupConversationsByDate({at(3, 4), at(3, 3), at(3, 2), at(3, 1), at(2, 20), at(3, 4)}, today);
  std::vector<std::pair<QString, QStringList>> got;
  for (const auto& [name, entries] : groups) {
    QStringList ids;
    for (const auto& e : entries) ids << e.id;
    got.emplace_back(name, ids);
  }
  EXPECT_EQ(got, (std::vector<std::pair<QString, QStringList>>{
                     {"Today", {"304", "304"}}, {"Yesterday", {"303"}}, {"This Week", {"302"}}, {"Older", {"301", "220"}}}));
  // On a Monday, yesterday (the week before) is still "Yesterday".
  const auto monday = groupConversationsByDate({at(3, 1)}, QDate(2026, 3, 2));
  ASSERT_EQ(monday.size(), 1u);
  EXPECT_EQ(monday[0].first, "Yesterday");

  ConversationMetadata withPreview = at(3, 4);
  withPreview.title = "Sleep";
  withPreview.preview = QString("Average HEART rate");
  const std::vector<ConversationMetadata> all = {at(3, 3), withPreview};
  // An empty query returns everything. Otherwise the case is ignored and both title and preview
  // are searched: "heart" is found in the preview "Average HEART rate", while the title of that
  // entry is "Sleep".
  EXPECT_EQ(searchConversations(all, "").size(), 2u);
  ASSERT_EQ(searchConversations(all, "heart").size(), 1u);
  EXPECT_EQ(searchConversations(all, "SLEEP")[0].title, "Sleep");
  EXPECT_TRUE(searchConversations(all, "nothing").empty());
}

// ---- the chat ----

struct ChatFixture {
  // Members are destroyed in reverse order, so the store goes before the directory its history
  // writes to. Each fixture has a directory of its own; no test sees another's conversations, even
  // when the instance keys are alike.
  QTemporaryDir dir;
  std::shared_ptr<AgentChatSessionStore> store;
  ChatFixture() {
    AgentChatServices services;
    services.history = std::make_shared<ChatHistoryRepository>(dir.filePath("chats"));
    services.timers = std::make_shared<test::ManualHttpTimers>();
    store = std::make_shared<AgentChatSessionStore>(std::move(services));
  }
};

TEST(AgentChat, TheEmptyChatPlacesItsComposerByTheWindowWidth) {
  // Below 850 px the example prompts stand under the composer whatever the option.
  for (const int width : {849, 850}) {
    // A fresh fixture for each width keeps the chat empty and the session new, though both rounds
    // use the same instance key. The two widths stand on either side of the limit: 849 is still a
    // phone, 850 is not.
    ChatFixture f;
    QWidget window;
    window.resize(width, 700);
    auto* layout = new QVBoxLayout(&window);
    AgentChatAppOptions options;
    options.chatInstanceKey = "layout";
    options.showSuggestionChips = true;
    options.inputAtBottomWhenEmpty = true;
    auto* chat = new AgentChatApp(f.store, options, &window);
    // The layout's usual margins make the chat a little narrower than its window. At 850 the chat
    // itself is therefore below the limit, and the case holds just because the window's width is
    // what counts.
    layout->addWidget(chat);
    window.show();
    processPendingEvents();
    auto* suggestions = chat->findChild<QWidget*>("agentChatSuggestions");
    ASSERT_TRUE(suggestions);
    // Both options are on in both rounds. The wide layout obeys the one for the bottom composer
    // and the narrow one does not, so the options alone do not decide the placement.
    EXPECT_EQ(suggestions->isVisibleTo(chat), width < 850) << width;
    auto* input = chat->input();
    const int inputY = input->mapTo(chat, QPoint(0, 0)).y();
    if (width < 850) {
      EXPECT_LT(inputY, chat->height() / 2) << "a phone's composer sits at the top";
    } else {
      EXPECT_GT(inputY, chat->height() / 2) << "the desktop's composer sits at the bottom";
    }
  }
}

TEST(AgentChat, MessagesFollowTheEndUntilTheUserScrollsBack) {
  ChatFixture f;
  AgentChatAppOptions options;
  options.chatInstanceKey = "scroll";
  AgentChatApp chat(f.store, options);
  chat.resize(900, 500);
  chat.show();
  auto& notifier = chat.session()->notifier();
  for (int i = 0; i < 12; ++i) {
    AgentMessage m = AgentMessage::user(QString("Question %1 with enough words to take a line").arg(i));
    // The messages get ids of their own, since the list names and finds its views by the message's
    // id.
    m.id = QString("u%1").arg(i);
    notifier.addMessage(m);
  }
  // Two rounds again: the scroll range grows once the new views have been laid out, and the jump
  // to the end can come only after that.
  processPendingEvents();
  processPendingEvents();
  auto* bar = chat.findChild<QScrollArea*>("agentChatMessages")->verticalScrollBar();
  // Without this the next check would pass for nothing, as a bar with no range is at its start and
  // its end at once.
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(chat.findChild<AgentChatMessageList*>()->views().size(), 12u);

  // A wheel turn back: the chat leaves the user where they read.
  QWidget* viewport = chat.findChild<QScrollArea*>("agentChatMessages")->viewport();
  // A positive vertical angle turns the wheel away from the user, which scrolls back. One notch is
  // 120, so this is two notches. The event goes to the viewport, as a real wheel turn over the
  // messages would.
  QWheelEvent up(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 240), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &up);
  processPendingEvents();
  const int reading = bar->value();
  // The position has to be clearly away from the end; a few pixels might still be taken for being
  // there, and then the next message would rightly scroll the view.
  ASSERT_LT(reading, bar->maximum() - 50);
  AgentMessage later = AgentMessage::user("One more");
  later.id = "late";
  notifier.addMessage(later);
  processPendingEvents();
  processPendingEvents();
  // The exact value is compared: a message added below makes the range longer but may not move
  // what is being read.
  EXPECT_EQ(bar->value(), reading);
  // Back at the end, it follows again.
  bar->setValue(bar->maximum());
  AgentMessage last = AgentMessage::user("And another");
  last.id = "last";
  notifier.addMessage(last);
  processPendingEvents();
  processPendingEvents();
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(AgentChat, ALongConversationBuildsItsLastMessagesAndEarlierOnesAtTheTop) {
  ChatFixture f;
  auto session = f.store->session("long");
  // A conversation has to exist before it can be copied out. The copy is changed freely and takes
  // effect through updateConversation, all before the chat is built, so the chat opens on the long
  // conversation instead of growing into it. The key "long" is used for the session and for the
  // chat, which is how both reach the same one.
  session->notifier().createConversation();
  AgentConversation c = *session->conversation();
  for (int i = 0; i < kInitialMessageViews + 15; ++i) {
    AgentMessage m = AgentMessage::user(QString("Message %1").arg(i));
    m.id = QString("m%1").arg(i);
    c.messages.push_back(m);
  }
  session->notifier().updateConversation(c);
  AgentChatAppOptions options;
  options.chatInstanceKey = "long";
  AgentChatApp chat(f.store, options);
  chat.resize(900, 500);
  chat.show();
  processPendingEvents();
  ASSERT_EQ(chat.findChild<AgentChatMessageList*>()->views().size(), std::size_t(kInitialMessageViews));
  // With 15 messages more than are built at first, m0 to m14 are left out and the first view
  // belongs to m15.
  EXPECT_EQ(chat.findChild<AgentChatMessageList*>()->views().front()->objectName(), "agentChatMessage_m15");
  auto* scroll = chat.findChild<QScrollArea*>("agentChatMessages");
  QWidget* viewport = scroll->viewport();
  // The user wheels up to the first built message; the earlier ones come in above it.
  for (int i = 0; i < 200 && chat.findChild<AgentChatMessageList*>()->views().size() < c.messages.size(); ++i) {
    QWheelEvent up(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 480), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    processPendingEvents();
  }
  ASSERT_EQ(chat.findChild<AgentChatMessageList*>()->views().size(), c.messages.size());
  EXPECT_EQ(chat.findChild<AgentChatMessageList*>()->views().front()->objectName(), "agentChatMessage_m0");
  // What was on screen stayed: the view did not jump to the new top or to the end.
  EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
  EXPECT_LT(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
}

TEST(AgentChat, ClearAllSaysTheConversationsStayAndCopyFillsTheClipboard) {
  ChatFixture f;
  AgentChatAppOptions options;
  options.chatInstanceKey = "clear";
  options.showAppBar = true;
  AgentChatApp chat(f.store, options);
  chat.resize(900, 600);
  chat.show();
  AgentMessage m = AgentMessage::user("Keep me");
  chat.session()->notifier().addMessage(m);
  processPendingEvents();

  // Emptied first, so that text left by another test cannot pass for the copy.
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(press(&chat, "agentChatCopyConversation"));
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("Conversation: ")) << copied.toStdString();
  // The heading line of the message ends with its timestamp in brackets, so this checks the last
  // message's text and that nothing follows it.
  EXPECT_TRUE(copied.endsWith(")\nKeep me")) << copied.toStdString();

  QString shownText;
  bool answered = false;
  // The hook runs when a dialog opens and captures locals by reference. It has to be set before
  // the command and removed straight after it. The button is found by its label, and `answered`
  // proves that a dialog with such a button was really shown.
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    for (auto* label : dialog->findChildren<QLabel*>()) shownText += label->text() + "\n";
    auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog);
    if (!kit) return;
    const auto buttons = kit->actionButtons();
    for (int i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->text() == "Clear All") {
        answered = true;
        kit->chooseAction(i);
      }
    }
  });
  chat.commands()->clearAllConversations();
  ui::VadavuvDialog::setOpenHookForTesting({});
  EXPECT_TRUE(answered);
  EXPECT_TRUE(shownText.contains("Remove all conversations from this chat? They stay in Chat History.")) << shownText.toStdString();
  EXPECT_FALSE(shownText.contains("cannot be undone"));
  // Clearing leaves the session without a conversation rather than with an empty one, and that is
  // why the field below is disabled until a new one is started.
  EXPECT_FALSE(chat.session()->conversation());
  auto* field = chat.findChild<MentionTextEdit*>("agentChatField");
  ASSERT_TRUE(field);
  EXPECT_FALSE(field->isEnabled());
  EXPECT_EQ(field->placeholderText(), "Start a new conversation first");
}

// A long history builds a bounded number of rows at once, after each key as at its opening;
// "Show more" builds the next ones until all are there.
TEST(AgentChat, AHistoryOfHundredsBuildsItsRowsAHundredAtATime) {
  ChatFixture f;
  auto history = f.store->services().history;
  for (int i = 0; i < 250; ++i) {
    AgentConversation c = AgentConversation::create(std::nullopt);
    // Even numbers are morning runs and odd ones evening runs, 125 of each. That is more than one
    // batch of a hundred, so the search result has to be cut as well.
    c.title = QStringLiteral("%1 run %2").arg(i % 2 ? "Evening" : "Morning").arg(i);
    c.messages.push_back(AgentMessage::user(c.title));
    history->saveConversation(c);
  }
  // The saves have to be finished before the dialog reads the history, or it could open with fewer
  // rows than 250.
  history->waitForIdle();
  AgentChatAppOptions options;
  options.chatInstanceKey = "long history";
  options.showAppBar = true;
  AgentChatApp chat(f.store, options);
  chat.resize(900, 600);
  chat.show();
  auto rowsIn = [](QWidget* dialog) {
    int n = 0;
    for (auto* w : dialog->findChildren<QWidget*>())
      if (w->objectName().startsWith("agentChatHistoryRow_") && !w->isHidden()) ++n;
    return n;
  };
  std::vector<int> counts;
  bool closed = false;
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    counts.push_back(rowsIn(dialog));
    // The numbers are the totals after each press: 100 at the opening, then 200, then the
    // remaining 50 make 250. If the button is missing the loop stops early, and the shorter list
    // of counts fails the comparison at the end.
    for (int expected : {200, 250}) {
      // The button just built shows on the next turn.
      processPendingEvents();
      QWidget* more = nullptr;
      for (auto* w : dialog->findChildren<QWidget*>("agentChatHistoryMore"))
        if (!w->isHidden()) more = w;
      if (!more) break;
      QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
      test::pumpUntil([&] { return rowsIn(dialog) == expected; });
      // What was counted is stored, not what was expected, so a wait that ran out shows up in the
      // final comparison with its real number.
      counts.push_back(rowsIn(dialog));
    }
    processPendingEvents();
    for (auto* w : dialog->findChildren<QWidget*>("agentChatHistoryMore")) EXPECT_TRUE(w->isHidden()) << "Show more with all rows shown";
    auto* search = dialog->findChild<QLineEdit*>("agentChatHistorySearch");
    QTest::keyClicks(search, "evening");
    processPendingEvents();
    // Nothing follows the keys until typing pauses.
    EXPECT_EQ(rowsIn(dialog), 250);
    // Fires the delay that starts with typing, without waiting for it. Of the 125 evening runs the
    // first hundred are built, the last entry of the counts.
    test::fireTimers(dialog);
    processPendingEvents();
    counts.push_back(rowsIn(dialog));
    dialog->reject();
    closed = true;
  });
  chat.commands()->history()->showDialog();
  // The dialog is not assumed to open within the call; events are pumped until the hook has run to
  // its end. The hook is cleared after that, as it writes into this test's locals.
  ASSERT_TRUE(test::pumpUntil([&] { return closed; }));
  ui::VadavuvDialog::setOpenHookForTesting({});
  EXPECT_EQ(counts, (std::vector<int>{100, 200, 250, 100}));
}

TEST(AgentChat, TheHistoryDialogSearchesAndDeletesStoredConversations) {
  ChatFixture f;
  auto history = f.store->services().history;
  // The ids are kept in the order of saving: the first is the morning run, which will be deleted,
  // and the second the sleep entry, which has to remain.
  QStringList ids;
  for (const QString& title : {QString("Morning run"), QString("Sleep score")}) {
    AgentConversation c = AgentConversation::create(std::nullopt);
    c.title = title;
    c.messages.push_back(AgentMessage::user(title));
    history->saveConversation(c);
    ids << c.id;
  }
  history->waitForIdle();
  AgentChatAppOptions options;
  options.chatInstanceKey = "history";
  options.showAppBar = true;
  AgentChatApp chat(f.store, options);
  chat.resize(900, 600);
  chat.show();

  auto shownRows = [](QWidget* dialog) {
    QStringList names;
    for (auto* w : dialog->findChildren<QWidget*>()) {
      // The prefix has 20 characters, so what is left of the object name is the conversation's id.
      if (w->objectName().startsWith("agentChatHistoryRow_") && w->isVisible()) names << w->objectName().mid(20);
    }
    return names;
  };
  QStringList all, searched, afterDelete;
  bool closed = false;
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    // The hook is entered twice, the second time from within the first: pressing delete in the
    // history opens a confirmation, which lands here again. The history is recognised by its inner
    // widget, and a dialog without that is the confirmation to be accepted.
    if (!dialog->findChild<QWidget*>("agentChatHistoryDialog")) {
      // The delete confirmation.
      auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog);
      const auto buttons = kit->actionButtons();
      for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->text() == "Delete") kit->chooseAction(i);
      }
      return;
    }
    all = shownRows(dialog);
    auto* search = dialog->findChild<QLineEdit*>("agentChatHistorySearch");
    QTest::keyClicks(search, "SLEEP");
    test::fireTimers(dialog);
    processPendingEvents();
    searched = shownRows(dialog);
    // The search is undone before deleting, because the row to be deleted does not match "SLEEP".
    // The timers have to be fired again, as clearing the field waits for the same pause as typing
    // does.
    search->clear();
    test::fireTimers(dialog);
    processPendingEvents();
    for (auto* w : dialog->findChildren<QWidget*>("agentChatHistoryRow_" + ids[0])) {
      if (!w->isVisible()) continue;
      auto* remove = w->findChild<QWidget*>("agentChatHistoryDelete");
      QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
      break;
    }
    // The deletion may take a few turns to reach the list, so this waits for one row to be left
    // instead of reading the rows at once.
    test::pumpUntil([&] { return shownRows(dialog).size() == 1; });
    afterDelete = shownRows(dialog);
    dialog->reject();
    closed = true;
  });
  chat.commands()->history()->showDialog();
  ASSERT_TRUE(test::pumpUntil([&] { return closed; }));
  ui::VadavuvDialog::setOpenHookForTesting({});
  // Both lists are sorted before they are compared; the order of the rows is not what this test is
  // about.
  all.sort();
  QStringList both = ids;
  both.sort();
  EXPECT_EQ(all, both);
  EXPECT_EQ(searched, QStringList({ids[1]}));
  EXPECT_EQ(afterDelete, QStringList({ids[1]}));
  std::vector<ConversationMetadata> stored;
  bool loaded = false;
  // The repository is asked as well, which shows that the entry is gone from storage and not just
  // from the dialog. The answer comes through a callback, so the flag is pumped for.
  history->getAllMetadata([&](std::vector<ConversationMetadata> list) {
    stored = std::move(list);
    loaded = true;
  });
  ASSERT_TRUE(test::pumpUntil([&] { return loaded; }));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].title, "Sleep score");
}

TEST(AgentChat, WithoutSignInTheChatAsksForItAndSendsNothing) {
  ChatFixture f;
  bool signedIn = false;
  // Sign-in is a question the chat asks through a function, so the answer can change while the
  // chat is open.
  f.store->access().signedIn = [&] { return signedIn; };
  {
    AgentChatAppOptions options;
    options.chatInstanceKey = "signin";
    AgentChatApp chat(f.store, options);
    chat.resize(900, 600);
    chat.show();
    processPendingEvents();
    EXPECT_TRUE(chat.findChild<QWidget*>("agentChatSignInNotice")->isVisible());
    chat.send("hello");
    // The conversation is there but stays empty: the text is not even added as a message of the
    // user.
    EXPECT_TRUE(chat.session()->conversation()->messages.empty());
    signedIn = true;
    // Turning the flag does not reach the chat by itself; this call tells it to ask again. No
    // events are processed before the next check, so the notice has to hide within the call.
    notifyChatSignInChanged();
    EXPECT_FALSE(chat.findChild<QWidget*>("agentChatSignInNotice")->isVisible());
  }
}

// ---- thinking steps, the streaming cursor and the entrance fade ----

ThinkingStep thinkingStep(const QString& title, std::optional<QString> key, std::optional<QString> content = std::nullopt) {
  // The key and the content are both optional: a step without a key is shown by its own title.
  ThinkingStep step;
  step.title = title;
  step.statusKey = std::move(key);
  step.content = std::move(content);
  return step;
}

// The shown title of the latest step, or "-" when no step is drawn.
QString shownThinkingTitle(const AgentMessage& m) {
  // The view is built without actions, so drawing a thinking step may not depend on them.
  AgentMessageWidget view(m, nullptr);
  view.resize(600, 400);
  auto* title = view.findChild<QLabel*>("agentChatThinkingTitle");
  return title ? title->text() : QStringLiteral("-");
}

TEST(AgentMessageView, TheLatestThinkingStepShowsItsTitleByStatusKeyInTheUsersLanguage) {
  struct Case {
    const char* locale;
    std::optional<QString> key;
    QString expected;
  };
  // A known key is translated and wins over the step's own title; an unknown key or none leaves
  // the title as it came, also in Finnish. For the heartbeat key nothing is drawn at all: the view
  // does not go back to the earlier step, which has a key that could be shown.
  const std::vector<Case> cases = {
      {"en", "reasoning.getting_started", "Getting started"},
      {"fi", "reasoning.getting_started", "Aloitetaan"},
      {"en", "planning.start", "Working on a plan for a better answer"},
      {"fi", "planning.start", "Laaditaan suunnitelmaa parempaa vastausta varten"},
      {"fi", "execution.analyzing", "Analysoidaan pyyntöäsi"},
      {"en", "planning.heartbeat", "-"},
      {"en", "something.new", "Own title"},
      {"fi", std::nullopt, "Own title"},
  };
  for (const auto& c : cases) {
    // The locale is global to the process, so it is cleared after the loop; otherwise later tests
    // would read Finnish where they expect English.
    l10n::AppLocalizations::setCurrentLocale(c.locale);
    AgentMessage m = assistantMessage("", true);
    m.thinkingSteps = {thinkingStep("Earlier", "reasoning.working"), thinkingStep("Own title", c.key)};
    EXPECT_EQ(shownThinkingTitle(m), c.expected) << c.locale << " " << c.key.value_or("(none)").toStdString();
  }
  l10n::AppLocalizations::clearCurrent();

  // Only while the answer is worked on and has no plan.
  AgentMessage m = assistantMessage("Done", false);
  m.thinkingSteps = {thinkingStep("Own title", std::nullopt)};
  EXPECT_EQ(shownThinkingTitle(m), "-") << "a finished answer shows no thinking step";
  // The streaming flag is still off here, so the status alone is enough to count as work in
  // progress.
  m.status = AgentMessageStatus::toolProgress;
  EXPECT_EQ(shownThinkingTitle(m), "Own title");
  m.planSteps = {PlanStep{}};
  EXPECT_EQ(shownThinkingTitle(m), "-") << "the plan takes the thinking steps' place";
}

// An answer's processing time under it: milliseconds below a second, else seconds to one
// decimal (a decimal comma in Finnish), after "Processed in".
TEST(AgentMessageView, TheProcessingTimeReadsInMillisecondsBelowASecondElseInSeconds) {
  struct Case {
    const char* locale;
    qint64 ms;
    QString expected;
  };
  // The rows at 999 and 1000 mark the change of unit, and a full second keeps its decimal, "1.0s".
  // Finnish differs in more than the words: there is a space before the unit and a comma in the
  // number, "1,2 s".
  const std::vector<Case> cases = {
      {"en", 850, "Processed in 850ms"},  {"en", 999, "Processed in 999ms"},  {"en", 1000, "Processed in 1.0s"},
      {"en", 1234, "Processed in 1.2s"},  {"fi", 850, "Käsitelty ajassa 850 ms"}, {"fi", 1234, "Käsitelty ajassa 1,2 s"},
  };
  for (const auto& c : cases) {
    l10n::AppLocalizations::setCurrentLocale(c.locale);
    AgentMessage m = assistantMessage("Done", false);
    m.processingTimeMs = c.ms;
    AgentMessageWidget view(m, nullptr);
    view.resize(600, 400);
    QStringList texts;
    for (auto* label : view.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(c.expected)) << c.locale << " " << c.ms << ": " << texts.join(" | ").toStdString();
  }
  l10n::AppLocalizations::clearCurrent();
}

TEST(AgentMessageView, ALongThinkingStepIsCutAtThreeLinesAndOpensOnRequest) {
  AgentMessage m = assistantMessage("", true);
  QString details;
  // Forty sentences are far more than three lines at this width, so the cut does not depend on the
  // font in use.
  for (int i = 0; i < 40; ++i) details += QStringLiteral("Reading the week's sessions and nights %1. ").arg(i);
  m.thinkingSteps = {thinkingStep("Looking", std::nullopt, details)};
  AgentMessageWidget view(m, nullptr, nullptr, 500);
  view.show();
  processPendingEvents();
  // The label is looked up at each use instead of being kept, since opening the step or setting a
  // message may replace it.
  auto content = [&] { return child<QLabel>(&view, "agentChatThinkingContent"); };
  ASSERT_TRUE(content());
  // The four pixels leave room for rounding and the label's own frame, yet are too few for a
  // fourth line.
  EXPECT_LE(content()->height(), content()->fontMetrics().lineSpacing() * 3 + 4) << "more than three lines shown";
  EXPECT_TRUE(content()->text().endsWith(QStringLiteral("…")));
  // The spinner turns while this step is the one being worked on.
  EXPECT_TRUE(child(&view, "agentChatSpinner"));
  ASSERT_TRUE(press(&view, "agentChatThinkingToggle"));
  ASSERT_TRUE(content());
  // The sentences were joined with a space after each, and the label shows the text without the
  // last one.
  EXPECT_EQ(content()->text(), details.trimmed());
  EXPECT_GT(content()->heightForWidth(content()->width()), content()->fontMetrics().lineSpacing() * 3 + 4);
  // A delta to the text keeps it open.
  m.content = "Here";
  view.setMessage(m);
  processPendingEvents();
  ASSERT_TRUE(content());
  EXPECT_EQ(content()->text(), details.trimmed());

  // A short step offers nothing to open.
  m.thinkingSteps = {thinkingStep("Looking", std::nullopt, "Two words")};
  m.isStreaming = false;
  // The status still says that the answer is being worked on, so the step is drawn, while the
  // streaming flag that turns the spinner is off. The two together give the icon.
  m.status = AgentMessageStatus::processing;
  AgentMessageWidget small(m, nullptr, nullptr, 500);
  small.show();
  processPendingEvents();
  EXPECT_FALSE(child(&small, "agentChatThinkingToggle"));
  EXPECT_FALSE(child(&small, "agentChatSpinner")) << "a step no longer streaming shows its icon";
  EXPECT_TRUE(child(&small, "agentChatThinkingIcon"));
}

TEST(AgentMessageView, TheStreamingCursorBlinksOnTheTestsClockAndGoesWithTheStream) {
  // Made before the view, so that the fade runs on this clock from its start, and destroyed after
  // it.
  test::FrozenAnimationClock clock;
  AgentMessage m = assistantMessage("You ran", true);
  AgentMessageWidget view(m, nullptr, nullptr, 500);
  view.show();
  processPendingEvents();
  auto* cursor = view.findChild<StreamingCursor*>("agentChatStreamingCursor");
  ASSERT_TRUE(cursor);
  auto* blink = cursor->findChild<QTimer*>("agentChatCursorBlink");
  ASSERT_TRUE(blink);
  EXPECT_EQ(blink->interval(), StreamingCursor::kBlinkMs);
  EXPECT_DOUBLE_EQ(cursor->opacity(), 1.0);
  // A tick hides it over 150 ms; the next shows it again.
  test::fireTimers(cursor);
  processPendingEvents();
  EXPECT_DOUBLE_EQ(cursor->opacity(), 1.0);
  clock.advance(StreamingCursor::kFadeMs / 2);
  EXPECT_NEAR(cursor->opacity(), 0.5, 0.05);
  clock.advance(StreamingCursor::kFadeMs);
  EXPECT_DOUBLE_EQ(cursor->opacity(), 0.0);
  test::fireTimers(cursor);
  processPendingEvents();
  clock.advance(StreamingCursor::kFadeMs);
  EXPECT_DOUBLE_EQ(cursor->opacity(), 1.0);
  // A delta keeps the same cursor; the end of the stream takes it away.
  m.content += " far";
  view.setMessage(m);
  // The pointer has to be the same one: a new cursor for each delta would start its blinking over
  // and look solid while text comes in quickly.
  EXPECT_EQ(view.findChild<StreamingCursor*>("agentChatStreamingCursor"), cursor);
  m.isStreaming = false;
  m.status = AgentMessageStatus::completed;
  view.setMessage(m);
  EXPECT_FALSE(view.findChild<StreamingCursor*>("agentChatStreamingCursor"));
}

TEST(AgentChat, AMessageFirstShownWhileStreamingFadesInOnce) {
  test::FrozenAnimationClock clock;
  ChatFixture f;
  AgentChatAppOptions options;
  options.chatInstanceKey = "fade";
  AgentChatApp chat(f.store, options);
  chat.resize(900, 600);
  chat.show();
  chat.session()->notifier().addMessage(AgentMessage::user("Hi"));
  AgentMessage answer = assistantMessage("On", true);
  // The helper's id is replaced, since the update further down finds the message by it.
  answer.id = "answer";
  chat.session()->notifier().addMessage(answer);
  processPendingEvents();
  ASSERT_EQ(chat.findChild<AgentChatMessageList*>()->views().size(), 2u);
  AgentMessageWidget* user = chat.findChild<AgentChatMessageList*>()->views()[0];
  AgentMessageWidget* streaming = chat.findChild<AgentChatMessageList*>()->views()[1];
  EXPECT_FALSE(user->graphicsEffect()) << "a finished message is shown without the fade";
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(streaming->graphicsEffect());
  ASSERT_TRUE(effect);
  processPendingEvents();
  // The first frame has to be fully transparent; if the effect were put on later the message would
  // flash before fading in.
  EXPECT_DOUBLE_EQ(effect->opacity(), 0.0);
  clock.advance(AgentMessageWidget::kEntranceFadeMs / 2);
  // Halfway through the time a linear fade would be at about 0.5, so a value above that shows the
  // easing.
  EXPECT_GT(effect->opacity(), 0.5) << "the fade eases out";
  EXPECT_LT(effect->opacity(), 1.0);
  clock.advance(AgentMessageWidget::kEntranceFadeMs);
  // The widget owns its effect, and removing the effect deletes it, so `effect` may not be read
  // from here on.
  EXPECT_FALSE(streaming->graphicsEffect()) << "a finished fade leaves the view unwrapped";
  // Later deltas do not fade it again.
  answer.content = "On it";
  chat.session()->notifier().updateMessage(answer.id, answer);
  processPendingEvents();
  // The update has to reuse the view. A new one for the same message would be shown for the first
  // time while streaming and fade again.
  EXPECT_EQ(chat.findChild<AgentChatMessageList*>()->views()[1], streaming);
  EXPECT_FALSE(streaming->graphicsEffect());
}

// ---- the app bar's information ----

TEST(AgentChat, TheInformationTellsWhatIsSentAndKeptAndOpensThePrivacyPolicy) {
  ChatFixture f;
  QList<QUrl> opened;
  bool opens = true;
  f.store->access().privacyPolicy = QUrl("https://vadavuv.example/privacy-policy");
  // The function returns whether the link could be opened. The flag is captured by reference, so
  // the same function can play a desktop without a browser later on.
  f.store->access().openPrivacyPolicy = [&](const QUrl& url) {
    opened << url;
    return opens;
  };
  for (const int width : {849, 1200}) {
    QWidget window;
    window.resize(width, 700);
    auto* layout = new QVBoxLayout(&window);
    AgentChatAppOptions options;
    options.chatInstanceKey = "info";
    options.showAppBar = true;
    auto* chat = new AgentChatApp(f.store, options, &window);
    layout->addWidget(chat);
    window.show();
    processPendingEvents();
    // A phone keeps the information in the "Chat Options" menu.
    EXPECT_EQ(child(chat, "agentChatInformation") != nullptr, width >= 850) << width;
  }
  // The chats of the loop are gone with their windows; this one is a window of its own, wide
  // enough to have the button in the bar.
  AgentChatAppOptions options;
  options.chatInstanceKey = "info";
  options.showAppBar = true;
  AgentChatApp chat(f.store, options);
  chat.resize(1200, 700);
  chat.show();
  processPendingEvents();
  QString title, shown;
  bool sheetOpened = false;
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    sheetOpened = true;
    title = dialog->windowTitle();
    for (auto* label : dialog->findChildren<QLabel*>()) shown += label->text() + "\n";
    // The link is pressed while the sheet is still open, and then the first action closes it. In
    // the other order the label would no longer be there to press.
    if (auto* link = dialog->findChild<QLabel*>("agentChatPrivacyPolicyLink")) QTest::mouseClick(link, Qt::LeftButton);
    if (auto* kit = qobject_cast<ui::VadavuvDialog*>(dialog)) kit->chooseAction(0);
  });
  auto* information = child(&chat, "agentChatInformation");
  ASSERT_TRUE(information);
  QTest::mouseClick(information, Qt::LeftButton, {}, information->rect().center());
  ASSERT_TRUE(test::pumpUntil([&] { return sheetOpened; }));
  ui::VadavuvDialog::setOpenHookForTesting({});
  processPendingEvents();
  for (const char* line : {"AI Chat Feature Information", "your messages are sent to the AI model for processing", "Important details:",
                           "• Chat history is stored locally on your device", "• Your data is not stored on Vadavuv servers after the session",
                           "• Data is not permanently stored remotely", "View our Privacy Policy"}) {
    // The window title and the labels are searched as one text, so a line may stand in either. The
    // conversion from UTF-8 is needed for the bullets.
    EXPECT_TRUE((title + "\n" + shown).contains(QString::fromUtf8(line))) << line;
  }
  // The list has to hold exactly one address: one press opens the policy once.
  EXPECT_EQ(opened, QList<QUrl>{QUrl("https://vadavuv.example/privacy-policy")});
  // A desktop without a browser: the chat says so.
  opens = false;
  // The toaster is installed on the chat before the failing call, so that there is somewhere for
  // the message to appear.
  auto* toaster = ui::VadavuvToaster::install(&chat);
  ASSERT_TRUE(toaster);
  AgentChatPrivacySheet::openPolicy(&chat, f.store->access());
  processPendingEvents();
  const auto toast = test::shownToast(&chat);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->message, "Could not open privacy policy link");
}

TEST(AgentChat, TheAppBarSpeaksFinnishWhenTheAppDoes) {
  ChatFixture f;
  // Set before the chat is built, so the texts are taken in Finnish from the start. The inner
  // block ends the chat before the locale is cleared, and no widget sees the change.
  l10n::AppLocalizations::setCurrentLocale("fi");
  {
    AgentChatAppOptions options;
    options.chatInstanceKey = "fi";
    options.showAppBar = true;
    AgentChatApp chat(f.store, options);
    chat.resize(1200, 700);
    chat.show();
    processPendingEvents();
    const std::vector<std::pair<QString, QString>> tips = {{"agentChatCopyConversation", "Kopioi keskustelu"},
                                                           {"agentChatInformation", "Tietoa"},
                                                           {"agentChatNewConversation", "Uusi keskustelu"},
                                                           {"agentChatOptions", "Keskusteluvalinnat"}};
    // The buttons show icons, so their names are read from the accessible name.
    for (const auto& [name, tip] : tips) {
      auto* button = child(&chat, name);
      ASSERT_TRUE(button) << name.toStdString();
      EXPECT_EQ(button->accessibleName(), tip) << name.toStdString();
    }
    // The plan over the composer counts its steps in Finnish too.
    AgentMessage answer = assistantMessage("", true);
    // One of the two steps is done, which gives "1/2" in the progress label and the singular form
    // in the count of finished tasks.
    answer.planSteps = {PlanStep{"s1", "Lue unet", PlanStepStatus::completed}, PlanStep{"s2", "Vertaa", PlanStepStatus::inProgress}};
    chat.session()->notifier().addMessage(answer);
    processPendingEvents();
    auto* title = child<QLabel>(&chat, "agent_plan_title");
    auto* count = child<QLabel>(&chat, "agent_plan_progress_label");
    auto* done = child<QLabel>(&chat, "agent_plan_completed_count");
    ASSERT_TRUE(title && count && done);
    EXPECT_EQ(title->text(), QString::fromUtf8("Suunnitelma"));
    EXPECT_EQ(count->text(), QString::fromUtf8("1/2 vaihetta"));
    EXPECT_EQ(done->text(), QString::fromUtf8("1 tehtävä valmiina"));
  }
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace
}  // namespace vadavuv::assistant

namespace vadavuv::assistant {
namespace {

// Streamed text lands in the content and in its text block alike: the answer reads once, while
// it streams and after; a text block shows only when the content holds nothing.
TEST(AgentMessageView, TheAnswersTextShowsOnceWhateverBlocksCarryItToo) {
  // The kind is left at its default, which is text; the question block below sets its kind
  // explicitly.
  auto textBlock = [](const QString& text) {
    AssistantContentBlock b;
    b.text = text;
    return b;
  };
  AssistantContentBlock question;
  question.kind = AssistantContentBlock::Kind::questionPrompt;
  question.model = Json{{"text", "Compare with last month"}};
  struct Case {
    const char* name;
    QString content;
    std::vector<AssistantContentBlock> blocks;
    QStringList shown;
    bool question;
  };
  // In the first two rows the content and the block hold the same words, and the list of shown
  // texts has one entry, not two. In the third the content is empty and the block steps in. The
  // question flag shows that blocks of another kind are still drawn when the text blocks are
  // passed over.
  const std::vector<Case> cases = {
      {"streamed text in both", "You ran 12.4 km.", {textBlock("You ran 12.4 km.")}, {"You ran 12.4 km."}, false},
      {"a question block after the text", "You ran.", {textBlock("You ran."), question}, {"You ran."}, true},
      {"only a block holds the text", "", {textBlock("Stored answer")}, {"Stored answer"}, false},
      {"no blocks", "Plain answer", {}, {"Plain answer"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    AgentMessage m = assistantMessage(c.content);
    m.assistantContentBlocks = c.blocks;
    // Called after the content and the blocks are set, and before the view is built from the
    // message.
    m.markV2();
    AgentMessageWidget view(m, &r.actions);
    view.resize(600, 400);
    view.show();
    processPendingEvents();
    QStringList shown;
    for (auto* body : view.findChildren<ui::VadavuvMarkdownBody*>()) {
      // Hidden or empty bodies do not count, since the question is what a reader sees and not how
      // many widgets were made.
      if (body->isVisibleTo(&view) && !body->markdownText().isEmpty()) shown << body->markdownText();
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(child(&view, "agentChatQuestion") != nullptr, c.question);
  }

  // While it streams, each delta grows the one text shown.
  Recorder r;
  AgentMessage m = assistantMessage("You ran ", true);
  m.assistantContentBlocks = {textBlock("You ran ")};
  m.markV2();
  AgentMessageWidget view(m, &r.actions);
  view.resize(600, 400);
  view.show();
  for (const QString& delta : {QString("12.4"), QString(" km.")}) {
    m.content += delta;
    // Both places grow by the same delta, as they do in a real stream. If a view drew the two of
    // them, the final list would hold the sentence twice instead of once.
    m.assistantContentBlocks[0].text += delta;
    view.setMessage(m);
  }
  processPendingEvents();
  QStringList shown;
  for (auto* body : view.findChildren<ui::VadavuvMarkdownBody*>()) {
    if (body->isVisibleTo(&view) && !body->markdownText().isEmpty()) shown << body->markdownText();
  }
  EXPECT_EQ(shown, QStringList{"You ran 12.4 km."});
}

}  // namespace
}  // namespace vadavuv::assistant
