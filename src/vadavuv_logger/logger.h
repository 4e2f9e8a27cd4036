#pragma once

#include <QString>

#include <exception>

namespace vadavuv {

enum class LogLevel { trace = 1000, debug = 2000, info = 3000, warning = 4000, error = 5000, fatal = 6000 };

// A caught exception's text, as the logger's error detail.
inline QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The process's one logger. `error` is the caught error's text, `stackTrace` its trace.
// Safe to call from any thread.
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

}  // namespace vadavuv
