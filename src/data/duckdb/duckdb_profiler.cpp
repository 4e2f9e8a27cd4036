/*
 * Formats phase timings as one console line and hands it to a replaceable sink or standard output,
 * with one mutex guarding both.
 */
#include "data/duckdb/duckdb_profiler.h"

#include <QElapsedTimer>

#include <cstdio>
#include <mutex>

namespace vadavuv::duck {

namespace {
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> s;
  return s;
}
qint64 nowMs() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}
}  // namespace

void DuckDBProfiler::setConsoleSink(std::function<void(const QString&)> s) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  // An empty function brings standard output back.
  sink() = std::move(s);
}

void printConsoleLine(const QString& line) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  if (sink()) {
    // Runs with the mutex held, so a sink that prints or replaces the sink itself would deadlock.
    sink()(line);
    return;
  }
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

DuckDBProfiler::Timer::Timer() : last_(nowMs()) {}

qint64 DuckDBProfiler::Timer::lap() {
  const qint64 now = nowMs();
  const qint64 d = now - last_;
  // Laps adjoin without gaps: readings 100, 130, 135 give 30, then 5.
  last_ = now;
  return d;
}

void DuckDBProfiler::printLine(const QString& label, qint64 queryMs, qint64 fetchMs, qint64 processMs,
                               std::size_t rows) {
  // One multi-argument arg() call substitutes in a single pass, so a label containing "%2" stays
  // intact.
  printConsoleLine(QStringLiteral("⏱️  [%1] Query: %2ms, Fetch: %3ms, Processing: %4ms, Rows: %5")
                       .arg(label, QString::number(queryMs), QString::number(fetchMs),
                            QString::number(processMs), QString::number(rows)));
}

}  // namespace vadavuv::duck
