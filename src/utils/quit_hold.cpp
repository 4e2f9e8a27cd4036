/*
 * Counts the live holds in one plain integer and runs the registered call whenever a destructor
 * brings the count back to zero.
 */
#include "utils/quit_hold.h"

namespace vadavuv {
namespace {
int holds = 0;
std::function<void()>& whenNoneHeld() {
  static std::function<void()> call;
  return call;
}
}  // namespace

QuitHold::QuitHold() { ++holds; }

QuitHold::~QuitHold() {
  if (--holds == 0 && whenNoneHeld()) whenNoneHeld()();
}

int QuitHold::held() { return holds; }

void QuitHold::setWhenNoneHeld(std::function<void()> call) { whenNoneHeld() = std::move(call); }

}  // namespace vadavuv
