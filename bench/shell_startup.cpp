// Starts the application's root offscreen against a store of 5,000 training sessions imported
// just before (in groups, through the import's save) and times each start-up phase until the
// navigation shell's first page is painted and the event loop is free to take input. The store
// is generated first (not part of the start figures).
#include "startup_bench.h"

#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>

using namespace vadavuv;
using bench::ms;

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  bench::StartupBench startup;
  startup.generateStore();
  QMainWindow window;
  app::VadavuvApp* root = startup.startRoot(window);
  const bench::StartupBench::UntilInput input = startup.runUntilInput(root);
  const double firstPaintMs = input.firstPaintMs;
  const double totalMs = input.totalMs;

  startup.printOpeningPhases();
  std::printf("first paint of the shell's page:   %7.1f ms\n", firstPaintMs);
  std::printf("total until the shell takes input: %7.1f ms (target < 500 ms in Release)%s\n", totalMs,
              totalMs < 500 ? "" : "  OVER");
  const bool ok = input.ok;
  if (!ok) std::printf("the shell did not paint within 30 s\n");
  window.close();
  return ok ? 0 : 1;
}
