/*
 * Turns log calls into bounded file lines and console text. FileLogger::log builds the lines once,
 * echoes severe entries to the console, writes info and above through append, and publishes on the
 * stream only what append has written. append makes the folder if needed, opens the file afresh
 * for each line and reports failure by returning false with a reason. Such failures go straight to
 * the console callback, since logging them here would fail again in the same way.
 */
#include "vadavuv_logger/file_logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vadavuv_logger/bounded_log_text.h"
#include "vadavuv_logger/log_event.h"

namespace vadavuv {

FileLogger::FileLogger(QString filePath, LogStream* stream, std::function<void(const QString&)> console)
    : filePath_(std::move(filePath)), stream_(stream), console_(std::move(console)) {}

void FileLogger::log(LogLevel level, const QString& message, const QString& error, const QString& stackTrace) {
  if (level < LogLevel::debug) return;
  try {
    // One timestamp is taken here and reused for the prefix and the published event, so the two
    // agree.
    LogEvent event{level, boundedLogText(message), boundedLogText(error),
                   boundedLogText(stackTrace, kMaxLoggedStackTraceChars), currentTimeMicroseconds()};
    const QStringList lines = printerLines(event);
    const QString prefix = logTimeText(event.timeMicroseconds) + QLatin1Char(' ') + levelName(level).toUpper() +
                           QLatin1Char(' ') + levelEmoji(level) + QLatin1Char(' ');

    // This comes before the file write, so a warning reaches the console even when the file can't
    // be written.
    if (level >= LogLevel::warning) {
      QStringList consoleLines;
      for (const QString& line : lines) consoleLines << prefix + line;
      console_(consoleLines.join(QLatin1Char('\n')));
    }
    // Debug entries end here: they pass the first check but reach neither the console nor the
    // file.
    if (level < LogLevel::info) return;

    // The prefix is added after fileText, which would strip its emoji as non-ASCII.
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

// Drops the last two parts of the path: "/data/app/logs" gives "/data".
QString FileLogger::storageFolderOf(const QString& logFolder) {
  return QFileInfo(QFileInfo(logFolder).absolutePath()).absolutePath();
}

QString FileLogger::storageFolderGoneFailure(const QString& storage) {
  return QStringLiteral("the folder ") + storage + QStringLiteral(" is gone; the log folder is not made in it");
}

bool FileLogger::makeLogFolder(const QString& folder, QString& failure) {
  FolderMaker maker;
  {
    // The maker is copied so that it runs without makerMutex held and may itself call
    // setFolderMaker.
    std::lock_guard lock(makerMutex());
    maker = folderMaker();
  }
  // An installed maker knows which storage folders may be made; without one, "<storage>/
  // <application folder>/logs" is made only while its storage folder is there.
  if (maker) return maker(folder, &failure);
  const QString storage = storageFolderOf(folder);
  if (!QFileInfo(storage).isDir()) {
    failure = storageFolderGoneFailure(storage);
    return false;
  }
  if (QDir().mkpath(folder)) return true;
  failure = QStringLiteral("could not create ") + folder;
  return false;
}

bool FileLogger::append(const QString& line, QString& failure) {
  // Held from the folder check to the flush. An installed folder maker runs under it, so a maker
  // must not log through this same logger: the mutex is not recursive.
  std::lock_guard lock(mutex_);
  const QString folder = QFileInfo(filePath_).absolutePath();
  if (!QFileInfo(folder).isDir() && !makeLogFolder(folder, failure)) return false;
  // Never waiting on a pipe put in the log's place (every log line would hold its thread), never
  // appending through a link to a file elsewhere.
  const int fd = ::open(QFile::encodeName(filePath_).constData(),
                        O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0666);
  if (fd < 0) {
    // Saved at once, since building the message may change errno.
    const int error = errno;
    // A pipe without a reader answers a write-only open without waiting "no such device".
    if (error == ELOOP) failure = QStringLiteral("the log file %1 is a link").arg(filePath_);
    else if (error == ENXIO) failure = QStringLiteral("the log file %1 is not a regular file").arg(filePath_);
    else failure = QString::fromLocal8Bit(std::strerror(error));
    return false;
  }
  struct stat status {};
  // Asked of the open descriptor and not of the path, so the answer is about the very file that
  // will be written.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    failure = QStringLiteral("the log file %1 is not a regular file").arg(filePath_);
    return false;
  }
  QFile file;
  // Once this open succeeds, the QFile owns the descriptor and closes it on each return below.
  if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    failure = file.errorString();
    return false;
  }
  const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
  // QFile buffers writes, so a full disk may show only at the flush.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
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
