#pragma once

#include <stdexcept>
#include <string>

namespace vadavuv::training {

// A training file that cannot become a session: the text says why, in words for the user.
class TrainingFileError : public std::runtime_error {
 public:
  explicit TrainingFileError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vadavuv::training
