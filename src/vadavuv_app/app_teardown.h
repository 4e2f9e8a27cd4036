#pragma once

#include <QMainWindow>

#include <chrono>
#include <memory>

namespace vadavuv::app {

// What a quit does once the application's loop has returned, while the application stands:
// background work ends, the window goes, work held by a QuitHold (exports the user queued) runs
// to its end, then the registry's services go. Main and the journeys' restart share it.
struct TeardownOptions {
  // Only a hung peer reaches it: the held work is then left unfinished, and logged.
  std::chrono::milliseconds heldWorkBound = std::chrono::minutes(2);
};
void tearDownApplication(std::unique_ptr<QMainWindow>& window, const TeardownOptions& options = {});

}  // namespace vadavuv::app
