#pragma once

#include <QDate>
#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "integrations/history_archives/export_archive.h"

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

struct ExportImportOptions {
  ExportImportLimits limits;
  const std::atomic<bool>* cancel = nullptr;
  int workers = 4;
  // Nights merged and saved together while the files are read: what the import holds of them.
  std::size_t nightsPerBatch = 64;
  // Training sessions saved together: a group is full at this many sessions or sample times
  // (zero: the saver's own sizes). The parsed samples of a group are held until it is saved.
  std::size_t sessionsPerGroup = 0;
  std::size_t samplesPerGroup = 0;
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

// Parses items 0..count-1 on up to `workers` threads, at most 2 × workers ahead, and hands each
// result to `consume` in index order on the calling thread. A parse that throws hands the
// exception instead. Stops starting work once `cancel` is set; returns how many were consumed.
// Items for which `heavy` holds (a year of nights, say, whose parsed form takes tens of MB) are
// parsed at most `maxHeavyAhead` at a time between their start and their consumption.
// `moreAhead` items more may be parsed ahead: a consumer that saves a group of items at a time
// gets the next group parsed while it saves, instead of waiting for it after.
template <class R>
std::size_t parseInOrder(std::size_t count, int workers, const std::function<R(std::size_t)>& parse,
                         const std::function<void(std::size_t, R*, std::exception_ptr)>& consume,
                         const std::atomic<bool>* cancel = nullptr,
                         const std::function<bool(std::size_t)>& heavy = {}, std::size_t maxHeavyAhead = 1,
                         std::size_t moreAhead = 0) {
  if (count == 0) return 0;
  const int threads = std::max(1, std::min<int>(workers, static_cast<int>(count)));
  const std::size_t window = static_cast<std::size_t>(threads) * 2 + moreAhead;
  struct Slot {
    std::optional<R> value;
    std::exception_ptr error;
    bool done = false;
  };
  std::vector<Slot> slots(count);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0, consumed = 0, heavyAhead = 0;
  bool stop = false;
  auto stopped = [&] { return stop || (cancel && cancel->load()); };
  auto isHeavy = [&](std::size_t i) { return heavy && heavy(i); };
  // A heavy item waits for the ones ahead of it; the first unconsumed item always goes.
  auto mayStart = [&] {
    if (next >= count || next >= consumed + window) return false;
    return !isHeavy(next) || heavyAhead < std::max<std::size_t>(1, maxHeavyAhead) || next == consumed;
  };
  auto worker = [&] {
    for (;;) {
      std::size_t index;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stopped() || next >= count || mayStart(); });
        if (stopped() || next >= count) return;
        index = next++;
        if (isHeavy(index)) ++heavyAhead;
      }
      std::optional<R> value;
      std::exception_ptr error;
      try {
        value.emplace(parse(index));
      } catch (...) {
        error = std::current_exception();
      }
      {
        std::lock_guard lock(mutex);
        slots[index].value = std::move(value);
        slots[index].error = error;
        slots[index].done = true;
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
  std::size_t handed = 0;
  try {
    for (std::size_t i = 0; i < count; ++i) {
      std::optional<R> value;
      std::exception_ptr error;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return slots[i].done || (cancel && cancel->load()); });
        if (!slots[i].done) break;
        value = std::move(slots[i].value);
        error = slots[i].error;
        slots[i].value.reset();
      }
      if (cancel && cancel->load()) break;
      consume(i, value ? &*value : nullptr, error);
      ++handed;
      {
        std::lock_guard lock(mutex);
        consumed = i + 1;
        if (isHeavy(i)) --heavyAhead;
      }
      changed.notify_all();
    }
  } catch (...) {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (auto& t : pool) t.join();
    throw;
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  changed.notify_all();
  for (auto& t : pool) t.join();
  return handed;
}

// The error's text for a refusal; a lack of memory in words (outOfMemoryReason()).
QString exceptionText(std::exception_ptr error);
QString outOfMemoryReason();

}  // namespace vadavuv::integrations::history
