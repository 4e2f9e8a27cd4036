/*
 * Declares the typed view of a jump: each getter passes the field number from the table to
 * intValue or realValue, which look it up in the base.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// jump (global 285): 10 fields. Getters give null for a missing, empty or invalid field.
class JumpMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 285;
  static const MessageDescriptor& descriptor();

  explicit JumpMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<double> distance() const { return realValue(0); }
  std::optional<double> height() const { return realValue(1); }
  // A count without scale, so it stays an integer.
  std::optional<std::int64_t> rotations() const { return intValue(2); }
  std::optional<double> hangTime() const { return realValue(3); }
  std::optional<double> score() const { return realValue(4); }
  // Degrees, negative south of the equator.
  std::optional<double> positionLat() const { return realValue(5); }
  std::optional<double> positionLong() const { return realValue(6); }
  // Kept apart from enhancedSpeed(): neither getter falls back to the other, so a caller must try
  // both if a device may write just one.
  std::optional<double> speed() const { return realValue(7); }
  std::optional<double> enhancedSpeed() const { return realValue(8); }
};

}  // namespace vadavuv::fit
