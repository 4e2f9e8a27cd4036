// The plan card over the composer: what it shows for a plan, folding by a click and by itself
// once, the segmented bar, and the copied text.
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_plan_progress_header.h"
#include "features/assistant/state/agent_chat_state.h"
#include "support/event_driving.h"
#include "support/manual_http_timers.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <QScrollArea>
#include <QScrollBar>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

using test::processPendingEvents;

PlanStep step(const QString& title, PlanStepStatus status) { return PlanStep{title.toLower(), title, status}; }

constexpr auto done = PlanStepStatus::completed;
constexpr auto running = PlanStepStatus::inProgress;
constexpr auto waiting = PlanStepStatus::pending;

template <class T = QWidget>
T* shown(QWidget* root, const QString& name) {
  for (T* w : root->findChildren<T*>(name)) {
    if (w->isVisibleTo(root)) return w;
  }
  return nullptr;
}

QString labelText(QWidget* root, const QString& name) {
  auto* label = shown<QLabel>(root, name);
  return label ? label->text() : QStringLiteral("<none>");
}

// The step titles as the card lists them, top to bottom.
QStringList listedSteps(QWidget* root) {
  QStringList out;
  for (auto* label : root->findChildren<QLabel*>("agent_plan_step_title")) {
    if (label->isVisibleTo(root)) out << label->text();
  }
  return out;
}

void click(QWidget* w) {
  ASSERT_TRUE(w);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 3, w->height() / 2));
  processPendingEvents();
}

struct PlanCase {
  const char* name;
  std::vector<PlanStep> steps;
  bool executing;
  bool expanded;
  QString count;
  bool check;
  bool bar;
  QString doneLine;  // "<none>": no section
  QStringList listed;
};

TEST(PlanHeader, WhatTheCardShowsFollowsTheStepsAndWhetherThePlanRuns) {
  const std::vector<PlanCase> cases = {
      {"a finished plan while nothing runs opens folded",
       {step("Read", done), step("Compare", done), step("Write", done)}, false, false, "3/3 steps", true, false, "<none>", {}},
      {"a finished plan still running stays open",
       {step("Read", done), step("Compare", done), step("Write", done)}, true, true, "3/3 steps", true, false, "3 tasks done",
       {"Read", "Compare", "Write"}},
      {"done, then running, then waiting, whatever the plan's order",
       {step("Wait", waiting), step("Run", running), step("Read", done)}, true, true, "1/3 steps", false, true, "1 task done",
       {"Read", "Run", "Wait"}},
      {"nothing done has no section", {step("Run", running), step("Wait", waiting)}, true, true, "0/2 steps", false, true, "<none>",
       {"Run", "Wait"}},
  };
  for (const auto& c : cases) {
    QWidget window;
    window.resize(700, 500);
    auto* header = new AgentPlanProgressHeader(&window);
    header->resize(680, 400);
    header->setPlan("m1", c.steps, c.executing);
    window.show();
    processPendingEvents();
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(header->isVisibleTo(&window));
    EXPECT_EQ(header->isExpanded(), c.expanded);
    EXPECT_EQ(labelText(header, "agent_plan_progress_label"), c.count);
    EXPECT_EQ(shown(header, "agent_plan_done") != nullptr, c.check);
    EXPECT_EQ(shown(header, "agent_plan_progress_bar") != nullptr, c.bar);
    EXPECT_EQ(labelText(header, "agent_plan_completed_count"), c.doneLine);
    EXPECT_EQ(listedSteps(header), c.listed);
  }
}

TEST(PlanHeader, NoStepsDrawNothingAndAFoldedPlanUnfoldsByAClick) {
  QWidget window;
  window.resize(700, 500);
  auto* header = new AgentPlanProgressHeader(&window);
  header->setPlan("m1", {}, false);
  window.show();
  processPendingEvents();
  EXPECT_FALSE(header->isVisibleTo(&window));

  header->setPlan("m1", {step("Read", done), step("Compare", done), step("Write", done)}, false);
  processPendingEvents();
  ASSERT_FALSE(header->isExpanded());
  click(shown(header, "agent_plan_toggle"));
  EXPECT_TRUE(header->isExpanded());
  EXPECT_EQ(labelText(header, "agent_plan_completed_count"), "3 tasks done");
  EXPECT_EQ(listedSteps(header), (QStringList{"Read", "Compare", "Write"}));
  click(shown(header, "agent_plan_toggle"));
  EXPECT_FALSE(header->isExpanded());
  EXPECT_TRUE(listedSteps(header).isEmpty());
}

TEST(PlanHeader, TheBarHasOneSegmentPerStepInItsStatusColour) {
  QWidget window;
  window.resize(700, 300);
  auto* header = new AgentPlanProgressHeader(&window);
  header->resize(600, 200);
  header->setPlan("m1", {step("Read", done), step("Compare", waiting), step("Write", waiting)}, true);
  window.show();
  processPendingEvents();
  auto* bar = shown(header, "agent_plan_progress_bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->accessibleName(), "1/3 steps");
  const QImage image = bar->grab().toImage();
  const int third = image.width() / 3;
  const QColor first = image.pixelColor(third / 2, image.height() / 2);
  const QColor last = image.pixelColor(image.width() - third / 2, image.height() / 2);
  // The finished step's segment is green; the waiting ones are not.
  EXPECT_GT(first.green(), first.red() + 60) << first.name().toStdString();
  EXPECT_LT(last.green(), last.red() + 30) << last.name().toStdString();
  // The segments stand apart.
  EXPECT_NE(image.pixelColor(third, image.height() / 2), first);
}

// A backend may send a plan of any length: the card lays out a bounded number of rows (what
// runs first, then what waits, then what is done), counts the rest, and keeps the whole plan for
// its count and its copy; the bar turns into one track, green as far as the plan is done.
TEST(PlanHeader, ALongPlanShowsABoundedListCountsTheRestAndKeepsItsWholeCount) {
  struct Case {
    int done, running, waiting;
    QString more;
  };
  const Case cases[] = {
      {1500, 1, 499, QString::fromUtf8("… and 1,960 more steps")},
      {0, 0, 20000, QString::fromUtf8("… and 19,960 more steps")},
      {10, 0, 30, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more.toStdString());
    std::vector<PlanStep> steps;
    for (int i = 0; i < c.done + c.running + c.waiting; ++i) {
      const auto status = i < c.done ? done : i < c.done + c.running ? running : waiting;
      steps.push_back(step(QStringLiteral("Step %1").arg(i), status));
    }
    QWidget window;
    window.resize(700, 600);
    auto* header = new AgentPlanProgressHeader(&window);
    header->resize(600, 500);
    header->setPlan("m1", steps, true);
    window.show();
    processPendingEvents();
    const QStringList listed = listedSteps(header);
    const int total = int(steps.size());
    EXPECT_EQ(listed.size(), std::min(total, 40));
    // The running step leads the rows below the finished count.
    if (c.running > 0) {
      EXPECT_TRUE(listed.contains(QStringLiteral("Step %1").arg(c.done)));
    }
    EXPECT_EQ(labelText(header, "agent_plan_more_steps"), c.more.isEmpty() ? QStringLiteral("<none>") : c.more);
    EXPECT_EQ(labelText(header, "agent_plan_progress_label"), QStringLiteral("%1/%2 steps").arg(c.done).arg(total));
    if (c.done > 1) {
      EXPECT_EQ(labelText(header, "agent_plan_completed_count"), QStringLiteral("%1 tasks done").arg(c.done));
    }
    EXPECT_EQ(header->planText().count('\n'), total + 2);
    auto* bar = shown(header, "agent_plan_progress_bar");
    ASSERT_TRUE(bar);
    const QImage image = bar->grab().toImage();
    const double doneShare = double(c.done) / total;
    if (total > 40 && doneShare > 0.2) {
      // One track: green up to the done share, not green well past it.
      const QColor inDone = image.pixelColor(int(image.width() * doneShare * 0.5), image.height() / 2);
      const QColor pastDone = image.pixelColor(std::min(image.width() - 3, int(image.width() * (doneShare + 0.1))), image.height() / 2);
      EXPECT_GT(inDone.green(), inDone.red() + 60) << inDone.name().toStdString();
      EXPECT_LT(pastDone.green(), pastDone.red() + 30) << pastDone.name().toStdString();
    }
  }
}

// An expanded plan shows its rows: a short plan whole, without a scroll bar; a long one in a box
// of the bound's height that scrolls. Laid out in a chat that is narrow first, as a message is.
TEST(PlanHeader, AnExpandedPlanShowsItsRowsUpToTheBound) {
  for (const int count : {2, 6, 20000}) {
    for (const int width : {600, 380}) {
      SCOPED_TRACE(QStringLiteral("%1 steps at %2 px").arg(count).arg(width).toStdString());
      std::vector<PlanStep> steps;
      for (int i = 0; i < count; ++i) steps.push_back(step(QStringLiteral("Step %1 of the plan").arg(i), i == 0 ? running : waiting));
      QWidget window;
      auto* column = new QVBoxLayout(&window);
      auto* header = new AgentPlanProgressHeader(&window);
      column->addWidget(header);
      column->addStretch(1);
      // The chat is up before the plan comes, as in a chat.
      header->setPlan("m1", {step(QStringLiteral("Look"), running)}, true);
      window.resize(width, 900);
      window.show();
      processPendingEvents();
      header->setPlan("m1", steps, true);
      processPendingEvents();
      auto* scroll = shown<QScrollArea>(header, "agent_plan_steps_scroll");
      ASSERT_TRUE(scroll);
      auto* list = scroll->widget();
      ASSERT_TRUE(list);
      const int rows = std::min(count, 40);
      const int rowsHeight = list->heightForWidth(scroll->viewport()->width()) > 0 ? list->heightForWidth(scroll->viewport()->width())
                                                                                  : list->sizeHint().height();
      if (count <= 6) {
        EXPECT_GE(scroll->viewport()->height(), rowsHeight) << "rows hidden behind a scroll bar";
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
      } else {
        EXPECT_EQ(scroll->height(), 220);
      }
      // Every row shown is at least a line of text high.
      EXPECT_GE(scroll->viewport()->height(), std::min(rows, 6) * QFontMetrics(scroll->font()).height()) << scroll->viewport()->height();
    }
  }
}

TEST(PlanHeader, TheCopiedPlanHasAHeadingARuleAndOneSignedLinePerStep) {
  QWidget window;
  ui::VadavuvToaster::install(&window);
  window.resize(700, 300);
  auto* header = new AgentPlanProgressHeader(&window);
  header->setPlan("m1", {step("Read", done), step("Compare", running), step("Write", waiting)}, true);
  window.show();
  processPendingEvents();
  auto* copy = shown(header, "agent_plan_copy");
  ASSERT_TRUE(copy);
  QTest::mouseClick(copy, Qt::LeftButton, {}, copy->rect().center());
  processPendingEvents();
  const QString expected = QString::fromUtf8("Plan (1/3 completed)\n") + QString(50, QChar(0x2501)) +
                           QString::fromUtf8("\n✓ Read\n⏳ Compare\n○ Write\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
  EXPECT_EQ(QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts).size(), 5);
  // Copying does not fold the card.
  EXPECT_TRUE(header->isExpanded());
  const auto toast = test::shownToast(&window);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->message, "Plan copied to clipboard");
}

// The chat's card follows the conversation: a plan that finishes folds once, and after the user
// unfolds it later updates leave it open; the next answer's plan starts open again.
TEST(PlanHeader, TheChatsPlanFoldsOnceWhenItFinishesAndThenStaysAsTheUserLeftIt) {
  QTemporaryDir dir;
  AgentChatServices services;
  services.history = std::make_shared<ChatHistoryRepository>(dir.filePath("chats"));
  services.timers = std::make_shared<test::ManualHttpTimers>();
  auto store = std::make_shared<AgentChatSessionStore>(std::move(services));
  AgentChatAppOptions options;
  options.chatInstanceKey = "plan";
  AgentChatApp chat(store, options);
  chat.resize(1200, 800);
  chat.show();
  processPendingEvents();
  auto& notifier = chat.session()->notifier();
  if (!chat.session()->conversation()) notifier.createConversation();

  AgentMessage answer = AgentMessage::assistant();
  answer.id = "a1";
  answer.status = AgentMessageStatus::streaming;
  answer.isStreaming = true;
  answer.planSteps = {step("Read the sleep data", running), step("Compare the weeks", waiting)};
  notifier.addMessage(answer);
  processPendingEvents();
  auto* header = chat.findChild<AgentPlanProgressHeader*>("agent_plan_header");
  ASSERT_TRUE(header);
  ASSERT_TRUE(header->isVisibleTo(&chat));
  EXPECT_TRUE(header->isExpanded());
  EXPECT_EQ(labelText(&chat, "agent_plan_progress_label"), "0/2 steps");
  // The card lies above the composer, as wide as it is.
  EXPECT_LT(header->mapTo(&chat, QPoint(0, header->height())).y(), chat.input()->mapTo(&chat, QPoint(0, 0)).y() + 1);
  EXPECT_EQ(header->width(), chat.input()->width());

  answer.planSteps = {step("Read the sleep data", done), step("Compare the weeks", running)};
  notifier.updateMessage("a1", answer);
  processPendingEvents();
  EXPECT_EQ(labelText(&chat, "agent_plan_progress_label"), "1/2 steps");
  EXPECT_EQ(listedSteps(header), (QStringList{"Read the sleep data", "Compare the weeks"}));

  // Done and no longer running: folded, by itself.
  answer.planSteps = {step("Read the sleep data", done), step("Compare the weeks", done)};
  answer.status = AgentMessageStatus::completed;
  answer.isStreaming = false;
  notifier.updateMessage("a1", answer);
  processPendingEvents();
  EXPECT_FALSE(header->isExpanded());
  EXPECT_EQ(labelText(&chat, "agent_plan_progress_label"), "2/2 steps");
  EXPECT_FALSE(shown(header, "agent_plan_progress_bar"));

  click(shown(header, "agent_plan_toggle"));
  EXPECT_TRUE(header->isExpanded());
  answer.content = "Your sleep was steadier this week.";
  notifier.updateMessage("a1", answer);
  processPendingEvents();
  EXPECT_TRUE(header->isExpanded()) << "an update folded the card the user opened";

  // A question without a plan in its answer: no card; the next plan starts open.
  AgentMessage question = AgentMessage::user("And last week?");
  question.id = "u2";
  notifier.addMessage(question);
  processPendingEvents();
  EXPECT_FALSE(header->isVisibleTo(&chat));
  AgentMessage next = answer;
  next.id = "a2";
  next.status = AgentMessageStatus::streaming;
  next.isStreaming = true;
  next.planSteps = {step("Read last week", running)};
  notifier.addMessage(next);
  processPendingEvents();
  EXPECT_TRUE(header->isVisibleTo(&chat));
  EXPECT_TRUE(header->isExpanded());
  EXPECT_EQ(labelText(&chat, "agent_plan_progress_label"), "0/1 steps");
}

}  // namespace
}  // namespace vadavuv::assistant
