// A message's body: its blocks in their stored order, the placeholder of an answer on its way, a
// text past the shown bound, and the actions on the widgets it shows.
#include "common_components/ai/skeleton_shimmer.h"
#include "features/assistant/api/sse_events.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/chat_history_text.h"
#include "features/assistant/screens/message_body.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/laid_out_markdown.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QAbstractButton>
#include <QPointer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using test::processPendingEvents;
using test::pumpUntil;

AssistantContentBlock bodyTextBlock(const QString& text) {
  AssistantContentBlock b;
  b.text = text;
  return b;
}

AssistantContentBlock bodyWidgetBlock(const QString& id, const Json& config) {
  AssistantContentBlock b;
  b.kind = AssistantContentBlock::Kind::widget;
  b.widgetId = id;
  b.widgetConfig = config;
  return b;
}

AssistantContentBlock bodyQuestionBlock(const QString& text) {
  AssistantContentBlock b;
  b.kind = AssistantContentBlock::Kind::questionPrompt;
  b.promptId = QStringLiteral("q1");
  b.model = Json{{"text", text.toStdString()}};
  return b;
}

// A streamed answer as the engine keeps it: every delta in the content and in its text block.
AgentMessage bodyAnswer(const std::vector<AssistantContentBlock>& blocks, bool streaming = false) {
  AgentMessage m = AgentMessage::assistant();
  m.id = QStringLiteral("answer");
  m.assistantContentBlocks = blocks;
  for (const auto& b : blocks) m.content += b.text;
  m.isStreaming = streaming;
  m.status = streaming ? AgentMessageStatus::streaming : AgentMessageStatus::completed;
  m.markV2();
  return m;
}

// What the view shows, top to bottom: "text:<markdown>", "widget:<embed id>", "question:<text>",
// "result:<tool>".
QStringList drawnOrder(QWidget* view) {
  std::vector<std::pair<int, QString>> items;
  auto top = [view](QWidget* w) { return w->mapTo(view, QPoint(0, 0)).y(); };
  for (auto* body : view->findChildren<ui::VadavuvMarkdownBody*>()) {
    if (body->isVisibleTo(view) && !body->markdownText().isEmpty()) items.emplace_back(top(body), "text:" + body->markdownText());
  }
  for (auto* w : view->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(view)) continue;
    if (w->objectName() == QLatin1String("agentChatWidget")) items.emplace_back(top(w), "widget:" + w->property("embedId").toString());
    if (w->objectName() == QLatin1String("agentChatQuestion")) items.emplace_back(top(w), "question:" + static_cast<QLabel*>(w)->text());
    if (w->objectName() == QLatin1String("agentChatStreamErrorText")) items.emplace_back(top(w), "error:" + static_cast<QLabel*>(w)->text());
    if (w->objectName() == QLatin1String("agentChatToolResult")) {
      const auto labels = w->findChildren<QLabel*>();
      items.emplace_back(top(w), "result:" + (labels.size() > 1 ? labels[1]->text() : QString()));
    }
  }
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList out;
  for (const auto& [y, what] : items) out << what;
  return out;
}

const Json kDistanceWidget = Json{{"version", 2}, {"title", "Distance"}};

TEST(MessageBody, BlocksAreDrawnInTheirStoredOrderAndToolResultsFirst) {
  struct Case {
    const char* name;
    AgentMessage message;
    QStringList drawn;
  };
  AgentMessage stopped = bodyAnswer({bodyTextBlock("Counting your "), bodyQuestionBlock("And runs?")});
  stopped.content += QStringLiteral("\n\n⚠️ Streaming request cancelled by user");
  stopped.status = AgentMessageStatus::cancelled;
  AgentMessage failed = bodyAnswer({bodyTextBlock("Half an ")});
  failed.streamError = QStringLiteral("Connection failed.");
  failed.status = AgentMessageStatus::failed;
  // As files written before the error was kept apart hold it.
  AgentMessage failedOld = failed;
  failedOld.streamError.reset();
  failedOld.content = QStringLiteral("❌ Error: Connection failed.");
  AgentMessage withResults = bodyAnswer({bodyTextBlock("Here it is.")});
  auto result = [](const QString& tool, int minute) {
    AgentToolResult r;
    r.toolName = tool;
    r.success = true;
    r.timestamp = DateTime::utcFromMilliseconds(1700000000000LL + minute * 60000LL);
    return r;
  };
  withResults.toolResults = {result("sqlite_query", 5), result("message", 1), result("vadavuv_query", 2)};
  AgentMessage inline_ = AgentMessage::assistant();
  inline_.id = QStringLiteral("inline");
  inline_.status = AgentMessageStatus::completed;
  inline_.isStreaming = false;
  inline_.content = QStringLiteral("Before.\n@@widget[w2] {\"version\": 2, \"title\": \"Pace\"}\nAfter.");
  const std::vector<Case> cases = {
      {"a chart where it stood in the answer",
       bodyAnswer({bodyTextBlock("Your week:"), bodyWidgetBlock("w1", kDistanceWidget), bodyTextBlock("That is all."),
                   bodyQuestionBlock("Compare with last month")}),
       {"text:Your week:", "widget:w1", "text:That is all.", "question:Compare with last month"}},
      {"a stop's notice after the blocks", stopped,
       {"text:Counting your ", "question:And runs?", "text:⚠️ Streaming request cancelled by user"}},
      {"an error after the text", failed, {"text:Half an ", "error:Connection failed."}},
      {"an old file's error that replaced the text", failedOld, {"text:Half an ", "error:Connection failed."}},
      {"tool results first, oldest first, the answer's own left out", withResults,
       {"result:vadavuv_query", "result:sqlite_query", "text:Here it is."}},
      {"inline widgets in reading order", inline_, {"text:Before.", "widget:w2", "text:After."}},
      {"a text block's own widget syntax",
       bodyAnswer({bodyTextBlock("Look:\n\n@@widget[w3] {\"version\": 2, \"title\": \"Load\"}\n\nDone."), bodyQuestionBlock("More?")}),
       {"text:Look:", "widget:w3", "text:Done.", "question:More?"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AgentMessageActions actions;
    AgentMessageWidget view(c.message, &actions);
    view.resize(600, 800);
    view.show();
    processPendingEvents();
    EXPECT_EQ(drawnOrder(&view), c.drawn);
  }
}

TEST(MessageBody, AnAnswerWithNothingYetShowsTheShimmerUntilItsFirstWords) {
  const std::vector<std::pair<AgentMessageStatus, bool>> cases = {
      {AgentMessageStatus::sending, true},   {AgentMessageStatus::processing, true}, {AgentMessageStatus::streaming, true},
      {AgentMessageStatus::toolProgress, true}, {AgentMessageStatus::completed, false}, {AgentMessageStatus::cancelled, false},
  };
  for (const auto& [status, shimmer] : cases) {
    AgentMessage m = bodyAnswer({}, status == AgentMessageStatus::streaming);
    m.status = status;
    AgentMessageActions actions;
    AgentMessageWidget view(m, &actions);
    view.resize(600, 400);
    view.show();
    processPendingEvents();
    EXPECT_EQ(view.findChild<ui::components::SkeletonShimmer*>() != nullptr, shimmer) << int(status);
  }
  // The first delta takes its place.
  AgentMessage m = bodyAnswer({}, true);
  AgentMessageActions actions;
  AgentMessageWidget view(m, &actions);
  view.resize(600, 400);
  view.show();
  m.assistantContentBlocks = {bodyTextBlock("You ran")};
  m.content = QStringLiteral("You ran");
  view.setMessage(m);
  processPendingEvents();
  EXPECT_EQ(view.findChild<ui::components::SkeletonShimmer*>(), nullptr);
  EXPECT_EQ(drawnOrder(&view), QStringList{"text:You ran"});
}

TEST(SkeletonShimmer, ThreeBarsAndAHighlightThatSweepsAcrossThemEachCycle) {
  using ui::components::SkeletonShimmer;
  EXPECT_EQ(SkeletonShimmer::barWidths(0), (std::array<int, 3>{352, 280, 160}));
  EXPECT_EQ(SkeletonShimmer::barWidths(-1), (std::array<int, 3>{352, 280, 160}));
  EXPECT_EQ(SkeletonShimmer::barWidths(500), (std::array<int, 3>{440, 350, 200}));
  // From beyond the left edge to beyond the right.
  const auto start = SkeletonShimmer::bandSpan(0, 400), end = SkeletonShimmer::bandSpan(1, 400);
  EXPECT_NEAR(start.first, -30, 1e-9);
  EXPECT_NEAR(start.second, 170, 1e-9);
  EXPECT_NEAR(end.first, 440, 1e-9);
  EXPECT_NEAR(end.second, 640, 1e-9);

  test::FrozenAnimationClock clock;
  SkeletonShimmer shimmer;
  shimmer.resize(400, 60);
  EXPECT_GE(shimmer.sizeHint().height(), SkeletonShimmer::kMinimumHeight);
  EXPECT_EQ(shimmer.cycle()->duration(), SkeletonShimmer::kCycleMs);
  EXPECT_EQ(shimmer.cycle()->loopCount(), -1);
  // The brightest point of the first bar is where the band's middle is.
  auto brightestX = [&] {
    const QImage image = shimmer.grab().toImage();
    int best = -1, bestValue = -1;
    for (int x = 2; x < 350; ++x) {
      const int v = qGray(image.pixel(x, 6));
      if (v > bestValue) bestValue = v, best = x;
    }
    return best;
  };
  int previous = -1;
  for (const int ms : {400, 600, 800}) {
    shimmer.cycle()->setCurrentTime(ms);
    const auto [from, to] = SkeletonShimmer::bandSpan(ms / double(SkeletonShimmer::kCycleMs), 400);
    const int x = brightestX();
    EXPECT_NEAR(x, (from + to) / 2, 6) << ms;
    EXPECT_GT(x, previous);
    previous = x;
  }
}

TEST(SkeletonShimmer, ANewWidthIsReachedOver220msFromTheTopLeft) {
  using ui::components::SkeletonShimmer;
  test::FrozenAnimationClock clock;
  QWidget host;
  host.resize(400, 60);
  auto* shimmer = new SkeletonShimmer(&host);
  shimmer->setGeometry(0, 0, 400, 60);
  host.show();
  processPendingEvents();
  // The first bar's drawn length, on its middle row.
  auto firstBar = [&] {
    const QImage image = shimmer->grab().toImage();
    const int row = SkeletonShimmer::kBarHeight / 2;
    // The bars never reach the right edge: what is there is the ground.
    const QRgb ground = image.pixel(image.width() - 1, row);
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
      if (std::abs(qGray(image.pixel(x, row)) - qGray(ground)) > 8) right = x;
    }
    return right + 1;
  };
  EXPECT_NEAR(firstBar(), 352, 2) << "the first size is drawn at once";
  host.resize(600, 60);
  shimmer->setGeometry(0, 0, 600, 60);
  processPendingEvents();
  EXPECT_NEAR(firstBar(), 352, 2) << "a new width is not jumped to";
  auto* growth = shimmer->findChild<QVariantAnimation*>("agentChatSkeletonResize");
  ASSERT_TRUE(growth);
  EXPECT_EQ(growth->duration(), SkeletonShimmer::kResizeMs);
  EXPECT_EQ(growth->easingCurve().type(), QEasingCurve::OutCubic);
  // Half-way in time is most of the way (easing out: 352 + 176 × 0.875), not half of it.
  clock.advance(SkeletonShimmer::kResizeMs / 2);
  EXPECT_GT(firstBar(), 352 + 176 * 3 / 4);
  EXPECT_LT(firstBar(), 526);
  clock.advance(SkeletonShimmer::kResizeMs);
  EXPECT_NEAR(firstBar(), 528, 2);
  EXPECT_EQ(growth->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(growth->currentValue().toSize(), QSize(600, 60)) << "the drawn size ends at the widget's";
}

AgentToolResult resultOf(const QString& tool) {
  AgentToolResult r;
  r.toolName = tool;
  r.success = true;
  r.result = Json{{"value", 1}};
  return r;
}

// A tool at work shows its line only once it has run 150 ms without a result; until then, and
// never beside the line, the placeholder.
TEST(MessageBody, AToolsProgressShowsOnlyAfter150msWithoutItsResult) {
  struct Case {
    const char* name;
    // What changes before the wait is over, and whether the line shows once it is.
    std::function<void(AgentMessage&)> meanwhile;
    bool shown;
    QString running;
  };
  const std::vector<Case> cases = {
      {"still running", [](AgentMessage&) {}, true, "vadavuv_query"},
      {"its result came first", [](AgentMessage& m) { m.toolResults = {resultOf("vadavuv_query")}; }, false, ""},
      {"another tool started: the wait starts over", [](AgentMessage& m) { m.currentToolName = "sqlite_query"; }, true, "sqlite_query"},
      {"no tool any more", [](AgentMessage& m) { m.currentToolName.reset(); }, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AgentMessage m = bodyAnswer({}, true);
    m.status = AgentMessageStatus::toolProgress;
    m.currentToolName = QStringLiteral("vadavuv_query");
    AgentMessageActions actions;
    AgentMessageWidget view(m, &actions);
    view.resize(600, 400);
    view.show();
    // Posted events only: a pass of the event loop would fire the wait's timer had 150 ms gone
    // by since it started, as on a busy machine.
    QCoreApplication::sendPostedEvents();
    auto* delay = view.findChild<QTimer*>("agentChatToolProgressDelay");
    ASSERT_TRUE(delay);
    EXPECT_TRUE(delay->isActive());
    EXPECT_TRUE(delay->isSingleShot());
    EXPECT_EQ(delay->interval(), AgentMessageWidget::kToolProgressDelayMs);
    auto line = [&]() -> QLabel* {
      auto* label = view.findChild<QLabel*>("agentChatToolProgress");
      return label && label->isVisibleTo(&view) ? label : nullptr;
    };
    auto shimmer = [&] { return view.findChild<ui::components::SkeletonShimmer*>() != nullptr; };
    EXPECT_FALSE(line()) << "shown before its wait was over";
    EXPECT_TRUE(shimmer());
    c.meanwhile(m);
    view.setMessage(m);
    test::fireTimers(delay);
    processPendingEvents();
    ASSERT_EQ(line() != nullptr, c.shown);
    if (c.shown) {
      EXPECT_TRUE(line()->text().contains(c.running)) << line()->text().toStdString();
      EXPECT_FALSE(shimmer()) << "the placeholder is drawn with the progress line";
      // Its result takes the line away.
      m.toolResults = {resultOf(c.running)};
      view.setMessage(m);
      processPendingEvents();
      EXPECT_FALSE(line());
    }
  }
}

// The progress card names the step: a tool at work with its place among the tools and its own
// words, or the wait for the answer's next words.
TEST(MessageBody, TheToolProgressCardNamesTheStep) {
  const struct {
    const char* tool;
    std::optional<qint64> index, total;
    std::optional<QString> words;
    QString title, count, line, said;  // count, said empty: none shown
  } cases[] = {
      {"vadavuv_query", 0, 3, QStringLiteral("Reading your runs"), "Executing Tools", "1 / 3", "vadavuv_query",
       "Reading your runs"},
      {"sqlite_query", std::nullopt, std::nullopt, std::nullopt, "Executing Tools", "1 / 1", "sqlite_query", ""},
      {"Waiting for ai response", 1, 2, QStringLiteral("ignored"), "Processing Response", "", "Waiting for AI response...", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    AgentMessage m = bodyAnswer({}, true);
    m.status = AgentMessageStatus::toolProgress;
    m.currentToolName = QString::fromUtf8(c.tool);
    m.currentToolIndex = c.index;
    m.totalTools = c.total;
    m.currentToolMessage = c.words;
    AgentMessageActions actions;
    AgentMessageWidget view(m, &actions);
    view.resize(600, 400);
    view.show();
    processPendingEvents();
    test::fireTimers(view.findChild<QTimer*>("agentChatToolProgressDelay"));
    processPendingEvents();
    const auto text = [&view](const char* name) {
      auto* label = view.findChild<QLabel*>(QString::fromLatin1(name));
      return label && label->isVisibleTo(&view) ? label->text() : QString();
    };
    EXPECT_EQ(text("agentChatToolProgressTitle"), c.title);
    EXPECT_EQ(text("agentChatToolProgressCount"), c.count);
    EXPECT_EQ(text("agentChatToolProgress"), c.line);
    EXPECT_EQ(text("agentChatToolProgressMessage"), c.said);
  }
}

// An answer without structured blocks holds the tool's own words while it works: they are not
// drawn, nor the placeholder over them; the progress line says it once the wait is over.
TEST(MessageBody, ATextAnswerShowsNoneOfItsWordsWhileAToolWorks) {
  AgentMessage m = AgentMessage::assistant();
  m.id = QStringLiteral("answer");
  m.content = QStringLiteral("🛠️ Executing: vadavuv_query...");
  m.status = AgentMessageStatus::toolProgress;
  m.currentToolName = QStringLiteral("vadavuv_query");
  AgentMessageActions actions;
  AgentMessageWidget view(m, &actions);
  view.resize(600, 400);
  view.show();
  processPendingEvents();
  EXPECT_EQ(drawnOrder(&view), QStringList{});
  EXPECT_EQ(view.findChild<ui::components::SkeletonShimmer*>(), nullptr);
  test::fireTimers(view.findChild<QTimer*>("agentChatToolProgressDelay"));
  processPendingEvents();
  auto* line = view.findChild<QLabel*>("agentChatToolProgress");
  ASSERT_TRUE(line && line->isVisibleTo(&view));
  EXPECT_EQ(drawnOrder(&view), QStringList{});
  // The tool done, the answer's words are drawn again.
  m.status = AgentMessageStatus::completed;
  m.content = QStringLiteral("You ran 12 km.");
  m.currentToolName.reset();
  view.setMessage(m);
  processPendingEvents();
  EXPECT_EQ(drawnOrder(&view), QStringList{"text:You ran 12 km."});
}

// The card of calls waiting for a decision stands between the name and the body.
TEST(MessageBody, TheApprovalCardComesBeforeTheBody) {
  AgentMessage m = bodyAnswer({bodyTextBlock("I can save this workout for you.")});
  m.status = AgentMessageStatus::pendingApproval;
  PendingToolCall call;
  call.id = call.toolCallId.emplace(QStringLiteral("c1"));
  call.toolName = QStringLiteral("create_training_template");
  call.arguments = Json{{"title", "Hills"}};
  m.pendingToolCalls = {call};
  m.toolResults = {resultOf("vadavuv_query")};
  AgentMessageActions actions;
  AgentMessageWidget view(m, &actions);
  view.resize(600, 900);
  view.show();
  processPendingEvents();
  auto top = [&](const char* name) {
    QWidget* w = view.findChild<QWidget*>(name);
    return w && w->isVisibleTo(&view) ? w->mapTo(&view, QPoint(0, 0)).y() : -1;
  };
  const int card = top("agentChatApprovalCard");
  ASSERT_GE(card, 0);
  EXPECT_GT(card, top("agentChatAssistantName"));
  EXPECT_LT(card, top("agentChatToolResult"));
  EXPECT_LT(card, top("agentChatAssistantText"));
}

TEST(MessageBody, StreamedPartsLayOutWhatADeltaAddedAndKeepEveryCharacter) {
  const QString longParagraph = QString(QStringLiteral("stride and cadence ")).repeated(1000);
  const QString text = QStringLiteral("First.\n\n") + longParagraph + QStringLiteral("\n\nLast.");
  const QStringList parts = streamingParts(text, 4096);
  ASSERT_GE(parts.size(), 6);
  EXPECT_EQ(parts.first(), "First.");
  EXPECT_EQ(parts.last(), "Last.");
  QString joined;
  for (int i = 1; i + 1 < parts.size(); ++i) {
    EXPECT_LE(parts[i].size(), 4096);
    // Cut at a space, never inside a word.
    if (i + 2 < parts.size()) {
      EXPECT_TRUE(parts[i].endsWith(' ')) << i;
    }
    joined += parts[i];
  }
  EXPECT_EQ(joined, longParagraph);
}

// One piece of 4 MiB: the chat lays out its first part only, says how much more there is, and
// "Show all" lays the rest out on a worker and shows it.
TEST(MessageBody, APieceLongerThanTheBoundIsCutAndShowAllShowsTheRestWhole) {
  QString huge;
  for (int i = 0; huge.size() < 4 * 1024 * 1024; ++i) huge += QStringLiteral("Interval %1 held its pace well. ").arg(i);
  huge += QStringLiteral("THE END");
  AgentMessage m = bodyAnswer({bodyTextBlock("Here are your intervals. ")}, true);
  AgentMessageActions actions;
  AgentMessageWidget view(m, &actions);
  view.resize(700, 600);
  view.show();
  processPendingEvents();
  m.assistantContentBlocks[0].text += huge;
  m.content += huge;
  view.setMessage(m);
  processPendingEvents();
  // The bodies are made a few per turn of the event loop: all turns first.
  auto shownLength = [&] {
    for (int turn = 0; turn < 100; ++turn) processPendingEvents();
    qsizetype n = 0;
    for (auto* body : view.findChildren<ui::VadavuvMarkdownBody*>()) n += body->markdownText().size();
    return n;
  };
  EXPECT_LE(shownLength(), kShownTextLimit);
  EXPECT_GT(shownLength(), kShownTextLimit * 3 / 4);
  auto* notice = view.findChild<QLabel*>(QStringLiteral("agentChatHiddenTextNotice"));
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->text().contains(QLocale::system().toString(m.content.size() - shownLength()))) << notice->text().toStdString();
  auto* showAll = view.findChild<QAbstractButton*>(QStringLiteral("agentChatShowAll"));
  ASSERT_TRUE(showAll);
  EXPECT_FALSE(showAll->isEnabled()) << "the rest is still coming";

  // More deltas past the bound lay nothing out again.
  // A rebuild makes the message's content again: the one seen now goes.
  QPointer<QWidget> content = view.findChild<QWidget*>(QStringLiteral("agentChatAssistantMessage"));
  ASSERT_TRUE(content);
  m.assistantContentBlocks[0].text += QStringLiteral(" And more.");
  m.content += QStringLiteral(" And more.");
  view.setMessage(m);
  EXPECT_TRUE(content);

  m.isStreaming = false;
  m.status = AgentMessageStatus::completed;
  view.setMessage(m);
  processPendingEvents();
  EXPECT_LE(shownLength(), kShownTextLimit);
  showAll = view.findChild<QAbstractButton*>(QStringLiteral("agentChatShowAll"));
  ASSERT_TRUE(showAll && showAll->isEnabled());
  QTest::mouseClick(showAll, Qt::LeftButton);
  ui::LaidOutDocumentView* whole = nullptr;
  ASSERT_TRUE(pumpUntil([&] {
    return (whole = view.findChild<ui::LaidOutDocumentView*>(QStringLiteral("agentChatWholeAnswer"))) != nullptr;
  })) << "the rest never came";
  processPendingEvents();
  const QString rest = whole->document()->toPlainText();
  EXPECT_TRUE(rest.endsWith("THE END And more.")) << rest.right(40).toStdString();
  // Shown text and the rest together are the whole answer, nothing twice.
  EXPECT_EQ(shownLength() + hiddenText(bodyPieces(m)).size(), m.content.size());
  EXPECT_LE(whole->height(), 600);
}

// An answer of many embedded widgets, as a weekly summary writes them: each a heading and a chart.
QString weeklyWidgets(int count) {
  QString text = QStringLiteral("Your weeks, one chart each.\n\n");
  for (int i = 1; i <= count; ++i) {
    const Json spec = {{"version", 2},
                       {"id", QStringLiteral("mw%1").arg(i).toStdString()},
                       {"title", QStringLiteral("Week %1 distance").arg(i).toStdString()},
                       {"kind", "visualization"},
                       {"layout", {{"x", 0}, {"y", 0}, {"width", 4}, {"height", 3}}},
                       {"data", {{"source", "training_sessions"}, {"metric", "distance"}, {"aggregation", "sum"}, {"groupBy", "day"}}},
                       {"presentation", {{"view", "bar"}, {"showLegend", false}, {"unit", "km"}}},
                       {"timeRange", {{"type", "custom"}, {"start", "2026-01-05T00:00:00.000"}, {"end", "2026-01-11T23:59:59.999"}}}};
    text += QStringLiteral("Week %1:\n@@widget[mw%1] %2\n\n").arg(i).arg(QString::fromStdString(spec.dump()));
  }
  return text + QStringLiteral("That was every week.");
}

// What a body shows, piece by piece, for comparing two cuts.
QStringList pieceNames(const std::vector<BodyPiece>& pieces) {
  QStringList out;
  for (const auto& p : pieces) {
    switch (p.kind) {
      case BodyPiece::Kind::markdown: out << "text:" + p.text; break;
      case BodyPiece::Kind::widget: out << "widget:" + p.widgetId + (p.spec ? "" : " (none)") + p.error.value_or(""); break;
      case BodyPiece::Kind::question: out << "question:" + p.text + " " + p.questionId; break;
    }
  }
  return out;
}

// The cut made while searching only a little past the bound is the cut of the whole text, and what
// is shown and what is not together are every construct and every word once, whatever lies at the
// bound: widgets, questions, a widget whose object straddles the searched part, a long text, much
// white space between constructs.
TEST(MessageBody, TheShownCutIsTheWholeTextsCutAndLosesNothingAtTheBound) {
  QString straddling = QString(QStringLiteral("Paces. ")).repeated(2 * int(kShownTextLimit) / 7 - 20);
  straddling += QStringLiteral("@@widget[edge] {\"version\": 2, \"title\": \"") + QString(300, 'x') + QStringLiteral("\"} after the edge");
  QString spaced;
  for (int i = 0; i < 40; ++i) spaced += QStringLiteral("@@question[Week %1?]").arg(i) + QString(3000, ' ');
  QString questions;
  for (int i = 0; i < 3000; ++i) questions += QStringLiteral("@@question[Compare week %1] {\"display\": \"Week %1\", \"prompt\": \"Compare week %1 with the one before\"}\n").arg(i);
  const std::vector<std::pair<const char*, QString>> cases = {
      {"a thousand widgets", weeklyWidgets(1000)},
      {"a widget across the searched part", straddling},
      {"three thousand questions", questions},
      {"white space between constructs", spaced},
      {"one long text", QString(QStringLiteral("Stride and cadence. ")).repeated(20000)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    AgentMessage m = AgentMessage::assistant();
    m.status = AgentMessageStatus::completed;
    m.content = text;
    const ShownBody shown = shownBody(m);
    const ShownBody whole = limitShownBody(bodyPieces(m));
    EXPECT_EQ(pieceNames(shown.pieces), pieceNames(whole.pieces));
    for (const auto& p : shown.pieces) EXPECT_TRUE(p.kind != BodyPiece::Kind::widget || p.spec) << p.widgetId.toStdString();
    // Nothing shown twice or lost: every construct and every word, shown or hidden, once.
    QStringList all = pieceNames(bodyPieces(m));
    QStringList split = pieceNames(shown.pieces);
    split << pieceNames(hiddenPieces(m));
    auto constructs = [](const QStringList& names) {
      QStringList out;
      for (const auto& n : names) {
        if (!n.startsWith("text:")) out << n;
      }
      return out;
    };
    EXPECT_EQ(constructs(split), constructs(all));
    auto words = [](const QStringList& names) {
      qsizetype n = 0;
      for (const auto& name : names) {
        if (name.startsWith("text:")) n += name.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size();
      }
      return n;
    };
    EXPECT_EQ(words(split), words(all));
  }
}

// An answer of 1,000 embedded widgets: a first part shows whole widgets (no "Widget not found"
// over half an object), and "Show all" shows every other widget and every word after it.
TEST(MessageBody, ShowAllOnAnAnswerOfAThousandWidgetsShowsEveryWidget) {
  AgentMessage m = AgentMessage::assistant();
  m.id = QStringLiteral("weeks");
  m.status = AgentMessageStatus::completed;
  m.isStreaming = false;
  m.content = weeklyWidgets(1000);
  AgentMessageActions actions;
  // In a scroll area, as in the chat: the window shows a part of the answer, not all of it at once.
  QScrollArea area;
  area.setWidgetResizable(true);
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.resize(700, 800);
  AgentMessageWidget& view = *new AgentMessageWidget(m, &actions, nullptr, 700);
  area.setWidget(&view);
  area.show();
  processPendingEvents();
  auto widgetIds = [&] {
    QSet<QString> ids;
    for (auto* w : view.findChildren<QWidget*>(QStringLiteral("agentChatWidget"))) ids.insert(w->property("embedId").toString());
    return ids;
  };
  auto errors = [&] { return view.findChildren<QWidget*>(QStringLiteral("agentChatWidgetError")).size(); };
  const qsizetype first = widgetIds().size();
  EXPECT_GT(first, 10);
  EXPECT_LT(first, 1000);
  EXPECT_EQ(errors(), 0);
  for (auto* body : view.findChildren<ui::VadavuvMarkdownBody*>()) {
    EXPECT_FALSE(body->markdownText().contains("\"version\"")) << body->markdownText().left(200).toStdString();
  }
  auto* showAll = view.findChild<QAbstractButton*>(QStringLiteral("agentChatShowAll"));
  ASSERT_TRUE(showAll && showAll->isEnabled());
  QTest::mouseClick(showAll, Qt::LeftButton);
  // The rest comes a few pieces a turn, and a busy machine takes minutes for a thousand: the wait
  // is for each next piece, so only a rest that stops coming fails.
  for (qsizetype shown = widgetIds().size(); shown < 1000; shown = widgetIds().size()) {
    ASSERT_TRUE(pumpUntil([&] { return widgetIds().size() != shown; })) << shown << " widgets shown, and no more came";
  }
  EXPECT_EQ(widgetIds().size(), 1000);
  EXPECT_EQ(errors(), 0);
  EXPECT_FALSE(view.findChild<QLabel*>(QStringLiteral("agentChatHiddenTextNotice")));
  QString rest;
  for (auto* text : view.findChildren<ui::LaidOutDocumentView*>(QStringLiteral("agentChatWholeAnswer"))) rest += text->document()->toPlainText() + "\n";
  EXPECT_TRUE(rest.contains("Week 1000:")) << rest.right(200).toStdString();
  EXPECT_TRUE(rest.contains("That was every week.")) << rest.right(200).toStdString();
  EXPECT_FALSE(rest.contains("\"version\""));
}

// A card folded while "Show all" adds the rest a few pieces a turn: the rest keeps what it showed
// and goes on from there, and every widget is shown once at the end.
TEST(MessageBody, AFoldWhileTheRestIsAddedContinuesItWhereItWas) {
  AgentMessage m = AgentMessage::assistant();
  m.id = QStringLiteral("weeks");
  m.status = AgentMessageStatus::completed;
  m.isStreaming = false;
  m.content = weeklyWidgets(300);
  AgentToolResult result;
  result.toolName = QStringLiteral("vadavuv_query_tool");
  result.success = true;
  result.result = Json{{"rows", 52}};
  result.timestamp = DateTime::now();
  m.toolResults.push_back(result);
  AgentMessageActions actions;
  AgentMessageWidget view(m, &actions);
  view.resize(700, 800);
  view.show();
  processPendingEvents();
  auto shownWidgets = [&] {
    QStringList ids;
    for (auto* w : view.findChildren<QWidget*>(QStringLiteral("agentChatWidget"))) ids << w->property("embedId").toString();
    return ids;
  };
  auto* showAll = view.findChild<QAbstractButton*>(QStringLiteral("agentChatShowAll"));
  ASSERT_TRUE(showAll && showAll->isEnabled());
  QTest::mouseClick(showAll, Qt::LeftButton);
  ASSERT_TRUE(pumpUntil([&] { return view.findChild<QWidget*>(QStringLiteral("agentChatRestOfAnswer")) != nullptr; }));
  // A few turns of the rest.
  for (int turn = 0; turn < 3; ++turn) processPendingEvents();
  const qsizetype before = shownWidgets().size();
  ASSERT_LT(before, 300) << "the rest was all there before the fold";
  auto* fold = view.findChild<QAbstractButton*>(QStringLiteral("agentChatToolResultDetails"));
  ASSERT_TRUE(fold);
  QTest::mouseClick(fold, Qt::LeftButton);
  processPendingEvents();
  EXPECT_GE(shownWidgets().size(), before) << "the rest started again from its beginning";
  ASSERT_TRUE(pumpUntil([&] { return shownWidgets().size() >= 300; })) << shownWidgets().size() << " widgets shown";
  for (int turn = 0; turn < 5; ++turn) processPendingEvents();
  const QStringList ids = shownWidgets();
  EXPECT_EQ(ids.size(), 300);
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 300) << "a widget was shown twice";
  EXPECT_EQ(view.findChildren<QWidget*>(QStringLiteral("agentChatRestOfAnswer")).size(), 1);
}

// A table longer than a body holds, or cut at the shown bound: every part is a table under the
// same head, not rows of pipe text, and no row is lost or doubled.
TEST(MessageBody, ALongTableIsCutIntoTablesThatEachKeepItsHead) {
  const QString head = "| Day | Km | Note |\n|---|---:|:--|\n";
  QString rows;
  for (int i = 0; i < 4000; ++i) rows += QStringLiteral("| %1 | %2 | easy run %1 |\n").arg(i).arg(i % 21);
  const QString table = head + rows.chopped(1);
  auto isTable = [](const QString& markdown) {
    QTextDocument doc;
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
      if (qobject_cast<QTextTable*>(frame)) return true;
    }
    return false;
  };
  auto rowsOf = [&](const QString& part) {
    QString r = part.startsWith(head) ? part.mid(head.size()) : part;
    if (!r.endsWith('\n')) r += '\n';
    return r;
  };
  const QStringList parts = streamingParts(QStringLiteral("Your days:\n\n") + table, 4096);
  ASSERT_GE(parts.size(), 10);
  EXPECT_EQ(parts[0], "Your days:");
  QString joined;
  for (int i = 1; i < parts.size(); ++i) {
    EXPECT_LE(parts[i].size(), 4096) << i;
    EXPECT_TRUE(parts[i].startsWith(head)) << i << ": " << parts[i].left(80).toStdString();
    EXPECT_TRUE(isTable(parts[i])) << i;
    joined += rowsOf(parts[i]);
  }
  EXPECT_EQ(joined, rows);

  // Cut at the shown bound: what is not shown is a table too.
  AgentMessage m = AgentMessage::assistant();
  m.status = AgentMessageStatus::completed;
  m.content = QStringLiteral("Your days:\n\n") + table;
  const ShownBody shown = shownBody(m);
  ASSERT_GT(shown.hidden, 0);
  ASSERT_EQ(shown.pieces.size(), 1u);
  const std::vector<BodyPiece> rest = hiddenPieces(m);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_TRUE(rest[0].text.startsWith(head)) << rest[0].text.left(80).toStdString();
  EXPECT_TRUE(isTable(rest[0].text));
  const QString shownRows = shown.pieces[0].text.mid(shown.pieces[0].text.indexOf(head) + head.size());
  EXPECT_EQ(shownRows + rowsOf(rest[0].text).chopped(1), rows.chopped(1));
}

// An override in the assistant's words or the user's is shown as its code, not obeyed.
TEST(MessageBody, DirectionControlsInAnswersShowAsTheirCodes) {
  EXPECT_EQ(withVisibleDirectionControls(QString("a") + QChar(0x202E) + "b" + QChar(0x2066) + "c" + QChar(0x200F)),
            QString("a<U+202E>b<U+2066>c") + QChar(0x200F));
  EXPECT_EQ(withVisibleDirectionControls(QStringLiteral("plain")), "plain");
  AgentMessage answer = AgentMessage::assistant();
  answer.status = AgentMessageStatus::completed;
  answer.content = QString("Open report") + QChar(0x202E) + "fdp.exe";
  AgentMessageActions actions;
  AgentMessageWidget view(answer, &actions);
  view.resize(600, 400);
  view.show();
  processPendingEvents();
  QStringList texts;
  for (auto* body : view.findChildren<ui::VadavuvMarkdownBody*>()) texts << body->markdownText();
  EXPECT_EQ(texts, QStringList{"Open report<U+202E>fdp.exe"});
  AgentMessage user = AgentMessage::user(QString("say ") + QChar(0x202D) + "hi");
  AgentMessageWidget mine(user, &actions);
  auto* label = mine.findChild<QLabel*>("agentChatUserText");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "say <U+202D>hi");
}

// A widget specified in more characters than the chat lays out at once (a table of 100,001
// columns) is not built: a card names it and says why; a widget of usual size beside it is built.
TEST(MessageBody, AWidgetTooLargeToDrawIsNamedNotBuilt) {
  Json columns = Json::array();
  for (int i = 0; i <= 100000; ++i) columns.push_back("metric_" + std::to_string(i));
  const Json wide{{"version", 2}, {"title", "Every metric"}, {"presentation", {{"view", "table"}, {"columns", columns}}}};
  AgentMessage m = AgentMessage::assistant();
  m.id = QStringLiteral("wide");
  m.status = AgentMessageStatus::completed;
  m.isStreaming = false;
  m.content = QStringLiteral("Your distance:\n@@widget[small] {\"version\": 2, \"title\": \"Distance\"}\n\nAnd all of it:\n@@widget[wide] ") +
              QString::fromStdString(wide.dump()) + QStringLiteral("\n\nThat is all.");
  AgentMessageActions actions;
  QStringList built;
  actions.widgetView = [&](const Json& spec, QWidget* parent) -> QWidget* {
    built << QString::fromStdString(spec.value("title", std::string()));
    return new QWidget(parent);
  };
  AgentMessageWidget view(m, &actions);
  view.resize(700, 800);
  view.show();
  processPendingEvents();
  EXPECT_EQ(built, QStringList{"Distance"});
  auto* showAll = view.findChild<QAbstractButton*>(QStringLiteral("agentChatShowAll"));
  ASSERT_TRUE(showAll && showAll->isEnabled());
  QTest::mouseClick(showAll, Qt::LeftButton);
  QWidget* card = nullptr;
  ASSERT_TRUE(pumpUntil([&] { return (card = view.findChild<QWidget*>(QStringLiteral("agentChatWidgetTooLarge"))) != nullptr; }));
  QStringList words;
  for (auto* label : card->findChildren<QLabel*>()) words << label->text();
  EXPECT_TRUE(words.join(' ').contains("Widget Too Large")) << words.join(" | ").toStdString();
  EXPECT_TRUE(words.join(' ').contains("Every metric")) << words.join(" | ").toStdString();
  EXPECT_EQ(built, QStringList{"Distance"}) << "the table of 100,001 columns was built";
  QString rest;
  for (auto* text : view.findChildren<ui::LaidOutDocumentView*>(QStringLiteral("agentChatWholeAnswer"))) rest += text->document()->toPlainText();
  EXPECT_TRUE(rest.contains("That is all.")) << rest.toStdString();
}

// A text delta is read by a short way (a piece can be megabytes): it gives what the general reader
// gives, for every escape and either spacing, and leaves everything else to it.
TEST(SseLineReader, ATextDeltaReadsTheSameByTheShortWayAsByTheGeneralReader) {
  auto read = [](const QByteArray& line) {
    SseLineReader reader;
    auto events = reader.feed(line + "\n");
    return events.size() == 1 ? events[0] : SSEEvent::failure("no single event", Json::object());
  };
  const std::vector<std::pair<QByteArray, QString>> deltas = {
      {R"(plain words)", "plain words"},
      {R"(line\nbreak \"quoted\" back\\slash a\/b tab\tend)", "line\nbreak \"quoted\" back\\slash a/b tab\tend"},
      {R"(\u00e4iti ja \u00c5land)", QString::fromUtf8("äiti ja Åland")},
      {R"(smile \ud83d\ude00)", QString::fromUtf8("smile 😀")},
      {"raw \xc3\xa4 UTF-8", QString::fromUtf8("raw ä UTF-8")},
      {R"()", ""},
      // A delta may begin with U+FEFF (a zero-width no-break space), raw or escaped: it is text.
      {"\xef\xbb\xbf" "after a BOM", QString(QChar(0xFEFF)) + "after a BOM"},
      {R"(\ufeffafter an escaped BOM)", QString(QChar(0xFEFF)) + "after an escaped BOM"},
  };
  for (const auto& [body, text] : deltas) {
    for (const QByteArray& line : {"data: {\"type\":\"assistant_text_delta\",\"delta\":\"" + body + "\"}",
                                   "data: { \"type\": \"assistant_text_delta\", \"delta\": \"" + body + "\" }",
                                   "data: {\"delta\":\"" + body + "\",\"type\":\"assistant_text_delta\"}"}) {
      const SSEEvent e = read(line);
      EXPECT_EQ(e.type, SSEEventType::assistantTextDelta) << line.toStdString();
      EXPECT_EQ(e.delta.value_or("<none>"), text) << line.toStdString();
      EXPECT_EQ(e.rawSseEventData.value("delta", "<none>"), text.toStdString()) << line.toStdString();
    }
  }
  // What the general reader refuses stays refused.
  for (const QByteArray& line : {QByteArray(R"(data: {"type":"assistant_text_delta","delta":"lone \ud83d half"})"),
                                 QByteArray("data: {\"type\":\"assistant_text_delta\",\"delta\":\"bad \xff byte\"}"),
                                 QByteArray(R"(data: {"type":"assistant_text_delta","delta":"open)"),
                                 QByteArray(R"(data: {"type":"assistant_text_delta","delta":"x"} trailing)")}) {
    const SSEEvent e = read(line);
    EXPECT_FALSE(e.delta.has_value()) << line.toStdString();
  }
}

TEST(RenderedWidgetActions, TheDefaultsOverridesAndOwnActionsInTheirOrder) {
  auto action = [](const QString& id, int order = 0, std::function<bool(const Json&)> visible = {}) {
    RenderedWidgetAction a;
    a.id = id;
    a.order = order;
    a.visibleWhen = std::move(visible);
    return a;
  };
  const auto graphOnly = [](const Json& w) { return w.value("type", "") == "graph"; };
  const RenderedWidgetAction add = action("add_to_dashboard"), open = action("open_in_explorer", 0, graphOnly),
                             toggle = action("toggle_config");
  auto ids = [&](const RenderedWidgetActionsConfig& config, const Json& widget) {
    QStringList out;
    for (const auto& a : config.getAllActions(widget, add, open, toggle)) out << a.id + (a.tooltip.isEmpty() ? "" : "*");
    return out;
  };
  const Json sleep = {{"version", 2}, {"title", "Sleep"}};
  const Json graph = {{"type", "graph"}};
  RenderedWidgetActionsConfig defaults;
  EXPECT_EQ(ids(defaults, sleep), QStringList({"add_to_dashboard", "toggle_config"}));
  EXPECT_EQ(ids(defaults, graph), QStringList({"add_to_dashboard", "open_in_explorer", "toggle_config"}));
  RenderedWidgetAction openOverride = action("open_in_explorer");
  openOverride.tooltip = "mine";
  RenderedWidgetActionsConfig noDefaults;
  noDefaults.includeDefaultActions = false;
  noDefaults.actionOverrides["open_in_explorer"] = openOverride;
  EXPECT_EQ(ids(noDefaults, sleep), QStringList({"open_in_explorer*", "toggle_config"})) << "the override shows where the default would not";
  RenderedWidgetActionsConfig own = RenderedWidgetActionsConfig::fromChatActions({action("accept_change"), action("early", -1)}, false);
  EXPECT_EQ(ids(own, graph), QStringList({"early", "accept_change", "toggle_config"}));
  // A chat's action under a default's id replaces it.
  RenderedWidgetAction mine = action("add_to_dashboard");
  mine.tooltip = "mine";
  EXPECT_EQ(ids(RenderedWidgetActionsConfig::fromChatActions({mine}, true), sleep), QStringList({"add_to_dashboard*", "toggle_config"}));
}

TEST(RenderedWidgetActions, TheHeaderNamesTheWidget) {
  const std::vector<std::tuple<QString, Json, QString>> cases = {
      {"w1", Json{{"version", 2}, {"title", "Sleep"}}, "Sleep"},
      {"w1", Json::object(), "Widget w1..."},
      {"a-very-long-id", Json::object(), "Widget a-very-l..."},
      {"w1", Json{{"type", "training_template_snippet"}}, "Created Template"},
      {"w1", Json{{"type", "training_template_snippet"}, {"title", "Tempo"}}, "Template: Tempo"},
      {"w1", Json{{"type", "graph"}, {"name", "Named"}, {"title", "Titled"}}, "Named"},
      {"w1", Json{{"type", "graph"}}, "Graph Widget"},
      {"w1", Json{{"type", "queryValue"}}, "Query Value"},
      {"w1", Json{{"type", "progressBar"}}, "Progress Bar"},
      {"w1", Json{{"type", "trainingList"}}, "Training List"},
      {"w1", Json{{"type", "other"}}, "Custom Widget"},
  };
  for (const auto& [id, widget, name] : cases) EXPECT_EQ(renderedWidgetDisplayName(id, widget), name) << widget.dump();
}

// The card's buttons, pressed: each default goes where the application sent it, and the
// configuration toggle swaps the widget for its JSON and back.
TEST(RenderedWidgetActions, TheCardsButtonsReachTheirDestinationsAndTheToggleSwapsTheBody) {
  QStringList went;
  AgentMessageActions actions;
  actions.widgetDestinations.addToDashboard = [&](const Json& w, QWidget* from) { went << "dashboard " + QString::fromStdString(w.value("title", "")) + (from ? "" : " (no card)"); };
  actions.widgetDestinations.openInExplorer = [&](const Json& w, QWidget*) { went << "explorer " + QString::fromStdString(w.value("title", "")); };
  const Json chart = {{"version", 2}, {"type", "graph"}, {"title", "Pace"}};
  AgentMessage m = bodyAnswer({bodyWidgetBlock("w1", chart)});
  AgentMessageWidget view(m, &actions);
  view.resize(900, 600);
  view.show();
  processPendingEvents();
  auto button = [&](const QString& id) { return view.findChild<QWidget*>(QStringLiteral("agentChatWidgetAction_") + id); };
  for (const QString id : {"add_to_dashboard", "open_in_explorer"}) {
    ASSERT_TRUE(button(id)) << id.toStdString();
    QTest::mouseClick(button(id), Qt::LeftButton, {}, button(id)->rect().center());
    processPendingEvents();
  }
  EXPECT_EQ(went, QStringList({"dashboard Pace", "explorer Pace"}));
  ASSERT_TRUE(view.findChild<QWidget*>(QStringLiteral("agentChatWidgetCopy")));
  auto config = [&] { return view.findChild<QPlainTextEdit*>(QStringLiteral("agentChatWidgetConfig")); };
  EXPECT_TRUE(!config() || !config()->isVisibleTo(&view));
  for (const bool shown : {true, false, true}) {
    QTest::mouseClick(button("toggle_config"), Qt::LeftButton, {}, button("toggle_config")->rect().center());
    processPendingEvents();
    ASSERT_TRUE(config());
    EXPECT_EQ(config()->isVisibleTo(&view), shown);
  }
  EXPECT_TRUE(config()->toPlainText().contains("\"title\": \"Pace\""));
}

}  // namespace
}  // namespace vadavuv::assistant
