#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace vadavuv::assistant {

// Markdown cut into pieces that each lay out in little time: paragraphs gathered up to `maxChars`,
// a table of more than `maxTableRows` rows cut into tables that repeat its header, a fenced block
// closed and opened again, a line longer than `maxChars` cut at a space. A table's layout grows
// with the square of its rows, so a 100,000-row table laid out whole runs for many minutes.
QStringList answerLayoutPieces(const QString& markdown, qsizetype maxChars = 8 * 1024, int maxTableRows = 100);

// One long text laid out on the chat's own worker, piece by piece. It stops before its next piece
// once stopped, once its handle goes, or once the quit asks every layout to stop; a stopped
// layout hands nothing over.
class AnswerLayout {
 public:
  using Done = std::function<void(std::unique_ptr<QTextDocument>)>;
  // `text` runs on the worker first (the rest of a long answer is cut out there); `done` runs on
  // `context`'s thread, never after `context` or the handle went.
  static std::shared_ptr<AnswerLayout> start(QObject* context, std::function<QString()> text,
                                             const ui::VadavuvMarkdownStyleSheet& style, int width, Done done);
  // Several texts, one document each, in their order.
  using DoneAll = std::function<void(std::vector<std::unique_ptr<QTextDocument>>)>;
  static std::shared_ptr<AnswerLayout> startAll(QObject* context, std::function<QStringList()> texts,
                                                const ui::VadavuvMarkdownStyleSheet& style, int width, DoneAll done);
  ~AnswerLayout();
  AnswerLayout(const AnswerLayout&) = delete;
  AnswerLayout& operator=(const AnswerLayout&) = delete;

  // A plain text (a tool's result) in `font`, wrapped anywhere at `width`.
  static std::shared_ptr<AnswerLayout> startPlain(QObject* context, QString text, const QFont& font, int width, Done done);

  void stop();
  // Pieces laid out so far, and how many there are (0 until the text is cut).
  int piecesDone() const { return state_->done.load(); }
  int pieceCount() const { return state_->count.load(); }

  // The quit: every running layout stops at its next piece; then waits up to `bound` for the
  // worker to be idle. False when it was not.
  static bool stopAllAndWait(std::chrono::milliseconds bound);
  // Layouts running or waiting now, in the whole process.
  static int running();

  struct State {
    std::atomic<bool> stopped{false};
    std::atomic<int> done{0};
    std::atomic<int> count{0};
  };

 private:
  AnswerLayout() = default;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vadavuv::assistant
