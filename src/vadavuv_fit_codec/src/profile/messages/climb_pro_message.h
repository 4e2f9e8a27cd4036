/*
 * Gives typed access to climb_pro messages, with each getter passing a fixed field number to the
 * base class. Those numbers must stay in step with the table in the .cpp.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// climb_pro (global 317): 7 fields. Getters give null for a missing, empty or invalid field.
class ClimbProMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 317;
  static const MessageDescriptor& descriptor();

  explicit ClimbProMessage(MessageInit init = {});

  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // Read as a real number because scaling to degrees leaves a fraction that an integer getter
  // could not return.
  std::optional<double> positionLat() const { return realValue(0); }
  std::optional<double> positionLong() const { return realValue(1); }
  std::optional<std::int64_t> climbProEvent() const { return intValue(2); }
  std::optional<std::int64_t> climbNumber() const { return intValue(3); }
  std::optional<std::int64_t> climbCategory() const { return intValue(4); }
  std::optional<double> currentDist() const { return realValue(5); }
};

}  // namespace vadavuv::fit
