#include "integrations/history_archives/export_import_job.h"

#include <QMetaObject>
#include <QTimer>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "utils/thread_scheduling.h"
#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <mutex>
#include <optional>

namespace vadavuv::integrations::history {

namespace {
std::atomic<bool> anImportRuns{false};

// The import's thread, and the parse workers it starts (they inherit both), run at the window's
// nice with slices between the window's and a busy process's, or as batch work where the kernel
// has no slices of a thread's own: a full machine otherwise stretches a repaint past a frame or
// three.
void lowerThisThreadsPriority() {
#if defined(__linux__)
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int now = ::getpriority(PRIO_PROCESS, tid);
  if (errno != 0) return;
  const int lowered = std::min(now + kExportImportNiceIncrement, 19);
  if (preferTimeSlices(kExportImportTimeSliceNs, lowered, true)) return;
  const sched_param none{};
  ::sched_setscheduler(0, SCHED_BATCH, &none);
  ::setpriority(PRIO_PROCESS, tid, lowered);
#endif
}
}  // namespace

struct ExportImportJob::Waiting {
  std::mutex mutex;
  std::deque<ExportImportProgress> reports;
  bool wakePosted = false;  // the run's thread has asked the window to take them
};

ExportImportJob::ExportImportJob(QObject* parent) : QObject(parent), frame_(new QTimer(this)) {
  frame_->setSingleShot(true);
  connect(frame_, &QTimer::timeout, this, &ExportImportJob::takeWaiting);
}

void ExportImportJob::wake() {
  if (frame_->isActive()) return;
  const qint64 since = lastTaken_.isValid() ? lastTaken_.elapsed() : frameMs_;
  if (since >= frameMs_) {
    takeWaiting();
  } else {
    frame_->start(static_cast<int>(frameMs_ - since));
  }
}

void ExportImportJob::takeWaiting() {
  frame_->stop();
  if (!waiting_) return;
  std::deque<ExportImportProgress> reports;
  {
    std::lock_guard lock(waiting_->mutex);
    reports.swap(waiting_->reports);
    waiting_->wakePosted = false;
  }
  if (reports.empty()) return;
  lastTaken_.start();
  for (const ExportImportProgress& p : reports) Q_EMIT progressed(p);
}

ExportImportJob::~ExportImportJob() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

bool ExportImportJob::anyRunning() { return anImportRuns.load(); }

bool ExportImportJob::start(Run run) {
  bool expected = false;
  if (!anImportRuns.compare_exchange_strong(expected, true)) return false;
  if (thread_.joinable()) thread_.join();
  cancel_ = false;
  running_ = true;
  frame_->stop();
  waiting_ = std::make_shared<Waiting>();
  thread_ = std::thread([this, waiting = waiting_, run = std::move(run)] {
    lowerThisThreadsPriority();
    // The job outlives the thread: its destructor joins it.
    auto post = [this](std::function<void(ExportImportJob&)> f) {
      QMetaObject::invokeMethod(this, [this, f = std::move(f)] { f(*this); }, Qt::QueuedConnection);
    };
    // Reports that come faster than the window takes them in are folded into the newest of
    // their kind: a busy moment is followed by one redraw, not a burst, and each kind's last
    // count still shows.
    try {
      ExportImportReport report = run(cancel_, [post, waiting](const ExportImportProgress& p) {
        {
          std::lock_guard lock(waiting->mutex);
          if (!waiting->reports.empty() && waiting->reports.back().kind == p.kind) {
            waiting->reports.back() = p;
          } else {
            waiting->reports.push_back(p);
          }
          if (waiting->wakePosted) return;
          waiting->wakePosted = true;
        }
        post([](ExportImportJob& job) { job.wake(); });
      });
      anImportRuns = false;
      post([report = std::move(report)](ExportImportJob& job) {
        job.takeWaiting();
        job.running_ = false;
        Q_EMIT job.finished(report);
      });
    } catch (...) {
      const QString message = exceptionText(std::current_exception());
      LogManager::logger().error(QStringLiteral("Account export import failed"), message);
      anImportRuns = false;
      post([message](ExportImportJob& job) {
        job.takeWaiting();
        job.running_ = false;
        Q_EMIT job.failed(message);
      });
    }
  });
  return true;
}

}  // namespace vadavuv::integrations::history

#include "moc_export_import_job.cpp"
