#include "vadavuv_logger/file_logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "vadavuv_logger/bounded_log_text.h"
#include "vadavuv_logger/log_event.h"

namespace vadavuv {

FileLogger::FileLogger(QString filePath, LogStream* stream, std::function<void(const QString&)> console)
    : filePath_(std::move(filePath)), stream_(stream), console_(std::move(console)) {}

void FileLogger::log(LogLevel level, const QString& message, const QString& error, const QString& stackTrace) {
  if (level < LogLevel::debug) return;
  try {
    LogEvent event{level, boundedLogText(message), boundedLogText(error),
                   boundedLogText(stackTrace, kMaxLoggedStackTraceChars), currentTimeMicroseconds()};
    const QStringList lines = printerLines(event);
    const QString prefix = logTimeText(event.timeMicroseconds) + QLatin1Char(' ') + levelName(level).toUpper() +
                           QLatin1Char(' ') + levelEmoji(level) + QLatin1Char(' ');

    if (level >= LogLevel::warning) {
      QStringList consoleLines;
      for (const QString& line : lines) consoleLines << prefix + line;
      console_(consoleLines.join(QLatin1Char('\n')));
    }
    if (level < LogLevel::info) return;

    const QString line = prefix + fileText(lines);
    QString failure;
    if (!append(line, failure)) {
      console_(QStringLiteral("Failed to write log file: ") + failure);
      return;
    }
    if (stream_) {
      LogEvent published{level, line, {}, {}, event.timeMicroseconds};
      Q_EMIT stream_->logged(published);
    }
  } catch (const std::exception& e) {
    console_(QStringLiteral("Logger failed: ") + QString::fromUtf8(e.what()));
  }
}

namespace {

std::mutex& makerMutex() {
  static std::mutex mutex;
  return mutex;
}

FileLogger::FolderMaker& folderMaker() {
  static FileLogger::FolderMaker maker;
  return maker;
}

}  // namespace

void FileLogger::setFolderMaker(FolderMaker maker) {
  std::lock_guard lock(makerMutex());
  folderMaker() = std::move(maker);
}

bool FileLogger::makeLogFolder(const QString& folder, QString& failure) {
  // "<storage>/<application folder>/logs": the storage folder itself is the user's (the documents
  // folder or the one they chose) and is never made here.
  const QString storage = QFileInfo(QFileInfo(folder).absolutePath()).absolutePath();
  if (!QFileInfo(storage).isDir()) {
    failure = QStringLiteral("the folder ") + storage + QStringLiteral(" is gone; the log folder is not made in it");
    return false;
  }
  FolderMaker maker;
  {
    std::lock_guard lock(makerMutex());
    maker = folderMaker();
  }
  if (maker) return maker(folder, &failure);
  if (QDir().mkpath(folder)) return true;
  failure = QStringLiteral("could not create ") + folder;
  return false;
}

bool FileLogger::append(const QString& line, QString& failure) {
  std::lock_guard lock(mutex_);
  const QString folder = QFileInfo(filePath_).absolutePath();
  if (!QFileInfo(folder).isDir() && !makeLogFolder(folder, failure)) return false;
  QFile file(filePath_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
    failure = file.errorString();
    return false;
  }
  const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
  if (file.write(bytes) != bytes.size()) {
    failure = file.errorString();
    return false;
  }
  return true;
}

void ConsoleLogger::log(LogLevel level, const QString& message, const QString& error, const QString& stackTrace) {
#ifdef NDEBUG
  (void)level;
  (void)message;
  (void)error;
  (void)stackTrace;
#else
  if (level < LogLevel::debug) return;
  QStringList lines;
  lines << levelName(level).toUpper() + QStringLiteral(": ") + boundedLogText(message);
  if (!error.isEmpty()) lines << QStringLiteral("Error: ") + boundedLogText(error);
  // One frame is enough on the console.
  if (!stackTrace.isEmpty()) lines << stackTrace.section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty);
  console_(lines.join(QLatin1Char('\n')));
#endif
}

}  // namespace vadavuv
