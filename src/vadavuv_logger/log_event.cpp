/*
 * Supplies the pieces of a log entry's text: level names, emoji, local time and the lines
 * themselves. printerLines lays an entry out as a list, and fileText flattens such a list to plain
 * ASCII, so a caller that wants to keep other characters, such as the emoji, has to add them
 * afterwards.
 */
#include "vadavuv_logger/log_event.h"

#include <QRegularExpression>

#include <chrono>

namespace vadavuv {

QString levelName(LogLevel level) {
  switch (level) {
    case LogLevel::trace: return QStringLiteral("trace");
    case LogLevel::debug: return QStringLiteral("debug");
    case LogLevel::info: return QStringLiteral("info");
    case LogLevel::warning: return QStringLiteral("warning");
    case LogLevel::error: return QStringLiteral("error");
    case LogLevel::fatal: return QStringLiteral("fatal");
  }
  return {};
}

QString levelEmoji(LogLevel level) {
  switch (level) {
    case LogLevel::debug: return QString::fromUtf8("\U0001F41B");
    case LogLevel::info: return QString::fromUtf8("\u2139\uFE0F");
    case LogLevel::warning: return QString::fromUtf8("\u26A0\uFE0F");
    case LogLevel::error: return QString::fromUtf8("\u274C");
    case LogLevel::fatal: return QString::fromUtf8("\U0001F480");
    default: return {};
  }
}

qint64 currentTimeMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QString logTimeText(qint64 microsecondsSinceEpoch) {
  qint64 ms = microsecondsSinceEpoch / 1000;
  qint64 micros = microsecondsSinceEpoch % 1000;
  // Division truncates toward zero, so times before the epoch need a positive remainder: -1 gives
  // ms 0 and micros -1, corrected to -1 and 999.
  if (micros < 0) {
    micros += 1000;
    ms -= 1;
  }
  QString text = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  // Padded to three digits to continue the milliseconds: 1007 microseconds ends in ".001007", 1000
  // in ".001".
  if (micros != 0) text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
  return text;
}

QStringList printerLines(const LogEvent& event) {
  QStringList lines;
  lines << QStringLiteral("[") + levelName(event.level).left(1).toUpper() + QStringLiteral("] ") + event.message;
  if (!event.error.isEmpty()) lines << QStringLiteral("Error: ") + event.error;
  if (event.level >= LogLevel::warning && !event.stackTrace.isEmpty()) {
    lines << QStringLiteral("StackTrace:");
    lines << event.stackTrace;
  }
  return lines;
}

QString fileText(const QStringList& lines) {
  static const QRegularExpression escapes(QStringLiteral("\\x1B\\[[0-9;]*[mK]"));
  QString text = lines.join(QLatin1Char(' '));
  // Escapes must go first: the filter below drops only the ESC character and would leave "[31m" in
  // the text.
  text.remove(escapes);
  QString printable;
  printable.reserve(text.size());
  for (QChar c : text) {
    // Line breaks inside a message or trace fall out here too, with no space in their place:
    // "a\nb" becomes "ab".
    if (c.unicode() >= 0x20 && c.unicode() <= 0x7E) printable.append(c);
  }
  return printable.trimmed();
}

}  // namespace vadavuv

#include "moc_log_event.cpp"
