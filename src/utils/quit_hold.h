#pragma once

#include <functional>

namespace vadavuv {

// Work the user started that a quit must let finish before the services go (an export queued
// moments before the quit). While one is held, the application's teardown keeps delivering
// events. Main thread only.
class QuitHold {
 public:
  QuitHold();
  ~QuitHold();
  QuitHold(const QuitHold&) = delete;
  QuitHold& operator=(const QuitHold&) = delete;

  // Holds not yet let go, in the whole process.
  static int held();
  // Called as the last hold is let go (the teardown's wait ends there); empty for none.
  static void setWhenNoneHeld(std::function<void()> call);
};

}  // namespace vadavuv
