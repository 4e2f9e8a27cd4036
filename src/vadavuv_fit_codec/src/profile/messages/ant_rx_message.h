/*
 * Declares the ant_rx message, which shares its field layout with ant_tx and differs by global
 * number and name.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// ant_rx (global 80).
class AntRxMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 80;
  static const MessageDescriptor& descriptor();

  explicit AntRxMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
