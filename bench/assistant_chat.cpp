// The assistant chat, offscreen: a stored conversation of 200 messages (markdown, 20 tool
// results, 10 embedded widgets) first painted and scrolled end to end; 2,000 streamed deltas into
// a 4,000-word answer; a 10 KB answer with 30 formulas split and laid out. Prints each figure
// against its target.
#include "features/assistant/agent_chat_session.h"
#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/screens/agent_message_widget.h"
#include "features/assistant/state/agent_chat_state.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/tex_typesetter.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QApplication>
#include <QElapsedTimer>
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
    m.status = AgentMessageStatus::completed;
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  QApplication app(argc, argv);
  QTemporaryDir dir;
  AgentChatServices services;
  services.history = std::make_shared<ChatHistoryRepository>(dir.filePath(QStringLiteral("chats")));
  auto store = std::make_shared<AgentChatSessionStore>(std::move(services));
  auto session = store->session(QStringLiteral("bench"));
  session->notifier().createConversation();
  AgentConversation stored = storedConversation();
  stored.id = session->conversation()->id;
  session->notifier().updateConversation(stored);

  // First paint of the stored conversation.
  QElapsedTimer t;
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
  std::printf("  (%d of 200 messages built at first)\n", int(chat->messageViews().size()));
  while (frames < 5000 && !(bar->value() == 0 && chat->messageViews().size() == 200)) {
    t.restart();
    QWheelEvent up(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, 480), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    QApplication::processEvents();
    viewport->repaint();
    worst = std::max(worst, ms(t));
    ++frames;
  }
  std::printf("  (%d frames, %d messages built, %d px)\n", frames, int(chat->messageViews().size()), bar->maximum());
  report("scrolled end to start, worst frame", worst, 16);
  delete chat;

  // 2,000 deltas into one answer of 4,000 words.
  AgentMessageActions actions;
  AgentMessage streaming = AgentMessage::assistant();
  streaming.id = QStringLiteral("s");
  streaming.isStreaming = true;
  streaming.status = AgentMessageStatus::streaming;
  streaming.content = QStringLiteral("@@widget[live] {\"title\": \"Live\"}\n\n");
  AgentMessageWidget view(streaming, &actions);
  view.resize(700, 600);
  view.show();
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
  std::printf("  widgets in the message: %d before, %d after 2,000 deltas; rebuilt %d times\n", widgetsBefore,
              int(view.findChildren<QWidget*>().size()), view.rebuildCount());

  // A 10 KB answer with 30 formulas.
  QString answer;
  for (int i = 0; answer.size() < 10000; ++i) {
    answer += paragraph(i);
    if (i < 30) answer += QStringLiteral("Here $\\frac{a_%1}{\\sqrt{b^2 + c}}$ holds. ").arg(i);
  }
  ui::VadavuvMarkdownBody body;
  body.resize(700, 100);
  t.restart();
  body.setMarkdownText(answer);
  const int height = body.heightForWidth(700);
  report("10 KB with 30 formulas in one paragraph, laid out", ms(t), 20);
  std::printf("  (%d formulas as images, %d px tall)\n", body.formulaImageCount(), height);
  // The same answer in paragraphs, as the message view cuts it.
  QString paragraphs = answer;
  paragraphs.replace(QStringLiteral(" holds. "), QStringLiteral(" holds.\n\n"));
  AgentMessage whole = AgentMessage::assistant();
  whole.id = QStringLiteral("w");
  whole.status = AgentMessageStatus::completed;
  whole.content = paragraphs;
  t.restart();
  AgentMessageWidget answerView(whole, &actions);
  answerView.resize(700, 800);
  answerView.show();
  QApplication::processEvents();
  report("10 KB with 30 formulas, split and laid out", ms(t), 20);
  t.restart();
  QFont font;
  for (int i = 0; i < 30; ++i) ui::typesetTex(QStringLiteral("\\frac{a_%1}{\\sqrt{b^2 + c}}").arg(i), font, Qt::black, false);
  std::printf("  (of which typesetting the 30 formulas: %.2f ms)\n", ms(t));
  std::printf("%-58s not built\n", "mention list after a keystroke");
  return 0;
}
