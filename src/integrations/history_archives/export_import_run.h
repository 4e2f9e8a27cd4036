#pragma once

#include <QDate>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "integrations/history_archives/export_archive.h"
#include "integrations/history_archives/parse_pool.h"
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
  // A parse pool of this run's workers that stops at its cancel.
  ParsePoolOptions parsePool() const { return {.workers = workers, .cancel = cancel}; }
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

// The error's text for a refusal; a lack of memory in words (outOfMemoryReason()).
QString exceptionText(std::exception_ptr error);
QString outOfMemoryReason();

}  // namespace vadavuv::integrations::history
