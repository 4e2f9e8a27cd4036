/*
 * Keeps one frame for the whole process, built on first use, and empties its day maps together.
 */
#include "data/data_frame/data_frame.h"

namespace vadavuv::db {

DataFrame& DataFrame::instance() {
  static DataFrame frame;
  return frame;
}

void DataFrame::clear() {
  dailyActivity.clear();
  sleeps.clear();
  stress.clear();
  tags.clear();
  trainingSessions.clear();
}

}  // namespace vadavuv::db
