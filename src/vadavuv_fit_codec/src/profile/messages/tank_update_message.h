/*
 * Declares the tank_update message, a DataMessage subclass with a getter for the time of the
 * update but none for sensor or pressure.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// tank_update (global 319).
class TankUpdateMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 319;
  static const MessageDescriptor& descriptor();

  explicit TankUpdateMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
