#pragma once

#include "features/assistant/api/sse_events.h"

#include <QByteArray>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QObject;

namespace vadavuv::assistant {

// Runs a job on a worker thread.
using WorkerRun = std::function<void(std::function<void()>)>;
// The application's work pool (utils/work_pool.h).
WorkerRun workPoolRun();

// The events of a streamed body, in the order of its lines, on the thread that feeds it. The
// bytes are taken a piece per turn of the event loop, so a burst of events never holds the
// window; a line longer than `longLine` is read on a worker (a plan of 20,000 steps is 1.6 MB,
// some 70 ms to read), and the lines after it wait for it. Reading stops at done and at bytes
// that cannot be read: nothing after them is read or said.
class SseEventPump : public std::enable_shared_from_this<SseEventPump> {
 public:
  struct Options {
    // The turns run on its thread, and none once it is gone.
    QObject* context = nullptr;
    // None: workPoolRun().
    WorkerRun runOnWorker;
    qsizetype longLine = 64 * 1024;
    qsizetype maxLine = 8 * 1024 * 1024;
    qsizetype piece = 4096;
  };
  using OnEvent = std::function<void(const SSEEvent&)>;

  // `onStop` runs once, after the event at which reading stopped.
  static std::shared_ptr<SseEventPump> create(Options options, OnEvent onEvent, std::function<void()> onStop);

  void feed(const QByteArray& bytes);
  // Runs `then` once every event of the bytes fed so far has gone out (at once when none waits).
  void whenDrained(std::function<void()> then);
  bool stopped() const { return stopped_; }
  // For the end of the body (its last line without a line break).
  SseLineReader& reader() { return reader_; }

 private:
  struct Line;
  SseEventPump(Options options, OnEvent onEvent, std::function<void()> onStop);
  void schedule();
  void turn();
  // Delivers the lines that are ready, in order, up to one still being read; false when reading
  // stopped.
  bool deliver();
  void stop();
  bool drained() const { return pieces_.empty() && lines_.empty(); }

  Options options_;
  QPointer<QObject> context_;
  OnEvent onEvent_;
  std::function<void()> onStop_;
  std::function<void()> whenDrained_;
  SseLineReader reader_;
  std::deque<QByteArray> pieces_;
  std::deque<std::shared_ptr<Line>> lines_;
  bool scheduled_ = false;
  bool inTurn_ = false;
  bool stopped_ = false;
};

}  // namespace vadavuv::assistant
