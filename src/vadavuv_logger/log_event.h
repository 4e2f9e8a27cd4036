#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include "vadavuv_logger/logger.h"

namespace vadavuv {

// One entry as the logger saw it. `time` is microseconds since the epoch.
struct LogEvent {
  LogLevel level = LogLevel::info;
  QString message;
  QString error;
  QString stackTrace;
  qint64 timeMicroseconds = 0;
};

// Lower-case level name: "debug", "info", "warning", "error", "fatal", "trace".
QString levelName(LogLevel level);
// The level's emoji in log lines; empty for trace.
QString levelEmoji(LogLevel level);

// Local time "YYYY-MM-DD HH:MM:SS.mmm", plus three digits of microseconds when they are not 0.
QString logTimeText(qint64 microsecondsSinceEpoch);
qint64 currentTimeMicroseconds();

// "[I] message", then "Error: ..." when an error is given, then for warning and above with a
// stack trace "StackTrace:" and the trace.
QStringList printerLines(const LogEvent& event);

// The printer lines made into the file's single line: joined with spaces, terminal escape
// sequences and every character outside printable ASCII removed, trimmed.
QString fileText(const QStringList& lines);

// Publishes what the file logger wrote.
class LogStream : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 Q_SIGNALS:
  // `event.message` is the whole file line.
  void logged(const vadavuv::LogEvent& event);
};

}  // namespace vadavuv

Q_DECLARE_METATYPE(vadavuv::LogEvent)
