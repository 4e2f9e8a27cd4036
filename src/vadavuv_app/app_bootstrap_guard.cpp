/*
 * Catches exceptions at two borders, a plain function call and Qt's event delivery, and passes
 * both to handleUncaughtError(), which writes the log entry first and then the crash report.
 */
#include "vadavuv_app/app_bootstrap_guard.h"

#include "platform/crash_reporter.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {

QString uncaughtZoneErrorMessage(const QString& type, const QString& message) {
  return QStringLiteral("Uncaught zone error: type=") + type + QStringLiteral(", message=") + message;
}

void handleUncaughtError(const std::exception_ptr& error) {
  const platform::ExceptionDescription d = platform::describeException(error);
  try {
    getLogger().error(uncaughtZoneErrorMessage(d.type, d.message), d.message);
    // current() gives null when no reporter is running; the log entry is then the only trace.
    if (platform::CrashReporter* reporter = platform::CrashReporter::current()) reporter->writeReport(d.type, d.message);
  } catch (...) {
    // Reporting must never raise from the handler itself.
  }
}

bool runGuarded(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    handleUncaughtError(std::current_exception());
    return false;
  }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Qt's event loop does not support exceptions passing through it, so they stop here; false reports
// the event as not handled.
bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    handleUncaughtError(std::current_exception());
    return false;
  }
}

}  // namespace vadavuv::app
