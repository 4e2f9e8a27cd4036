/*
 * Chooses the process's logger and keeps the state behind it. initialize builds a file or console
 * logger and installs it; logger() then hands it out through atomics, without the mutex, and falls
 * back to a console logger before that or after a reset. The mutex guards the callbacks and the
 * log path. Callbacks are copied under it and called after its release, so they may call back into
 * LogManager.
 */
#include "vadavuv_logger/log_manager.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "vadavuv_logger/bounded_log_text.h"
#include "vadavuv_logger/file_logger.h"
#include "vadavuv_logger/log_event.h"

namespace vadavuv {
namespace {

struct State {
  std::mutex mutex;
  std::function<QString()> directoryProvider;
  std::function<void(const QString&)> consoleSink;
  QString logFilePath;
  // Loggers are kept for the process: another thread may still hold a reference to an old one.
  std::vector<std::unique_ptr<Logger>> retired;
};

State& state() {
  static State* s = new State;  // never destroyed: worker threads may log during exit
  return *s;
}

// Does not own the logger it points to; State::retired does.
std::atomic<Logger*> g_logger{nullptr};
std::atomic<bool> g_initialized{false};

void writeConsole(const QString& text) {
  std::function<void(const QString&)> sink;
  {
    std::lock_guard lock(state().mutex);
    sink = state().consoleSink;
  }
  if (sink) {
    sink(text);
    return;
  }
  const QByteArray bytes = text.toUtf8();
  std::fprintf(stderr, "%s\n", bytes.constData());
}

void install(std::unique_ptr<Logger> logger, const QString& path) {
  std::lock_guard lock(state().mutex);
  g_logger.store(logger.get());
  state().logFilePath = path;
  state().retired.push_back(std::move(logger));
}

}  // namespace

QString boundedLogText(const QString& text, qsizetype maxChars) {
  if (text.size() <= maxChars) return text;
  // The note comes on top of maxChars: 5000 characters with a limit of 4096 give 4096 and a note
  // of 904 more.
  return text.left(maxChars) + QStringLiteral(" … (%1 more characters left out)").arg(text.size() - maxChars);
}

Logger& LogManager::logger() {
  if (g_initialized.load()) {
    if (Logger* logger = g_logger.load()) return *logger;
  }
  // One per thread and destroyed with it, so this reference must not be kept by a thread that may
  // outlive the caller.
  static thread_local ConsoleLogger console(writeConsole);
  return console;
}

void LogManager::initialize(bool isSecondaryWindow) {
  if (isSecondaryWindow) {
    initialize(true, QString());
    return;
  }
  std::function<QString()> provider;
  {
    std::lock_guard lock(state().mutex);
    provider = state().directoryProvider;
  }
  initialize(false, provider ? provider() : QString());
}

void LogManager::initialize(bool isSecondaryWindow, const QString& applicationDirectory) {
  if (isSecondaryWindow || applicationDirectory.isEmpty()) {
    install(std::make_unique<ConsoleLogger>(writeConsole), QString());
    // Set after install, so this call never shows true before its logger pointer is stored.
    g_initialized.store(true);
    if (!isSecondaryWindow) writeConsole(QStringLiteral("No application directory; logging to the console only"));
    return;
  }
  // The date is fixed here: a run past midnight keeps the file of the day it started.
  const QString path = applicationDirectory + QStringLiteral("/logs/vadavuv_logs_") +
                       QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
  // No file is opened here: FileLogger opens it when it writes an entry, so an unusable folder
  // shows up only then.
  install(std::make_unique<FileLogger>(path, logStream(), writeConsole), path);
  g_initialized.store(true);
}

bool LogManager::isInitialized() { return g_initialized.load(); }

void LogManager::setApplicationDirectoryProvider(std::function<QString()> provider) {
  std::lock_guard lock(state().mutex);
  state().directoryProvider = std::move(provider);
}

QString LogManager::logFilePath() {
  std::lock_guard lock(state().mutex);
  return state().logFilePath;
}

LogStream* LogManager::logStream() {
  static LogStream* stream = [] {
    // Lets queued connections carry a LogEvent to receivers in other threads.
    qRegisterMetaType<LogEvent>();
    auto* created = new LogStream;
    // The first caller may be a worker thread, and the stream would stay tied to it after its end.
    // Without an application object the stream stays with its creator.
    if (QCoreApplication::instance()) created->moveToThread(QCoreApplication::instance()->thread());
    return created;
  }();
  return stream;
}

void LogManager::setConsoleSink(std::function<void(const QString&)> sink) {
  std::lock_guard lock(state().mutex);
  state().consoleSink = std::move(sink);
}

void LogManager::installForTesting(std::unique_ptr<Logger> logger) {
  install(std::move(logger), QString());
  g_initialized.store(true);
}

void LogManager::resetForTesting() {
  // The flag drops first, so new callers turn to the console logger. One that already read true
  // finds null and does the same, or gets the old logger, which is still alive. The console sink
  // and directory provider are kept.
  g_initialized.store(false);
  std::lock_guard lock(state().mutex);
  g_logger.store(nullptr);
  state().logFilePath.clear();
}

}  // namespace vadavuv
