/*
 * Joins each message with its error text and gives the line to an installed sink or, where NDEBUG
 * is not defined, to stderr between two rules with a time stamp. A single mutex covers both
 * replacing the sink and calling it, so a replacement waits for a running call to end.
 */
#include "vadavuv_ui_library/theme/theme_logger.h"

#include <QElapsedTimer>
#include <QTime>

#include <cstdio>
#include <mutex>

namespace vadavuv::ui {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

std::function<void(LogLevel, const QString&)>& sink() {
  static std::function<void(LogLevel, const QString&)> s;
  return s;
}

class ThemeConsoleLogger : public Logger {
 public:
  // The "+ms" figure counts from here, which is the first themeLogger() call and not process
  // start.
  ThemeConsoleLogger() { started_.start(); }

  void log(LogLevel level, const QString& message, const QString& error,
           const QString& stackTrace) override {
    QString line = message;
    if (!error.isEmpty()) line += QStringLiteral(": ") + error;
    {
      // The sink runs with this non-recursive mutex held, so it must not log through this logger
      // or replace the sink.
      std::lock_guard lock(sinkMutex());
      if (sink()) {
        sink()(level, line);
        return;
      }
    }
#ifdef NDEBUG
    (void)level;
    (void)stackTrace;
#else
    const QString stamp = QStringLiteral("%1 (+%2 ms)")
                              .arg(QTime::currentTime().toString("HH:mm:ss.zzz"))
                              .arg(started_.elapsed());
    const QString rule(80, QChar(0x2500));
    QString text = rule + '\n' + stamp + ' ' + line + '\n';
    // Traces are printed from level error up and cut to their first five non-empty lines: a trace
    // of 12 gives 5. The sink does not receive them.
    if (level >= LogLevel::error && !stackTrace.isEmpty()) {
      const QStringList frames = stackTrace.split('\n', Qt::SkipEmptyParts);
      for (qsizetype i = 0; i < std::min<qsizetype>(5, frames.size()); ++i) text += frames[i] + '\n';
    }
    text += rule + '\n';
    std::fputs(text.toLocal8Bit().constData(), stderr);
#endif
  }

 private:
  QElapsedTimer started_;
};

}  // namespace

Logger& themeLogger() {
  static ThemeConsoleLogger logger;
  return logger;
}

void setThemeLogSink(std::function<void(LogLevel, const QString&)> s) {
  std::lock_guard lock(sinkMutex());
  sink() = std::move(s);
}

}  // namespace vadavuv::ui
