#pragma once

#include <QString>

namespace vadavuv::integrations {

class AppleWorkoutSchedulerClient {
 public:
  // Always false: removal by id is not how the watch works; nothing is contacted.
  bool remove(const QString& workoutId) const;
};

}  // namespace vadavuv::integrations
