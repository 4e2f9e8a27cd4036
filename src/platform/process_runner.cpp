/*
 * Runs programs through QProcess, and holds the process-wide runner and exit handler that other
 * code reaches through free functions. Both live in function-local statics behind one mutex, which
 * is held just long enough to copy or replace them. A run goes through start, input, wait and
 * collect, and each failure on the way returns early with finished still false and errorText
 * filled.
 */
#include "platform/process_runner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <mutex>

namespace vadavuv::platform {

ProcessResult QtProcessRunner::run(const QString& program, const QStringList& arguments,
                                   const QByteArray& standardInput, int timeoutMs) {
  ProcessResult result;
  QProcess process;
  // QProcess passes the vector to execve; no shell ever sees the arguments.
  process.setProgram(program);
  process.setArguments(arguments);
  process.start(QIODevice::ReadWrite);
  // The limit counts for each wait separately: with 30000 ms a run may spend up to 30 s starting
  // and another 30 s finishing.
  if (!process.waitForStarted(timeoutMs)) {
    result.errorText = QStringLiteral("Could not start ") + program + QStringLiteral(": ") + process.errorString();
    return result;
  }
  if (!standardInput.isEmpty()) process.write(standardInput);
  // A program that reads to the end of its input would otherwise wait until the timeout.
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    // A short, bounded wait for the killed program to end, so that the output it had produced can
    // still be collected below.
    process.waitForFinished(1000);
    result.errorText = program + QStringLiteral(" did not finish within ") + QString::number(timeoutMs) +
                       QStringLiteral(" ms");
    result.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    result.standardError = QString::fromUtf8(process.readAllStandardError());
    return result;
  }
  result.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
  result.standardError = QString::fromUtf8(process.readAllStandardError());
  // A crash leaves finished false and exitCode at -1, so succeeded() is false, but the output read
  // so far is kept.
  if (process.exitStatus() == QProcess::CrashExit) {
    result.errorText = program + QStringLiteral(" crashed");
    return result;
  }
  result.finished = true;
  result.exitCode = process.exitCode();
  return result;
}

bool QtProcessRunner::startDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

bool QtProcessRunner::isAvailable(const QString& program) const {
  // A name with a slash is a path and is checked directly; a bare name such as "xdg-open" is
  // looked up on the search path.
  if (program.contains(QLatin1Char('/'))) {
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
  }
  return !QStandardPaths::findExecutable(program).isEmpty();
}

namespace {

std::mutex& runnerMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<ProcessRunner>& currentRunner() {
  static std::shared_ptr<ProcessRunner> runner;
  return runner;
}
std::function<void(int)>& exitHandler() {
  static std::function<void(int)> handler;
  return handler;
}

}  // namespace

std::shared_ptr<ProcessRunner> processRunner() {
  std::lock_guard lock(runnerMutex());
  auto& runner = currentRunner();
  // Made under the lock, so threads racing on the first use share one runner. A null runner set
  // earlier also ends here.
  if (!runner) runner = std::make_shared<QtProcessRunner>();
  return runner;
}

void setProcessRunner(std::shared_ptr<ProcessRunner> runner) {
  std::lock_guard lock(runnerMutex());
  currentRunner() = std::move(runner);
}

bool openPath(ProcessRunner& runner, const QString& path) {
  if (path.isEmpty()) return false;
  // "--" is not understood by xdg-open; an absolute path keeps a leading "-" from reading as an option.
  const QString target = path.startsWith(QLatin1Char('-')) ? QFileInfo(path).absoluteFilePath() : path;
  return runner.startDetached(QStringLiteral("xdg-open"), {target});
}

void exitProcess(int exitCode) {
  std::function<void(int)> handler;
  {
    std::lock_guard lock(runnerMutex());
    // Copied out so that the handler runs unlocked and may call processRunner() or
    // setExitHandler(), which take the same mutex.
    handler = exitHandler();
  }
  if (handler) {
    handler(exitCode);
    return;
  }
  QCoreApplication::exit(exitCode);
  std::exit(exitCode);
}

void setExitHandler(std::function<void(int)> handler) {
  std::lock_guard lock(runnerMutex());
  exitHandler() = std::move(handler);
}

}  // namespace vadavuv::platform
