/*
 * Turns an uncaught exception into a text file in the report folder. There are two ways in: run
 * catches what its body throws, and the terminate handler, once installed, finds the active
 * reporter through g_current. Both describe the exception by rethrowing it and end in the same
 * writeReport, which gives an empty path on failure.
 */
#include "platform/crash_reporter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "utils/stored_file_writer.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace vadavuv::platform {
namespace {

// Set only while a run is active; outside one the terminate handler has no reporter and writes
// nothing.
std::atomic<CrashReporter*> g_current{nullptr};
// Keeps file names apart when one process writes two reports within the same millisecond.
std::atomic<int> g_reportCounter{0};
std::terminate_handler g_previousTerminate = nullptr;

QString demangle(const char* name) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  QString result = QString::fromLatin1(status == 0 && demangled ? demangled : name);
  // The demangler allocates its result with malloc, so it is released with free, after the text
  // has been copied. Freeing null after a failure is harmless.
  std::free(demangled);
  return result;
}

// The frames of the calling thread, one per line.
QString currentStackTrace() {
  void* frames[64];
  // Stacks deeper than 64 frames are cut off at the outer end.
  const int count = backtrace(frames, 64);
  char** symbols = backtrace_symbols(frames, count);
  if (!symbols) return {};
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << QStringLiteral("#%1 %2").arg(i).arg(QString::fromLocal8Bit(symbols[i]));
  // The array and its strings are one allocation, so this single free releases all of them and
  // must come after the loop has copied them.
  std::free(symbols);
  return lines.join(QLatin1Char('\n'));
}

void onTerminate() {
  if (CrashReporter* reporter = g_current.load()) {
    // std::terminate can also run with no exception in flight, for instance when a joinable
    // std::thread is destroyed; no report is written then.
    if (std::exception_ptr error = std::current_exception()) {
      const QString path = reporter->writeReport(error, currentStackTrace());
      std::fprintf(stderr, "Uncaught exception; crash report: %s\n", qPrintable(path));
    }
  }
  // A terminate handler must not return, so abort follows in case there is no earlier handler or
  // it comes back.
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

}  // namespace

ExceptionDescription describeException(const std::exception_ptr& error) {
  if (!error) return {QStringLiteral("unknown"), QString()};
  try {
    // An exception_ptr cannot be inspected directly; rethrowing it lets the catch clauses sort it
    // by type.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // typeid on the reference gives the dynamic type, so a std::runtime_error is named as such and
    // not as std::exception.
    return {demangle(typeid(e).name()), QString::fromUtf8(e.what())};
  } catch (...) {
    // Covers types not derived from std::exception: throwing the number 42 gives the type "int"
    // and no message.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return {type ? demangle(type->name()) : QStringLiteral("unknown"), QString()};
  }
}

CrashReporter::CrashReporter(CrashReporterOptions options) : options_(std::move(options)) {}

CrashReporter* CrashReporter::current() { return g_current.load(); }

QString CrashReporter::reportDirectory() const {
  const QString base = options_.applicationDirectory ? options_.applicationDirectory() : QString();
  // Without an application directory there is nowhere safe to write; never fall back to "/".
  if (base.isEmpty()) return {};
  return base + QStringLiteral("/crash_reports");
}

int CrashReporter::run(const std::function<int()>& body) {
  // The former reporter is remembered and put back at the end, so a nested run does not leave the
  // outer one unregistered.
  CrashReporter* previous = g_current.exchange(this);
  int exitCode = 1;
  try {
    exitCode = body();
  } catch (...) {
    // No stack trace is passed, because the stack is already unwound here and would show this
    // function instead of the throwing one.
    const QString path = writeReport(std::current_exception());
    const ExceptionDescription d = describeException(std::current_exception());
    std::fprintf(stderr, "Uncaught exception %s: %s\nCrash report: %s\n", qPrintable(d.type), qPrintable(d.message),
                 path.isEmpty() ? "(not written)" : qPrintable(path));
    exitCode = 1;
  }
  g_current.store(previous);
  return exitCode;
}

QString CrashReporter::writeReport(const std::exception_ptr& error, const QString& stackTrace) const {
  const ExceptionDescription d = describeException(error);
  return writeReport(d.type, d.message, stackTrace);
}

QString CrashReporter::writeReport(const QString& errorType, const QString& message, const QString& stackTrace) const {
  const QString directory = reportDirectory();
  // mkpath creates missing parent folders and also succeeds when the folder is already there.
  if (directory.isEmpty() || !QDir().mkpath(directory)) return {};
  const QDateTime now = QDateTime::currentDateTime();
  const QString name = QStringLiteral("crash_report_") + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz")) +
                       QLatin1Char('_') + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_') +
                       QString::number(g_reportCounter.fetch_add(1)) + QStringLiteral(".txt");
  const QString path = directory + QLatin1Char('/') + name;

  QString text;
  text += QStringLiteral("time: ") + now.toString(Qt::ISODateWithMs) + QLatin1Char('\n');
  text += QStringLiteral("type: ") + errorType + QLatin1Char('\n');
  text += QStringLiteral("message: ") + message + QLatin1Char('\n');
  text += QStringLiteral("application: ") + QCoreApplication::applicationName() + QLatin1Char(' ') +
          QCoreApplication::applicationVersion() + QLatin1Char('\n');
  // Records only whether an endpoint is set, not its value.
  text += QStringLiteral("endpoint configured: ") +
          (options_.endpoint.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes (not sent)")) + QLatin1Char('\n');
  if (!stackTrace.isEmpty()) text += QStringLiteral("stack trace:\n") + stackTrace + QLatin1Char('\n');

  if (writeStoredFile(path, text.toUtf8()).isFailure()) return {};
  return path;
}

void CrashReporter::installTerminateHandler() {
  std::terminate_handler previous = std::set_terminate(onTerminate);
  // On a second installation the previous handler is onTerminate itself; storing it would make the
  // handler call itself without end.
  if (previous != onTerminate) g_previousTerminate = previous;
}

}  // namespace vadavuv::platform
