#pragma once

#include <stdexcept>

namespace vadavuv::planning {

// A record whose JSON does not have the types it must have.
class PlanningRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vadavuv::planning
