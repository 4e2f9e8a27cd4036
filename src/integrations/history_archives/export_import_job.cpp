#include "integrations/history_archives/export_import_job.h"

#include <QMetaObject>
#include <QPointer>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::history {

namespace {
std::atomic<bool> anImportRuns{false};
}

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
