#pragma once

#include <stdexcept>

namespace vadavuv::assistant {

// A stored conversation or message that cannot be read; the message names the field.
class AgentRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vadavuv::assistant
