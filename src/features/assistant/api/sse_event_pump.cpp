/*
 * Turns the raw bytes of a streamed body into events, in line order, without holding the event
 * loop for long. feed() cuts the bytes into pieces, turn() splits one piece per turn into lines,
 * and deliver() reads and sends lines from the front of the queue. A long front line goes to a
 * worker, whose answer comes back as a queued call that runs the next turn. Once stopped_ is set
 * it stays set, and both feed() and turn() return at once.
 */
#include "features/assistant/api/sse_event_pump.h"

#include <QCoreApplication>
#include <QThreadPool>

#include "utils/work_pool.h"

namespace vadavuv::assistant {

WorkerRun workPoolRun() {
  return [](std::function<void()> job) { workPool()->start(std::move(job)); };
}

// A line of the body; one long enough goes to a worker, which fills in its event.
struct SseEventPump::Line {
  // Only the front line is ever in state reading, since deliver() halts there; the lines behind it
  // stay raw.
  enum class State { raw, reading, read };
  QByteArray bytes;
  State state = State::raw;
  std::optional<SSEEvent> event;
  bool unreadable = false;
};

std::shared_ptr<SseEventPump> SseEventPump::create(Options options, OnEvent onEvent, std::function<void()> onStop) {
  std::shared_ptr<SseEventPump> pump(new SseEventPump(std::move(options), std::move(onEvent), std::move(onStop)));
  // Gone with its context: what waits is dropped, the end's handler with it (it may hold the
  // pump's owner).
  if (QObject* context = pump->context_.data()) {
    // A weak pointer, so the connection does not keep the pump alive as long as the context lives.
    // onStop_ is not called on this path.
    QObject::connect(context, &QObject::destroyed, [weak = std::weak_ptr<SseEventPump>(pump)] {
      if (const auto p = weak.lock()) {
        p->stopped_ = true;
        p->pieces_.clear();
        p->lines_.clear();
        p->whenDrained_ = nullptr;
      }
    });
  }
  return pump;
}

SseEventPump::SseEventPump(Options options, OnEvent onEvent, std::function<void()> onStop)
    : options_(std::move(options)),
      context_(options_.context),
      onEvent_(std::move(onEvent)),
      onStop_(std::move(onStop)),
      reader_(options_.maxLine) {
  if (!options_.runOnWorker) options_.runOnWorker = workPoolRun();
}

void SseEventPump::feed(const QByteArray& bytes) {
  if (stopped_ || bytes.isEmpty()) return;
  // With a piece of 4096, 10,000 bytes become pieces of 4096, 4096 and 1808.
  for (qsizetype at = 0; at < bytes.size(); at += options_.piece) pieces_.push_back(bytes.mid(at, options_.piece));
  // The first piece at once, as the bytes come; the rest a turn each.
  const bool waiting = !lines_.empty() && lines_.front()->state == Line::State::reading;
  if (!scheduled_ && !inTurn_ && !waiting) turn();
}

void SseEventPump::whenDrained(std::function<void()> then) {
  if (stopped_ || drained()) {
    if (then) then();
    return;
  }
  // There is room for one handler: a second call before the queue drains replaces the first.
  whenDrained_ = std::move(then);
}

void SseEventPump::schedule() {
  if (scheduled_ || !context_) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      context_.data(), [self = shared_from_this()] { self->turn(); }, Qt::QueuedConnection);
}

void SseEventPump::turn() {
  scheduled_ = false;
  if (stopped_ || !context_) return;
  // A handler that spins the event loop must not start a turn inside this one.
  if (inTurn_) {
    schedule();
    return;
  }
  // Holds the pump through the turn, since an event handler may drop its last owner.
  const auto self = shared_from_this();
  inTurn_ = true;
  bool going = deliver();
  // A new piece is split only when the lines before it are gone, which keeps the order and bounds
  // lines_ to the lines of one piece.
  if (going && lines_.empty() && !pieces_.empty()) {
    const QByteArray piece = std::move(pieces_.front());
    pieces_.pop_front();
    const bool failedBefore = reader_.failed();
    for (QByteArray& bytes : reader_.lines(piece)) {
      auto line = std::make_shared<Line>();
      line->bytes = std::move(bytes);
      lines_.push_back(std::move(line));
    }
    // The error is queued behind the lines completed before the limit was crossed, so those still
    // go out first.
    if (!failedBefore && reader_.failed()) {
      auto tooLong = std::make_shared<Line>();
      tooLong->state = Line::State::read;
      tooLong->event = SseLineReader::lineTooLong();
      tooLong->unreadable = true;
      lines_.push_back(std::move(tooLong));
    }
    going = deliver();
  }
  inTurn_ = false;
  if (!going) return;
  if (!drained()) {
    // A line on a worker calls the next turn when it is read.
    if (lines_.empty() || lines_.front()->state != Line::State::reading) schedule();
    return;
  }
  // The field is emptied before the call, so the handler may register a new one.
  if (auto then = std::exchange(whenDrained_, nullptr)) then();
}

bool SseEventPump::deliver() {
  while (!lines_.empty()) {
    const std::shared_ptr<Line> line = lines_.front();
    if (line->state == Line::State::reading) return true;
    if (line->state == Line::State::raw) {
      if (line->bytes.size() > options_.longLine) {
        line->state = Line::State::reading;
        QPointer<QObject> context = context_;
        options_.runOnWorker([self = shared_from_this(), line, context] {
          try {
            line->event = SseLineReader::readLine(line->bytes, &line->unreadable);
          } catch (const std::exception& e) {
            line->event = SSEEvent::failure(QStringLiteral("Failed to parse event: ") + QString::fromUtf8(e.what()),
                                            Json{{"type", "parse_error"}, {"parseError", e.what()}});
            line->unreadable = true;
          }
          // The pump's thread takes the answer; the context is looked at there only.
          QCoreApplication* app = QCoreApplication::instance();
          if (!app) return;
          QMetaObject::invokeMethod(
              app,
              [self, line, context] {
                // The state changes here and not on the worker, so deliver() cannot take the event
                // while it is still being written.
                line->state = Line::State::read;
                line->bytes = QByteArray();
                if (context) self->turn();
              },
              Qt::QueuedConnection);
        });
        return true;
      }
      line->event = SseLineReader::readLine(line->bytes, &line->unreadable);
    }
    // Off the queue before the handler runs, because the handler may cause lines_ to be cleared;
    // the local pointer keeps this line alive.
    lines_.pop_front();
    if (line->event && onEvent_) onEvent_(*line->event);
    if (stopped_) return false;
    if (line->unreadable || (line->event && line->event->type == SSEEventType::done)) {
      stop();
      return false;
    }
  }
  return true;
}

void SseEventPump::stop() {
  stopped_ = true;
  // The queues are emptied first, so both handlers find a stopped and drained pump.
  pieces_.clear();
  lines_.clear();
  if (onStop_) onStop_();
  if (auto then = std::exchange(whenDrained_, nullptr)) then();
}

}  // namespace vadavuv::assistant
