#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// workout (global 26).
class WorkoutMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 26;
  static const MessageDescriptor& descriptor();

  explicit WorkoutMessage(MessageInit init = {});

  // Setters for the writers; a null value clears the field.
  void setSport(std::optional<std::int64_t> value);
  void setNumValidSteps(std::optional<std::int64_t> value);
  void setWorkoutName(std::optional<std::string> value);
  void setWorkoutDescription(std::optional<std::string> value);
};

}  // namespace vadavuv::fit
