/*
 * Declares the tank_summary message; the pressures and the volume have no named getter, while the
 * timestamp is read through intValue of DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// tank_summary (global 323).
class TankSummaryMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 323;
  static const MessageDescriptor& descriptor();

  explicit TankSummaryMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
