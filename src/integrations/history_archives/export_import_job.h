#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "integrations/history_archives/export_import_run.h"
#include "utils/thread_scheduling.h"

class QTimer;

namespace vadavuv::integrations::history {

// How much lower (in nice steps, where the platform has them) the import's threads run than
// the window's. None: the window is kept ahead by its shorter slices (below), and each step lost
// the import a fifth of its share beside other busy work (at the lowest, a second busy process
// took 98 % of the processor from it and the import waited without end; one step still left a
// Garmin export 2.0-2.4 times its idle time beside two busy threads on two processors, and with
// as many workers as processors still 2.02 times).
inline constexpr int kExportImportNiceIncrement = 0;
// The import's time slices where the kernel gives a thread its own: shorter than a busy
// process's usual few milliseconds, so that an import thread woken beside it runs soon rather
// than after the rest of its slice (an import hands work between its threads thousands of times:
// as batch work, which waits so each time, it took nearly three times as long beside two busy
// threads on two processors), and longer than the window's, so that a woken import thread does
// not take the window's processor from it before the window's own slice is up (at 0.25 ms the
// woken window waited behind them three times as often; 2 ms gained nothing; the kernel's usual
// 3 ms made a Polar export beside two busy threads 2.3 times its idle time, the window's longest
// gap no shorter). An older kernel runs the import as batch work (on Linux `SCHED_BATCH`), which
// never takes a processor from the window in the middle of a repaint.
inline constexpr std::uint64_t kExportImportTimeSliceNs = kHandOverTimeSliceNs;

// Runs one account-export import off the UI thread. Progress, the report and a failure reach the
// job's own thread as queued signals; progress that comes while a report of the same kind still
// waits to be taken in replaces it, and the waiting reports are taken in at most once per frame
// interval (a report after a quiet interval at once, the next ones by a timer), so that a run that
// reports faster than the window draws never keeps the window's loop from its timers. The reports
// still waiting at the end are taken in before the end. Only one import runs in the process at a
// time.
class ExportImportJob : public QObject {
  Q_OBJECT

 public:
  using Run = std::function<ExportImportReport(const std::atomic<bool>& cancel, const ExportImportProgressCallback& progress)>;

  explicit ExportImportJob(QObject* parent = nullptr);
  ~ExportImportJob() override;  // cancels and waits for the run

  static bool anyRunning();
  // False (and nothing started) while another import runs.
  bool start(Run run);
  // Lets the current save finish and starts nothing more.
  void cancel() { cancel_ = true; }
  bool isRunning() const { return running_; }
  // The shortest time between two takings of reports (16 ms, a frame at 60 Hz).
  void setFrameInterval(int ms) { frameMs_ = ms; }

 Q_SIGNALS:
  void progressed(const vadavuv::integrations::history::ExportImportProgress& progress);
  void finished(const vadavuv::integrations::history::ExportImportReport& report);
  void failed(const QString& message);

 private:
  struct Waiting;
  // A report waits (the run's thread asked once): taken now, or when the frame interval is up.
  void wake();
  // Emits the waiting reports, oldest first.
  void takeWaiting();

  std::atomic<bool> cancel_{false};
  bool running_ = false;
  std::thread thread_;
  std::shared_ptr<Waiting> waiting_;
  QTimer* frame_;
  QElapsedTimer lastTaken_;
  int frameMs_ = 16;
};

}  // namespace vadavuv::integrations::history
