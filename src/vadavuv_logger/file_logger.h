#pragma once

#include <QString>

#include <functional>
#include <mutex>

#include "vadavuv_logger/logger.h"

namespace vadavuv {

class LogStream;

// Appends one line per entry of level info and above to one file; echoes warnings and errors
// to the console. Appends are serialised, so entries from several threads never interleave.
class FileLogger : public Logger {
 public:
  FileLogger(QString filePath, LogStream* stream, std::function<void(const QString&)> console);

  void log(LogLevel level, const QString& message, const QString& error = {},
           const QString& stackTrace = {}) override;

  const QString& filePath() const { return filePath_; }

  // Makes the log folder when it is missing; false with the reason when it may not be made (its
  // storage folder is gone); it decides which storage folders may be made. Without one the log
  // never makes the folder above the application folder: a chosen folder that is gone stays gone.
  using FolderMaker = std::function<bool(const QString& folder, QString* why)>;
  static void setFolderMaker(FolderMaker maker);
  // The storage folder above a log folder's application folder, and the words for it gone.
  static QString storageFolderOf(const QString& logFolder);
  static QString storageFolderGoneFailure(const QString& storage);

 private:
  bool append(const QString& line, QString& failure);
  static bool makeLogFolder(const QString& folder, QString& failure);

  QString filePath_;
  LogStream* stream_;
  std::function<void(const QString&)> console_;
  std::mutex mutex_;
};

// Console only; writes in a debugging build and nothing in a release build.
class ConsoleLogger : public Logger {
 public:
  explicit ConsoleLogger(std::function<void(const QString&)> console) : console_(std::move(console)) {}
  void log(LogLevel level, const QString& message, const QString& error = {},
           const QString& stackTrace = {}) override;

 private:
  std::function<void(const QString&)> console_;
};

}  // namespace vadavuv
