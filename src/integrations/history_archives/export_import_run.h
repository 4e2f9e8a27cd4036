#pragma once

#include <QDate>
#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "integrations/history_archives/export_archive.h"
#include "utils/worker_thread.h"

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::integrations::history {

// What a run tells the screen: the fraction and status text, and files (then dates) done / total
// with the kind being worked on.
struct ExportImportProgress {
  double fraction = 0.0;
  QString statusText;
  int done = 0;
  int total = 0;
  QString kind;
};
using ExportImportProgressCallback = std::function<void(const ExportImportProgress&)>;

struct KindReport {
  int imported = 0;
  int alreadyStored = 0;
  std::vector<Refusal> refused;
};

// The outcome of one import: per kind what was imported, found stored already, or refused. Each
// record is counted once, in one of the three; the headline and the summary read the same counts.
struct ExportImportReport {
  std::vector<std::pair<QString, KindReport>> kinds;  // in order of first mention
  std::vector<Refusal> archiveRefusals;
  bool cancelled = false;
  int filesDone = 0;
  int filesTotal = 0;
  // The first and last day the export holds, found when the chosen dates left out all of it.
  std::optional<QDate> heldFirst, heldLast;

  KindReport& kind(const QString& name);
  const KindReport* find(const QString& name) const;
  // The records of a kind this run stored (0 for a kind not mentioned).
  int imported(const QString& name) const;
  // The records refused because the process ran out of memory.
  int refusedForMemory() const;
  // Nothing imported, found stored or refused, of any kind.
  bool foundNothing() const;
  // "This export holds 2024-03-01 – 2024-04-30; nothing is in the chosen range" once the
  // export's days are known; empty otherwise.
  QString rangeNotice() const;
  // "Cancelled after 3 of 10 files." or "Import finished.", the range notice, then one line per
  // kind by its display name.
  QString summaryText() const;
};

// The name a user reads for a kind of an export ("Sleep Data" for "sleepData"); the key itself
// for one this build does not know.
QString exportKindDisplayName(const QString& kind);

// How a parse pool hands its work out: small items (a day's file) go to a worker in pieces of up
// to `items`, parsed in one go and handed back together, so that a worker and the consumer wake
// each other once per piece and not once per file (on a full machine each wake waits for a
// processor). Any other item is a piece of its own.
struct ParsePieces {
  std::size_t items = 1;
  std::function<bool(std::size_t)> small;
  bool isSmall(std::size_t i) const { return items > 1 && small && small(i); }
};

// A day's files of an export, parsed in one go by a worker: about 450 hand-overs a second of one
// file each left the import waiting for a processor at each beside busy work.
inline constexpr std::size_t kDayFilesPerPiece = 16;

// The parse workers an import starts on a machine of `processors`: no more than there are
// processors, since the window's thread waits behind each runnable one in turn.
inline int parseWorkersFor(int processors) { return std::clamp(processors, 1, 4); }

struct ExportImportOptions {
  ExportImportLimits limits;
  const std::atomic<bool>* cancel = nullptr;
  int workers = 4;
  // A day's files parsed by a worker in one go (ParsePieces); 1 hands them over one by one.
  std::size_t dayFilesPerPiece = kDayFilesPerPiece;
  // Nights merged and saved together while the files are read: what the import holds of them.
  std::size_t nightsPerBatch = 64;
  // Training sessions saved together: a group is full at this many sessions or sample times
  // (zero: the saver's own sizes). The parsed samples of a group are held until it is saved.
  std::size_t sessionsPerGroup = 0;
  std::size_t samplesPerGroup = 0;
  // Activity days saved in one transaction: each commit wakes the window's pages once.
  std::size_t activityDaysPerGroup = 28;
  // The calendar days to import, both included, by the local day of each record; a record of
  // another day is skipped and not counted. Absent: every day.
  std::optional<QDate> firstDay;
  std::optional<QDate> lastDay;
  bool cancelled() const { return cancel && cancel->load(); }
  bool dayChosen(const QDate& day) const {
    return day.isValid() && (!firstDay || day >= *firstDay) && (!lastDay || day <= *lastDay);
  }
};

// An import writes without pause, so the analytical store never sees the idle moment in which it
// checkpoints: what its log holds stays in memory and one late checkpoint pays for all of it.
// The run checkpoints after every `every` saves that wrote samples instead, and hands the freed
// heap back to the system then. A null store checkpoints nothing.
class AnalyticalCheckpoints {
 public:
  explicit AnalyticalCheckpoints(duck::DuckDBService* store, int every = 100) : store_(store), every_(every) {}
  // After a save that wrote samples: a session counts one, a batch of nights or days one each.
  void saved(int weight = 1);

 private:
  duck::DuckDBService* store_;
  int every_;
  int since_ = 0;
};

// How often a parse pool's consumer or one of its workers blocked waiting for the other: each is
// a hand-over, which on a full machine also waits for a processor. Read by the benches.
inline std::atomic<std::uint64_t> parsePoolWaits{0};

// Parses items 0..count-1 on up to `workers` threads and hands each result to `consume` in index
// order on the calling thread; at most 2 × workers pieces (and no more items than 2 × workers full
// pieces) are parsed ahead of the consumer. A parse that throws hands the exception instead. Stops
// starting work once `cancel` is set; returns how many were consumed. Items for which `heavy` holds
// (a year of nights, say, whose parsed form takes tens of MB) are parsed at most `maxHeavyAhead` at
// a time between their start and their consumption. `moreAhead` pieces more may be parsed ahead: a
// consumer that saves a group of items at a time gets the next group parsed while it saves,
// instead of waiting for it after.
template <class R>
std::size_t parseInOrder(std::size_t count, int workers, const std::function<R(std::size_t)>& parse,
                         const std::function<void(std::size_t, R*, std::exception_ptr)>& consume,
                         const std::atomic<bool>* cancel = nullptr,
                         const std::function<bool(std::size_t)>& heavy = {}, std::size_t maxHeavyAhead = 1,
                         std::size_t moreAhead = 0, const ParsePieces& pieces = {}) {
  if (count == 0) return 0;
  const int threads = std::max(1, std::min<int>(workers, static_cast<int>(count)));
  const std::size_t window = static_cast<std::size_t>(threads) * 2 + moreAhead;
  // Small items count by the piece, but no more of them are held than that many pieces full.
  const std::size_t itemsWindow = window + static_cast<std::size_t>(threads) * 2 * (std::max<std::size_t>(1, pieces.items) - 1);
  struct Slot {
    std::optional<R> value;
    std::exception_ptr error;
    bool done = false;
  };
  std::vector<Slot> slots(count);
  std::mutex mutex;
  // The consumer and the workers wait apart: a piece parsed wakes the consumer only when it waits
  // for an item of it, a piece consumed wakes the workers only when one waits for room.
  std::condition_variable forConsumer, forWorkers;
  std::size_t next = 0, consumed = 0, heavyAhead = 0, waitingWorkers = 0;
  std::size_t consumerWaitsFor = count;  // none
  std::deque<std::size_t> pieceEnds;     // of the pieces started and not yet consumed, in order
  bool stop = false;
  auto stopped = [&] { return stop || (cancel && cancel->load()); };
  auto isHeavy = [&](std::size_t i) { return heavy && heavy(i); };
  // A heavy item waits for the ones ahead of it; the first unconsumed item always goes.
  auto mayStart = [&] {
    if (next >= count || pieceEnds.size() >= window || next >= consumed + itemsWindow) return false;
    return !isHeavy(next) || heavyAhead < std::max<std::size_t>(1, maxHeavyAhead) || next == consumed;
  };
  // The next piece: a run of small items that are not heavy, or one item.
  auto pieceEnd = [&] {
    std::size_t end = next + 1;
    if (isHeavy(next) || !pieces.isSmall(next)) return end;
    const std::size_t last = std::min(count, consumed + itemsWindow);
    while (end < last && end - next < pieces.items && pieces.isSmall(end) && !isHeavy(end)) ++end;
    return end;
  };
  auto worker = [&] {
    std::vector<std::pair<std::optional<R>, std::exception_ptr>> parsed;
    for (;;) {
      std::size_t first, end;
      bool another;
      {
        std::unique_lock lock(mutex);
        ++waitingWorkers;
        while (!(stopped() || next >= count || mayStart())) {
          parsePoolWaits.fetch_add(1, std::memory_order_relaxed);
          forWorkers.wait(lock);
        }
        --waitingWorkers;
        if (stopped() || next >= count) return;
        first = next;
        end = pieceEnd();
        next = end;
        pieceEnds.push_back(end);
        if (isHeavy(first)) ++heavyAhead;
        // The consumer wakes one worker per piece of room; more room passes the turn on.
        another = waitingWorkers > 0 && mayStart();
      }
      if (another) forWorkers.notify_one();
      parsed.clear();
      for (std::size_t index = first; index < end; ++index) {
        parsed.emplace_back();
        // A cancelled run consumes nothing more: the rest of the piece is handed back unparsed.
        if (cancel && cancel->load()) continue;
        try {
          parsed.back().first.emplace(parse(index));
        } catch (...) {
          parsed.back().second = std::current_exception();
        }
      }
      bool wake;
      {
        std::lock_guard lock(mutex);
        for (std::size_t index = first; index < end; ++index) {
          auto& [value, error] = parsed[index - first];
          slots[index].value = std::move(value);
          slots[index].error = error;
          slots[index].done = true;
        }
        wake = consumerWaitsFor >= first && consumerWaitsFor < end;
      }
      if (wake) forConsumer.notify_one();
    }
  };
  auto stopWorkers = [&] {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    forWorkers.notify_all();
  };
  std::vector<WorkerThread> pool;
  pool.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) pool.emplace_back(kWorkerStackBytes, worker);
  std::size_t handed = 0;
  std::vector<std::pair<std::optional<R>, std::exception_ptr>> taken;
  std::vector<std::size_t> takenEnds;
  // Room for the workers once a whole piece is consumed; they are woken only when one waits.
  auto consumedThrough = [&](std::size_t end) {
    bool wake;
    {
      std::lock_guard lock(mutex);
      const std::size_t heavyBefore = heavyAhead;
      for (std::size_t k = consumed; k < end; ++k) {
        if (isHeavy(k)) --heavyAhead;
      }
      consumed = end;
      const std::size_t before = pieceEnds.size();
      while (!pieceEnds.empty() && pieceEnds.front() <= consumed) pieceEnds.pop_front();
      wake = waitingWorkers > 0 && (pieceEnds.size() < before || heavyAhead < heavyBefore) && mayStart();
    }
    if (wake) forWorkers.notify_one();
  };
  try {
    for (std::size_t i = 0; i < count;) {
      // Every parsed item from i on is taken at once, with the ends of the pieces they make.
      taken.clear();
      takenEnds.clear();
      {
        std::unique_lock lock(mutex);
        consumerWaitsFor = i;
        while (!(slots[i].done || (cancel && cancel->load()))) {
          parsePoolWaits.fetch_add(1, std::memory_order_relaxed);
          forConsumer.wait(lock);
        }
        consumerWaitsFor = count;
        for (std::size_t k = i; k < count && slots[k].done; ++k) {
          taken.emplace_back(std::move(slots[k].value), slots[k].error);
          slots[k].value.reset();
        }
        for (std::size_t end : pieceEnds) {
          if (end > i + taken.size()) break;
          takenEnds.push_back(end);
        }
      }
      if (taken.empty()) break;
      bool cancelled = false;
      std::size_t piece = 0;
      for (auto& [value, error] : taken) {
        if (cancel && cancel->load()) {
          cancelled = true;
          break;
        }
        consume(i, value ? &*value : nullptr, error);
        ++handed;
        ++i;
        if (piece < takenEnds.size() && takenEnds[piece] == i) {
          ++piece;
          consumedThrough(i);
        }
      }
      if (cancelled) break;
    }
  } catch (...) {
    stopWorkers();
    for (auto& t : pool) t.join();
    throw;
  }
  stopWorkers();
  for (auto& t : pool) t.join();
  return handed;
}

// The error's text for a refusal; a lack of memory in words (outOfMemoryReason()).
QString exceptionText(std::exception_ptr error);
QString outOfMemoryReason();

}  // namespace vadavuv::integrations::history
