#pragma once

#include <QString>

namespace vadavuv {

enum class LogLevel { trace = 1000, debug = 2000, info = 3000, warning = 4000, error = 5000, fatal = 6000 };

// The process's one logger. `error` is the caught error's text, `stackTrace` its trace.
class Logger {
 public:
  virtual ~Logger() = default;
  virtual void log(LogLevel level, const QString& message, const QString& error = {},
                   const QString& stackTrace = {}) = 0;

  void debug(const QString& message, const QString& error = {}, const QString& stackTrace = {}) {
    log(LogLevel::debug, message, error, stackTrace);
  }
  void info(const QString& message, const QString& error = {}, const QString& stackTrace = {}) {
    log(LogLevel::info, message, error, stackTrace);
  }
  void warning(const QString& message, const QString& error = {}, const QString& stackTrace = {}) {
    log(LogLevel::warning, message, error, stackTrace);
  }
  void error(const QString& message, const QString& error = {}, const QString& stackTrace = {}) {
    log(LogLevel::error, message, error, stackTrace);
  }
};

class LogManager {
 public:
  // The file logger once initialised (main window), a console logger otherwise.
  static Logger& logger();
  // Main window: daily file in the app directory's logs folder. Secondary window: console.
  static void initialize(bool isSecondaryWindow);
  static bool isInitialized();
};

inline Logger& getLogger() { return LogManager::logger(); }

}  // namespace vadavuv
