#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "utils/worker_thread.h"

namespace vadavuv::integrations::history {

// How a parse pool hands its work out: small items (a day's file) go to a worker in pieces of up
// to `items`, parsed in one go and handed back together, so that a worker and the consumer wake
// each other once per piece and not once per file (on a full machine each wake waits for a
// processor). Any other item is a piece of its own.
struct ParsePieces {
  std::size_t items = 1;
  std::function<bool(std::size_t)> small{};
  bool isSmall(std::size_t i) const { return items > 1 && small && small(i); }
};

struct ParsePoolOptions {
  int workers = 4;
  // Once set, no more work starts and nothing more is handed to the consumer.
  const std::atomic<bool>* cancel = nullptr;
  // Items whose parsed form is large (a year of nights, tens of MB): at most `maxHeavyAhead` of
  // them between their start and their consumption.
  std::function<bool(std::size_t)> heavy{};
  std::size_t maxHeavyAhead = 1;
  // Pieces more parsed ahead: a consumer that saves a group of items at a time gets the next
  // group parsed while it saves, instead of waiting for it after.
  std::size_t moreAhead = 0;
  ParsePieces pieces{};
};

// How often a parse pool's consumer or one of its workers blocked waiting for the other: each is
// a hand-over, which on a full machine also waits for a processor. Read by the benches.
inline std::atomic<std::uint64_t> parsePoolWaits{0};

// Which items of 0..count-1 may be started ahead of the consumer: at most 2 × threads pieces
// (plus `moreAhead`) and no more items than 2 × threads full pieces, and heavy items bounded by
// `maxHeavyAhead`; the first unconsumed item always may start. Not thread-safe: the pool holds
// its lock around every call.
class ParseAheadWindow {
 public:
  ParseAheadWindow(std::size_t count, int threads, const ParsePoolOptions& options);

  bool allStarted() const { return next_ >= count_; }
  bool mayStart() const;
  // The next piece [first, end) marks it started; only when mayStart().
  std::pair<std::size_t, std::size_t> start();
  // Every item before `end` consumed (`end` is the end of a started piece). True when that freed
  // room: a piece or a heavy item's turn.
  bool consumedThrough(std::size_t end);
  // The ends of the started, unconsumed pieces up to `through`, in order.
  void pieceEndsThrough(std::size_t through, std::vector<std::size_t>& ends) const;

 private:
  bool isHeavy(std::size_t i) const { return heavy_ && heavy_(i); }
  std::size_t pieceEnd() const;

  const std::size_t count_;
  const std::size_t piecesAhead_;
  const std::size_t itemsAhead_;
  const std::size_t maxHeavyAhead_;
  const std::function<bool(std::size_t)> heavy_;
  const ParsePieces pieces_;
  std::size_t next_ = 0;      // the first item not started
  std::size_t consumed_ = 0;  // the first item not consumed
  std::size_t heavyAhead_ = 0;
  std::deque<std::size_t> pieceEnds_;  // of the pieces started and not yet consumed, in order
};

// Parses items 0..count-1 on up to `workers` threads and hands each result to the consumer in
// index order on the calling thread. A parse that throws hands the exception instead; a run that
// is cancelled hands nothing more. The workers run on worker stacks.
template <class R>
class InOrderParsePool {
 public:
  using Parse = std::function<R(std::size_t)>;
  using Consume = std::function<void(std::size_t, R*, std::exception_ptr)>;

  InOrderParsePool(std::size_t count, const ParsePoolOptions& options)
      : count_(count),
        threads_(static_cast<int>(std::clamp<std::size_t>(count, 1, static_cast<std::size_t>(std::max(1, options.workers))))),
        cancel_(options.cancel),
        slots_(count),
        window_(count, threads_, options),
        consumerWaitsFor_(count) {}

  // How many results were consumed. A consumer that throws stops the workers and the exception
  // goes on.
  std::size_t run(const Parse& parse, const Consume& consume);

 private:
  struct Slot {
    std::optional<R> value;
    std::exception_ptr error;
    bool done = false;
  };
  using Parsed = std::vector<std::pair<std::optional<R>, std::exception_ptr>>;

  bool cancelled() const { return cancel_ && cancel_->load(); }
  void work(const Parse& parse);
  // Waits for room and takes the next piece; nullopt once stopped or all is started.
  std::optional<std::pair<std::size_t, std::size_t>> takePiece();
  void handBack(std::size_t first, std::size_t end, Parsed& parsed);
  // Waits for item `i`, then takes every parsed item from it on and the ends of their pieces.
  void takeParsed(std::size_t i, Parsed& taken, std::vector<std::size_t>& takenEnds);
  void consumedThrough(std::size_t end);
  void stopWorkers();

  const std::size_t count_;
  const int threads_;
  const std::atomic<bool>* cancel_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  // The consumer and the workers wait apart: a piece parsed wakes the consumer only when it waits
  // for an item of it, a piece consumed wakes the workers only when one waits for room.
  std::condition_variable forConsumer_, forWorkers_;
  ParseAheadWindow window_;
  std::size_t waitingWorkers_ = 0;
  std::size_t consumerWaitsFor_;  // count_: none
  bool stop_ = false;
};

template <class R>
std::optional<std::pair<std::size_t, std::size_t>> InOrderParsePool<R>::takePiece() {
  std::pair<std::size_t, std::size_t> piece;
  bool another;
  {
    std::unique_lock lock(mutex_);
    ++waitingWorkers_;
    while (!(stop_ || cancelled() || window_.allStarted() || window_.mayStart())) {
      parsePoolWaits.fetch_add(1, std::memory_order_relaxed);
      forWorkers_.wait(lock);
    }
    --waitingWorkers_;
    if (stop_ || cancelled() || window_.allStarted()) return std::nullopt;
    piece = window_.start();
    // The consumer wakes one worker per piece of room; more room passes the turn on.
    another = waitingWorkers_ > 0 && window_.mayStart();
  }
  if (another) forWorkers_.notify_one();
  return piece;
}

template <class R>
void InOrderParsePool<R>::handBack(std::size_t first, std::size_t end, Parsed& parsed) {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    for (std::size_t index = first; index < end; ++index) {
      auto& [value, error] = parsed[index - first];
      slots_[index].value = std::move(value);
      slots_[index].error = error;
      slots_[index].done = true;
    }
    wake = consumerWaitsFor_ >= first && consumerWaitsFor_ < end;
  }
  if (wake) forConsumer_.notify_one();
}

template <class R>
void InOrderParsePool<R>::work(const Parse& parse) {
  Parsed parsed;
  while (const auto piece = takePiece()) {
    const auto [first, end] = *piece;
    parsed.clear();
    for (std::size_t index = first; index < end; ++index) {
      parsed.emplace_back();
      // A cancelled run consumes nothing more: the rest of the piece is handed back unparsed.
      if (cancelled()) continue;
      try {
        parsed.back().first.emplace(parse(index));
      } catch (...) {
        parsed.back().second = std::current_exception();
      }
    }
    handBack(first, end, parsed);
  }
}

template <class R>
void InOrderParsePool<R>::takeParsed(std::size_t i, Parsed& taken, std::vector<std::size_t>& takenEnds) {
  taken.clear();
  takenEnds.clear();
  std::unique_lock lock(mutex_);
  consumerWaitsFor_ = i;
  while (!(slots_[i].done || cancelled())) {
    parsePoolWaits.fetch_add(1, std::memory_order_relaxed);
    forConsumer_.wait(lock);
  }
  consumerWaitsFor_ = count_;
  for (std::size_t k = i; k < count_ && slots_[k].done; ++k) {
    taken.emplace_back(std::move(slots_[k].value), slots_[k].error);
    slots_[k].value.reset();
  }
  window_.pieceEndsThrough(i + taken.size(), takenEnds);
}

// Room for the workers once a whole piece is consumed; they are woken only when one waits.
template <class R>
void InOrderParsePool<R>::consumedThrough(std::size_t end) {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    wake = window_.consumedThrough(end) && waitingWorkers_ > 0 && window_.mayStart();
  }
  if (wake) forWorkers_.notify_one();
}

template <class R>
void InOrderParsePool<R>::stopWorkers() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  forWorkers_.notify_all();
}

template <class R>
std::size_t InOrderParsePool<R>::run(const Parse& parse, const Consume& consume) {
  if (count_ == 0) return 0;
  std::vector<WorkerThread> pool;
  pool.reserve(static_cast<std::size_t>(threads_));
  for (int t = 0; t < threads_; ++t) pool.emplace_back(kWorkerStackBytes, [this, &parse] { work(parse); });
  const auto joinWorkers = [&] {
    stopWorkers();
    for (auto& t : pool) t.join();
  };
  std::size_t handed = 0;
  Parsed taken;
  std::vector<std::size_t> takenEnds;
  try {
    for (std::size_t i = 0; i < count_;) {
      takeParsed(i, taken, takenEnds);
      if (taken.empty()) break;
      std::size_t piece = 0;
      for (auto& [value, error] : taken) {
        if (cancelled()) break;
        consume(i, value ? &*value : nullptr, error);
        ++handed;
        ++i;
        if (piece < takenEnds.size() && takenEnds[piece] == i) {
          ++piece;
          consumedThrough(i);
        }
      }
      if (cancelled()) break;
    }
  } catch (...) {
    joinWorkers();
    throw;
  }
  joinWorkers();
  return handed;
}

// Parses items 0..count-1 (InOrderParsePool) and hands each result to `consume` in index order.
template <class R>
std::size_t parseInOrder(std::size_t count, const ParsePoolOptions& options,
                         const typename InOrderParsePool<R>::Parse& parse,
                         const typename InOrderParsePool<R>::Consume& consume) {
  return InOrderParsePool<R>(count, options).run(parse, consume);
}

}  // namespace vadavuv::integrations::history
