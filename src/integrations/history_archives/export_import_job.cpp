#include "integrations/history_archives/export_import_job.h"

#include <QMetaObject>
#include <QPointer>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <mutex>
#include <optional>

namespace vadavuv::integrations::history {

namespace {
std::atomic<bool> anImportRuns{false};

// The import's thread, and the parse workers it starts (they inherit it), yield the processor
// to the window: a full machine otherwise stretches a repaint past a frame or three.
void lowerThisThreadsPriority() {
#if defined(__linux__)
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int now = ::getpriority(PRIO_PROCESS, tid);
  if (errno == 0) ::setpriority(PRIO_PROCESS, tid, std::min(now + kExportImportNiceIncrement, 19));
#endif
}
}  // namespace

ExportImportJob::ExportImportJob(QObject* parent) : QObject(parent) {}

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
  QPointer<ExportImportJob> self(this);
  thread_ = std::thread([this, self, run = std::move(run)] {
    lowerThisThreadsPriority();
    auto post = [self](std::function<void(ExportImportJob&)> f) {
      QMetaObject::invokeMethod(
          self.data(), [self, f = std::move(f)] {
            if (self) f(*self);
          },
          Qt::QueuedConnection);
    };
    // Reports that come faster than the window takes them in are folded into the newest of
    // their kind: a busy moment is followed by one redraw, not a burst, and each kind's last
    // count still shows.
    struct Waiting {
      std::mutex mutex;
      std::deque<ExportImportProgress> reports;  // one queued call each
    };
    auto waiting = std::make_shared<Waiting>();
    try {
      ExportImportReport report = run(cancel_, [post, waiting](const ExportImportProgress& p) {
        {
          std::lock_guard lock(waiting->mutex);
          if (!waiting->reports.empty() && waiting->reports.back().kind == p.kind) {
            waiting->reports.back() = p;
            return;
          }
          waiting->reports.push_back(p);
        }
        post([waiting](ExportImportJob& job) {
          std::optional<ExportImportProgress> next;
          {
            std::lock_guard lock(waiting->mutex);
            if (waiting->reports.empty()) return;
            next = std::move(waiting->reports.front());
            waiting->reports.pop_front();
          }
          Q_EMIT job.progressed(*next);
        });
      });
      anImportRuns = false;
      post([report = std::move(report)](ExportImportJob& job) {
        job.running_ = false;
        Q_EMIT job.finished(report);
      });
    } catch (...) {
      const QString message = exceptionText(std::current_exception());
      LogManager::logger().error(QStringLiteral("Account export import failed"), message);
      anImportRuns = false;
      post([message](ExportImportJob& job) {
        job.running_ = false;
        Q_EMIT job.failed(message);
      });
    }
  });
  return true;
}

}  // namespace vadavuv::integrations::history
