/*
 * Cuts long Markdown or plain text into small pieces and lays them out into QTextDocuments on a
 * pool of two threads, so the window's thread is spared that work. Each start makes a handle whose
 * State the worker shares, queues a job and counts it as running; the job moves its finished
 * documents to the application's thread and posts them to `done`. A job gives up when its State is
 * stopped, which dropping the handle does, or when stopGeneration differs from the value taken at
 * the start. Callers therefore have to keep the handle until `done` has run.
 */
#include "features/assistant/screens/answer_layout.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <limits>

namespace vadavuv::assistant {
namespace {

// The opening fence of a code block ("```" or "~~~", three or more, up to three spaces in), or
// empty.
QString fenceOf(const QString& line) {
  // Returns the run of marks itself, because a closing fence must be at least as long: "````cpp"
  // gives four backticks, which a line of three does not close.
  qsizetype i = 0;
  while (i < line.size() && i < 3 && line[i] == QLatin1Char(' ')) ++i;
  if (i >= line.size() || (line[i] != QLatin1Char('`') && line[i] != QLatin1Char('~'))) return {};
  const QChar mark = line[i];
  qsizetype n = 0;
  while (i + n < line.size() && line[i + n] == mark) ++n;
  if (n < 3) return {};
  if (mark == QLatin1Char('`') && line.mid(i + n).contains(QLatin1Char('`'))) return {};
  return QString(n, mark);
}

// The whole trimmed line has to consist of the fence's mark, so "````" closes "```" while "```cpp"
// stays code. `fence` must not be empty, since its first character is read.
bool closesFence(const QString& line, const QString& fence) {
  const QString t = line.trimmed();
  return t.size() >= fence.size() && t.startsWith(fence) && t.count(fence[0]) == t.size();
}

// A table's delimiter row: "|---|:--:|" and the like.
bool isDelimiterRow(const QString& line) {
  static const QRegularExpression row(QStringLiteral(R"(^\s*\|?\s*:?-+:?\s*(\|\s*:?-+:?\s*)*\|?\s*$)"));
  return line.contains(QLatin1Char('-')) && row.match(line).hasMatch();
}

// A line of text cut at spaces into parts of at most `maxChars` (at the bound where it has none).
QStringList cutLine(const QString& line, qsizetype maxChars) {
  // The space at a cut stays at the front of the next part, so no character is lost: "aaa bbb ccc"
  // with maxChars 5 gives "aaa", " bbb" and " ccc".
  QStringList parts;
  qsizetype from = 0;
  while (line.size() - from > maxChars) {
    qsizetype at = line.lastIndexOf(QLatin1Char(' '), from + maxChars);
    // The nearest space may be the one this part starts with; cutting there again would never
    // advance, so the cut falls at the bound.
    if (at <= from) at = from + maxChars;
    parts << line.mid(from, at - from);
    from = at;
  }
  parts << line.mid(from);
  return parts;
}

QThreadPool* layoutPool() {
  // Its own pool, not the global one the quit waits for; a child of the application, so it ends
  // with it.
  static QPointer<QThreadPool> pool;
  if (!pool) {
    pool = new QThreadPool(QCoreApplication::instance());
    pool->setObjectName(QStringLiteral("answerLayoutPool"));
    pool->setMaxThreadCount(2);
    // Its threads stay: a document laid out on one keeps using that thread's fonts when it is
    // drawn, and a thread that ended would take them with it.
    pool->setExpiryTimeout(-1);
  }
  return pool;
}

// Raised by stopAllAndWait. A job compares it with the value taken when it was queued, so one
// raise ends both waiting and running jobs while later ones still run.
std::atomic<quint64> stopGeneration{0};
std::atomic<int> runningLayouts{0};

// What a worker laid out, handed to `done` on the window's thread unless its context went or it
// was stopped meanwhile. Posted to the application, which outlives every context.
template <class StatePtr, class Value, class Done>
void handBack(StatePtr state, QPointer<QObject> alive, std::shared_ptr<Value> laidOut, Done done) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [state, alive, laidOut, done = std::move(done)] {
        // Checked when the call runs, not when it is posted, since the context or the handle may
        // go while the call waits in the queue.
        if (!alive || state->stopped.load() || !done) return;
        done(std::move(*laidOut));
      },
      Qt::QueuedConnection);
}

}  // namespace

// Each piece has to be complete Markdown by itself, because startAll parses them one at a time.
// The loop is inside a fence, inside a table or in plain text, and `maxChars` is a soft bound:
// gathered paragraphs may pass it until a blank line allows a cut.
QStringList answerLayoutPieces(const QString& markdown, qsizetype maxChars, int maxTableRows) {
  // With a maxChars of 0, cutLine would never move forward.
  maxChars = std::max<qsizetype>(maxChars, 64);
  maxTableRows = std::max(maxTableRows, 1);
  QStringList out;
  QStringList current;
  qsizetype size = 0;
  const auto flush = [&] {
    if (!current.isEmpty()) {
      QString text = current.join(QLatin1Char('\n'));
      if (!text.trimmed().isEmpty()) out << text;
    }
    current.clear();
    size = 0;
  };
  const auto add = [&](const QString& line) {
    current << line;
    size += line.size() + 1;
  };
  const QStringList lines = markdown.split(QLatin1Char('\n'));
  QString fence;
  QString fenceLine;
  QStringList tableHead;
  int tableRows = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (!fence.isEmpty()) {
      if (closesFence(line, fence)) {
        add(line);
        fence.clear();
        continue;
      }
      // Closes the block here and opens it again with its full first line, language name included.
      // The count keeps a piece that holds just the reopened fence from closing empty, so a single
      // code line over the limit stays whole.
      if (size + line.size() > maxChars && current.size() > 1) {
        add(fence);
        flush();
        add(fenceLine);
      }
      add(line);
      continue;
    }
    if (!tableHead.isEmpty()) {
      if (!line.trimmed().isEmpty() && line.contains(QLatin1Char('|'))) {
        // 250 rows with maxTableRows 100 become tables of 100, 100 and 50 rows, each under the
        // same two head lines.
        if (tableRows >= maxTableRows) {
          flush();
          for (const QString& head : tableHead) add(head);
          tableRows = 0;
        }
        add(line);
        ++tableRows;
        continue;
      }
      tableHead.clear();
    }
    if (const QString opened = fenceOf(line); !opened.isEmpty()) {
      if (size >= maxChars) flush();
      fence = opened;
      fenceLine = line;
      add(line);
      continue;
    }
    if (line.contains(QLatin1Char('|')) && i + 1 < lines.size() && isDelimiterRow(lines[i + 1])) {
      if (size >= maxChars) flush();
      tableHead = {line, lines[i + 1]};
      add(line);
      add(lines[i + 1]);
      ++i;
      tableRows = 0;
      continue;
    }
    if (line.trimmed().isEmpty()) {
      // A full piece ends at a blank line, which is dropped, so paragraphs stay whole where they
      // can.
      if (size >= maxChars) {
        flush();
      } else {
        add(line);
      }
      continue;
    }
    if (line.size() > maxChars) {
      flush();
      for (const QString& part : cutLine(line, maxChars)) out << part;
      continue;
    }
    // A paragraph that never ends is cut at a line.
    if (size + line.size() > 4 * maxChars) flush();
    add(line);
  }
  flush();
  return out;
}

std::shared_ptr<AnswerLayout> AnswerLayout::start(QObject* context, std::function<QString()> text,
                                                  const ui::VadavuvMarkdownStyleSheet& style, int width, Done done) {
  return startAll(
      context, [text = std::move(text)] { return QStringList{text()}; }, style, width,
      [done = std::move(done)](std::vector<std::unique_ptr<QTextDocument>> documents) {
        if (done && documents.size() == 1) done(std::move(documents[0]));
      });
}

std::shared_ptr<AnswerLayout> AnswerLayout::startAll(QObject* context, std::function<QStringList()> texts,
                                                     const ui::VadavuvMarkdownStyleSheet& style, int width, DoneAll done) {
  std::shared_ptr<AnswerLayout> handle(new AnswerLayout);
  std::shared_ptr<State> state = handle->state_;
  QThread* home = QCoreApplication::instance()->thread();
  QPointer<QObject> alive(context);
  // Taken here and not in the worker, so a job still waiting in the pool when stopAllAndWait is
  // called sees the change.
  const quint64 generation = stopGeneration.load();
  ++runningLayouts;
  layoutPool()->start([state, home, alive, generation, texts = std::move(texts), style, width, done = std::move(done)]() mutable {
    const auto stopped = [&] { return state->stopped.load() || stopGeneration.load() != generation; };
    std::vector<std::unique_ptr<QTextDocument>> documents;
    if (!stopped()) {
      std::vector<QStringList> pieces;
      int count = 0;
      for (const QString& text : texts()) {
        pieces.push_back(answerLayoutPieces(text));
        count += int(pieces.back().size());
      }
      state->count = count;
      QFont font = style.body;
      // Added to the font's own strategy flags, not in place of them; Qt may then skip shaping
      // where the text does not need it, which makes long texts cheaper to lay out.
      font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
      for (const QStringList& textPieces : pieces) {
        if (stopped()) break;
        auto document = std::make_unique<QTextDocument>();
        document->setDocumentMargin(0);
        document->setDefaultFont(font);
        document->setTextWidth(std::max(1, width));
        QTextCursor cursor(document.get());
        for (qsizetype i = 0; i < textPieces.size() && !stopped(); ++i) {
          cursor.movePosition(QTextCursor::End);
          if (i > 0) cursor.insertBlock();
          cursor.insertMarkdown(textPieces[i], QTextDocument::MarkdownDialectGitHub);
          // Laid out here, piece by piece, not in the window's paint.
          document->size();
          ++state->done;
        }
        documents.push_back(std::move(document));
      }
    }
    if (stopped()) {
      documents.clear();
      --runningLayouts;
      return;
    }
    // Qt lets an object be moved only from the thread it lives on, so the worker does this before
    // it posts the documents.
    for (auto& document : documents) document->moveToThread(home);
    // Held by the posted call: dropped with it when the context goes before it runs.
    auto laidOut = std::make_shared<std::vector<std::unique_ptr<QTextDocument>>>(std::move(documents));
    --runningLayouts;
    handBack(state, alive, laidOut, std::move(done));
  });
  return handle;
}

std::shared_ptr<AnswerLayout> AnswerLayout::startPlain(QObject* context, QString text, const QFont& font, int width, Done done) {
  std::shared_ptr<AnswerLayout> handle(new AnswerLayout);
  std::shared_ptr<State> state = handle->state_;
  QThread* home = QCoreApplication::instance()->thread();
  QPointer<QObject> alive(context);
  const quint64 generation = stopGeneration.load();
  ++runningLayouts;
  layoutPool()->start([state, home, alive, generation, text = std::move(text), font, width, done = std::move(done)]() mutable {
    const auto stopped = [&] { return state->stopped.load() || stopGeneration.load() != generation; };
    constexpr qsizetype kPiece = 8 * 1024;
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    QFont plain = font;
    plain.setStyleStrategy(QFont::StyleStrategy(plain.styleStrategy() | QFont::PreferNoShaping));
    document->setDefaultFont(plain);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setTextWidth(std::max(1, width));
    // Rounded up: 20000 characters make (20000 + 8191) / 8192 = 3 pieces. An empty text makes 0
    // and still hands over an empty document.
    state->count = int((text.size() + kPiece - 1) / kPiece);
    QTextCursor cursor(document.get());
    for (qsizetype from = 0; from < text.size() && !stopped(); from += kPiece) {
      cursor.movePosition(QTextCursor::End);
      // No block is inserted between pieces, so a line cut at a piece's bound runs on unbroken.
      cursor.insertText(text.mid(from, kPiece));
      // Laid out here, piece by piece, not in the window's paint.
      document->size();
      ++state->done;
    }
    if (stopped()) {
      document.reset();
      --runningLayouts;
      return;
    }
    document->moveToThread(home);
    auto laidOut = std::make_shared<std::unique_ptr<QTextDocument>>(std::move(document));
    --runningLayouts;
    handBack(state, alive, laidOut, std::move(done));
  });
  return handle;
}

AnswerLayout::~AnswerLayout() { stop(); }

void AnswerLayout::stop() { state_->stopped = true; }

bool AnswerLayout::stopAllAndWait(std::chrono::milliseconds bound) {
  ++stopGeneration;
  // Waiting jobs still get their turn, find the generation changed and return without laying
  // anything out. waitForDone takes an int, so a longer bound is clamped rather than wrapped.
  return layoutPool()->waitForDone(int(std::min<qint64>(bound.count(), std::numeric_limits<int>::max())));
}

int AnswerLayout::running() { return runningLayouts.load(); }

}  // namespace vadavuv::assistant
