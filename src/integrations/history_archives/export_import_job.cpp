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
    try {
      ExportImportReport report = run(cancel_, [post](const ExportImportProgress& p) {
        post([p](ExportImportJob& job) { Q_EMIT job.progressed(p); });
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
