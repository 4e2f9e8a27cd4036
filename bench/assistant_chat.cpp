// The assistant chat, offscreen: a stored conversation of 200 messages (markdown, 20 tool
// results, 10 embedded widgets) first painted and scrolled end to end; 2,000 streamed deltas into
// a 4,000-word answer; one streamed piece of 4 MiB and its "Show all"; a 10 KB answer with 30 formulas split and laid out; the composer's
// @-mention list after each keystroke, over the domain search of a store of ten years (10,000
// sessions, 3,650 nights); a plan of 20,000 steps over the composer, its steps done a hundred at a
// time; a finished answer that is a table of 100,000 rows and its "Show all"; the history of 5,000
// conversations searched. Prints each figure against its target.
#include "data/vadavuv_database.h"
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/api/sse_event_pump.h"
#include "features/assistant/api/sse_events.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/assistant/screens/mention_text_editing_controller.h"
#include "features/search/domain/domain_search.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_chat_history_menu.h"
#include "features/assistant/screens/agent_chat_message_list.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/screens/agent_plan_progress_header.h"
#include "features/assistant/state/agent_chat_state.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/tex_typesetter.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QLineEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vadavuv;
using namespace vadavuv::assistant;

namespace {

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void report(const char* what, double value, double target) {
  std::printf("%-58s %9.2f ms  (target < %.0f ms) %s\n", what, value, target, value < target ? "ok" : "OVER");
}

QString paragraph(int i) {
  return QStringLiteral("Your **week %1** had *three* runs and a long ride; the [plan](https://example.com) holds. ").arg(i);
}

AgentConversation storedConversation() {
  AgentConversation c = AgentConversation::create(std::nullopt);
  for (int i = 0; i < 200; ++i) {
    if (i % 2 == 0) {
      AgentMessage m = AgentMessage::user(QStringLiteral("Question %1: how did my training go?").arg(i));
      m.id = QStringLiteral("u%1").arg(i);
      c.messages.push_back(m);
      continue;
    }
    AgentMessage m = AgentMessage::assistant();
    m.id = QStringLiteral("a%1").arg(i);
    // Stored answers have finished streaming.
    m.status = AgentMessageStatus::completed;
    m.isStreaming = false;
    QString text;
    for (int p = 0; p < 4; ++p) text += paragraph(i) + QStringLiteral("\n\n");
    text += QStringLiteral("- distance\n- duration\n\n`code` and a table\n\n| a | b |\n|---|---|\n| 1 | 2 |\n");
    if (i % 20 == 1) text += QStringLiteral("\n@@widget[w%1] {\"title\": \"Widget %1\", \"view\": \"lineChart\"}\n").arg(i);
    m.content = text;
    if (i % 10 == 1) {
      AgentToolResult r;
      r.toolName = QStringLiteral("vadavuv_query_tool");
      r.success = true;
      r.arguments = Json{{"metric", "training.distance"}};
      r.result = Json{{"value", i}};
      m.toolResults.push_back(r);
    }
    c.messages.push_back(m);
  }
  return c;
}

// Ten years of a user's records, as the mention search reads them.
void fillMentionStore(db::Database& database) {
  database.transaction([&] {
    database.execute(QStringLiteral("INSERT INTO devices (serial_number, manufacturer, product, device_type) "
                                    "VALUES ('bench', 'garmin', 'fr965', 'watch')"));
    const qint64 device = std::get<qint64>(*database.select(QStringLiteral("SELECT max(id) AS id FROM devices"))[0].find(QStringLiteral("id")));
    const QDate first = QDate::currentDate().addYears(-10);
    const char* sports[] = {"running", "cycling", "swimming", "walking", "strength_training"};
    for (int i = 0; i < 10000; ++i) {
      const QDateTime start = first.addDays(i * 3653 / 10000).startOfDay().addSecs(6 * 3600 + (i % 12) * 3600);
      database.execute(QStringLiteral("INSERT INTO training_sessions (id, type, integration, device_id, start_time, "
                                      "duration_seconds, total_distance) VALUES (?, ?, 'garmin', ?, ?, 3600, 10000.0)"),
                       {QStringLiteral("session-%1").arg(i), QString::fromLatin1(sports[i % 5]), device, start.toSecsSinceEpoch()});
    }
    for (int d = 0; d < 3650; ++d) {
      const QDate day = first.addDays(d);
      const QDateTime bed = day.addDays(-1).startOfDay().addSecs(23 * 3600);
      database.execute(QStringLiteral(
                           "INSERT INTO oura_sleeps (id, average_breath, average_heart_rate, awake_time, bedtime_end, "
                           "bedtime_start, day, deep_sleep_duration, efficiency, latency, light_sleep_duration, "
                           "low_battery_alert, rem_sleep_duration, restless_periods, sleep_phase5_min, time_in_bed, "
                           "total_sleep_duration, type, sleep_score) VALUES (?, 14, 55, 600, ?, ?, ?, 4000, 90, 300, "
                           "12000, 0, 5000, 100, '', 28800, 25200, 'long_sleep', 84)"),
                       {QStringLiteral("oura-night-%1").arg(d), bed.addSecs(8 * 3600).toSecsSinceEpoch(), bed.toSecsSinceEpoch(),
                        day.toString(Qt::ISODate)});
    }
  });
}

void typeKey(QWidget* field, QChar c) {
  const int key = c == QLatin1Char('@') ? Qt::Key_At : c == QLatin1Char('/') ? Qt::Key_Slash : c == QLatin1Char(' ') ? Qt::Key_Space
                                                                                                              : Qt::Key_A + (c.toUpper().unicode() - 'A');
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
  QApplication::sendEvent(field, &press);
  QApplication::sendEvent(field, &release);
}

// After "Show all": event-loop turns, each repainted and timed, until the whole answer stands in
// `view` or ten minutes have passed (`yield` sleeps a millisecond between turns). The worst turn,
// the turns taken and the answer found (null: never shown).
struct WholeAnswerWait {
  QWidget* rest = nullptr;
  double worstMs = 0;
  int frames = 0;
};
WholeAnswerWait waitForTheWholeAnswer(QWidget* view, QScrollArea& window, const QElapsedTimer& whole, bool yield) {
  WholeAnswerWait w;
  QElapsedTimer t;
  while (!w.rest && whole.elapsed() < 600000) {
    t.restart();
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    w.rest = view->findChild<QWidget*>(QStringLiteral("agentChatWholeAnswer"));
    window.viewport()->repaint();
    w.worstMs = std::max(w.worstMs, ms(t));
    ++w.frames;
    if (yield && !w.rest) QThread::msleep(1);
  }
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  QApplication app(argc, argv);
  // One section alone when named ("paint", "stream", "large", "math", "plan"), for profiling.
  const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const auto runs = [&](const char* section) { return only.isEmpty() || only == QLatin1String(section); };
  QTemporaryDir dir;
  AgentChatServices services;
  services.history = std::make_shared<ChatHistoryRepository>(dir.filePath(QStringLiteral("chats")));
  auto store = std::make_shared<AgentChatSessionStore>(std::move(services));
  auto session = store->session(QStringLiteral("bench"));
  session->notifier().createConversation();
  AgentConversation stored = storedConversation();
  stored.id = session->conversation()->id;
  session->notifier().updateConversation(stored);

  QElapsedTimer t;
  if (runs("paint")) {
  // First paint of the stored conversation.
  t.start();
  AgentChatAppOptions options;
  options.chatInstanceKey = QStringLiteral("bench");
  auto* chat = new AgentChatApp(store, options);
  chat->resize(1200, 900);
  chat->show();
  QApplication::processEvents();
  QPixmap first = chat->grab();
  report("200 stored messages, first paint", ms(t), 300);

  // Scrolled from the end to the start by the wheel, earlier messages built on the way.
  auto* scroll = chat->findChild<QScrollArea*>(QStringLiteral("agentChatMessages"));
  QScrollBar* bar = scroll->verticalScrollBar();
  QWidget* viewport = scroll->viewport();
  double worst = 0;
  int frames = 0;
  std::printf("  (%d of 200 messages built at first)\n", int(chat->findChild<AgentChatMessageList*>()->views().size()));
  while (frames < 5000 && !(bar->value() == 0 && chat->findChild<AgentChatMessageList*>()->views().size() == 200)) {
    t.restart();
    QWheelEvent up(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, 480), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    QApplication::processEvents();
    viewport->repaint();
    worst = std::max(worst, ms(t));
    ++frames;
  }
  std::printf("  (%d frames, %d messages built, %d px)\n", frames, int(chat->findChild<AgentChatMessageList*>()->views().size()), bar->maximum());
  report("scrolled end to start, worst frame", worst, 16);
  delete chat;
  }

  if (runs("plan")) {
  // A plan of 20,000 steps as the backend's workflow events carry it: read from its event line,
  // shown over a chat's composer, then its steps done a hundred at a time, each update a frame.
  std::string line = "data: {\"type\": \"workflow_start\", \"plan\": {\"steps\": [";
  for (int i = 0; i < 20000; ++i) {
    line += (i ? ", " : "") + std::string("{\"id\": \"s") + std::to_string(i) + "\", \"title\": \"Step " + std::to_string(i) +
            " of the season plan\", \"status\": \"" + (i == 0 ? "in_progress" : "pending") + "\"}";
  }
  line += "]}}\n";
  QWidget window;
  window.resize(716, 700);
  auto* column = new QVBoxLayout(&window);
  auto* header = new AgentPlanProgressHeader(&window);
  column->addWidget(header);
  column->addStretch(1);
  window.show();
  QApplication::processEvents();
  // As the stream reads it: in pieces a turn of the event loop each, the long line on a worker,
  // the plan shown when its event comes; every turn meanwhile is a frame of the window.
  std::vector<PlanStep> steps;
  bool arrived = false;
  SseEventPump::Options reading;
  reading.context = &window;
  reading.maxLine = qsizetype(64) << 20;
  auto pump = SseEventPump::create(
      reading,
      [&](const SSEEvent& event) {
        if (event.plan) steps = *event.plan;
        header->setPlan(QStringLiteral("m"), steps, true);
        arrived = true;
      },
      nullptr);
  QElapsedTimer wall;
  wall.start();
  double worstPlan = 0;
  double firstShownMs = 0;
  int frames = 0;
  const QByteArray bytes = QByteArray::fromStdString(line);
  for (qsizetype at = 0; (at < bytes.size() || !arrived) && frames < 1000000; at += 16384) {
    t.restart();
    if (at < bytes.size()) pump->feed(bytes.mid(at, 16384));
    QApplication::processEvents();
    window.repaint();
    const double frame = ms(t);
    if (arrived && firstShownMs == 0) firstShownMs = frame;
    worstPlan = std::max(worstPlan, frame);
    ++frames;
    if (!arrived) QThread::usleep(200);
  }
  const double readMs = ms(wall);
  double worstUpdate = 0;
  std::printf("  (%d steps read, %d rows laid out)\n", int(steps.size()),
              int(header->findChildren<QWidget*>(QStringLiteral("agent_plan_step")).size()));
  for (int round = 0; round < 50 && !steps.empty(); ++round) {
    for (int i = round * 100; i < (round + 1) * 100 && i < int(steps.size()); ++i) steps[size_t(i)].status = PlanStepStatus::completed;
    if ((round + 1) * 100 < int(steps.size())) steps[size_t((round + 1) * 100)].status = PlanStepStatus::inProgress;
    t.restart();
    header->setPlan(QStringLiteral("m"), steps, true);
    QApplication::processEvents();
    window.repaint();
    worstUpdate = std::max(worstUpdate, ms(t));
  }
  worstPlan = std::max(worstPlan, worstUpdate);
  std::printf("  (its event line of %.1f MB read and shown %.2f ms after its first byte, over %d frames; the frame showing it "
              "%.2f ms; worst update %.2f ms)\n",
              double(line.size()) / 1e6, readMs, frames, firstShownMs, worstUpdate);
  report("20,000-step plan: read, shown and updated, longest frame", worstPlan, 50);
  }

  AgentMessageActions actions;
  if (runs("stream")) {
  // 2,000 deltas into one answer of 4,000 words.
  AgentMessage streaming = AgentMessage::assistant();
  streaming.id = QStringLiteral("s");
  streaming.isStreaming = true;
  streaming.status = AgentMessageStatus::streaming;
  streaming.content = QStringLiteral("@@widget[live] {\"title\": \"Live\"}\n\n");
  // In a 600 px window onto the chat that follows the end, as the chat shows it.
  QScrollArea window;
  window.setWidgetResizable(true);
  window.resize(716, 600);
  auto* viewPointer = new AgentMessageWidget(streaming, &actions);
  AgentMessageWidget& view = *viewPointer;
  window.setWidget(viewPointer);
  QObject::connect(window.verticalScrollBar(), &QScrollBar::rangeChanged, &window,
                   [&window](int, int max) { window.verticalScrollBar()->setValue(max); });
  window.show();
  QApplication::processEvents();
  const int widgetsBefore = int(view.findChildren<QWidget*>().size());
  std::vector<double> deltas;
  deltas.reserve(2000);
  for (int i = 0; i < 2000; ++i) {
    streaming.content += (i % 40 == 39) ? QStringLiteral("words here.\n\n") : QStringLiteral("two words ");
    t.restart();
    view.setMessage(streaming);
    QApplication::processEvents();
    deltas.push_back(ms(t));
  }
  std::sort(deltas.begin(), deltas.end());
  report("streamed delta, median", deltas[deltas.size() / 2], 4);
  report("streamed delta, worst", deltas.back(), 16);
  std::printf("  widgets in the message: %d before, %d after 2,000 deltas\n", widgetsBefore,
              int(view.findChildren<QWidget*>().size()));
  }

  if (runs("large")) {
  // One streamed piece of 4 MiB: read from the stream in 64 KiB reads, laid out, more deltas, the
  // end, then "Show all" with the rest laid out on a worker and painted. Every turn of the event
  // loop on the way is a frame.
  QString huge;
  for (int i = 0; huge.size() < 4 * 1024 * 1024; ++i) {
    huge += QStringLiteral("Interval %1 held its pace and its heart rate stayed low. ").arg(i);
    if (i % 12 == 11) huge += QStringLiteral("\n\n");
  }
  const QByteArray line = "data: " + QByteArray::fromStdString(Json{{"type", "assistant_text_delta"}, {"delta", huge.toStdString()}}.dump()) + "\n\n";
  AgentMessage big = AgentMessage::assistant();
  big.id = QStringLiteral("big");
  big.markV2();
  AssistantContentBlock first;
  first.text = QStringLiteral("Here are your intervals. ");
  big.assistantContentBlocks = {first};
  big.content = first.text;
  QScrollArea window;
  window.setWidgetResizable(true);
  window.resize(716, 600);
  auto* view = new AgentMessageWidget(big, &actions, nullptr, 700);
  window.setWidget(view);
  QObject::connect(window.verticalScrollBar(), &QScrollBar::rangeChanged, &window,
                   [&window](int, int max) { window.verticalScrollBar()->setValue(max); });
  window.show();
  QApplication::processEvents();
  double worstRead = 0, worstDelta = 0, worstEnd = 0, worstShowAll = 0;
  // The turns of the event loop after a change, each a frame: what a change leaves to later turns
  // (bodies laid out a part per turn) is timed too.
  auto laterFrames = [&](double& worst) {
    for (int turn = 0; turn < 40; ++turn) {
      t.restart();
      QApplication::processEvents();
      window.viewport()->repaint();
      worst = std::max(worst, ms(t));
    }
  };
  auto apply = [&](const QString& delta) {
    big.assistantContentBlocks.back().text += delta;
    big.content += delta;
    view->setMessage(big);
    QApplication::processEvents();
    window.viewport()->repaint();
  };
  SseLineReader reader;
  double parsed = 0;
  for (qsizetype at = 0; at < line.size(); at += 64 * 1024) {
    t.restart();
    const auto events = reader.feed(line.mid(at, 64 * 1024));
    parsed = ms(t);
    for (const auto& event : events) {
      if (event.delta) apply(*event.delta);
    }
    // The last read completes the line: its frame lays the delta out.
    double& worst = at + 64 * 1024 >= line.size() ? worstDelta : worstRead;
    worst = std::max(worst, ms(t));
  }
  const double deltaFrame = worstDelta;
  double later = 0, after = 0;
  laterFrames(later);
  for (int i = 0; i < 50; ++i) {
    t.restart();
    apply(QStringLiteral("and a few more words "));
    after = std::max(after, ms(t));
  }
  std::printf("  (the delta's frame %.2f ms, of which reading its line %.2f; the turns after it %.2f; 50 deltas after %.2f)\n",
              deltaFrame, parsed, later, after);
  worstDelta = std::max({worstDelta, later, after});
  t.restart();
  big.isStreaming = false;
  big.status = AgentMessageStatus::completed;
  view->setMessage(big);
  QApplication::processEvents();
  window.viewport()->repaint();
  worstEnd = ms(t);
  laterFrames(worstEnd);
  auto* showAll = view->findChild<QAbstractButton*>(QStringLiteral("agentChatShowAll"));
  QElapsedTimer whole;
  whole.start();
  if (showAll) showAll->click();
  const WholeAnswerWait shown = waitForTheWholeAnswer(view, window, whole, false);
  QWidget* rest = shown.rest;
  worstShowAll = std::max(worstShowAll, shown.worstMs);
  const double restMs = ms(whole);
  // The rest scrolled through by its own wheel.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(rest)) {
    for (int i = 0; i < 200; ++i) {
      t.restart();
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() * i / 199);
      area->viewport()->repaint();
      worstShowAll = std::max(worstShowAll, ms(t));
    }
  }
  report("4 MiB piece: a 64 KiB read of it, worst frame", worstRead, 50);
  report("4 MiB piece: the delta laid out (and 50 after it), worst", worstDelta, 50);
  report("4 MiB piece: the answer's end, frame", worstEnd, 50);
  report("4 MiB piece: Show all and its rest scrolled, worst frame", worstShowAll, 50);
  std::printf("  (the rest of %d characters laid out on a worker in %.0f ms%s)\n", int(huge.size()), restMs, rest ? "" : ", NEVER SHOWN");
  }

  if (runs("table")) {
  // A finished answer of 4 MB: a table of 100,000 rows. "Show all" lays its rest out in pieces on
  // the chat's worker; every turn of the event loop until it shows is a frame.
  QString table = QStringLiteral("Every interval:\n\n| # | Date | Distance | Pace |\n|---|---|---|---|\n");
  for (int i = 0; i < 100000; ++i)
    table += QStringLiteral("| %1 | 2026-03-%2 | %3.25 km | 4:%4 min/km |\n").arg(i).arg(i % 28 + 1).arg(i % 40).arg(i % 60, 2, 10, QChar('0'));
  AgentMessage answer = AgentMessage::assistant();
  answer.id = QStringLiteral("table");
  answer.content = table;
  answer.isStreaming = false;
  answer.status = AgentMessageStatus::completed;
  QScrollArea window;
  window.resize(1200, 900);
  auto* view = new AgentMessageWidget(answer, nullptr, nullptr, 1180);
  window.setWidget(view);
  window.setWidgetResizable(true);
  window.show();
  QApplication::processEvents();
  auto* showAll = view->findChild<QAbstractButton*>(QStringLiteral("agentChatShowAll"));
  double worst = 0;
  QElapsedTimer whole;
  whole.start();
  t.restart();
  if (showAll) showAll->click();
  QApplication::processEvents();
  window.viewport()->repaint();
  worst = ms(t);
  const WholeAnswerWait shown = waitForTheWholeAnswer(view, window, whole, true);
  QWidget* rest = shown.rest;
  worst = std::max(worst, shown.worstMs);
  report("table of 100,000 rows (4 MB): Show all, worst frame", worst, 50);
  std::printf("  (its rest laid out in pieces on a worker in %.0f ms over %d frames%s)\n", double(whole.elapsed()), shown.frames,
              rest ? "" : ", NEVER SHOWN");
  }

  if (runs("history")) {
  // The history of 5,000 conversations: "View all", a search typed a key at a time, then cleared.
  // Each key's turn of the event loop is a frame.
  QTemporaryDir historyDir;
  auto history = std::make_shared<ChatHistoryRepository>(historyDir.filePath(QStringLiteral("chats")));
  for (int i = 0; i < 5000; ++i) {
    AgentConversation c = AgentConversation::create(std::nullopt);
    c.id = QString::number(1700000000000LL + i);
    c.title = QStringLiteral("%1 run %2 at easy pace").arg(i % 3 ? QStringLiteral("Morning") : QStringLiteral("Evening")).arg(i);
    c.createdAt = c.updatedAt = DateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(-3600LL * i));
    c = std::move(c).addMessage(AgentMessage::user(c.title));
    history->saveConversation(c);
  }
  history->waitForIdle();
  AgentChatServices historyServices;
  historyServices.history = history;
  AgentChatSessionStore historyStore(std::move(historyServices));
  auto historySession = historyStore.session(QStringLiteral("history"));
  QWidget host;
  host.resize(1200, 900);
  host.show();
  AgentChatHistoryMenu menu(historySession, &host);
  double worstKey = 0;
  double clearing = 0;
  double afterPause = 0;
  int keys = 0;
  bool done = false;
  QTimer driver;
  driver.setInterval(0);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QLineEdit* field = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* f = top->findChild<QLineEdit*>(QStringLiteral("agentChatHistorySearch")); f && f->isVisible()) field = f;
    if (!field || done) return;
    driver.stop();
    const QString typed = QStringLiteral("evening run 4");
    for (const QChar c : typed) {
      QElapsedTimer key;
      key.start();
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(field, &press);
      QApplication::processEvents();
      worstKey = std::max(worstKey, ms(key));
      ++keys;
    }
    // The list follows the search once typing pauses: that frame, with the pause's timer fired.
    auto* pause = field->window()->findChild<QTimer*>(QStringLiteral("agentChatHistorySearchPause"));
    const auto listAfterPause = [pause] {
      if (!pause) return;
      pause->stop();
      QMetaObject::invokeMethod(pause, "timeout");
      QApplication::processEvents();
    };
    QElapsedTimer paused;
    paused.start();
    listAfterPause();
    afterPause = ms(paused);
    QElapsedTimer clear;
    clear.start();
    field->clear();
    QApplication::processEvents();
    listAfterPause();
    clearing = ms(clear);
    done = true;
    if (auto* dialog = qobject_cast<QDialog*>(field->window())) dialog->reject();
  });
  driver.start();
  QElapsedTimer open;
  open.start();
  menu.showDialog();
  while (!done && open.elapsed() < 600000) QApplication::processEvents(QEventLoop::AllEvents, 5);
  report("history of 5,000: a key typed in its search, worst frame", worstKey, 100);
  report("history of 5,000: the list once typing pauses, frame", afterPause, 100);
  report("history of 5,000: the search cleared, frame", clearing, 100);
  std::printf("  (%d keys typed)\n", keys);
  }

  if (runs("math") || runs("split")) {
  // A 10 KB answer with 30 formulas.
  QString answer;
  for (int i = 0; answer.size() < 10000; ++i) {
    answer += paragraph(i);
    if (i < 30) answer += QStringLiteral("Here $\\frac{a_%1}{\\sqrt{b^2 + c}}$ holds. ").arg(i);
  }
  if (!only.endsWith(QLatin1String("split"))) {
  ui::VadavuvMarkdownBody body;
  body.resize(700, 100);
  t.restart();
  body.setMarkdownText(answer);
  const int height = body.heightForWidth(700);
  report("10 KB with 30 formulas in one paragraph, laid out", ms(t), 20);
  std::printf("  (%d px tall)\n", height);
  }
  // The same answer in paragraphs, as the message view cuts it.
  QString paragraphs = answer;
  paragraphs.replace(QStringLiteral(" holds. "), QStringLiteral(" holds.\n\n"));
  AgentMessage whole = AgentMessage::assistant();
  whole.id = QStringLiteral("w");
  whole.status = AgentMessageStatus::completed;
  whole.isStreaming = false;
  whole.content = paragraphs;
  // Into a chat window of 1200 × 800, already open, whose messages stand in a centred column 700 px
  // wide as the chat's do; until the answer is painted.
  QScrollArea chatWindow;
  chatWindow.setWidgetResizable(true);
  chatWindow.resize(1200, 800);
  chatWindow.show();
  QApplication::processEvents();
  // A count after the section's name repeats it, for profiling.
  const int repeats = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1;
  for (int rep = 0; rep < repeats; ++rep) {
  t.restart();
  auto* column = new QWidget;
  auto* centred = new QVBoxLayout(column);
  const int side = (chatWindow.viewport()->width() - 700) / 2;
  centred->setContentsMargins(side, 8, side, 8);
  // At the width it will have, as the chat builds its views.
  centred->addWidget(new AgentMessageWidget(whole, &actions, column, 700));
  centred->addStretch(1);
  chatWindow.setWidget(column);
  QApplication::processEvents();
  chatWindow.viewport()->repaint();
  report("10 KB with 30 formulas, split and laid out", ms(t), 20);
  }
  t.restart();
  QFont font;
  for (int i = 0; i < 30; ++i) ui::typesetTex(QStringLiteral("\\frac{a_%1}{\\sqrt{b^2 + c}}").arg(i), font, Qt::black, false);
  std::printf("  (of which typesetting the 30 formulas: %.2f ms)\n", ms(t));
  }
  if (runs("mention")) {
  // The composer's @-mentions over the domain search of a store of ten years.
  QTemporaryDir storeDir;
  auto database = std::make_shared<db::VadavuvDatabase>(storeDir.filePath(QStringLiteral("vadavuv.sqlite")));
  database->open();
  fillMentionStore(*database);
  QWidget window;
  window.resize(1200, 800);
  AgentChatInputWidget::Options inputOptions;
  inputOptions.mentionConfig = AgentMentionConfig{};
  inputOptions.search = [database](const search::SearchOptions& options, const std::optional<QString>& text) -> ChatDomainSearchTask {
    return [database, options, text] { return search::searchDomains(*database, search::DomainSearchSources{}, options, text); };
  };
  auto* input = new AgentChatInputWidget(std::move(inputOptions), &window);
  input->setGeometry(250, 600, 700, 120);
  window.show();
  QApplication::setActiveWindow(&window);
  // The composer's parts, found as a user's tests find them.
  auto* field = input->findChild<QPlainTextEdit*>(QStringLiteral("agentChatField"));
  const auto typedText = [field] { return field->toPlainText(); };
  const auto offered = [&window] {
    int shown = 0;
    for (auto* row : window.findChildren<QWidget*>(QStringLiteral("agentChatMentionOption"))) shown += row->isVisible();
    return shown;
  };
  field->setFocus();
  QApplication::processEvents();
  // From a keystroke until the list of its text is on screen.
  std::vector<double> keystrokes;
  double worst = 0;
  QString worstAt;
  for (const QString& typed : {QStringLiteral("Compare @tr/run"), QStringLiteral(" with @sl/"), QStringLiteral(" and @training/cyc")}) {
    for (const QChar c : typed) {
      t.restart();
      typeKey(field, c);
      auto* list = window.findChild<QWidget*>(QStringLiteral("agentChatMentionList"));
      const bool mentioning = typedText().lastIndexOf(QLatin1Char('@')) > typedText().lastIndexOf(QLatin1Char(' '));
      if (!mentioning) continue;
      while (t.elapsed() < 5000) {
        list = window.findChild<QWidget*>(QStringLiteral("agentChatMentionList"));
        if (list && list->isVisible() && offered() > 0) break;
        QApplication::processEvents(QEventLoop::AllEvents, 1);
      }
      if (list) list->repaint();
      const double took = ms(t);
      keystrokes.push_back(took);
      if (took > worst) {
        worst = took;
        worstAt = typedText();
      }
    }
  }
  std::sort(keystrokes.begin(), keystrokes.end());
  report("mention list after a keystroke, median", keystrokes[keystrokes.size() / 2], 50);
  report("mention list after a keystroke, worst", worst, 50);
  std::printf("  (%d keystrokes in a mention; the worst at \"%s\"; %d offered at the end)\n", int(keystrokes.size()),
              qPrintable(worstAt), offered());
  }
  return 0;
}
