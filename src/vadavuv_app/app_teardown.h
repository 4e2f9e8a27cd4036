#pragma once

#include <QMainWindow>

#include <chrono>
#include <memory>

namespace vadavuv::app {

// What a quit does once the application's loop has returned, while the application stands:
// background work ends, the window goes, work held by a QuitHold (exports the user queued) runs
// to its end, then the root's services go. Main and the journeys' restart share it.
struct TeardownOptions {
  // Only a hung peer reaches it: the held work is then left unfinished, and logged.
  std::chrono::milliseconds heldWorkBound = std::chrono::minutes(2);
  // How long the quit waits for the worker pools and the chat's layouts, all together. The
  // process must end within 5 s of the quit whatever runs.
  std::chrono::milliseconds workBound = std::chrono::seconds(3);
};
// False when work on the pools was still running after the bound: the root's services, which
// it may still reach, are then left standing, and the caller ends the process without waiting
// (every stored file is written whole or not at all, and the stores keep their journals).
bool tearDownApplication(std::unique_ptr<QMainWindow>& window, const TeardownOptions& options = {});

}  // namespace vadavuv::app
