#pragma once

#include "data/duckdb/duckdb_value.h"

#include <QString>

#include <functional>
#include <vector>

namespace vadavuv::duck {

// Times one analytical read in three phases and prints one line to standard output:
// "⏱️  [label] Query: Nms, Fetch: Nms, Processing: Nms, Rows: N". Nothing is printed for a
// failed call; errors pass through unchanged.
class DuckDBProfiler {
 public:
  template <class T>
  static T profileQuery(const QString& label, const std::function<DuckResult()>& queryStep,
                        const std::function<T(const std::vector<DuckRow>&)>& processStep) {
    Timer timer;
    DuckResult result = queryStep();
    const qint64 queryMs = timer.lap();
    std::vector<DuckRow> rows = std::move(result.rows);  // already materialised by the binding
    const qint64 fetchMs = timer.lap();
    T out = processStep(rows);
    const qint64 processMs = timer.lap();
    printLine(label, queryMs, fetchMs, processMs, rows.size());
    return out;
  }

  // The same line for a read timed by its caller (a streamed read).
  static void printLine(const QString& label, qint64 queryMs, qint64 fetchMs, qint64 processMs, std::size_t rows);
  // Where the line goes; standard output unless a test captures it.
  static void setConsoleSink(std::function<void(const QString&)> sink);

 private:
  class Timer {
   public:
    Timer();
    qint64 lap();

   private:
    qint64 last_;
  };
};

// Prints a console line (standard output, or the sink set on DuckDBProfiler).
void printConsoleLine(const QString& line);

}  // namespace vadavuv::duck
