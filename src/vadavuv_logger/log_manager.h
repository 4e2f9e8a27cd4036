#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "vadavuv_logger/logger.h"

namespace vadavuv {

class LogStream;

class LogManager {
 public:
  // The file logger once initialised (main window), a console logger otherwise.
  static Logger& logger();
  // Main window: daily file in the app directory's logs folder, the directory taken from the
  // provider below. Secondary window: console.
  static void initialize(bool isSecondaryWindow);
  // As above with the application directory given. An empty directory gives the console logger
  // (with a warning), so nothing is ever written under "/".
  static void initialize(bool isSecondaryWindow, const QString& applicationDirectory);
  static bool isInitialized();

  // Where initialize(bool) finds the application directory; start-up sets it (the logger sits
  // below the platform layer, so it does not work the folder out itself). Without one, the
  // console logger.
  static void setApplicationDirectoryProvider(std::function<QString()> provider);

  // The path of the log file, empty without file logging.
  static QString logFilePath();

  // Emits every entry written to the file (created on first use; lives for the process).
  static LogStream* logStream();

  // Receives console text instead of standard error (tests); nullptr restores standard error.
  static void setConsoleSink(std::function<void(const QString&)> sink);

  // Makes `logger` the process's logger, as initialize does (tests that read every entry, in
  // any build type).
  static void installForTesting(std::unique_ptr<Logger> logger);

  // Back to the uninitialised state (tests).
  static void resetForTesting();
};

inline Logger& getLogger() { return LogManager::logger(); }

}  // namespace vadavuv
